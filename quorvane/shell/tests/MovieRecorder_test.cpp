// The movie recorder on a sky window of the program: its first area, frames written into
// AVI files that ffprobe and ffmpeg read back (uncompressed and Motion JPEG), the counters,
// pause and single frame, stopping without frames, replacing a file, the options dialog's
// rules, and the sky windows locked while a file is open.
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "ExternalTools.h"
#include "DocManager.h"
#include "ImageButton.h"
#include "MovieRecOpts.h"
#include "MovieRecorder.h"
#include "PlainPicture.h"
#include "ProgramFixture.h"
#include "ShellTest.h"
#include "SkyDocument.h"

namespace {

using testsupport::Output;
using testsupport::PdfPages;
using testsupport::ReadPgm;


class MovieRecorderTest : public ProgramFixture {
protected:
    // A sky window of client size w x h with its recorder open.
    QVGUI::CMovieRecorder* Open(int w, int h) {
        sky = NewSkyWindow();
        if (sky == nullptr)
            return nullptr;
        // The window's frame (its own caption and borders) and status bar around a sky of w x h.
        RECT outer{}, client{};
        sky->GetWindowRect(&outer);
        sky->GetClientRect(&client);
        const long fw = (outer.right - outer.left) - client.right,
                   fh = (outer.bottom - outer.top) - shell_test::StatusBarTop(sky);
        sky->MoveWindow(40, 80, static_cast<int>(w + fw), static_cast<int>(h + fh));
        qvwin::PumpMessages();
        sky->GetClientRect(&client);
        EXPECT_EQ(client.right, w);
        EXPECT_EQ(shell_test::StatusBarTop(sky), h);
        sky->OpenMovieRecorder();
        qvwin::PumpMessages();
        return sky->GetMovieRecorder();
    }
    // One paint of the sky window: the engine draws, captures and the recorder takes it.
    void Paint() {
        sky->Invalidate(FALSE);
        sky->UpdateWindow();
        qvwin::PumpMessages();
    }
    void Click(QVGUI::CMovieRecorder* r, UINT id) {
        r->SendMessage(WM_COMMAND, id, 0);
        qvwin::PumpMessages();
    }
    void SaveAs(const std::string& path) {
        qvwin::SetFileDialogHook([path](bool, OPENFILENAME& ofn) {
            std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", path.c_str());
            return true;
        });
    }
    std::string Text(QVGUI::CMovieRecorder* r, int id) {
        CString t;
        if (CWnd* c = r->FindControl(id))
            c->GetWindowText(t);
        return static_cast<const char*>(t);
    }
    std::string Probe(const std::string& path) {
        return Output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                   "stream=codec_name,width,height,r_frame_rate,nb_read_frames -of default=noprint_wrappers=1 '" +
                   path + "'");
    }
    // The engine's picture of the window, in the capture area, as top-down RGB.
    std::vector<unsigned char> EnginePixels(const Facetra::_MovieRecInitStruct& a) {
        QvDoc::SkyDocument* doc = frame_->GetDocManager()->Document(static_cast<long>(sky->GetWindowId()));
        std::vector<unsigned char> out;
        if (doc == nullptr || doc->Picture() == nullptr)
            return out;
        const QvDoc::PlainPicture* pic = doc->Picture();
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x) {
                const std::uint32_t p = pic->Bits()[static_cast<std::size_t>(y) * pic->Width() + x];
                out.push_back(static_cast<unsigned char>((p >> 16) & 0xFF));
                out.push_back(static_cast<unsigned char>((p >> 8) & 0xFF));
                out.push_back(static_cast<unsigned char>(p & 0xFF));
            }
        return out;
    }

    QVGUI::QvWindow* sky = nullptr;
};

TEST_F(MovieRecorderTest, ThirtyFramesAtTenPerSecondUncompressedAndMotionJpeg) {
    QVGUI::CMovieRecorder* r = Open(150, 120);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->m_hWnd, nullptr);
    // A sky smaller than 200 x 200: the first area is the whole sky.
    const auto& area = r->Capture();
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 150);
    EXPECT_EQ(area.bottom, 120);
    EXPECT_EQ(Text(r, 27), "150x120");
    EXPECT_TRUE(::IsWindowEnabled(sky->m_hWnd));

    const struct {
        DWORD compressor;
        const char* codec;
    } kinds[] = {{0, "rawvideo"}, {kFourccMJPG, "mjpeg"}};
    for (const auto& kind : kinds) {
        const std::string path = std::string(QUORVANE_BINARY_DIR) + "/movie_" + kind.codec + ".avi";
        r->m_compression.fccHandler = kind.compressor;
        r->m_compression.dwQuality = 9500;
        Paint();
        SaveAs(path);
        Click(r, 11);  // record
        ASSERT_TRUE(r->FileOpen()) << kind.codec;
        // The sky windows take no input while a file is open.
        EXPECT_FALSE(::IsWindowEnabled(sky->m_hWnd));
        // Every paint of the window gives a frame (the program's own repaints too, so a
        // loaded machine may add one before the stop).
        for (int k = 0; k < 60 && r->FrameCount() < 30; ++k)
            Paint();
        const long frames = r->FrameCount();
        EXPECT_GE(frames, 30);
        EXPECT_LE(frames, 32);
        char shown[16];
        std::snprintf(shown, sizeof shown, "%05ld", frames);
        EXPECT_EQ(Text(r, 23), shown);
        EXPECT_EQ(Text(r, 21), "00003");
        const auto expected = EnginePixels(area);
        Click(r, 17);  // stop
        EXPECT_FALSE(r->FileOpen());
        EXPECT_TRUE(::IsWindowEnabled(sky->m_hWnd));
        const std::string probe = Probe(path);
        EXPECT_NE(probe.find(std::string("codec_name=") + kind.codec), std::string::npos) << probe;
        EXPECT_NE(probe.find("width=150"), std::string::npos) << probe;
        EXPECT_NE(probe.find("height=120"), std::string::npos) << probe;
        EXPECT_NE(probe.find("r_frame_rate=10/1"), std::string::npos) << probe;
        EXPECT_NE(probe.find("nb_read_frames=" + std::to_string(frames)), std::string::npos) << probe;
        // The last frame is the engine's picture of the area (JPEG within its error).
        const auto decoded = testsupport::DecodeFrame(path, static_cast<int>(frames) - 1);
        ASSERT_EQ(decoded.size(), expected.size());
        double sum = 0;
        int worst = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const int d = std::abs(decoded[i] - expected[i]);
            worst = std::max(worst, d);
            sum += d;
        }
        if (kind.compressor == 0)
            EXPECT_EQ(worst, 0);
        else
            EXPECT_LT(sum / static_cast<double>(decoded.size()), 4.0);
    }
    EXPECT_TRUE(qvwin::SaveWindowPng(sky->m_hWnd, std::string(QUORVANE_BINARY_DIR) + "/movie_recorder_sky.png"));
    EXPECT_TRUE(qvwin::SaveWindowPng(r->m_hWnd, std::string(QUORVANE_BINARY_DIR) + "/movie_recorder_panel.png"));
}

TEST_F(MovieRecorderTest, CountersPauseSingleFrameAndFiles) {
    QVGUI::CMovieRecorder* r = Open(320, 240);
    ASSERT_NE(r, nullptr);
    // A larger window: the first area is 200 x 200.
    EXPECT_EQ(r->Capture().right - r->Capture().left, 200);
    EXPECT_EQ(r->Capture().bottom - r->Capture().top, 200);

    // Stopping with no frame written leaves no file behind.
    const std::string empty = std::string(QUORVANE_BINARY_DIR) + "/movie_empty.avi";
    SaveAs(empty);
    Click(r, 11);
    ASSERT_TRUE(r->FileOpen());
    Click(r, 17);
    EXPECT_FALSE(std::filesystem::exists(empty));

    // An existing file is replaced; pause writes nothing, single frame one.
    const std::string path = std::string(QUORVANE_BINARY_DIR) + "/movie_counters.avi";
    {
        std::ofstream junk(path);
        junk << "not a movie";
    }
    r->m_options[QVGUI::CMovieRecorder::kRate] = 25;
    Paint();
    // The engine may still owe the window a picture (drawn on its own thread): let it come
    // before the file opens, so that only the paints below make frames.
    for (int k = 0; k < 25; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        qvwin::PumpMessages();
    }
    SaveAs(path);
    Click(r, 11);
    ASSERT_TRUE(r->FileOpen());
    Paint();
    Paint();
    EXPECT_EQ(r->FrameCount(), 2);
    auto* pause = dynamic_cast<QVGUI::ImageButton*>(r->FindControl(13));
    ASSERT_NE(pause, nullptr);
    pause->SetPressed();
    Click(r, 13);
    EXPECT_FALSE(r->Recording());
    Paint();
    EXPECT_EQ(r->FrameCount(), 2);
    for (int k = 0; k < 98; ++k)
        Click(r, 15);
    EXPECT_EQ(r->FrameCount(), 100);
    // 100 frames at 25 per second.
    EXPECT_EQ(Text(r, 21), "00004");
    EXPECT_EQ(Text(r, 23), "00100");
    pause->SetNormal();
    Click(r, 13);
    EXPECT_TRUE(r->Recording());
    Click(r, 17);
    const std::string probe = Probe(path);
    EXPECT_NE(probe.find("nb_read_frames=100"), std::string::npos) << probe;
    EXPECT_NE(probe.find("r_frame_rate=25/1"), std::string::npos) << probe;
    std::remove(path.c_str());

    // A file that cannot be made: the message, no file open, the buttons as before.
    SaveAs("/nonexistent-folder/movie.avi");
    boxes.clear();
    Click(r, 11);
    EXPECT_FALSE(r->FileOpen());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "File open error");
}

TEST_F(MovieRecorderTest, OptionsPlaceTheAreaAndNameTheCompressor) {
    QVGUI::CMovieRecorder* r = Open(320, 240);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(QVGUI::CMovieRecOpts::CompressorName(0), "Full frame (uncompressed)");
    EXPECT_EQ(QVGUI::CMovieRecOpts::CompressorName(mmioFOURCC('x', 'y', 'z', 'w')), "Full frame (uncompressed)");
    EXPECT_EQ(QVGUI::CMovieRecOpts::CompressorName(kFourccMJPG), "Motion JPEG");

    // The options: the left value alone moves the area and keeps its width; past the
    // window's edge the area is moved back inside; a tiny area is 8 x 8 at least. The area
    // window's frame (caption and border) stays inside the sky window too: an area asked
    // nearer the top or left edge than the frame's width lies just inside it.
    RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frame, QVGUI::CMovieRectWnd::kStyle, FALSE, 0);
    ASSERT_LT(frame.top, frame.left) << "a caption above the area";
    const long before[6] = {r->m_options[0], r->m_options[1], r->m_options[2], r->m_options[3], 0, 10};
    const long width = before[2] - before[0];
    const struct {
        long left, top, right, bottom;
        long wantLeft, wantTop, wantWidth, wantHeight;
    } cases[] = {
        {30, 20, 30 + width, 20 + 100, 30, 20, width, 100},
        {300, 10, 300 + 100, 110, -1, 10, 100, 100},
        {5, 5, 6, 6, 5, 5, 8, 8},
    };
    for (const auto& c : cases) {
        r->m_options[0] = c.left;
        r->m_options[1] = c.top;
        r->m_options[2] = c.right;
        r->m_options[3] = c.bottom;
        r->ApplyOptions();
        qvwin::PumpMessages();
        const auto& a = r->Capture();
        EXPECT_EQ(a.right - a.left, c.wantWidth) << c.left;
        EXPECT_EQ(a.bottom - a.top, c.wantHeight) << c.left;
        EXPECT_LE(a.right, 320) << c.left;
        if (c.wantLeft >= 0) {
            EXPECT_EQ(a.left, std::max(c.wantLeft, -frame.left)) << c.left;
        } else {
            EXPECT_EQ(a.right, 320 - frame.right) << "moved back inside with its frame";
        }
        EXPECT_EQ(a.top, std::max(c.wantTop, -frame.top)) << c.left;
        EXPECT_EQ(r->Capture().left, static_cast<std::uint16_t>(r->m_options[0]));
    }
}

TEST_F(MovieRecorderTest, TheDialogsEditsAndItsCancel) {
    QVGUI::CMovieRecorder* r = Open(320, 240);
    ASSERT_NE(r, nullptr);
    const long words[6] = {10, 20, 110, 70, 0, 10};
    // The dialog is driven from its own modal loop: a timer message reaches the content.
    for (const bool ok : {false, true}) {
        QVGUI::CMovieRecOptsDlg dialog(r, "media:layouts:MovieRecOpts.ldf", nullptr, 0, 148, words);
        r->m_compression.fccHandler = 0;
        bool seen = false;
        std::string name;
        // The idle hook answers from inside the dialog's modal loop once the content exists.
        auto driver = [&]() -> bool {
            auto* content = dynamic_cast<QVGUI::CMovieRecOpts*>(dialog.GetContent());
            if (content == nullptr || seen)
                return false;
            seen = true;
            CString t;
            content->FindControl(12)->GetWindowText(t);
            EXPECT_EQ(std::string(t), "100");
            content->FindControl(17)->GetWindowText(t);
            EXPECT_EQ(std::string(t), " 10");
            content->FindControl(22)->GetWindowText(t);
            name = static_cast<const char*>(t);
            content->FindControl(17)->SetWindowText("40");
            content->FindControl(24)->SetWindowText("0");
            content->m_options.fccHandler = kFourccMJPG;
            content->SendMessage(WM_COMMAND, ok ? 36 : 35, 0);
            return true;
        };
        qvwin::SetIdleHook(driver);
        const INT_PTR result = dialog.DoModal();
        qvwin::SetIdleHook(nullptr);
        EXPECT_TRUE(seen);
        EXPECT_EQ(name, "Full frame (uncompressed)");
        long out[6];
        dialog.GetOptions(out);
        if (!ok) {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(std::vector<long>(out, out + 6), std::vector<long>(words, words + 6));
            EXPECT_EQ(r->m_compression.fccHandler, 0u);
        } else {
            EXPECT_EQ(result, IDOK);
            // The left edit alone moved the rectangle and kept its width; the rate is 1 at least.
            EXPECT_EQ(std::vector<long>(out, out + 6), (std::vector<long>{40, 20, 140, 70, 0, 1}));
            EXPECT_EQ(r->m_compression.fccHandler, kFourccMJPG);
        }
    }
}

}  // namespace
