// The program's one table of the main frame's services, the list of its empty slots and the
// message that names one reached at run time.
#include "FrameServices.h"

#include <cstdio>

FrameServices& GetFrameServices() {
    static FrameServices services;
    return services;
}

// Every slot is a std::function of the same size: a slot added to the table and not to the
// list below stops the build here.
static_assert(sizeof(FrameServices) == 11 * sizeof(std::function<void()>),
              "FrameServices::EmptySlots lists every slot of the table");

std::vector<const char*> FrameServices::EmptySlots() const {
    const std::pair<const char*, bool> slots[] = {
        {"briefInfo", static_cast<bool>(briefInfo)},
        {"find", static_cast<bool>(find)},
        {"userObjects", static_cast<bool>(userObjects)},
        {"diary", static_cast<bool>(diary)},
        {"makeBrowser", static_cast<bool>(makeBrowser)},
        {"selectChapter", static_cast<bool>(selectChapter)},
        {"openLink", static_cast<bool>(openLink)},
        {"playLogo", static_cast<bool>(playLogo)},
        {"playIntroduction", static_cast<bool>(playIntroduction)},
        {"openLecture", static_cast<bool>(openLecture)},
        {"homeLocation", static_cast<bool>(homeLocation)},
    };
    std::vector<const char*> empty;
    for (const auto& [name, filled] : slots)
        if (!filled)
            empty.push_back(name);
    return empty;
}

void ReportEmptyService(const char* name) {
    std::fprintf(stderr, "Quorvane: the main frame's service '%s' was never installed; its command does nothing\n", name);
}
