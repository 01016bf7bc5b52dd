// Test helpers of the sky diary's dialog: the installation tree of the build, the class
// registry with the diary, a host window, and a window dispatcher that answers 602 as a sky
// window would and records every command the diary sends.
#ifndef QVDIARY_TESTS_DIARYTEST_H
#define QVDIARY_TESTS_DIARYTEST_H

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ClassCreatorTable.h"
#include "CmdDispatcher.h"
#include "DiaryConj.h"
#include "DiaryData.h"
#include "DiaryFeatures.h"
#include "DiaryEclipses.h"
#include "DiaryEvents.h"
#include "DiaryPanel.h"
#include "DiaryPlanets.h"
#include "DiaryRegistration.h"
#include "DiaryStrings.h"
#include "ImgPopButton.h"
#include "mfc/CommonControls.h"
#include "FacetraTypes.h"
#include "HomeLocation.h"
#include "LayoutFile.h"
#include "PayloadTypes.h"
#include "QV4Strings.h"
#include "QuorvanePath.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "TabControl.h"
#include "ephemix.h"
#include "mfc/CWinApp.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace diary_test {

constexpr double kDeg = 0.017453292519943295;

// One command the diary sent, with its payload as text.
struct Sent {
    unsigned long id;
    long type;
    long address;
    long flag;
    std::string payload;
};

inline std::string Describe(CmdDisp::CmdData* data) {
    std::ostringstream s;
    s.precision(17);
    if (auto* d = dynamic_cast<CmdDisp::TCmdData<char>*>(data)) s << "char " << int(d->m_value);
    else if (auto* d = dynamic_cast<CmdDisp::TCmdData<int>*>(data)) s << "int " << d->m_value;
    else if (auto* d = dynamic_cast<CmdDisp::TCmdData<double>*>(data)) s << "double " << d->m_value;
    else if (auto* d = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(data))
        s << "id " << d->m_value.kind << " " << d->m_value.number << " " << d->m_value.flag;
    else if (auto* d = dynamic_cast<CmdDisp::TCmdData<Facetra::Date>*>(data))
        s << "date " << d->m_value.day << " " << d->m_value.fraction << " " << d->m_value.timeMode;
    else if (auto* d = dynamic_cast<CmdDisp::TCmdData<Facetra::Step>*>(data))
        s << "step " << int(d->m_value.unit) << " " << d->m_value.value;
    else if (auto* d = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(data))
        s << "point " << d->m_value.x << " " << d->m_value.y;
    else if (auto* d = dynamic_cast<CmdDisp::TCmdData<SphCoor>*>(data))
        s << "sph " << d->m_value.r << " " << d->m_value.lon << " " << d->m_value.lat << " " << int(d->m_value.tag)
          << " " << int(d->m_value.frame);
    else if (auto* d = dynamic_cast<CmdDisp::TCmdData<SphViewCoor>*>(data))
        s << "view " << d->m_value.lon << " " << d->m_value.lat << " " << d->m_value.third << " "
          << int(d->m_value.frame);
    else
        s << "?";
    return s.str();
}

// A sky window's dispatcher: answers 602 with 600, 601 and 603 (and 603 alone), unless
// told to hold the time zone back; records every deferred command.
class FakeWindow : public CmdDisp::CmdDispatcher {
public:
    long DeferredRun(unsigned long id, long type, CmdDisp::CmdData* data, long address, long flag) override {
        sent.push_back(Sent{id, type, address, flag, Describe(data)});
        if (id == 602) {
            CmdDisp::TCmdData<Facetra::FULL_OBSERVER> o(observer);
            Run(CmdDisp::CmdSetObserver, 4, &o, 0);
            CmdDisp::TCmdData<Facetra::Date> d(date);
            Run(CmdDisp::CmdObserverDate, 4, &d, 0);
            if (answerZone) {
                CmdDisp::TCmdData<Facetra::TimeZone> z(zone);
                Run(CmdDisp::CmdObserverTimeZone, 4, &z, 0);
            }
        } else if (id == 603 && answerZone && dynamic_cast<CmdDisp::TCmdData<char>*>(data)) {
            CmdDisp::TCmdData<Facetra::TimeZone> z(zone);
            Run(CmdDisp::CmdObserverTimeZone, 4, &z, 0);
        }
        delete data;
        return 1;
    }
    // The commands after the first n, as "id payload" lines.
    std::vector<std::string> Since(std::size_t n) const {
        std::vector<std::string> out;
        for (std::size_t i = n; i < sent.size(); ++i) out.push_back(std::to_string(sent[i].id) + " " + sent[i].payload);
        return out;
    }
    std::vector<Sent> sent;
    Facetra::FULL_OBSERVER observer;
    Facetra::Date date;
    Facetra::TimeZone zone;
    bool answerZone = true;
};

// A place on the Earth and a date (UT) for the fake window.
inline void PlaceWindow(FakeWindow& w, double latDeg, double lonDeg, double zoneHours, int y, int m, int d) {
    Facetra::ObserverRecord o;
    o.placeKind = 0;
    o.mode = 2;
    o.latitude = latDeg * kDeg;
    o.longitude = lonDeg * kDeg;
    w.observer.observer = o;
    long day;
    double f;
    DJ(&day, &f, static_cast<short>(y), static_cast<short>(m), static_cast<short>(d), 12, 0, 0.0);
    w.date.day = day;
    w.date.fraction = f;
    w.zone.localTimeAvailable = 1;
    w.zone.offsetHours = static_cast<float>(zoneHours);
    w.zone.daylightSaving = 1;
    w.zone.daylightShiftHours = 1;
}

inline double Jd(int y, int m, int d, int h = 0, int mi = 0) {
    long day;
    double f;
    DJ(&day, &f, static_cast<short>(y), static_cast<short>(m), static_cast<short>(d), static_cast<short>(h),
       static_cast<short>(mi), 0.0);
    return static_cast<double>(day) + f;
}

// The references of tools/diarydata/ephem_diary_refs.py by key.
inline std::multimap<std::string, std::vector<double>> References() {
    std::multimap<std::string, std::vector<double>> out;
    std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/data/diary_refs.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string key;
        s >> key;
        std::vector<double> values;
        double v;
        while (s >> v) values.push_back(v);
        out.emplace(key, values);
    }
    return out;
}

class DiaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        // Once a process: the resources are read when first needed.
        static const bool resources = (qvwin::SetResourceFolder(std::string(QUORVANE_SOURCE_DIR) + "/quorvane/res"), true);
        (void)resources;
        Facetra::QV4Strings::Done();
        ClassCreatorTable::Clear();
        QVGUI::RegisterDiary();
        ClassCreatorTable::RegisterAll();
        qvwin::ClearMessageBoxLog();
        savedHome = g_HomeLoc;
        // The main window holds the diary's panel (718 x 471) whole, as its dialog does.
        host = new CWnd;
        host->CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 560, nullptr, nullptr);
        app.m_pMainWnd = host;
    }
    void TearDown() override {
        delete panel;
        panel = nullptr;
        // No longer the main window before it goes: a destroyed main window asks the program to
        // quit, and the next test's dialog loop would end on that request before it ran.
        app.m_pMainWnd = nullptr;
        delete host;
        g_HomeLoc = savedHome;
        ClassCreatorTable::Clear();
    }
    // Builds the diary panel in the host, attached to the fake window (id 5, or none).
    QVGUI::CDiaryPanel* Open(long windowId = 5) {
        CWnd* made = QVGUI::BuildLayoutFile("media:layouts:Diary.ldf", host);
        panel = dynamic_cast<QVGUI::CDiaryPanel*>(made);
        if (panel == nullptr) {
            delete made;
            return nullptr;
        }
        panel->AttachDispatcher(&window, windowId);
        return panel;
    }
    template <typename Page>
    Page* Tab(int index) {
        panel->SelectTab(index);
        Pump();
        return dynamic_cast<Page*>(panel->m_page);
    }
    // Processes the messages waiting (posted commands, paints).
    static void Pump() {
        MSG msg;
        for (int i = 0; i < 1000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (msg.message == WM_TIMER) continue;  // the search is stepped by the tests
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    // Runs a page's search to its end, one step a tick; returns the ticks taken.
    static int RunSearch(QVGUI::CDiarySheet* page, int limit = 100000) {
        int ticks = 0;
        while (page->m_searching && ticks < limit) {
            page->SearchStep();
            ++ticks;
        }
        return ticks;
    }
    static std::string Cell(QVGUI::CDiarySheet* page, int row, int column) {
        return page->m_list ? std::string(page->m_list->GetItemText(row, column).GetString()) : std::string();
    }
    static void SetText(QVGUI::CDiarySheet* page, long id, const char* text) {
        if (CWnd* c = page->FindControl(id)) c->SetWindowText(text);
    }
    static void Check(QVGUI::CDiarySheet* page, long id, bool on) {
        if (CWnd* c = page->FindControl(id)) {
            c->SendMessage(BM_SETCHECK, on ? 1 : 0, 0);
            page->OnCommand(static_cast<WPARAM>(id), 0);
        }
    }

    CWinApp app{"diary test"};
    CWnd* host = nullptr;
    QVGUI::CDiaryPanel* panel = nullptr;
    FakeWindow window;
    Facetra::HomeLocation savedHome;
};

}  // namespace diary_test

#endif  // QVDIARY_TESTS_DIARYTEST_H
