// The user-objects dialog without an X server: the list and the page built from their
// layouts, Apply putting an object into the list and the catalogue, checks reporting their
// message, unapplied values kept over a switch of kinds, the selection dialog's moves, an
// import of two-line elements, a two-line set pasted into the spacecraft page's name field
// filling the page, the catalogues read back equal after closing, and every page reading
// back all it shows, its epochs as the instant rounded to the second.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <variant>

#include "FrameServices.h"
#include "ClassCreatorTable.h"
#include "CmdDispatcher.h"
#include "ImgPopButton.h"
#include "PublishedUserObjects.h"
#include "QuorvanePath.h"
#include "UserObjectIds.h"
#include "UserObjectPanel.h"
#include "UserObjectsWork.h"
#include "ephemix.h"
#include "win/win32.h"

namespace {

namespace fs = std::filesystem;

class UserObjectDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = std::make_unique<UserObjectsWork>();
        ASSERT_FALSE(files->dir.empty());
        work = files->dir;
        qvwin::ClearMessageBoxLog();
        host = new CWnd;
        host->CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
    }
    void TearDown() override {
        qvwin::SetIdleHook(nullptr);
        qvwin::SetMessageBoxHook(nullptr);
        qvwin::SetFileDialogHook(nullptr);
        delete host;
        files.reset();
    }
    // Runs the dialog on a kind; the steps run one per idle turn, the last ends it.
    void RunDialog(short kind, const std::vector<std::function<void(QVGUI::CUserObjectPanel&)>>& steps) {
        CmdDisp::CmdDispatcher dispatcher;
        QVGUI::CUserObjectPanel dialog(host, &dispatcher, 1, QVGUI::kUserObjectsTemplate, kind);
        std::size_t step = 0;
        qvwin::SetIdleHook([&]() {
            if (step < steps.size()) {
                steps[step++](dialog);
                return true;
            }
            if (step++ == steps.size()) dialog.EndDialog(IDCANCEL);
            return false;
        });
        dialog.DoModal();
        qvwin::SetIdleHook(nullptr);
    }
    static std::vector<std::string> ListNames(QVGUI::CUserObjectPanel& d) {
        std::vector<std::string> out;
        CWnd* list = d.List()->FindControl(92);
        const int n = static_cast<int>(list->SendMessage(LB_GETCOUNT, 0, 0));
        for (int k = 0; k < n; ++k) {
            char text[256] = {};
            list->SendMessage(LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    static void Type(QVGUI::CUserObjectPanel& d, long id, const char* text) {
        CWnd* c = d.Page()->FindControl(id);
        ASSERT_NE(c, nullptr) << id;
        c->SetWindowText(text);
        d.Page()->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), -id);
    }
    static std::string Shown(QVGUI::CUserObjectPanel& d, long id) {
        char text[256] = {};
        if (CWnd* c = d.Page()->FindControl(id)) c->GetWindowText(text, sizeof text);
        return text;
    }
    std::unique_ptr<UserObjectsWork> files;
    std::string work;
    CWnd* host = nullptr;
};

TEST_F(UserObjectDialogTest, ApplyChecksSwitchAndCloseWriteTheCatalogues) {
    RunDialog(0, {
               [](QVGUI::CUserObjectPanel& d) {
                   ASSERT_NE(d.List(), nullptr);
                   ASSERT_NE(d.Page(), nullptr);
                   EXPECT_EQ(d.Page()->KindOf(), UOCatalog::kAsteroid);
                   // The defaults of a new asteroid are shown.
                   EXPECT_EQ(Shown(d, 129), "1.000000");
                   EXPECT_EQ(Shown(d, 134), "0.300000");
                   // Apply without a name: message 167, nothing in the list.
                   d.Page()->SendMessage(WM_COMMAND, 165, 0);
                   ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u);
                   EXPECT_EQ(qvwin::MessageBoxLog()[0].text, "Please, name the object ");
                   EXPECT_EQ(qvwin::MessageBoxLog()[0].caption, "User objects");
                   EXPECT_TRUE(ListNames(d).empty());
                   // A bad eccentricity comes first.
                   Type(d, 134, "1.5");
                   d.Page()->SendMessage(WM_COMMAND, 165, 0);
                   ASSERT_EQ(qvwin::MessageBoxLog().size(), 2u);
                   EXPECT_EQ(qvwin::MessageBoxLog()[1].text,
                             "The value of eccentricity should be from 0.000000 to 0.999990");
               },
               [](QVGUI::CUserObjectPanel& d) {
                   Type(d, 102, "Test rock");
                   Type(d, 134, "0.1");
                   Type(d, 129, "2.5");
                   d.Page()->SendMessage(WM_COMMAND, 165, 0);
                   EXPECT_EQ(ListNames(d), std::vector<std::string>{"Test rock"});
                   EXPECT_TRUE(fs::exists(UOCatalog::CataloguePath(QuorvanePath::ms_WorkDir, 0)))
                       << "written through at once";
                   // An unapplied value survives a switch to comets and back.
                   Type(d, 129, "3.5");
                   d.List()->SendMessage(WM_COMMAND, 91, 1);
                   EXPECT_EQ(d.Page()->KindOf(), UOCatalog::kComet);
                   EXPECT_TRUE(ListNames(d).empty());
                   d.List()->SendMessage(WM_COMMAND, 91, 0);
                   EXPECT_EQ(d.Page()->KindOf(), UOCatalog::kAsteroid);
                   EXPECT_EQ(Shown(d, 129), "3.500000");
                   EXPECT_EQ(Shown(d, 102), "Test rock");
               },
           });
    // Closed: the catalogues read back hold the applied asteroid.
    UOCatalog::Catalogues back;
    UOCatalog::LoadReport reports[UOCatalog::kKindCount];
    UOCatalog::ReadAll(work, back, reports);
    ASSERT_EQ(back.asteroids.size(), 1u);
    const UOCatalog::AsteroidRecord& r = back.asteroids.begin()->second;
    EXPECT_EQ(UOCatalog::NameOf(r), "Test rock");
    EXPECT_EQ(r.id, Facetra::GetUniqueID("Test rock"));
    EXPECT_DOUBLE_EQ(r.a, 2.5);
    EXPECT_DOUBLE_EQ(r.e, 0.1);
    // The list file names it.
    std::ifstream list(Facetra::UserObjectsFile(nullptr).GetPath());
    std::string text((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("uAST"), std::string::npos) << text;
    EXPECT_NE(text.find("Test rock"), std::string::npos) << text;
}

// The list file is made from the catalogues: closing the dialog after one of them was refused
// as damaged leaves the list file as it was, with the objects of that catalogue still named.
TEST_F(UserObjectDialogTest, ARefusedCatalogueLeavesTheListFileAsItWas) {
    RunDialog(0, {[](QVGUI::CUserObjectPanel& d) {
            Type(d, 102, "Test rock");
            Type(d, 134, "0.1");
            Type(d, 129, "2.5");
            d.Page()->SendMessage(WM_COMMAND, 165, 0);
            ASSERT_EQ(ListNames(d), std::vector<std::string>{"Test rock"});
        }});
    const std::string listPath = Facetra::UserObjectsFile(nullptr).GetPath();
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string before = bytes(listPath);
    ASSERT_NE(before.find("Test rock"), std::string::npos) << before;
    // The asteroids' catalogue turned to bytes no reader takes (a fixed pattern).
    const std::string catalogue = UOCatalog::CataloguePath(work, 0);
    {
        std::ofstream out(catalogue, std::ios::binary | std::ios::trunc);
        for (unsigned i = 0, x = 12345; i < 700; ++i) out.put(static_cast<char>((x = x * 1103515245u + 12345u) >> 16));
    }
    const std::string damaged = bytes(catalogue);
    RunDialog(0, {[](QVGUI::CUserObjectPanel& d) { EXPECT_TRUE(ListNames(d).empty()); }});
    EXPECT_EQ(before, bytes(listPath)) << "the list file was made again from a partial read";
    EXPECT_EQ(damaged, bytes(catalogue)) << "the damaged catalogue was written over";
}

// A value that cannot be read, or lies outside its range, is refused with the message of its
// field; nothing enters the list or the catalogue.
TEST_F(UserObjectDialogTest, UnreadableOrOutOfRangeValuesAreRefusedAndNothingIsStored) {
    const std::string eccentricity = "The value of eccentricity should be from 0.000000 to 0.999990";
    const std::string magnitude = "The value of absolute magnitude should be from -2.000000 to 25.000000";
    const struct {
        long id;
        const char* typed;
        const std::string& message;
    } cases[] = {{134, "nan", eccentricity},  {134, "", eccentricity},   {134, "0.1x", eccentricity},
                 {134, "1e999", eccentricity}, {134, "inf", eccentricity}, {159, "1e300", magnitude},
                 {159, "twelve", magnitude}};
    RunDialog(0, {
               [&](QVGUI::CUserObjectPanel& d) {
                   Type(d, 102, "Test rock");
                   std::size_t shown = 0;
                   for (const auto& c : cases) {
                       Type(d, 134, "0.1");
                       Type(d, 159, "15.00");
                       Type(d, c.id, c.typed);
                       d.Page()->SendMessage(WM_COMMAND, 165, 0);
                       ASSERT_EQ(qvwin::MessageBoxLog().size(), ++shown) << c.typed;
                       EXPECT_EQ(qvwin::MessageBoxLog().back().text, c.message) << c.typed;
                       EXPECT_TRUE(ListNames(d).empty()) << c.typed;
                   }
                   // Blanks around a number are no fault.
                   Type(d, 159, "15.00");
                   Type(d, 134, " 0.25 ");
                   d.Page()->SendMessage(WM_COMMAND, 165, 0);
                   EXPECT_EQ(qvwin::MessageBoxLog().size(), shown);
                   EXPECT_EQ(ListNames(d), std::vector<std::string>{"Test rock"});
               },
           });
    UOCatalog::Catalogues back;
    UOCatalog::LoadReport reports[UOCatalog::kKindCount];
    UOCatalog::ReadAll(work, back, reports);
    ASSERT_EQ(back.asteroids.size(), 1u);
    EXPECT_DOUBLE_EQ(back.asteroids.begin()->second.e, 0.25);
}

TEST_F(UserObjectDialogTest, TwoLineImportThroughTheSelectionDialog) {
    const std::string tle = work + "/sats.tle";
    std::ofstream(tle) << UOCatalogTest::kTwoSatellites;
    qvwin::SetFileDialogHook([&](bool save, OPENFILENAME& ofn) {
        if (save) return false;
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", tle.c_str());
        return true;
    });
    // The sets' epochs are 29 February 2024: the list judges them at 1 March 2024, 12 h UT.
    RunDialog(0, {
               [](QVGUI::CUserObjectPanel& d) {
                   d.List()->SetInstant(2460371.0);
                   d.List()->SendMessage(WM_COMMAND, 94, 0);
               },
               // Inside the selection dialog: both sets offered; a double-click moves one.
               [](QVGUI::CUserObjectPanel&) {
                   QVGUI::CUserObjectExport* panel = QVGUI::CUserObjectExport::s_current;
                   ASSERT_NE(panel, nullptr);
                   CWnd* available = panel->FindControl(102);
                   ASSERT_EQ(available->SendMessage(LB_GETCOUNT, 0, 0), 2);
                   available->SendMessage(LB_SETSEL, TRUE, 0);
                   panel->SendMessage(WM_COMMAND, MAKEWPARAM(102, LBN_DBLCLK), reinterpret_cast<LPARAM>(available->m_hWnd));
                   EXPECT_EQ(available->SendMessage(LB_GETCOUNT, 0, 0), 1);
                   EXPECT_EQ(panel->FindControl(103)->SendMessage(LB_GETCOUNT, 0, 0), 1);
                   panel->SendMessage(WM_COMMAND, 100, 0);  // OK
               },
               [](QVGUI::CUserObjectPanel& d) {
                   EXPECT_EQ(d.List()->Kind(), UOCatalog::kCraft);
                   EXPECT_EQ(ListNames(d), std::vector<std::string>{"ISS (ZARYA)"});
                   // Out of its validity (a day before its epoch, a year on) the list says so
                   // beside the name, as the information dialog's caption does; its last day
                   // (30 March, 0 h) is still within.
                   struct Case {
                       double jd;
                       bool outside;
                   } cases[] = {{2460369.5, true}, {2460399.5, false}, {2460399.6, true}, {2460736.0, true}};
                   for (const Case& c : cases) {
                       d.List()->SetInstant(c.jd);
                       EXPECT_EQ(ListNames(d), std::vector<std::string>{c.outside ? "ISS (ZARYA) (outside validity)"
                                                                                  : "ISS (ZARYA)"})
                           << c.jd;
                   }
                   // Picked in the list, marked or not, it opens on the two-line page.
                   CWnd* list = d.List()->FindControl(92);
                   list->SendMessage(LB_SETCURSEL, 0, 0);
                   d.List()->SendMessage(WM_COMMAND, MAKEWPARAM(92, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list->m_hWnd));
                   EXPECT_EQ(Shown(d, 102), "ISS (ZARYA)");
                   EXPECT_EQ(Shown(d, 129), "15.498151");
                   // A new instant keeps the selection.
                   d.List()->SetInstant(2460371.0);
                   EXPECT_EQ(list->SendMessage(LB_GETCURSEL, 0, 0), 0);
               },
           });
    UOCatalog::Catalogues back;
    UOCatalog::LoadReport reports[UOCatalog::kKindCount];
    UOCatalog::ReadAll(work, back, reports);
    ASSERT_EQ(back.crafts.size(), 1u);
    EXPECT_EQ(back.crafts.begin()->second.elementKind, UOCatalog::kElementsTwoLine);
}

// Every page shows a record in its controls and reads all of them back: the record stored
// from the page into a default record shows the same texts and selector states again, and
// some controls show the values in the page's formats.
TEST_F(UserObjectDialogTest, TwoLineSetPastedIntoTheNameFieldFillsThePage) {
    // The second satellite of the file, as a text editor copies it.
    const std::string line1 = "1 44713U 19074A   24060.91667824  .00002117  00000-0  16056-3 0  9997";
    const std::string line2 = "2 44713  53.0545 184.1234 0001428  86.1234 273.9876 15.06391216236787";
    std::string badLine2 = line2;
    badLine2.back() = '8';
    struct Case {
        const char* what;
        std::string pasted;
        std::string name;        // the name field afterwards
        bool filled;             // the set's values in their fields
        std::string refusal;     // the message shown, if any
    };
    const Case cases[] = {
        {"name line and set", "STARLINK-1007\r\n" + line1 + "\r\n" + line2 + "\r\n", "STARLINK-1007", true, ""},
        {"set alone", line1 + "\n" + line2, "NORAD 44713", true, ""},
        {"name with 0 before it", "0 STARLINK-1007\n" + line1 + "\n" + line2 + "\n", "STARLINK-1007", true, ""},
        {"bad checksum", line1 + "\n" + badLine2, "ISS (ZARYA)", false,
         "Two-line elements not taken: bad checksum\n" + line1},
        {"two lines of words", "Hubble\nSpace Telescope", "ISS (ZARYA)Hubble", false, ""},
    };
    const UOCatalog::CraftRecord iss = UOCatalog::ReadTwoLineText(UOCatalogTest::kTwoSatellites).records.at(0);
    std::vector<std::function<void(QVGUI::CUserObjectPanel&)>> steps;
    for (const Case& c : cases)
        steps.push_back([&c, &iss](QVGUI::CUserObjectPanel& d) {
            SCOPED_TRACE(c.what);
            qvwin::ClearMessageBoxLog();
            d.List()->SendMessage(WM_COMMAND, 91, UOCatalog::kCraft);
            d.OnEditObject(&iss);
            ASSERT_NE(d.Page(), nullptr);
            CWnd* name = d.Page()->FindControl(102);
            ASSERT_NE(name, nullptr);
            name->SetWindowText("ISS (ZARYA)");
            name->SendMessage(EM_SETSEL, 11, 11);
            qvwin::SetClipboardText(c.pasted);
            name->SendMessage(WM_PASTE, 0, 0);
            EXPECT_EQ(Shown(d, 102), c.name);
            EXPECT_EQ(Shown(d, 129), c.filled ? "15.063912" : "15.498151") << "mean motion";
            EXPECT_EQ(Shown(d, 140), c.filled ? "53.054500" : "51.641600") << "inclination";
            EXPECT_EQ(Shown(d, 153), c.filled ? "0.00002117" : "0.00016717") << "first derivative";
            EXPECT_EQ(Shown(d, 157), c.filled ? "1.60560e-04" : "3.03270e-04") << "drag term";
            EXPECT_EQ(Shown(d, 119), c.filled ? "22" : "12") << "epoch hour";
            ASSERT_EQ(qvwin::MessageBoxLog().size(), c.refusal.empty() ? 0u : 1u);
            if (!c.refusal.empty()) {
                EXPECT_EQ(qvwin::MessageBoxLog()[0].text, c.refusal);
            }
        });
    // A pasted set passes the page's checks on Apply and joins the list.
    steps.push_back([](QVGUI::CUserObjectPanel& d) {
        qvwin::SetClipboardText(UOCatalogTest::kTwoSatellites);
        d.Page()->FindControl(102)->SendMessage(WM_PASTE, 0, 0);
        EXPECT_EQ(Shown(d, 102), "ISS (ZARYA)") << "the first set of several";
        d.Page()->SendMessage(WM_COMMAND, 165, 0);
        EXPECT_TRUE(qvwin::MessageBoxLog().empty());
        // (The list may add that the set is outside its validity now: the name starts the row.)
        const std::vector<std::string> names = ListNames(d);
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [](const std::string& n) { return n.rfind("ISS (ZARYA)", 0) == 0; }))
            << ::testing::PrintToString(names);
    });
    RunDialog(0, steps);
}

TEST_F(UserObjectDialogTest, EveryPageReadsBackWhatItShows) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    using AnyRecord = std::variant<UOCatalog::AsteroidRecord, UOCatalog::CometRecord, UOCatalog::CraftRecord,
                                   UOCatalog::StarRecord, UOCatalog::DeepSkyRecord>;  // in kind order
    struct PageCase {
        AnyRecord record;
        std::map<long, std::string> shown;
    };
    UOCatalog::AsteroidRecord rock = UOCatalog::DefaultAsteroid();
    UOCatalog::SetName(rock, "Rock");
    rock.a = 2.5;
    rock.e = 0.125;
    rock.inclination = 10.5 * kDeg;
    rock.node = 20.25 * kDeg;
    rock.perihelionArg = 30.5 * kDeg;
    rock.anomaly = 40.75 * kDeg;
    rock.H = 12.5;
    rock.G = 0.25;
    rock.diameter = 3.5;
    UOCatalog::CometRecord ice = UOCatalog::DefaultComet();
    UOCatalog::SetName(ice, "Ice");
    ice.A1 = 1.25;
    ice.A2 = 0.0625;
    ice.H = 9.5;
    ice.validTo = 2452000;
    UOCatalog::CraftRecord probe = UOCatalog::DefaultCraft();
    UOCatalog::SetName(probe, "Probe");
    probe.centralBody = 3;
    probe.selectorCode = 2;
    const UOCatalog::CraftRecord iss = UOCatalog::ReadTwoLineText(UOCatalogTest::kTwoSatellites).records.at(0);
    UOCatalog::StarRecord star = UOCatalog::DefaultStar();
    UOCatalog::SetName(star, "Star");
    star.ra = (6 + 30 / 60.0 + 15.25 / 3600) * 15 * kDeg;
    star.dec = -(12 + 15 / 60.0 + 30.5 / 3600) * kDeg;
    star.magnitude = 4.25;
    star.pmRA = 12.5 / 648000000.0 * 3.14159265358979323846;
    star.radialVelocity = -20;
    star.UB = 0.5;
    star.BV = 0.75;
    star.spectral = 2;
    star.diameter = 1.5;
    UOCatalog::DeepSkyRecord nebula = UOCatalog::DefaultDeepSky();
    UOCatalog::SetName(nebula, "Nebula");
    nebula.magnitude = 8.5;
    nebula.size = 2.25;
    const std::vector<PageCase> cases = {
        {rock,
         {{102, "Rock"}, {129, "2.500000"}, {134, "0.125000"}, {136, "40.750000"}, {140, "10.500000"},
          {144, "20.250000"}, {148, "30.500000"}, {154, "3.50"}, {159, "12.50"}, {163, "0.25"}}},
        {ice, {{102, "Ice"}, {129, "0.600000"}, {134, "0.800000"}, {159, " 9.50"}, {163, "1.25"}, {169, "0.0625"}}},
        {probe, {{102, "Probe"}, {129, "7.000000"}, {134, "0.001000"}}},
        {iss,
         {{129, "15.498151"}, {134, "0.000670"}, {136, "325.028800"}, {140, "51.641600"}, {144, "247.462700"},
          {148, "130.536000"}, {153, "0.00016717"}, {157, "3.03270e-04"}}},
        {star,
         {{102, "Star"}, {111, "06"}, {113, "30"}, {115, "15.25"}, {120, "-12"}, {122, "15"}, {124, "30.50"},
          {128, " 4.25"}, {146, "1.500000"}, {153, "12.50"}, {164, "-20"}, {170, " 0.50"}, {172, " 0.75"}}},
        {nebula, {{102, "Nebula"}, {128, " 8.50"}, {146, "2.250000"}}},
    };
    // The texts of the page's controls, and the states of its selectors.
    const auto controls = [](QVGUI::CUserObjectPanel& d) {
        std::map<long, std::string> out;
        for (long id = 100; id <= 260; ++id) {
            CWnd* c = d.Page()->FindControl(id);
            if (!c) continue;
            char text[256] = {};
            c->GetWindowText(text, sizeof text);
            out[id] = text;
            if (auto* selector = dynamic_cast<QVGUI::ImgPopButton*>(c))
                out[id] += " #" + std::to_string(selector->GetCurrentItem());
        }
        return out;
    };
    std::vector<std::function<void(QVGUI::CUserObjectPanel&)>> steps;
    for (const PageCase& c : cases)
        steps.push_back([&c, &controls](QVGUI::CUserObjectPanel& d) {
            const int kind = static_cast<int>(c.record.index());
            d.List()->SendMessage(WM_COMMAND, 91, kind);
            std::visit([&](const auto& r) { d.OnEditObject(&r); }, c.record);
            ASSERT_NE(d.Page(), nullptr);
            EXPECT_EQ(d.Page()->KindOf(), kind);
            const std::map<long, std::string> before = controls(d);
            for (const auto& [id, text] : c.shown) EXPECT_EQ(Shown(d, id), text) << "kind " << kind << ", control " << id;
            std::visit(
                [&](const auto& r) {
                    using R = std::decay_t<decltype(r)>;
                    R back = UOCatalog::DefaultRecord<R>();
                    d.Page()->StoreObject(&back);
                    d.Page()->ShowObject(&back);
                },
                c.record);
            const std::map<long, std::string> after = controls(d);
            for (const auto& [id, text] : before) EXPECT_EQ(after.at(id), text) << "kind " << kind << ", control " << id;
        });
    RunDialog(0, steps);
    EXPECT_TRUE(qvwin::MessageBoxLog().empty());
}

// The epochs on the asteroid and two-line pages read the instant rounded to the second,
// carried into the date: a set whose epoch lies 0.06 s before midnight of 2024 February 29
// (day 60.99999931 of its line) once read 29/02/2024 23:59:60, and an asteroid's epoch a
// hair before a year's end 31/12/2004 23:59:60.
TEST_F(UserObjectDialogTest, EpochsShowTheInstantRoundedToTheSecond) {
    const auto at = [](short y, short mo, short d, short h, short mi, double s, auto& record) {
        long day = 0;
        double fraction = 0;
        DJ(&day, &fraction, y, mo, d, h, mi, s);
        record.epochDay = static_cast<std::int32_t>(day);
        record.epochFraction = fraction;
    };
    UOCatalog::AsteroidRecord yearEnd = UOCatalog::DefaultAsteroid();
    UOCatalog::SetName(yearEnd, "Year end");
    at(2004, 12, 31, 23, 59, 59.7, yearEnd);
    UOCatalog::AsteroidRecord minute = UOCatalog::DefaultAsteroid();
    UOCatalog::SetName(minute, "Minute");
    at(2024, 4, 15, 11, 44, 59.9, minute);
    const UOCatalog::CraftRecord leap = UOCatalog::ReadTwoLineText(
        "LEAP\r\n"
        "1 25544U 98067A   24060.99999931  .00016717  00000-0  30327-3 0  9990\r\n"
        "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.49815069441028\r\n").records.at(0);
    using AnyRecord = std::variant<UOCatalog::AsteroidRecord, UOCatalog::CraftRecord>;
    struct EpochCase {
        const char* what;
        AnyRecord record;
        int kind;
        // day, month, year, hour, minute, second
        std::vector<std::string> shown;
    };
    const std::vector<EpochCase> cases = {
        {"asteroid at a year's end", yearEnd, 0, {"01", "01", "2005", "00", "00", "00"}},
        {"asteroid a hair before 11:45", minute, 0, {"15", "04", "2024", "11", "45", "00"}},
        {"two-line set at a leap day's end", leap, 2, {"01", "03", "2024", "00", "00", "00"}},
    };
    const long ids[] = {111, 113, 115, 119, 121, 123};
    std::vector<std::function<void(QVGUI::CUserObjectPanel&)>> steps;
    for (const EpochCase& c : cases)
        steps.push_back([&c, &ids](QVGUI::CUserObjectPanel& d) {
            SCOPED_TRACE(c.what);
            d.List()->SendMessage(WM_COMMAND, 91, c.kind);
            std::visit([&](const auto& r) { d.OnEditObject(&r); }, c.record);
            ASSERT_NE(d.Page(), nullptr);
            for (std::size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(Shown(d, ids[i]), c.shown[i]) << "control " << ids[i];
        });
    RunDialog(0, steps);
    EXPECT_TRUE(qvwin::MessageBoxLog().empty());
}

}  // namespace
