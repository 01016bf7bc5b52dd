// The build's table generator (tools/theorygen) refuses damaged data instead of writing a
// wrong table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

const std::string kTool = std::string(QUORVANE_BINARY_DIR) + "/tools/theorygen/orbitane_theorygen";
const std::string kDir = std::string(QUORVANE_TEST_BINARY_DIR);

// Gives the tool's own exit code, or -1 when a signal ended the command or no shell could be
// started. If the shell cannot find the tool it exits with 127, so neither failure can pass for
// the 1 or 2 that the refusal tests expect.
int RunTool(const std::string& mode, const std::string& source, const std::string& out) {
  // The single quotes keep paths with spaces whole; a path must not hold an apostrophe itself.
  // Error messages are dropped because the tests judge by the exit code alone.
  const std::string command = "'" + kTool + "' " + mode + " '" + source + "' '" + out + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Write(const std::string& name, const std::string& text) {
  const std::string path = kDir + "/" + name;
  // The unnamed stream closes at the end of this statement, so the text is on disk before the tool
  // reads it. An earlier file of the same name is replaced, which lets every damaged case reuse
  // one name.
  std::ofstream(path) << text;
  return path;
}

const char* const kHeader = "# comment\nn,i_J,j_S,k_P,lon_A_deg,lon_B_deg,lat_A_deg,lat_B_deg,r_A_au,r_B_au\n";

TEST(Theorygen, PlutoTableIsCopiedDigitForDigit) {
  const std::string in = Write("theorygen_good.csv", std::string(kHeader) +
                                                        "1,0,0,1,-19.799805,19.850055,-5.452852,-14.974862,6.6865439,6.8951812\n"
                                                        "2,0,0,2,.5,-4.954829,3.527812,1.672790,-1.1827535,-0.0332538\n");
  const std::string out = kDir + "/theorygen_good.cpp";
  ASSERT_EQ(RunTool("pluto", in, out), 0);
  std::stringstream text;
  text << std::ifstream(out).rdbuf();
  EXPECT_NE(text.str().find("kPlutoTerms[2]"), std::string::npos);
  EXPECT_NE(text.str().find("{{0,0,1},-19.799805,19.850055,-5.452852,-14.974862,6.6865439,6.8951812}"),
            std::string::npos);
  // A cell written as .5 comes out as 0.5, while its neighbours keep their digits.
  EXPECT_NE(text.str().find("{{0,0,2},0.5,-4.954829"), std::string::npos);
}

TEST(Theorygen, RefusesDamagedTables) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text breaks one rule: the short row has nine cells for ten columns, and 40000 exceeds
  // 32767, the largest signed 16-bit value.
  const Case cases[] = {
      {"wrong column names", "n,i_J,j_S,k_P,lon_A_deg\n1,0,0,1,2\n"},
      {"a cell that is no number", std::string(kHeader) + "1,0,0,1,x,1,1,1,1,1\n"},
      {"a missing column", std::string(kHeader) + "1,0,0,1,1,1,1,1,1\n"},
      {"rows out of order", std::string(kHeader) + "2,0,0,1,1,1,1,1,1,1\n"},
      {"a multiplier beyond 16 bits", std::string(kHeader) + "1,0,40000,1,1,1,1,1,1,1\n"},
      {"a fractional multiplier", std::string(kHeader) + "1,0,1.5,1,1,1,1,1,1,1\n"},
      {"no rows", std::string(kHeader)},
  };
  for (const Case& c : cases) {
    const std::string in = Write("theorygen_bad.csv", c.text);
    EXPECT_EQ(RunTool("pluto", in, kDir + "/theorygen_bad.cpp"), 1) << c.what;
  }
  EXPECT_EQ(RunTool("pluto", kDir + "/no_such_file.csv", kDir + "/theorygen_bad.cpp"), 1) << "missing file";
  EXPECT_EQ(RunTool("vsop87", kDir, kDir + "/theorygen_bad.cpp"), 1) << "folder without VSOP87A files";
  EXPECT_EQ(RunTool("nonsense", kDir, kDir + "/theorygen_bad.cpp"), 2) << "unknown table kind";
}

// A VSOP87A file whose header announces more terms than follow.
TEST(Theorygen, RefusesAShortVsop87Series) {
  // A subfolder keeps these copies out of kDir itself, which RefusesDamagedTables passes as a
  // folder without VSOP87A files.
  const std::string dir = kDir + "/theorygen_vsop87";
  std::filesystem::create_directories(dir);
  std::ifstream earth(std::string(QUORVANE_SHARED_DATA) + "/vsop87/VSOP87A.ear");
  std::string header, term;
  std::getline(earth, header);
  std::getline(earth, term);
  const char* const names[8] = {"mer", "ven", "ear", "mar", "jup", "sat", "ura", "nep"};
  // All eight files are present, so the shortened Earth series is the only damage. It must be
  // written after this loop, which would otherwise overwrite it with the full file.
  for (const char* n : names)
    std::filesystem::copy_file(std::string(QUORVANE_SHARED_DATA) + "/vsop87/VSOP87A." + n, dir + "/VSOP87A." + n,
                               std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dir + "/VSOP87A.ear") << header << "\n" << term << "\n";  // 843 announced, 1 given
  EXPECT_EQ(RunTool("vsop87", dir, kDir + "/theorygen_bad.cpp"), 1);
}

}  // namespace
