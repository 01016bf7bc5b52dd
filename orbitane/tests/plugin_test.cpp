// Plug-ins of COrbitane::InitSys: the libraries in "EXT_DLL" beside this test program (built by
// tests/plugins/plugins.cmake): one amends Pluto and adds a spacecraft, one never stops
// answering, one lacks the entry, one file is not a shared object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orbitane.h"

namespace {

const std::uint32_t PLNT = SSO_Kind("plnt");
const std::uint32_t SCFT = SSO_Kind("scft");

TEST(OrbitanePlugins, AmendsAddsAndStopsARunawayPlugin) {
  testing::internal::CaptureStderr();
  COrbitane sys;
  char path[] = "";
  ASSERT_TRUE(sys.InitSys(path));
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("InitSS_Object of Runaway.DLL.bin stopped after 10000"), std::string::npos) << trace;

  // The amended body keeps every field the plug-in left at zero.
  EXPECT_DOUBLE_EQ(sys.GetRadiEq(SSO_ID(PLNT, 9)), 1188.3);
  EXPECT_DOUBLE_EQ(sys.GetOrbitalPeriod(SSO_ID(PLNT, 9)), 90589.5972);
  EXPECT_DOUBLE_EQ(sys.GetPeriodRotation(SSO_ID(PLNT, 9)), 6.387246004);

  // The added spacecraft: its position function, relative to its parent the Sun.
  SSO_ID craft(SCFT, 77);
  ASSERT_TRUE(sys.CheckSSO(&craft));
  EXPECT_DOUBLE_EQ(sys.GetOrbitalPeriod(craft), 670.95);
  sys.UpdateSys(2451545 + 100, 0.25);
  double state[6];
  ASSERT_TRUE(sys.GetHelVec2K(craft, 1, state));
  const double t = (100.25 / 670.95) * 2.0 * M_PI;
  EXPECT_NEAR(state[0], 1.5 * std::cos(t), 1e-12);
  EXPECT_NEAR(state[1], 1.5 * std::sin(t), 1e-12);
  EXPECT_NEAR(state[4], 1.5 * (2.0 * M_PI / 670.95) * std::cos(t), 1e-12);

  // 73 built-in bodies plus the spacecraft; the file that does not load and the library
  // without the entry add nothing.
  std::vector<SSO_ID> all;
  EXPECT_EQ(sys.GetFullList(&all), 74);

  // A second InitSys keeps the table: no plug-in runs again.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(sys.InitSys(path));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  all.clear();
  EXPECT_EQ(sys.GetFullList(&all), 74);
}

TEST(OrbitanePlugins, EveryInstanceGetsThePluginBodies) {
  char path[] = "";
  COrbitane first, second;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(first.InitSys(path));
  ASSERT_TRUE(second.InitSys(path));
  testing::internal::GetCapturedStderr();
  SSO_ID craft(SCFT, 77);
  EXPECT_TRUE(first.CheckSSO(&craft));
  EXPECT_TRUE(second.CheckSSO(&craft));
  EXPECT_DOUBLE_EQ(second.GetRadiEq(SSO_ID(PLNT, 9)), 1188.3);
}

}  // namespace
