// The system's printers: the destinations a print server lists, with their papers; print
// jobs that arrive at a printer as one PDF document titled as the print, or are refused
// with the server's reason; no server at all; and documents written to a file, which
// replace the old file only when they are whole.
//
// The server is a private cupsd of the test's own (testsupport/PrivateCupsd.h), whose
// printers copy what they are sent into its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ExternalTools.h"
#include "PrivateCupsd.h"
#include "win/printers.h"
#include "win/win32.h"

namespace {

using testsupport::PrivateCupsd;

std::string Out(const std::string& name) { return std::string(QUORVANE_TEST_BINARY_DIR) + "/" + name; }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A line of pdfinfo's answer, without its name and blanks.
std::string PdfInfo(const std::string& pdf, const std::string& name) {
  const std::string info = "\n" + testsupport::Output("pdfinfo '" + pdf + "'");
  const std::size_t at = info.find("\n" + name + ":");
  if (at == std::string::npos) return std::string();
  const std::size_t from = info.find_first_not_of(' ', at + name.size() + 2);
  return info.substr(from, info.find('\n', from) - from);
}

// The PPD of a printer that takes US Letter (its default) and US Legal only.
const std::string kLetterAndLegalPpd = std::string(QUORVANE_TEST_SOURCE_DIR) + "/letter_legal.ppd";

// Why the last PrintOnePage failed (PrintJobError).
std::string g_lastError;

// Draws one page on a PDF device context of the setup and ends the document.
// Returned: EndDoc's result (StartDoc's when that failed).
int PrintOnePage(const qvwin::PdfSetup& setup, const char* title) {
  HDC dc = qvwin::CreatePdfDC(setup);
  if (!dc) return 0;
  DOCINFO di{sizeof(DOCINFO), title, nullptr, nullptr, 0};
  int result = StartDoc(dc, &di);
  if (result > 0) {
    StartPage(dc);
    TextOut(dc, 300, 300, "Quorvane", 8);
    Rectangle(dc, 100, 100, 1000, 800);
    EndPage(dc);
    result = EndDoc(dc);
  }
  g_lastError = qvwin::PrintJobError(dc);
  DeleteDC(dc);
  return result;
}

TEST(PaperOfMediaSize, NamesThePapersItKnowsEitherWayRound) {
  const struct {
    int width, length;  // hundredths of a millimetre
    short paper;
  } cases[] = {
      {21000, 29700, DMPAPER_A4},     {29700, 21000, DMPAPER_A4},  // turned
      {21590, 27940, DMPAPER_LETTER}, {21600, 27900, DMPAPER_LETTER},  // within a millimetre
      {29700, 42000, DMPAPER_A3},     {21590, 35560, DMPAPER_LEGAL}, {14800, 21000, DMPAPER_A5},
      {10000, 14800, 0},                                              // a postcard
      {21000, 29900, 0},                                              // 2 mm too long for A4
  };
  for (const auto& c : cases)
    EXPECT_EQ(qvwin::PaperOfMediaSize(c.width, c.length), c.paper) << c.width << " x " << c.length;
}

TEST(FitSetupToPrinter, KeepsWhatThePrinterTakesAndMovesTheRest) {
  qvwin::PrintDestination letterLegal;
  letterLegal.papers = {DMPAPER_LETTER, DMPAPER_LEGAL};
  letterLegal.defaultPaper = DMPAPER_LETTER;
  qvwin::PrintDestination a3NoDefault;
  a3NoDefault.papers = {DMPAPER_A3};
  qvwin::PrintDestination landscapeOnly;
  landscapeOnly.portrait = false;
  const qvwin::PrintDestination saysNothing;
  const struct {
    const char* what;
    const qvwin::PrintDestination& printer;
    short paper, orientation;
    short wantPaper, wantOrientation;
  } cases[] = {
      {"a paper it lacks becomes its default", letterLegal, DMPAPER_A4, DMORIENT_LANDSCAPE, DMPAPER_LETTER,
       DMORIENT_LANDSCAPE},
      {"a paper it takes stays", letterLegal, DMPAPER_LEGAL, DMORIENT_PORTRAIT, DMPAPER_LEGAL, DMORIENT_PORTRAIT},
      {"no default paper: its first", a3NoDefault, DMPAPER_A4, DMORIENT_PORTRAIT, DMPAPER_A3, DMORIENT_PORTRAIT},
      {"an orientation it lacks turns", landscapeOnly, DMPAPER_A4, DMORIENT_PORTRAIT, DMPAPER_A4,
       DMORIENT_LANDSCAPE},
      {"a printer that says nothing takes all", saysNothing, DMPAPER_A3, DMORIENT_LANDSCAPE, DMPAPER_A3,
       DMORIENT_LANDSCAPE},
  };
  for (const auto& c : cases) {
    PRINTSETUP s;
    s.dmPaperSize = c.paper;
    s.dmOrientation = c.orientation;
    qvwin::FitSetupToPrinter(s, c.printer);
    EXPECT_EQ(s.dmPaperSize, c.wantPaper) << c.what;
    EXPECT_EQ(s.dmOrientation, c.wantOrientation) << c.what;
  }
}

// ---------------------------------------------------------------- a server with printers

class Printers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!PrivateCupsd::Installed()) return;
    server_ = new PrivateCupsd({{"Office", "Office printer", true, false, "", ""},
                                {"Stopped", "Printer in the hall", false, true, "Out of paper", ""},
                                {"Letter_Only", "Letter and Legal", false, false, "", kLetterAndLegalPpd}});
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!PrivateCupsd::Installed()) GTEST_SKIP() << PrivateCupsd::NotInstalled();
    ASSERT_TRUE(server_->Running()) << server_->Log();
    qvwin::SelectDisplay(qvwin::Display::headless);
  }
  void TearDown() override { qvwin::SetPrintDialogHook(nullptr); }
  static PrivateCupsd* server_;
};
PrivateCupsd* Printers::server_ = nullptr;

TEST_F(Printers, TheServersDestinationsAreListedWithTheDefaultAndTheirPapers) {
  const qvwin::PrintDestinationList list = qvwin::ListPrintDestinations();
  ASSERT_TRUE(list.serverReached) << list.problem;
  EXPECT_EQ(list.server, server_->Socket());
  ASSERT_EQ(list.destinations.size(), 3u);
  const std::vector<std::string> names = {list.destinations[0].name, list.destinations[1].name,
                                          list.destinations[2].name};
  EXPECT_EQ(names, (std::vector<std::string>{"Letter_Only", "Office", "Stopped"}));
  const qvwin::PrintDestination& letter = list.destinations[0];
  const qvwin::PrintDestination& office = list.destinations[1];
  EXPECT_TRUE(office.isDefault);
  EXPECT_FALSE(letter.isDefault || list.destinations[2].isDefault);
  EXPECT_EQ(office.info, "Office printer");
  // The printer with a driver says which papers it takes; its A4 and A3 are out of reach.
  EXPECT_EQ(letter.papers, (std::vector<short>{DMPAPER_LETTER, DMPAPER_LEGAL}));
  EXPECT_EQ(letter.defaultPaper, DMPAPER_LETTER);

  // A setup that names nothing yet is proposed the default printer; one that chose a file
  // or a printer keeps its choice.
  PRINTSETUP fresh;
  qvwin::ProposeDefaultPrinter(fresh, list);
  EXPECT_EQ(fresh.printer, "Office");
  PRINTSETUP toFile;
  toFile.outputPath = Out("chosen.pdf");
  qvwin::ProposeDefaultPrinter(toFile, list);
  EXPECT_EQ(toFile.printer, "");
}

TEST_F(Printers, APrintArrivesAtThePrinterAsOnePagePdfTitledAsThePrint) {
  // The print dialog proposes the default printer; its device context sends the page there.
  qvwin::SetPrintDialogHook([](PRINTDLG& pd) {
    EXPECT_EQ(pd.setup.printer, "Office");
    return true;
  });
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&pd));
  ASSERT_NE(pd.hDC, nullptr);
  DOCINFO di{sizeof(DOCINFO), "Orion in winter", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(pd.hDC, &di), 0);
  StartPage(pd.hDC);
  TextOut(pd.hDC, 300, 300, "Betelgeuse", 10);
  EndPage(pd.hDC);
  EXPECT_GT(EndDoc(pd.hDC), 0) << qvwin::PrintJobError(pd.hDC);
  EXPECT_EQ(qvwin::PrintJobError(pd.hDC), "");
  DeleteDC(pd.hDC);
  ASSERT_TRUE(server_->WaitForOutput("Office")) << server_->Log();
  const std::string pdf = server_->Output("Office");
  EXPECT_EQ(testsupport::PdfPages(pdf), 1);
  EXPECT_EQ(PdfInfo(pdf, "Title"), "Orion in winter");
  EXPECT_EQ(PdfInfo(pdf, "Page size"), "595.276 x 841.89 pts (A4)");
  EXPECT_NE(testsupport::Output("pdftotext '" + pdf + "' -").find("Betelgeuse"), std::string::npos);
}

TEST_F(Printers, ARefusedJobSaysWhyAndLeavesNothingAtThePrinter) {
  const struct {
    const char* printer;
    const char* reason;  // a part of the server's reason
  } cases[] = {
      {"Stopped", "not accepting jobs"},
      {"Gone", "does not exist"},
  };
  for (const auto& c : cases) {
    qvwin::PdfSetup setup;
    setup.printer = c.printer;
    EXPECT_LT(PrintOnePage(setup, "Refused"), 0) << c.printer;
    EXPECT_NE(g_lastError.find(c.reason), std::string::npos) << c.printer << ": " << g_lastError;
    EXPECT_FALSE(std::filesystem::exists(server_->Output(c.printer))) << c.printer;
  }
}

// ---------------------------------------------------------------- no printers

// Names a print server that does not exist, for as long as it lives.
struct NoServer {
  NoServer() {
    if (const char* old = std::getenv("CUPS_SERVER")) saved = old;
    setenv("CUPS_SERVER", path.c_str(), 1);
  }
  ~NoServer() { setenv("CUPS_SERVER", saved.c_str(), 1); }
  std::string path = Out("no-such-folder/cups.sock");
  std::string saved;
};

TEST(NoPrinter, WithoutAServerNothingIsListedAndAPrintSaysTheServerCannotBeReached) {
  NoServer none;
  const qvwin::PrintDestinationList list = qvwin::ListPrintDestinations();
  EXPECT_FALSE(list.serverReached);
  EXPECT_TRUE(list.destinations.empty());
  EXPECT_NE(list.problem.find("\"" + none.path + "\" cannot be reached"), std::string::npos) << list.problem;
  // Nothing is proposed: the print goes to a file.
  PRINTSETUP fresh;
  qvwin::ProposeDefaultPrinter(fresh, list);
  EXPECT_EQ(fresh.printer, "");
  qvwin::PdfSetup setup;
  setup.printer = "Office";
  EXPECT_LT(PrintOnePage(setup, "Unsent"), 0);
  EXPECT_NE(g_lastError.find("cannot be reached"), std::string::npos) << g_lastError;
}

TEST(NoPrinter, AServerWithoutDestinationsListsNone) {
  if (!PrivateCupsd::Installed()) GTEST_SKIP() << PrivateCupsd::NotInstalled();
  PrivateCupsd empty({});
  ASSERT_TRUE(empty.Running()) << empty.Log();
  const qvwin::PrintDestinationList list = qvwin::ListPrintDestinations();
  EXPECT_TRUE(list.serverReached) << list.problem;
  EXPECT_TRUE(list.destinations.empty());
}

// ---------------------------------------------------------------- documents written to files

TEST(PrintToFile, TheOldFileIsReplacedOnlyByAWholeDocument) {
  const std::string path = Out("replaced.pdf");
  {
    std::ofstream(path, std::ios::binary) << "the old document";
  }
  chmod(path.c_str(), 0640);
  qvwin::PdfSetup setup;
  setup.path = path;
  // A print given up halfway leaves the old file.
  HDC dc = qvwin::CreatePdfDC(setup);
  DOCINFO di{sizeof(DOCINFO), "Replaced", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  EndPage(dc);
  EXPECT_GT(AbortDoc(dc), 0);
  DeleteDC(dc);
  EXPECT_EQ(Slurp(path), "the old document");
  // A whole one replaces it, with the old file's modes, and leaves no other file beside it.
  ASSERT_GT(PrintOnePage(setup, "Replaced"), 0) << g_lastError;
  EXPECT_EQ(PdfInfo(path, "Title"), "Replaced");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  for (const auto& e : std::filesystem::directory_iterator(QUORVANE_TEST_BINARY_DIR))
    EXPECT_EQ(e.path().filename().string().find("replaced.pdf."), std::string::npos) << e.path();
  // A folder that does not exist fails at the start, saying why.
  setup.path = Out("no-such-folder/chart.pdf");
  EXPECT_LT(PrintOnePage(setup, "Nowhere"), 0);
  EXPECT_EQ(g_lastError, "No such file or directory");
}

}  // namespace
