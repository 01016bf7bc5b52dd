// The program's wiring: each module's registration, called in one place.
#include "ProgramWiring.h"

#include <cstdio>

#include "CQVBrowserFrame.h"
#include "ClassCreatorTable.h"
#include "DiaryRegistration.h"
#include "FilterClasses.h"
#include "FindService.h"
#include "FrameServices.h"
#include "HomePanel.h"
#include "MediaPlayers.h"
#include "MovieRecOpts.h"
#include "NPCustomPanel.h"
#include "ObjInfoPanel.h"
#include "Reader.h"
#include "UserObjectPanel.h"
#include "WelcomePanel.h"

void WireProgram() {
    ClassCreatorTable::RegisterAll();
    // The panels of the sky window and the home location.
    QVGUI::NPCustomPanel::RegisterClasses();
    QVGUI::HomePanel::Register();
    QVGUI::RegisterFilterClasses();
    QVGUI::RegisterFind();
    // The dialogs above the panels.
    QVGUI::RegisterObjectInfo();
    QVGUI::RegisterDiary();
    QVGUI::RegisterUserObjects();
    // The shell's own panels, players and browser frames.
    ClassCreatorTable::Provide(Reanimation::FourCC("welc"), &QVGUI::WelcomePanel::CreateFromLayout);
    ClassCreatorTable::Provide(Reanimation::FourCC("mvro"), &QVGUI::CMovieRecOpts::CreateFromLayout);
    InstallMediaPlayers();
    CQVBrowserFrame::Install();
    for (const std::string& part : UnwiredParts())
        std::fprintf(stderr, "Quorvane: %s is not wired at start-up\n", part.c_str());
}

std::vector<std::string> UnwiredParts() {
    std::vector<std::string> parts;
    for (const char* slot : GetFrameServices().EmptySlots())
        parts.push_back(std::string("service ") + slot);
    for (const ClassCreatorEntry& e : ClassCreatorTable::Entries())
        if (e.creator == nullptr)
            parts.push_back("layout code " + ClassCreatorTable::CodeText(e.code));
    return parts;
}
