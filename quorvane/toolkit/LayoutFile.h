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
#include <cstdio>
#include <string>

class CWnd;
namespace Reanimation {
class Reader;
}

namespace QVGUI {

// WindowReader: the Reader part that a window keeps in its user data; null for no window.
Reanimation::Reader* WindowReader(CWnd* wnd);

// CopyCut: copies text (null: empty) into out of size bytes, cut to size - 1 characters.
void CopyCut(char* out, std::size_t size, const char* text);

// CheckLayoutBytes: whether bytes are a whole layout file: the floating flag (u32), the
// record of the object that heads it, a child count of at most 4096 and that many records,
// and nothing more. A record is a field count from 0 to Reader::kMaxFields, then each field
// a kind (10 or 13), a length of at most 2047 and its text, which holds no NUL byte.
// Returned: false at the first fault, with why saying which and where.
bool CheckLayoutBytes(const std::string& bytes, std::string& why);

// OpenLayoutStream: the layout file that the data path names ("media:layouts:x.ldf"),
// open at its start, when it is whole (CheckLayoutBytes). Null when the path does not
// resolve (quietly) and when the file cannot be read or is not whole: that is told
// (UserFile::Tell) as a damaged file of the installation, naming it, so the panel it holds
// is not built half-way.
std::FILE* OpenLayoutStream(const char* path);

// Returned: the new object, or null when the data path does not resolve, the file is not a
// whole layout (OpenLayoutStream) or its code is not registered.
CWnd* BuildLayoutFile(const char* path, CWnd* parent);

}  // namespace QVGUI

#endif  // QVTOOLKIT_LAYOUTFILE_H
