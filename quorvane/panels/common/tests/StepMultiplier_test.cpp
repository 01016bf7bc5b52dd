// The step multiplier of the step menus: the eight factors, the limit, other ids.
#include <gtest/gtest.h>

#include "StepMultiplier.h"

using QVGUI::ApplyStepMultiplier;
using QVGUI::kNoStepLimit;

// Checks ApplyStepMultiplier through tables of cases, first without a limit and then with one. The
// ids are written as plain numbers, so a changed enum value or a reordered factor table makes a
// case fail.
TEST(StepMultiplier, EachEntryMultipliesWithoutALimit) {
    const struct {
        unsigned id;
        double factor;
    } cases[] = {{33004, 2}, {33005, 3}, {33006, 5}, {33007, 10}, {33008, 0.5}, {33009, 1.0 / 3}, {33010, 0.2}, {33011, 0.1}};
    for (const auto& c : cases) {
        double value = 30.0;
        EXPECT_TRUE(ApplyStepMultiplier(c.id, value, kNoStepLimit)) << c.id;
        EXPECT_DOUBLE_EQ(value, 30.0 * c.factor) << c.id;
    }
    double zero = 0.0;
    // The same zero is refused under a limit, since a product must then be above 0.
    EXPECT_TRUE(ApplyStepMultiplier(33007, zero, kNoStepLimit)) << "without a limit the product is always taken";
    EXPECT_EQ(zero, 0.0);
}

TEST(StepMultiplier, AProductOutsideTheLimitKeepsTheValue) {
    const struct {
        unsigned id;
        double value, limit, expected;
        bool result;
    } cases[] = {
        {33004, 30, 50, 30, false},   // 60 is not below 50
        {33004, 20, 50, 40, true},
        {33007, 5, 50, 5, false},     // 50 is not below 50
        {33008, 30, 50, 15, true},
        {33011, 0, 50, 0, false},     // 0 is not above 0
        {33004, -3, 50, -3, false},   // negative
        {33003, 30, kNoStepLimit, 30, false},  // other ids
        {33012, 30, kNoStepLimit, 30, false},
        {0, 30, 50, 30, false},
    };
    for (const auto& c : cases) {
        // Each case works on a copy, because the function writes through its reference.
        double value = c.value;
        // The result and the value are checked separately: a refused call must return false and
        // also leave the value as it was.
        EXPECT_EQ(ApplyStepMultiplier(c.id, value, c.limit), c.result) << c.id << " " << c.value;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.id << " " << c.value;
    }
}
