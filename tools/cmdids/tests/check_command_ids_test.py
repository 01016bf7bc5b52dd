#!/usr/bin/python3
"""The command-id check on small sources: each case gives one text and the lines of the
breaches the check must report (none for a text that writes its ids by name)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import check_command_ids  # noqa: E402

CASES = [
    # (name, source text, lines of the breaches expected)
    ('runs and reports by number', '''\
app.Run(3, 4, &attach, 0);
m_app->DeferredRun(
    80, 4, payload, id << 16, 0);
Report<char>(82, s.viewMode);
RunOnApplication(160, &tick);
window->Report(89, value);
''', [1, 3, 4, 5, 6]),
    ('runs and reports by name', '''\
app.Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0);
Report<char>(CmdDisp::CmdSetViewMode, s.viewMode);
d.Run(id, 4, data, 0);
''', []),
    ('senders that wrap a run', '''\
SendChar(82, 1);
Send<long>(28, 0);
SendToEngine(602, 12, ask);
Deferred(59, 24, size);
SendChar(CmdDisp::CmdSetViewMode, 1);
''', [1, 2, 3, 4]),
    ('window messages and one-argument calls are no commands', '''\
SendMessage(1024, 0, 0);
SendDlgItemMessage(521, EM_SETSEL, 0, -1);
SendCharCommand(0);
''', []),
    ('handler items and handler tables', '''\
auto* item = new CmdDisp::THandlesrItem<Panel>(80, this, &Panel::OnDate);
const PanelHandler<TimePanel> kHandlers[] = {
    {80, &TimePanel::CmdSetDate},
    {CmdDisp::CmdSetTimeZone, &TimePanel::CmdSetTimeZone},
};
''', [1, 3]),
    ('a command switch: the id of a handler', '''\
long Doc::Handle(unsigned long id, CmdDisp::CmdData* data) {
    switch (id) {
    case CmdDisp::CmdSetViewRect: return 0;
    case 80:
    case 166: return OnTime(id, data);
    default: return 1;
    }
}
''', [4, 5]),
    ('a switch with a name among its labels is a command switch', '''\
void Frame::RunText(long id) {
    switch (id) {
    case CmdDisp::CmdShowBriefInfo: break;
    case 64: break;
    }
}
''', [4]),
    ('other switches keep their numbers', '''\
long Doc::Handle(unsigned long id, CmdDisp::CmdData* data) {
    switch (frame) {
    case 2: return 1;
    }
    switch (id) {
    case CmdDisp::CmdPaint:
        switch (mode) {
        case 3: break;
        }
        return 0;
    }
    return 1;
}
BOOL Panel::OnCommand(WPARAM w, LPARAM) {
    switch (LOWORD(w)) {
    case 521: return TRUE;
    }
}
''', []),
    ('another name for the handler item', '''\
using Item = CmdDisp::THandlesrItem<CDiaryPanel>;
typedef CmdDisp::THandlesrItem<TimePanel> TimeItem;
m_handlers[0] = new Item(600, this, &CDiaryPanel::OnObserver);
m_handlers[1] = new Item(CmdDisp::CmdObserverDate, this, &CDiaryPanel::OnDate);
auto* t = new TimeItem(166, this, &TimePanel::OnZone);
SubItem(600, 1);
''', [3, 5]),
    ('handler tables put on a dispatcher whole', '''\
static const CmdDisp::HandlerEntry<CMainFrame> kHandlers[] = {
    {CmdDisp::CmdOpenWorkspaceFile, &CMainFrame::OnOpenWorkspaceFile},
    {161, &CMainFrame::OnTickRequest},
    { 603 , & QvDoc::DocManager::OnWindowCommand },
    {162,
     &CMainFrame::OnWindowAdded},
};
m_handlers = CmdDisp::RegisterHandlerTable(m_app, this, kCommands, &DocManager::OnCommand);
const CmdDisp::HandlerEntry<Closing> table[] = {{kShared, &Closing::Close}, {80, &Closing::After}};
''', [3, 4, 5, 9]),
    ('comments and strings are not read', '''\
// Run(80, 4, &p, 0) sends the date
/* Report<char>(82, 1); */
const char* text = "Run(3, 4, &a, 0)";
''', []),
]

CONTROL_CASES = [
    # (name, source text, lines of the control ids written as numbers)
    ('calls that reach a control by number', '''\
if (CWnd* c = FindControl(18)) c->EnableWindow(TRUE);
HWND box = ::GetDlgItem(m_hWnd, 54);
m_page3000->FindControl(1011 + i);
SendDlgItemMessage(521, EM_SETSEL, 0, -1);
owner->m_page1000->SetItemText(1032, text);
WriteText(510, name);
''', [1, 2, 3, 4, 5, 6]),
    ('calls that reach a control by name', '''\
if (CWnd* c = FindControl(kOptionsButton)) c->EnableWindow(TRUE);
HWND box = ::GetDlgItem(m_hWnd, kShowAtStartBox);
FindControl(kFirstColumn + i);
WriteText(ids[k], name);
SetItemText(static_cast<int>(id), text);
''', []),
    ('case labels of a command handler', '''\
BOOL Panel::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT control = LOWORD(wParam);
    switch (control) {
    case kHoldButton: return TRUE;
    case 521: case 522: return TRUE;
    }
    switch (LOWORD(wParam)) {
    case 206: return TRUE;
    }
    switch (HIWORD(wParam)) {
    case 3: return TRUE;
    }
    return FALSE;
}
''', [5, 8]),
    ('switches outside a command handler keep their numbers', '''\
void Panel::OnSpin(UINT id, long step) {
    switch (id) {
    case 560: break;
    }
}
''', []),
    ('button bars: calls, listeners, and the variables that hold an id', '''\
const int kCommonButtons[] = {111, 116, kPrintButton};
void Frame::SetUp() {
    for (int id : kCommonButtons) m_buttonBar->SetListener(id, this);
    for (int id : {116, kNextButton}) m_buttonBar->EnableButton(id, false);
    m_buttonBar->SetCheck(111, true);
    for (int id = 120; id <= kLastBookButton; ++id) m_buttonBar->EnableButton(id, id == treeId + 119);
}
void Frame::OnButtonPressed(int id) {
    switch (id) {
    case 102: break;
    case kPrintButton: break;
    default: if (id >= 120 && id <= 124) SelectChapter(id);
    }
}
void Frame::OnCheckChanged(int id, bool checked) {
    for (int b = kFirstBookButton; b <= kLastBookButton; ++b)
        if (m_buttonBar->GetCheck(b)) m_book = b - 119;
    if (124 == id) return;
}
''', [1, 4, 5, 6, 10, 12, 17, 18]),
    ('button bars by name, offsets and indexes', '''\
void Frame::SetUp() {
    for (int id = BookButton(first); id <= BookButton(last); ++id) m_buttonBar->SetListener(id, this);
    for (int b = kFirstBookButton; b <= kLastBookButton; ++b)
        if (m_buttonBar->GetCheck(b)) m_book = BookOfButton(b);
    if (id == 0xFFFF || id != 0) SetControlText(id + 1, "00");
    for (int i = 0; i < 12; ++i) SetCheck(kFirst + i, i == 3);
}
void Other::Count(int id) { if (id > 100) return; }
''', []),
    ('pages chosen by the id of the control', '''\
void Panel::Fill(int tabId) {
    const long page = sheet->GetControlId();
    switch (page) {
    case 100: break;
    case kStatePage: break;
    }
    switch (sheet->GetControlId()) {
    case 300: break;
    }
    if (CWnd* p = tabs->FindPageById(500)) tabs->EnableItem(p, false);
    for (long pageId : {300L, 400L}) tabs->FindPageById(pageId);
}
''', [4, 8, 10, 11]),
    ('books of the browser chosen by their buttons\' numbers', '''\
GetServices().selectChapter(m_pBrowser, 120);
services.selectChapter(m_pHelpBrowser, id == M::kHelpManual ? 123 : 124);
GetServices().selectChapter(
    m_pBrowser, id == M::kDictionary ? 120 : 121);
GetServices().selectChapter(m_pBrowser, CQVBrowserFrame::BookButton(book));
GetServices().selectChapter(m_pHelpBrowser, CQVBrowserFrame::BookButton(id == M::kHelpManual ? 4 : 5));
''', [1, 2, 4]),
]

HANDLER_KEY_CASES = [
    # (name, source text, lines of the handlers put in or taken out by number)
    ('handlers put in and taken out', '''\
m_pDispatcher->Remove(161);
dispatcher.Insert(162, item);
m_pDispatcher->Remove(CmdDisp::CmdTimerUnsubscribe);
m_pTicks->Remove(d->m_value);
dispatcher->Insert(CmdDisp::CmdSetObserver, m_handlers[0]);
Remove(3);
''', [1, 2]),
]

MENU_CASES = [
    # (name, source text, lines of the menu command ids written as numbers)
    ('commands posted and sent by number', '''\
m_pMainWnd->PostMessage(WM_COMMAND, 32775, 0);
qvwin::PostWhenNoModalLoop(m_hWnd, WM_COMMAND, 5200, 0);
parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(31), 1);
PostMessage(WM_COMMAND,
            169, 0);
''', [1, 2, 3, 5]),
    ('commands posted by name', '''\
m_pMainWnd->PostMessage(WM_COMMAND, MainMenuIds::kOpenWorkspace, 0);
parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(m_controlId), 1);
post(MainMenuIds::kLectureFirst + static_cast<UINT>(lParam));
::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
''', []),
    ('case labels of the menu command handlers', '''\
BOOL Frame::OnCmdMsg(UINT id, int code) {
    switch (id) {
        case M::kNewWorkspace: NewWorkspace(); return TRUE;
        case 32775: OpenWorkspace(); return TRUE;
        case 33046: case M::kZoomTool: return TRUE;
    }
    switch (code) {
        case 0: return FALSE;
    }
}
BOOL Frame::OnUpdateCmdUI(CCmdUI* ui) {
    const UINT id = ui->m_nID;
    switch (id) {
        case M::kExit: return TRUE;
        case 57643: return TRUE;
    }
    switch (ui->m_nID) {
        case 32871: return TRUE;
    }
}
''', [4, 5, 15, 18]),
    ('the case labels of a window\'s command handler', '''\
BOOL Window::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
        case kFilterPanelNotice: return TRUE;
        case 148: ShowObjectMenu(); return TRUE;
    }
}
''', [5]),
]

MENU_ITEM_CASES = [
    ('menu items in tables, comparisons, case labels and menu calls', '''\
constexpr TableEntry kZoomStepTable[] = {{33098, 1.01}, {33099, 1.1},
                                         {kZoomStep3Item, 3.0}};
if (item == 33033 || id >= 32853u) return;
case 33052: lon = 0.0; break;
m_pLonMenu->EnableMenuItem(33051, MF_BYCOMMAND | MF_GRAYED);
menu->ModifyMenu(32960, MF_BYCOMMAND | MF_STRING, kCoordinateFrameMainItem, name);
''', [1, 3, 4, 5, 6]),
    ('menu items by name, their definitions, and other numbers', '''\
enum LocationMenuItemId : unsigned { kFindItem = 33033, kHomeItem = 33135 };
constexpr long kPosNameStart = 32847;
static constexpr UINT kEditFavourites=33042;
if (item == kFindItem) return ApplyStepMultiplier(item, value, kNoStepLimit);
if (v > 32767) return 34000 + 12345 + 1.33052;
SetText("33033"); // 33033 in a comment
''', []),
]


class CheckCommandIds(unittest.TestCase):
    def check_table(self, cases, breaches_in):
        for name, text, lines in cases:
            with self.subTest(name):
                found = sorted({text.count('\n', 0, offset) + 1 for offset, _ in breaches_in(text)})
                self.assertEqual(found, lines)

    def test_cases(self):
        self.check_table(CASES, check_command_ids.breaches_in)

    def test_handler_key_cases(self):
        self.check_table(HANDLER_KEY_CASES, check_command_ids.handler_key_breaches_in)

    def test_control_cases(self):
        self.check_table(CONTROL_CASES, check_command_ids.control_breaches_in)

    def test_menu_cases(self):
        self.check_table(MENU_CASES, check_command_ids.menu_breaches_in)

    def test_menu_item_cases(self):
        self.check_table(MENU_ITEM_CASES, check_command_ids.menu_item_breaches_in)

    def test_folders(self):
        # The layouts' panels have their controls checked (tests and fuzzers build layouts of
        # their own); the program's sources, the shell's among them, their menu commands.
        controls, menus = check_command_ids.controls_checked, check_command_ids.menus_checked
        items = check_command_ids.menu_items_checked
        for checked_by, rel, checked in [
                (controls, 'quorvane/panels/view/ViewPanel.cpp', True),
                (controls, 'quorvane/panels/view/tests/ViewPanel_test.cpp', False),
                (controls, 'quorvane/toolkit/BasePanel.cpp', False),
                (controls, 'quorvane/objinfo/ObjInfoCatalogPages.cpp', True),
                (menus, 'quorvane/shell/CMainFrameMenu.cpp', True),
                (menus, 'quorvane/objinfo/ObjInfoPanel.cpp', True),
                (menus, 'quorvane/shell/tests/MainFrame_test.cpp', False),
                (menus, 'platform/mfc/CFrameWnd.cpp', False),
                (items, 'quorvane/panels/location/LocationPicks.cpp', True),
                (items, 'quorvane/panels/common/StepMultiplier.cpp', True),
                (items, 'quorvane/panels/view/tests/ViewValues_test.cpp', False),
                (items, 'quorvane/panels/time/TimePanelMenus.cpp', True),
                (items, 'quorvane/panels/find/CFind.cpp', True),
                (items, 'quorvane/panels/filters/FilterPanel.cpp', True),
                (items, 'quorvane/panels/find/tests/FindDialog_test.cpp', False),
                (items, 'quorvane/panels/find/fuzz/FindCommandsFuzz.cpp', False),
                (items, 'quorvane/shell/CMainFrameMenu.cpp', False),
                (check_command_ids.program_checked, 'quorvane/toolkit/MainTimer.cpp', True),
                (check_command_ids.program_checked, 'platform/corvella/tests/CmdDispatcher_test.cpp', False)]:
            with self.subTest(rel):
                self.assertEqual(checked_by(rel), checked)

    def test_folders_with_layouts(self):
        # A folder of the program one of whose sources names a layout file has its controls
        # checked, the shell's among them; its tests keep their numbers.
        sources = [('quorvane/shell/CQVBrowserFrame.cpp', 'Pane("media/Browser/iconbar.ldf");'),
                   ('quorvane/diary/DiaryPanel.cpp', 'Open("media:layouts:Diary.ldf");'),
                   ('quorvane/shell/tests/Browser_test.cpp', 'Open("media:layouts:x.ldt");'),
                   ('quorvane/toolkit/BasePanel.cpp', 'bool LoadLayout(const char* path);'),
                   ('quorvane/other/Notes.cpp', '// "media:layouts:x.ldf" in a comment is read as text too')]
        layouts = check_command_ids.layout_folders_of(sources)
        self.assertEqual(layouts, ['quorvane/diary/', 'quorvane/other/', 'quorvane/shell/'])
        for rel, checked in [('quorvane/shell/CQVBrowserFrame.cpp', True), ('quorvane/shell/QvWindow.cpp', True),
                             ('quorvane/shell/tests/BrowserX11_test.cpp', False),
                             ('quorvane/toolkit/BasePanel.cpp', False)]:
            with self.subTest(rel):
                self.assertEqual(check_command_ids.controls_checked(rel, layouts), checked)


if __name__ == '__main__':
    unittest.main()
