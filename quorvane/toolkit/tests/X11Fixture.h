// OnX11: the opening and closing of a test whose windows stand on the X server of DISPLAY
// (xvfb-run), for the program's modules from the toolkit up. Before the windows of Base's
// SetUp are made, the test is skipped when DISPLAY is not set, the platform's x11 back end is
// chosen and the test's own connection, with the XTest extension that drives the pointer
// and the keys, is opened in dpy. After Base's TearDown the connection is closed and the
// headless back end chosen again. Base is the module's own fixture (::testing::Test by
// default).
//
// Include after the test framework (see X11Test.h).
#ifndef QVTOOLKIT_TESTS_X11FIXTURE_H
#define QVTOOLKIT_TESTS_X11FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>

#include "X11Test.h"

namespace x11_test {

template <class Base = ::testing::Test>
class OnX11 : public Base {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server (run under xvfb-run)";
        dpy = OpenServer();
        ASSERT_NE(dpy, nullptr) << "the x11 back end and XTest on the X server of DISPLAY";
        baseSetUp_ = true;
        Base::SetUp();
    }
    void TearDown() override {
        if (baseSetUp_)
            Base::TearDown();
        if (dpy != nullptr)
            XCloseDisplay(dpy);
        dpy = nullptr;
        qvwin::SelectDisplay(qvwin::Display::headless);
    }

    ::Display* dpy = nullptr;

private:
    bool baseSetUp_ = false;  // Base's SetUp ran (its TearDown runs then, and only then)
};

}  // namespace x11_test

#endif  // QVTOOLKIT_TESTS_X11FIXTURE_H
