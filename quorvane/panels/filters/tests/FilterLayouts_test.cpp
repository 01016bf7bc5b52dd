// The installed layouts of the sky filters panel against the view settings' schema
// ("Filters.data" of the tree): for every window state the panel's twenty categories, one box
// and one item each on the two pages, boxes naming distinct sections of the schema, the
// categories with a current object and the surface-only ones where the panel expects them;
// every category's sheet builds with its section current and binds its controls only to
// elements of that section; the constellation boxes follow the schema's 88; every moon page
// lists its planet's moons; Mars picked on the planets sheet is looked at as ('plnt', 4).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CheckBox.h"
#include "ClassCreatorTable.h"
#include "FilterClasses.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "FavorSheet.h"
#include "FilterPanel.h"
#include "FilterPopButton.h"
#include "FilterRadio.h"
#include "FilterSheet.h"
#include "FilterStateSource.h"
#include "LayoutFile.h"
#include "MenuValues.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "Reader.h"
#include "SettingsData.h"
#include "SheetHost.h"
#include "Separator.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "TabControl.h"
#include "../../common/tests/TextFit.h"
#include "orbitane.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace {

// The sections of the document records ('QDOC') of the schema with their keys.
std::map<std::string, std::vector<std::string>> SchemaSections() {
    std::ifstream in(std::string(QUORVANE_TREE_DIR) + "/Filters.data");
    std::map<std::string, std::vector<std::string>> sections;
    std::string line, kind, section;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, name;
        words >> word >> name;
        if (word == "kind") kind = name;
        if (kind != "QDOC") continue;
        if (word == "section") section = name, sections[section];
        if (word == "key") sections[section].push_back(name);
    }
    return sections;
}

std::string Tag(std::uint32_t code) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((code >> shift) & 0xFF);
    return s;
}

using Settings = filters_test::Settings;

struct Window {
    long On(unsigned long, CmdDisp::CmdData* data) {
        auto* envelope = dynamic_cast<CmdDisp::Command*>(data);
        if (!envelope) return 1;
        if (auto* o = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(envelope->m_payload))
            seen.push_back(std::to_string(envelope->m_innerId) + " " + Tag(o->m_value.kind) + " " + std::to_string(o->m_value.number));
        if (auto* e = dynamic_cast<CmdDisp::TCmdData<CmdDisp::ElementModifier>*>(envelope->m_payload))
            elements.push_back(std::string(e->m_value.name) + " " + std::to_string(e->m_value.index) + " " +
                               std::to_string(e->m_value.value0));
        return 0;
    }
    std::vector<std::string> seen;
    std::vector<std::string> elements;  // 106: "name index value"
};

class FilterLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        QVGUI::RegisterFilterClasses();
        owner.CreateEx(0, nullptr, "Sky", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr);
        dispatcher.Insert(CmdDisp::CmdEngineRequest,
                          new CmdDisp::THandlesrItem<Window>(CmdDisp::CmdEngineRequest, &window, &Window::On));
        schema = SchemaSections();
        ASSERT_FALSE(schema.empty()) << "the tree's Filters.data";
    }
    void TearDown() override {
        delete filters;
        dispatcher.RemoveAll();
        owner.DestroyWindow();
        ClassCreatorTable::Clear();
        QuorvanePath::SetInstallDir("");
    }
    QVGUI::TabControl* Tabs() { return dynamic_cast<QVGUI::TabControl*>(filters->FindControl(399)); }
    QVGUI::BasePanel* Page(int id) { return dynamic_cast<QVGUI::BasePanel*>(Tabs()->FindPageById(id)); }
    // Click: the control's command as its page or sheet passes it on.
    void Click(CWnd* control) {
        ASSERT_NE(control, nullptr);
        control->GetParent()->SendMessage(WM_COMMAND, static_cast<WPARAM>(control->GetDlgCtrlID()),
                                          reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
        qvwin::PumpMessages();
    }
    // ForEachSheet: each category's sheet shown in turn (its item clicked on its page), then
    // visit called.
    void ForEachSheet(const std::function<void()>& visit) {
        for (int pageId : {397, 398}) {
            Tabs()->SelectAndNotify(pageId == 397 ? 0 : 1);
            qvwin::PumpMessages();
            for (long id = 12; id <= 31; ++id) {
                auto* item = dynamic_cast<QVGUI::FilterRadio*>(Page(pageId)->FindControl(id));
                if (!item) continue;
                SCOPED_TRACE(item->GetSheetText());
                Click(item);
                visit();
            }
        }
    }
    // Bound: the element names a sheet's bound controls use (check boxes by value or
    // status, pop-up buttons), and the section tags of its section boxes.
    static void Bound(QVGUI::BasePanel* sheet, std::vector<std::string>& elements, std::vector<std::string>& tags) {
        for (CWnd* c : sheet->GetControls()) {
            auto* reader = dynamic_cast<Reanimation::Reader*>(c);
            if (auto* box = dynamic_cast<QVGUI::CheckBox*>(c); box && reader->GetFieldCount() >= 18 &&
                                                                reader->Field(14)->AsLong() != 0) {
                (reader->Field(15)->AsLong() == 3 ? tags : elements).push_back(reader->Field(13)->text);
            } else if (dynamic_cast<QVGUI::FilterPopButton*>(c) && reader->GetFieldCount() >= 23 &&
                       reader->Field(18)->AsLong() != 0) {
                elements.push_back(reader->Field(17)->text);
            }
        }
    }

    CWnd owner;
    CmdDisp::CmdDispatcher dispatcher;
    Window window;
    Settings settings;
    QVGUI::FilterPanel* filters = nullptr;
    std::map<std::string, std::vector<std::string>> schema;
};

TEST_F(FilterLayoutsTest, CategoriesOfEveryWindowState) {
    for (std::uint16_t state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);
        delete filters;
        filters = new QVGUI::FilterPanel(&dispatcher, &owner, &settings, state, 9);
        ASSERT_TRUE(::IsWindow(filters->GetSafeHwnd()));
        ASSERT_NE(Tabs(), nullptr);
        std::map<long, std::string> tags;  // selection id -> section
        std::map<long, int> pageOf;
        for (int pageId : {397, 398}) {
            QVGUI::BasePanel* page = Page(pageId);
            ASSERT_NE(page, nullptr) << pageId;
            for (CWnd* c : page->GetControls()) {
                const long id = c->GetDlgCtrlID();
                if (auto* box = dynamic_cast<QVGUI::CheckBox*>(c)) {
                    EXPECT_TRUE(tags.emplace(id, Tag(box->SectionCode())).second) << "one box per category " << id;
                    pageOf[id] = pageId;
                } else if (auto* item = dynamic_cast<QVGUI::FilterRadio*>(c)) {
                    EXPECT_NE(page->FindControl(id), nullptr);
                    EXPECT_NE(QuorvanePath::GetPath(item->GetSheetText()), nullptr) << "the sheet of " << id << " is installed";
                } else if (dynamic_cast<QVGUI::Separator*>(c)) {
                    EXPECT_EQ(dynamic_cast<QVGUI::CheckBox*>(page->FindControl(id - 28)) != nullptr ||
                                  dynamic_cast<QVGUI::FilterRadio*>(page->FindControl(id - 28)) != nullptr,
                              true)
                        << "icon " << id << " beside its category";
                }
            }
        }
        ASSERT_EQ(tags.size(), 20u);
        EXPECT_EQ(tags.begin()->first, 12);
        EXPECT_EQ(tags.rbegin()->first, 31);
        std::set<std::string> distinct;
        for (const auto& [id, tag] : tags) {
            EXPECT_TRUE(schema.count(tag)) << tag << " is a section of the schema";
            distinct.insert(tag);
        }
        EXPECT_EQ(distinct.size(), 20u);
        // Indexes 6-11 (ids 18-23) have a current object; 19 and 27 are the defaults of their pages.
        const char* const withObject[] = {"sun_", "plnt", "moon", "astr", "comt", "scft"};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(tags[18 + k], withObject[k]);
        EXPECT_EQ(pageOf[19], 397);
        EXPECT_EQ(pageOf[27], 398);
        // The horizon grid and the sky colour exist only on a surface: their items, boxes
        // and icons start enabled only in the surface layout, and the panel switches them.
        EXPECT_EQ(tags[26], "gulc");
        EXPECT_EQ(tags[31], "atef");
        for (long id : {26L, 54L, 31L, 59L}) {
            CWnd* c = Page(398)->FindControl(id);
            ASSERT_NE(c, nullptr) << id;
            EXPECT_EQ(dynamic_cast<Reanimation::Reader*>(c)->m_enabled != 0, state == 0) << id;
        }
    }
}

TEST_F(FilterLayoutsTest, EverySheetBindsItsOwnSection) {
    filters = new QVGUI::FilterPanel(&dispatcher, &owner, &settings, 0, 9);
    filters->ShowTab();
    ForEachSheet([&] {
        const std::string tag = Tag(filters->Category());
        ASSERT_NE(filters->Sheet(), nullptr);
        EXPECT_EQ(Tag(static_cast<std::uint32_t>(settings.current)), tag) << "the category's section is current";
        auto* sheet = dynamic_cast<QVGUI::BasePanel*>(filters->Sheet());
        ASSERT_NE(sheet, nullptr);
        // Beside the category items: the sheet lies in the widened part of the panel.
        EXPECT_GE(sheet->m_left, 196);
        std::vector<std::string> elements, tags;
        Bound(sheet, elements, tags);
        const std::vector<std::string>& keys = schema[tag];
        for (const std::string& e : elements) {
            if (dynamic_cast<QVGUI::ConstellSheet*>(sheet)) continue;  // checked below
            EXPECT_NE(std::find(keys.begin(), keys.end(), e), keys.end()) << e << " is an element of " << tag;
        }
        for (const std::string& t : tags) EXPECT_EQ(t, tag);
        if (auto* favourites = dynamic_cast<QVGUI::FavorSheet*>(sheet)) {
            EXPECT_EQ(Tag(favourites->Kind()), tag);
            EXPECT_NE(favourites->FindControl(116), nullptr);
            EXPECT_NE(favourites->FindControl(115), nullptr);
        }
    });
}

// Every label of the panel's pages and of every sheet holds its text in the font it is drawn
// in, and the labels of a row (the headings over the body columns) stay apart.
TEST_F(FilterLayoutsTest, EveryLabelFitsItsBoxInItsFont) {
    filters = new QVGUI::FilterPanel(&dispatcher, &owner, &settings, 0, 9);
    filters->ShowTab();
    for (int pageId : {397, 398}) {
        EXPECT_THAT(panel_test::Misfits(*Page(pageId)), ::testing::IsEmpty()) << pageId;
        EXPECT_THAT(panel_test::Crowded(*Page(pageId), 4), ::testing::IsEmpty()) << pageId;
    }
    int sheets = 0;
    ForEachSheet([&] {
        auto* sheet = dynamic_cast<QVGUI::BasePanel*>(filters->Sheet());
        ASSERT_NE(sheet, nullptr);
        ++sheets;
        EXPECT_THAT(panel_test::Misfits(*sheet), ::testing::IsEmpty());
        EXPECT_THAT(panel_test::Crowded(*sheet, 4), ::testing::IsEmpty());
        if (filters->SheetPath().find("FltPlanets") != std::string::npos)
            qvwin::SaveWindowPng(filters->GetSafeHwnd(), std::string(QUORVANE_TEST_BINARY_DIR) + "/filters_planets.png");
    });
    EXPECT_EQ(sheets, 20);
}

TEST_F(FilterLayoutsTest, ConstellationAndMoonSheets) {
    // The 88 boxes in the schema's order of the constellations.
    std::vector<std::string> order;
    for (const std::string& key : schema["cnst"])
        if (key.rfind("Patterns", 0) == 0 && key.size() > 8) order.push_back(key.substr(8));
    ASSERT_EQ(order.size(), 88u);
    CWnd* sheet = QVGUI::BuildLayoutFile("media:layouts:FltConstellations.ldf", &owner);
    auto* constellations = dynamic_cast<QVGUI::ConstellSheet*>(sheet);
    ASSERT_NE(constellations, nullptr);
    for (int k = 0; k < 88; ++k) {
        auto* box = dynamic_cast<Reanimation::Reader*>(constellations->FindControl(200 + k));
        ASSERT_NE(box, nullptr) << 200 + k;
        EXPECT_STREQ(box->Field(13)->text, order[static_cast<std::size_t>(k)].c_str()) << 200 + k;
    }
    sheet->DestroyWindow();
    delete sheet;

    // One page per planet with moons, each moon an item with its number (100 planet + n).
    sheet = QVGUI::BuildLayoutFile("media:layouts:FltMoons.ldf", &owner);
    auto* moons = dynamic_cast<QVGUI::MoonSheet*>(sheet);
    ASSERT_NE(moons, nullptr);
    EXPECT_NE(moons->FindControl(300), nullptr);
    EXPECT_NE(moons->FindControl(9000), nullptr);
    const std::vector<long> planets = {3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(moons->PageLayouts().size(), planets.size());
    for (std::size_t p = 0; p < planets.size(); ++p) {
        SCOPED_TRACE(moons->PageLayouts()[p]);
        auto* page = dynamic_cast<QVGUI::FilterSheet*>(QVGUI::BuildLayoutFile(moons->PageLayouts()[p].c_str(), &owner));
        ASSERT_NE(page, nullptr);
        int count = 0;
        for (CWnd* c : page->GetControls())
            if (auto* item = dynamic_cast<QVGUI::FilterRadio*>(c)) {
                ++count;
                EXPECT_EQ(item->GetNumber(1) / 100, planets[p]);
                EXPECT_EQ(item->GetNumber(1) % 100, count);
                EXPECT_EQ(c->GetDlgCtrlID(), page->RangeStart() + count - 1) << "in the page's selection range";
            }
        EXPECT_GT(count, 0);
        EXPECT_EQ(page->RangeLength(), count);
        page->DestroyWindow();
        delete page;
    }
    sheet->DestroyWindow();
    delete sheet;
}

TEST_F(FilterLayoutsTest, MarsOnThePlanetsSheetIsLookedAt) {
    filters = new QVGUI::FilterPanel(&dispatcher, &owner, &settings, 0, 9);
    filters->ShowTab();
    Click(Page(397)->FindControl(19));
    auto* sheet = dynamic_cast<QVGUI::BasePanel*>(filters->Sheet());
    ASSERT_NE(sheet, nullptr);
    char caption[128] = {};
    filters->GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Sky filters : Planets");
    CWnd* mars = nullptr;
    for (CWnd* c : sheet->GetControls()) {
        char text[64] = {};
        c->GetWindowText(text, sizeof text);
        if (dynamic_cast<QVGUI::FilterRadio*>(c) && std::string(text) == "Mars") mars = c;
    }
    Click(mars);
    EXPECT_EQ(filters->CurrentObject(), 4);
    filters->SendMessage(WM_COMMAND, QVGUI::FilterPanel::kLookAt, 0);
    EXPECT_EQ(window.seen, std::vector<std::string>{"64 plnt 4"});
}

// The stars' sheet: the six variable-star classes (82-87, "VariableDraw" elements 0-5: a dot,
// marked, the class's symbol), the names' faintest magnitude (507 with its text 513,
// "NameLimit" kept as 10 (m + 2)); the asteroids' and comets' sheets: "DrawAs" (30, 40).
TEST_F(FilterLayoutsTest, VariableClassesNameLimitAndDrawAsAreBound) {
    filters = new QVGUI::FilterPanel(&dispatcher, &owner, &settings, 0, 9);
    filters->ShowTab();
    Click(Page(397)->FindControl(12));
    auto* sheet = dynamic_cast<QVGUI::BasePanel*>(filters->Sheet());
    ASSERT_NE(sheet, nullptr);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(82 + k);
        auto* pop = dynamic_cast<QVGUI::FilterPopButton*>(sheet->FindControl(82 + k));
        ASSERT_NE(pop, nullptr);
        EXPECT_STREQ(pop->m_elementName, "VariableDraw");
        window.elements.clear();
        pop->SendMessage(WM_COMMAND, 2, 0);  // "Symbol"
        qvwin::PumpMessages();
        ASSERT_FALSE(window.elements.empty());
        EXPECT_EQ(window.elements.front(), "VariableDraw " + std::to_string(k) + " 2");
    }
    ASSERT_NE(dynamic_cast<QVGUI::CheckBox*>(sheet->FindControl(505)), nullptr) << "ShowVariable";
    // A names' limit typed and committed: 3.5 is sent as 55.
    CWnd* limit = sheet->FindControl(513);
    ASSERT_NE(limit, nullptr);
    limit->SetWindowText("3.5");
    window.elements.clear();
    sheet->SendMessage(WM_COMMAND, 513, -513);
    qvwin::PumpMessages();
    EXPECT_NE(std::find(window.elements.begin(), window.elements.end(), "NameLimit 0 55"), window.elements.end());
    for (const auto& [category, id] : {std::pair<long, long>{21, 30}, {22, 40}}) {
        SCOPED_TRACE(id);
        Click(Page(397)->FindControl(category));
        auto* favourites = dynamic_cast<QVGUI::BasePanel*>(filters->Sheet());
        ASSERT_NE(favourites, nullptr);
        auto* pop = dynamic_cast<QVGUI::FilterPopButton*>(favourites->FindControl(id));
        ASSERT_NE(pop, nullptr);
        EXPECT_STREQ(pop->m_elementName, "DrawAs");
        window.elements.clear();
        pop->SendMessage(WM_COMMAND, 1, 0);  // "Dot"
        qvwin::PumpMessages();
        ASSERT_FALSE(window.elements.empty());
        EXPECT_EQ(window.elements.front(), "DrawAs 0 1");
    }
}

}  // namespace
