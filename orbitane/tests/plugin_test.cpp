// Plug-ins of COrbitane::InitSys: the libraries in "EXT_DLL" beside this test program (built by
// tests/plugins/plugins.cmake): one amends Pluto and adds a spacecraft, one never stops
// answering, one lacks the entry, one file is not a shared object.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Files that would stop or crash the loader are skipped with a trace line, before it sees
// them: a plug-in cut short (its segments reach past the end: the loader would fault on the
// missing pages) and a FIFO named like a plug-in (opening it would wait for ever). A watchdog
// ends the test if InitSys does not return.
TEST(OrbitanePlugins, CutShortFilesAndFifosAreSkipped) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "EXT_DLL";
  std::ifstream in(folder / "libtestbody.so", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 4000u);
  std::vector<fs::path> made;
  for (const double part : {0.15, 0.4, 0.7, 0.95}) {
    const std::size_t n = static_cast<std::size_t>(part * double(whole.size()));
    made.push_back(folder / ("zcut" + std::to_string(n) + ".so"));
    std::ofstream(made.back(), std::ios::binary) << whole.substr(0, n);
  }
  made.push_back(folder / "zfifo.so");
  fs::remove(made.back());
  ASSERT_EQ(mkfifo(made.back().c_str(), 0600), 0);

  testing::internal::CaptureStderr();
  alarm(60);
  COrbitane sys;
  char path[] = "";
  ASSERT_TRUE(sys.InitSys(path));
  alarm(0);
  const std::string trace = testing::internal::GetCapturedStderr();
  for (std::size_t k = 0; k + 1 < made.size(); ++k)
    EXPECT_NE(trace.find("plug-in " + made[k].filename().string() + " skipped: it "), std::string::npos)
        << made[k] << "\n" << trace;
  EXPECT_NE(trace.find("plug-in zfifo.so skipped: it is not a regular file"), std::string::npos) << trace;
  EXPECT_NE(trace.find("plug-in broken.so skipped: it is not an ELF file"), std::string::npos) << trace;
  // The whole plug-ins still load.
  std::vector<SSO_ID> all;
  EXPECT_EQ(sys.GetFullList(&all), 74);
  for (const fs::path& p : made) fs::remove(p);
}

}  // namespace
