// The sheet's value formatters, the spectral class code, the planet information file, the
// catalogue field access and the catalogue pages on fixture databases.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "ObjInfoTestHelpers.h"
#include "mfc/CButton.h"
#include "win/display.h"

using namespace objinfo_test;
using QVGUI::CObjInfoSheet;

namespace {

// The formatters take angles in radians, so the expected values can be written in degrees, minutes
// and seconds and multiplied by this. Right ascensions come in hours and need a further factor of
// 15.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
// The leading blank belongs to the text the sheet writes, and comparisons are exact, so it must
// stay.
const std::string kMissing = " no data";

// Keeps a catalogue database alive beside the panel, so that a sheet can be filled from a record
// made up in the test. Without a database the sheet shows what the object's kind and number alone
// give.
class SheetTest : public ObjInfoTest {
protected:
    // A panel for the object and the sheet of one page of the detailed layout (filled).
    CObjInfoSheet* PageOf(const SSO_ID& object, const char* layout, int tab, int page,
                          std::shared_ptr<Dabrisk::CatalogDB> db = nullptr) {
        // The order matters: the panel must exist before it can be given a database, and Fill
        // comes last because it writes the page's items from the record set here.
        MakePanel(object, layout);
        // Releases the database of an earlier call. A test that builds several pages therefore
        // deletes its panel first, since the old panel still points into the old database.
        database = std::move(db);
        if (database != nullptr) {
            panel->m_objectDB = database.get();
            // The record is looked up by the object's number, so the RecordBuilder must be given
            // the same number as the SSO_ID.
            panel->m_objectRecord = database->GetRecord(object.number);
        }
        return Fill(tab, page);
    }
    // The panel has only raw pointers to this database and its record; this shared pointer keeps
    // them valid while the panel is in use.
    std::shared_ptr<Dabrisk::CatalogDB> database;
};

// ---- formatters

TEST_F(SheetTest, Formatters) {
    // Mars's page serves only to get a sheet to call the formatters on; no item of the page is
    // read.
    CObjInfoSheet* s = PageOf(SSO_ID(SSO_Kind("plnt"), 4, ""), "media:layouts:OBI_More_PLN.ldf", 33302, 300);
    ASSERT_NE(s, nullptr);
    struct Case {
        std::string got, expected;
    };
    // The string literals are split after \xB0 because a hex escape would swallow a following
    // digit. The last argument of the angle formatters picks the form: 3 gives hours, so 12.5 x 15
    // degrees is 12h30m00s, and an unknown form such as 9 gives dashes. Distances are in AU, 0.1
    // still being shown in km and 5.2 not. Durations are in days: 687 / 365.25 = 1.88 years. A
    // Julian day begins at noon, so a fraction of 0.25 is 18:00.
    const Case cases[] = {
        {s->FormatShortAngle(0.0, 1), "0\xB0" "0'"},
        {s->FormatAngle(0.0, 1), ""},
        {s->FormatAngle((1 + 2 / 60.0 + 3 / 3600.0) * kDeg, 1), "1\xB0" "02'03\""},
        {s->FormatAngle((2 / 60.0 + 3 / 3600.0) * kDeg, 1), "2'03\""},
        {s->FormatAngle(3 / 3600.0 * kDeg, 1), "3\""},
        {s->FormatAngle(8.4 / 3600.0 * kDeg, 1), "8\""},  // Mars's diameter
        {s->FormatShortAngle((69 + 47 / 60.0) * kDeg, 0), "+69\xB0" "47'"},
        {s->FormatAngle((12 + 30 / 60.0) * 15 * kDeg, 3), "12h30m00s"},
        {s->FormatAngle(350.5 * kDeg, 0), "350\xB0" "30'00\""},
        {s->FormatAngle(1.0, 9), "---------"},
        {s->FormatSignedAngle(-(10 + 20 / 60.0) * kDeg, 2), "-10\xB0" "20'00\""},
        {s->FormatSignedAngle(-(5 / 60.0) * kDeg, 1), "-5'00\""},
        {s->FormatShortAngle(-(23.5) * kDeg, 2), "-23\xB0" "30'"},
        {s->FormatShortAngle(1.0, 7), "-----------"},
        {s->FormatShortAngle(6.0 * 15 * kDeg, 3), "06h00m"},
        {s->FormatDistance(0.1), "14959787 km"},
        {s->FormatDistance(5.2), "5.200 AU"},
        {s->FormatDistance(0.0027186), "406697 km"},  // the Moon
        {s->FormatDistance(0.000257), "38447 km"},
        {s->FormatDistance(1e-7), "15 km"},
        {s->FormatDistance(999999.4), "-----------"},
        {s->FormatPeriod(1.0), "   1.000 days"},
        {s->FormatPeriod(0.5), " 12h00m"},
        {s->FormatDuration(-1.0), kMissing},
        {s->FormatDuration(4e7), kMissing},
        {s->FormatDuration(687), "  1.88 years"},
        {s->FormatDuration(27.3), " 27.30 days"},
        {s->FormatTime(0.0), "-----------"},
        {s->FormatTime(2451545.0 + 0.25), "18:00"},
        {CObjInfoSheet::ConstellationText(87), "Vul"},
        {CObjInfoSheet::ConstellationText(86), "Vol"},
        {CObjInfoSheet::ConstellationText(83), "UMi"},
        {CObjInfoSheet::ConstellationText(255), "-----------"},
        {CObjInfoSheet::ConstellationText(-1), "-----------"},
    };
    // EXPECT rather than ASSERT, so one wrong text does not hide the cases after it.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

// Each Add call must append exactly one row, so the expected texts stand in the order of the
// calls.
TEST_F(SheetTest, ListLines) {
    CObjInfoSheet* s = PageOf(SSO_ID(SSO_Kind("plnt"), 4, ""), "media:layouts:OBI_More_PLN.ldf", 33302, 300);
    ASSERT_NE(s, nullptr);
    CListBox list;
    // The list is a child window of the sheet but a local object, apart from the controls the
    // layout made.
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOSEL, CRect(0, 0, 100, 100), s, 9999));
    s->AddElongationLine(&list, 0.0);
    // The sign chooses the letter: a positive elongation is written W and a negative one E, the
    // number itself without a sign. Zero counts as E.
    s->AddElongationLine(&list, 12.34);
    s->AddElongationLine(&list, -12.34);
    s->AddPercentLine(&list, 42);
    s->AddMagnitudeLine(&list, -1.456);
    s->AddDegreesLine(&list, 45.26);
    s->AddConstellationLine(&list, 59);
    s->AddDashLine(&list);
    // An empty line is still a row of the list, which is why ten rows are expected from ten calls.
    s->AddEmptyLine(&list);
    // 0.5 is taken as a Julian date, not as half a day on the clock; this one gives dashes instead
    // of an hour.
    s->AddTimeLine(&list, 0.5);
    const char* expected[] = {"0.0\xB0" "E", "12.3\xB0" "W", "12.3\xB0" "E", "42%", "  -1.46", "45.3\xB0", "Ori",
                              "-----------", "", "-----------"};
    // Stops the test on a wrong count, since a missing or extra row would shift every text
    // compared below.
    ASSERT_EQ(list.GetCount(), 10);
    for (int i = 0; i < 10; ++i) {
        CString text;
        list.GetText(i, text);
        EXPECT_EQ(std::string(text), expected[i]) << i;
    }
}

TEST_F(SheetTest, The88ConstellationsInTheEphemerisOrder) {
    // The shared data file is the authority on the order here: the n-th data line must match the
    // index n, counted from 0.
    std::ifstream in(QUORVANE_SHARED_DATA "/constellations/constellation_names.dat");
    ASSERT_TRUE(in);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first three characters of a line, the abbreviation, are compared.
        EXPECT_EQ(CObjInfoSheet::ConstellationText(n), line.substr(0, 3)) << n;
        ++n;
    }
    // Without this count an empty or shortened file would pass, as the loop would simply compare
    // fewer names. The last index is then 87, the "Vul" of the formatter cases.
    EXPECT_EQ(n, 88);
}

// The code is ten times the place of the class letter plus the digit after it: O is 0, B 1, A 2, G
// 4, K 5, M 6 and C 10. So G2V is 4 x 10 + 2 = 42 and C5,4 is 105. A missing digit counts as 0 (K
// is 50), a fraction is dropped (O9.5V is 9), and the prefixes sd, D and g are passed over. Text
// without a class letter gives -1.
TEST(SpectralClassCode, Table) {
    const std::pair<const char*, int> cases[] = {{"G2V", 42}, {"K", 50}, {"A0p", 20}, {"sdB5", 15}, {"DA", 20},
                                                 {"", -1},    {"K0III", 50}, {"M2Ib", 62}, {"wd", -1}, {"C5,4", 105},
                                                 {"O9.5V", 9}, {"gK5", 55}};
    for (const auto& [text, code] : cases)
        EXPECT_EQ(CObjInfoSheet::SpectralClassCode(text), code) << text;
    // A null pointer is accepted and answered like an empty text.
    EXPECT_EQ(CObjInfoSheet::SpectralClassCode(nullptr), -1);
}

// ---- the planet information file

class PlanetInfoTest : public SheetTest {
protected:
    // Builds a small install folder of the test's own, named after the test, so that the tests of
    // this fixture do not overwrite each other's planet file.
    void SetUp() override {
        SheetTest::SetUp();
        folder = std::string(QUORVANE_TEST_BINARY_DIR) + "/plinfo-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The quotes are needed: the shell would otherwise take the & of the folder's name as the
        // end of a background command.
        std::string cmd = "mkdir -p '" + folder + "/Catalogs/Planets&Moons'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void Write(const std::string& text) {
        // Opening for output empties the file, so each Write replaces all earlier lines. Binary
        // mode keeps the line ends as given, which the length check on the long line relies on.
        std::ofstream out(folder + "/Catalogs/Planets&Moons/Pl_info2.txt", std::ios::binary);
        out << text;
    }
    std::string Read(int number) {
        // The line is searched by the number of the sheet's object, so changing the number is
        // enough; the page itself is not refilled.
        sheet->m_object.number = number;
        // The install folder is switched only around the call and put back before returning,
        // because layouts and media are found through the same setting.
        QuorvanePath::SetInstallDir(folder.c_str());
        std::string line = sheet->ReadPlanetInfoLine();
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        return line;
    }
    std::string folder;
    // Each test sets this from PageOf before it calls Read, which uses it without a check.
    CObjInfoSheet* sheet = nullptr;
};

TEST_F(PlanetInfoTest, TheLastMatchingLineWithCommasAndTabsAsBlanks) {
    sheet = PageOf(SSO_ID(SSO_Kind("plnt"), 4, ""), "media:layouts:OBI_More_PLN.ldf", 33302, 300);
    ASSERT_NE(sheet, nullptr);
    // Two lines for 5 show that the later one wins, and two lines beginning with # show that a 5
    // behind it is not matched, with or without a blank between.
    Write("# 5 a comment\n#5 not five either\n0,zero\n5\tfirst,line\n5,second,line\n\n  7 seven\n");
    EXPECT_EQ(Read(5), "5 second line\n");
    // Leading blanks and the line end are kept in the returned text; only the search for the
    // number ignores the blanks.
    EXPECT_EQ(Read(7), "  7 seven\n");
    EXPECT_EQ(Read(0), "0 zero\n");
    EXPECT_EQ(Read(6), "");
    // A line longer than 255 characters is read whole; its tokens are cut later.
    Write("9 " + std::string(400, 'x') + " tail\n");
    // 408 is "9 " (2) + 400 + " tail" (5) + the line end (1).
    EXPECT_EQ(Read(9).size(), 408u);
    Write("");
    EXPECT_EQ(Read(5), "");
    std::remove((folder + "/Catalogs/Planets&Moons/Pl_info2.txt").c_str());
    // A missing file gives the same empty line as an empty file or an unknown number.
    EXPECT_EQ(Read(5), "");
}

TEST_F(PlanetInfoTest, Page400FromTheFile) {
    sheet = PageOf(SSO_ID(SSO_Kind("plnt"), 4, ""), "media:layouts:OBI_More_PLN.ldf", 33302, 400);
    ASSERT_NE(sheet, nullptr);
    // Tokens are counted from 1, the object's number being the first. For Mars token 6 is 1000,
    // shown as 1 / 1000 of the Sun, and token 10 is the zero that makes item 4037 say there is no
    // data. The last line has 1 2 3 as tokens 4 to 6, giving 1 degree 2'3".
    Write("4 a b c d 1000 3.71 3.93 3396200 0 5.03 24.6229 25.19 43.1 x 24.6597 686.98\n"
          "301 a b ? ? 30 7.346e22 1.62 3.34 1737.4\n"
          "302 a b ? ? ? 1 2 3 4\n"
          "303 a b 1 2 3 1 2 3 4\n");
    // PageOf has already filled the page from the installed tree; this second fill overwrites the
    // items with values from the test's file.
    QuorvanePath::SetInstallDir(folder.c_str());
    sheet->FillPlanetPage();
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    EXPECT_EQ(ItemText(sheet, 4031), " 3396.200 km");  // token 9 in metres
    EXPECT_EQ(ItemText(sheet, 4032), " 0.0010000 (of the Sun)");
    EXPECT_EQ(ItemText(sheet, 4033), " 24.6229  (hours)");
    EXPECT_EQ(ItemText(sheet, 4037), kMissing);  // a zero reciprocal
    EXPECT_EQ(ItemText(sheet, 4038), " 25.19\xB0");
    EXPECT_EQ(ItemText(sheet, 4039), " 43.1 %");
    EXPECT_EQ(ItemText(sheet, 4041), " 686.98  (days)");
    EXPECT_EQ(ItemText(sheet, 4001), "Equatorial radius:");
    // Moons: the elongation from tokens 4-6, "?" counting as absent.
    const std::pair<int, std::string> moons[] = {{301, "30\""}, {302, kMissing}, {303, "1\xB0" "2'3\""}};
    // The same sheet is refilled for each moon, so an item left unwritten would still show the
    // moon before it. Only tokens other than "?" appear: 301 has just the seconds and is written
    // 30".
    for (const auto& [number, text] : moons) {
        sheet->m_object = SSO_ID(SSO_Kind("moon"), number, "");
        QuorvanePath::SetInstallDir(folder.c_str());
        sheet->FillPlanetPage();
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        EXPECT_EQ(ItemText(sheet, 4038), text) << number;
    }
    // The sheet still shows moon 303, the last of the loop. A moon's radius is token 10 and
    // already in km, unlike the planet's token 9 in metres.
    EXPECT_EQ(ItemText(sheet, 4031), " 4  km");
}

// ---- fields and the magnitude scale

TEST_F(SheetTest, FieldDefaultsAndTheScale) {
    RecordBuilder b;
    // The stored types differ on purpose from some of the getters used below: the 16-bit -7 is
    // read as a long and as a float, and the float 6.5 as a short, which cuts it to 6.
    b.Put(3, FieldType::I16, std::int16_t(-7)).Put(5, FieldType::F32, 6.5f).Text(6, "B5V").Char(10, 'r');
    CObjInfoSheet* s = PageOf(SSO_ID(SSO_Kind("clst"), (40 << 24) | 1, ""), "media:layouts:OBI_More_SCO.ldf", 33311, 710,
                              b.Make("clst", (40 << 24) | 1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetFieldLong(3), -7);
    EXPECT_EQ(s->GetFieldShort(5), 6);
    EXPECT_FLOAT_EQ(s->GetFieldFloat(3), -7.0f);
    EXPECT_EQ(s->GetFieldText(6), "B5V");
    EXPECT_EQ(s->GetFieldChar(10), 'r');
    // Absent fields.
    EXPECT_EQ(s->GetFieldByte(20), 0);
    EXPECT_EQ(s->GetFieldShort(20), 0);
    EXPECT_EQ(s->GetFieldChar(20), '0');
    // The defaults differ by getter. Long and float answer with a value no real field is expected
    // to have, which lets callers tell an absent field from a zero; GetFieldLongOrZero is for
    // callers that want plain 0.
    EXPECT_EQ(s->GetFieldLong(20), -123456);
    EXPECT_EQ(s->GetFieldLongOrZero(20), 0);
    EXPECT_FLOAT_EQ(s->GetFieldFloat(20), -12345.6f);
    EXPECT_EQ(s->FormatFieldFloat(20), kMissing);
    EXPECT_EQ(s->FormatFieldFloat(5), "   6.500");
    EXPECT_EQ(s->GetFieldText(20), kMissing);
    // From 60 up the value moves to the next larger unit: 60' becomes 1.00 degrees while 59.99'
    // stays, and 90" becomes 1.50'.
    EXPECT_EQ(s->FormatArcminField(60), " 1.00\xB0");
    EXPECT_EQ(s->FormatArcminField(59.99), " 59.99'");
    EXPECT_EQ(s->FormatArcminField(-20000), kMissing);
    EXPECT_EQ(s->FormatArcsecField(90), " 1.50'");
    EXPECT_EQ(s->FormatArcsecField(12), " 12.00\"");
    // The scale: -1.46 at row 98, 29.99 at 206, 30 and -30 none.
    QVGUI::MPaintBox* box = s->PaintBox(7101);
    ASSERT_NE(box, nullptr);
    // The row is trunc(trunc(m + 30) x 3.5). For -1.46 that is trunc(28.54) = 28, then 98; for
    // 29.99 it is 59 x 3.5 = 206.5, cut to 206. Both ends, 30 and -30, are outside the scale.
    const std::tuple<double, bool, int, std::string> scale[] = {
        {-1.46, true, 98, " -1.460"}, {0.5, true, 105, " 0.500"}, {29.99, true, 206, " 29.990"},
        {30.0, false, 0, kMissing}, {-30.0, false, 0, kMissing}};
    for (const auto& [m, shown, row, text] : scale) {
        // One box serves all the cases, the hidden ones after the shown, so the marker has to be
        // switched off and not merely left unset.
        s->ShowMagnitudeOnScale(7131, 7101, m);
        EXPECT_EQ(box->m_showMarker != 0, shown) << m;
        if (shown) {
            EXPECT_EQ(box->m_markerPos, row) << m;
        }
        EXPECT_EQ(ItemText(s, 7131), text) << m;
    }
}

// ---- catalogue pages

TEST_F(SheetTest, ClusterPages) {
    RecordBuilder b;
    // Field 15 is left out to show the "?" of item 8105. Field 13 is a size in arcminutes: 110 /
    // 60 = 1.83 degrees.
    b.Put(3, FieldType::I32, 830).Put(5, FieldType::F32, -3.5f).Text(6, "B6").Put(7, FieldType::F32, 1.6f)
        .Put(8, FieldType::U8, std::uint8_t(1)).Put(9, FieldType::U8, std::uint8_t(3)).Char(10, 'r').Char(11, 'n')
        .Put(12, FieldType::I16, std::int16_t(100)).Put(13, FieldType::F32, 110.0f);
    CObjInfoSheet* s = PageOf(SSO_ID(SSO_Kind("clst"), (41 << 24) | 2, ""), "media:layouts:OBI_More_SCO.ldf", 33311, 710,
                              b.Make("clst", (41 << 24) | 2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ItemText(s, 8102), " 100");
    EXPECT_EQ(ItemText(s, 8105), " ?");  // field 15 absent
    EXPECT_EQ(ItemText(s, 7133), "B6");
    EXPECT_EQ(ItemText(s, 7134), " 1.83\xB0");
    EXPECT_EQ(ItemText(s, 7135), " 830 pc");
    QVGUI::MPaintBox* strip = s->PaintBox(7104);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->m_showPoint, 1);
    // B6 is class 1 x 10 + 6 = 16. The point has no magnitude, so the strip is placed by class
    // alone.
    EXPECT_EQ(strip->m_pointClass, 16);
    EXPECT_EQ(strip->m_pointHasMag, 0);
    // A second page of the same panel reads the same record: fields 8 to 11 become I, 3, R and the
    // nebulosity note, and the matching box of each of the three rows is circled.
    QVGUI::CObjInfoSheet* t = Fill(33311, 714);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ItemText(t, 7131), "I");
    EXPECT_EQ(ItemText(t, 7132), "3");
    EXPECT_EQ(ItemText(t, 7133), "R");
    EXPECT_EQ(ItemText(t, 7120), "with nebulosity");
    EXPECT_EQ(t->PaintBox(7171)->m_circled, 1);
    EXPECT_EQ(t->PaintBox(7172)->m_circled, 0);
    EXPECT_EQ(t->PaintBox(7183)->m_circled, 1);
    EXPECT_EQ(t->PaintBox(7193)->m_circled, 1);
}

TEST_F(SheetTest, GlobularStructure) {
    RecordBuilder b;
    // Field 11 is above 60', so it is shown in degrees (61.2 / 60 = 1.02), while fields 9 and 10
    // remain in minutes.
    b.Put(6, FieldType::F32, 4.5f).Put(7, FieldType::F32, 5.7f).Put(8, FieldType::F32, -9.0f).Put(9, FieldType::F32, 0.4f)
        .Put(10, FieldType::F32, 3.1f).Put(11, FieldType::F32, 61.2f).Put(12, FieldType::F32, 1.8f);
    CObjInfoSheet* s = PageOf(SSO_ID(SSO_Kind("clst"), (50 << 24) | 3, ""), "media:layouts:OBI_More_SCG.ldf", 33310, 712,
                              b.Make("clst", (50 << 24) | 3));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ItemText(s, 7112), "  0.40'");
    EXPECT_EQ(ItemText(s, 7113), "  3.10'");
    EXPECT_EQ(ItemText(s, 7114), "  1.80");
    EXPECT_EQ(ItemText(s, 7133), " 1.02\xB0");
    EXPECT_EQ(ItemText(s, 7135), "   4.5 kpc");
    EXPECT_EQ(ItemText(s, 7131), " 5.700");
    EXPECT_EQ(ItemText(s, 7132), " -9.000");
    EXPECT_TRUE(s->PaintBox(7172)->HasPicture());
}

TEST_F(SheetTest, GalaxyTypes) {
    // The type is recognised by its beginning. SBb and S0 also begin with S, so the longer
    // beginnings must be told apart from a plain spiral such as Sa; S0 shares the frame of the
    // ellipticals.
    const std::pair<const char*, int> types[] = {{"SBb", 7154}, {"Sa", 7153}, {"E0", 7152}, {"S0 pec", 7152}, {"Irr", 7151}};
    for (const auto& [type, framed] : types) {
        RecordBuilder b;
        b.Text(3, type).Put(4, FieldType::F32, 3.0f).Put(5, FieldType::F32, 90.0f).Put(6, FieldType::F32, 9.4f);
        CObjInfoSheet* s = PageOf(SSO_ID(SSO_Kind("gala"), (60 << 24) | 4, ""), "media:layouts:OBI_More_GAL.ldf", 33308, 711,
                                  b.Make("gala", (60 << 24) | 4));
        ASSERT_NE(s, nullptr);
        // All four boxes are checked, so a frame on more than one type fails as well as a missing
        // one.
        for (int id = 7151; id <= 7154; ++id)
            EXPECT_EQ(s->PaintBox(id)->m_framed, id == framed ? 1 : 0) << type << " " << id;
        EXPECT_EQ(ItemText(s, 7132), "   3.00' x  1.50\xB0");
        EXPECT_EQ(ItemText(s, 7133), kMissing);  // no velocity field
        EXPECT_EQ(s->PaintBox(7101)->m_markerPos, 136);  // trunc(trunc(39.4) x 3.5)
        // The panel goes before the next PageOf replaces the database it points into, and the
        // pointer is cleared so that nothing uses the deleted panel.
        delete panel;
        panel = nullptr;
    }
}

TEST_F(SheetTest, NebulaPages) {
    RecordBuilder bright;
    // The two sizes are in arcminutes and change unit separately: 90 is written as 1.50 degrees
    // beside 40.00'.
    bright.Put(3, FieldType::I16, std::int16_t(90)).Put(4, FieldType::I16, std::int16_t(40)).Put(6, FieldType::U8, std::uint8_t(6));
    CObjInfoSheet* s = PageOf(SSO_ID(SSO_Kind("nebu"), (10 << 24) | 1, ""), "media:layouts:OBI_More_NebB.ldf", 33316, 715,
                              bright.Make("nebu", (10 << 24) | 1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ItemText(s, 7177), " 6");
    EXPECT_EQ(s->PaintBox(7174)->m_scaleOffset, 109);
    EXPECT_EQ(ItemText(s, 7179), " 1.50\xB0 x  40.00'");
    delete panel;
    panel = nullptr;

    RecordBuilder barnard;
    // Barnard's class is a letter where the bright nebula has a number; it is shown in upper case.
    // The second size is left out and appears as "?".
    barnard.Put(4, FieldType::F32, 20.0f).Char(6, 'b');
    s = PageOf(SSO_ID(SSO_Kind("nebu"), (31 << 24) | 2, ""), "media:layouts:OBI_More_NebD.ldf", 33316, 725,
               barnard.Make("nebu", (31 << 24) | 2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ItemText(s, 7177), " B");
    EXPECT_EQ(s->PaintBox(7174)->m_scaleOffset, 75);
    EXPECT_EQ(ItemText(s, 7179), "  20.00' x  ?");
    delete panel;
    panel = nullptr;

    RecordBuilder planetary;
    // Field 12 is in arcseconds: 90 becomes 1.50'. Field 13 is present but zero, and zero is shown
    // as no data just like an absent field.
    planetary.Put(3, FieldType::F32, 9.0f).Text(4, "3a + 2b").Put(12, FieldType::F32, 90.0f).Put(13, FieldType::F32, 0.0f)
        .Put(14, FieldType::F32, 20.0f);
    s = PageOf(SSO_ID(SSO_Kind("nebu"), (20 << 24) | 3, ""), "media:layouts:OBI_More_NebP.ldf", 33309, 716,
               planetary.Make("nebu", (20 << 24) | 3));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ItemText(s, 7134), "  1.50'");
    EXPECT_EQ(ItemText(s, 7135), kMissing);
    EXPECT_EQ(ItemText(s, 7136), "  20.00 km/s");
    EXPECT_EQ(ItemText(s, 7137), kMissing);
    EXPECT_EQ(ItemText(s, 7132), kMissing);  // no central star magnitude
    CObjInfoSheet* m = Fill(33309, 717);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ItemText(m, 7151), "3a+2b");
    // The type "3a + 2b" has two parts and circles two boxes; the others must stay clear.
    for (int id = 7131; id <= 7141; ++id)
        EXPECT_EQ(m->PaintBox(id)->m_circled, id == 7137 || id == 7134 ? 1 : 0) << id;
}

TEST_F(SheetTest, NonOpticalSourcePages) {
    RecordBuilder quasar;
    // V and U-B are given but B-V is not, so B, which needs V + (B-V), cannot be worked out.
    quasar.Put(5, FieldType::F32, 12.9f).Put(9, FieldType::F32, -0.8f).Put(10, FieldType::F32, 42.0f).Put(12, FieldType::F32, 0.158f);
    CObjInfoSheet* s = PageOf(SSO_ID(SSO_Kind("dsnv"), (100 << 24) | 1, ""), "media:layouts:OBI_More_QSO.ldf", 33305, 718,
                              quasar.Make("dsnv", (100 << 24) | 1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ItemText(s, 7132), " V =  12.90");
    EXPECT_EQ(ItemText(s, 7133), kMissing);  // no B-V: no B either
    EXPECT_EQ(ItemText(s, 7135), " (U-B) =  -0.80");
    EXPECT_EQ(ItemText(s, 7136), " 42.0 Jy");
    EXPECT_EQ(ItemText(s, 7137), "  0.158");
    delete panel;
    panel = nullptr;

    RecordBuilder radio;
    // Two values close to each other on purpose: -1234.5 is taken as absent and -1233.0 as a real
    // flux, so the limit lies between them.
    radio.Put(5, FieldType::U8, std::uint8_t(20)).Put(8, FieldType::F32, -1234.5f).Put(9, FieldType::F32, -1233.0f);
    s = PageOf(SSO_ID(SSO_Kind("dsnv"), (70 << 24) | 2, ""), "media:layouts:OBI_More_RS.ldf", 33306, 719,
               radio.Make("dsnv", (70 << 24) | 2));
    ASSERT_NE(s, nullptr);
    // This item's text has no leading blank, so it is compared with its own literal and not with
    // kMissing.
    EXPECT_EQ(ItemText(s, 7137), "no data");
    EXPECT_EQ(ItemText(s, 7132), kMissing);
    EXPECT_EQ(ItemText(s, 7133), " -1233.0 Jy");
    delete panel;
    panel = nullptr;

    RecordBuilder xray;
    // One code in field 10 gives both the text B/WD and two circles, 8100 and 8103; 8101 is
    // checked to stay clear.
    xray.Put(4, FieldType::F32, 12.5f).Text(7, "4U 0900-40").Put(10, FieldType::U8, std::uint8_t(3));
    s = PageOf(SSO_ID(SSO_Kind("dsnv"), (110 << 24) | 3, ""), "media:layouts:OBI_More_XR.ldf", 33307, 720,
               xray.Make("dsnv", (110 << 24) | 3));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ItemText(s, 7132), " B/WD");
    EXPECT_EQ(s->PaintBox(8100)->m_circled, 1);
    EXPECT_EQ(s->PaintBox(8103)->m_circled, 1);
    EXPECT_EQ(s->PaintBox(8101)->m_circled, 0);
    EXPECT_EQ(ItemText(s, 7133), "    12.5 \xB5Jy");
    EXPECT_EQ(ItemText(s, 7134), "4U 0900-40");
    EXPECT_EQ(ItemText(s, 7135), kMissing);
}

// Betelgeuse from the star catalogue the build made.
TEST_F(SheetTest, BetelgeuseFromTheCatalogue) {
    auto db = std::make_shared<Dabrisk::CatalogDB>();
    // Stops here with the loader's own message if the catalogue was not built or cannot be read,
    // instead of failing on every item below.
    ASSERT_TRUE(db->Load(QuorvanePath::GetPath("catalogs:objinfo:stars.qdb"))) << db->Error();
    CObjInfoSheet* s = PageOf(SSO_ID(SSO_Kind("star"), 27989, "HIP 27989"), "media:layouts:OBI_More_StarVar.ldf", 33314, 721, db);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ItemText(s, 7135), " V =  0.45");
    EXPECT_EQ(ItemText(s, 7137), " (B-V) =  1.50");
    EXPECT_EQ(ItemText(s, 7133), " M2Ib");
    // Parallax 7.63 mas: M = 0.45 + 5 (log10(0.00763) + 1) = -5.14.
    EXPECT_EQ(ItemText(s, 7132), " -5.137");
    QVGUI::MPaintBox* diagram = s->PaintBox(7103);
    EXPECT_EQ(diagram->m_showPoint, 1);
    // M2 is 6 x 10 + 2 = 62. The point's magnitude is the absolute one worked out from the
    // parallax, while the marker of box 7101 uses the apparent V: trunc(30.45) x 3.5 = 105.
    EXPECT_EQ(diagram->m_pointClass, 62);
    EXPECT_NEAR(diagram->m_pointMag, -5.137, 0.001);
    EXPECT_EQ(s->PaintBox(7101)->m_markerPos, 105);
    CObjInfoSheet* names = Fill(33314, 726);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(ItemText(names, 7111), "Betelgeuse");
    EXPECT_EQ(ItemText(names, 7112), "alpha Ori");
    EXPECT_EQ(ItemText(names, 7113), "58 Ori");
    EXPECT_EQ(ItemText(names, 7118), "39801");
    EXPECT_EQ(ItemText(names, 7116), "39801");
    EXPECT_EQ(ItemText(names, 7115), "2061");
    // Read from the first sheet, not from the names page: filling another page leaves the earlier
    // sheet and its items in place.
    EXPECT_EQ(ItemText(s, 5111), " 27.33 mas/yr");
    EXPECT_EQ(ItemText(s, 5113), " 21.00 km/s");
    CObjInfoSheet* variable = Fill(33314, 727);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(ItemText(variable, 7112), "unsolved");
}

TEST_F(SheetTest, AShortStarRecordLeavesThePagesUnwritten) {
    RecordBuilder b;
    // The record holds nothing but field 0, too little for the star pages.
    b.Put(0, FieldType::I32, 5);
    CObjInfoSheet* s = PageOf(SSO_ID(SSO_Kind("star"), 5, ""), "media:layouts:OBI_More_StarGen.ldf", 33313, 721, b.Make("star", 5));
    ASSERT_NE(s, nullptr);
    // Empty, not " no data": the page is left before any of these items is written, which is
    // different from a full record with an absent field.
    EXPECT_EQ(ItemText(s, 7135), "");
    EXPECT_EQ(ItemText(s, 7133), "");
}

TEST_F(SheetTest, PicturePathsOfEachKind) {
    MakePanel(SSO_ID(SSO_Kind("comt"), 7, ""));
    // ChooseLayout comes before AttachPanel here and after each change of object below, so that
    // the sheet takes over a panel already settled on the new kind.
    panel->ChooseLayout();
    CObjInfoSheet* s = Page(33300);
    ASSERT_NE(s, nullptr);
    s->AttachPanel(panel);
    EXPECT_EQ(s->m_pictureA, "Media:ObjectInfo:Comets:Comet_PD_7.pic");
    EXPECT_EQ(s->m_pictureD, "Media:ObjectInfo:Comets:Comet_TE_7.pic");
    // The object is changed in place and the same sheet attached again, so the paths must be
    // rebuilt each time and not kept from the comet.
    panel->m_object = SSO_ID(SSO_Kind("plnt"), 5, "");
    panel->ChooseLayout();
    s->AttachPanel(panel);
    EXPECT_EQ(s->m_pictureA, "Media:ObjectInfo:Planets:Planet_PD_5.pic");
    // Number 10 of the kind plnt is the Sun, whose picture is named Star and not Planet.
    panel->m_object = SSO_ID(SSO_Kind("plnt"), 10, "");
    panel->ChooseLayout();
    s->AttachPanel(panel);
    EXPECT_EQ(s->m_pictureB, "Media:ObjectInfo:Planets:Star_RM_10.pic");
    panel->m_object = SSO_ID(SSO_Kind("gala"), 3, "");
    panel->ChooseLayout();
    s->AttachPanel(panel);
    EXPECT_EQ(s->m_pictureA, "Media:ObjectInfo:GalaxiesG_PD_3.pic");
    EXPECT_EQ(s->m_chartKind, 775);
}

TEST_F(SheetTest, SubPageCommandsNeedAnOwnerAndAListIndexInRange) {
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""));
    CObjInfoSheet* s = Page(33300);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->OnCommand(4112, 2));  // no owner: ignored
    // The owner is a bare sheet without a panel: these commands only write its step and date
    // members.
    CObjInfoSheet owner(host, nullptr, SSO_ID());
    s->m_ownerSheet = &owner;
    s->OnCommand(4112, 2);
    // The second argument is the place in the period list, not the period: place 2 stands for 30
    // days.
    EXPECT_EQ(owner.m_stepB, 30);
    s->OnCommand(4112, 5);  // outside the list
    EXPECT_EQ(owner.m_stepB, 30);
    s->OnCommand(3112, 3);
    EXPECT_EQ(owner.m_stepD, 366);
    // This list ends at place 3, so 4 is ignored and the 366 days remain. Each list has its own
    // length.
    s->OnCommand(3112, 4);
    EXPECT_EQ(owner.m_stepD, 366);
    owner.m_baseDate.day = 100;
    s->OnCommand(2111, 0);
    EXPECT_EQ(owner.m_offsetA, 0);
    // Here the argument is itself the number of days from the base date: 100 + 7 = 107.
    s->OnCommand(2111, 7);
    EXPECT_EQ(owner.m_offsetA, 7);
    EXPECT_EQ(owner.m_dateA.day, 107);
    // The owner is a local object and ends with the test, so the sheet must not keep a pointer to
    // it.
    s->m_ownerSheet = nullptr;
}

}  // namespace

namespace {

// Printing the rise and set table of Mars: the pages its rows need, and a page drawn into
// a bitmap (left in the build folder as objinfo_riseset_print.png).
TEST_F(SheetTest, PrintingTheRiseAndSetTable) {
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""), "media:layouts:OBI_More_PLN.ldf");
    panel->m_observer.latitude = 0.9;
    // A fixed date and latitude (0.9 radians, about 52 degrees) keep the drawn table the same on
    // each run.
    panel->m_date = Facetra::Date{2452879, 0.5, 1, 0};
    CObjInfoSheet* s = Fill(33302, 110);
    ASSERT_NE(s, nullptr);
    s->AttachSubPanels();
    ASSERT_NE(s->m_page2000, nullptr);
    // 2 is the Windows value for landscape (DMORIENT_LANDSCAPE).
    EXPECT_EQ(s->GetPrintOrientation(), 2);
    // 45 lines a page: 27 rows under the titles.
    s->m_stepA = 27;
    EXPECT_EQ(s->GetPrintPageCount(1100, 800), 1);
    s->m_stepA = 28;
    EXPECT_EQ(s->GetPrintPageCount(1100, 800), 2);
    s->m_stepA = 30;
    // The page count needs only m_stepA, but the pages are drawn from the computed rows, so the
    // table is made before printing.
    s->ComputeVisibilityTable(30);
    ASSERT_EQ(s->m_riseSetRows.size(), 30u);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory DC, which starts with a one-pixel
    // monochrome bitmap and would give a bitmap without colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 1100, 800);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    RECT all{0, 0, 1100, 800};
    ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CDC dc;
    dc.Attach(memory);
    EXPECT_EQ(s->GetPrintPageCount(1100, 800), 2);
    EXPECT_TRUE(s->PrintPage(&dc, nullptr, 1100, 800));
    // m_printRow carries the next row from page to page: 27 after the full first page, 30 after
    // the remaining three.
    EXPECT_EQ(s->m_printRow, 27u);
    EXPECT_TRUE(s->PrintPage(&dc, nullptr, 1100, 800));
    EXPECT_EQ(s->m_printRow, 30u);
    ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // m_printRow stands at 30, past the last row, so the count is asked for again before the first
    // page is drawn anew on the wiped bitmap. A line is 800 / 45 = 17.8 pixels high, which puts
    // the top edge at 8.9, rounded to 9.
    s->GetPrintPageCount(1100, 800);
    s->PrintPage(&dc, nullptr, 1100, 800);
    // The cells' lines are black: the title block's top edge at the margin (u / 2 = 9).
    EXPECT_EQ(::GetPixel(memory, 200, 9), RGB(0, 0, 0));
    qvwin::SaveBitmapPng(bitmap, QUORVANE_BINARY_DIR "/objinfo_riseset_print.png");
    // Detached first, as the CDC would otherwise delete the memory DC in its destructor, after the
    // explicit DeleteDC below.
    dc.Detach();
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    // Both buffers are filled by each call, so the object's text is checked before the next call
    // overwrites it.
    char caption[256], text[256];
    EXPECT_TRUE(s->GetPrintSubHeader(caption, text));
    EXPECT_NE(std::string(text).find("Mars"), std::string::npos);
    EXPECT_TRUE(s->GetPrintHeader(caption, text));
    EXPECT_STREQ(caption, "Observer");
}

}  // namespace

namespace {

// The period lists of the sub-pages set their owner's lengths and show the chosen period.
TEST_F(SheetTest, PeriodListsOfTheSubPages) {
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""), "media:layouts:OBI_More_PLN.ldf");
    CObjInfoSheet* s = Fill(33302, 110);
    ASSERT_NE(s, nullptr);
    // The sub-pages used below are set by this call; filling the main page alone is not enough.
    s->AttachSubPanels();
    ASSERT_NE(s->m_page2000, nullptr);
    ASSERT_NE(s->m_page2000->FindControl(2031), nullptr);
    // The command goes to the sub-page, but the length is stored in its owner: place 2 of this
    // list is 90 days. The sub-page itself shows the chosen period in item 2032.
    s->m_page2000->OnCommand(2031, 2);
    EXPECT_EQ(s->m_stepA, 90);
    EXPECT_EQ(ItemText(s->m_page2000, 2032), "90 days");
    ASSERT_NE(s->m_page4000, nullptr);
    ASSERT_NE(s->m_page4000->FindControl(4112), nullptr);
    s->m_page4000->OnCommand(4112, 0);
    EXPECT_EQ(s->m_stepB, 1);
    // One day is written in the singular, unlike the "90 days" above.
    EXPECT_EQ(ItemText(s->m_page4000, 4012), "1 day");
}

}  // namespace
