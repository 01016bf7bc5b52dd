// "Center on" a star or a deep-sky object found with the find dialog's own files and joining
// of command texts (as the dialog hands them to the main frame): the keyword typed as a user
// types it ("M31" for "M 31"), the action "Center on" taken, its command "64 kind number"
// sent to a sky document of the engine. The view's centre, reported in right ascension and
// declination of date, is checked against ERFA's apparent place (data/centre_places.py)
// within 1": Greenwich, 2026-12-13 21:00 UT, the atmosphere off (refraction belongs to the
// horizon frame, not to the catalogue places). The same target again, after the user turned
// away, turns the view back. A user asteroid is found among the favourites.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../../../files/tests/ActionCaptions.h"
#include "CmdDispData.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "DocManager.h"
#include "FacetraTypes.h"
#include "Favourites.h"
#include "FindFormat.h"
#include "IDXFile.h"
#include "KWDIndex.h"
#include "Keyword.h"
#include "PayloadTypes.h"
#include "ProgramStrings.h"
#include "PublishedUserObjects.h"
#include "QuorvanePath.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "UserObjectCatalogue.h"
#include "ephemix.h"
#include "orbitane.h"
#include "CmdIds.h"

namespace {

using CmdDisp::TCmdData;
constexpr double kDeg = M_PI / 180.0;

// A sky window's dispatcher: keeps the last view direction the engine reported.
class Window : public CmdDisp::CmdDispatcher {
public:
    long Run(unsigned long id, long type, CmdDisp::CmdData* data, long address) override {
        if (id == 154)
            if (auto* p = dynamic_cast<TCmdData<SphViewCoor>*>(data)) {
                direction = p->m_value;
                ++reports;
            }
        return CmdDisp::CmdDispatcher::Run(id, type, data, address);
    }
    SphViewCoor direction{};
    int reports = 0;
};

// The "Center on" command of a keyword typed into a category: the keyword the search lands
// on and the command text; empty texts when there is none.
struct Found {
    std::string keyword, command;
};
Found CentreCommand(const std::string& category, const std::string& typed) {
    Found out;
    const std::string base = std::string(QUORVANE_TREE_DIR) + "/media/Find/" + category;
    std::string lower = category;
    KWDIndexQuery keywords;
    if (!keywords.Open((base + ".kwd").c_str(), IsNumberedCatalogue(lower.data()) ? 1 : 0)) return out;
    IDXFile index;
    if (!index.Open((base + ".idx").c_str())) return out;
    const long row = keywords.Find(typed.c_str());
    char text[256] = {};
    keywords.GetText(text, sizeof text, row);
    out.keyword = text;
    std::uint32_t items[40] = {};
    const long count = keywords.GetItem(items, 40, row);
    for (long k = 0; k < count; ++k) {
        char caption[256] = "";
        long nameCount = -1, firstName = -1;
        if (index.Search(items[k], caption, 255, &nameCount, &firstName) == -1 || !caption[0]) continue;
        if (std::strncmp(caption, "Center on", 9) == 0)
            out.command = JoinCommandTexts(index, firstName, nameCount, 1024, 1023);
    }
    return out;
}

struct Sky {
    CmdDisp::CmdDispatcher app;
    Window window;
    QvDoc::DocManager manager{&app};
    long id = 0;
    Sky() {
        TCmdData<CmdDisp::IOData> io(CmdDisp::IOData{nullptr, 1, nullptr});
        app.Run(CmdDisp::CmdCreateDocument, 4, &io, 0);
        id = manager.DocumentIds().front();
        CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(id), &window);
        app.Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0);
        app.DeferredRun(CmdDisp::CmdSetViewRect, 24, new TCmdData<tRect<long>>({960, 600, 1920, 1080}), id << 16, 0);
    }
    void Send(unsigned long inner, CmdDisp::CmdData* payload) {
        CmdDisp::Command envelope(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(id), payload);
        app.Run(CmdDisp::CmdEngineRequest, 4, &envelope, 0);
    }
};

double Separation(double ra1, double dec1, double ra2, double dec2) {
    const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    const double s = std::hypot(std::cos(dec2) * std::sin(ra1 - ra2),
                                std::cos(dec1) * std::sin(dec2) - std::sin(dec1) * std::cos(dec2) * std::cos(ra1 - ra2));
    return std::atan2(s, c);
}

// The sky of the test: Greenwich, 2026-12-13 21:00 UT, the atmosphere off, the view's
// coordinates in right ascension and declination of date, zoom 50.
void AtGreenwich(Sky& sky) {
    long day;
    double fraction;
    DJ(&day, &fraction, 2026, 12, 13, 21, 0, 0.0);
    sky.Send(CmdDisp::CmdSetDate, new TCmdData<Facetra::Date>({day, fraction, 1, 0}));
    SphCoor place;
    place.r = 0;
    place.lon = -0.0005 * kDeg;
    place.lat = 51.4769 * kDeg;
    place.frame = 2;
    sky.Send(CmdDisp::CmdSetPosition, new TCmdData<SphCoor>(place));
    sky.Send(CmdDisp::CmdSectionStatus, new TCmdData<tPoint<long>>({static_cast<long>(Facetra::FourCC("atef")), 0}));
    sky.Send(CmdDisp::CmdViewByteB, new TCmdData<char>(0));
    sky.Send(CmdDisp::CmdViewValueA, new TCmdData<double>(50.0));
}

// The command text of a "Center on" sent to the sky with the user turned away first, twice
// (the same target again turns the view back): the view's centre within 1" of ra, dec.
void ExpectCentred(Sky& sky, const std::string& command, const std::string& name, double ra, double dec) {
    unsigned long id = 0, kind = 0;
    long number = 0;
    ASSERT_EQ(std::sscanf(command.c_str(), "%lu %lu %ld;", &id, &kind, &number), 3) << command;
    ASSERT_EQ(id, 64u) << command;
    for (int again = 0; again < 2; ++again) {
        SphViewCoor away{};
        away.lon = ra * kDeg + 1.0;
        away.lat = 0.0;
        away.frame = 0;
        sky.Send(CmdDisp::CmdSetViewDirection, new TCmdData<SphViewCoor>(away));
        ASSERT_GT(Separation(sky.window.direction.lon, sky.window.direction.lat, ra * kDeg, dec * kDeg), 0.5 * kDeg);
        sky.Send(CmdDisp::CmdSetTarget, new TCmdData<SSO_ID>(
                         SSO_ID(static_cast<std::uint32_t>(kind), static_cast<std::int32_t>(number), name.c_str())));
        EXPECT_EQ(sky.window.direction.frame, 0);
        const double off = Separation(sky.window.direction.lon, sky.window.direction.lat, ra * kDeg, dec * kDeg);
        EXPECT_LT(off / kDeg * 3600.0, 1.0) << name << (again ? " (again)" : "") << ": "
                                            << sky.window.direction.lon / kDeg << " " << sky.window.direction.lat / kDeg;
    }
}

struct Place {
    std::string keyword, category;
    double ra = 0, dec = 0;
};
std::vector<Place> Places() {
    std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/data/centre_places.txt");
    EXPECT_TRUE(in);
    std::vector<Place> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        Place p;
        EXPECT_TRUE(s >> p.keyword >> p.category >> p.ra >> p.dec) << line;
        for (char& c : p.keyword)
            if (c == '_') c = ' ';
        out.push_back(p);
    }
    return out;
}

TEST(FindCentre, StarsAndDeepSkyObjectsAreCentredOnTheirApparentPlaces) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    SetProgramStringLoader(action_captions::Captions);
    Sky sky;
    AtGreenwich(sky);
    int centred = 0;
    for (const Place& p : Places()) {
        if (p.category == "Favorites") continue;
        // Catalogue designations are typed without their blank.
        std::string typed = p.keyword;
        if (typed.rfind("M ", 0) == 0) typed.erase(1, 1);
        const Found found = CentreCommand(p.category, typed);
        EXPECT_EQ(found.keyword, p.keyword) << typed;
        ExpectCentred(sky, found.command, p.keyword, p.ra, p.dec);
        ++centred;
    }
    EXPECT_EQ(centred, 5);
    SetProgramStringLoader(nullptr);
}

// The catalogues list minor planets by name only (no orbits): the user's own asteroid is
// what can be placed. Ceres typed with its published elements and made a favourite is listed
// by the find dialog's favourites; its "Center on" turns the view to its apparent place from
// those elements (skyfield's Kepler orbit of them, in centre_places.txt).
TEST(FindCentre, AUserAsteroidAmongTheFavouritesIsCentredOnItsApparentPlace) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    SetProgramStringLoader(action_captions::Captions);
    const UOCatalog::AsteroidRecord ceres = UOCatalogTest::Ceres();
    UOCatalog::Catalogues catalogues;
    catalogues.asteroids.emplace(ceres.id, ceres);
    QvDoc::UserObjectSource::Instance().Set(catalogues);
    const std::string favourites =
        std::string(QUORVANE_TEST_BINARY_DIR) + "/find-centre-favourites-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(favourites, std::ios::binary)
        << Facetra::ObjectListFile::Format({{"Ceres", static_cast<long>(Facetra::FourCC("uAST")), ceres.id},
                                            {"Mars", static_cast<long>(Facetra::FourCC("plnt")), 4}});

    // The dialog's favourites category: the name typed, its actions, "Center on" taken.
    IndexQueryForFavourites query(favourites.c_str());
    IDXFileForFavourites index((std::string(QUORVANE_TREE_DIR) + "/media/Find/FindCommands.txt").c_str());
    const long row = query.Find("ceres");
    char text[256] = {};
    query.GetText(text, sizeof text, row);
    EXPECT_STREQ(text, "Ceres");
    long words[2] = {};
    ASSERT_EQ(query.GetItem(words, 2, row), 2);
    ASSERT_EQ(index.SetRange(words[0], words[1]), 1);
    std::string command;
    for (long k = 0; command.empty(); ++k) {
        char caption[256] = "";
        long nameCount = -1, firstName = -1;
        if (index.Search(k, caption, 255, &nameCount, &firstName) == 0) break;
        if (std::strncmp(caption, "Center on", 9) == 0)
            command = JoinCommandTexts(index, firstName, nameCount, 1024, 1023);
    }

    Sky sky;
    AtGreenwich(sky);
    int centred = 0;
    for (const Place& p : Places())
        if (p.category == "Favorites") {
            EXPECT_EQ(p.keyword, "Ceres");
            ExpectCentred(sky, command, p.keyword, p.ra, p.dec);
            ++centred;
        }
    EXPECT_EQ(centred, 1);
    QvDoc::UserObjectSource::Instance().Set({});
    std::remove(favourites.c_str());
    SetProgramStringLoader(nullptr);
}

}  // namespace
