// QvDoc::SkyDocument: the engine's document of one sky window: its instant, observer and
// view, its view settings, its undo history and its picture.
//
// The document takes the commands that DocManager routes to it (Handle), changes its state
// and reports to the window's dispatcher (the one of command 3):
//   - a setter that changes the state is answered by the same id with the value in force,
//     then 56 (redraw); a setter that changes nothing sends nothing;
//   - 102 answers with the whole state (Burst), in the order the panels expect;
//   - after command 98 the document sends nothing to its window until it is attached again.
//
// Time is kept in UT as the panels give it (day number and fraction, clamped to days
// 0 … 5373484); TT = UT + ΔT (ET_UT::Get) drives the ephemeris object. Angles in radians,
// distances in AU.
#ifndef QVENGINE_SKYDOCUMENT_H
#define QVENGINE_SKYDOCUMENT_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CmdData.h"
#include "CmdDispatcher.h"
#include "TCmdData.h"
#include "FacetraTypes.h"
#include "HandlerTable.h"
#include "ObjectList.h"
#include "Projection.h"
#include "QvEngineApi.h"
#include "SphCoor.h"
#include "ViewSettings.h"
#include "orbitane.h"

namespace Facetra {
class Camera;
}

namespace QvDoc {

class PlainPicture;
struct MagnitudeScale;
struct SkyView;
struct SceneInput;
struct SceneCache;

inline constexpr long kMaxDay = 5373484;  // last Julian day number served (9999-12-31)
inline constexpr double kMinZoomStep = 1.0;
inline constexpr double kMaxZoomStep = 20.0;
inline constexpr double kNoRoll = -9999.0;  // third value of 154 that keeps the roll
inline constexpr std::size_t kHistoryDepth = 50;

// The state of a document (copied whole into the undo history).
struct DocState {
    // Time
    Facetra::Date date;             // UT day and fraction, time mode (0 local, 1 UT, 2 JD)
    Facetra::TimeZone zone;
    Facetra::Step timeStep;         // unit byte and days
    char followSystem = 1;          // 165
    char clockRunning = 0;          // 103
    // Location
    long locMode = 0;               // 0-9
    long locSubMode = 0;
    SSO_ID centre;                  // body that carries the observer
    SphCoor position;               // observer position in the frame of its frame byte
    Facetra::Step locSteps[3];      // 76 longitude, 77 latitude, 78 distance
    std::string placeName;          // 186
    // View
    SSO_ID target;                  // kind 0xFFFFFFFF: none
    char viewMode = 0;              // 82: not 0 keeps the view on the target
    unsigned char frames[3] = {1, 1, 0};  // direction frame, coordinate frame, base plane
    double dirLon = 0, dirLat = 0;  // view direction in the direction frame, as shown
    double roll = 0;
    double zoom = 1, zoomStep = 2;
    Facetra::Step viewSteps[3];     // 69 latitude, 70 longitude, 155 roll

    DocState();
    bool SameAs(const DocState& other) const;
};

// The window state of command 101 for a location mode: 0 on a surface (mode 0), 1 in modes
// 1-3, 3 in mode 4, 2 in modes 5-9.
short WindowStateOfMode(long mode);

class DocManager;

class QVENGINE_API SkyDocument {
public:
    SkyDocument(DocManager& manager, long id, std::shared_ptr<const Facetra::SettingsSchema> schema);
    ~SkyDocument();
    SkyDocument(const SkyDocument&) = delete;
    SkyDocument& operator=(const SkyDocument&) = delete;

    long Id() const { return m_id; }

    // Handle: a command for this document (from an envelope or a deferred run); flag is the
    // deferred run's flag (0 otherwise). Returned: 0 handled, 1 not (unknown id or a payload
    // of another class).
    long Handle(unsigned long id, CmdDisp::CmdData* data);

    // Attach: the window's dispatcher (command 3); the first attach of a dispatcher sends 99
    // and 101. Detach: command 98.
    void Attach(CmdDisp::CmdDispatcher* dispatcher);
    void Detach();
    bool Attached() const { return m_window != nullptr; }
    CmdDisp::CmdDispatcher* Window() const { return m_window; }
    void SetHandle(void* hwnd) { m_hwnd = hwnd; }
    void* Handle() const { return m_hwnd; }

    // Burst: the whole state to the window, then 56.
    void Burst();

    // Workspace record k ('QDOC') of the file at path: Save writes it, Load reads it
    // (range-checked; missing keys keep their defaults). Load false: a missing or damaged
    // record, the document keeps its defaults.
    bool Save(const char* path, unsigned long number);
    bool Load(const char* path, unsigned long number);
    // FromWorkspace: the document was read from a workspace (no 81 on its first burst).
    void SetFromWorkspace(bool on) { m_fromWorkspace = on; }

    // Paint: draws into the device context (command 68): the picture is made again only
    // when something changed since the last paint; otherwise it is only copied.
    // Returned: true when a picture was drawn or copied.
    bool Paint(void* hdc);
    // SetClientSize: command 59.
    void SetClientSize(long width, long height);
    bool CanPaint() const { return m_width > 0 && m_height > 0; }
    long ClientWidth() const { return m_width; }
    long ClientHeight() const { return m_height; }

    // The state and the objects the tests and the window read.
    const DocState& State() const { return m_state; }
    ViewSettings& Settings() { return m_settings; }
    short WindowState() const { return WindowStateOfMode(m_state.locMode); }
    Projection CurrentProjection() const;
    // CameraMatrix: M = V · F · D, J2000 → camera.
    void CameraMatrix(double* M) const;
    // FrameMatrix: F · D (J2000 → frame code) at the document's instant and place.
    void FrameMatrix(int frame, double* FD) const;
    // CornerAngle: v of command 169 (view centre to a client corner), radians.
    double CornerAngle() const;
    // Limiting magnitude byte in force: the faint "Magnitude" element capped by the zoom
    // limit min(6 + 2.2 log10 z, 8), as 10 (m + 2).
    unsigned short FaintLimitByte();
    // ObserverRecord: the observer as given to the ephemeris object.
    OBSERVER Observer() const;
    // TT instant.
    void TT(long& day, double& fraction) const;
    const PlainPicture* Picture() const { return m_picture.get(); }
    // MakeView: what the plain picture shows now (DrawSky draws it; used without sky data).
    SkyView MakeView() const;
    // MakeSceneInput: what the real sky shows now (SkyDocumentScene.cpp).
    SceneInput MakeSceneInput();
    // OnEarthSurface: standing on the Earth's surface (window state 0 at a place on the Earth).
    bool OnEarthSurface() const;
    // Refracting: the picture raises what it draws by refraction (on the Earth, 'atef' on).
    bool Refracting();
    // PaintGlobe: the globe view of the body carrying the observer into a globe window's
    // device context (its clip box); false when it cannot be drawn.
    bool PaintGlobe(void* hdc);
    // Printing (SkyDocumentPrint.cpp). FillCamera: what the document shows, as the chart
    // page reads it (command 9): instant, zone, observer, location mode, centre and target,
    // place name, frames, view mode, direction, roll, field, zoom and the limiting-magnitude
    // byte in force. The field is the chart's across its width (a chart of chartWidth by
    // chartHeight units), as the window's status gives its own; without a chart size, the
    // field across the window's diagonal.
    void FillCamera(Facetra::Camera& camera, long chartWidth = 0, long chartHeight = 0);
    // PrintChart: the document's sky drawn for a printed chart into dc (a printer, PDF or
    // preview device context of our GDI) inside the chart box (left, top)-(left + width,
    // top + height) in the DC's logical (page) units: white paper, black and grey lines and
    // texts, star symbols sized by the legend's magnitude scale, the window's field fitted to
    // the box's diagonal, no atmosphere. The window's picture and pick list are untouched.
    // False when nothing could be drawn (no DC, an empty box, no sky data).
    bool PrintChart(void* hdc, long left, long top, long width, long height, const MagnitudeScale& scale);
    // CaptureArea: the pixels of the last picture in the rectangle (client coordinates,
    // inside the picture) as 24-bit BGR rows, bottom row first, each padded to 4 bytes.
    // False when there is no picture of the window's size (a minimised window).
    bool CaptureArea(long left, long top, long right, long bottom, std::vector<std::uint8_t>& out) const;
    // DrawCount: pictures drawn so far (a paint without a change only copies).
    long DrawCount() const { return m_drawCount; }
    // Undo and redo availability (183, 184).
    long UndoCount() const { return m_historyPos; }
    long RedoCount() const { return static_cast<long>(m_history.size()) - 1 - m_historyPos; }
    // Commit: an undo point when the state changed since the last one.
    bool Commit();
    // Dirty: a change since the last picture.
    bool Dirty() const { return m_dirty; }
    // Redrawn: whether the last command asked the window to redraw (56).
    bool AskedRedraw() const { return m_askedRedraw; }
    void ClearAskedRedraw() { m_askedRedraw = false; }
    // Report: runs id on the window's dispatcher with a payload of T (none after 98).
    template <typename T>
    void Report(unsigned long id, const T& value);
    void Redraw();  // 56 to the window, the picture marked changed

private:
    struct Snapshot {
        DocState state;
        ViewSettings settings;
    };

    // The commands the document takes, each with its handler: Handle runs the entry of the
    // id (SkyDocument.cpp holds the table). A handler returns 0 handled, 1 not (a payload of
    // another type).
    static const CmdDisp::HandlerEntry<SkyDocument> kCommands[];

    // The window (SkyDocument.cpp).
    long OnViewRect(unsigned long id, CmdDisp::CmdData* data);
    long OnViewHandle(unsigned long id, CmdDisp::CmdData* data);
    long OnPaint(unsigned long id, CmdDisp::CmdData* data);
    long OnWindowGone(unsigned long id, CmdDisp::CmdData* data);
    long OnRefresh(unsigned long id, CmdDisp::CmdData* data);
    long OnApply(unsigned long id, CmdDisp::CmdData* data);
    long OnUndoPoint(unsigned long id, CmdDisp::CmdData* data);
    // Time, location, view, pointer tools, filters and history (SkyDocumentCommands.cpp).
    long SetStep(unsigned long id, CmdDisp::CmdData* data, Facetra::Step& field);
    long OnDate(unsigned long id, CmdDisp::CmdData* data);
    long OnTimeZone(unsigned long id, CmdDisp::CmdData* data);
    long OnTimeStep(unsigned long id, CmdDisp::CmdData* data);
    long OnTimeByte(unsigned long id, CmdDisp::CmdData* data);
    long OnLocationMode(unsigned long id, CmdDisp::CmdData* data);
    long OnCentreObject(unsigned long id, CmdDisp::CmdData* data);
    long OnPosition(unsigned long id, CmdDisp::CmdData* data);
    long OnLocationStep(unsigned long id, CmdDisp::CmdData* data);
    long OnPlaceName(unsigned long id, CmdDisp::CmdData* data);
    long OnLocationKey(unsigned long id, CmdDisp::CmdData* data);
    long OnViewMode(unsigned long id, CmdDisp::CmdData* data);
    long OnTarget(unsigned long id, CmdDisp::CmdData* data);
    long OnFrameCode(unsigned long id, CmdDisp::CmdData* data);
    long OnViewDirection(unsigned long id, CmdDisp::CmdData* data);
    long OnCompass(unsigned long id, CmdDisp::CmdData* data);
    long OnZoom(unsigned long id, CmdDisp::CmdData* data);
    long OnZoomStep(unsigned long id, CmdDisp::CmdData* data);
    long OnRoll(unsigned long id, CmdDisp::CmdData* data);
    long OnViewStep(unsigned long id, CmdDisp::CmdData* data);
    long OnZoomKey(unsigned long id, CmdDisp::CmdData* data);
    long OnRollKey(unsigned long id, CmdDisp::CmdData* data);
    long OnTurnKey(unsigned long id, CmdDisp::CmdData* data);
    long OnTiltKey(unsigned long id, CmdDisp::CmdData* data);
    long OnDragTool(unsigned long id, CmdDisp::CmdData* data);
    long OnMouseDrag(unsigned long id, CmdDisp::CmdData* data);
    long OnPointerPosition(unsigned long id, CmdDisp::CmdData* data);
    long OnClickPoint(unsigned long id, CmdDisp::CmdData* data);
    long OnRubberBand(unsigned long id, CmdDisp::CmdData* data);
    long OnZoomToRect(unsigned long id, CmdDisp::CmdData* data);
    long OnZoomAtPoint(unsigned long id, CmdDisp::CmdData* data);
    long OnSectionStatus(unsigned long id, CmdDisp::CmdData* data);
    long OnElementStatus(unsigned long id, CmdDisp::CmdData* data);
    long OnModifyElement(unsigned long id, CmdDisp::CmdData* data);
    long OnAskMagnitude(unsigned long id, CmdDisp::CmdData* data);
    long OnHistory(unsigned long id, CmdDisp::CmdData* data);
    // TurnView: the view centre to the J2000 direction j and the roll to third (kNoRoll:
    // kept); reported, tracking ended and redrawn when either moved.
    long TurnView(const double* j2000, double third);
    // AfterZoomMove: the direction, view mode, zoom, field and magnitudes reported after a
    // pointer tool moved and zoomed the view.
    void AfterZoomMove();

    void EndTracking();       // view mode 0 (82) when the view was following the target
    static double WrapRoll(double roll);
    void KeepPointAt(const double* j2000, double x, double y);
    SphViewCoor CoordinatesOf(const double* j2000);  // in the coordinate frame (167)
    // Raise / Unraise: a J2000 direction to where the picture draws it (raised by
    // refraction while it refracts) and back. Refraction belongs to the horizon frame: the
    // other frames read and set the direction of what is drawn (a star's apparent place).
    void Raise(double* j2000);
    void Unraise(double* j2000);
    void RefractDirection(double* j2000, bool raise);
    void ReportTargetRecord();  // 410
    void ReportDirection();   // 154 in the coordinate frame (third = roll)
    void ReportField();       // 169
    void ReportZoom();        // 65, then the field and the magnitudes
    void ReportMagnitudes();  // 172, 173
    void ReportHistory();     // 183, 184
    void ReportWindowState(); // 101 (and 24 on the application when active)
    void SetDirectionVector(const double* j2000);   // the view centre as a J2000 direction
    void DirectionVector(double* j2000) const;       // the view centre as a J2000 direction
    void ClientToJ2000(double x, double y, double* j2000) const;
    bool SetZoom(double zoom);
    void UpdateObserver();
    // MoveObserver: a new instant or place (change), then the observer updated; a view fixed
    // to a sky frame keeps the direction of what it shows in its centre, drawn where the
    // refraction of the new instant and place puts it.
    void MoveObserver(const std::function<void()>& change);
    bool PointAtTarget();
    SSO_ID NamedCentre(SSO_ID id) const;
    void Restore(const Snapshot& s);
    void DrawRealSky();  // the scene painted into the picture, its pick list kept

    DocManager& m_manager;
    long m_id;
    DocState m_state;
    ViewSettings m_settings;
    CmdDisp::CmdDispatcher* m_window = nullptr;
    std::vector<CmdDisp::CmdDispatcher*> m_knownWindows;  // dispatchers already given 99 and 101
    void* m_hwnd = nullptr;
    long m_width = 0, m_height = 0;
    bool m_fromWorkspace = false;
    bool m_firstBurst = true;
    bool m_dirty = true;
    bool m_askedRedraw = false;
    bool m_dragging = false;   // between 185(1) and the first 62 after 185(0)
    bool m_dragEnding = false;
    std::unique_ptr<COrbitane> m_orbitane;
    std::unique_ptr<PlainPicture> m_picture;
    std::shared_ptr<SceneCache> m_sceneCache;  // scene, cached ephemerides, painter
    SsoIdList m_hits;
    std::vector<Snapshot> m_history;
    long m_historyPos = 0;
    long m_drawCount = 0;
};

template <typename T>
void SkyDocument::Report(unsigned long id, const T& value) {
    if (m_window == nullptr)
        return;
    CmdDisp::TCmdData<T> payload(value);
    m_window->Run(id, 4, &payload, 0);
}

}  // namespace QvDoc

#endif  // QVENGINE_SKYDOCUMENT_H
