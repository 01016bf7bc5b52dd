// QVGUI::Border3D: a sunken frame (code "br3d").
//
// The panel makes the controls that lie inside the frame its children; the frame posts
// their commands on to its own parent, so they still reach the panel (with the same
// wParam and lParam: an Edit's value-complete notice keeps lParam = minus its id).
// Layout field 10 (read when the record has at least 11 fields): a flag kept with the
// frame (1 when absent).
#ifndef QVTOOLKIT_BORDER3D_H
#define QVTOOLKIT_BORDER3D_H

#include <cstdio>

#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class Border3D : public CWnd, public Reanimation::Reader {
public:
    Border3D();
    ~Border3D() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    long m_flag = 1;  // field 10
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_BORDER3D_H
