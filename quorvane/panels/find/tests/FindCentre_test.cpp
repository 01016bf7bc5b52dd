// "Center on" a star or a deep-sky object found with the find dialog's own files and joining
// of command texts (as the dialog hands them to the main frame): the keyword typed as a user
// types it ("M31" for "M 31"), the action "Center on" taken, its command "64 kind number"
// sent to a sky document of the engine. The view's centre, reported in right ascension and
// declination of date, is checked against ERFA's apparent place (data/centre_places.py)
// within 1": Greenwich, 2026-12-13 21:00 UT, the atmosphere off (refraction belongs to the
// horizon frame, not to the catalogue places). The same target again, after the user turned
// away, turns the view back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../../files/tests/ActionCaptions.h"
#include "CmdDispData.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "DocManager.h"
#include "FacetraTypes.h"
#include "FindFormat.h"
#include "IDXFile.h"
#include "KWDIndex.h"
#include "Keyword.h"
#include "PayloadTypes.h"
#include "ProgramStrings.h"
#include "QuorvanePath.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "ephemix.h"
#include "orbitane.h"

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
        app.Run(0, 4, &io, 0);
        id = manager.DocumentIds().front();
        CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(id), &window);
        app.Run(3, 4, &attach, 0);
        app.DeferredRun(59, 24, new TCmdData<tRect<long>>({960, 600, 1920, 1080}), id << 16, 0);
    }
    void Send(unsigned long inner, CmdDisp::CmdData* payload) {
        CmdDisp::Command envelope(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(id), payload);
        app.Run(4, 4, &envelope, 0);
    }
};

double Separation(double ra1, double dec1, double ra2, double dec2) {
    const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    const double s = std::hypot(std::cos(dec2) * std::sin(ra1 - ra2),
                                std::cos(dec1) * std::sin(dec2) - std::sin(dec1) * std::cos(dec2) * std::cos(ra1 - ra2));
    return std::atan2(s, c);
}

TEST(FindCentre, StarsAndDeepSkyObjectsAreCentredOnTheirApparentPlaces) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    SetProgramStringLoader(action_captions::Captions);
    std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/data/centre_places.txt");
    ASSERT_TRUE(in);
    Sky sky;
    long day;
    double fraction;
    DJ(&day, &fraction, 2026, 12, 13, 21, 0, 0.0);
    sky.Send(80, new TCmdData<Facetra::Date>({day, fraction, 1, 0}));
    SphCoor place;
    place.r = 0;
    place.lon = -0.0005 * kDeg;
    place.lat = 51.4769 * kDeg;
    place.frame = 2;
    sky.Send(91, new TCmdData<SphCoor>(place));
    sky.Send(104, new TCmdData<tPoint<long>>({static_cast<long>(Facetra::FourCC("atef")), 0}));
    sky.Send(153, new TCmdData<char>(0));  // the view's coordinates in right ascension and declination
    sky.Send(65, new TCmdData<double>(50.0));
    std::string line;
    int centred = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string keyword, category;
        double ra = 0, dec = 0;
        ASSERT_TRUE(s >> keyword >> category >> ra >> dec) << line;
        for (char& c : keyword)
            if (c == '_') c = ' ';
        // Catalogue designations are typed without their blank.
        std::string typed = keyword;
        if (typed.rfind("M ", 0) == 0) typed.erase(1, 1);
        const Found found = CentreCommand(category, typed);
        EXPECT_EQ(found.keyword, keyword) << typed;
        unsigned long command = 0, kind = 0;
        long number = 0;
        ASSERT_EQ(std::sscanf(found.command.c_str(), "%lu %lu %ld;", &command, &kind, &number), 3) << found.command;
        ASSERT_EQ(command, 64u) << found.command;
        // The user turns the view away first; the command turns it to the object, and again
        // when it is given a second time.
        for (int again = 0; again < 2; ++again) {
            SphViewCoor away{};
            away.lon = ra * kDeg + 1.0;
            away.lat = 0.0;
            away.frame = 0;
            sky.Send(154, new TCmdData<SphViewCoor>(away));
            ASSERT_GT(Separation(sky.window.direction.lon, sky.window.direction.lat, ra * kDeg, dec * kDeg), 0.5 * kDeg);
            sky.Send(64, new TCmdData<SSO_ID>(SSO_ID(static_cast<std::uint32_t>(kind), static_cast<std::int32_t>(number),
                                                     keyword.c_str())));
            EXPECT_EQ(sky.window.direction.frame, 0);
            const double off = Separation(sky.window.direction.lon, sky.window.direction.lat, ra * kDeg, dec * kDeg);
            EXPECT_LT(off / kDeg * 3600.0, 1.0) << keyword << (again ? " (again)" : "") << ": "
                                                << sky.window.direction.lon / kDeg << " " << sky.window.direction.lat / kDeg;
        }
        ++centred;
    }
    EXPECT_EQ(centred, 5);
    SetProgramStringLoader(nullptr);
}

}  // namespace
