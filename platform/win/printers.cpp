// The system's printers through libcups: the destinations of the print server with the
// papers and orientations each says it takes, and print jobs of one PDF document.
#include "win/printers.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// How long a connection or a request may wait for the server, in milliseconds.
constexpr int kServerWaitMs = 10000;

// The papers the program prints on: their DMPAPER code, their size in hundredths of a
// millimetre (portrait) and their name in the PWG's media naming (PWG 5101.1).
struct Paper {
  short code;
  int widthHmm, lengthHmm;
  const char* pwgName;
};
constexpr Paper kPapers[] = {
    {DMPAPER_A4, 21000, 29700, "iso_a4_210x297mm"},     {DMPAPER_LETTER, 21590, 27940, "na_letter_8.5x11in"},
    {DMPAPER_A3, 29700, 42000, "iso_a3_297x420mm"},     {DMPAPER_LEGAL, 21590, 35560, "na_legal_8.5x14in"},
    {DMPAPER_A5, 14800, 21000, "iso_a5_148x210mm"},
};

// The IPP values of orientation-requested (RFC 8011, 5.2.10).
constexpr int kIppPortrait = 3;
constexpr int kIppLandscape = 4;

// Why a connection to host failed, in words: libcups reports a server that refuses the
// connection, or a local socket that nobody listens on, as a host that is down.
std::string Unreachable(const std::string& host, http_t* http) {
  if (!http) return "its address is unknown";
  if (host[0] == '/' && access(host.c_str(), F_OK) != 0) return "no print server is running";
  const int err = httpError(http);
  if (err == EHOSTDOWN || err == ECONNREFUSED || err == ENOENT) return "it does not answer";
  return err ? std::strerror(err) : "it does not answer";
}

// A connection to the server the environment names now. libcups keeps the server it read
// first for the rest of the thread; forgetting it makes CUPS_SERVER and client.conf count
// at every print. Null with *problem set when the server cannot be reached.
http_t* Connect(std::string* server, std::string* problem) {
  cupsSetServer(nullptr);
  const std::string host = cupsServer();
  // A local socket is named by its path; a host by its name and port.
  *server = host[0] == '/' ? host : host + ":" + std::to_string(ippPort());
  // Made without connecting (a wait of 0), so that a failed connection keeps its reason.
  http_t* http = httpConnect2(host.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
  if (!http || httpReconnect2(http, kServerWaitMs, nullptr) != 0) {
    *problem = "the print server \"" + *server + "\" cannot be reached (" + Unreachable(host, http) + ")";
    httpClose(http);
    return nullptr;
  }
  // A server that takes the connection and then says nothing ends the request.
  httpSetTimeout(http, kServerWaitMs / 1000.0, nullptr, nullptr);
  return http;
}

const char* PwgName(short paper) {
  for (const Paper& p : kPapers)
    if (p.code == paper) return p.pwgName;
  return nullptr;
}

// The papers and orientations the destination says it takes.
void ReadCapabilities(http_t* http, cups_dest_t* dest, qvwin::PrintDestination* out) {
  cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
  if (!info) return;
  std::vector<bool> offered(std::size(kPapers), false);
  const int count = cupsGetDestMediaCount(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
  for (int i = 0; i < count; ++i) {
    cups_size_t size{};
    if (!cupsGetDestMediaByIndex(http, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size)) continue;
    const short code = qvwin::PaperOfMediaSize(size.width, size.length);
    for (std::size_t k = 0; k < std::size(kPapers); ++k) offered[k] = offered[k] || kPapers[k].code == code;
  }
  for (std::size_t k = 0; k < std::size(kPapers); ++k)
    if (offered[k]) out->papers.push_back(kPapers[k].code);
  cups_size_t size{};
  if (cupsGetDestMediaDefault(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size))
    out->defaultPaper = qvwin::PaperOfMediaSize(size.width, size.length);
  if (ipp_attribute_t* orientations = cupsFindDestSupported(http, dest, info, CUPS_ORIENTATION)) {
    const bool portrait = ippContainsInteger(orientations, kIppPortrait);
    const bool landscape = ippContainsInteger(orientations, kIppLandscape);
    // An answer that names neither tells nothing: both stay offered.
    if (portrait || landscape) out->portrait = portrait, out->landscape = landscape;
  }
  cupsFreeDestInfo(info);
}

// The server's reason for the last request that failed, or fallback when it gave none.
std::string LastReason(const char* fallback) {
  const char* reason = cupsLastErrorString();
  return reason && *reason ? reason : fallback;
}

// The media option of a job: the paper's name when the destination takes it.
int MediaOption(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, short paper, cups_option_t** options) {
  const char* name = PwgName(paper);
  if (!name || !cupsCheckDestSupported(http, dest, info, CUPS_MEDIA, name)) return 0;
  return cupsAddOption(CUPS_MEDIA, name, 0, options);
}

}  // namespace

namespace qvwin {

short PaperOfMediaSize(int widthHmm, int lengthHmm) {
  const int shorter = std::min(widthHmm, lengthHmm), longer = std::max(widthHmm, lengthHmm);
  for (const Paper& p : kPapers)
    if (std::abs(shorter - p.widthHmm) <= 100 && std::abs(longer - p.lengthHmm) <= 100) return p.code;
  return 0;
}

void FitSetupToPrinter(PRINTSETUP& setup, const PrintDestination& printer) {
  const auto& papers = printer.papers;
  if (!papers.empty() && std::find(papers.begin(), papers.end(), setup.dmPaperSize) == papers.end())
    setup.dmPaperSize = std::find(papers.begin(), papers.end(), printer.defaultPaper) != papers.end()
                            ? printer.defaultPaper
                            : papers.front();
  if (setup.dmOrientation == DMORIENT_LANDSCAPE && !printer.landscape) setup.dmOrientation = DMORIENT_PORTRAIT;
  if (setup.dmOrientation != DMORIENT_LANDSCAPE && !printer.portrait) setup.dmOrientation = DMORIENT_LANDSCAPE;
}

void ProposeDefaultPrinter(PRINTSETUP& setup, const PrintDestinationList& printers) {
  if (!setup.printer.empty() || !setup.outputPath.empty()) return;
  for (const PrintDestination& d : printers.destinations)
    if (d.isDefault) {
      setup.printer = d.name;
      if (d.defaultPaper) setup.dmPaperSize = d.defaultPaper;
      FitSetupToPrinter(setup, d);
    }
}

PrintDestinationList ListPrintDestinations() {
  PrintDestinationList list;
  http_t* http = Connect(&list.server, &list.problem);
  if (!http) return list;
  list.serverReached = true;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  for (int i = 0; i < count; ++i) {
    cups_dest_t* d = &dests[i];
    // Instances are the user's saved option sets of a destination, not other printers.
    if (d->instance) continue;
    PrintDestination out;
    out.name = d->name;
    if (const char* info = cupsGetOption("printer-info", d->num_options, d->options)) out.info = info;
    out.isDefault = d->is_default != 0;
    ReadCapabilities(http, d, &out);
    list.destinations.push_back(std::move(out));
  }
  cupsFreeDests(count, dests);
  httpClose(http);
  return list;
}

bool SendPrintJob(const std::string& destination, const std::string& title, const std::string& pdf, short paper,
                  std::string* error) {
  std::string server, problem;
  http_t* http = Connect(&server, &problem);
  if (!http) {
    if (error) *error = problem;
    return false;
  }
  std::string reason;
  cups_dest_t* dest = cupsGetNamedDest(http, destination.c_str(), nullptr);
  cups_dinfo_t* info = dest ? cupsCopyDestInfo(http, dest) : nullptr;
  int job = 0;
  if (!dest) {
    reason = LastReason("the destination does not exist");
  } else if (!info) {
    reason = LastReason("the destination does not answer");
  } else {
    cups_option_t* options = nullptr;
    const int optionCount = MediaOption(http, dest, info, paper, &options);
    if (cupsCreateDestJob(http, dest, info, &job, title.c_str(), optionCount, options) > IPP_STATUS_OK_CONFLICTING ||
        job <= 0) {
      reason = LastReason("the job was refused");
    } else if (cupsStartDestDocument(http, dest, info, job, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1) !=
               HTTP_STATUS_CONTINUE) {
      reason = LastReason("the document could not be sent");
    } else if (cupsWriteRequestData(http, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE) {
      reason = LastReason("the document could not be sent");
      cupsFinishDestDocument(http, dest, info);
    } else if (cupsFinishDestDocument(http, dest, info) > IPP_STATUS_OK_CONFLICTING) {
      reason = LastReason("the document was refused");
    }
    cupsFreeOptions(optionCount, options);
    // A job that was made but not completed is withdrawn: nothing of it prints.
    if (!reason.empty() && job > 0) cupsCancelDestJob(http, dest, job);
  }
  if (info) cupsFreeDestInfo(info);
  if (dest) cupsFreeDests(1, dest);
  httpClose(http);
  if (error) *error = reason;
  return reason.empty();
}

}  // namespace qvwin
