// Damaged user files: their bytes kept beside them before anything may replace them, and the
// user told once, on screen, naming the file and the copy.
#ifndef FACETRA_DAMAGEDFILES_H
#define FACETRA_DAMAGEDFILES_H

#include <string>

#include "FacetraApi.h"

namespace Facetra {

// KeepDamagedCopy: a damaged user file's bytes kept beside it, under the first of
// "<path>.damaged", "<path>.damaged.2"... that is free or holds those very bytes already.
// Returned: the copy's path; empty when no copy could be made.
FACETRA_API std::string KeepDamagedCopy(const std::string& path, const std::string& bytes);
// KeepAndTellDamaged: KeepDamagedCopy, and the user told once (UserFile::Tell) that the file
// at path is damaged (why: where or how, control bytes shown as '?'), where the copy is and
// what is done meanwhile ("the list starts empty"); without a copy, that the file is left as
// it is and not written over. Returned: the copy's path, or empty.
FACETRA_API std::string KeepAndTellDamaged(const std::string& path, const std::string& bytes, const std::string& why,
                                           const std::string& meanwhile);

// WriteWholeFile: text written to a temporary file beside path and renamed over it; false
// (path as it was, no temporary file left) when any step failed.
FACETRA_API bool WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace Facetra

#endif  // FACETRA_DAMAGEDFILES_H
