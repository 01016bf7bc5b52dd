// The plain drawing of a document: a picture of the evening sky over Greenwich, left in the
// build folder as a PNG and checked on its pixels; the DIB section behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CmdIds.h"
#include "DocManager.h"
#include "EngineRecorder.h"
#include "PlainPicture.h"
#include "QuorvanePath.h"
#include "SkyDocument.h"
#include "ephemix.h"
#include "win/win32.h"

namespace QvDoc {
namespace {

using CmdDisp::TCmdData;

constexpr double kDeg = M_PI / 180.0;

TEST(DibSection, BitsAreThePixelsOfTheBitmapTopRowFirst) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 5;
    info.bmiHeader.biHeight = -3;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    ASSERT_NE(bits, nullptr);
    auto* px = static_cast<std::uint32_t*>(bits);
    EXPECT_EQ(px[0], 0u);  // black at first
    px[1 * 5 + 2] = 0x00FF8040;  // row 1, column 2
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0xFF, 0x80, 0x40));
    // GDI drawing lands in the same memory.
    SetPixel(dc, 4, 2, RGB(1, 2, 3));
    EXPECT_EQ(px[2 * 5 + 4] & 0x00FFFFFFu, 0x00010203u);  // the top byte is not a colour
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    // Formats it does not keep.
    info.bmiHeader.biHeight = 3;  // bottom-up
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    info.bmiHeader.biHeight = -3;
    info.bmiHeader.biBitCount = 24;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

// One sky window of w × h on the engine, painted into a bitmap of its size.
class PlainDrawing : public ::testing::Test {
public:
    void Open(int width, int height) {
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        manager = std::make_unique<DocManager>(&app);
        TCmdData<CmdDisp::IOData> io(CmdDisp::IOData{nullptr, 1, nullptr});
        app.Run(CmdDisp::CmdCreateDocument, 4, &io, 0);
        id = manager->DocumentIds().front();
        CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(id), &window);
        app.Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0);
        app.DeferredRun(CmdDisp::CmdSetViewRect, 24, new TCmdData<tRect<long>>({width, height, 1920, 1080}), id << 16,
                        0);
        dc = CreateCompatibleDC(nullptr);
        target = CreateCompatibleBitmap(nullptr, width, height);
        old = SelectObject(dc, target);
    }
    void TearDown() override {
        if (dc == nullptr)
            return;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(target);
    }
    void Paint() { app.DeferredRun(CmdDisp::CmdPaint, 12, new TCmdData<HDC__*>(dc), id << 16, 0); }
    // Sends an engine request for this window, as a panel does.
    void Send(unsigned long inner, CmdDisp::CmdData* payload) {
        auto* env = new CmdDisp::Command(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(id), payload);
        app.Run(CmdDisp::CmdEngineRequest, 4, env, 0);
        delete env;
    }
    // 2000-01-01 21:00 UT over Greenwich, looking south-east at 30° altitude: a dark sky with
    // Orion up. Every picture here is of this night, never of the hour the test runs.
    void LookAtTheEveningSky() {
        long day;
        double fraction;
        DJ(&day, &fraction, 2000, 1, 1, 21, 0, 0.0);
        Send(CmdDisp::CmdSetDate, new TCmdData<Facetra::Date>({day, fraction, 1, 0}));
        SphViewCoor dir;
        dir.lon = 150 * kDeg;
        dir.lat = 30 * kDeg;
        dir.third = 0;
        dir.frame = 1;
        Send(CmdDisp::CmdSetViewDirection, new TCmdData<SphViewCoor>(dir));
        Send(CmdDisp::CmdLocationRequest, new TCmdData<char*>(const_cast<char*>("Greenwich")));
    }

    Testing::Recorder app, window;
    std::unique_ptr<DocManager> manager;
    long id = 0;
    HDC dc = nullptr;
    HBITMAP target = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(PlainDrawing, TheEveningSkyOverGreenwichHasStarsGridHorizonAndText) {
    const int w = 960, h = 600;
    Open(w, h);
    LookAtTheEveningSky();

    Paint();
    const std::string png = std::string(QUORVANE_BUILD_DIR) + "/plain_sky.png";
    EXPECT_TRUE(qvwin::SaveBitmapPng(target, png)) << png;

    int white = 0, grid = 0, horizon = 0, text = 0, black = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            if (r > 200 && g > 200 && b > 200)
                ++white;
            else if (b > r && b > g && b > 40)
                ++grid;
            else if (g > r && g > b && g > 60)
                ++horizon;
            else if (r > 60 && g > 60 && b < r && x < 320 && y < 80)
                ++text;
            else if (c == 0)
                ++black;
        }
    EXPECT_GT(white, 30);     // bright stars
    EXPECT_GT(grid, 500);     // alt-azimuth grid lines
    EXPECT_GT(horizon, 300);  // the horizon crosses the lower part
    EXPECT_GT(text, 50);      // the text block
    EXPECT_GT(black, w * h / 2);
    // Betelgeuse (HIP 27989) is drawn, and a click on it lists it.
    const auto& picks = const_cast<PlainPicture*>(manager->Document(id)->Picture())->Picks();
    const PlainPicture::PickEntry* betelgeuse = nullptr;
    for (const auto& e : picks)
        if (e.id.number == 27989)
            betelgeuse = &e;
    ASSERT_NE(betelgeuse, nullptr);
    window.log.clear();
    Send(CmdDisp::CmdClickPoint, new TCmdData<tPoint<long>>({std::lround(betelgeuse->x), std::lround(betelgeuse->y)}));
    EXPECT_EQ(window.Of(147).size(), 1u);
    EXPECT_GE(window.lastListCount, 1);
}

// Counts the pixels of a picture by kind: white (stars), text-coloured in the text corner.
struct Census {
    int white = 0, text = 0, grey = 0;
};

Census Count(const PlainPicture& pic) {
    Census c;
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x) {
            const std::uint32_t p = pic.Bits()[static_cast<std::size_t>(y) * pic.Width() + x] & 0xFFFFFF;
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r > 200 && g > 200 && b > 200)
                ++c.white;
            else if (r > 60 && g > 60 && b < r && x < 320 && y < 80)
                ++c.text;
            if (r > 0 && r < 255 && r == g && g == b)
                ++c.grey;
        }
    return c;
}

TEST_F(PlainDrawing, ViewOptionsAndTheGraphicsModeChangeThePicture) {
    Open(640, 400);
    LookAtTheEveningSky();
    // Variable stars unmarked: their rings are drawn in a flat grey that the census below would
    // take for the grey of smoothed edges.
    {
        ViewSettings& s = manager->Document(id)->Settings();
        const unsigned long previous = s.SetCurSection(Facetra::FourCC("star"));
        const unsigned char off = 0;
        ASSERT_TRUE(s.SetFieldItem("ShowVariable", &off, 0));
        s.SetCurSection(previous);
    }
    auto paint = [&] {
        Paint();
        return Count(*manager->Document(id)->Picture());
    };
    const Census all = paint();
    EXPECT_GT(all.white, 0);
    EXPECT_GT(all.text, 0);
    EXPECT_GT(all.grey, 0);  // antialiased star edges
    ViewSettings& settings = manager->Document(id)->Settings();
    settings.SetOption(Facetra::FourCC("star"), 0);
    settings.SetOption(Facetra::FourCC("stif"), 0);
    // The real sky's other named layers go too, so no label can fall into the text corner.
    using Facetra::FourCC;
    for (const auto code : {FourCC("cnst"), FourCC("clst"), FourCC("nebu"), FourCC("gala"), FourCC("dsnv"),
                            FourCC("sun_"), FourCC("plnt"), FourCC("moon")})
        settings.SetOption(code, 0);
    app.DeferredRun(CmdDisp::CmdRefreshView, 12, new TCmdData<long>(0), id << 16,
                    0);  // what the sky window sends after a toggle
    const Census bare = paint();
    EXPECT_EQ(bare.white, 0);
    EXPECT_EQ(bare.text, 0);
    settings.SetOption(Facetra::FourCC("star"), 1);
    manager->InitGraphEngine(2, 40, 63456);
    const Census plain = paint();
    EXPECT_GT(plain.white, 0);
    EXPECT_EQ(plain.grey, 0);  // no smoothing in mode 2
}

}  // namespace
}  // namespace QvDoc
