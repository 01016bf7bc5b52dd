// QVGUI::ApplyStepMultiplier: the "Multiple current by" and "Divide current by" entries of
// the pages' step menus (command ids 33004-33011: ×2, ×3, ×5, ×10, /2, /3, /5, /10).
#ifndef QVPANELS_STEPMULTIPLIER_H
#define QVPANELS_STEPMULTIPLIER_H

namespace QVGUI {

// The entries, in the order of their factors (each ITEM line of the step menus names its
// constant).
enum StepMultiplierItem : unsigned {
  kTimes2Item = 33004, kTimes3Item = 33005, kTimes5Item = 33006, kTimes10Item = 33007,
  kDivide2Item = 33008, kDivide3Item = 33009, kDivide5Item = 33010, kDivide10Item = 33011,
};

// The value of "no limit".
constexpr double kNoStepLimit = -1.0;

// ApplyStepMultiplier: for ids kTimes2Item-kDivide10Item the product of value and the entry's factor
// replaces value when the limit is kNoStepLimit, or when the product is above 0 and below
// limit; returned true then. Otherwise (a product out of range, or another id) value is
// kept and the result is false.
bool ApplyStepMultiplier(unsigned int commandId, double& value, double limit);

}  // namespace QVGUI

#endif  // QVPANELS_STEPMULTIPLIER_H
