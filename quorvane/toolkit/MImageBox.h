// QVGUI::MImageBox: a window that shows a picture file (code "imbx"); the base of the
// diary's planet chart.
//
// Fields 10 and 11 (read when the record has at least 12 fields): 10 a number kept for
// derived classes, 11 the data path of the picture (at most 255 characters; a longer one
// is cut). The window always has a client edge. The picture is drawn centred at its
// natural size (an odd width keeps its last column), or stretched over the client
// rectangle taken at creation when the fill flag is set. Commands it receives are posted
// on to its parent unchanged.
#ifndef QVTOOLKIT_MIMAGEBOX_H
#define QVTOOLKIT_MIMAGEBOX_H

#include <cstdio>

#include "MImage.h"
#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class MImageBox : public CWnd, public Reanimation::Reader {
public:
    static constexpr std::size_t kPathSize = 256;

    MImageBox();
    ~MImageBox() override;

    // ---- own virtual operations
    // DrawImage: the picture's own drawing of src into dest of dc, when there is a picture.
    virtual void DrawImage(CDC* dc, const RECT& dest, const RECT& src);
    // Draw: the whole picture, centred or filling (derived classes draw their own).
    virtual void Draw(CDC* dc);

    // FromLayout: the registry's creator.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // ReadLayout: takes the pending record (or reads it) and creates the window.
    bool ReadLayout(std::FILE* stream, CWnd* parent);
    // LoadImage: replaces the picture by the one of the data path (kept in the path
    // member). Returned: false when it does not resolve or load (no picture then).
    bool LoadImage(const char* path);
    // DestinationFor: where Draw puts a picture of size w x h in client rectangle client.
    static CRect DestinationFor(const CRect& client, int w, int h);

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    MImage* m_image = nullptr;          // owned; null when none
    char m_imagePath[kPathSize] = {};   // field 11
    long m_extraNumber = 1;             // field 10
    unsigned char m_fill = 0;
    CRect m_fillRect;                   // the client rectangle at creation
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MIMAGEBOX_H
