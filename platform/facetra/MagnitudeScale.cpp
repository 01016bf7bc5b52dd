// Facetra magnitude scale of a printed chart.
#include "MagnitudeScale.h"

#include <cmath>

namespace Facetra {

double HalfMagnitudeStep(double value) {
    double half = std::trunc(2.0 * value) * 0.5;
    if (value < 0.0)
        half -= 0.5;
    return half;
}

void MagnitudeSteps(double first, double last, double& step, long& count) {
    step = 1.0;
    count = 2;
    for (int k = 0; k < 100; ++k) {
        count = static_cast<long>(std::trunc((last - first) / step)) + 2;
        if (count < 11)
            break;
        step += 1.0;
    }
    // At least 3 rows (a range too short, or upside down, still shows the brightest, a middle
    // and the faintest row), at most 10.
    count = count < 3 ? 3 : count > 10 ? 10 : count;
}

void PrintScale(double first, double last, double& scaleFirst, double& step, long& count) {
    if (first < -1.5)
        first = -1.5;
    scaleFirst = HalfMagnitudeStep(first);
    MagnitudeSteps(first, last, step, count);
}

}  // namespace Facetra
