// The catalogue databases the engine hands out for 411 and 412: the compiled catalogues of
// the installation tree by kind, null for a kind without one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BaseDB.h"
#include "ObjectInfoCatalogs.h"
#include "QuorvanePath.h"

namespace {

// Packs four letters into one number, the first in the highest byte: "star" becomes 0x73746172.
// The array size admits four-letter literals plus their null, and the casts to uint8_t keep a char
// above 127 from spreading its sign bits.
constexpr std::uint32_t Kind(const char (&s)[5]) {
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

TEST(ObjectInfoCatalogs, EachKindItsCatalogue) {
    // Must come before the first lookup, since the catalogues are read from this tree.
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    Facetra::BaseDB* stars = QvDoc::ObjectInfoCatalog(Kind("star"));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(QvDoc::ObjectInfoCatalog(Kind("star")), stars);  // loaded once
    EXPECT_EQ(stars->Kind(), Kind("star"));
    // The reads below name only a field, so they depend on the record fetched here.
    ASSERT_NE(stars->GetRecord(27989), nullptr);  // Betelgeuse
    char name[Facetra::BaseDB::kNameSize];
    stars->GetName(name, 0);
    EXPECT_STREQ(name, "Betelgeuse");
    EXPECT_EQ(stars->RecordLength(), 145u);
    double v;
    ASSERT_TRUE(stars->ReadNumber(5, v));
    EXPECT_EQ(v, 45);  // V x 100
    std::string spectral;
    ASSERT_TRUE(stars->ReadText(10, spectral));
    EXPECT_EQ(spectral, "M2Ib");

    Facetra::BaseDB* galaxies = QvDoc::ObjectInfoCatalog(Kind("gala"));
    ASSERT_NE(galaxies, nullptr);
    const long m31 = galaxies->FindByName("M 31");
    // Checked before the id is taken apart: -1 would pass through the shift and mask as 255.
    ASSERT_NE(m31, -1);
    // The object's class sits in bits 24 to 31 of the id, here 60 or 0x3C.
    EXPECT_EQ((m31 >> 24) & 0xFF, 60);
    ASSERT_NE(galaxies->GetRecord(m31), nullptr);
    std::string type;
    EXPECT_TRUE(galaxies->ReadText(3, type));
    EXPECT_EQ(type.substr(0, 2), "SA");
    EXPECT_TRUE(galaxies->ReadNumber(4, v));
    EXPECT_GT(v, 100);  // arc-minutes

    Facetra::BaseDB* clusters = QvDoc::ObjectInfoCatalog(Kind("clst"));
    ASSERT_NE(clusters, nullptr);
    const long pleiades = clusters->FindByName("M 45");
    ASSERT_NE(pleiades, -1);
    EXPECT_EQ((pleiades >> 24) & 0xFF, 41);  // an open cluster with nebulosity (Trumpler I3rn)
    ASSERT_NE(clusters->GetRecord(pleiades), nullptr);
    long long concentration;
    EXPECT_TRUE(clusters->ReadInteger(8, concentration));
    EXPECT_EQ(concentration, 1);

    Facetra::BaseDB* nebulae = QvDoc::ObjectInfoCatalog(Kind("nebu"));
    ASSERT_NE(nebulae, nullptr);
    const long ring = nebulae->FindByName("M 57");
    ASSERT_NE(ring, -1);
    // The class is part of the id, so no record needs fetching.
    EXPECT_EQ((ring >> 24) & 0xFF, 20);

    EXPECT_EQ(QvDoc::ObjectInfoCatalog(Kind("plnt")), nullptr);
    EXPECT_EQ(QvDoc::ObjectInfoCatalog(Kind("dsnv")), nullptr);
    EXPECT_EQ(QvDoc::ObjectInfoCatalog(Kind("scft")), nullptr);
    // Null must be accepted here too, for a kind that had no catalogue.
    QvDoc::SetObjectInfoCatalog(Kind("dsnv"), nullptr);
}

}  // namespace
