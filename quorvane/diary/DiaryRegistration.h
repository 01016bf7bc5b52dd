// The sky diary's place in the program: the creators of its layout codes and the main
// frame's Sky Diary commands.
#ifndef QVDIARY_DIARYREGISTRATION_H
#define QVDIARY_DIARYREGISTRATION_H

namespace QVGUI {

// RegisterDiary: gives the class registry the creators of "diar", "drst", "drcn", "drec",
// "drev", "drpl" and "drpd" and fills the main frame's diary slot with OpenDiary.
void RegisterDiary();

}  // namespace QVGUI

#endif  // QVDIARY_DIARYREGISTRATION_H
