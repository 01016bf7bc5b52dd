// The AVI writer read back by ffprobe and ffmpeg: frame count, size, rate and codec, and
// the decoded pixels (exactly for uncompressed frames, within JPEG's error for Motion JPEG).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ExternalTools.h"
#include "vfw.h"

namespace {

using testsupport::Output;
using testsupport::PdfPages;
using testsupport::ReadPgm;


// Writes short AVI files through the library and checks them from outside, with ffprobe for the
// stream's properties and a decoded frame for its pixels. Frame makes a picture that can be
// computed again for the comparison, Format describes it, and Write takes a run of frames through
// open, create stream, set format, write and release. The first two tests inspect the finished
// file; the last covers the compressor calls and refused arguments. The size limit and the
// chooser's hook are settings that outlive a call, so the tests that change them put them back.
constexpr int kW = 150, kH = 120;

// Frame k: a colour gradient with a bar that moves, as 24-bit BGR rows, bottom-up.
std::vector<unsigned char> Frame(int k, std::size_t& stride) {
    // Rows are padded to a multiple of four bytes: 150 pixels need 450 bytes and get 452. A reader
    // that ignored the padding would shift each row against the one before.
    stride = (kW * 3 + 3) / 4 * 4;
    std::vector<unsigned char> b(stride * kH, 0);
    for (int y = 0; y < kH; ++y) {
        const int top = kH - 1 - y;  // the row's place from the top
        for (int x = 0; x < kW; ++x) {
            unsigned char* p = &b[static_cast<std::size_t>(y) * stride + 3 * static_cast<std::size_t>(x)];
            // The bar is ten pixels wide and moves four to the right per frame. Frame 7 has it at
            // x 28 to 37, so a neighbouring frame decoded by mistake would show.
            const bool bar = x >= 4 * k && x < 4 * k + 10;
            // Blue follows x, green follows the height and red both, so swapped channels or a
            // flipped picture cannot pass. The values wrap at 256: blue is back at 0 when x is
            // 128.
            p[0] = static_cast<unsigned char>(bar ? 255 : 2 * x % 256);       // blue
            p[1] = static_cast<unsigned char>(bar ? 255 : 2 * top % 256);     // green
            p[2] = static_cast<unsigned char>(bar ? 255 : (x + top) % 256);   // red
        }
    }
    return b;
}

BITMAPINFO Format() {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = 40;
    bi.bmiHeader.biWidth = kW;
    // A positive height means bottom-up rows, which is how Frame lays them out.
    bi.bmiHeader.biHeight = kH;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    bi.bmiHeader.biSizeImage = static_cast<DWORD>((kW * 3 + 3) / 4 * 4 * kH);
    return bi;
}

// Writes frames 0..count-1; compressor 0 or 'MJPG'. Returns the write results.
std::vector<HRESULT> Write(const std::string& path, DWORD compressor, int count) {
    std::vector<HRESULT> results;
    PAVIFILE file = nullptr;
    EXPECT_EQ(AVIFileOpenA(&file, path.c_str(), OF_WRITE | OF_CREATE, nullptr), AVIERR_OK);
    AVISTREAMINFO info;
    info.fccType = streamtypeVIDEO;
    info.dwScale = 1;
    info.dwRate = 10;
    info.rcFrame = RECT{0, 0, kW, kH};
    PAVISTREAM plain = nullptr, compressed = nullptr;
    EXPECT_EQ(AVIFileCreateStreamA(file, &plain, &info), AVIERR_OK);
    PAVISTREAM out = plain;
    BITMAPINFO bi = Format();
    if (compressor != 0) {
        AVICOMPRESSOPTIONS options;
        options.fccType = streamtypeVIDEO;
        options.fccHandler = compressor;
        options.dwQuality = 9000;
        EXPECT_EQ(AVIMakeCompressedStream(&compressed, plain, &options, nullptr), AVIERR_OK);
        // With a compressor, the format and the frames go to the compressed stream; the plain one
        // stays open beneath it until the end.
        out = compressed;
    }
    // The size is that of the header alone, because 24-bit pictures have no colour entries.
    EXPECT_EQ(AVIStreamSetFormat(out, 0, &bi, 40), AVIERR_OK);
    for (int k = 0; k < count; ++k) {
        std::size_t stride = 0;
        auto f = Frame(k, stride);
        // Results are collected, not checked here, since the test of the size limit expects some
        // writes to be refused.
        results.push_back(AVIStreamWrite(out, k, 1, f.data(), static_cast<LONG>(f.size()), AVIIF_KEYFRAME, nullptr, nullptr));
    }
    // The streams go first and the file last: its release completes the headers and the index, so
    // the file can be read only after that.
    AVIStreamRelease(plain);
    if (compressed != nullptr)
        AVIStreamRelease(compressed);
    AVIFileRelease(file);
    return results;
}


TEST(Avi, FramesReadBackByFfprobeAndFfmpeg) {
    const struct {
        DWORD compressor;
        const char* codec;
        int tolerance;
    } kinds[] = {{0, "rawvideo", 0}, {kFourccMJPG, "mjpeg", 40}};
    for (const auto& kind : kinds) {
        const std::string path = std::string(QUORVANE_BINARY_DIR) + "/avi_" + kind.codec + ".avi";
        for (HRESULT r : Write(path, kind.compressor, 30))
            EXPECT_EQ(r, AVIERR_OK);
        EXPECT_EQ(vfw::OpenObjects(), 0);
        const std::string probe = Output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                      "stream=codec_name,width,height,r_frame_rate,nb_read_frames -of "
                                      "default=noprint_wrappers=1 '" + path + "'");
        EXPECT_NE(probe.find(std::string("codec_name=") + kind.codec), std::string::npos) << probe;
        EXPECT_NE(probe.find("width=150"), std::string::npos) << probe;
        EXPECT_NE(probe.find("height=120"), std::string::npos) << probe;
        EXPECT_NE(probe.find("r_frame_rate=10/1"), std::string::npos) << probe;
        EXPECT_NE(probe.find("nb_read_frames=30"), std::string::npos) << probe;
        // Frame 7, pixel by pixel.
        const auto rgb = testsupport::DecodeFrame(path, 7);
        ASSERT_EQ(rgb.size(), static_cast<std::size_t>(kW * kH * 3));
        std::size_t stride = 0;
        const auto bgr = Frame(7, stride);
        double sum = 0;
        int worst = 0;
        for (int top = 0; top < kH; ++top)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c) {
                    // The source is bottom-up BGR and the decoded frame top-down RGB, so both the
                    // row and the channel are mirrored. For top 0 and c 0 (red), this reads row
                    // 119, byte 2 of the pixel.
                    const int want = bgr[static_cast<std::size_t>(kH - 1 - top) * stride + 3 * x + (2 - c)];
                    const int got = rgb[(static_cast<std::size_t>(top) * kW + x) * 3 + c];
                    worst = std::max(worst, std::abs(want - got));
                    sum += std::abs(want - got);
                }
        // A tolerance of 0 asks for identical pixels. Otherwise the mean error over all channels
        // is judged, as JPEG can be far off at single pixels along the bar's sharp edges.
        if (kind.tolerance == 0)
            EXPECT_EQ(worst, 0) << kind.codec;
        else
            EXPECT_LT(sum / (kW * kH * 3), 3.0) << kind.codec << ": mean error of JPEG";
    }
}

TEST(Avi, AFileStopsWholeBeforeItsLimit) {
    const std::string path = std::string(QUORVANE_BINARY_DIR) + "/avi_full.avi";
    // Room for the headers and a little more than 5 frames of 54,000 bytes.
    vfw::SetMaxFileBytes(4096 + 5 * (54000 + 8) + 20000);
    // The limit is 294,136 bytes. Five frames of 54,240 bytes with their 8-byte chunk headers end
    // at 275,336 after the 4096-byte header; a sixth would reach 329,584.
    const auto results = Write(path, 0, 8);
    vfw::SetMaxFileBytes(0);
    ASSERT_EQ(results.size(), 8u);
    // Frames 5 to 7 must each be refused, not just the first one that fails to fit.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(results[static_cast<std::size_t>(k)], k < 5 ? AVIERR_OK : AVIERR_FILEFULL) << k;
    const std::string probe = Output("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of "
                                  "default=noprint_wrappers=1 '" + path + "' 2>&1");
    // The refusals must leave a file that still opens and counts exactly the five accepted frames.
    EXPECT_NE(probe.find("nb_read_frames=5"), std::string::npos) << probe;
    EXPECT_LE(std::filesystem::file_size(path), 4096u + 5 * (54000 + 8) + 20000);
    std::remove(path.c_str());
}

TEST(Avi, CompressorsAndBadArguments) {
    EXPECT_EQ(VideoForWindowsVersion() >> 16, 0x010Au);
    HIC hic = ICOpen(mmioFOURCC('V', 'I', 'D', 'C'), kFourccMJPG, ICMODE_QUERY);
    ASSERT_NE(hic, nullptr);
    ICINFO info;
    ASSERT_GT(ICGetInfo(hic, &info, sizeof info), 0);
    EXPECT_EQ(std::u16string(info.szDescription), u"Motion JPEG");
    ICClose(hic);
    // Neither an unknown codec nor a handler of 0 yields a compressor, although 0 is valid as the
    // choice of uncompressed frames.
    EXPECT_EQ(ICOpen(mmioFOURCC('V', 'I', 'D', 'C'), mmioFOURCC('c', 'v', 'i', 'd'), ICMODE_QUERY), nullptr);
    EXPECT_EQ(ICOpen(mmioFOURCC('V', 'I', 'D', 'C'), 0, ICMODE_QUERY), nullptr);
    PAVIFILE file = nullptr;
    EXPECT_EQ(AVIFileOpenA(&file, "/nonexistent-folder/x.avi", OF_WRITE | OF_CREATE, nullptr), AVIERR_FILEOPEN);
    EXPECT_EQ(file, nullptr);
    // The chooser's hook: Motion JPEG at quality 80.
    vfw::SetCompressorChooseHook([](COMPVARS& v) {
        v.fccHandler = kFourccMJPG;
        v.lQ = 8000;
        return true;
    });
    COMPVARS vars;
    vars.cbSize = 64;
    EXPECT_TRUE(ICCompressorChoose(nullptr, ICMF_CHOOSE_KEYFRAME, nullptr, nullptr, &vars, nullptr));
    EXPECT_EQ(vars.fccHandler, kFourccMJPG);
    EXPECT_EQ(vars.lQ, 8000);
    ICCompressorFree(&vars);
    // A hook that returns false plays the part of a cancelled dialog.
    vfw::SetCompressorChooseHook([](COMPVARS&) { return false; });
    COMPVARS kept;
    kept.fccHandler = 0;
    EXPECT_FALSE(ICCompressorChoose(nullptr, 0, nullptr, nullptr, &kept, nullptr));
    EXPECT_EQ(kept.fccHandler, 0u);
    vfw::SetCompressorChooseHook(nullptr);
    EXPECT_EQ(vfw::OpenObjects(), 0);
}

}  // namespace
