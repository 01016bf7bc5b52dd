#!/usr/bin/python3
"""Checks that command ids are written by name (CmdIds.h) wherever a command is sent or
handled, so that a search for a name such as CmdSetDate finds every sender and handler.

A breach is a number written where a command id goes:
  - the first argument of Run, DeferredRun, RunOnApplication or Report, and of the
    senders of two or more arguments that wrap them (Send..., Deferred, Request; not the
    window messages' Send...Message): Run(80, ...), Report<char>(82, ...), SendChar(82, 1);
  - the id of a handler item or of a handler-table entry (THandlesrItem<T>(80, ...),
    {80, &Panel::OnDate});
  - a case label of a command switch: a switch on the id parameter of a command handler
    (a function taking (unsigned long id, CmdData* data)), or any switch that has a
    CmdDisp:: name among its labels.
In the folders of CONTROL_FOLDERS (tests and fuzzers left out) a breach is
also a number written where a layout's control id goes, the layout's line naming the
constant instead:
  - the id of a call that reaches a control (FindControl(18), ::GetDlgItem(hwnd, 54),
    SetItemText(1032, ...), WriteText(510, ...) and the like);
  - a case label of a switch on the control id in a window's OnCommand or OnNotify (a switch
    on LOWORD(wParam) or on a variable set from it).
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


def breaches_in(text):
    """(offset, message) of each breach in one source text."""
    code = blank_comments_and_strings(text)
    found = []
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
    r'SetCurveItemText|ReadText|WriteText|SetButtonPressed|SelectAll)\s*\(\s*'
    r'(?:(?:::)?[A-Za-z_]\w*(?:(?:->|\.)\w+)*(?:\(\s*\))?\s*,\s*)?([-+(]*\d)')
# A window's command handler: OnCommand or OnNotify taking the message's WPARAM.
COMMAND_HANDLER = re.compile(r'\b(?:OnCommand|OnNotify)\s*\(\s*WPARAM\b[^)]*\)\s*(?:const\s*)?(?:override\s*)?\{')
LOWORD_NAME = re.compile(r'\b(\w+)\s*=\s*(?:static_cast\s*<[^>]*>\s*\(\s*)?LOWORD\s*\(')
# The folders whose sources write control ids by name (their tests build layouts of their
# own and keep numbers).
CONTROL_FOLDERS = ('quorvane/panels/', 'quorvane/diary/', 'quorvane/userobjects/', 'quorvane/objinfo/')


def control_breaches_in(text):
    """(offset, message) of each control id written as a number in one source text."""
    code = blank_comments_and_strings(text)
    found = [(m.start(1), 'number as a control id') for m in CONTROL_CALL.finditer(code)]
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


def menus_checked(rel):
    return rel.startswith(MENU_FOLDERS) and '/tests/' not in rel and '/fuzz/' not in rel


def controls_checked(rel):
    return rel.startswith(CONTROL_FOLDERS) and '/tests/' not in rel and '/fuzz/' not in rel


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
    result = []
    for rel, path in tree_files(root):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        found = breaches_in(text)
        if controls_checked(rel):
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
