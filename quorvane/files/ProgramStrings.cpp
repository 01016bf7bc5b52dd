// The program's string table, the shared string table and raw-data resources, through the
// loaders the program hands in.
#include "ProgramStrings.h"

#include <atomic>

namespace {
// Null until a loader is set, and setting null takes it away again. Atomic, so a setter may run
// while another thread loads a text.
std::atomic<ProgramStringLoader> g_program{nullptr};
std::atomic<ProgramStringLoader> g_shared{nullptr};
std::atomic<ProgramDataLoader> g_data{nullptr};
}  // namespace

void SetProgramStringLoader(ProgramStringLoader loader) { g_program.store(loader); }
void SetSharedStringLoader(ProgramStringLoader loader) { g_shared.store(loader); }
void SetProgramDataLoader(ProgramDataLoader loader) { g_data.store(loader); }

bool LoadProgramString(unsigned id, std::string& text) {
    text.clear();
    // One copy serves both the null test and the call, so a setter running in between cannot lead
    // to a call through null.
    const ProgramStringLoader loader = g_program.load();
    return loader != nullptr && loader(id, text);
}

bool LoadSharedString(unsigned id, std::string& text) {
    text.clear();
    const ProgramStringLoader loader = g_shared.load();
    return loader != nullptr && loader(id, text);
}

bool LoadProgramData(const char* name, std::string& bytes) {
    bytes.clear();
    const ProgramDataLoader loader = g_data.load();
    // A null name fails here and never reaches the loader.
    return loader != nullptr && name != nullptr && loader(name, bytes);
}
