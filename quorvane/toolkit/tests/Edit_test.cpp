// QVGUI::Edit and CEditSearch, headless: what each key mode lets through and what it tells
// the parent, the Tab ring, the notices on leaving a field, and the search field's keys.
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "CEditSearch.h"
#include "Edit.h"
#include "LayoutBytes.h"
#include "QV4Strings.h"
#include "ToolkitTest.h"
#include "mfc/afxres.h"

using namespace toolkit_test;

namespace {

// A parent window that records the WM_COMMAND messages it is sent, as (wParam, lParam).
class CommandRecorder : public CWnd {
public:
    // The edits report with their id as wParam and, as lParam, either the negated id or a
    // character, so {40, -40} is a plain notice from field 40 and {40, '+'} a key. TRUE marks
    // every command as handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == 0)  // the edits' own notices; the change notices have a code
            got.emplace_back(static_cast<long>(wParam), static_cast<long>(lParam));
        return TRUE;
    }
    std::vector<std::pair<long, long>> got;
};

// A window that records the keys it is sent or posted.
class KeyRecorder : public CWnd {
public:
    void OnKeyDown(UINT ch, UINT, UINT) override { keys.push_back(ch); }
    std::vector<UINT> keys;
};

class EditTest : public ToolkitTest {
protected:
    // The base set-up comes first because it makes the host, the parent's own parent. The strings
    // object is gone when this method returns, but what it loaded stays until Done in TearDown.
    // The notice switch is static and shared by all edits, so each test starts with it on.
    void SetUp() override {
        ToolkitTest::SetUp();
        Facetra::QV4Strings strings(QUORVANE_SOURCE_DIR "/quorvane/res/QV4Strings.txt");
        parent.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, host->GetSafeHwnd(), nullptr);
        QVGUI::Edit::s_bNotifyOnKillFocus = 1;
    }
    // Undoes the set-up backwards: the edits are children of the parent window and go before it,
    // and the strings are released only when no edit is left.
    void TearDown() override {
        edits.clear();
        parent.DestroyWindow();
        Facetra::QV4Strings::Done();
        ToolkitTest::TearDown();
    }
    // Stacks the fields 30 pixels apart by the number already made, unless a top is given. The
    // colour "junk" is deliberate, as one test checks how it is read. The fixture owns the edit,
    // so the pointer is good until edits is cleared.
    QVGUI::Edit* Make(long id, long mode, const char* text = "", long align = 1, int top = -1) {
        LayoutBytes bytes;
        const int y = top >= 0 ? top : 10 + 30 * static_cast<int>(edits.size());
        bytes.Record({"xtde", std::to_string(align), std::to_string(id), "10", std::to_string(y), "100", "22", text,
                      "1", "1", "1", "1", "0,0,255", "junk", "0", "1", "0", std::to_string(mode)});
        std::FILE* f = bytes.Open();
        auto edit = std::make_unique<QVGUI::Edit>();
        edit->CreateFromLayout(f, &parent);
        std::fclose(f);
        edits.push_back(std::move(edit));
        return edits.back().get();
    }
    // Sends each character straight to the window and waits for it to be handled, so no pumping is
    // needed. The unsigned cast keeps characters above 127 from turning into huge negative-looking
    // codes.
    static void Type(CWnd* w, const char* text) {
        for (const char* c = text; *c; ++c)
            w->SendMessage(WM_CHAR, static_cast<unsigned char>(*c), 1);
    }
    static std::string Text(CWnd* w) {
        char buffer[256] = {};
        w->GetWindowText(buffer, sizeof buffer);
        return buffer;
    }

    CommandRecorder parent;
    std::vector<std::unique_ptr<QVGUI::Edit>> edits;
};

using Notices = std::vector<std::pair<long, long>>;

}  // namespace

// Each row types into a fresh field with id 40. In mode 202, "12ab3" leaves 123 and the backspace
// takes the 3 away. Modes 201, 206, 211 and 212 replace the whole text instead of adding to it:
// the digit 3 becomes III, and b turns AD into BC. Where such a key changes nothing, as b on BC,
// no notice goes out.
TEST_F(EditTest, KeyModesFilterWhatIsTypedAndNotifyTheParent) {
    const struct {
        long mode;
        const char* before;
        const char* typed;
        const char* after;
        Notices notices;
    } rows[] = {
        {202, "", "12ab3\b", "12", {}},
        {203, "", "1.5e-3x,", "1.5e-3", {}},
        {204, "", "Sirius B", "Sirius B", {}},
        {205, "", "1,-2;.", "1,-2", {}},
        {209, "", "-12.5", "-125", {}},
        {210, "", "-1.5e2", "1.5e2", {}},
        {201, "0", "1", "1", {}},
        {201, "1", "x2", "1", {}},
        {211, "+", "-", "-", {}},
        {200, "", "12", "", {}},
        {207, "", "+a-", "", {{40, '+'}, {40, '-'}}},
        {206, "AD", "b", "BC", {{40, -40}}},
        {206, "ad", "B", "BC", {{40, -40}}},
        {206, "BC", "b", "BC", {}},
        {206, "BC", "a", "AD", {{40, -40}}},
        {206, "XX", "ab", "XX", {}},
        {212, "", "3", "III", {{40, -40}}},
        {212, "II", "8x", "II", {}},
        {212, "", "0", "Undefined", {{40, -40}}},
        // Enter: the notice, and nothing typed, in every mode.
        {200, "", "\r", "", {{40, -40}}},
        {207, "", "\r", "", {{40, -40}}},
        {204, "Vega", "\r", "Vega", {{40, -40}}},
    };
    for (const auto& row : rows) {
        QVGUI::Edit* edit = Make(40, row.mode, row.before);
        // Set for every mode, though only 207 turns these characters into notices: mode 209 types
        // the minus as text and stays silent.
        edit->SetNotifyChars("+-");
        // Both positions lie past the end of the text, which puts the caret after the last
        // character, so the typed keys follow the initial text.
        edit->SendMessage(EM_SETSEL, 100, 100);
        // Only notices caused by the typing count, not those of creating or preparing the field.
        parent.got.clear();
        Type(edit, row.typed);
        EXPECT_EQ(Text(edit), row.after) << "mode " << row.mode << " typed \"" << row.typed << "\"";
        EXPECT_EQ(parent.got, row.notices) << "mode " << row.mode << " typed \"" << row.typed << "\"";
        // Destroys the field before the next row makes another one with the same id under the same
        // parent.
        edits.clear();
    }
}

// The ring is a list of control ids given to each field. It decides where Tab goes and whether
// losing the focus is reported: a move to another id of the ring is silent, a move anywhere else
// sends a notice.
TEST_F(EditTest, TabMovesRoundTheRingAndLeavingNotifiesOutsideIt) {
    QVGUI::Edit* day = Make(401, 202, "12");
    QVGUI::Edit* month = Make(402, 202, "05");
    QVGUI::Edit* year = Make(403, 202, "2026");
    QVGUI::Edit* loose = Make(404, 202, "7");
    const long ring[] = {401, 402, 403};
    for (QVGUI::Edit* e : {day, month, year})
        e->SetFocusKeepIds(ring, 3);
    // This field's id, 404, is not in the list it is given, so it has no place from which to find
    // a next field.
    loose->SetFocusKeepIds(ring, 3);

    year->SetFocus();
    // Cleared after the focus has settled, so that only the Tab itself can leave something in the
    // list.
    parent.got.clear();
    Type(year, "\t");
    EXPECT_EQ(::GetFocus(), day->GetSafeHwnd()) << "the last of the ring goes to the first";
    int start = -1, end = -1;
    day->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2) << "the whole text of the next field is selected";
    EXPECT_TRUE(parent.got.empty()) << "moving inside the ring sends nothing";
    Type(day, "\t");
    EXPECT_EQ(::GetFocus(), month->GetSafeHwnd());

    loose->SetFocus();
    // Emptied because the focus just left a ring field, which reports.
    parent.got = {};
    Type(loose, "\t");
    EXPECT_EQ(::GetFocus(), loose->GetSafeHwnd()) << "a field outside its own ring moves nothing";

    month->SetFocus();
    parent.got.clear();
    loose->SetFocus();
    // The notice comes from the field that loses the focus, 402, and not from the one that gains
    // it.
    EXPECT_EQ(parent.got, (Notices{{402, -402}})) << "leaving the ring for another window";

    QVGUI::Edit::s_bNotifyOnKillFocus = 0;
    EXPECT_EQ(g_bEditNotify, 0) << "one switch, two names";
    day->SetFocus();
    parent.got.clear();
    // The same kind of move that was reported just above, from a ring field to the outside, so
    // only the switch can account for the silence.
    loose->SetFocus();
    EXPECT_TRUE(parent.got.empty()) << "the switch is off";
    QVGUI::Edit::s_bNotifyOnKillFocus = 1;
}

// A mode 200 field accepts no text and does not hold the focus either: it hands it back to the
// window that had it before.
TEST_F(EditTest, ModeNoneGivesTheFocusBack) {
    QVGUI::Edit* typing = Make(501, 204);
    QVGUI::Edit* none = Make(502, 200);
    typing->SetFocus();
    none->SetFocus();
    EXPECT_EQ(::GetFocus(), typing->GetSafeHwnd());
}

TEST_F(EditTest, LayoutFieldsCopyCutPasteAndNotifyCharacters) {
    // The layout's alignment codes are not the window style values: 0 is centred, 1 left and 2
    // right, so they have to be translated when the window is made.
    QVGUI::Edit* centred = Make(601, 204, "Vega", 0);
    QVGUI::Edit* right = Make(602, 204, "", 2);
    QVGUI::Edit* left = Make(603, 204, "", 1);
    EXPECT_EQ(centred->GetStyle() & 3u, static_cast<DWORD>(ES_CENTER));
    EXPECT_EQ(right->GetStyle() & 3u, static_cast<DWORD>(ES_RIGHT));
    EXPECT_EQ(left->GetStyle(), static_cast<DWORD>(0x50000040 | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP));
    EXPECT_TRUE(left->GetExStyle() & WS_EX_CLIENTEDGE);
    std::uint32_t colour = 0;
    EXPECT_TRUE(left->GetTextColor(&colour));
    EXPECT_EQ(colour, static_cast<std::uint32_t>(RGB(0, 0, 255)));
    EXPECT_FALSE(left->GetBackColor(&colour)) << "a colour that does not parse is none";
    EXPECT_EQ(left->GetFontIndex(), 1);

    centred->SetFocus();
    // Cut and copy work on the selection, so the whole text is selected first. The cut also fills
    // the clipboard that the paste then reads, which fixes the order of these steps.
    centred->SetSel(0, -1);
    EXPECT_TRUE(centred->OnCmdMsg(ID_EDIT_CUT, 0));
    EXPECT_EQ(Text(centred), "");
    EXPECT_TRUE(centred->OnCmdMsg(ID_EDIT_PASTE, 0));
    EXPECT_EQ(Text(centred), "Vega");
    centred->SetSel(0, -1);
    EXPECT_TRUE(centred->OnCmdMsg(ID_EDIT_COPY, 0));
    // The clipboard holds Vega at this point, so a paste that went through by mistake would show
    // up in the text of the left field.
    EXPECT_FALSE(left->OnCmdMsg(ID_EDIT_PASTE, 0)) << "only the focused field takes the commands";
    EXPECT_EQ(Text(left), "");

    const std::string many(300, '+');
    left->SetNotifyChars(many.c_str());
    // The list is cut to 255 characters instead of running past its buffer, and it is still
    // terminated.
    EXPECT_EQ(std::strlen(left->m_notifyChars), 255u);

    LayoutBytes bytes;
    // Alignment 0 would centre a full record, but this one stops before the class fields, so the
    // alignment is not applied either and the key mode falls back to 204.
    bytes.Record({"xtde", "0", "604", "10", "300", "100", "22", "short", "1", "1", "1"});
    std::FILE* f = bytes.Open();
    CWnd* made = QVGUI::Edit::FromLayout(f, &parent);
    std::fclose(f);
    auto* plain = dynamic_cast<QVGUI::Edit*>(made);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_keyMode, 204);
    EXPECT_EQ(plain->GetStyle(), static_cast<DWORD>(0x50000040 | WS_TABSTOP | WS_GROUP))
        << "a short record: left-aligned, no style bits but the Tab stop's";
    EXPECT_FALSE(plain->GetTextColor(&colour));
    // FromLayout hands over a plain pointer that no fixture list holds, so the test has to delete
    // it.
    delete made;
}

TEST_F(EditTest, SearchFieldSelectsOnFocusAndPassesListKeys) {
    HWND item = ::CreateWindowEx(0, "EDIT", "Andromeda", WS_CHILD | WS_VISIBLE, 10, 10, 120, 22, parent.GetSafeHwnd(),
                                 reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    CEditSearch search;
    ASSERT_TRUE(search.SubclassWindow(item));
    KeyRecorder list;
    list.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 10, 50, 120, 100, parent.GetSafeHwnd(), nullptr);
    EXPECT_EQ(search.SendMessage(WM_GETDLGCODE, 0, 0), 137);

    // The focus has to be elsewhere before the click, since only the click that brings the focus
    // selects everything. One into a field that already has it is not covered here.
    list.SetFocus();
    CRect r;
    search.GetWindowRect(&r);
    qvwin::InjectClick(r.left + 30, r.top + 10);
    qvwin::PumpMessages();
    EXPECT_EQ(::GetFocus(), search.GetSafeHwnd());
    int start = -1, end = -1;
    search.GetSel(start, end);
    EXPECT_EQ(start, 0);
    // Andromeda has 9 characters. The click landed 30 pixels into the text, so the selection also
    // shows that the caret was not simply left there.
    EXPECT_EQ(end, 9) << "a click into an unfocused field selects its whole text";

    search.SendMessage(WM_KEYDOWN, VK_NEXT, 1);
    EXPECT_TRUE(list.keys.empty()) << "without a target the key is dropped";
    EXPECT_EQ(::GetFocus(), search.GetSafeHwnd());
    search.SetNotifyTarget(&list);
    // With a target set, the same key moves the focus to the list and is passed on. The pump lets
    // a posted key arrive before the list is examined.
    search.SendMessage(WM_KEYDOWN, VK_NEXT, 1);
    qvwin::PumpMessages();
    EXPECT_EQ(::GetFocus(), list.GetSafeHwnd());
    EXPECT_EQ(list.keys, std::vector<UINT>{VK_NEXT});
    // Sent directly to the field, so it arrives there even though the list now has the focus.
    search.SendMessage(WM_KEYDOWN, 'A', 1);
    qvwin::PumpMessages();
    EXPECT_EQ(list.keys.size(), 1u) << "other keys stay with the field";
    // The window belongs to the parent, which destroys it in TearDown. By then the search object
    // on the stack is gone, so it has to let go of the window first.
    search.UnsubclassWindow();
}
