// CFindLocation: the place finder over the place catalogues.
#include "CFindLocation.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "CLList.h"
#include "CPanPopupButtonMenu.h"
#include "Features.h"
#include "LocationPanelIds.h"
#include "PanelStrings.h"
#include "QuorvaneUnits.h"
#include "UserFile.h"
#include "mfc/CWinApp.h"
#include "win/win32.h"

namespace LocationPanelIds = QVGUI::LocationPanelIds;

namespace {

// Control ids of template 259.
constexpr int kList = 1877, kEdit = 1001, kFindLabel = 1878, kVariantPlace = 1884, kLocationFrame = 1015,
              kCoordinates = 1879, kSizeLine = 1881, kInfoFrame = 1882, kInfoLeft = 1885, kInfoCentred = 1883;
// The button is made in code and has no item in the template, so it gets an id of its own.
constexpr int kVariantButton = 10000;

// Menus and first command ids of the catalogues' variant pop-ups.
constexpr UINT kVariantMenus[4] = {332, 260, 333, 334};
// Indexed by catalogue, 0 to 3. A chosen command id less the catalogue's entry here is the
// variant, 0 or 1.
constexpr UINT kFirstVariantId[4] = {LocationPanelIds::kVenusFeaturesItem, LocationPanelIds::kEarthTownsItem,
                                     LocationPanelIds::kMoonFeaturesItem, LocationPanelIds::kMarsFeaturesItem};


// What the dialog remembers from one run to the next.
int g_catalogue = -2;
// Second half of the file position; a change of it makes the saved row and name meaningless, so
// both are reset with it.
int g_variant = 0;
// Row in the names file and, with the same number, the record in the records file.
long g_position = 0;
// The text of the search field, which may be only the typed beginning of a name; empty means that
// the name at g_position is shown.
std::string g_name;

// Takes the number given by Position(): the even ones are variant 0 of catalogues 0, 2 and 3.
// Positions 2 and 3, the Earth's, are in neither this group nor the next.
bool IsFeatures(int position) { return position == 0 || position == 4 || position == 6; }
bool IsLandingSites(int position) { return position == 1 || position == 5 || position == 7; }

}  // namespace

// A catalogue outside 0 to 3 becomes 1, which keeps the index into the four-entry menu tables
// valid. Coming back to the same catalogue resumes at the remembered place; another one starts at
// its first row. The initial -2 matches no catalogue, so the first dialog starts afresh.
CFindLocation::CFindLocation(UINT templateId, CWnd* parent, int catalogue)
    : CDialog(templateId, parent), m_catalogue(catalogue < 0 || catalogue > 3 ? 1 : catalogue) {
    if (m_catalogue != g_catalogue) {
        g_catalogue = m_catalogue;
        g_variant = 0;
        g_position = 0;
        g_name.clear();
    }
}

// The edit window is released from m_edit before the member is destroyed, so that no message
// reaches a dead object.
CFindLocation::~CFindLocation() {
    if (m_edit.GetSafeHwnd())
        m_edit.UnsubclassWindow();
    delete m_list;
    m_list = nullptr;
}

int CFindLocation::GetVariant() const { return g_variant; }
long CFindLocation::GetPosition() const { return g_position; }
// Numbers the catalogue files two to a catalogue: catalogue 1 with variant 1 gives 3.
int CFindLocation::Position() const { return m_catalogue * 2 + g_variant; }

// Puts the program's own controls in the places the template reserves, sets the fonts and only
// then opens the catalogue, because OpenVariant fills these controls.
BOOL CFindLocation::OnInitDialog() {
    CDialog::OnInitDialog();
    m_normal.CreatePointFont(90, "Arial");
    LOGFONT bold{};
    // A negative height asks for the height of the characters themselves, without the internal
    // leading.
    bold.lfHeight = -12;
    bold.lfWeight = FW_BOLD;
    std::snprintf(bold.lfFaceName, sizeof bold.lfFaceName, "%s", "Arial");
    m_bold.CreateFontIndirect(&bold);
    m_small.CreatePointFont(80, "Arial");

    // Hides a place holder of the template and gives its rectangle.
    auto takePlace = [this](int id, RECT& r) {
        CWnd* place = GetDlgItem(id);
        if (!place)
            return false;
        place->GetWindowRect(&r);
        // The rectangle comes in screen coordinates, but child windows are created in those of the
        // dialog.
        ScreenToClient(&r);
        place->ShowWindow(SW_HIDE);
        return true;
    };
    // The variant button in place of 1884.
    if (RECT r; takePlace(kVariantPlace, r)) {
        m_variantButton = new CPanPopupButtonMenu;
        if (m_variantButton->Create(kVariantButton, this, r.left, r.top, r.right - r.left, r.bottom - r.top, true)) {
            m_variantButton->SetFont(&m_bold);
            m_variantButton->SetCommandId(static_cast<int>(kVariantMenus[m_catalogue]));
            m_variantButton->SetMenuItem(g_variant);
            m_variantButton->ShowWindow(SW_SHOW);
        } else {
            delete m_variantButton;  // the window was never made
            m_variantButton = nullptr;
        }
    }
    // The names list in place of 1877.
    if (RECT r; takePlace(kList, r)) {
        m_list = new CLList;
        m_list->CreateList(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, r, this, kListId);
        m_list->SetFont(&m_normal);
    }
    if (CWnd* edit = GetDlgItem(kEdit)) {
        m_edit.SubclassWindow(edit->GetSafeHwnd());
        // The edit is given the list as its notify target, so the list has to be made first.
        m_edit.SetNotifyTarget(m_list);
        m_edit.SetFont(&m_normal);
    }
    for (int id : {kFindLabel, kCoordinates, kSizeLine, kInfoCentred})
        if (CWnd* c = GetDlgItem(id))
            c->SetFont(&m_normal);
    for (int id : {IDOK, IDCANCEL, kLocationFrame, kInfoFrame})
        if (CWnd* c = GetDlgItem(id))
            c->SetFont(&m_bold);
    if (CWnd* c = GetDlgItem(kInfoLeft))
        c->SetFont(&m_small);

    if (!OpenVariant()) {
        EndDialog(0);
        return FALSE;
    }
    if (m_edit.GetSafeHwnd())
        m_edit.SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // default control.
    return FALSE;
}

// Opens the names and records of the current catalogue and variant and shows the remembered row.
// The query reads the names and the list reads the query, so they are made in that order. Returns
// false if there are no names, on which both callers end the dialog with 0.
bool CFindLocation::OpenVariant() {
    const char* namesPath = FeatureFilePath(Position(), "nms");
    std::string damage;
    m_names = std::make_unique<IndexNames>(namesPath ? namesPath : "", damage);
    if (!damage.empty())
        UserFile::Tell(UserFile::DamagedInstallationText(namesPath, damage));
    if (m_names->Count() == 0)
        return false;
    const char* recordsPath = FeatureFilePath(Position(), "top");
    m_records = std::make_unique<Features>(recordsPath ? recordsPath : "");
    m_query = std::make_unique<IndexQueryForFeatures>(m_names.get());
    // The remembered row may lie beyond the end of the file just opened; it then falls back to the
    // first.
    if (g_position < 0 || g_position >= m_names->Count())
        g_position = 0;
    if (m_list)
        m_list->SetDataSource(m_query.get(), g_position);
    // No more can be typed than a name record holds.
    if (m_edit.GetSafeHwnd())
        m_edit.SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_names->RecordSize()), 0);
    SetFrameTitle();
    FillEdit();
    ReadCurrentRecord();
    ShowRecord();
    return true;
}

void CFindLocation::SetFrameTitle() {
    const int position = Position();
    const unsigned id = IsFeatures(position) ? 3086 : IsLandingSites(position) ? 3087 : 3088;
    SetDlgItemText(kInfoFrame, QVGUI::ProgramText(id).c_str());
}

void CFindLocation::FillEdit() {
    if (!m_edit.GetSafeHwnd() || !m_names)
        return;
    std::string name = g_name;
    if (name.empty())
        if (const char* n = m_names->GetName(static_cast<int>(g_position)))
            name = n;
    // Setting the text sends EN_CHANGE just as typing does. Without the mute OnCommand would
    // search for the text and overwrite the remembered row and name.
    m_muted = true;
    m_edit.SetWindowText(name.c_str());
    // All of it is selected, so the first key typed replaces the old name.
    m_edit.SendMessage(EM_SETSEL, 0, -1);
    m_muted = false;
}

// Makes the record at g_position the current one, which the later FormatValue and GetValue calls
// read; it has to follow each change of g_position and come before ShowRecord.
void CFindLocation::ReadCurrentRecord() {
    m_haveRecord = m_records && m_records->ReadRecord(static_cast<int>(g_position)) != nullptr;
}

// Formats values 0 and 1 as the coordinates, 2 as the size and those from 3 on as texts. Without a
// record all four fields are emptied, so nothing of the previous place stays on show.
void CFindLocation::ShowRecord() {
    const int position = Position();
    std::string coordinates, size, left, centred;
    if (m_haveRecord) {
        const char* lat = m_records->FormatValue(0);
        const char* lon = m_records->FormatValue(1);
        coordinates = std::string(lat ? lat : "") + " " + (lon ? lon : "");
        char line[256] = {};
        const char* value = m_records->FormatValue(2);
        // Only features and position 3 get a size line; for the others it stays empty.
        if (IsFeatures(position))
            std::snprintf(line, sizeof line, "%s: %s %s", QVGUI::ProgramText(3089).c_str(), value ? value : "",
                          QVGUI::SharedText(1161));
        else if (position == 3)
            std::snprintf(line, sizeof line, "%s: %s %s", QVGUI::SharedText(1111), value ? value : "",
                          QVGUI::SharedText(1160));
        size = line;
        if (IsFeatures(position)) {
            if (const char* t = m_records->FormatValue(3))
                left = t;
        } else {
            // Joins up to 13 texts, values 3 to 15, one to a line, and stops at the first that is
            // absent.
            for (int k = 3; k < 16; ++k) {
                const char* t = m_records->FormatValue(k);
                if (!t)
                    break;
                centred += std::string(t) + "\n";
            }
        }
    }
    SetDlgItemText(kCoordinates, coordinates.c_str());
    SetDlgItemText(kSizeLine, size.c_str());
    SetDlgItemText(kInfoLeft, left.c_str());
    SetDlgItemText(kInfoCentred, centred.c_str());
}

BOOL CFindLocation::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id >= LocationPanelIds::kVenusFeaturesItem && id <= LocationPanelIds::kMarsLandingSitesItem) {
        // Another catalogue's id gives a difference other than 0 or 1 and is swallowed without
        // effect.
        const int variant = static_cast<int>(id) - static_cast<int>(kFirstVariantId[m_catalogue]);
        if (variant != 0 && variant != 1)
            return TRUE;
        if (m_variantButton)
            m_variantButton->SetMenuItem(variant);
        // Choosing the variant already open keeps the row and the typed text; a new one starts at
        // its first row.
        if (variant != g_variant) {
            g_variant = variant;
            g_position = 0;
            g_name.clear();
            if (!OpenVariant()) {
                ShowToldProblems(m_hWnd);  // a damaged catalogue says so over the dialog it ends
                EndDialog(0);
            }
        } else {
            SetFrameTitle();
        }
        return TRUE;
    }
    if (id == kEdit && code == EN_CHANGE) {
        if (m_muted || !m_names)
            return TRUE;
        char text[512] = {};
        m_edit.GetWindowText(text, sizeof text);
        // The row follows the search while g_name keeps the text as typed, so a half-typed name
        // does not turn into the found one under the user's hands.
        g_position = m_names->Find(text);
        g_name = text;
        if (m_list)
            m_list->SetCurSel(g_position);
        ReadCurrentRecord();
        ShowRecord();
        return TRUE;
    }
    if (id == static_cast<UINT>(kListId) && m_list) {
        // Code 1 is a new selection: the row's name goes into the edit, muted so that it does not
        // start a search that could move the row. Code 2 accepts the place as the OK button does.
        if (code == 1) {
            g_position = m_list->GetCurSel();
            char text[CLList::kTextSize] = {};
            m_list->GetItemText(g_position, text);
            g_name = text;
            m_muted = true;
            m_edit.SetWindowText(text);
            m_edit.SendMessage(EM_SETSEL, 0, -1);
            m_muted = false;
            ReadCurrentRecord();
            ShowRecord();
        } else if (code == 2) {
            OnOK();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Lets the user start typing while the list has the focus: a letter or digit moves to the edit and
// replaces its text. This change is not muted, so its EN_CHANGE runs the search.
LRESULT CFindLocation::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_VKEYTOITEM && m_edit.GetSafeHwnd()) {
        const int ch = static_cast<int>(LOWORD(wParam));
        // The range check comes first because isalnum is defined only for values of an unsigned
        // char and EOF.
        if (ch < 256 && std::isalnum(ch)) {
            const char text[2] = {static_cast<char>(ch), 0};
            m_edit.SetFocus();
            m_edit.SetWindowText(text);
            // Puts the caret behind the character, so that the next key is added instead of
            // replacing it.
            m_edit.SendMessage(EM_SETSEL, 1, 1);
            // By the list box convention -2 says that the key is fully dealt with, and -1 leaves
            // it to the list's default action.
            return -2;
        }
        return -1;
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}

// Hands the place over in the program's units: degrees become radians, so a latitude of 45 gives
// about 0.785, and kilometres become astronomical units. With no readable record OK acts as
// Cancel, and the result members stay as they were.
void CFindLocation::OnOK() {
    if (!m_haveRecord || !m_records) {
        CDialog::OnCancel();
        return;
    }
    m_records->ReadRecord(static_cast<int>(g_position));
    m_Latitude = m_records->GetValue(0) * kRadiansPerDegree;
    m_Longitude = m_records->GetValue(1) * kRadiansPerDegree;
    m_Size = m_records->GetValue(2) * kAUPerKilometre;
    // The Earth's towns and observatories give their country first among their texts.
    const char* country = m_catalogue == 1 ? m_records->FormatValue(3) : nullptr;
    m_Country = country != nullptr ? country : "";
    if (m_names)
        if (const char* name = m_names->GetName(static_cast<int>(g_position)))
            m_Name = name;
    // Replaces a partly typed text by the full name, which the next run then shows.
    g_name = m_Name;
    EndDialog(IDOK);
}
