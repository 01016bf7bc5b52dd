// QvDoc::DocManager: the sky engine. It listens on the application dispatcher, keeps one
// document per sky window and one record per globe view, and routes each command to the
// document it names.
//
// Ids it takes on the application dispatcher A: those of DocManager::kCommands
// (DocManager.cpp), the engine's own commands and the ones that arrive by DeferredRun
// without an envelope; a document's commands are in SkyDocument::kCommands.
// Which document: the window id of a CmdDisp::Command envelope (command 4), else the
// address of the run in progress >> 16 (−1: no window; 100 then refreshes every document).
// An unknown window: nothing is done and the handler answers 1.
//
// Ids it runs on A: 20 (a new document's window, before command 0 returns), 24 (the active
// window's filter layout changed with its window state), 160 (ready for the next timer
// tick: after every 68, and after a request that led to no paint), 600, 601, 603 (answers
// to 602 and 603), 411 and 412 (the database of a kind: its catalogue, else the user's own
// objects of that kind, else null). The engine ignores those payloads when they come back
// to its own handlers.
//
// Printing a chart (the chart view sends them on A):
//   9  TCmdData<Facetra::CameraRecalcStruct>: the active document (else the first) is the one
//      printed; the engine stores its camera (an engine-owned Facetra::Camera, kept for the
//      manager's life) and its view settings at the addresses of fields 1 and 2, a print job
//      number (not 0) in the word of field 3, keeps the chart size (fields 6, 7) and the
//      printer DC (field 9), and sets g_bPrinting. No document: nothing is stored (answer 1).
//   10 TCmdData<void*> (null): that document's sky drawn by the printer's painter into the
//      kept DC, chart box (0, 0)-(chart width, height) in page units (the view has set the
//      window origin and the clip), stars sized by the legend's scale (MagnitudeScale::ForChart
//      of the camera's limit and 'star' "Magnitude", the range the legend shows).
//   11 TCmdData<void*> (null): the print state released, g_bPrinting cleared, 56 to every
//      document.
//
// Movie capture (from a CmdDisp::Command envelope with the window's id): 801 takes the area
// of the capture record (clipped to the window); after each 68 of that document the area's
// pixels are copied into an engine buffer (24-bit BGR rows, bottom-up, padded to 4 bytes),
// the record gets the format code 8 and the buffer's address, and 800 runs on the window's
// dispatcher; 802 ends the capture. A minimised window gives no frame.
//
// Window ids: the lowest free one ≥ 1, below 32768, never 1584 (the fixed id of every
// globe view). Events: the thread::SyncEvent in the word of 61, 68, 98, 100, 801 and 802
// (or of their envelope) is signalled after the command, whatever the window.
#ifndef QVENGINE_DOCMANAGER_H
#define QVENGINE_DOCMANAGER_H

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "CmdData.h"
#include "FacetraTypes.h"
#include "HandlerTable.h"
#include "QvEngineApi.h"
#include "SettingsData.h"

namespace CmdDisp {
class CmdDispatcher;
class HandlersItem;
}

// Set while the engine prints a chart: the sky windows then validate without drawing.
extern QVENGINE_API bool g_bPrinting;

namespace Facetra {
class Camera;
}

namespace QvDoc {

class SkyDocument;

inline constexpr long kGlobeContext = 1584;  // the id of every globe view
inline constexpr long kMaxWindowId = 32767;
inline constexpr int kMaxReportDepth = 16;    // nesting of commands inside the engine

class QVENGINE_API DocManager {
public:
    explicit DocManager(CmdDisp::CmdDispatcher* app);
    virtual ~DocManager();
    DocManager(const DocManager&) = delete;
    DocManager& operator=(const DocManager&) = delete;

    // InitGraphEngine: mode 1 draws antialiased, 2 plain (one-pixel stars, lines without
    // smoothing; the program picks 2 on slow machines). The second and third values (40 and
    // 63456 from the main frame) are unused. Later calls only change the mode.
    void InitGraphEngine(unsigned long mode, unsigned long unused1, unsigned long unused2);
    unsigned long GraphMode() const { return m_graphMode; }

    // Public setting: the largest number of labels a picture places (the main frame sets
    // 200); the plain drawing places none.
    long m_maxLabels = 200;

    // For the tests and the window: the document of a window id, or null.
    SkyDocument* Document(long id) const;
    std::vector<long> DocumentIds() const;
    long ActiveId() const { return m_active; }
    CmdDisp::CmdDispatcher* Application() const { return m_app; }
    long GlobeCount() const { return static_cast<long>(m_globes.size()); }
    // InvalidateGlobes: every globe window is drawn again (the observer moved).
    void InvalidateGlobes();

    // RunOnApplication: a report on A (used by the documents for 24 and 160).
    void RunOnApplication(unsigned long id, CmdDisp::CmdData* data);
    // Reporting: true while the engine runs a report (the depth guard counts them).
    int Depth() const { return m_depth; }
    // Whether a window's movie capture is running.
    bool Capturing(long id) const { return m_captures.count(id) != 0; }

private:
    struct Globe {
        CmdDisp::CmdDispatcher* dispatcher = nullptr;
        void* hwnd = nullptr;
        long width = 0, height = 0;
    };

    // The commands the engine takes on A, each with its handler (DocManager.cpp): one item
    // per entry is registered, and OnCommand runs the entry of the id. A handler returns 0
    // handled, 1 not.
    static const CmdDisp::HandlerEntry<DocManager> kCommands[];

    long OnCommand(unsigned long id, CmdDisp::CmdData* data);
    long Dispatch(unsigned long id, CmdDisp::CmdData* data, long window);
    long ForDocument(SkyDocument& doc, unsigned long id, CmdDisp::CmdData* data);
    long OnCreate(unsigned long id, CmdDisp::CmdData* data);
    long OnWindowDestroyed(unsigned long id, CmdDisp::CmdData* data);
    long OnAttach(unsigned long id, CmdDisp::CmdData* data);
    long OnEngineRequest(unsigned long id, CmdDisp::CmdData* data);
    long OnWorkspace(unsigned long id, CmdDisp::CmdData* data);
    long OnCloseDocuments(unsigned long id, CmdDisp::CmdData* data);
    long OnGlobeComing(unsigned long id, CmdDisp::CmdData* data);
    long OnWindowCommand(unsigned long id, CmdDisp::CmdData* data);
    long OnObserverQuery(unsigned long id, CmdDisp::CmdData* data, long window);
    long OnGlobe(unsigned long id, CmdDisp::CmdData* data);
    long OnPrint(unsigned long id, CmdDisp::CmdData* data);
    long OnCapture(SkyDocument& doc, unsigned long id, CmdDisp::CmdData* data);
    void TakeFrame(SkyDocument& doc);

    struct Capture {
        Facetra::_MovieRecInitStruct* record = nullptr;
        long left = 0, top = 0, right = 0, bottom = 0;
        std::vector<std::uint8_t> frame;
    };
    std::map<long, Capture> m_captures;

    void Signal(unsigned long id, CmdDisp::CmdData* data);
    long NewId() const;
    void Close(long id);
    SkyDocument* ActiveOrFirst() const;
    Globe* FindGlobe(void* hwnd);

    CmdDisp::CmdDispatcher* m_app;
    CmdDisp::RegisteredHandlers m_handlers;  // kCommands on m_app, owned by it
    std::shared_ptr<const Facetra::SettingsSchema> m_schema;
    std::map<long, std::unique_ptr<SkyDocument>> m_documents;
    std::vector<std::unique_ptr<SkyDocument>> m_closed;  // closed while a command of theirs ran
    std::vector<Globe> m_globes;
    bool m_globePending = false;  // a 12 came: the next 3 with 1584 is a globe view
    long m_active = 0;
    int m_depth = 0;
    unsigned long m_graphMode = 1;
    // Printing: the printed document, its camera, the printer DC and chart size of 9.
    struct PrintJob {
        long document = 0;
        void* dc = nullptr;
        long width = 0, height = 0;
        std::uint32_t number = 0;
    };
    PrintJob m_print;
    std::unique_ptr<Facetra::Camera> m_printCamera;
};

}  // namespace QvDoc

#endif  // QVENGINE_DOCMANAGER_H
