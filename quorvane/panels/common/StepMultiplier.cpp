// QVGUI::ApplyStepMultiplier: the multiplying and dividing entries of the step menus.
#include "StepMultiplier.h"

namespace QVGUI {

// Turns a command id into a factor by its distance from kTimes2Item, so the table must keep the
// order of the ids: 33009 is index 5, a third.
bool ApplyStepMultiplier(unsigned int commandId, double& value, double limit) {
    static constexpr unsigned int kFirst = kTimes2Item;
    static constexpr double kFactors[] = {2.0, 3.0, 5.0, 10.0, 0.5, 1.0 / 3.0, 0.2, 0.1};
    if (commandId < kFirst || commandId >= kFirst + sizeof kFactors / sizeof kFactors[0])
        return false;
    const double product = value * kFactors[commandId - kFirst];
    // Checked before value is written.
    if (limit != kNoStepLimit && !(product > 0.0 && product < limit))
        return false;
    value = product;
    return true;
}

}  // namespace QVGUI
