// QVGUI::Separator: a 3-D divider line or a piece of the panel's picture (code "sprt").
//
// With a picture position (field 13 or 14 not -1) it shows the client-sized block of the
// panel's picture at that position (nothing until the panel lends the picture); otherwise
// it fills its client area with the colour of field 11 and draws a two-pixel line through
// its middle, sunken or raised. Commands of controls placed inside it are posted on to its
// parent.
//
// Layout fields (read when the record has at least 17 fields): 10 kept; 11 fill colour
// (0 dark shadow, 1 shadow, 3 light, 4 highlight, else face); 12 sunken; 13 picture left;
// 14 picture top; 15 vertical; 16 no line.
#ifndef QVTOOLKIT_SEPARATOR_H
#define QVTOOLKIT_SEPARATOR_H

#include <cstdio>

#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class Separator : public CWnd, public Reanimation::Reader {
public:
    Separator();
    ~Separator() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    // SetAuxValue: the panel's picture (lent; not owned).
    void SetAuxValue(CBitmap* picture) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

    CBitmap* m_picture = nullptr;
    long m_field10 = 0;
    long m_fill = 2;
    long m_sunken = 0;
    long m_pictureLeft = -1;
    long m_pictureTop = -1;
    long m_verticalLine = 0;
    long m_noLine = 0;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_SEPARATOR_H
