// QVGUI::MProgressCtrl: the system progress bar set up from its layout (code "prgr").
//
// Layout fields (read when the record has at least 16 fields): 10 range minimum (0),
// 11 range maximum (100), 12 step (10), 13 position (0), 14 smooth bar, 15 vertical bar.
#ifndef QVTOOLKIT_MPROGRESSCTRL_H
#define QVTOOLKIT_MPROGRESSCTRL_H

#include <cstdio>

#include "Reader.h"
#include "mfc/CommonControls.h"

namespace QVGUI {

class MProgressCtrl : public CProgressCtrl, public Reanimation::Reader {
public:
    MProgressCtrl();
    ~MProgressCtrl() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    long m_minimum = 0;
    long m_maximum = 100;
    long m_step = 10;
    long m_position = 0;
    long m_smooth = 0;
    long m_verticalBar = 0;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MPROGRESSCTRL_H
