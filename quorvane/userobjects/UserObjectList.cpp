// The user-object list panel and the refresh of the list file (see UserObjectPanel.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "CmdDispatcher.h"
#include "FacetraTypes.h"
#include "ImgPopButton.h"
#include "PanelFromLayout.h"
#include "QuorvanePath.h"
#include "TCmdData.h"
#include "HandlerTable.h"
#include "TwoLineElements.h"
#include "UserDescDataBase.h"
#include "UserObjectIds.h"
#include "UserObjectPanel.h"
#include "mfc/CFileDialog.h"
#include "ephemix.h"
#include "mfc/CString.h"
#include "mfc/CWinApp.h"
#include "win/win32.h"
#include "CmdIds.h"
#include "UserObjectControls.h"

namespace QVGUI {

using namespace UserObjectControls;

namespace {

// A program string used as a format with one text.
std::string Formatted(UINT id, const std::string& a, const std::string& b = {}) {
    // The format is scanned by hand, not passed to printf, so a percent sign inside a name stays
    // plain text. The first "%s" takes a and each later one takes b; any other character is
    // copied, a '%' at the very end included.
    const std::string format = ProgramString(id);
    std::string out;
    std::size_t k = 0;
    int used = 0;
    while (k < format.size()) {
        if (format[k] == '%' && k + 1 < format.size() && format[k + 1] == 's') {
            out += used++ == 0 ? a : b;
            k += 2;
        } else {
            out += format[k++];
        }
    }
    return out;
}

// The message of the sets of a two-line file that were not taken: each named by its place in
// the file and the line at fault, with why and the set's first line as the file has it.
std::string RefusedSetsText(const std::string& path, const UOCatalog::TwoLineImport& t) {
    std::string text = ProgramString(139) + "\n" + std::filesystem::path(path).filename().string() + ":";
    constexpr std::size_t kShown = 10;  // a message box of a damaged file stays on the screen
    for (std::size_t k = 0; k < t.refusals.size() && k < kShown; ++k) {
        const UOCatalog::TwoLineRefusal& r = t.refusals[k];
        // 96 bytes are enough: the fixed text takes 14 characters and two 20-digit numbers 40. The
        // reason and the set's line have no such bound, so they are appended through the string.
        char head[96];
        std::snprintf(head, sizeof head, "\nset %zu, line %zu: ", r.set, r.line);
        text += head + r.why + " (" + r.text + ")";
    }
    if (t.refusals.size() > kShown) {
        char more[64];
        // With 12 refusals, ten are listed above and this line says "and 2 more sets not taken".
        std::snprintf(more, sizeof more, "\nand %zu more sets not taken", t.refusals.size() - kShown);
        text += more;
    }
    return text;
}

const char* const kFilter =
    "User objects catalog (*.ctl)|*.ctl|TLE objects catalog (*.tle)|*.tle|All files (*.*)|*.*||";

// Calls f with the record of a kind that record points at (nothing for another index).
template <typename F>
void WithRecord(int kind, const void* record, F&& f) {
    // WithKind hands over a record only for its type, which the untyped pointer is then cast to.
    // The caller must therefore pass the kind the record really has; nothing here can check it.
    UOCatalog::WithKind(kind, [&](auto r) { f(*static_cast<const decltype(r)*>(record)); });
}

}  // namespace

CWnd* CUserObjectList::FromLayout(std::FILE* stream, CWnd* parent) {
    return PanelFromLayout<CUserObjectList>(stream, parent);
}

CUserObjectList::CUserObjectList(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {
    // The computer's clock until the sky window tells its instant.
    SYSTEMTIME now{};
    ::GetSystemTime(&now);
    // GetSystemTime gives UTC. Milliseconds go in as part of the second: 30 s and 250 ms become
    // 30.25. Day and fraction are then summed into one number, the same form OnDate passes to
    // SetInstant.
    long day = 0;
    double fraction = 0;
    DJ(&day, &fraction, static_cast<short>(now.wYear), static_cast<short>(now.wMonth), static_cast<short>(now.wDay),
       static_cast<short>(now.wHour), static_cast<short>(now.wMinute), now.wSecond + now.wMilliseconds / 1000.0);
    m_instant = static_cast<double>(day) + fraction;
    // Without a window the panel stops here with empty maps; the destructor's test relies on that.
    if (!m_hWnd) return;
    if (parent && parent->m_hWnd) parent->SetWindowText(GetText());
    if (auto* selector = dynamic_cast<ImgPopButton*>(FindControl(kKindSelector))) selector->SetCurrentItem(0);
    ReadCatalogues();
}

CUserObjectList::~CUserObjectList() {
    // The handlers leave first, so no date can arrive while the panel is being taken down. The
    // catalogues are written before the list file is refreshed, because the refresh reads them
    // back from disk through their descriptors.
    CmdDisp::RemoveHandlerTable(m_dateHandlers);
    // A panel that has neither a window nor an object has read nothing and must not write. With a
    // window, empty maps are written too, so that deleting the last object of a kind is kept.
    if (m_hWnd || !m_model.Maps().asteroids.empty() || m_model.Maps().Count(1) || m_model.Maps().Count(2) ||
        m_model.Maps().Count(3) || m_model.Maps().Count(4))
        WriteCatalogues();
    // The list file is made from the catalogues: from a partial read it would lose the
    // objects of the catalogue left out, so it stays as it was.
    if (std::find(std::begin(m_refused), std::end(m_refused), true) == std::end(m_refused)) RefreshListFile();
}

// The argument is not used. 1 means the bitmap is loaded; 0 means there is no background object or
// its bitmap failed to load, and then the object is deleted and the pointer cleared, so that a
// later call returns at the first test.
int CUserObjectList::LoadBackground(int) {
    if (!m_background) return 0;
    if (!m_background->LoadBitmap(135)) {
        delete m_background;
        m_background = nullptr;
        return 0;
    }
    return 1;
}

// A text that is not empty is shown as it is, and stringId then plays no part; an empty one brings
// up the program string of that id. String 168 is the caption.
void CUserObjectList::ShowError(int stringId, const std::string& text) {
    ::MessageBox(m_hWnd, text.empty() ? ProgramString(static_cast<UINT>(stringId)).c_str() : text.c_str(),
                 ProgramString(168).c_str(), MB_ICONSTOP | MB_OK);
}

bool CUserObjectList::MakeDirectoryPath(const std::string& path) {
    // create_directories returns false when the folder is already there, so its result is not
    // used: success means no error and a folder at that path.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec);
}

// No work folder counts as success here, since there is nothing to read, whereas WriteCatalogues
// returns false for it.
bool CUserObjectList::ReadCatalogues() {
    const std::string& work = QuorvanePath::ms_WorkDir;
    if (work.empty()) return true;
    UOCatalog::LoadReport reports[UOCatalog::kKindCount];
    UOCatalog::ReadAll(work, m_model.Maps(), reports);
    bool ok = true;
    for (int k = 0; k < UOCatalog::kKindCount; ++k) {
        // Refused and damaged are kept apart. The refused flag of each kind is remembered for the
        // later WriteAll and for the destructor's decision on the list file; damage only decides
        // the result and the message.
        m_refused[k] = reports[k].refused;
        ok = ok && !reports[k].damaged;
    }
    // A refused catalogue was told by its reader (naming the file and the copy kept), once a
    // run: the sky may have read it first, and shown it already.
    if (!ok) ShowToldProblems(m_hWnd);
    return ok;
}

bool CUserObjectList::WriteCatalogues() {
    const std::string& work = QuorvanePath::ms_WorkDir;
    if (work.empty()) return false;
    std::string error;
    // The refused flags go along with the maps, because the map of a refused kind does not stand
    // for what its file holds.
    if (UOCatalog::WriteAll(work, m_model.Maps(), &error, m_refused)) return true;
    ShowError(188, ProgramString(188) + "\n" + error);
    return false;
}

void CUserObjectList::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    BasePanel::AttachDispatcher(dispatcher, context);
    // One registration per panel: a second call finds the table filled and returns, after the base
    // class has had its turn. A context below 1 registers nothing.
    if (!dispatcher || context < 1 || !m_dateHandlers.empty()) return;
    static constexpr CmdDisp::HandlerEntry<CUserObjectList> kHandlers[] = {
        {CmdDisp::CmdObserverDate, &CUserObjectList::OnDate},
    };
    m_dateHandlers = CmdDisp::RegisterHandlerTable(dispatcher, this, kHandlers);
    if (m_dateHandlers.empty()) return;
    // The query goes out after the handlers are registered, so an answer finds OnDate in place. A
    // result of 0 leaves the data with this method, which deletes it; otherwise it must not be
    // touched again. The context travels in the upper bits: 3 << 16 is 196608.
    auto* ask = new CmdDisp::TCmdData<char>(1);
    if (dispatcher->DeferredRun(CmdDisp::CmdQueryObserver, 12, ask, context << 16, 1) == 0) delete ask;
}

long CUserObjectList::OnDate(unsigned long, CmdDisp::CmdData* data) {
    auto* p = dynamic_cast<CmdDisp::TCmdData<Facetra::Date>*>(data);
    // Null data and data of another type both end here with 1; 0 means the date was taken.
    if (!p) return 1;
    Facetra::Date d = p->m_value;
    // The adjustment works on the local copy d, so the date inside the command stays as it was
    // sent.
    Adjust_JD(&d.day, &d.fraction);
    SetInstant(static_cast<double>(d.day) + d.fraction);
    return 0;
}

void CUserObjectList::SetInstant(double jd) {
    // NaN has to be stopped here: it compares unequal to everything, itself included, so once
    // stored it would make every later call refill the list.
    if (!std::isfinite(jd) || jd == m_instant) return;
    m_instant = jd;
    // Only spacecraft lines depend on the instant. For another kind the new value is just stored,
    // and the next Refill for spacecraft uses it.
    if (m_kind != UOCatalog::kCraft) return;
    CWnd* list = FindControl(kObjectList);
    const LRESULT selected = list ? list->SendMessage(LB_GETCURSEL, 0, 0) : LB_ERR;
    Refill();
    // Refill clears the selection. The old position can be set again because the instant changes
    // the text of lines, not their number or order.
    if (list && selected != LB_ERR) list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Adds exactly one line per name, in the order of Names. EditSelected and SelectByName turn
// positions into objects and back, so a skipped, extra or sorted line would make them pick the
// wrong object.
void CUserObjectList::Refill() {
    CWnd* list = FindControl(kObjectList);
    if (!list) return;
    list->SendMessage(LB_RESETCONTENT, 0, 0);
    for (const std::string& name : m_model.Names(m_kind)) {
        // A two-line set far from its epoch is drawn where it no longer is: said beside its name,
        // as the information dialog says it in its caption.
        const auto* craft =
            m_kind == UOCatalog::kCraft ? static_cast<const UOCatalog::CraftRecord*>(m_model.Find(m_kind, name)) : nullptr;
        std::string line = name;
        // If string 190 is missing or empty, Formatted returns nothing and the bare name is used
        // instead.
        if (craft && UOCatalog::OutsideValidity(*craft, m_instant)) line = Formatted(190, name);
        if (line.empty()) line = name;
        list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

void CUserObjectList::ShowKind(int kind) {
    // The order matters: Refill reads m_kind, and the host answers the message by selecting a name
    // in this list, which must already hold the new kind's lines.
    m_kind = kind;
    Refill();
    if (m_host && m_host->m_hWnd) m_host->SendMessage(WM_UO_SWITCHKIND, 0, kind);
}

void CUserObjectList::EditSelected() {
    CWnd* list = FindControl(kObjectList);
    if (!list) return;
    // The line's position names the object (a line may carry a note beside the name).
    const int n = static_cast<int>(list->SendMessage(LB_GETCURSEL, 0, 0));
    std::int32_t id = 0;
    std::string name;
    if (n < 0 || !m_model.At(m_kind, n, id, name)) return;
    // The pointer leads into the model's own map. SendMessage returns only after OnEditObject has
    // copied the record, so a posted message would not do here.
    const void* record = m_model.Find(m_kind, name);
    if (record && m_host && m_host->m_hWnd)
        m_host->SendMessage(WM_UO_EDIT, static_cast<WPARAM>(m_kind), reinterpret_cast<LPARAM>(record));
}

bool CUserObjectList::AddObject(const void* record, int kind) {
    // A return inside the lambda leaves only the lambda. added stays false when the name's id is
    // taken or the user declines the replacement, and the method then ends with model and files
    // untouched.
    bool added = false;
    WithRecord(kind, record, [&](const auto& r) {
        const std::string name = UOCatalog::NameOf(r);
        std::string holder;
        switch (m_model.Lookup(kind, name, &holder)) {
        case UOPages::UserObjectListModel::Entry::Taken:
            ShowError(187, Formatted(187, name, holder));
            return;
        case UOPages::UserObjectListModel::Entry::Same:
            if (::MessageBox(m_hWnd, ProgramString(178).c_str(), ProgramString(168).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            break;
        case UOPages::UserObjectListModel::Entry::Free: break;
        }
        added = m_model.Put(r);
    });
    if (!added) return false;
    if (kind == m_kind) Refill();
    // Selected after Refill, which would otherwise clear the selection again. The catalogues are
    // written at once, not only when the panel closes.
    WithRecord(kind, record, [&](const auto& r) { SelectByName(UOCatalog::NameOf(r)); });
    WriteCatalogues();
    return true;
}

// Changes the model and the list box but writes no file; DeleteObjects writes once after its whole
// batch.
void CUserObjectList::DeleteObject(std::int32_t id, int kind) {
    if (!m_model.Remove(kind, id)) return;
    if (kind == m_kind) Refill();
}

void CUserObjectList::DeleteObjects() {
    // The last argument is the mode, which picks the dialog's title: 0 for export gives string
    // 7250, 1 for import 7251 and 2 for deletion 7252.
    CUserObjectExportDlg dialog(this, "media:layouts:UsrObjExp.ldf", kUserObjectsTemplate, 2);
    for (const std::string& name : m_model.Names(m_kind))
        dialog.m_available.emplace(name, static_cast<std::int32_t>(Facetra::GetUniqueID(name.c_str())));
    if (dialog.DoModal() != IDOK || dialog.m_chosen.empty()) return;
    for (const auto& [name, id] : dialog.m_chosen) DeleteObject(id, m_kind);
    WriteCatalogues();
}

void CUserObjectList::ExportObjects() {
    CUserObjectExportDlg dialog(this, "media:layouts:UsrObjExp.ldf", kUserObjectsTemplate, 0);
    for (const std::string& name : m_model.Names(m_kind))
        dialog.m_available.emplace(name, static_cast<std::int32_t>(Facetra::GetUniqueID(name.c_str())));
    std::string path;
    // Cancelling the file dialog leads back to the selection. The same dialog object is run again
    // and its two maps keep the moves already made, so the user does not start over. Only
    // cancelling the selection, or confirming an empty one, leaves without writing.
    for (;;) {
        if (dialog.DoModal() != IDOK || dialog.m_chosen.empty()) return;
        CFileDialog save(FALSE, "ctl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
        if (save.DoModal() == IDOK) {
            path = static_cast<LPCSTR>(save.GetPathName());
            break;
        }
    }
    std::vector<std::int32_t> ids;
    for (const auto& [name, id] : dialog.m_chosen) ids.push_back(id);
    std::string error;
    if (!UOCatalog::WriteExchange(path, m_model.Maps(), m_kind, ids, &error)) ShowError(188, ProgramString(188) + "\n" + error);
}

void CUserObjectList::ImportObjects() {
    CFileDialog open(TRUE, "ctl", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter, this);
    if (open.DoModal() != IDOK) return;
    ImportFile(static_cast<LPCSTR>(open.GetPathName()));
}

// The file is decoded into catalogues of its own and offered for selection; the user's model
// changes only in the last loop, through Put. An unreadable file, an unknown kind, an empty file
// or a cancelled dialog therefore leaves the list as it was.
void CUserObjectList::ImportFile(const std::string& path) {
    std::string bytes, error;
    if (!UOCatalog::ReadWholeFile(path, bytes, &error)) {
        ShowError(139, ProgramString(139) + "\n" + error);
        return;
    }
    UOCatalog::Catalogues file;
    // Three outcomes: -2 is refused with the plain message, 0 or more is the kind of a catalogue
    // file, and any other negative value is read as two-line element sets, which become
    // spacecraft.
    int kind = UOCatalog::ExchangeKind(path, bytes);
    if (kind == -2) {
        ShowError(139, {});
        return;
    }
    if (kind >= 0) {
        const UOCatalog::LoadReport r = UOCatalog::ReadExchange(bytes, kind, file);
        // Damage is reported, but the import goes on with whatever records were read.
        if (r.damaged) ShowError(139, ProgramString(139) + "\n" + r.reason);
    } else {
        kind = UOCatalog::kCraft;
        const UOCatalog::TwoLineImport t = UOCatalog::ReadTwoLineText(bytes);
        // emplace keeps the first record of an id: if two sets of the file share one, the later
        // set is dropped.
        for (const UOCatalog::CraftRecord& r : t.records) file.crafts.emplace(r.id, r);
        if (!t.refusals.empty()) ShowError(139, RefusedSetsText(path, t));
    }
    // A second model gives the file's records the same naming, order and search as the user's own.
    UOPages::UserObjectListModel offered;
    offered.Maps() = file;
    // A file that yields nothing to take offers nothing: no empty selection dialog.
    if (offered.Names(kind).empty()) return;
    CUserObjectExportDlg dialog(this, "media:layouts:UsrObjExp.ldf", kUserObjectsTemplate, 1);
    for (const std::string& name : offered.Names(kind))
        dialog.m_available.emplace(name, static_cast<std::int32_t>(Facetra::GetUniqueID(name.c_str())));
    if (dialog.DoModal() != IDOK) return;
    // Unlike AddObject, an import never replaces: a name already present is reported and passed
    // over. If A is new, B is present and C's id belongs to another name, only A is stored and two
    // messages appear.
    for (const auto& [name, id] : dialog.m_chosen) {
        const void* record = offered.Find(kind, name);
        if (!record) continue;
        std::string holder;
        const auto entry = m_model.Lookup(kind, name, &holder);
        if (entry == UOPages::UserObjectListModel::Entry::Same) {
            ShowError(186, Formatted(186, name));
            continue;
        }
        if (entry == UOPages::UserObjectListModel::Entry::Taken) {
            ShowError(187, Formatted(187, name, holder));
            continue;
        }
        WithRecord(kind, record, [&](const auto& r) { m_model.Put(r); });
    }
    m_kind = kind;
    if (auto* selector = dynamic_cast<ImgPopButton*>(FindControl(kKindSelector))) selector->SetCurrentItem(kind);
    // The list and the host move to the kind of the file, even if OK was pressed with nothing
    // chosen.
    ShowKind(kind);
    WriteCatalogues();
}

void CUserObjectList::SelectByName(const std::string& name) {
    CWnd* list = FindControl(kObjectList);
    if (!list) return;
    // The position comes from the model and not from a text search in the list box, whose lines
    // may carry a note. For names A, B, C the name C gives 2; an unknown name gives -1, which
    // clears the selection.
    const std::vector<std::string> names = m_model.Names(m_kind);
    const auto at = std::find(names.begin(), names.end(), name);
    list->SendMessage(LB_SETCURSEL, at == names.end() ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(at - names.begin()), 0);
}

void CUserObjectList::SelectNone() {
    if (CWnd* list = FindControl(kObjectList)) list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

BOOL CUserObjectList::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Every notification of the list ends here, and only a change of selection opens the object.
    if (id == kObjectList) {
        if (code == LBN_SELCHANGE) EditSelected();
        return TRUE;
    }
    switch (id) {
    case IDOK: return FALSE;  // nothing of the list keeps the dialog open
    case kKindSelector:
        // For this control lParam carries the chosen kind, not a window handle; the dialog sends
        // the same message itself when it opens. Values outside the kinds are ignored.
        if (lParam >= 0 && lParam < UOCatalog::kKindCount) ShowKind(static_cast<int>(lParam));
        return TRUE;
    case kNewButton:
        if (m_host && m_host->m_hWnd) m_host->SendMessage(WM_UO_NEW, 0, 0);
        return TRUE;
    case kImportButton: ImportObjects(); return TRUE;
    case kDeleteButton: DeleteObjects(); return TRUE;
    case kExportButton: ExportObjects(); return TRUE;
    default: return BasePanel::OnCommand(wParam, lParam);
    }
}

// ---- The list file ----

void CUserObjectList::RefreshListFile() {
    if (QuorvanePath::ms_WorkDir.empty()) return;
    // The descriptor files, written beside the catalogues when they are missing.
    for (int k = 0; k < UOCatalog::kKindCount; ++k) {
        const char* path = QuorvanePath::GetWorkPath(UOCatalog::kDescriptorFile[k]);
        std::error_code ec;
        if (!path || std::filesystem::exists(path, ec)) continue;
        // A failure is not reported (null error). The loop below tests again that the file exists
        // and passes over a kind whose descriptor is still absent.
        UOCatalog::WriteFileAtomically(path,
                                       DBCore::UserDescDataBase::DescriptorText(UOCatalog::kCatalogueFile[k],
                                                                                UOCatalog::kRecordSize[k],
                                                                                UOCatalog::kNameSize[k],
                                                                                UOCatalog::kIdOffset[k]),
                                       nullptr);
    }
    // The constructor reads the address file and the destructor writes the list, so the end of
    // this scope is the moment of writing.
    UserObjectsAddressFile list;
    for (int k = 0; k < UOCatalog::kKindCount; ++k)
        if (const char* path = QuorvanePath::GetWorkPath(UOCatalog::kDescriptorFile[k])) {
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) list.ReloadType(UOCatalog::kEngineCode[k], path);
        }
}

UserObjectsAddressFile::UserObjectsAddressFile() : Facetra::UserObjectsFile(nullptr) {
    const char* path = QuorvanePath::GetPath("Catalogs:UserObjects:UO_Address.ini");
    std::string text;
    // If the file cannot be read, m_address stays empty and ReloadType returns false for every
    // code.
    if (path && UOCatalog::ReadWholeFile(path, text, nullptr)) m_address = UOCatalog::ParseAddressFile(text);
}

UserObjectsAddressFile::~UserObjectsAddressFile() { Write(); }

// All that can fail comes before ClearType: an unknown code or an unreadable catalogue returns
// false with the old entries of that type still in the list.
bool UserObjectsAddressFile::ReloadType(std::uint32_t code, const char* descriptorPath) {
    auto it = m_address.find(code);
    if (it == m_address.end()) return false;
    DBCore::UserDescDataBase db(descriptorPath, 0);
    if (!db.Load()) return false;
    ClearType(static_cast<long>(code));
    for (bool more = db.GetFirstRecord(); more; more = db.GetNextRecord()) {
        const auto* name = static_cast<const char*>(db.GetFieldOfCurRec(it->second.nameField));
        const auto* id = static_cast<const unsigned char*>(db.GetFieldOfCurRec(it->second.idField));
        if (!name || !id) continue;
        // The id is stored low byte first and put together byte by byte, so its place in the
        // record needs no alignment. The top byte is widened before the shift because 128 << 24
        // does not fit an int. Bytes 01 02 00 80 give 0x80000201, which int32_t turns into
        // -2147483135, the signed form the model uses for ids.
        const std::uint32_t u = id[0] | (id[1] << 8) | (id[2] << 16) | (static_cast<std::uint32_t>(id[3]) << 24);
        AddObject(name, static_cast<long>(code), static_cast<long>(static_cast<std::int32_t>(u)));
    }
    return true;
}

}  // namespace QVGUI
