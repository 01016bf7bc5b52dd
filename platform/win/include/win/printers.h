// The system's printers: the print destinations of the CUPS server and the print jobs sent
// to them.
//
// The server is the one the environment names at the time of each call (CUPS_SERVER, else
// the user's and the system's client.conf, else the local scheduler), so that a change of
// server takes effect at the next print. Every call opens its own connection and closes it;
// a server that does not answer within ten seconds counts as unreachable.
#pragma once

#include <string>
#include <vector>

#include "win/win32.h"

namespace qvwin {

// The print dialogs' choice of printing to a PDF file instead of to a printer.
inline constexpr char kPrintToFile[] = "Print to file (PDF)";

// One print destination (a printer or a class of printers) of the server.
struct PrintDestination {
  std::string name;  // the destination's name, as jobs are sent to it ("Office")
  std::string info;  // the description the server gives (printer-info); may be empty
  bool isDefault = false;
  // The papers the destination says it takes (media-supported), as DMPAPER_* codes in the
  // order A4, Letter, A3, Legal, A5; empty when it says none of them (every paper is offered).
  std::vector<short> papers;
  short defaultPaper = 0;  // its default paper (media-default) when one of those, else 0
  // The orientations it takes (orientation-requested-supported); both when it says none.
  bool portrait = true;
  bool landscape = true;
};

// What the server answered when asked for its destinations.
struct PrintDestinationList {
  bool serverReached = false;
  std::string server;   // the server asked (a host name or the path of a local socket)
  std::string problem;  // why it was not reached; empty when it was
  std::vector<PrintDestination> destinations;  // sorted by name; the default flagged
};

// ListPrintDestinations: the destinations of the server, with their papers and orientations.
// Never fails: a server that cannot be reached gives serverReached false and the reason.
QVWIN_API PrintDestinationList ListPrintDestinations();

// PaperOfMediaSize: the DMPAPER_* code of a sheet of widthHmm x lengthHmm hundredths of a
// millimetre (either way round, within 1 mm), or 0 when it is none of A4, Letter, A3, Legal
// and A5.
QVWIN_API short PaperOfMediaSize(int widthHmm, int lengthHmm);

// FitSetupToPrinter: brings setup's paper and orientation to ones the printer takes: a
// paper it does not take becomes its default paper (else the first it takes), an
// orientation it does not take the other one.
QVWIN_API void FitSetupToPrinter(PRINTSETUP& setup, const PrintDestination& printer);

// ProposeDefaultPrinter: a setup that names neither a printer nor a file (nothing was chosen
// yet) gets the server's default destination, on its default paper, fitted to it.
QVWIN_API void ProposeDefaultPrinter(PRINTSETUP& setup, const PrintDestinationList& printers);

// SendPrintJob: sends one PDF document to the destination as a job titled title, on paper
// (a DMPAPER_* code, asked of the destination when it takes it; 0 leaves its default).
// Returned: true when the server took the whole job; false with *error set to the server's
// reason (the destination refuses jobs, does not exist, or the server cannot be reached), in
// which case no job is left on the server.
QVWIN_API bool SendPrintJob(const std::string& destination, const std::string& title, const std::string& pdf,
                            short paper, std::string* error);

// PrintJobError: why the last EndDoc (or StartDoc) of a PDF device context failed: the
// server's reason for a destination, the system's for a file; empty after a success.
QVWIN_API std::string PrintJobError(HDC hdc);

}  // namespace qvwin
