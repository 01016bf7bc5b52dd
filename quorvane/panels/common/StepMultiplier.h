// QVGUI::ApplyStepMultiplier: the "Multiple current by" and "Divide current by" entries of
// the pages' step menus (command ids 33004-33011: ×2, ×3, ×5, ×10, /2, /3, /5, /10).
#ifndef QVPANELS_STEPMULTIPLIER_H
#define QVPANELS_STEPMULTIPLIER_H

namespace QVGUI {

// The value of "no limit".
constexpr double kNoStepLimit = -1.0;

// ApplyStepMultiplier: for ids 33004-33011 the product of value and the entry's factor
// replaces value when the limit is kNoStepLimit, or when the product is above 0 and below
// limit; returned true then. Otherwise (a product out of range, or another id) value is
// kept and the result is false.
bool ApplyStepMultiplier(unsigned int commandId, double& value, double limit);

}  // namespace QVGUI

#endif  // QVPANELS_STEPMULTIPLIER_H
