// Shared fixture of the object information tests: the installation tree of the build as
// the data folder, the class registry with the object information classes, a host window,
// catalogue databases made in memory, and a dispatcher that stands for the engine.
#ifndef QUORVANE_OBJINFO_TESTS_OBJINFOTESTHELPERS_H
#define QUORVANE_OBJINFO_TESTS_OBJINFOTESTHELPERS_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CatalogDB.h"
#include "ClassCreatorTable.h"
#include "CmdDispatcher.h"
#include "FacetraTypes.h"
#include "LayoutFile.h"
#include "MPaintBox.h"
#include "ObjInfoPanel.h"
#include "ObjInfoSheet.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "TabControl.h"
#include "ephemix.h"
#include "mfc/CButton.h"
#include "mfc/CWnd.h"
#include "win/win32.h"

namespace objinfo_test {

using Facetra::FieldType;

// Text of a window (the Windows-1252 bytes as they are).
inline std::string TextOf(CWnd* w) {
    if (w == nullptr || !::IsWindow(w->GetSafeHwnd()))
        return "<none>";
    char buffer[512] = {};
    w->GetWindowText(buffer, sizeof buffer);
    return buffer;
}

inline std::string ItemText(QVGUI::BasePanel* panel, int id) { return TextOf(panel->FindControl(id)); }

// A line of a list box on a page, "<none>" when the page, the list or the line is not there.
inline std::string ListLine(QVGUI::BasePanel* page, int id, int line = 0) {
    auto* list = dynamic_cast<CListBox*>(page != nullptr ? page->FindControl(id) : nullptr);
    if (list == nullptr || list->GetCount() <= line)
        return "<none>";
    CString text;
    list->GetText(line, text);
    return std::string(text);
}

// The instant as the sheet's dates hold it (day number and the fraction from noon).
inline Facetra::Date DateOf(double jd) {
    const double whole = std::floor(jd);
    return Facetra::Date{static_cast<long>(whole), jd - whole, 1, 0};
}

// The ISS's two-line set of 2004 January 6 (epoch 03:41:42.3 UT), as a user imports it.
inline constexpr const char* kIss2004January =
    "ISS (ZARYA)\n"
    "1 25544U 98067A   04006.15396207  .00011497  00000-0  99998-4 0  9993\n"
    "2 25544  51.6451 263.9434 0004898 136.2003 300.5838 15.71066837291811\n";

// A record of bytes with fields at places of our choosing.
struct RecordBuilder {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(256, 0);
    std::vector<Dabrisk::CatalogField> fields;
    std::uint64_t present = 0;
    std::uint32_t next = 0;
    template <typename T>
    RecordBuilder& Put(std::uint32_t index, FieldType type, T value) {
        const std::uint32_t size = Facetra::FieldTypeSize(type);
        std::memcpy(bytes.data() + next, &value, size);
        fields.push_back({index, {type, next, size}});
        present |= 1ull << index;
        next += size;
        return *this;
    }
    RecordBuilder& Text(std::uint32_t index, const char* text, std::uint32_t size = 24) {
        std::strncpy(reinterpret_cast<char*>(bytes.data() + next), text, size - 1);
        fields.push_back({index, {FieldType::Text, next, size}});
        present |= 1ull << index;
        next += size;
        return *this;
    }
    RecordBuilder& Char(std::uint32_t index, char c) {
        bytes[next] = static_cast<unsigned char>(c);
        fields.push_back({index, {FieldType::Char, next, 1}});
        present |= 1ull << index;
        next += 1;
        return *this;
    }
    // A database of one record of kind and number.
    std::shared_ptr<Dabrisk::CatalogDB> Make(const char (&kind)[5], std::int32_t number,
                                             std::array<std::string, 5> names = {"Fixture", "", "", "", ""}) const {
        Dabrisk::CatalogTable table;
        table.fields = fields;
        Dabrisk::CatalogRecord r{number, 0, present, names, std::vector<unsigned char>(bytes.begin(), bytes.begin() + next)};
        return std::make_shared<Dabrisk::CatalogDB>(SSO_Kind(kind), std::vector<Dabrisk::CatalogTable>{table},
                                                    std::vector<Dabrisk::CatalogRecord>{r});
    }
};

// The engine as the panel meets it: records the requests that reach the application
// dispatcher; the test answers them when and in the order it likes.
class FakeEngine {
public:
    explicit FakeEngine(CmdDisp::CmdDispatcher& d) : dispatcher(d) {
        for (unsigned long id : {602ul, 603ul, 411ul, 412ul, 4ul})
            d.Insert(id, new CmdDisp::THandlesrItem<FakeEngine>(static_cast<std::uint32_t>(id), this, &FakeEngine::OnRequest));
    }
    long OnRequest(unsigned long id, CmdDisp::CmdData* data) {
        if (dynamic_cast<CmdDisp::TCmdData<char>*>(data) != nullptr || dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(data) != nullptr ||
            id == 4) {
            const CmdDisp::CmdDispatcher::RunInfo* run = dispatcher.CurrentRun();
            requests.push_back(id);
            addresses.push_back(run != nullptr ? run->address : -1);
            if (auto* p = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(data))
                points[id] = {p->m_value.x, p->m_value.y};
            return 0;
        }
        return 1;
    }
    CmdDisp::CmdDispatcher& dispatcher;
    std::vector<unsigned long> requests;
    std::vector<long> addresses;
    std::map<unsigned long, std::pair<long, long>> points;
};

class ObjInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        QVGUI::RegisterObjectInfo();
        qvwin::ClearMessageBoxLog();
        host = new CWnd;
        host->CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 700, 500, nullptr, nullptr);
    }
    void TearDown() override {
        // No layout of these pages may complain (a message box would stop a user).
        for (const auto& m : qvwin::MessageBoxLog())
            ADD_FAILURE() << "message box: " << m.text;
        qvwin::ClearMessageBoxLog();
        delete panel;
        panel = nullptr;
        delete host;
        DropMessages();
        ClassCreatorTable::Clear();
    }
    // The panel of a layout for object (as the dialog would give it).
    QVGUI::CObjInfoPanel* MakePanel(const SSO_ID& object, const char* layout = "media:layouts:OBI_Brief.ldf") {
        // One panel at a time: a test that makes another ends the one before.
        delete panel;
        panel = nullptr;
        CWnd* built = QVGUI::BuildLayoutFile(layout, host);
        panel = dynamic_cast<QVGUI::CObjInfoPanel*>(built);
        EXPECT_NE(panel, nullptr);
        if (panel != nullptr) {
            panel->m_object = object;
            panel->ChooseInitialLayout();
        }
        return panel;
    }
    // Takes the WM_COMMAND messages posted to the panel out of the queue: their ids.
    std::vector<int> TakePosted() {
        std::vector<int> ids;
        MSG msg;
        while (panel != nullptr && ::PeekMessage(&msg, panel->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
            ids.push_back(static_cast<int>(LOWORD(msg.wParam)));
        return ids;
    }
    // Runs the posted messages of every window.
    static void Pump() {
        MSG msg;
        for (int i = 0; i < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    static void DropMessages() {
        MSG msg;
        for (int i = 0; i < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        }
    }
    // The current page of a tab control of the panel.
    QVGUI::CObjInfoSheet* Page(int tabId) {
        auto* tabs = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(tabId));
        return tabs != nullptr ? dynamic_cast<QVGUI::CObjInfoSheet*>(tabs->GetCurrentPage()) : nullptr;
    }
    // The page with a page id in a tab control, made current and filled.
    QVGUI::CObjInfoSheet* Fill(int tabId, int pageId) {
        auto* tabs = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(tabId));
        if (tabs == nullptr)
            return nullptr;
        for (int i = 0; i < tabs->ItemCount(); ++i) {
            tabs->Select(i);
            auto* sheet = dynamic_cast<QVGUI::CObjInfoSheet*>(tabs->GetCurrentPage());
            if (sheet != nullptr && sheet->GetControlId() == pageId) {
                panel->FillCurrentPage(tabId);
                return sheet;
            }
        }
        return nullptr;
    }
    // Switches to the detailed layout at once.
    void Detailed() {
        panel->SwitchLayout(true);
        DropMessages();
    }

    CmdDisp::CmdDispatcher dispatcher;  // outlives the panel, which removes its handlers
    CWnd* host = nullptr;
    QVGUI::CObjInfoPanel* panel = nullptr;
};

// A sheet on its own, with an ephemeris and a visibility search of the test's and a time
// zone it shares.
class EngineSheetTest : public ObjInfoTest {
protected:
    void SetUp() override {
        ObjInfoTest::SetUp();
        char empty[1] = "";
        orbitane = new COrbitane;
        orbitane->InitSys(empty);
        ET_UT::Init(empty);
        visibility = new CQVVisibility(orbitane);
        sheet = new QVGUI::CObjInfoSheet(host, nullptr, SSO_ID());
        sheet->m_orbitane = orbitane;
        sheet->m_visibility = visibility;
        sheet->m_timeZone = &zone;
    }
    void TearDown() override {
        delete sheet;
        delete visibility;
        delete orbitane;
        ET_UT::Finish();
        ObjInfoTest::TearDown();
    }

    Facetra::TimeZone zone;
    COrbitane* orbitane = nullptr;
    CQVVisibility* visibility = nullptr;
    QVGUI::CObjInfoSheet* sheet = nullptr;
};

}  // namespace objinfo_test

#endif  // QUORVANE_OBJINFO_TESTS_OBJINFOTESTHELPERS_H
