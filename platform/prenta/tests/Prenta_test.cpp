// Prenta: colours by object kind, and symbols drawn only into the device context given.
#include <gtest/gtest.h>

#include "Prenta.h"
#include "win/display.h"

// The checks depend on state kept between calls: Print_InitData sets where later drawing goes, and
// the label count grows until Print_Start clears it.
TEST(Prenta, ColoursByKindAndSymbolsIntoTheGivenContext) {
    const struct {
        long id;
        COLORREF colour;
    } colours[] = {{0, RGB(0, 0, 0)}, {89, RGB(0, 0, 0)}, {12, RGB(0x90, 0x10, 0x10)}, {19, RGB(0x90, 0x10, 0x10)},
                   {50, RGB(0x10, 0x70, 0x20)}, {55, RGB(0x80, 0x10, 0x80)}, {60, RGB(0x10, 0x30, 0xA0)},
                   {64, RGB(0x80, 0x50, 0x20)}, {30, RGB(0x00, 0x70, 0x80)}};
    for (const auto& c : colours)
        EXPECT_EQ(Print_GetColor(0, 66, c.id), c.colour) << c.id;
    // The same id 12 turns black when the second argument is 65, so the colour hangs on that
    // argument too.
    EXPECT_EQ(Print_GetColor(0, 65, 12), RGB(0, 0, 0));

    PrintDataRecord none;
    ASSERT_EQ(Print_InitData(&none), 1);
    Print_Start();
    Print_DrawLabel(10, 10, 0, 20, 0, 1);
    EXPECT_EQ(Print_LabelCount(), 0) << "no device context: nothing drawn";
    EXPECT_EQ(Print_InitData(nullptr), 0);

    HDC hdc = qvwin::CreateImageDC(100, 60);
    CDC dc;
    dc.Attach(hdc);
    PrintDataRecord r;
    r.dc = &dc;
    Print_InitData(&r);
    // A star disc of 20 at (20, 30); a planet symbol at (70, 30).
    Print_DrawLabel(20, 30, 0, 20, 0, 1);
    Print_DrawLabel(70, 30, Print_GetColor(0, 66, 13), 30, 13, 1);
    EXPECT_EQ(Print_LabelCount(), 2);
    EXPECT_EQ(dc.GetPixel(20, 30), RGB(0, 0, 0));
    // 15 below the centre is white, as a disc 20 across reaches 10 from its centre.
    EXPECT_EQ(dc.GetPixel(20, 45), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(70, 30), RGB(0x90, 0x10, 0x10));
    EXPECT_EQ(dc.GetPixel(45, 30), RGB(255, 255, 255));
    Print_Start();
    EXPECT_EQ(Print_LabelCount(), 0);
    // An empty record goes in before dc is deleted, so that later drawing does not reach a context
    // that is gone.
    PrintDataRecord cleared;
    Print_InitData(&cleared);
    dc.DeleteDC();
}
