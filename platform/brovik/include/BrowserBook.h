// The books of the encyclopaedia window as files: the chapter index of a book, the chapter
// pages cut out of the whole-book file into the temporary folder, and the rewriting of a
// page's resource paths into file paths.
//
// A book is one HTML file holding all its chapters one after the other ("dict.htm") and a
// chapter index ("dict.dat"): 12-byte records, little-endian, to the end of the file:
//   0  4  chapter number
//   4  4  byte offset of the chapter in the whole-book file
//   8  4  length of the chapter in bytes
// A trailing piece shorter than a record is not a record. The readers trust nothing of the
// files: an index larger than kMaxIndexBytes is refused before it is read, and a chapter is
// cut out only when it lies inside the whole-book file and is at most kMaxChapterLength long.
#ifndef QVSHELL_BROWSERBOOK_H
#define QVSHELL_BROWSERBOOK_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace BrowserBook {

struct Chapter {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};
using ChapterMap = std::map<std::uint32_t, Chapter>;

// 65536 chapters; a chapter of at most 16 MB.
constexpr std::size_t kRecordSize = 12;
constexpr std::size_t kMaxIndexBytes = kRecordSize * 65536;
constexpr std::uint32_t kMaxChapterLength = 16u << 20;

// ReadChapterIndex: the records of the index file at path, in map (cleared first). A later
// record of the same chapter number replaces an earlier one.
// Returned: false when the file cannot be opened or read, or is larger than kMaxIndexBytes
//           (error then says why; map stays empty).
bool ReadChapterIndex(const char* path, ChapterMap& map, std::string& error);
// The same over bytes in memory.
void ParseChapterIndex(const unsigned char* data, std::size_t size, ChapterMap& map);

// ChapterFits: whether the chapter lies inside a whole-book file of bookSize bytes and is
// at most kMaxChapterLength long.
bool ChapterFits(const Chapter& chapter, long long bookSize);

enum class PageResult {
    Written,       // the page was cut out and written
    Reused,        // this run wrote the page before: it is used as it is
    OutOfRange,    // the chapter does not lie inside the whole-book file
    NoMemory,      // the chapter's bytes could not be allocated
    BookError,     // the whole-book file cannot be opened or read (error says why)
    PageError,     // the page cannot be written (error says why)
};

// WritePage: makes the chapter page pagePath from the whole-book file bookPath. A page this
// process wrote before is reused; any other file of that name (left by another run) is
// overwritten. The page is written into a temporary file beside it and renamed over it,
// so a failed write never leaves half a page to be reused.
PageResult WritePage(const char* bookPath, const Chapter& chapter, const std::string& pagePath, std::string& error);
// ForgetPages: the pages written so far count as not written (tests; a cleared folder).
void ForgetPages();

// RewriteHtmlPaths: copies text[0, length) to out, rewriting the resource paths of the tags
// IMG, EMBED, BODY, A (targets beginning with a slash), LINK and TD into file paths (see
// the source for the rules). Write errors are not reported.
void RewriteHtmlPaths(std::FILE* out, const char* text, std::size_t length);

// ReadBoundedFile: the bytes of the regular file at path, refused (false, error says why)
// when it cannot be read or is larger than maxBytes; nothing is allocated for such a file.
bool ReadBoundedFile(const char* path, std::size_t maxBytes, std::string& bytes, std::string& error);

// The file error text: "<what> <path>: <reason>".
std::string FileError(const char* what, const std::string& path, int err);

}  // namespace BrowserBook

#endif  // QVSHELL_BROWSERBOOK_H
