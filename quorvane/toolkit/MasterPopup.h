// QVGUI::MasterPopup: the master pop-up button of the layouts (code "mpop").
//
// A QVGUI::ImgPopButton whose choice the panel copies into the pop-up buttons among its
// dependants (ApplyToDependants: their current item becomes the master's, and every
// dependant with a reader gets HandleValue with a null text). A choice reaches the parent
// once, as from any pop-up button.
//
// It paints its cell of the lent bitmap; without a bitmap, or with the cell position
// (-2, -2) or (-1, -1), the raised face of the image buttons. With the show-caption flag
// and a font, the window text is drawn over it.
//
// Layout fields after the pop-up button's: 17 the dependants' ids (read when the record
// holds at least 18 fields).
#ifndef QVTOOLKIT_MASTERPOPUP_H
#define QVTOOLKIT_MASTERPOPUP_H

#include "ImgPopButton.h"
#include "MasterControl.h"

namespace QVGUI {

class MasterPopup : public ImgPopButton, public MasterControl {
public:
    static constexpr std::size_t kDependantsSize = 256;

    MasterPopup();
    ~MasterPopup() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    bool CreateFromLayout(std::FILE* stream, CWnd* parent) override;
    void ApplyToDependants() override;
    void OnPaint() override;

    char m_dependantsText[kDependantsSize] = {};

private:
    bool HasStrip() const;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MASTERPOPUP_H
