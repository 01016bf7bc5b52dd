#!/usr/bin/python3
"""The layering check on small trees: each case writes a few files and names the breaches
the check must report (none for an allowed tree)."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import check_layering  # noqa: E402

LONG = '\n' * 950

CASES = [
    # (name, {path: text}, breaches expected, as "file:line" or "file" prefixes)
    ('bare name resolved to the shell', {
        'quorvane/shell/MainTimer.h': '',
        'quorvane/panels/time/TimePanel.cpp': '// x\n#include "MainTimer.h"\n',
    }, ['quorvane/panels/time/TimePanel.cpp:2']),
    ('name beside the including file wins over a forbidden one', {
        'quorvane/shell/internal.h': '',
        'platform/win/internal.h': '',
        'platform/win/a.cpp': '#include "internal.h"\n',
    }, []),
    ('relative path into a higher folder', {
        'quorvane/shell/tests/ShellTest.h': '',
        'quorvane/toolkit/tests/a_test.cpp': '#include "../../shell/tests/ShellTest.h"\n',
    }, ['quorvane/toolkit/tests/a_test.cpp:1']),
    ('folder-qualified name below is allowed', {
        'platform/mfc/CWnd.h': '',
        'quorvane/toolkit/Panel.cpp': '#include "mfc/CWnd.h"\n#include <vector>\n#include "generated.h"\n',
    }, []),
    ('platform may not include the program', {
        'quorvane/userobjects/Ids.h': '',
        'platform/corvella/engine/Layer.cpp': '#include "Ids.h"\n',
    }, ['platform/corvella/engine/Layer.cpp:1']),
    ('panels may include the toolkit, the toolkit not the panels', {
        'quorvane/toolkit/BasePanel.h': '#include "ViewPanel.h"\n',
        'quorvane/panels/view/ViewPanel.h': '#include "BasePanel.h"\n',
    }, ['quorvane/toolkit/BasePanel.h:1']),
    ('long source without a reason', {
        'quorvane/diary/Big.cpp': '// The diary.\n' + LONG,
    }, ['quorvane/diary/Big.cpp']),
    ('long source that says why', {
        'platform/corvella/engine/Big.cpp': '// The scene.\n//\n// Kept as one file: one table.\n' + LONG,
    }, []),
    ('long file outside the checked folders', {
        'tools/big.cpp': LONG,
    }, []),
    ('long platform source without a reason', {
        'platform/win/big.cpp': '// Drawing.\n' + LONG,
    }, ['platform/win/big.cpp']),
    ('the libraries stand below the platform and on each other only downwards', {
        'platform/utils/include/QuorvanePath.h': '',
        'mathvoro/include/mathvoro.h': '',
        'ephemix/include/ephemix.h': '#include "mathvoro.h"\n',
        'orbitane/fuzz/Reader.cpp': '#include "ephemix.h"\n#include "QuorvanePath.h"\n',
        'mathvoro/angles.cpp': '#include "ephemix.h"\n',
        'cmake/testsupport/FuzzInput.h': '',
        'almavent/fuzz/Search.cpp': '#include "FuzzInput.h"\n',
    }, ['orbitane/fuzz/Reader.cpp:2', 'mathvoro/angles.cpp:1']),
    ('platform folders: a nested folder is its own step, folders of one step stay apart', {
        'platform/corvella/include/CmdDispatcher.h': '#include "SkyDocument.h"\n',
        'platform/corvella/engine/SkyDocument.h': '#include "CmdDispatcher.h"\n#include "win/win32.h"\n',
        'platform/win/include/win/win32.h': '',
        'platform/brovik/MImage.cpp': '#include "Avi.h"\n#include "win/win32.h"\n',
        'platform/vfw/include/Avi.h': '',
        'platform/win/paint.cpp': '#include "mfc/CWnd.h"\n',
        'platform/mfc/include/mfc/CWnd.h': '#include "win/win32.h"\n',
    }, ['platform/corvella/include/CmdDispatcher.h:1', 'platform/brovik/MImage.cpp:1', 'platform/win/paint.cpp:1']),
    ('the shell stands on object information, the diary and the user objects', {
        'quorvane/objinfo/ObjInfoPanel.h': '#include "CMainFrame.h"\n',
        'quorvane/shell/CMainFrame.cpp': '#include "ObjInfoPanel.h"\n#include "DiaryPanel.h"\n',
        'quorvane/shell/CMainFrame.h': '',
        'quorvane/diary/DiaryPanel.h': '#include "CMainFrame.h"\n#include "UserObjectPanel.h"\n#include "ObjInfoPanel.h"\n',
        'quorvane/userobjects/UserObjectPanel.h': '',
    }, ['quorvane/objinfo/ObjInfoPanel.h:1', 'quorvane/diary/DiaryPanel.h:1', 'quorvane/diary/DiaryPanel.h:2']),
]


class CheckLayeringTest(unittest.TestCase):
    def test_cases(self):
        for name, tree, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in tree.items():
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), 'w') as stream:
                        stream.write(text)
                breaches = check_layering.check(root)
                self.assertEqual(len(breaches), len(expected), breaches)
                for breach, prefix in zip(sorted(breaches), sorted(expected)):
                    self.assertTrue(breach.startswith(prefix + ':') or breach.startswith(prefix + ' '),
                                    (breach, prefix))

    def test_build_folders_are_not_checked(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, 'build', 'quorvane', 'panels'))
            open(os.path.join(root, 'build', 'CMakeCache.txt'), 'w').close()
            with open(os.path.join(root, 'build', 'quorvane', 'panels', 'x.cpp'), 'w') as stream:
                stream.write(LONG)
            self.assertEqual(check_layering.check(root), [])


if __name__ == '__main__':
    unittest.main()
