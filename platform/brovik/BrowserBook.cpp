// BrowserBook: reading a book's chapter index, cutting a chapter out of the whole-book file
// into a page of the temporary folder, and rewriting a page's resource paths.
#include "BrowserBook.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>
#include <set>

#include "QuorvanePath.h"
#include "UserFile.h"

namespace BrowserBook {

namespace {

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::set<std::string>& WrittenPages() {
    static std::set<std::string> pages;
    return pages;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string FileError(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

void ParseChapterIndex(const unsigned char* data, std::size_t size, ChapterMap& map) {
    map.clear();
    for (std::size_t at = 0; at + kRecordSize <= size; at += kRecordSize)
        map[Le32(data + at)] = Chapter{Le32(data + at + 4), Le32(data + at + 8)};
}

bool ReadBoundedFile(const char* path, std::size_t maxBytes, std::string& bytes, std::string& error) {
    bytes.clear();
    if (!path) {
        error = "No file named";
        return false;
    }
    return UserFile::Read(path, maxBytes, bytes, &error) == UserFile::Status::Read;
}

bool ReadChapterIndex(const char* path, ChapterMap& map, std::string& error) {
    map.clear();
    std::string bytes;
    if (!ReadBoundedFile(path, kMaxIndexBytes, bytes, error)) return false;
    ParseChapterIndex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), map);
    return true;
}

bool ChapterFits(const Chapter& chapter, long long bookSize) {
    if (chapter.length > kMaxChapterLength || bookSize < 0) return false;
    return static_cast<long long>(chapter.offset) + static_cast<long long>(chapter.length) <= bookSize;
}

void ForgetPages() { WrittenPages().clear(); }

PageResult WritePage(const char* bookPath, const Chapter& chapter, const std::string& pagePath, std::string& error) {
    if (WrittenPages().count(pagePath) && access(pagePath.c_str(), R_OK) == 0) return PageResult::Reused;
    const std::string bookName = bookPath ? bookPath : "";
    // A book's chapters are found by 32-bit offsets.
    std::FILE* book = UserFile::OpenStream(bookPath, 0xFFFFFFFFull, &error);
    if (!book)
        return PageResult::BookError;
    struct stat st {};
    if (fstat(fileno(book), &st) != 0) {
        std::fclose(book);
        error = FileError("Cannot read", bookName, errno);
        return PageResult::BookError;
    }
    // Checked before anything is allocated or read.
    if (!ChapterFits(chapter, static_cast<long long>(st.st_size))) {
        std::fclose(book);
        return PageResult::OutOfRange;
    }
    char* text = new (std::nothrow) char[static_cast<std::size_t>(chapter.length) + 1];
    if (!text) {
        std::fclose(book);
        return PageResult::NoMemory;
    }
    const bool read = std::fseek(book, static_cast<long>(chapter.offset), SEEK_SET) == 0 &&
                      std::fread(text, 1, chapter.length, book) == chapter.length;
    std::fclose(book);
    if (!read) {
        delete[] text;
        error = FileError("Cannot read", bookName, EIO);
        return PageResult::BookError;
    }
    text[chapter.length] = 0;
    const std::string temporary = pagePath + ".part";
    std::FILE* page = std::fopen(temporary.c_str(), "wb");
    if (!page) {
        error = FileError("Cannot create", pagePath, errno);
        delete[] text;
        return PageResult::PageError;
    }
    RewriteHtmlPaths(page, text, chapter.length);
    delete[] text;
    const bool flushed = std::fflush(page) == 0 && std::ferror(page) == 0;
    const int closed = std::fclose(page);
    if (!flushed || closed != 0 || std::rename(temporary.c_str(), pagePath.c_str()) != 0) {
        const int err = errno ? errno : EIO;
        std::remove(temporary.c_str());
        error = FileError("Cannot write", pagePath, err);
        return PageResult::PageError;
    }
    WrittenPages().insert(pagePath);
    return PageResult::Written;
}

// ---------------------------------------------------------------- path rewriting
//
// The text is copied piece by piece, each time up to and including the next "<". After
// each "<" the text that follows is tested against the tag words below, once each, in
// this order and without regard to case, each test where the rewrite before it left off.
// A word that matches has its attribute read with the form beside it, which is matched
// with regard to case, a blank of the form matching any run of white space (none too).
// The value is then read up to the first white space, at most 255 characters, and must
// hold its closing quote; otherwise the tag stays as it is. The value up to the quote,
// less one leading backslash or slash, is resolved as a data path; the form is written
// with the resolved path, or with an empty value when nothing is found there, and the
// copying goes on after the value's closing quote.

namespace {

struct TagForm {
    const char* word;
    const char* form;  // up to the value's opening quote; the value and its '"' follow
};

constexpr TagForm kTagForms[] = {
    {"IMG", "IMG SRC=\""},
    {"EMBED", "EMBED SRC=\""},
    {"BODY", "BODY BACKGROUND=\""},
    {"A HREF=\"/", "A HREF=\""},
    {"LINK", "LINK REL=\"stylesheet\" HREF=\""},
    {"TD", "TD BACKGROUND=\""},
};

constexpr std::size_t kMaxValue = 255;

// Matches form at text[at, end); the position after it, or npos.
std::size_t MatchForm(const char* text, std::size_t at, std::size_t end, const char* form) {
    for (const char* f = form; *f; ++f) {
        if (*f == ' ') {
            while (at < end && IsBlank(text[at])) ++at;
        } else {
            if (at >= end || text[at] != *f) return std::string::npos;
            ++at;
        }
    }
    return at;
}

// Tries the rewrite of one tag form at text[at]; on success writes it and returns the
// position after the value's closing quote, else returns at.
std::size_t RewriteTag(std::FILE* out, const char* text, std::size_t at, std::size_t end, const TagForm& tag) {
    const std::size_t wordLength = std::strlen(tag.word);
    if (end - at < wordLength || strncasecmp(text + at, tag.word, wordLength) != 0) return at;
    std::size_t p = MatchForm(text, at, end, tag.form);
    if (p == std::string::npos) return at;
    while (p < end && IsBlank(text[p])) ++p;  // the value is read as a word
    const std::size_t valueStart = p;
    while (p < end && p - valueStart < kMaxValue && !IsBlank(text[p])) ++p;
    const char* quote = static_cast<const char*>(std::memchr(text + valueStart, '"', p - valueStart));
    if (p == valueStart || !quote) return at;
    std::string value(text + valueStart, quote);
    if (!value.empty() && (value[0] == '\\' || value[0] == '/')) value.erase(0, 1);
    const char* resolved = value.empty() ? nullptr : QuorvanePath::GetPath(value.c_str());
    std::fputs(tag.form, out);
    if (resolved) std::fputs(resolved, out);
    std::fputc('"', out);
    return static_cast<std::size_t>(quote - text) + 1;
}

}  // namespace

void RewriteHtmlPaths(std::FILE* out, const char* text, std::size_t length) {
    if (!out || !text) return;
    std::size_t at = 0;
    while (at < length) {
        const char* lt = static_cast<const char*>(std::memchr(text + at, '<', length - at));
        if (!lt) break;
        const std::size_t next = static_cast<std::size_t>(lt - text) + 1;
        std::fwrite(text + at, 1, next - at, out);
        at = next;
        for (const TagForm& tag : kTagForms) at = RewriteTag(out, text, at, length, tag);
    }
    if (at < length) std::fwrite(text + at, 1, length - at, out);
}

}  // namespace BrowserBook
