// Illustrated scripts: the pictures, captions and timing that the players of this library
// show (the start logo, the introduction, the lectures). No sound.
//
// A script is a text file, one statement a line; '#' starts a comment line, blank lines
// are skipped, words are separated by blanks and a text in double quotes is one word
// (escapes \" and \\). Statements:
//
//   size <width> <height>        the size the pictures were drawn for (default: the first
//                                picture's); a player that centres itself takes this size
//   background <0xRRGGBB>        the colour around a picture that does not fill the view
//   fade <ms>                    cross-fade from one picture to the next (default 400)
//   scene <ms> <picture> [<caption>]
//                                a picture shown for <ms> milliseconds (1 to 600000) with
//                                an optional caption; <picture> is a ".pic" file relative
//                                to the script's folder, or "-" for the previous scene's
//   entry <scene> <title>        a chapter of the script starting at scene <scene> (1 =
//                                the first); the lectures' buttons list them
//
// A script may hold only entries (a lecture's chapter file) or only scenes; a bad line is
// refused with its line number and the whole script is refused.
#ifndef CLIPVANE_CLIPSCRIPT_H
#define CLIPVANE_CLIPSCRIPT_H

#include <cstdint>
#include <string>
#include <vector>

#include "PicFile.h"

namespace Clipvane {

struct CLIPVANE_API ClipScene {
    std::uint32_t durationMs = 0;
    std::string picture;  // file path (resolved beside the script); empty: the previous one
    std::string caption;
    std::uint32_t startMs = 0;  // the scene's start within the script
};

struct CLIPVANE_API ClipEntry {
    std::uint32_t scene = 0;  // 0-based
    std::string title;
};

struct CLIPVANE_API ClipScript {
    int width = 0, height = 0;
    std::uint32_t background = 0x000000;
    std::uint32_t fadeMs = 400;
    std::vector<ClipScene> scenes;
    std::vector<ClipEntry> entries;

    std::uint32_t TotalMs() const { return scenes.empty() ? 0 : scenes.back().startMs + scenes.back().durationMs; }
    // SceneAt: the scene playing at time t (the last one at or after the end); -1 without scenes.
    int SceneAt(std::uint32_t t) const;
    // EntryAt: the entry whose scenes hold scene s; -1 before the first entry.
    int EntryAt(int scene) const;
};

// ParseClipScript: reads a script's text; folder is the folder that picture names are
// relative to. Returned: false with error "line N: what" when the text is not a script
// (then out is left empty).
CLIPVANE_API bool ParseClipScript(const std::string& text, const std::string& folder, ClipScript& out,
                                  std::string& error);
// ReadClipScript: ParseClipScript of a file (at most 1 MiB), relative to the file's folder.
CLIPVANE_API bool ReadClipScript(const std::string& path, ClipScript& out, std::string& error);

}  // namespace Clipvane

#endif  // CLIPVANE_CLIPSCRIPT_H
