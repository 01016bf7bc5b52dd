// What a user types finds what the lists spell, in the program's own find and place files
// with the program's folding table: catalogue designations with or without their blank
// ("M31" is "M 31", "ngc224" "NGC 224", "hr1713" "HR 1713"), names without their accents
// ("Zurich" is "Zürich", "Sao Paulo" "São Paulo"), and the name itself before longer ones
// and before names that only fold near it ("Paris" is Paris, not "Parádsasvár").
#include <gtest/gtest.h>

#include <string>

#include "Features.h"
#include "KWDIndex.h"
#include "Keyword.h"
#include "NPMenu_b.h"
#include "QuorvanePath.h"
#include "win/win32.h"

namespace {

class SearchMatching : public ::testing::Test {
protected:
    void SetUp() override {
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        qvwin::SetResourceFolder(std::string(QUORVANE_SOURCE_DIR) + "/quorvane/res");
        QVGUI::UseProgramStrings();
        ResetFoldingTable();
    }
    void TearDown() override { ResetFoldingTable(); }
    // The keyword a search of typed lands on in a find category.
    static std::string Keyword(const std::string& category, const char* typed) {
        std::string lower = category;
        KWDIndexQuery query;
        const std::string path = std::string(QUORVANE_TREE_DIR) + "/media/Find/" + category + ".kwd";
        if (!query.Open(path.c_str(), IsNumberedCatalogue(lower.data()) ? 1 : 0)) return "(no file)";
        char text[256] = {};
        query.GetText(text, sizeof text, query.Find(typed));
        return text;
    }
};

TEST_F(SearchMatching, FindCategoriesMatchWhatIsTyped) {
    const struct {
        const char* category;
        const char* typed;
        const char* found;
    } cases[] = {
        {"find_deepsky_m", "M31", "M 31"},      {"find_deepsky_m", "m 31", "M 31"},
        {"find_deepsky_m", "M3", "M 3"},        {"find_deepsky_m", "M110", "M 110"},
        {"find_all", "M31", "M 31"},            {"find_all", "Andromeda", "Andromeda"},
        {"find_deepsky_ngc_ic", "ngc224", "NGC 224"}, {"find_stars_BSC5", "HR1713", "HR 1713"},
        {"find_stars", "Sirius", "Sirius"},     {"find_stars", "aldebaran", "Aldebaran"},
        {"find_planets", "Mars", "Mars"},       {"find_constellations_lat", "Ophiuchus", "Ophiuchus"},
    };
    for (const auto& c : cases) EXPECT_EQ(Keyword(c.category, c.typed), c.found) << c.category << ": " << c.typed;
}

TEST_F(SearchMatching, PlaceNamesWithoutAccentsAndTheExactNameFirst) {
    const char* path = FeatureFilePath(2, "nms");  // the cities
    ASSERT_NE(path, nullptr);
    IndexNames names(path);
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {{"Paris", "Paris"}, {"paris", "Paris"}, {"Zurich", "Z\xFCrich"}, {"Sao Paulo", "S\xE3o Paulo"},
                 {"Parads", "Par\xE1" "dsasv\xE1r"}, {"Parma", "Parma"}};
    for (const auto& c : cases) EXPECT_STREQ(names.GetName(names.Find(c.typed)), c.found) << c.typed;
}

}  // namespace
