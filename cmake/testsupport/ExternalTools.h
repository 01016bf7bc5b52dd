// Test support: the output of an outside program (pdfinfo, pdftotext, ffprobe), the page
// count of a PDF, and a grey PGM picture read back (pdftoppm).
#ifndef QUORVANE_TESTSUPPORT_EXTERNALTOOLS_H
#define QUORVANE_TESTSUPPORT_EXTERNALTOOLS_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// What the command writes on its standard output.
inline std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The page count pdfinfo gives for a PDF (0 when it cannot read it).
inline int PdfPages(const std::string& pdf) {
    const std::string info = Output("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// A binary grey PGM ("P5"): its pixels, and its size in w and h (0 when unreadable).
inline std::vector<unsigned char> ReadPgm(const std::string& path, int& w, int& h) {
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int maxv = 0;
    w = h = 0;
    f >> magic >> w >> h >> maxv;
    f.get();
    if (magic != "P5" || w <= 0 || h <= 0) {
        w = h = 0;
        return {};
    }
    std::vector<unsigned char> g(static_cast<std::size_t>(w) * h);
    f.read(reinterpret_cast<char*>(g.data()), static_cast<std::streamsize>(g.size()));
    return g;
}

// Frame k (from 0) of a video decoded by ffmpeg, as top-down RGB rows (empty on failure).
inline std::vector<unsigned char> DecodeFrame(const std::string& video, int k) {
    const std::string raw = video + ".rgb";
    const std::string cmd = "ffmpeg -v error -y -i '" + video + "' -vf 'select=eq(n\\," + std::to_string(k) +
                            ")' -vframes 1 -f rawvideo -pix_fmt rgb24 '" + raw + "'";
    if (std::system(cmd.c_str()) != 0)
        return {};
    std::ifstream in(raw, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(raw.c_str());
    return b;
}

// The first page of a PDF rasterised in grey at dpi: left as stem.png for the eye, and
// returned as pixels with the size in w and h (empty on failure).
inline std::vector<unsigned char> RasterisePdf(const std::string& pdf, const std::string& stem, int dpi, int& w,
                                               int& h) {
    const std::string r = std::to_string(dpi);
    w = h = 0;
    if (std::system(("pdftoppm -r " + r + " -f 1 -l 1 -singlefile -gray -png '" + pdf + "' '" + stem + "'").c_str()) != 0 ||
        std::system(("pdftoppm -r " + r + " -f 1 -l 1 -singlefile -gray '" + pdf + "' '" + stem + "_grey'").c_str()) != 0)
        return {};
    auto g = ReadPgm(stem + "_grey.pgm", w, h);
    std::remove((stem + "_grey.pgm").c_str());
    return g;
}

}  // namespace testsupport

#endif  // QUORVANE_TESTSUPPORT_EXTERNALTOOLS_H
