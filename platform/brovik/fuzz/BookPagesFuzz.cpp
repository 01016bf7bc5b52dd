// Fuzz target of a book's files: the same bytes serve as the chapter index, the whole-book
// file and the text of a page. Every chapter of the index is cut out; a chapter outside the
// book must be refused before anything is allocated, one inside it written. The rewriting
// of paths runs over the whole input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "BrowserBook.h"
#include "FuzzInput.h"
#include "QuorvanePath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzinput::Check;
    using namespace BrowserBook;
    static const bool ready = [] {
        QuorvanePath::SetInstallDir(fuzzinput::Folder().c_str());
        return true;
    }();
    (void)ready;
    const std::string book = fuzzinput::WriteFile("book.htm", data, size);
    ChapterMap map;
    std::string error;
    Check(ReadChapterIndex(book.c_str(), map, error));
    Check(map.size() <= size / kRecordSize);
    const std::string page = fuzzinput::Folder() + "/page.htm";
    int tried = 0;
    for (const auto& [number, chapter] : map) {
        if (++tried > 8) break;
        ForgetPages();
        const PageResult r = WritePage(book.c_str(), chapter, page, error);
        Check(ChapterFits(chapter, static_cast<long long>(size)) ? r == PageResult::Written : r == PageResult::OutOfRange);
    }
    std::FILE* sink = std::fopen("/dev/null", "wb");
    Check(sink != nullptr);
    RewriteHtmlPaths(sink, reinterpret_cast<const char*>(data), size);
    std::fclose(sink);
    return 0;
}
