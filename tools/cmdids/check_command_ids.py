#!/usr/bin/python3
"""Checks that command ids are written by name (CmdIds.h) wherever a command is sent or
handled, so that a search for a name such as CmdSetDate finds every sender and handler.

A breach is a number written where a command id goes:
  - the first argument of Run, DeferredRun, RunOnApplication or Report, and of the
    senders of two or more arguments that wrap them (Send..., Deferred, Request; not the
    window messages' Send...Message): Run(80, ...), Report<char>(82, ...), SendChar(82, 1);
  - the id of a handler item, under its own name or another one (THandlesrItem<T>(80, ...),
    using Item = CmdDisp::THandlesrItem<T>; new Item(600, ...)), or of a row of a handler
    table (CmdDisp::HandlerEntry<Panel> rows, {80, &Panel::OnDate}, which
    RegisterHandlerTable puts on a dispatcher);
  - in the program's sources (tests and fuzzers left out), the id of a handler put in or
    taken out of a dispatcher (dispatcher->Insert(161, item), Remove(162));
  - a case label of a command switch: a switch on the id parameter of a command handler
    (a function taking (unsigned long id, CmdData* data)), or any switch that has a
    CmdDisp:: name among its labels.
In the folders of CONTROL_FOLDERS and every folder of the program one of whose sources names a
layout file (tests and fuzzers left out) a breach is
also a number written where a layout's control id goes, the layout's line naming the
constant instead:
  - the id of a call that reaches a control (FindControl(18), ::GetDlgItem(hwnd, 54),
    SetItemText(1032, ...), WriteText(510, ...) and the like);
  - a case label of a switch on the control id in a window's OnCommand or OnNotify (a switch
    on LOWORD(wParam) or on a variable set from it), or on a control's own id (GetControlId());
  - through a variable that holds a control id (one given to such a call, set from a
    control's id, or a button listener's id): a number of two digits or more compared with
    it, added to it, given to it, or in the list or table it runs over.
  - a book of the browser chosen by the number of its button (selectChapter(browser, 120))
    instead of CQVBrowserFrame::BookButton(n).
In the program's sources (quorvane/, tests and fuzzers left out) a breach is also a number
written where a menu command id goes, the menu resource's line naming the constant instead:
  - the id of a WM_COMMAND posted or sent (PostMessage(WM_COMMAND, 32775, 0));
  - a case label of a menu command switch: a switch on the id of OnCmdMsg(UINT id, ...) or on
    the item's id in OnUpdateCmdUI(CCmdUI* ui), and a switch on the control id in a window's
    OnCommand or OnNotify.
In the folders of MENU_ITEM_FOLDERS (tests and fuzzers left out) a breach is also a number of
the panels' menu items (32768-33999) written anywhere but in a constant's definition: in a
table ({33074, 4.8e-6}), a comparison (item == 33033), a case label or a menu call
(EnableMenuItem(33051, ...)), the menu resource's ITEM line naming the constant instead.
Comments and string literals are not read.

Usage: check_command_ids.py SOURCE_DIR. Prints each breach as file:line and exits 1 when
there is one.
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.cpp', '.cc', '.h', '.hpp', '.inc')
SKIPPED_DIRS = {'.git', 'node_modules'}
FOLDERS = ('platform', 'quorvane', 'bench', 'ephemix', 'orbitane', 'almavent', 'tools')

SENDS = [
    (re.compile(r'\b(?:Run|DeferredRun|RunOnApplication)\s*\(\s*(\d)'), 'number as the id of a run'),
    (re.compile(r'\bReport\s*(?:<[^;(){}]*>)?\s*\(\s*(\d)'), 'number as the id of a report'),
    (re.compile(r'\b(?:Send(?!\w*Message)\w*|Deferred|Request)\s*(?:<[^;(){}]*>)?\s*\(\s*(\d+)\s*,'),
     'number as the id of a send'),
    (re.compile(r'\bTHandlesrItem\s*<[^;(){}]*>\s*\(\s*(\d)'), 'number as the id of a handler item'),
    (re.compile(r'\{\s*(\d+)\s*,\s*&\s*[\w:]+::\w+\s*\}'), 'number as the id of a handler-table entry'),
]
HANDLER = re.compile(r'\(\s*(?:unsigned\s+long|unsigned|long|std::uint32_t|uint32_t)\s+(\w+)\s*,\s*'
                     r'(?:const\s+)?(?:CmdDisp::)?CmdData\s*\*\s*\w*\s*\)\s*(?:const\s*)?(?:override\s*)?\{')
SWITCH = re.compile(r'\bswitch\s*\(')
CASE = re.compile(r'\bcase\s+((?:::|[^:;])+?)\s*:(?!:)')


def blank_comments_and_strings(text):
    """The text with comments, string and character literals replaced by spaces (newlines
    kept, so line numbers stay)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            # A quote after a digit or letter is a digit separator (1'000) or a prefix.
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(c + ' ' * (j - i - 2) + c if j - i >= 2 else text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def matching(text, open_at, opening, closing):
    """Index just past the bracket that closes the one at open_at (len(text) when none)."""
    depth = 0
    for k in range(open_at, len(text)):
        if text[k] == opening:
            depth += 1
        elif text[k] == closing:
            depth -= 1
            if depth == 0:
                return k + 1
    return len(text)


def switches(text, start, end):
    """(subject, body start, body end) of each switch statement in text[start:end]."""
    for m in SWITCH.finditer(text, start, end):
        paren = m.end() - 1
        after = matching(text, paren, '(', ')')
        brace = text.find('{', after)
        if brace < 0 or brace >= end or text[after:brace].strip():
            continue
        yield text[paren + 1:after - 1].strip(), brace, matching(text, brace, '{', '}')


def own_labels(text, body_start, body_end):
    """(position, label) of the case labels of one switch, leaving out nested switches."""
    nested = [(b, e) for _, b, e in switches(text, body_start + 1, body_end)]
    for m in CASE.finditer(text, body_start, body_end):
        if not any(b < m.start() < e for b, e in nested):
            yield m.start(), m.group(1).strip()


# Another name for the handler item (using Item = CmdDisp::THandlesrItem<Panel>; or its
# typedef): a number as the first argument of that name's construction is a handler item's id.
ITEM_ALIAS = [re.compile(r'\busing\s+(\w+)\s*=\s*(?:typename\s+)?(?:::)?(?:CmdDisp::)?THandlesrItem\s*<'),
              re.compile(r'\btypedef\s+(?:::)?(?:CmdDisp::)?THandlesrItem\s*<[^;]*>\s*(\w+)\s*;')]


def item_alias_breaches(code):
    """(offset, message) of the numbers given as ids to an alias of the handler item."""
    aliases = {m.group(1) for pattern in ITEM_ALIAS for m in pattern.finditer(code)}
    found = []
    for alias in aliases:
        construction = re.compile(r'(?<![\w:])' + re.escape(alias) + r'\s*[({]\s*(\d)')
        found += [(m.start(1), 'number as the id of a handler item') for m in construction.finditer(code)]
    return found


# A dispatcher's handlers put in and taken out by command id (dispatcher->Insert(161, item),
# Remove(162)): a number there is a command id in the program's sources; the dispatcher's own
# tests and the tests' doubles use keys of their own.
HANDLER_KEY = re.compile(r'(?:\.|->)\s*(?:Insert|Remove)\s*\(\s*(\d)')


def handler_key_breaches_in(text):
    """(offset, message) of each handler put in or taken out by a number in one source text."""
    code = blank_comments_and_strings(text)
    return [(m.start(1), 'number as the id of a handler put in or taken out') for m in HANDLER_KEY.finditer(code)]


def breaches_in(text):
    """(offset, message) of each breach in one source text."""
    code = blank_comments_and_strings(text)
    found = item_alias_breaches(code)
    for pattern, message in SENDS:
        for m in pattern.finditer(code):
            found.append((m.start(1), message))
    command_switches = set()
    for m in HANDLER.finditer(code):
        body = m.end() - 1
        end = matching(code, body, '{', '}')
        for subject, b, e in switches(code, body + 1, end):
            if subject == m.group(1):
                command_switches.add((b, e))
    for _, b, e in switches(code, 0, len(code)):
        if any(label.startswith('CmdDisp::') for _, label in own_labels(code, b, e)):
            command_switches.add((b, e))
    for b, e in command_switches:
        for at, label in own_labels(code, b, e):
            if re.match(r'[-+(]*\d', label):
                found.append((at, 'number as a case label of a command switch'))
    return sorted(set(found))


# Control ids: a number where code names a control of a layout (the layout's line names the
# constant). The calls that reach a control by id, with the id as the first argument or, in
# the window-handle forms of the Win32 calls (::GetDlgItem(hwnd, id)), the second.
CONTROL_CALL = re.compile(
    r'\b(?:FindControl|GetDlgItem|GetDlgItemText|GetDlgItemInt|SetDlgItemText|SetDlgItemInt|CheckDlgButton|'
    r'IsDlgButtonChecked|SendDlgItemMessage|SetControlText|GetControlText|SetItemText|SetPageItemText|'
    r'SetCurveItemText|ReadText|WriteText|SetButtonPressed|SelectAll|EnableButton|SetCheck|GetCheck|SetListener|'
    r'FindPageById)\s*\(\s*'
    r'(?:(?:::)?[A-Za-z_]\w*(?:(?:->|\.)\w+)*(?:\(\s*\))?\s*,\s*)?([-+(]*\d)')
# A window's command handler: OnCommand or OnNotify taking the message's WPARAM.
COMMAND_HANDLER = re.compile(r'\b(?:OnCommand|OnNotify)\s*\(\s*WPARAM\b[^)]*\)\s*(?:const\s*)?(?:override\s*)?\{')
LOWORD_NAME = re.compile(r'\b(\w+)\s*=\s*(?:static_cast\s*<[^>]*>\s*\(\s*)?LOWORD\s*\(')
# The folders whose sources write control ids by name (their tests build layouts of their
# own and keep numbers): these, and every folder of the program one of whose sources names a
# layout file ("media:layouts:Diary.ldf", "media/Browser/iconbar.ldf").
CONTROL_FOLDERS = ('quorvane/panels/', 'quorvane/diary/', 'quorvane/userobjects/', 'quorvane/objinfo/')
LAYOUT_NAME = re.compile(r'"[^"\n]*\.ld[ft]"')

# A variable that holds a control id: one given to a call that reaches a control by id
# (SetCheck(b, false)), set from a control's id (page = sheet->GetControlId()), or the id
# parameter of a button's listener (OnButtonPressed(int id)). Within its function a number
# compared with it, added to it, given to it, or in the list it runs over is a control id too.
ID_ARGUMENT = re.compile(
    r'\b(?:FindControl|GetDlgItem|SetControlText|GetControlText|SetItemText|ReadText|WriteText|SetButtonPressed|'
    r'EnableButton|SetCheck|GetCheck|SetListener|FindPageById)\s*\(\s*([A-Za-z_]\w*)\s*[,)]')
ID_FROM_CONTROL = re.compile(r'\b([A-Za-z_]\w*)\s*=\s*[\w.>-]*?\b(?:GetControlId|GetDlgCtrlID)\s*\(')
LISTENER = re.compile(r'\bOn(?:ButtonPressed|CheckChanged)\s*\(\s*(?:int|long|UINT|unsigned)\s+(\w+)')
BODY_OPENING = re.compile(r'\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?\{')
STATEMENT_WORDS = {'if', 'for', 'while', 'switch', 'catch'}


def opening_paren(text, close_at):
    """Index of the bracket that opens the ')' at close_at (-1 when none)."""
    depth = 0
    for k in range(close_at, -1, -1):
        if text[k] == ')':
            depth += 1
        elif text[k] == '(':
            depth -= 1
            if depth == 0:
                return k
    return -1


def function_bodies(code):
    """(parameters, body start, body end) of each function and lambda defined in code."""
    for m in BODY_OPENING.finditer(code):
        close = m.start()
        opening = opening_paren(code, close)
        if opening < 0:
            continue
        word = re.search(r'(\w*)\s*$', code[max(0, opening - 40):opening]).group(1)
        if word in STATEMENT_WORDS:
            continue
        brace = m.end() - 1
        yield code[opening + 1:close], brace, matching(code, brace, '{', '}')


# Through a variable, numbers below 10 are offsets and indexes (id + 1, order[0], id != 0), and
# hexadecimal ones marks (0xFFFF): no control id.
VARIABLE_NUMBER = re.compile(r'(?<![\w.])(?!0[xX])(?:[1-9]\d+)')


def numbers_in(code, start, end):
    return [m.start() for m in VARIABLE_NUMBER.finditer(code, start, end)]


def control_variable_breaches(code):
    """(offset, message) of the numbers used as control ids through a variable that holds one."""
    found = []
    for parameters, body, end in function_bodies(code):
        names = set(ID_ARGUMENT.findall(code, body, end)) | set(ID_FROM_CONTROL.findall(code, body, end))
        header = code[max(0, body - len(parameters) - 80):body]
        names |= set(LISTENER.findall(header))
        names -= {'this', 'nullptr', 'true', 'false'}
        for name in names:
            n = re.escape(name)
            for pattern in (r'(?<![\w.>])' + n + r'\s*(?:[=!<>]=|[<>]|[-+](?![-+=])|=(?!=))\s*\(?\s*([1-9]\d)',
                            r'(?<![\w.])([1-9]\d)\w*\s*(?:[=!<>]=|[<>])\s*' + n + r'\b'):
                found += [(m.start(1), 'number as a control id') for m in re.compile(pattern).finditer(code, body, end)]
            ranged = re.compile(r'\bfor\s*\(\s*(?:const\s+)?\w+\s*&?\s*' + n + r'\s*:\s*(?:\{([^}]*)\}|(\w+)\s*\))')
            for m in ranged.finditer(code, body, end):
                if m.group(1) is not None:
                    found += [(at, 'number as a control id') for at in numbers_in(code, m.start(1), m.end(1))]
                    continue
                table = re.search(r'\b' + re.escape(m.group(2)) + r'\s*\[[^\]]*\]\s*=\s*\{([^}]*)\}', code)
                if table:
                    found += [(at, 'number as a control id') for at in numbers_in(code, table.start(1), table.end(1))]
            found += numeric_labels(code, body, end, {name}, 'number as a case label of a control switch')
        for subject, b, e in switches(code, body + 1, end):
            if re.search(r'\b(?:GetControlId|GetDlgCtrlID)\s*\(', subject):
                found += [(at, 'number as a case label of a control switch') for at, label in own_labels(code, b, e)
                          if re.match(r'[-+(]*\d', label)]
    return found


# The browser's books are chosen by the ids of their buttons (CQVBrowserFrame::BookButton(n)):
# a number of two digits or more among the arguments after the browser is such an id.
CHAPTER_CALL = re.compile(r'\bselectChapter\s*\(')


def chapter_breaches(code):
    """(offset, message) of the book button ids written as numbers in selectChapter calls."""
    found = []
    for m in CHAPTER_CALL.finditer(code):
        end = matching(code, m.end() - 1, '(', ')') - 1
        depth, comma = 0, -1
        for k in range(m.end(), end):
            depth += code[k] in '([{'
            depth -= code[k] in ')]}'
            if code[k] == ',' and depth == 0:
                comma = k
                break
        if comma >= 0:
            found += [(at, 'number as a book button id') for at in numbers_in(code, comma + 1, end)]
    return found


def control_breaches_in(text):
    """(offset, message) of each control id written as a number in one source text."""
    code = blank_comments_and_strings(text)
    found = [(m.start(1), 'number as a control id') for m in CONTROL_CALL.finditer(code)]
    found += control_variable_breaches(code)
    found += chapter_breaches(code)
    return sorted(set(found) | set(command_handler_labels(code)))


def command_handler_labels(code):
    """(offset, message) of the numeric case labels of the switches on the control id in the
    OnCommand and OnNotify of code (comments and strings blanked)."""
    found = []
    for m in COMMAND_HANDLER.finditer(code):
        body = m.end() - 1
        end = matching(code, body, '{', '}')
        ids = set(LOWORD_NAME.findall(code, body, end)) | {'id'}
        for subject, b, e in switches(code, body + 1, end):
            if subject in ids or 'LOWORD' in subject:
                for at, label in own_labels(code, b, e):
                    if re.match(r'[-+(]*\d', label):
                        found.append((at, 'number as a case label of a command handler'))
    return found


# Menu commands: the ids the menu resources share with the code (each menu line naming its
# constant). A number written as the id of a WM_COMMAND posted or sent, or as a case label of
# a menu command switch: a switch on the id of OnCmdMsg(UINT id, ...), on the id of the item
# OnUpdateCmdUI(CCmdUI* ui) updates (ui->m_nID, or a variable set from it), or on the control
# id in a window's OnCommand or OnNotify.
POSTED_COMMAND = re.compile(r'\bWM_COMMAND\s*,\s*(?:static_cast\s*<[^;(){}]*>\s*\(\s*)?([-+(]*\d)')
MENU_HANDLER = re.compile(r'\bOnCmdMsg\s*\(\s*(?:UINT|unsigned(?:\s+int)?)\s+(\w+)\s*,[^)]*\)\s*'
                          r'(?:const\s*)?(?:override\s*)?\{')
UPDATE_HANDLER = re.compile(r'\bOnUpdateCmdUI\s*\(\s*CCmdUI\s*\*\s*(\w+)\s*\)\s*(?:const\s*)?(?:override\s*)?\{')
# The folders whose menu commands are checked (their tests and fuzzers left out).
MENU_FOLDERS = ('quorvane/',)


def numeric_labels(code, body, end, subjects, message):
    """(offset, message) of the numeric case labels of the switches on one of subjects in
    code[body:end]."""
    return [(at, message) for subject, b, e in switches(code, body + 1, end) if subject in subjects
            for at, label in own_labels(code, b, e) if re.match(r'[-+(]*\d', label)]


def menu_breaches_in(text):
    """(offset, message) of each menu command id written as a number in one source text."""
    code = blank_comments_and_strings(text)
    found = [(m.start(1), 'number as the id of a posted command') for m in POSTED_COMMAND.finditer(code)]
    for m in MENU_HANDLER.finditer(code):
        body = m.end() - 1
        found += numeric_labels(code, body, matching(code, body, '{', '}'), {m.group(1)},
                                'number as a case label of a menu command switch')
    for m in UPDATE_HANDLER.finditer(code):
        body = m.end() - 1
        end = matching(code, body, '{', '}')
        item = re.escape(m.group(1))
        ids = set(re.findall(r'\b(\w+)\s*=\s*' + item + r'\s*->\s*m_nID\b', code[body:end]))
        ids |= {m.group(1) + '->m_nID'}
        found += numeric_labels(code, body, end, ids, 'number as a case label of a menu command switch')
    return sorted(set(found) | set(command_handler_labels(code)))


# Menu items of the panels' pop-up menus (the ids 32768-33999 of their menu resources, each
# ITEM line naming its constant): in the folders of MENU_ITEM_FOLDERS such a number written
# anywhere but in the definition of a constant (kFindItem = 33033) is a breach: the items are
# reached through tables, comparisons and menu calls alike.
MENU_ITEM_NUMBER = re.compile(r'(?<![\w.])(3[23]\d{3})[uU]?\b')
MENU_ITEM_FIRST, MENU_ITEM_LAST = 32768, 33999
DEFINITION_BEFORE = re.compile(r'\b[A-Za-z_]\w*\s*=\s*$')
MENU_ITEM_FOLDERS = ('quorvane/panels/view/', 'quorvane/panels/location/', 'quorvane/panels/common/',
                     'quorvane/panels/time/', 'quorvane/panels/find/', 'quorvane/panels/filters/')


def menu_item_breaches_in(text):
    """(offset, message) of each menu item id written as a number in one source text."""
    code = blank_comments_and_strings(text)
    return [(m.start(1), 'number as a menu item id') for m in MENU_ITEM_NUMBER.finditer(code)
            if MENU_ITEM_FIRST <= int(m.group(1)) <= MENU_ITEM_LAST
            and not DEFINITION_BEFORE.search(code, max(0, m.start() - 80), m.start())]


def menu_items_checked(rel):
    return rel.startswith(MENU_ITEM_FOLDERS) and '/tests/' not in rel and '/fuzz/' not in rel


def program_checked(rel):
    return '/tests/' not in rel and '/fuzz/' not in rel and not rel.startswith(('tools/', 'bench/'))


def menus_checked(rel):
    return rel.startswith(MENU_FOLDERS) and '/tests/' not in rel and '/fuzz/' not in rel


def controls_checked(rel, layout_folders=()):
    return (rel.startswith(CONTROL_FOLDERS + tuple(layout_folders)) and '/tests/' not in rel
            and '/fuzz/' not in rel)


def layout_folders_of(sources):
    """The folders ('quorvane/shell/') of the program's sources among (rel, text) that name a
    layout file."""
    return sorted({rel.rsplit('/', 1)[0] + '/' for rel, text in sources
                   if rel.startswith('quorvane/') and '/tests/' not in rel and '/fuzz/' not in rel
                   and LAYOUT_NAME.search(text)})


def tree_files(root):
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith('build'))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(base, name)
                    yield os.path.relpath(path, root).replace(os.sep, '/'), path


def check(root):
    """Breaches as 'file:line: message' strings."""
    sources = []
    for rel, path in tree_files(root):
        with open(path, encoding='utf-8', errors='replace') as f:
            sources.append((rel, f.read()))
    layouts = layout_folders_of(sources)
    result = []
    for rel, text in sources:
        found = breaches_in(text)
        if program_checked(rel):
            found = sorted(set(found) | set(handler_key_breaches_in(text)))
        if controls_checked(rel, layouts):
            found = sorted(set(found) | set(control_breaches_in(text)))
        if menus_checked(rel):
            found = sorted(set(found) | set(menu_breaches_in(text)))
        if menu_items_checked(rel):
            found = sorted(set(found) | set(menu_item_breaches_in(text)))
        for offset, message in found:
            result.append('%s:%d: %s' % (rel, text.count('\n', 0, offset) + 1, message))
    return result


def main(argv):
    if len(argv) != 2:
        sys.stderr.write('usage: check_command_ids.py SOURCE_DIR\n')
        return 2
    breaches = check(argv[1])
    for b in breaches:
        print(b)
    if breaches:
        print('%d id(s) written as numbers: use the names of CmdIds.h, of the layouts\' controls and of the menus\''
              ' commands and items' % len(breaches))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
