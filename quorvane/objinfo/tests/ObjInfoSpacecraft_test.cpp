// A user spacecraft reached as a user reaches it: the ISS imported from a two-line set of
// 2004 January 6 under its name line, picked on the sky filters' spacecraft sheet (its "New
// spacecraft" list) and found through the find dialog's favourites. Both ways name the same
// object; its information (azimuth, altitude, range) agrees with python3-sgp4 seen from
// skyfield's topocentre at Greenwich within 0.1 degree and 2 km (iss_2004_skyfield.txt, made by
// tools/objinfo_refs/iss_2004_skyfield.py), and Look at turns the sky window's view onto it:
// the picture draws it within 1 px of its centre during a pass. Before anything is picked the
// sheet leaves the four action buttons off.
//
// The filter panel and its sheet are the installed layouts over the engine's own document
// (its view settings and its commands); the information panel is given the object the
// buttons and the find dialog give, and the engine's database of user spacecraft.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CameraMath.h"
#include "DocManager.h"
#include "EarthObserver.h"
#include "EngineRecorder.h"
#include "FavorSheet.h"
#include "Favourites.h"
#include "FilterClasses.h"
#include "FilterPanel.h"
#include "FindFormat.h"
#include "ObjInfoTestHelpers.h"
#include "ObjectFiles.h"
#include "SceneFixture.h"
#include "SkyDocument.h"
#include "TabControl.h"
#include "TwoLineElements.h"
#include "UserObjectIds.h"
#include "UserObjectCatalogue.h"
#include "UserObjectDatabase.h"
#include "CmdIds.h"

using namespace objinfo_test;
namespace fs = std::filesystem;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr double kAuKm = 149597870.7;
constexpr double kLongitude = -0.0005, kLatitude = 51.4769;  // Greenwich, degrees
constexpr std::uint32_t kCraft = SSO_Kind("uSCO");

constexpr const char* kIss2004 =
    "ISS 2004\n"
    "1 25544U 98067A   04006.54841435  .00012813  00000-0  10953-3 0  9990\n"
    "2 25544  51.6305  89.7317 0011429 103.6752 256.5589 15.68844312292531\n";

struct Reference {
    int year, month, day, hour, minute, second;
    double azimuth, altitude, rangeKm;  // degrees, km
};

std::vector<Reference> References() {
    std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/iss_2004_skyfield.txt");
    EXPECT_TRUE(in.good());
    std::vector<Reference> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        Reference r{};
        std::istringstream row(line);
        if (row >> r.year >> r.month >> r.day >> r.hour >> r.minute >> r.second >> r.azimuth >> r.altitude >> r.rangeKm)
            rows.push_back(r);
    }
    return rows;
}

Facetra::Date DateOf(const Reference& r) {
    long day;
    double fraction;
    DJ(&day, &fraction, static_cast<short>(r.year), static_cast<short>(r.month), static_cast<short>(r.day),
       static_cast<short>(r.hour), static_cast<short>(r.minute), r.second);
    return Facetra::Date{day, fraction, 1, 0};
}

// What reaches the main frame: the object of the information request (176 carrying 39).
struct MainFrame {
    long On(unsigned long, CmdDisp::CmdData* data) {
        if (auto* envelope = dynamic_cast<CmdDisp::Command*>(data); envelope && envelope->m_innerId == 39)
            if (auto* o = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(envelope->m_payload))
                asked.push_back(o->m_value);
        return 0;
    }
    std::vector<SSO_ID> asked;
};

class SpacecraftTest : public ObjInfoTest {
protected:
    void SetUp() override {
        ObjInfoTest::SetUp();
        QVGUI::RegisterFilterClasses();  // the filter panel's sheets
        work = fs::path(QUORVANE_TEST_BINARY_DIR) / ("spacecraft-" + std::to_string(::getpid()));
        fs::create_directories(work);
        QuorvanePath::SetWorkDir(work.string().c_str());
        const UOCatalog::TwoLineImport iss = UOCatalog::ReadTwoLineText(kIss2004);
        ASSERT_EQ(iss.records.size(), 1u);
        record = iss.records[0];
        UOCatalog::Catalogues c;
        c.crafts.emplace(record.id, record);
        QvDoc::UserObjectSource::Instance().Set(c);
        // The user-object list and the favourites, as the user-object dialog and "add to
        // favourites" leave them.
        Facetra::UserObjectsFile users(nullptr);
        users.AddObject("ISS 2004", static_cast<long>(kCraft), record.id);
        ASSERT_TRUE(users.Write());
        Facetra::FavouriteObjectsFile favourites(nullptr);
        favourites.AddObject("ISS 2004", static_cast<long>(kCraft), record.id);
        ASSERT_TRUE(favourites.Write());
        app.Insert(CmdDisp::CmdToApplication,
                   new CmdDisp::THandlesrItem<MainFrame>(CmdDisp::CmdToApplication, &frame, &MainFrame::On));
        engine = std::make_unique<QvDoc::DocManager>(&app);
        CmdDisp::TCmdData<CmdDisp::IOData> create(CmdDisp::IOData{nullptr, 1, nullptr});
        app.Run(CmdDisp::CmdCreateDocument, 4, &create, 0);
        const auto created = app.Of(20);
        ASSERT_EQ(created.size(), 1u);
        windowId = std::stol(created[0].substr(5));
        CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(windowId), &window);
        app.Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0);
        app.DeferredRun(CmdDisp::CmdSetViewRect, 24,
                        new CmdDisp::TCmdData<tRect<long>>(tRect<long>{800, 600, 1280, 1024}), windowId << 16, 0);
        SphCoor place;
        place.r = 0;
        place.lon = kLongitude * kDeg;
        place.lat = kLatitude * kDeg;
        place.frame = 2;
        Send(CmdDisp::CmdSetPosition, new CmdDisp::TCmdData<SphCoor>(place));
        Send(CmdDisp::CmdViewValueA, new CmdDisp::TCmdData<double>(20.0));
    }
    void TearDown() override {
        delete filters;
        filters = nullptr;
        engine.reset();
        QvDoc::UserObjectSource::Instance().Set({});
        Facetra::UserObjectsFile::Done();
        Facetra::FavouriteObjectsFile::Done();
        QuorvanePath::SetWorkDir("");
        fs::remove_all(work);
        ObjInfoTest::TearDown();
    }
    // An engine request as the sky window forwards it.
    void Send(unsigned long inner, CmdDisp::CmdData* payload) {
        CmdDisp::Command envelope(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(windowId), payload);
        app.Run(CmdDisp::CmdEngineRequest, 4, &envelope, 0);
    }
    QvDoc::SkyDocument& Document() { return *engine->Document(windowId); }

    // The filter panel over the document's settings with the spacecraft chosen.
    QVGUI::FavorSheet* SpacecraftSheet() {
        filters = new QVGUI::FilterPanel(&app, host, &Document().Settings(), 0, windowId);
        EXPECT_TRUE(::IsWindow(filters->GetSafeHwnd()));
        filters->ShowTab();
        auto* tabs = dynamic_cast<QVGUI::TabControl*>(filters->FindControl(QVGUI::FilterPanel::kTabs));
        auto* page = tabs != nullptr ? dynamic_cast<QVGUI::BasePanel*>(tabs->FindPageById(397)) : nullptr;
        CWnd* item = page != nullptr ? page->FindControl(23) : nullptr;
        EXPECT_NE(item, nullptr) << "the spacecraft's category";
        if (item == nullptr)
            return nullptr;
        page->SendMessage(WM_COMMAND, 23, reinterpret_cast<LPARAM>(item->GetSafeHwnd()));
        Pump();
        EXPECT_EQ(filters->Category(), SSO_Kind("scft"));
        return dynamic_cast<QVGUI::FavorSheet*>(filters->Sheet());
    }
    // Picks the user's spacecraft from the sheet's menu ("New spacecraft") and makes the
    // pick active, as the user does; false when the menu has none.
    bool PickTheSpacecraft(QVGUI::FavorSheet* sheet) {
        UINT item = 0;
        for (UINT id = QVGUI::FavorSheet::kFirstRunTimeItem; id < QVGUI::FavorSheet::kFirstRunTimeItem + 50 && item == 0;
             ++id)
            if (const QVGUI::LO* v = sheet->Menu()->GetItemValue(id); v != nullptr && v->type == kCraft)
                item = id;
        if (item == 0)
            return false;
        sheet->SendMessage(WM_COMMAND, QVGUI::FavorSheet::kPopButton, static_cast<LPARAM>(item));
        sheet->FindControl(QVGUI::FavorSheet::kCheck)->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
        sheet->SendMessage(WM_COMMAND, QVGUI::FavorSheet::kCheck, 0);
        Pump();
        return true;
    }
    std::vector<bool> Buttons() {
        std::vector<bool> out;
        for (long id : {1402, 1404, 1405, 1403})
            out.push_back(filters->FindControl(id)->IsWindowEnabled() != FALSE);
        return out;
    }
    // The information of object at the instant for the observer at Greenwich: the panel as
    // the main frame opens it, given the engine's database of the object's kind.
    const tagCURVISIBILITY* Information(const SSO_ID& object, const Facetra::Date& date) {
        MakePanel(object);
        panel->AttachDispatcher(&dispatcher, 7);
        CmdDisp::TCmdData<Facetra::BaseDB*> answer(QvDoc::UserObjectDatabase(object.kind));
        dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0);
        panel->m_observer = Facetra::EarthObserverAs<OBSERVER>(kLongitude * kDeg, kLatitude * kDeg);
        panel->m_date = date;
        DropMessages();
        QVGUI::CObjInfoSheet* sheet = Fill(33300, 200);
        return sheet != nullptr ? &sheet->m_briefPosition : nullptr;
    }
    // Where the picture of the window draws the spacecraft, against its centre (pixels).
    double OffCentre() {
        const QvDoc::SceneInput in = Document().MakeSceneInput();
        QvDoc::Scene scene;
        QvDoc::SceneEphemeris eph;
        scene.Build(in, SceneTest::Resources(), eph);
        for (const QvDoc::SceneBody& b : scene.Bodies())
            if (b.id.kind == kCraft && b.id.number == record.id)
                return std::hypot(b.x - in.width / 2.0, b.y - in.height / 2.0);
        ADD_FAILURE() << "the spacecraft is not drawn";
        return 1e9;
    }

    fs::path work;
    UOCatalog::CraftRecord record;
    QvDoc::Testing::Recorder app, window;
    MainFrame frame;
    std::unique_ptr<QvDoc::DocManager> engine;
    long windowId = 0;
    QVGUI::FilterPanel* filters = nullptr;
};

TEST_F(SpacecraftTest, TheImportKeepsTheNameLine) {
    EXPECT_EQ(UOCatalog::NameOf(record), "ISS 2004");
    EXPECT_EQ(record.id, static_cast<std::int32_t>(Facetra::GetUniqueID("ISS 2004")));
}

// A new window's spacecraft sheet has nothing picked: the four buttons stay off until the
// user picks a spacecraft (and makes it active), and then ask for that spacecraft.
TEST_F(SpacecraftTest, AnEmptyPickLeavesTheButtonsOffAndAPickNamesTheSpacecraft) {
    QVGUI::FavorSheet* sheet = SpacecraftSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Picked(), nullptr);
    EXPECT_EQ(filters->CurrentObject(), -1);
    EXPECT_EQ(Buttons(), (std::vector<bool>{0, 0, 0, 0}));

    // The same sheet again (the window's settings now hold the sheet's own empty pick).
    delete filters;
    filters = nullptr;
    sheet = SpacecraftSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Picked(), nullptr);
    EXPECT_EQ(Buttons(), (std::vector<bool>{0, 0, 0, 0}));

    // The ISS from "New spacecraft", made active.
    ASSERT_TRUE(PickTheSpacecraft(sheet)) << "the user's spacecraft are in the sheet's menu";
    EXPECT_EQ(sheet->Caption(), "ISS 2004");
    EXPECT_EQ(filters->CurrentObject(), record.id);
    EXPECT_EQ(Buttons(), (std::vector<bool>{1, 1, 1, 1}));
    frame.asked.clear();
    filters->SendMessage(WM_COMMAND, 1403, 0);
    ASSERT_EQ(frame.asked.size(), 1u);
    EXPECT_EQ(frame.asked[0].kind, kCraft);
    EXPECT_EQ(frame.asked[0].number, record.id);
}

// The ISS through the sheet and through the find dialog's favourites: the same object, placed
// as sgp4 and skyfield place it, and Look at centres the view on it during the pass.
TEST_F(SpacecraftTest, TheSheetAndFindGiveTheSameInformationAndView) {
    QVGUI::FavorSheet* sheet = SpacecraftSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(PickTheSpacecraft(sheet));
    frame.asked.clear();
    filters->SendMessage(WM_COMMAND, 1403, 0);
    ASSERT_EQ(frame.asked.size(), 1u);
    const SSO_ID fromSheet = frame.asked[0];

    // The find dialog's favourites: the ISS's entry and its "information" and "look at"
    // command texts (action kinds 5 and 3), as the main frame receives them.
    IndexQueryForFavourites names(nullptr);
    long words[2] = {0, 0};
    long row = names.Find("ISS 2004");
    ASSERT_LT(row, names.GetCount());
    ASSERT_EQ(names.GetItem(words, 2, row), 2);
    IDXFileForFavourites commands(nullptr);
    ASSERT_EQ(commands.SetRange(words[0], words[1]), 1);
    std::map<int, std::string> texts;
    for (std::uint32_t k = 0; k < commands.RecordCount(); ++k) {
        char caption[128] = {};
        long count = 0, first = 0;
        const int kind = commands.Search(k, caption, sizeof caption, &count, &first);
        texts[kind] = JoinCommandTexts(commands, first, count, 256, 1024);
    }
    long kind = 0, number = 0;
    ASSERT_EQ(std::sscanf(texts[5].c_str(), "39 %ld %ld;", &kind, &number), 2) << texts[5];
    const SSO_ID fromFind(static_cast<std::uint32_t>(kind), static_cast<std::int32_t>(number), "");
    EXPECT_EQ(texts[3], "64 " + std::to_string(kind) + " " + std::to_string(number) + ";");
    EXPECT_EQ(fromFind.kind, fromSheet.kind);
    EXPECT_EQ(fromFind.number, fromSheet.number);

    const auto rows = References();
    ASSERT_EQ(rows.size(), 3u);
    for (const Reference& r : rows) {
        const Facetra::Date date = DateOf(r);
        char when[64];
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d UT", r.year, r.month, r.day, r.hour, r.minute,
                      r.second);
        for (const SSO_ID& object : {fromSheet, fromFind}) {
            SCOPED_TRACE(std::string(when) + (&object == &fromSheet ? " (sheet)" : " (find)"));
            const tagCURVISIBILITY* p = Information(object, date);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(panel->m_objectMissing, 0);
            EXPECT_EQ(panel->m_objectName, "ISS 2004");
            EXPECT_EQ(panel->m_categoryTitle, "Spacecraft");
            ASSERT_EQ(p->horizontal, 1);
            const double daz = std::remainder(p->azimuth / kDeg - r.azimuth, 360.0);
            EXPECT_LT(std::fabs(daz) * std::cos(r.altitude * kDeg), 0.1) << "azimuth " << p->azimuth / kDeg;
            EXPECT_NEAR(p->altitude / kDeg, r.altitude, 0.1);
            EXPECT_NEAR(p->distance * kAuKm, r.rangeKm, 2.0);
            std::printf("%s: azimuth %.4f (%.4f), altitude %.4f (%.4f), range %.1f km (%.1f)\n", when,
                        p->azimuth / kDeg, r.azimuth, p->altitude / kDeg, r.altitude, p->distance * kAuKm, r.rangeKm);
            delete panel;
            panel = nullptr;
        }
        if (r.altitude < 5)
            continue;
        // Look at, from the sheet's button and from the find dialog's command: the window's
        // picture has the spacecraft at its centre.
        Send(CmdDisp::CmdSetDate, new CmdDisp::TCmdData<Facetra::Date>(date));
        filters->SendMessage(WM_COMMAND, 1404, 0);
        EXPECT_LT(OffCentre(), 1.0) << when << " (sheet)";
        Send(CmdDisp::CmdSetViewMode, new CmdDisp::TCmdData<char>(0));  // a free view, turned away
        Send(CmdDisp::CmdSetViewDirection,
             new CmdDisp::TCmdData<SphViewCoor>(SphViewCoor{0.5, 0.3, 0, QvDoc::kFrameHorizon}));
        Send(CmdDisp::CmdSetTarget, new CmdDisp::TCmdData<SSO_ID>(fromFind));
        EXPECT_LT(OffCentre(), 1.0) << when << " (find)";
    }
}

}  // namespace
