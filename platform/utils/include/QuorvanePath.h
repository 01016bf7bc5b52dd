// QuorvanePath: turns the program's data paths into file paths.
//
// A data path names a file relative to the installation folder, with ':' as separator
// ("media:layouts:Diary.ldf", "catalogs:stars:tycho-2.sph"); some callers write '/' or
// '\\' instead ("media/layouts/movierec.ldf", "media\\Find\\FindCommands.txt"). The
// installation was made for a file system that ignores case, so each component is matched
// case-insensitively (an exact match is preferred when both exist).
//
// Folders:
//   ms_InstallDir  the installation folder; set by SetInstallDir, otherwise taken from the
//                  environment variable QUORVANE_HOME, otherwise the folder of the program;
//   ms_CDPath      the installation-media folder, searched after ms_InstallDir (the same
//                  folder unless set apart);
//   ms_WorkDir     the user-data folder (user objects, favourites); empty when unknown;
//                  set by SetWorkDir, otherwise $XDG_DATA_HOME/quorvane or
//                  ~/.local/share/quorvane.
//
// Returned paths stay valid for the life of the program.
#ifndef UTILS_QUORVANEPATH_H
#define UTILS_QUORVANEPATH_H

#include <string>

#define UTILS_API __attribute__((visibility("default")))

class UTILS_API QuorvanePath {
public:
    // GetPath: the file path of an existing file or folder named by dataPath, found under
    // ms_InstallDir, then ms_CDPath. An absolute path ('/' first) that exists is returned
    // as it stands.
    // Returned: null when nothing exists there, when dataPath is null or empty, or when a
    //           component is "..".
    static const char* GetPath(const char* dataPath);

    // GetWorkPath: the file path that dataPath names under ms_WorkDir; the file need not
    // exist (it may be about to be written). Existing folders and files are matched
    // case-insensitively; the rest is kept as written.
    // Returned: null when ms_WorkDir is empty, dataPath is null or empty, or a component
    //           is "..".
    static const char* GetWorkPath(const char* dataPath);

    // SetInstallDir: sets ms_InstallDir and ms_CDPath.
    static void SetInstallDir(const char* dir);
    // SetCDPath: sets ms_CDPath alone.
    static void SetCDPath(const char* dir);
    // SetWorkDir: sets ms_WorkDir (may be empty).
    static void SetWorkDir(const char* dir);

    static std::string ms_InstallDir;
    static std::string ms_CDPath;
    static std::string ms_WorkDir;
};

#endif  // UTILS_QUORVANEPATH_H
