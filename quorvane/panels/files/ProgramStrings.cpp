/*
 * Keeps one process-wide loader, held atomically, and looks strings up through it, clearing the
 * text before each lookup.
 */
#include "ProgramStrings.h"

#include <atomic>

namespace {
std::atomic<ProgramStringLoader> g_loader{nullptr};
}

void SetProgramStringLoader(ProgramStringLoader loader) { g_loader.store(loader); }

bool LoadProgramString(unsigned id, std::string& text) {
    text.clear();
    const ProgramStringLoader loader = g_loader.load();
    return loader != nullptr && loader(id, text);
}
