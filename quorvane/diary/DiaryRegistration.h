// The sky diary's place in the program: the creators of its layout codes and the main
// frame's Sky Diary commands.
#ifndef QVDIARY_DIARYREGISTRATION_H
#define QVDIARY_DIARYREGISTRATION_H

namespace QVGUI {

// RegisterDiaryClasses: gives the class registry the creators of "diar", "drst", "drcn",
// "drec", "drev", "drpl" and "drpd".
void RegisterDiaryClasses();

}  // namespace QVGUI

#endif  // QVDIARY_DIARYREGISTRATION_H
