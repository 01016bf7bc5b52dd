// The user-objects dialog (see UserObjectPanel.h).
#include "UserObjectPanel.h"

#include <algorithm>
#include <cstdio>

#include "CmdDispatcher.h"
#include "ImgPopButton.h"
#include "PanelFromLayout.h"
#include "QuorvaneUnits.h"
#include "QV4Strings.h"
#include "QuorvanePath.h"
#include "Reader.h"
#include "UserObjectIds.h"
#include "ephemix.h"
#include "mfc/CString.h"
#include "orbitane.h"
#include "UserFile.h"
#include "UserObjectControls.h"

namespace QVGUI {

using namespace UserObjectControls;

namespace {

// The pages' layout files, by page index.
const char* const kPageLayouts[6] = {"media/layouts/UsrObjAster.ldf", "media/layouts/UsrObjComet.ldf",
                                     "media/layouts/UsrObjCraft.ldf", "media/layouts/UsrObjStar.ldf",
                                     "media/layouts/UsrObjDSO.ldf",   "media/layouts/UsrObjCraftTLE.ldf"};

// Builds the panel of a layout file through the class registry; null when the file cannot
// be read or holds no panel.
BasePanel* BuildPanel(const char* dataPath, CWnd* parent) {
    std::string name = dataPath;
    while (!name.empty() && name.back() == ' ') name.pop_back();  // "…Choose.ldf " names the file too
    const char* path = QuorvanePath::GetPath(name.c_str());
    if (!path) return nullptr;
    std::FILE* stream = UserFile::OpenStreamOrTell(path);
    if (!stream) return nullptr;
    // The file begins with a four-byte number, low byte first. It is read here, ahead of the
    // controls, and put into ms_pendingFloating before the panel is created. A file too short for
    // it is closed here, since CreateControlFromStream never gets to do it.
    unsigned char word[4];
    if (std::fread(word, 1, 4, stream) != 4) {
        std::fclose(stream);
        return nullptr;
    }
    BasePanel::ms_pendingFloating =
        word[0] | (word[1] << 8) | (word[2] << 16) | (static_cast<std::uint32_t>(word[3]) << 24);
    CWnd* wnd = BasePanel::CreateControlFromStream(stream, parent);  // closes the stream
    auto* panel = dynamic_cast<BasePanel*>(wnd);
    // The layout may produce a control that is not a panel; it is deleted so that the caller gets
    // either a panel or null.
    if (!panel) delete wnd;
    return panel;
}

}  // namespace

std::string ProgramString(UINT id) {
    CString s;
    s.LoadString(id);
    return std::string(static_cast<LPCSTR>(s));
}

// One working record per kind, made from the defaults at the first request and kept until Reset,
// so edits survive switching to another kind and back. Null for a kind out of range.
void* WorkingRecords::Ensure(int kind) {
    void* record = nullptr;
    UOCatalog::WithKind(kind, [&](auto r) {
        using R = decltype(r);
        auto& own = std::get<std::unique_ptr<R>>(m_records);
        if (!own) own = std::make_unique<R>(UOCatalog::DefaultRecord<R>());
        record = own.get();
    });
    return record;
}

// Frees the record, so a pointer from an earlier Ensure is dead afterwards; the next Ensure starts
// again from the defaults.
void WorkingRecords::Reset(int kind) {
    UOCatalog::WithKind(kind, [&](auto r) { std::get<std::unique_ptr<decltype(r)>>(m_records).reset(); });
}

CUserObjectPanel::CUserObjectPanel(CWnd* parent, CmdDisp::CmdDispatcher* dispatcher, long windowId, UINT templateId,
                                   short kind)
    : CDialog(templateId, parent),
      m_windowId(static_cast<std::uint32_t>(windowId)),
      m_dispatcher(dispatcher),
      m_parent(parent),
      m_kind(kind < 0 || kind >= UOCatalog::kKindCount ? 0 : kind) {
    m_orbitane = new COrbitane;
    char empty[1] = {0};
    m_orbitane->InitSys(empty);
    ET_UT::Init(empty);
}

CUserObjectPanel* CUserObjectPanel::s_current = nullptr;

CUserObjectPanel::~CUserObjectPanel() {
    // Another dialog may have taken s_current since, and its pointer must stay.
    if (s_current == this) s_current = nullptr;
    // Taken down in reverse: page and list were created after the two libraries were started in
    // the constructor, so they go before these are closed.
    delete m_page;
    delete m_list;  // writes the catalogues and refreshes the list file
    ET_UT::Finish();
    delete m_orbitane;
}

int CUserObjectPanel::PageOf(int kind) {
    if (kind == UOCatalog::kCraft) {
        // The page index equals the kind, except for a spacecraft given by two-line elements,
        // which has page 5. The answer depends on the working record, so the record must be filled
        // before this is called.
        auto* r = static_cast<UOCatalog::CraftRecord*>(m_records.Ensure(kind));
        if (r->elementKind == UOCatalog::kElementsTwoLine) return 5;
    }
    return kind;
}

BOOL CUserObjectPanel::OnInitDialog() {
    CDialog::OnInitDialog();
    s_current = this;
    BasePanel* list = BuildPanel("media/layouts/UserObject.ldf", this);
    m_list = dynamic_cast<CUserObjectList*>(list);
    if (!m_list) {
        delete list;
        return FALSE;
    }
    m_list->AttachDispatcher(m_dispatcher, static_cast<long>(m_windowId));
    LoadPage(PageOf(m_kind));
    m_records.Ensure(m_kind);
    if (m_page) m_page->ShowObject(m_records.Ensure(m_kind));
    // LoadPage fits the window only when it succeeds; this call also covers a dialog left without
    // a page.
    FitWindow();
    if (auto* selector = dynamic_cast<ImgPopButton*>(m_list->FindControl(kKindSelector))) selector->SetCurrentItem(m_kind);
    // Sent as if the user had picked the kind: the list fills itself through ShowKind and sends
    // WM_UO_SWITCHKIND back, which shows the record. List and page must therefore exist by now.
    m_list->SendMessage(WM_COMMAND, kKindSelector, m_kind);
    ShowWindow(SW_SHOW);
    CenterWindow(nullptr);
    return TRUE;
}

void CUserObjectPanel::FitWindow() {
    CRect listRect, pageRect;
    m_list->GetWindowRect(&listRect);
    // The list and the page stand side by side, so widths add up and the taller one sets the
    // height: 200 x 300 and 400 x 350 give 600 x 350.
    int width = listRect.Width(), height = listRect.Height();
    if (m_page) {
        m_page->GetWindowRect(&pageRect);
        width += pageRect.Width();
        height = std::max(height, static_cast<int>(pageRect.Height()));
    }
    FitDialogClient(this, width, height);
}

bool CUserObjectPanel::LoadPage(int page) {
    if (page < 0 || page > 5) return false;
    // The new page is built before the old one is destroyed, so when its layout fails the old page
    // and its index stay in use.
    BasePanel* built = BuildPanel(kPageLayouts[page], this);
    auto* sheet = dynamic_cast<CUserObjectSheet*>(built);
    if (!sheet) {
        delete built;
        return false;
    }
    sheet->AttachDispatcher(m_dispatcher, static_cast<long>(m_windowId));
    CRect client;
    if (m_list) m_list->GetWindowRect(&client);
    // The list's rectangle comes in screen coordinates; converted, its right edge is where the
    // page begins.
    ScreenToClient(&client);
    sheet->SetWindowPos(nullptr, client.right, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (m_page) {
        if (m_page->m_hWnd) m_page->DestroyWindow();
        delete m_page;
    }
    m_page = sheet;
    m_pageIndex = page;
    // The pages differ in height (the two-line elements' is the tallest): the dialog follows.
    if (m_list) FitWindow();
    return true;
}

void CUserObjectPanel::OnOK() {
    // Enter does not close the dialog.
    if (m_list) m_list->OnCommand(IDOK, 0);
}

void CUserObjectPanel::OnCancel() {
    // The list and the page may keep the dialog open by handling IDOK; neither does now.
    BOOL handled = FALSE;
    if (m_list) handled |= m_list->OnCommand(IDOK, 0);
    if (m_page) handled |= m_page->OnCommand(IDOK, 0);
    if (!handled) CDialog::OnCancel();
}

LRESULT CUserObjectPanel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // These messages come from the list and the page. lParam is a kind for WM_UO_SWITCHKIND and a
    // pointer to a record for WM_UO_EDIT.
    case WM_UO_SWITCHKIND: OnSwitchKind(static_cast<int>(lParam)); return 0;
    case WM_UO_APPLY: OnApply(); return 0;
    case WM_UO_DISCARD: OnDiscard(); return 0;
    case WM_UO_EDIT: OnEditObject(reinterpret_cast<const void*>(lParam)); return 0;
    case WM_UO_NEW: OnNewObject(); return 0;
    default: return CDialog::WindowProc(msg, wParam, lParam);
    }
}

void CUserObjectPanel::OnSwitchKind(int kind) {
    if (kind < 0 || kind >= UOCatalog::kKindCount) return;
    // Stored under the page's own kind, before m_kind changes; using the new kind would write the
    // page's fields into a record of another type.
    if (m_page) m_page->StoreObject(m_records.Ensure(m_page->KindOf()));  // unapplied edits stay
    m_kind = kind;
    const int page = PageOf(kind);
    // Kinds with different pages need a new layout; otherwise the loaded page is simply filled
    // again.
    if (page != m_pageIndex) LoadPage(page);
    if (m_page) m_page->ShowObject(m_records.Ensure(kind));
    if (m_list) {
        const std::string name = m_page ? m_page->Name() : std::string();
        if (name.empty()) m_list->SelectNone();
        else m_list->SelectByName(name);
    }
    ShowWindow(SW_SHOW);
}

void CUserObjectPanel::OnApply() {
    if (!m_page || !m_list) return;
    // The way of an edit: page to working record, then AddObject, whose Put copies it into the
    // model. If the object is refused, the working record still holds what was entered.
    void* record = m_records.Ensure(m_kind);
    m_page->StoreObject(record);
    UOCatalog::WithKind(m_kind, [&](auto r) { UOCatalog::SetIdFromName(*static_cast<decltype(r)*>(record)); });
    m_list->AddObject(record, m_kind);
}

void CUserObjectPanel::OnDiscard() {
    // Shows the working record again, which holds what was last stored from the page or copied
    // from the list, not necessarily what the catalogue has.
    if (m_page) m_page->ShowObject(m_records.Ensure(m_kind));
}

void CUserObjectPanel::OnEditObject(const void* record) {
    if (!record) return;
    // The record belongs to the list's model. It is copied, so that edits on the page reach the
    // catalogue only through OnApply.
    void* own = m_records.Ensure(m_kind);
    UOCatalog::WithKind(m_kind, [&](auto r) {
        using R = decltype(r);
        *static_cast<R*>(own) = *static_cast<const R*>(record);
    });
    // Asked only after the copy, because PageOf looks at the element kind of the working record.
    const int page = PageOf(m_kind);
    if (page != m_pageIndex) LoadPage(page);
    OnDiscard();
    ShowWindow(SW_SHOW);
}

void CUserObjectPanel::OnNewObject() {
    if (m_kind == UOCatalog::kCraft) {
        CModalPanel chooser(this, "media:layouts:UsrObjCraftChoose.ldf ", m_dispatcher, static_cast<long>(m_windowId),
                            kUserObjectsTemplate);
        const INT_PTR result = chooser.DoModal();
        // Reset whatever the chooser returned, so cancelling it also leaves a fresh default
        // record.
        m_records.Reset(m_kind);
        auto* r = static_cast<UOCatalog::CraftRecord*>(m_records.Ensure(m_kind));
        if (result == kOrbitalElementsButton) {
            LoadPage(2);
        } else if (result == kTwoLineElementsButton) {
            r->elementKind = UOCatalog::kElementsTwoLine;
            // Mean motion is kept in radians per minute. 15 turns a day are 15 * 2π / 1440, about
            // 0.0654, or one turn in 96 minutes.
            r->meanMotion = 15.0 / (kMinutesPerDay / kTwoPi);
            r->inclination = 51.6 * kRadiansPerDegree;
            LoadPage(5);
        }
        // If the chooser was cancelled while the two-line page was showing, the page stays, and
        // the fresh record has to be of the kind that page edits.
        if (m_page && m_pageIndex == 5) r->elementKind = UOCatalog::kElementsTwoLine;
        if (m_page) m_page->ShowObject(r);
        ShowWindow(SW_SHOW);
    } else {
        m_records.Reset(m_kind);
        if (m_page) m_page->ShowObject(m_records.Ensure(m_kind));
    }
    // The new object is not in the list until it is applied, so no line may stay selected.
    if (m_list) m_list->SelectNone();
}

// ---- The selection dialog and the spacecraft chooser ----

CUserObjectExportDlg::CUserObjectExportDlg(CWnd* parent, const char* layout, UINT templateId, int mode)
    : CModalPanel(parent, layout, nullptr, 0, templateId), m_mode(mode) {}

CUserObjectExportDlg::~CUserObjectExportDlg() = default;

CWnd* CUserObjectExport::FromLayout(std::FILE* stream, CWnd* parent) {
    return PanelFromLayout<CUserObjectExport>(stream, parent);
}

CUserObjectExportDlg* CUserObjectExport::Dialog() const { return dynamic_cast<CUserObjectExportDlg*>(m_host); }

CUserObjectExport* CUserObjectExport::s_current = nullptr;

CUserObjectExport::~CUserObjectExport() {
    if (s_current == this) s_current = nullptr;
}

CUserObjectExport::CUserObjectExport(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {
    if (!m_hWnd) return;
    s_current = this;
    FitDialogToPanel(parent, this);
    CUserObjectExportDlg* dlg = Dialog();
    if (!dlg) return;
    Facetra::QV4Strings strings;
    // The mode passed by the caller picks the title, from string 7250 on.
    if (const char* title = strings.GetString(7250 + dlg->m_mode)) parent->SetWindowText(title);
    for (long id : {kAvailableList, kChosenList})
        if (CWnd* list = FindControl(id)) {
            list->SendMessage(LB_RESETCONTENT, 0, 0);
            // Filled from the dialog's maps and not from scratch, so running the same dialog again
            // shows the earlier choice.
            for (const auto& [name, objectId] : id == kAvailableList ? dlg->m_available : dlg->m_chosen)
                list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
}

void CUserObjectExport::Move(bool right) {
    CUserObjectExportDlg* dlg = Dialog();
    CWnd* from = FindControl(right ? kAvailableList : kChosenList);
    CWnd* to = FindControl(right ? kChosenList : kAvailableList);
    if (!dlg || !from || !to) return;
    auto& source = right ? dlg->m_available : dlg->m_chosen;
    auto& target = right ? dlg->m_chosen : dlg->m_available;
    // A list box without multiple selection answers -1 here, which the next test treats like an
    // empty selection.
    const int count = static_cast<int>(from->SendMessage(LB_GETSELCOUNT, 0, 0));
    if (count <= 0) return;
    std::vector<int> selected(static_cast<std::size_t>(count));
    from->SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(selected.data()));
    std::sort(selected.begin(), selected.end());
    for (int index : selected) {
        char text[256] = {};
        // Text of 255 characters or more is left where it is, which keeps the copy within the
        // 256-byte buffer, its NUL included.
        if (from->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= 255) continue;
        from->SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        auto it = source.find(text);
        if (it == source.end()) continue;
        // Inserted before the erase, which would end the element that it refers to. The list boxes
        // are emptied only after the loop, so the selected positions stay valid throughout.
        target.insert(*it);
        source.erase(it);
    }
    // Both lists refilled in map order.
    for (CWnd* list : {from, to}) list->SendMessage(LB_RESETCONTENT, 0, 0);
    for (const auto& [name, id] : source) from->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    for (const auto& [name, id] : target) to->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

BOOL CUserObjectExport::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    auto* dlg = dynamic_cast<CDialog*>(m_host);
    if ((id == kAvailableList || id == kChosenList) && code == LBN_DBLCLK) {
        Move(id == kAvailableList);
        return TRUE;
    }
    switch (id) {
    // The choice itself travels in the dialog's maps; the result only says whether the caller may
    // use it.
    case kExportOkButton: if (dlg) dlg->EndDialog(IDOK); return TRUE;
    case kExportCancelButton: if (dlg) dlg->EndDialog(IDCANCEL); return TRUE;
    case kMoveRightButton: Move(true); return TRUE;
    case kMoveLeftButton: Move(false); return TRUE;
    default: return BasePanel::OnCommand(wParam, lParam);
    }
}

CWnd* CUSSCChoserPanel::FromLayout(std::FILE* stream, CWnd* parent) {
    return PanelFromLayout<CUSSCChoserPanel>(stream, parent);
}

CUSSCChoserPanel::CUSSCChoserPanel(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {
    if (!m_hWnd) return;
    FitDialogToPanel(parent, this);
    if (parent && parent->m_hWnd) {
        parent->SetWindowText(GetText());
        // Its template is the user-objects dialog's: once fitted, it goes over that dialog's middle.
        parent->CenterWindow(nullptr);
    }
}

BOOL CUSSCChoserPanel::OnCommand(WPARAM wParam, LPARAM) {
    const UINT id = LOWORD(wParam);
    if (id != kOrbitalElementsButton && id != kTwoLineElementsButton) return FALSE;
    // The button's id becomes the result of DoModal, which OnNewObject compares with the same two
    // constants to pick the page.
    if (auto* dlg = dynamic_cast<CDialog*>(m_host)) dlg->EndDialog(static_cast<int>(id));
    return TRUE;
}

}  // namespace QVGUI
