// The diary's way to the nearest named surface feature of a place: by default the place
// catalogues of the sky-window panels (FindNearestFeature); tests install their own.
#ifndef QVDIARY_DIARYFEATURES_H
#define QVDIARY_DIARYFEATURES_H

namespace QVGUI {

// A finder: copies the name of a named feature of body near (latitude, longitude)
// (radians) into name (256 bytes) and returns 1, or returns 0; variant 0 or 1.
using DiaryFeatureFinder = int (*)(char* name, long body, int variant, double latitude, double longitude);

// SetDiaryFeatureFinder: installs a finder (null: none).
void SetDiaryFeatureFinder(DiaryFeatureFinder finder);
// DiaryFindNearestFeature: the finder's answer; 0 without one.
int DiaryFindNearestFeature(char* name, long body, int variant, double latitude, double longitude);

}  // namespace QVGUI

#endif  // QVDIARY_DIARYFEATURES_H
