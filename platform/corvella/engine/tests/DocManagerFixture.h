// The document manager's test fixture: an application recorder, the manager over it and
// the steps every case takes (create, attach, send, a sized window with its reports cleared).
#ifndef QUORVANE_ENGINE_TESTS_DOCMANAGERFIXTURE_H
#define QUORVANE_ENGINE_TESTS_DOCMANAGERFIXTURE_H

#include "DocManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>

#include "CameraMath.h"
#include "CmdIds.h"
#include "EarthObserver.h"
#include "EngineRecorder.h"
#include "PublishedUserObjects.h"
#include "QuorvanePath.h"
#include "SkyDocument.h"
#include "SyncEvent.h"
#include "TextFunctions.h"
#include "UserObjectIds.h"
#include "UserObjectCatalogue.h"
#include "ephemix.h"
#include "THandlesrItem.h"
#include "win/win32.h"

namespace QvDoc {
namespace {

using CmdDisp::CmdData;
using CmdDisp::Command;
using CmdDisp::TCmdData;
using Testing::Recorder;

constexpr std::uint32_t kPlnt = SSO_Kind("plnt");

// The numbers of a report's text ("dir 1.0 2.0 ...").
inline std::vector<double> Numbers(const std::string& text) {
    std::vector<double> out;
    std::size_t pos = text.find(' ');
    while (pos != std::string::npos && pos + 1 < text.size()) {
        char* end = nullptr;
        out.push_back(std::strtod(text.c_str() + pos + 1, &end));
        pos = text.find(' ', pos + 1);
    }
    return out;
}

// A view direction in the given frame.
inline SphViewCoor View(double lon, double lat, double third, int frame) {
    SphViewCoor c;
    c.lon = lon;
    c.lat = lat;
    c.third = third;
    c.frame = static_cast<std::uint8_t>(frame);
    return c;
}

// A maker of a fresh payload holding the value (a command takes its payload).
template <typename T>
std::function<CmdData*()> Make(T value) {
    return [value] { return new TCmdData<T>(value); };
}

class Engine : public ::testing::Test {
public:
    static void SetUpTestSuite() { QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR); }
    void SetUp() override { manager = std::make_unique<DocManager>(&app); }

    // Command 0; the id from the 20 that must have run before Run returned.
    long Create(const char* path = nullptr, long number = 1) {
        app.log.clear();
        TCmdData<CmdDisp::IOData> io(CmdDisp::IOData{path, number, nullptr});
        app.Run(CmdDisp::CmdCreateDocument, 4, &io, 0);
        const auto created = app.Of(20);
        if (created.size() != 1)
            return -1;
        return std::stol(created[0].substr(5));
    }
    void Attach(long id, Recorder& window) {
        CmdDisp::CmdDispData d(static_cast<std::uint32_t>(id), &window);
        app.Run(CmdDisp::CmdAttachDispatcher, 4, &d, 0);
    }
    // An engine request through an envelope, as the sky window forwards it.
    long SendRaw(long id, unsigned long inner, CmdData* payload) {
        auto* env = new Command(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(id), payload);
        const long r = app.Run(CmdDisp::CmdEngineRequest, 4, env, 0);
        delete env;
        return r;
    }
    template <typename T>
    long Send(long id, unsigned long inner, const T& value) {
        return SendRaw(id, inner, new TCmdData<T>(value));
    }
    // A window made, attached and sized, with its first reports cleared.
    long Window(Recorder& window) {
        const long id = Create();
        Attach(id, window);
        auto* size = new TCmdData<tRect<long>>(tRect<long>{640, 400, 1280, 1024});
        app.DeferredRun(CmdDisp::CmdSetViewRect, 24, size, id << 16, 0);
        window.log.clear();
        app.log.clear();
        return id;
    }

    Recorder app;
    std::unique_ptr<DocManager> manager;
};

}  // namespace
}  // namespace QvDoc

#endif  // QUORVANE_ENGINE_TESTS_DOCMANAGERFIXTURE_H
