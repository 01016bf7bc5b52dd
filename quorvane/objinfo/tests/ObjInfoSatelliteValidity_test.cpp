// The caption of a user's two-line satellite says its position is not reliable only at an
// instant outside the set's validity: from the set's epoch to 0 h UT of the date 30 days on,
// both ends within. The check is on the instant (UT) the sky window shows, whatever the
// observer's zone: the ISS's set of 2004 January 6 (epoch 03:41:42.3 UT) at 03:41:53 UT,
// which is still the 5th at UT-5, is within; a second before the epoch it is not, at either
// side of Greenwich.
#include <cmath>
#include <cstring>
#include <vector>

#include "ObjInfoTestHelpers.h"
#include "TwoLineElements.h"
#include "ephemix.h"
#include "CmdIds.h"

using namespace objinfo_test;

namespace {

class SatelliteValidityTest : public ObjInfoTest {};

TEST_F(SatelliteValidityTest, TheCaptionJudgesTheInstantNotTheLocalDate) {
    const UOCatalog::TwoLineImport set = UOCatalog::ReadTwoLineText(kIss2004January);
    ASSERT_EQ(set.records.size(), 1u);
    const UOCatalog::CraftRecord& iss = set.records[0];
    // The record as the catalogue database gives it: name, element kind 9, validity.
    Dabrisk::CatalogTable t;
    t.fields = {{0, {FieldType::Text, 0, 100}}, {2, {FieldType::U16, 104, 2}}, {12, {FieldType::F64, 142, 8}},
                {13, {FieldType::F64, 150, 8}}};
    std::vector<unsigned char> bytes(314, 0);
    const std::uint16_t kind = 9;
    std::memcpy(bytes.data(), "ISS (ZARYA)", 11);
    std::memcpy(bytes.data() + 104, &kind, 2);
    std::memcpy(bytes.data() + 142, &iss.validFrom, 8);
    std::memcpy(bytes.data() + 150, &iss.validTo, 8);
    Dabrisk::CatalogRecord r{iss.id, 0, (1 << 0) | (1 << 2) | (1 << 12) | (1 << 13), {"ISS (ZARYA)", "", "", "", ""}, bytes};
    auto db = std::make_shared<Dabrisk::CatalogDB>(SSO_Kind("uSCO"), std::vector<Dabrisk::CatalogTable>{t},
                                                   std::vector<Dabrisk::CatalogRecord>{r});
    MakePanel(SSO_ID(SSO_Kind("uSCO"), iss.id, "ISS (ZARYA)"));
    panel->AttachDispatcher(&dispatcher, 7);
    CmdDisp::TCmdData<Facetra::BaseDB*> answer(db.get());
    dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0);

    const std::string note = "two-line elements valid 2004-01-06 to 2004-02-05: the position now is not reliable";
    const double second = 1.0 / 86400.0;
    long day = 0;
    double fraction = 0;
    DJ(&day, &fraction, 2004, 1, 6, 3, 41, 53.0);
    const double issue = static_cast<double>(day) + fraction;
    const struct {
        const char* what;
        double jd;  // UT
        bool outside;
    } instants[] = {{"the issue's instant, 11 s after the epoch", issue, false},
                    {"a second after the epoch", iss.validFrom + second, false},
                    {"a second before the epoch", iss.validFrom - second, true},
                    {"the last instant, 0 h UT of 2004-02-05", iss.validTo, false},
                    {"a second after the last", iss.validTo + second, true},
                    {"a day before", iss.validFrom - 1.0, true}};
    for (int zone : {-5, 0, 9}) {
        Facetra::TimeZone z;
        z.offsetHours = zone;
        z.localTimeAvailable = 1;
        panel->m_timeZone = z;
        for (const auto& at : instants) {
            const double whole = std::floor(at.jd);
            panel->m_date = Facetra::Date{static_cast<long>(whole), at.jd - whole, 1, 0};
            EXPECT_EQ(panel->ValidityNote(), at.outside ? note : std::string()) << at.what << ", zone " << zone;
        }
    }
}

}  // namespace
