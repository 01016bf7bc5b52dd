// Resources: scripts with strings, bitmaps, dialog templates and menus; bad lines are
// reported and skipped; BMP files are decoded pixel by pixel; the program's own folder
// holds the panel background bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "win/win32.h"

namespace {

namespace fs = std::filesystem;

// Appends v low byte first whatever the host's byte order, as BMP files store their numbers: 54
// becomes 36 00 00 00 in hex.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// The two-byte counterpart of Put32, also low byte first: 24 becomes 18 00 in hex.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

// A 3 x 2 BMP of 24 bits, bottom-up, rows padded to 4 bytes: the picture is
//   row 0: red   green  blue
//   row 1: white black  grey
std::string SmallBmp() {
  // Colours are listed here as red, green, blue; the loop below turns them round for the file.
  const uint8_t rows[2][3][3] = {{{255, 255, 255}, {0, 0, 0}, {128, 128, 128}},  // bottom row first
                                 {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
  std::string pixels;
  for (const auto& row : rows) {
    // A 24-bit BMP stores each pixel as blue, green, red, so the components go out in the order 2,
    // 1, 0.
    for (const auto& p : row) pixels += {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
    pixels.append(3, '\0');  // 9 bytes padded to 12
  }
  std::string f = "BM";
  // The file size: 14 bytes of file header, 40 of info header and 2 rows of 12 bytes, so 54 + 24 =
  // 78.
  Put32(f, static_cast<uint32_t>(54 + pixels.size()));
  Put32(f, 0);
  // The offset of the first pixel byte. There is no palette at 24 bits, so the pixels follow the
  // two headers directly.
  Put32(f, 54);
  Put32(f, 40);
  // Width starts at byte 18, height at 22 and the bit depth at 28. MalformedBitmapFilesAreRefused
  // patches bytes at these offsets, so a change in the order of the fields must be carried over
  // there.
  Put32(f, 3);
  Put32(f, 2);
  Put16(f, 1);
  Put16(f, 24);
  Put32(f, 0);
  Put32(f, static_cast<uint32_t>(pixels.size()));
  Put32(f, 2835);
  Put32(f, 2835);
  Put32(f, 0);
  Put32(f, 0);
  return f + pixels;
}

// Gives each test an empty folder to write scripts and pictures into. The folder that resources
// come from is a setting outside the fixture: a test writes its files, calls SetResourceFolder,
// then LoadResources, and only then looks anything up. Tests that call LoadBitmapFile with a full
// path need neither of those calls.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of each test's own: ctest runs the tests side by side, each in its process.
    dir_ = fs::path(QUORVANE_TEST_BINARY_DIR) /
           (std::string("resources_fixture_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // TearDown leaves the files on disk, so a script from an earlier run would still be here and
    // be loaded with the new ones.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "pictures");
  }
  // Points the setting back at the program's own resources, without loading them.
  void TearDown() override { qvwin::SetResourceFolder(std::string(QUORVANE_SOURCE_DIR) + "/quorvane/res"); }
  // Binary mode and the string's own length keep NULs and line ends exactly as given. The stream
  // creates no folders, which is why SetUp makes "pictures" beforehand.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  fs::path dir_;
};

TEST_F(ResourcesTest, ScriptsGiveStringsBitmapsDialogsAndMenus) {
  // The BITMAP line of b.qrc names this file by a path relative to the resource folder.
  Write("pictures/small.bmp", SmallBmp());
  // The doubled backslashes leave \t, \" and \xE9 as escapes in the script itself, so it is the
  // script reader that has to decode them. The checks below cover statements from both scripts
  // after a single LoadResources call.
  Write("b.qrc",
        "# second script\n"
        "STRING 7 \"Tab\\there \\\"quoted\\\" \\xE9\"\n"
        "BITMAP 135 \"pictures/small.bmp\"\n"
        "ACCELERATORS 128\n"
        "  VKEY P 57607 CONTROL\n"
        "  VKEY F5 32775\n"
        "  KEY \"?\" 57664\n"
        "END\n"
        "MENU 128\n"
        "  POPUP \"&File\"\n"
        "    ITEM 57607 \"&Print...\\tCtrl+P\"\n"
        "    SEPARATOR\n"
        "    ITEM 57665 \"E&xit\" GRAYED\n"
        "  END\n"
        "END\n");
  Write("a.qrc",
        "STRING 1 \"Quorvane\"   # a comment\n"
        "DIALOG 145 \"Magnitude\" 10 20 300 200 STYLE WS_POPUP|WS_CAPTION|DS_CENTER FONT \"Arial\" 9\n"
        "  CONTROL BUTTON 1 \"OK\" 10 150 80 24 STYLE BS_DEFPUSHBUTTON|WS_TABSTOP\n"
        "  CONTROL STATIC -1 \"Limit:\" 10 10 60 16\n"
        "END\n");
  qvwin::SetResourceFolder(dir_.string());
  EXPECT_TRUE(qvwin::LoadResources());
  char buf[64];
  // The length returned leaves out the terminating NUL. With the 4-byte buffer further down, 3
  // characters and the NUL fit, so the result is 3.
  EXPECT_EQ(LoadString(nullptr, 1, buf, sizeof buf), 8);
  EXPECT_STREQ(buf, "Quorvane");
  LoadString(nullptr, 7, buf, sizeof buf);
  EXPECT_STREQ(buf, "Tab\there \"quoted\" \xE9");
  EXPECT_EQ(LoadString(nullptr, 99, buf, sizeof buf), 0) << "a missing string";
  EXPECT_EQ(LoadString(nullptr, 1, buf, 4), 3) << "cut to the buffer";

  const qvwin::DialogTemplate* d = qvwin::FindDialogTemplate(145);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->caption, "Magnitude");
  EXPECT_EQ(d->cx, 300);
  EXPECT_EQ(d->style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_CENTER));
  EXPECT_EQ(d->fontFace, "Arial");
  ASSERT_EQ(d->items.size(), 2u);
  EXPECT_EQ(d->items[0].className, "BUTTON");
  EXPECT_EQ(d->items[0].style, static_cast<DWORD>(BS_DEFPUSHBUTTON | WS_TABSTOP));
  // A control may have the id -1, as is usual for labels nobody looks up, although a resource
  // number may not be negative.
  EXPECT_EQ(d->items[1].id, -1);

  HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(128));
  ASSERT_NE(menu, nullptr);
  HMENU file = GetSubMenu(menu, 0);
  // The separator counts as an item, so the positions are 0 for Print, 1 for the separator and 2
  // for Exit.
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 57607u);
  GetMenuString(file, 57607, buf, sizeof buf, MF_BYCOMMAND);
  EXPECT_STREQ(buf, "&Print...\tCtrl+P");
  EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(GetMenuState(menu, 57665, MF_BYCOMMAND) & MF_GRAYED) << "found in the pop-up by command id";
  // This destroys the pop-up as well, so the handle in file must not be used afterwards.
  DestroyMenu(menu);

  const std::vector<ACCEL>* keys = qvwin::FindAccelerators(128);
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->size(), 3u);
  // VKEY sets FVIRTKEY and the word CONTROL adds FCONTROL; a KEY line, checked below, sets neither
  // and holds a plain character.
  EXPECT_EQ((*keys)[0].fVirt, FVIRTKEY | FCONTROL);
  // The virtual-key code of a letter is its capital in ASCII.
  EXPECT_EQ((*keys)[0].key, 'P');
  EXPECT_EQ((*keys)[1].key, VK_F5);
  EXPECT_EQ((*keys)[2].fVirt, 0) << "a character key";
  EXPECT_EQ((*keys)[2].cmd, 57664);

  HBITMAP bm = LoadBitmap(nullptr, MAKEINTRESOURCE(135));
  ASSERT_NE(bm, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bm);
  struct Px {
    int x, y;
    COLORREF c;
  };
  // Listed top row first, while SmallBmp writes the bottom row first. Six different colours make a
  // flipped picture, swapped red and blue or a miscounted row padding show up as a wrong pixel.
  const Px want[] = {{0, 0, RGB(255, 0, 0)},     {1, 0, RGB(0, 255, 0)}, {2, 0, RGB(0, 0, 255)},
                     {0, 1, RGB(255, 255, 255)}, {1, 1, RGB(0, 0, 0)},   {2, 1, RGB(128, 128, 128)}};
  for (const Px& p : want) EXPECT_EQ(GetPixel(dc, p.x, p.y), p.c) << p.x << "," << p.y;
  // The bitmap is still selected into the DC, and Win32 does not delete a selected bitmap, so the
  // DC goes first.
  DeleteDC(dc);
  DeleteObject(bm);
}

TEST_F(ResourcesTest, BadLinesAreReportedAndTheRestKept) {
  Write("bad.qrc",
        "STRING 1 \"kept\"\n"
        "STRING x \"no number\"\n"
        "STRING 2 \"unterminated\n"
        "WIDGET 3\n"
        "DIALOG 10 \"d\" 0 0 10 10 STYLE WS_NOTHING\n"
        "STRING 3 \"also kept\"\n"
        "MENU 5\n"
        "  ITEM 1 \"open menu without END\"\n");
  qvwin::SetResourceFolder(dir_.string());
  EXPECT_FALSE(qvwin::LoadResources());
  auto errors = qvwin::ReadResourceErrors();
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("bad.qrc:2:"), std::string::npos) << errors[0];
  EXPECT_NE(errors[3].find("WS_NOTHING"), std::string::npos) << errors[3];
  EXPECT_NE(errors[4].find("missing END"), std::string::npos) << errors[4];
  EXPECT_STREQ(qvwin::FindString(1), "kept");
  EXPECT_STREQ(qvwin::FindString(3), "also kept");
  EXPECT_EQ(qvwin::FindDialogTemplate(10), nullptr);
  // A menu without its END is dropped whole, not kept with the items read so far.
  EXPECT_EQ(qvwin::FindMenuTemplate(5), nullptr);
}

// Resources are found again by a 16-bit number: a number outside 0..65535, or one too long to
// read at all, is refused on its line instead of being kept under a number that wraps.
TEST_F(ResourcesTest, NumbersOutsideTheResourceRangeAreRefused) {
  Write("ids.qrc",
        "MENU 88888888888888888888888888888100\n"
        "MENU 65536\n"
        "ACCELERATORS -1\n"
        "DIALOG 70000 \"d\" 0 0 10 10\n"
        "DIALOG 11 \"d\" 0 0 99999999999 10\n"
        "STRING 99999999999999999999 \"s\"\n"
        "MENU 7\n"
        "  ITEM 70000 \"too far\"\n"
        "  ITEM 65535 \"last\"\n"
        "END\n");
  qvwin::SetResourceFolder(dir_.string());
  EXPECT_FALSE(qvwin::LoadResources());
  const auto errors = qvwin::ReadResourceErrors();
  ASSERT_EQ(errors.size(), 7u);
  // Since each of the first six lines fails once, error number line - 1 belongs to that line.
  for (int line = 1; line <= 6; ++line)
    EXPECT_NE(errors[line - 1].find("ids.qrc:" + std::to_string(line) + ":"), std::string::npos) << errors[line - 1];
  EXPECT_NE(errors[0].find("MENU <id 0..65535>"), std::string::npos) << errors[0];
  EXPECT_NE(errors[6].find("ids.qrc:8:"), std::string::npos) << errors[6];
  // These are the numbers under which a wrapped id would turn up: -1 becomes 65535, 65536 becomes
  // 0 and 70000 becomes 4464. Dialog 11 has a valid id but must be missing because of its width.
  for (const int id : {-1, 65535, 65536 & 0xFFFF, 70000 & 0xFFFF, 11}) {
    EXPECT_EQ(qvwin::FindDialogTemplate(id), nullptr) << id;
    EXPECT_EQ(qvwin::FindAccelerators(id), nullptr) << id;
  }
  EXPECT_EQ(qvwin::FindMenuTemplate(-1), nullptr);
  EXPECT_EQ(qvwin::FindMenuTemplate(0), nullptr);
  const qvwin::MenuTemplate* menu = qvwin::FindMenuTemplate(7);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 1u);
  // The largest number allowed is kept as it is, and as an unsigned value, not as -1.
  EXPECT_EQ(menu->items[0].id, 65535u);
  HMENU built = LoadMenu(nullptr, MAKEINTRESOURCE(7));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(GetMenuItemCount(built), 1);
  DestroyMenu(built);
}

TEST_F(ResourcesTest, MalformedBitmapFilesAreRefused) {
  std::string good = SmallBmp();
  struct Row {
    const char* what;
    std::string bytes;
  };
  // 60 bytes are the 54 of the headers and 6 of the 24 pixel bytes, so the cut falls inside the
  // first row.
  std::string hugeWidth = good, truncated = good.substr(0, 60), badDepth = good;
  // The four width bytes, low byte first, give 0x7FFFFFFF, the largest positive 32-bit number;
  // multiplying it by 3 bytes per pixel no longer fits in 32 bits.
  hugeWidth[18] = '\xFF', hugeWidth[19] = '\xFF', hugeWidth[20] = '\xFF', hugeWidth[21] = '\x7F';
  badDepth[28] = 7;
  const Row rows[] = {{"huge width", hugeWidth}, {"truncated pixels", truncated}, {"7 bits per pixel", badDepth},
                      {"empty file", ""},        {"not a bitmap", "hello"}};
  for (const Row& r : rows) {
    // Each round overwrites the same file, since opening the stream for output truncates it.
    Write("x.bmp", r.bytes);
    EXPECT_EQ(qvwin::LoadBitmapFile((dir_ / "x.bmp").string()), nullptr) << r.what;
  }
  EXPECT_EQ(qvwin::LoadBitmapFile((dir_ / "missing.bmp").string()), nullptr);
}

// A picture beyond 8192 x 8192 pixels' worth is refused before it is decoded: a 1-bit BMP
// of 8 MB would otherwise grow to a quarter of a gigabyte, a PNG header can claim gigabytes.
TEST_F(ResourcesTest, BitmapsBeyondThePixelLimitAreRefused) {
  auto oneBit = [](uint32_t width, uint32_t height) {
    // Rows of one-bit pixels are rounded up to whole 32-bit words: 8192 pixels take 256 words, or
    // 1024 bytes, and 1 pixel would take 4 bytes.
    const uint32_t rowBytes = (width + 31) / 32 * 4;
    std::string f = "BM";
    // 62 is the 54 bytes of headers and the 8 bytes of the two-colour palette.
    Put32(f, 62 + rowBytes * height);
    Put32(f, 0);
    Put32(f, 62);
    Put32(f, 40);
    Put32(f, width);
    Put32(f, height);
    // The length is passed because the literal holds NULs, at which the string would otherwise
    // end; the palette below needs the same.
    f += std::string("\x01\x00\x01\x00", 4);  // one plane, one bit per pixel
    for (int k = 0; k < 6; ++k) Put32(f, 0);
    f += std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);  // palette: black, white
    f.append(std::size_t(rowBytes) * height, '\x55');
    return f;
  };
  // One row too many: 8192 x 8193 is 67,117,056 pixels against a limit of 67,108,864.
  Write("wide.bmp", oneBit(8192, 8193));
  EXPECT_EQ(qvwin::LoadBitmapFile((dir_ / "wide.bmp").string()), nullptr);
  // The same kind of file with 16,777,216 pixels loads, which shows that the wide one is refused
  // for its size and not for its format.
  Write("fits.bmp", oneBit(4096, 4096));
  HBITMAP fits = qvwin::LoadBitmapFile((dir_ / "fits.bmp").string());
  EXPECT_NE(fits, nullptr);
  DeleteObject(fits);
  // A PNG whose header claims 100000 x 100000 pixels.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x02\0\0\0", 29);
  // These 29 bytes are the 8-byte signature, the chunk's length and type, and its 13 bytes of
  // data; 00 01 86 A0 is 100000, once for the width and once for the height.
  Write("huge.png", png);
  EXPECT_EQ(qvwin::LoadBitmapFile((dir_ / "huge.png").string()), nullptr);
}

// POPUPs nested beyond 32 levels: a clear error, the menu is not kept, nothing else is lost
// and nothing overflows (300,000 levels once did).
TEST_F(ResourcesTest, MenusNestedTooDeepAreRefused) {
  std::string script = "MENU 7\n";
  for (int k = 0; k < 300000; ++k) script += "POPUP \"p\"\n";
  script += "ITEM 1 \"deep\"\n";
  for (int k = 0; k < 300000; ++k) script += "END\n";
  // The first END closes MENU 7 itself, after one END for each POPUP. MENU 8 is built the same way
  // at exactly the limit: 32 pop-ups and 33 ENDs.
  script += "END\nMENU 8\n";
  for (int k = 0; k < 32; ++k) script += "POPUP \"p\"\n";
  script += "ITEM 1 \"deep enough\"\n";
  for (int k = 0; k < 33; ++k) script += "END\n";
  script += "STRING 9 \"after\"\n";
  Write("deep.qrc", script);
  qvwin::SetResourceFolder(dir_.string());
  EXPECT_FALSE(qvwin::LoadResources());
  const auto errors = qvwin::ReadResourceErrors();
  // One error for the whole menu, not one for each level or each END left over. To find MENU 8 and
  // STRING 9 afterwards, the reader has to keep matching POPUPs with ENDs while it skips.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("deeper than 32 levels"), std::string::npos) << errors[0];
  EXPECT_EQ(qvwin::FindMenuTemplate(7), nullptr);
  ASSERT_NE(qvwin::FindMenuTemplate(8), nullptr);
  EXPECT_STREQ(qvwin::FindString(9), "after");
}

// Raw data: by name (any case) or number, bytes as written (NULs included), found with the
// RT_RCDATA type only; a later script's data of the same name replaces the earlier one.
TEST_F(ResourcesTest, DataStatementsGiveRawBytes) {
  Write("a.qrc",
        "DATA \"Table\" \"ab\\x00c\\xFF\"\n"
        "DATA 12 \"twelve\"\n"
        "DATA \"Twice\" \"first\"\n"
        "DATA \"NoBytes\"\n"
        "DATA 70000 \"too big\"\n");
  // Differs from the name in a.qrc by case alone, so it replaces that entry and FindData("TWICE")
  // gives "second".
  Write("b.qrc", "DATA \"twice\" \"second\"\n");
  qvwin::SetResourceFolder(dir_.string());
  EXPECT_FALSE(qvwin::LoadResources());
  ASSERT_EQ(qvwin::ReadResourceErrors().size(), 2u);
  EXPECT_NE(qvwin::ReadResourceErrors()[0].find("a.qrc:4: expected: DATA"), std::string::npos) << qvwin::ReadResourceErrors()[0];
  HRSRC table = FindResource(nullptr, "TABLE", RT_RCDATA);
  ASSERT_NE(table, nullptr);
  // a, b, NUL, c and FF: the size counts the NUL inside the data and no terminator after it.
  ASSERT_EQ(SizeofResource(nullptr, table), 5u);
  EXPECT_EQ(std::memcmp(LockResource(LoadResource(nullptr, table)), "ab\0c\xFF", 5), 0);
  HRSRC twelve = FindResource(nullptr, MAKEINTRESOURCE(12), RT_RCDATA);
  ASSERT_NE(twelve, nullptr);
  // The string is built from pointer and size, because raw data is not promised to end in a NUL.
  EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, twelve))), SizeofResource(nullptr, twelve)),
            "twelve");
  EXPECT_EQ(FindResource(nullptr, "#12", RT_RCDATA), twelve) << "\"#12\" names the number";
  EXPECT_EQ(FindResource(nullptr, "Table", MAKEINTRESOURCE(2)), nullptr) << "another type";
  EXPECT_EQ(FindResource(nullptr, "Absent", RT_RCDATA), nullptr);
  // Null handles give 0 and null, so the result of a failed search can be passed on to these two
  // calls.
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  EXPECT_EQ(*qvwin::FindData("TWICE"), "second");
}

// Reads the program's real scripts instead of a fixture, so one bad line in any script loaded from
// that folder makes this test fail.
TEST_F(ResourcesTest, ProgramResourcesHoldThePanelBackground) {
  qvwin::SetResourceFolder(std::string(QUORVANE_SOURCE_DIR) + "/quorvane/res");
  EXPECT_TRUE(qvwin::LoadResources()) << (qvwin::ReadResourceErrors().empty() ? "" : qvwin::ReadResourceErrors()[0]);
  HBITMAP bm = LoadBitmap(nullptr, MAKEINTRESOURCE(1000));
  ASSERT_NE(bm, nullptr);
  BITMAP info{};
  GetObject(bm, sizeof info, &info);
  EXPECT_GT(info.bmWidth, 0);
  DeleteObject(bm);
  EXPECT_NE(qvwin::FindDialogTemplate(145), nullptr) << "the magnitude-entry dialog";
  const std::string* folding = qvwin::FindData("ClearStringData");
  ASSERT_NE(folding, nullptr) << "the folding table of the searches";
  // Counts every NUL in the data, so the last text needs its own terminator too.
  EXPECT_EQ(std::count(folding->begin(), folding->end(), '\0'), 4) << "four texts, each with its NUL";
}

}  // namespace

namespace {

// A template in dialog units: its dialog and controls are laid out with the base units of
// its own font (a quarter of the average letter width across, an eighth of the height down),
// which for an 8-point sans-serif face at 96 pixels per inch are about Windows's 6 x 13; a
// template in pixels keeps its pixels; a bad UNITS word is reported.
TEST_F(ResourcesTest, DialogUnitsComeFromTheTemplatesFont) {
  Write("units.qrc",
        "DIALOG 30 \"Units\" 0 0 200 100 STYLE WS_POPUP|WS_CAPTION FONT \"MS Sans Serif\" 8 UNITS DIALOG\n"
        "  CONTROL STATIC 31 \"Label\" 8 16 60 8\n"
        "END\n"
        "DIALOG 32 \"Pixels\" 0 0 200 100 STYLE WS_POPUP|WS_CAPTION FONT \"MS Sans Serif\" 8 UNITS PIXELS\n"
        "END\n"
        "DIALOG 33 \"Bad\" 0 0 200 100 UNITS INCHES\n");
  // Chosen before any window is created, so the dialogs below need no screen.
  qvwin::SelectDisplay(qvwin::Display::headless);
  qvwin::SetResourceFolder(dir_.string());
  EXPECT_FALSE(qvwin::LoadResources());
  const auto errors = qvwin::ReadResourceErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("units.qrc:6:"), std::string::npos) << errors[0];

  const LONG base = GetDialogBaseUnits();
  // The low word is the base width and the high word the base height. The ranges below leave room
  // for the different fonts a machine may have, and later checks use the measured bx and by
  // instead of fixed pixels.
  const int bx = LOWORD(base), by = HIWORD(base);
  EXPECT_GE(bx, 5);
  EXPECT_LE(bx, 8);
  EXPECT_GE(by, 12);
  EXPECT_LE(by, 16);
  HWND units = CreateDialogParam(nullptr, MAKEINTRESOURCE(30), nullptr, nullptr, 0);
  ASSERT_NE(units, nullptr);
  RECT client{};
  GetClientRect(units, &client);
  // The template's size is that of the client area, with the caption outside it. With base units
  // of 6 x 13, 200 x 100 units become 300 x 163 pixels, as MulDiv rounds 162.5 up.
  EXPECT_EQ(client.right, MulDiv(200, bx, 4));
  EXPECT_EQ(client.bottom, MulDiv(100, by, 8));
  RECT label{};
  GetWindowRect(GetDlgItem(units, 31), &label);
  // From screen to client coordinates; the RECT is passed as its two corner points, hence the
  // count of 2.
  MapWindowPoints(nullptr, units, reinterpret_cast<POINT*>(&label), 2);
  // The label's corners in dialog units: 8 + 60 = 68 and 16 + 8 = 24.
  RECT expected{8, 16, 68, 24};
  // Converts the rectangle in place, with 6 x 13 to 12, 26, 102, 39. The two MulDiv checks below
  // then test MapDialogRect itself, as a mistake shared by it and the layout would pass the
  // comparison.
  ASSERT_TRUE(MapDialogRect(units, &expected));
  EXPECT_TRUE(EqualRect(&label, &expected)) << label.left << "," << label.top << " " << label.right << "," << label.bottom;
  EXPECT_EQ(expected.left, MulDiv(8, bx, 4));
  EXPECT_EQ(expected.bottom, MulDiv(24, by, 8));
  HWND pixels = CreateDialogParam(nullptr, MAKEINTRESOURCE(32), nullptr, nullptr, 0);
  ASSERT_NE(pixels, nullptr);
  GetClientRect(pixels, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  EXPECT_FALSE(MapDialogRect(nullptr, &expected));
  DestroyWindow(units);
  DestroyWindow(pixels);
}

}  // namespace
