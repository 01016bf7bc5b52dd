// The command ids of the main frame's menu (MENU 128 of res/program.qrc) and its accelerators
// (ACCELERATORS 128), and of the commands the frame runs without a menu item. Each menu and
// accelerator line of the resource ends with a comment naming its constant here.
#pragma once

#include "mfc/afxwin.h"

namespace MainMenuIds {
// File
constexpr UINT kNewWorkspace = 32872, kOpenWorkspace = 32775, kImportWorkspace = 32873;
constexpr UINT kSaveWorkspace = 32776, kSaveWorkspaceAs = 32863, kRevertWorkspace = 32995;
constexpr UINT kNewSkyWindow = 32771;
constexpr UINT kPrint = ID_FILE_PRINT, kPrintPreview = ID_FILE_PRINT_PREVIEW, kPrintSetup = ID_FILE_PRINT_SETUP;
// The item the recent-workspaces pop-up replaces (MainFrameIds::kRecentPosition).
constexpr UINT kRecentWorkspaces = 65535;
constexpr UINT kExit = ID_APP_EXIT;
// Edit
constexpr UINT kUndo = ID_EDIT_UNDO, kRedo = 57644;
// View: the panels
constexpr UINT kFilterPanel = 32774, kTimePanel = 32954, kLocationPanel = 32955, kViewPanel = 32956;
constexpr UINT kToolPanel = 32957;
// View: what the sky windows show (the frame's table of view options gives each its tag)
constexpr UINT kShowNonOptical = 32940, kShowGalaxies = 32918, kShowMilkyWay = 32865, kShowGasClouds = 32920;
constexpr UINT kShowStarClusters = 32941, kShowStars = 32922, kShowSun = 32924, kShowPlanets = 32925;
constexpr UINT kShowMoons = 32926, kShowAsteroids = 32927, kShowComets = 32928, kShowSpacecraft = 32866;
constexpr UINT kShowFieldOfView = 32929, kShowHorizonGuides = 32930, kShowEquatorialGuides = 32931;
constexpr UINT kShowEclipticGuides = 32932, kShowGalacticGuides = 32933, kShowConstellations = 32934;
constexpr UINT kShowNaturalSkyColor = 32935, kShowStatusInfo = 33062;
// Tools: the four cursor tools in the order of ToolPanel's (kSelect first)
constexpr UINT kSelectTool = 33046, kDirectionTool = 33047, kZoomTool = 33048, kMeasureTool = 33049;
constexpr UINT kFind = 32869, kNewUserObject = 32959, kMovieRecorder = 32876, kCustomizeNavPanels = 32861;
// Time
constexpr UINT kRunStopTime = 33137, kSetSystemTime = 32864, kFollowSystemTime = 33138;
constexpr UINT kUnlinkTimePanels = 32966;
// Location
constexpr UINT kReturnHome = 33139, kSetHomeLocation = 33106;
// Sky diary: its four pages in order, the browser's chapters, the lectures
constexpr UINT kDiaryEvents = 32962, kDiaryPlanets = 32963, kDiaryEclipses = 32964, kDiaryConjunctions = 32965;
constexpr UINT kDictionary = 32892, kPhotoGallery = 32893, kRecordBreakers = 32895;
// The lectures of "Story of the Universe", numbered from 1 at kLectureFirst; each id is also
// the string id of the lecture's title.
constexpr UINT kLectureFirst = 32942, kLectureLast = 32951;
// Window
constexpr UINT kTileHorizontally = 57651, kTileVertically = 57652;
// Help
constexpr UINT kHelpManual = 32878, kIntroduction = 33143, kWelcomeScreen = 32917, kWebSite = 32882;
constexpr UINT kAbout = 33142;
// Accelerators without a menu item: the edit keys and the pane keys the frame passes on.
constexpr UINT kCopy = ID_EDIT_COPY, kCut = ID_EDIT_CUT, kPaste = ID_EDIT_PASTE;
constexpr UINT kNextPane = 57680, kPreviousPane = 57681;

// Commands without a menu item: the two start-up mode choices, the brief information of
// the Earth, of the Moon and of the object the frame was last asked about, two commands the
// frame takes and ignores (kIgnored), one it always disables, and writing the active window
// to a workspace file of its own.
constexpr UINT kStartModeOne = 32772, kStartModeTwo = 32773;
constexpr UINT kBriefInfoEarth = 32980, kBriefInfoMoon = 32981, kBriefInfoObject = 32889;
constexpr UINT kIgnored = 32877, kDisabled = 32871;
constexpr UINT kWriteActiveWindow = 32870;
// The Window menu's items of the frame's other windows, added while they are open.
constexpr UINT kBrowserWindow = 5050, kLecturesWindow = 5051, kHelpBrowserWindow = 5052, kWelcomeWindow = 5053;
}  // namespace MainMenuIds
