// QvDoc::DocManager: the sky engine's commands on the application dispatcher.
#include "DocManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "Camera.h"  // Facetra::Camera
#include "CmdDispData.h"
#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "Command.h"
#include "ObjectInfoCatalogs.h"
#include "PayloadTypes.h"
#include "PrintPainter.h"
#include "SkyDocument.h"
#include "SyncEvent.h"
#include "TCmdData.h"
#include "UserObjectCatalogue.h"
#include "UserObjectDatabase.h"
#include "orbitane.h"
#include "win/win32.h"

bool g_bPrinting = false;

namespace QvDoc {

namespace {

// Commands whose sender waits on the event in the payload's word.
bool Waits(unsigned long id) {
    using namespace CmdDisp;
    return id == CmdSetViewHandle || id == CmdPaint || id == CmdViewNotify98 || id == CmdRefreshView ||
           id == CmdMovieStart || id == CmdMovieCaptureEnd;
}

template <typename T>
T* As(CmdDisp::CmdData* data) {
    return dynamic_cast<T*>(data);
}

// Counts the engine's nesting for the depth guard.
struct DepthScope {
    int& depth;
    explicit DepthScope(int& d) : depth(d) { ++depth; }
    ~DepthScope() { --depth; }
};

}  // namespace

// The commands the engine takes on the application dispatcher, each with its handler; one
// item per entry is registered.
const CmdDisp::HandlerEntry<DocManager> DocManager::kCommands[] = {
    {CmdDisp::CmdCreateDocument, &DocManager::OnCreate},
    {CmdDisp::CmdWindowDestroyed, &DocManager::OnWindowDestroyed},
    {CmdDisp::CmdAttachDispatcher, &DocManager::OnAttach},
    {CmdDisp::CmdEngineRequest, &DocManager::OnEngineRequest},
    {CmdDisp::CmdWorkspaceIO, &DocManager::OnWorkspace},
    {CmdDisp::CmdCloseDocuments, &DocManager::OnCloseDocuments},
    {CmdDisp::CmdCameraRecalc, &DocManager::OnPrint},
    {CmdDisp::CmdPrintDraw, &DocManager::OnPrint},
    {CmdDisp::CmdPrintEnd, &DocManager::OnPrint},
    {CmdDisp::CmdSlider3DValue, &DocManager::OnGlobeComing},
    {CmdDisp::CmdSlider3DQuery, &DocManager::OnGlobe},
    // A window's own commands: the window sends them by DeferredRun, its id in the address.
    {CmdDisp::CmdSetViewRect, &DocManager::OnWindowCommand},
    {CmdDisp::CmdSetViewHandle, &DocManager::OnWindowCommand},
    {CmdDisp::CmdKeyState, &DocManager::OnWindowCommand},
    {CmdDisp::CmdPaint, &DocManager::OnWindowCommand},
    {CmdDisp::CmdViewNotify98, &DocManager::OnWindowCommand},
    // Requests that the diary, the object information, the user objects and the main
    // frame send by DeferredRun without an envelope.
    {CmdDisp::CmdSetTarget, &DocManager::OnWindowCommand},
    {CmdDisp::CmdViewValueA, &DocManager::OnWindowCommand},
    {CmdDisp::CmdSetTimeStep, &DocManager::OnWindowCommand},
    {CmdDisp::CmdSetDate, &DocManager::OnWindowCommand},
    {CmdDisp::CmdSetViewMode, &DocManager::OnWindowCommand},
    {CmdDisp::CmdSetLocationMode, &DocManager::OnWindowCommand},
    {CmdDisp::CmdSetCentreObject, &DocManager::OnWindowCommand},
    {CmdDisp::CmdSetPosition, &DocManager::OnWindowCommand},
    {CmdDisp::CmdRefreshView, &DocManager::OnWindowCommand},
    {CmdDisp::CmdApplyView, &DocManager::OnWindowCommand},
    {CmdDisp::CmdSetViewDirection, &DocManager::OnWindowCommand},
    {CmdDisp::CmdSetIntValue188, &DocManager::OnWindowCommand},
    {CmdDisp::CmdObjInfoRecordA, &DocManager::OnWindowCommand},
    {CmdDisp::CmdObjInfoRecordB, &DocManager::OnWindowCommand},
    {CmdDisp::CmdQueryObserver, &DocManager::OnWindowCommand},
    {CmdDisp::CmdObserverTimeZone, &DocManager::OnWindowCommand},
};

DocManager::DocManager(CmdDisp::CmdDispatcher* app) : m_app(app) {
    m_schema = Facetra::SettingsSchema::Load("Filters.data");
    if (m_schema == nullptr) {
        // Without the installed schema the documents still work: their view settings and
        // workspace records are empty.
        m_schema = std::make_shared<Facetra::SettingsSchema>();
    }
    // Every command passes through OnCommand, which counts the nesting and signals the sender.
    m_handlers = CmdDisp::RegisterHandlerTable(m_app, this, kCommands, &DocManager::OnCommand);
}

DocManager::~DocManager() {
    if (m_print.number != 0)
        g_bPrinting = false;
    // Only the engine's own items go: program items may share these ids (603).
    CmdDisp::RemoveHandlerTable(m_handlers);
    m_documents.clear();
}

void DocManager::InitGraphEngine(unsigned long mode, unsigned long, unsigned long) {
    m_graphMode = mode == 2 ? 2 : 1;
    for (auto& [id, doc] : m_documents)
        doc->Redraw();
}

SkyDocument* DocManager::Document(long id) const {
    auto it = m_documents.find(id);
    return it == m_documents.end() ? nullptr : it->second.get();
}

std::vector<long> DocManager::DocumentIds() const {
    std::vector<long> ids;
    for (const auto& [id, doc] : m_documents)
        ids.push_back(id);
    return ids;
}

void DocManager::RunOnApplication(unsigned long id, CmdDisp::CmdData* data) {
    if (m_app != nullptr)
        m_app->Run(id, 4, data, 0);
}

long DocManager::NewId() const {
    for (long id = 1; id <= kMaxWindowId; ++id)
        if (id != kGlobeContext && m_documents.find(id) == m_documents.end())
            return id;
    return 0;
}

SkyDocument* DocManager::ActiveOrFirst() const {
    if (SkyDocument* d = Document(m_active))
        return d;
    return m_documents.empty() ? nullptr : m_documents.begin()->second.get();
}

void DocManager::Signal(unsigned long id, CmdDisp::CmdData* data) {
    if (!Waits(id) || data == nullptr)
        return;
    if (data->m_word != nullptr)
        static_cast<thread::SyncEvent*>(data->m_word)->set();
}

long DocManager::OnCommand(unsigned long id, CmdDisp::CmdData* data) {
    if (m_depth >= kMaxReportDepth) {
        Signal(id, data);  // a waiting sender must not hang, even when the loop is cut
        return 1;
    }
    DepthScope scope(m_depth);
    const long result = CmdDisp::RunHandler(*this, kCommands, id, data);
    Signal(id, data);
    if (m_depth == 1)
        m_closed.clear();  // documents closed during this command are gone for good now
    return result;
}

long DocManager::OnWindowDestroyed(unsigned long, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<unsigned long>>(data);
    if (p == nullptr)
        return 1;
    Close(static_cast<long>(p->m_value));
    return 0;
}

long DocManager::OnEngineRequest(unsigned long, CmdDisp::CmdData* data) {
    auto* env = As<CmdDisp::Command>(data);
    if (env == nullptr)
        return 1;
    const long result = Dispatch(env->m_innerId, env->m_payload, static_cast<long>(env->m_windowId));
    Signal(env->m_innerId, env->m_payload);
    if (Waits(env->m_innerId))
        Signal(env->m_innerId, env);
    return result;
}

long DocManager::OnCloseDocuments(unsigned long, CmdDisp::CmdData* data) {
    if (As<CmdDisp::TCmdData<long>>(data) == nullptr && data != nullptr)
        return 1;
    for (long wid : DocumentIds())
        Close(wid);
    return 0;
}

long DocManager::OnGlobeComing(unsigned long, CmdDisp::CmdData* data) {
    if (As<CmdDisp::TCmdData<unsigned long>>(data) == nullptr)
        return 1;
    m_globePending = true;
    return 0;
}

// A command without an envelope: the window in the address of the run; the arithmetic
// shift keeps −1 as −1 (no window).
long DocManager::OnWindowCommand(unsigned long id, CmdDisp::CmdData* data) {
    const CmdDisp::CmdDispatcher::RunInfo* run = m_app ? m_app->CurrentRun() : nullptr;
    const long address = run != nullptr ? run->address : 0;
    return Dispatch(id, data, address >> 16);
}

// Close: the document leaves the list at once; while commands run (a report's handler
// closed its window) it is kept, silent, until the outermost command ends.
void DocManager::Close(long id) {
    auto it = m_documents.find(id);
    if (it == m_documents.end())
        return;
    m_captures.erase(id);
    it->second->Detach();
    if (m_depth > 1)
        m_closed.push_back(std::move(it->second));
    m_documents.erase(it);
    if (m_active == id)
        m_active = 0;
}

long DocManager::Dispatch(unsigned long id, CmdDisp::CmdData* data, long window) {
    // Answers to the observer queries go to A; the engine's own answers come back here and
    // are left alone.
    if (id == CmdDisp::CmdQueryObserver || id == CmdDisp::CmdObserverTimeZone || id == CmdDisp::CmdObjInfoRecordA ||
        id == CmdDisp::CmdObjInfoRecordB)
        return OnObserverQuery(id, data, window);
    // 100 (the user-objects dialog sends it when it closes) reloads the user objects.
    if (id == CmdDisp::CmdRefreshView)
        UserObjectSource::Instance().Reload();
    if (window == kGlobeContext)
        return OnGlobe(id, data);
    if (window == -1) {
        if (id != CmdDisp::CmdRefreshView)
            return 1;
        for (auto& [wid, doc] : m_documents)
            ForDocument(*doc, id, data);
        return 0;
    }
    SkyDocument* doc = Document(window);
    if (doc == nullptr)
        return 1;
    return ForDocument(*doc, id, data);
}

long DocManager::ForDocument(SkyDocument& doc, unsigned long id, CmdDisp::CmdData* data) {
    const long docId = doc.Id();
    if (id == CmdDisp::CmdMovieStart || id == CmdDisp::CmdMovieCaptureEnd)
        return OnCapture(doc, id, data);
    doc.ClearAskedRedraw();
    const long result = doc.Handle(id, data);
    // The document may be gone (a report's handler closed it).
    SkyDocument* still = Document(docId);
    if (id == CmdDisp::CmdPaint && still != nullptr && result == 0)
        TakeFrame(*still);
    if (id == CmdDisp::CmdPaint) {
        CmdDisp::TCmdData<long> tick(0);
        RunOnApplication(CmdDisp::CmdTickRequest, &tick);
    } else if (id != CmdDisp::CmdViewNotify98 && (still == nullptr || !still->AskedRedraw() || !still->CanPaint())) {
        // No paint follows: ask for the next tick now, so that running time goes on.
        CmdDisp::TCmdData<long> tick(0);
        RunOnApplication(CmdDisp::CmdTickRequest, &tick);
    }
    return result;
}

long DocManager::OnCreate(unsigned long, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<CmdDisp::IOData>>(data);
    if (p == nullptr)
        return 1;
    const long id = NewId();
    if (id == 0)
        return 1;
    auto doc = std::make_unique<SkyDocument>(*this, id, m_schema);
    const CmdDisp::IOData io = p->m_value;
    if (io.path != nullptr) {
        doc->SetFromWorkspace(true);
        if (!doc->Load(io.path, static_cast<unsigned long>(io.windowNumber)))
            std::fprintf(stderr, "Sky engine: record %ld of %s unreadable; window %ld starts with defaults\n",
                         io.windowNumber, io.path, id);
    }
    m_documents[id] = std::move(doc);
    CmdDisp::CmdDispData created(static_cast<std::uint32_t>(id), m_app, reinterpret_cast<std::uintptr_t>(io.mainFrame));
    RunOnApplication(CmdDisp::CmdCreateSkyWindow, &created);
    return 0;
}

long DocManager::OnAttach(unsigned long, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::CmdDispData>(data);
    if (p == nullptr)
        return 1;
    const long id = static_cast<long>(p->m_windowId);
    if (id == kGlobeContext && m_globePending) {
        m_globePending = false;
        m_globes.push_back(Globe{p->m_dispatcher, nullptr, 0, 0});
        return 0;
    }
    SkyDocument* doc = Document(id);
    if (doc == nullptr)
        return 1;
    m_active = id;
    doc->Attach(p->m_dispatcher);
    return 0;
}

long DocManager::OnWorkspace(unsigned long, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<CmdDisp::IOData>>(data);
    if (p == nullptr || p->m_value.path == nullptr)
        return 1;
    const long m = p->m_value.windowNumber;
    bool ok = true;
    if (m <= 1) {
        // Write-to: the active document alone, as record 1.
        if (SkyDocument* doc = ActiveOrFirst())
            ok = doc->Save(p->m_value.path, 1);
    } else {
        unsigned long k = 1;
        for (auto& [id, doc] : m_documents) {
            if (static_cast<long>(k) >= m)
                break;
            ok = doc->Save(p->m_value.path, k++) && ok;
        }
    }
    if (!ok)
        std::fprintf(stderr, "Sky engine: the documents could not be written to %s\n", p->m_value.path);
    return ok ? 0 : 1;
}

long DocManager::OnObserverQuery(unsigned long id, CmdDisp::CmdData* data, long window) {
    SkyDocument* doc = Document(window);
    if (doc == nullptr)
        doc = ActiveOrFirst();
    if (id == CmdDisp::CmdQueryObserver) {
        if (As<CmdDisp::TCmdData<char>>(data) == nullptr)
            return 1;
        if (doc == nullptr)
            return 1;
        Facetra::FULL_OBSERVER full;
        OBSERVER obs = doc->Observer();
        full.SetObserver(obs);
        CmdDisp::TCmdData<Facetra::FULL_OBSERVER> o(full);
        RunOnApplication(CmdDisp::CmdSetObserver, &o);
        CmdDisp::TCmdData<Facetra::Date> d(doc->State().date);
        RunOnApplication(CmdDisp::CmdObserverDate, &d);
        CmdDisp::TCmdData<Facetra::TimeZone> z(doc->State().zone);
        RunOnApplication(CmdDisp::CmdObserverTimeZone, &z);
        return 0;
    }
    if (id == CmdDisp::CmdObserverTimeZone) {
        // A TimeZone payload is the engine's own answer (or a panel's report): not a request.
        if (As<CmdDisp::TCmdData<char>>(data) == nullptr || doc == nullptr)
            return 1;
        CmdDisp::TCmdData<Facetra::TimeZone> z(doc->State().zone);
        RunOnApplication(CmdDisp::CmdObserverTimeZone, &z);
        return 0;
    }
    // 411 / 412: {kind, number} → the catalogue database of that kind (null for a kind
    // without a catalogue).
    auto* request = As<CmdDisp::TCmdData<tPoint<long>>>(data);
    if (request == nullptr)
        return 1;
    const auto kind = static_cast<std::uint32_t>(request->m_value.x);
    Facetra::BaseDB* db = ObjectInfoCatalog(kind);
    if (db == nullptr)
        db = UserObjectDatabase(kind);  // the user's own objects
    CmdDisp::TCmdData<Facetra::BaseDB*> answer(db);
    RunOnApplication(id, &answer);
    return 0;
}

long DocManager::OnPrint(unsigned long id, CmdDisp::CmdData* data) {
    if (id == CmdDisp::CmdCameraRecalc) {
        auto* p = As<CmdDisp::TCmdData<Facetra::CameraRecalcStruct>>(data);
        if (p == nullptr)
            return 1;
        SkyDocument* doc = ActiveOrFirst();
        if (doc == nullptr)
            return 1;
        const Facetra::CameraRecalcStruct& r = p->m_value;
        if (!m_printCamera)
            m_printCamera = std::make_unique<Facetra::Camera>();
        doc->FillCamera(*m_printCamera, r.chartWidth, r.chartHeight);
        if (r.camera != nullptr)
            *r.camera = m_printCamera.get();
        if (r.settings != nullptr)
            *r.settings = &doc->Settings();
        static std::uint32_t jobs = 0;
        jobs = jobs == 0xFFFFFFFFu ? 1 : jobs + 1;  // never 0, the caller's word before sending
        m_print = {doc->Id(), r.printerDC, std::max(0L, r.chartWidth), std::max(0L, r.chartHeight), jobs};
        if (r.printContext != nullptr)
            *r.printContext = m_print.number;
        g_bPrinting = true;
        return 0;
    }
    if (data != nullptr && As<CmdDisp::TCmdData<void*>>(data) == nullptr)
        return 1;
    if (id == CmdDisp::CmdPrintDraw) {
        SkyDocument* doc = Document(m_print.document);
        if (doc == nullptr || m_print.dc == nullptr)
            return 1;
        ViewSettings& s = doc->Settings();
        const MagnitudeScale scale = MagnitudeScale::ForChart(m_printCamera->limitingMagnitude,
                                                              static_cast<unsigned char>(s.MagnitudeByte(0)),
                                                              static_cast<unsigned char>(s.MagnitudeByte(1)));
        return doc->PrintChart(m_print.dc, 0, 0, m_print.width, m_print.height, scale) ? 0 : 1;
    }
    // 11: the end of printing; the windows draw again.
    m_print = PrintJob();
    g_bPrinting = false;
    for (auto& [wid, doc] : m_documents)
        doc->Redraw();
    return 0;
}

void DocManager::InvalidateGlobes() {
    for (const Globe& g : m_globes)
        if (g.hwnd != nullptr)
            InvalidateRect(static_cast<HWND>(g.hwnd), nullptr, FALSE);
}

DocManager::Globe* DocManager::FindGlobe(void* hwnd) {
    for (Globe& g : m_globes)
        if (g.hwnd == hwnd)
            return &g;
    return nullptr;
}

long DocManager::OnGlobe(unsigned long id, CmdDisp::CmdData* data) {
    switch (id) {
    case CmdDisp::CmdSetViewHandle:
        if (auto* p = As<CmdDisp::TCmdData<void*>>(data)) {
            if (FindGlobe(p->m_value) == nullptr) {
                // The newest globe without a window takes it.
                for (auto it = m_globes.rbegin(); it != m_globes.rend(); ++it)
                    if (it->hwnd == nullptr) {
                        it->hwnd = p->m_value;
                        break;
                    }
            }
            return 0;
        }
        return 1;
    case CmdDisp::CmdSetViewRect:
        return As<CmdDisp::TCmdData<tRect<long>>>(data) != nullptr ? 0 : 1;
    case CmdDisp::CmdPaint:
        if (auto* p = As<CmdDisp::TCmdData<HDC__*>>(data)) {
            HDC dc = p->m_value;
            // The globe of the document whose window owns the globe's window (else the
            // active one); the plain disc when there is none.
            SkyDocument* owner = nullptr;
            for (HWND w = dc != nullptr ? WindowFromDC(dc) : nullptr; w != nullptr && owner == nullptr;) {
                for (auto& [docId, doc] : m_documents)
                    if (doc->Handle() == w)
                        owner = doc.get();
                HWND up = GetWindow(w, GW_OWNER);
                w = up != nullptr ? up : GetParent(w);
            }
            if (owner == nullptr)
                owner = ActiveOrFirst();
            if (owner != nullptr && owner->PaintGlobe(dc))
                return 0;
            RECT box{};
            if (dc != nullptr && GetClipBox(dc, &box) != ERROR) {
                HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
                FillRect(dc, &box, black);
                DeleteObject(black);
                HBRUSH blue = CreateSolidBrush(RGB(24, 48, 96));
                HGDIOBJ old = SelectObject(dc, blue);
                const int w = box.right - box.left, h = box.bottom - box.top, s = w < h ? w : h;
                Ellipse(dc, box.left + (w - s) / 2 + 1, box.top + (h - s) / 2 + 1, box.left + (w + s) / 2 - 1,
                        box.top + (h + s) / 2 - 1);
                SelectObject(dc, old);
                DeleteObject(blue);
            }
            return 0;
        }
        return 1;
    case CmdDisp::CmdViewNotify98:
        return 0;
    case CmdDisp::CmdSlider3DQuery:
        if (As<CmdDisp::TCmdData<unsigned long>>(data) == nullptr)
            return 1;
        // A globe's window is finally gone. All globes share one id, so the ones whose
        // window no longer exists are forgotten; when every window still exists, the newest.
        {
            bool removed = false;
            for (auto it = m_globes.begin(); it != m_globes.end();) {
                if (it->hwnd != nullptr && !IsWindow(static_cast<HWND>(it->hwnd))) {
                    it = m_globes.erase(it);
                    removed = true;
                } else {
                    ++it;
                }
            }
            if (!removed && !m_globes.empty())
                m_globes.pop_back();
        }
        return 0;
    default:
        return 1;
    }
}

}  // namespace QvDoc
