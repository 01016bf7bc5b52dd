// QVGUI::BuildLayoutFile: builds the object that heads a layout file of its own (a tab
// page, the content of a scroll view or of a modal panel).
//
// The file's floating flag becomes the pending floating flag, its first record is built
// through the class registry with parent as parent ("br3d" is never built here), and the
// file is closed: a panel reads its children to the end and closes it itself, any other
// object leaves it to this function.
#ifndef QVTOOLKIT_LAYOUTFILE_H
#define QVTOOLKIT_LAYOUTFILE_H

#include <cstddef>

class CWnd;
namespace Reanimation {
class Reader;
}

namespace QVGUI {

// WindowReader: the Reader part that a window keeps in its user data; null for no window.
Reanimation::Reader* WindowReader(CWnd* wnd);

// CopyCut: copies text (null: empty) into out of size bytes, cut to size - 1 characters.
void CopyCut(char* out, std::size_t size, const char* text);

// Returned: the new object, or null when the data path does not resolve, the file does not
// open or end early, or its code is not registered.
CWnd* BuildLayoutFile(const char* path, CWnd* parent);

}  // namespace QVGUI

#endif  // QVTOOLKIT_LAYOUTFILE_H
