// Test helpers: the number of pages of a PDF file, counted from its page objects, and its text.
#ifndef QVTOOLKIT_TESTS_PDFPAGES_H
#define QVTOOLKIT_TESTS_PDFPAGES_H

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// Counts the "/Type /Page" objects (not "/Type /Pages"); -1 when the file cannot be read.
inline int PdfPageCount(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (at + 11 >= pdf.size() || pdf[at + 11] != 's')
            ++pages;
    return pages;
}

// The text of a PDF file as pdftotext -layout gives it (written beside it as .txt); empty when
// pdftotext fails.
inline std::string PdfText(const std::string& pdf) {
    const std::string txt = pdf + ".txt";
    const std::string command = "pdftotext -layout '" + pdf + "' '" + txt + "'";
    if (std::system(command.c_str()) != 0)
        return std::string();
    std::ifstream in(txt);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#endif  // QVTOOLKIT_TESTS_PDFPAGES_H
