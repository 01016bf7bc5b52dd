// QVGUI::MasterPush: the master push button of the layouts (code "mpsh").
//
// A QVGUI::Push that, when the panel applies it, sets the check marks of its dependants by
// its mode and hands each dependant value texts through the dependant's HandleValue:
//   mode 0  all get a mark when any was clear, else all are cleared
//   mode 1  all get a mark;  mode 2  all are cleared;  mode 3  each is inverted
//   other   no change
// With the first value text "none" each dependant gets one HandleValue with a null text;
// otherwise three, with the first, second and third value text. The last flag of those
// calls is 0 until the loop reaches the last dependant's window, 1 from then on; the
// dispatcher and context are the ones the master was given.
//
// Layout fields from 12 on (read when the record holds at least 16 fields): 12 the
// dependants' ids, 13 the mode, 14 the value texts (up to three strings of at most 127
// characters in all), 15 a second value text that a second string of field 14 replaces.
#ifndef QVTOOLKIT_MASTERPUSH_H
#define QVTOOLKIT_MASTERPUSH_H

#include <cstdint>

#include "MasterControl.h"
#include "Push.h"

namespace QVGUI {

class MasterPush : public Push, public MasterControl {
public:
    static constexpr std::size_t kDependantsSize = 512;
    static constexpr std::size_t kValueSize = 128;

    MasterPush();
    ~MasterPush() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    bool CreateFromLayout(std::FILE* stream, CWnd* parent) override;
    void ApplyToDependants() override;

    std::uint8_t m_stateByte = 0;  // mode 0: the mark every dependant gets
    char m_dependantsText[kDependantsSize] = {};
    std::int32_t m_pushMode = 0;
    char m_values[3][kValueSize] = {};
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MASTERPUSH_H
