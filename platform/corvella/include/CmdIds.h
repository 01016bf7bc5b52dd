// Command ids: the numbers that the program's objects and the engine send each other.
//
// One id names one quantity both as a request and as a report: a panel sends 80 (wrapped
// in a CmdEngineRequest) to ask for a new date, and the engine runs 80 on the panel's sky
// window to report the date now in force.
#ifndef CORVELLA_CMDIDS_H
#define CORVELLA_CMDIDS_H

namespace CmdDisp {

inline constexpr unsigned long CmdCreateDocument      = 0;   // create a document and view; the engine then sends 20
inline constexpr unsigned long CmdWindowDestroyed     = 2;   // a sky window is gone
inline constexpr unsigned long CmdAttachDispatcher    = 3;   // give the engine the window's dispatcher
inline constexpr unsigned long CmdEngineRequest       = 4;   // carries an engine request
inline constexpr unsigned long CmdWorkspaceIO         = 5;   // the engine adds its part to the written workspace
inline constexpr unsigned long CmdCloseDocuments      = 7;   // close the engine's documents
inline constexpr unsigned long CmdCameraRecalc        = 9;   // camera for a printed page
inline constexpr unsigned long CmdPrintDraw           = 10;  // draw into the print device context
inline constexpr unsigned long CmdPrintEnd            = 11;  // end of printing
inline constexpr unsigned long CmdSlider3DValue       = 12;  // globe-slider notice
inline constexpr unsigned long CmdSlider3DQuery       = 13;  // globe-slider request
inline constexpr unsigned long CmdCreateSkyWindow     = 20;  // make the sky window for a new document
inline constexpr unsigned long CmdNewWorkspace        = 21;  // start an empty workspace
inline constexpr unsigned long CmdDestroySkyWindow    = 22;  // remove a sky window
inline constexpr unsigned long CmdActivateSkyWindow   = 23;  // make a window active
inline constexpr unsigned long CmdRebuildFilterPanel  = 24;  // filters changed
inline constexpr unsigned long CmdSaveWorkspace       = 25;  // save
inline constexpr unsigned long CmdOpenWorkspace       = 26;  // open
inline constexpr unsigned long CmdSetMainFrame        = 27;  // tell the window manager the frame
inline constexpr unsigned long CmdCloseWorkspace      = 28;  // close the workspace
inline constexpr unsigned long CmdCustomizeNavPanels  = 29;  // customise navigation panels
inline constexpr unsigned long CmdCountSkyWindows     = 30;  // a non-zero answer makes the frame ask about saving
inline constexpr unsigned long CmdOpenWorkspaceFile   = 32;  // open a workspace by path
inline constexpr unsigned long CmdImportWorkspace     = 33;  // import
inline constexpr unsigned long CmdWriteWorkspaceTo    = 34;  // write to
inline constexpr unsigned long CmdWindowAdded         = 35;  // window list
inline constexpr unsigned long CmdWindowRemoved       = 36;  // window list
inline constexpr unsigned long CmdWindowActivated     = 37;  // active window
inline constexpr unsigned long CmdOpenTitledWorkspace = 38;  // open a named workspace and title it
inline constexpr unsigned long CmdShowBriefInfo       = 39;  // brief information on an object
inline constexpr unsigned long CmdWndManager40        = 40;  // not used
inline constexpr unsigned long CmdFind                = 42;  // object search
inline constexpr unsigned long CmdNewUserObject       = 43;  // create a user object
inline constexpr unsigned long CmdRunCommandText      = 44;  // commands written as text
inline constexpr unsigned long CmdSetViewCompass      = 50;  // turn the view to a compass direction
inline constexpr unsigned long CmdRedrawWindow        = 56;  // redraw
inline constexpr unsigned long CmdSetViewRect         = 59;  // viewport
inline constexpr unsigned long CmdSetViewHandle       = 61;  // view handle after a size change
inline constexpr unsigned long CmdMouseDrag           = 62;  // client point to bring to the centre (direction-tool drag, double click)
inline constexpr unsigned long CmdPointerPosition     = 63;  // pointer position (every plain move; the client centre when the pointer leaves)
inline constexpr unsigned long CmdSetTarget           = 64;  // target object
inline constexpr unsigned long CmdViewValueA          = 65;  // zoom
inline constexpr unsigned long CmdZoomToRect          = 66;  // zoom into a rectangle
inline constexpr unsigned long CmdKeyState            = 67;  // key byte
inline constexpr unsigned long CmdPaint               = 68;  // paint; the sender waits on a thread::SyncEvent
inline constexpr unsigned long CmdViewStepA           = 69;  // latitude step
inline constexpr unsigned long CmdViewStepB           = 70;  // longitude step
inline constexpr unsigned long CmdViewStepC           = 155; // roll step
inline constexpr unsigned long CmdRubberBand          = 71;  // rubber-band zoom
inline constexpr unsigned long CmdClickPoint          = 72;  // click
inline constexpr unsigned long CmdSetTimeStep         = 74;  // time step
inline constexpr unsigned long CmdViewValueB          = 75;  // zoom step
inline constexpr unsigned long CmdViewValueC          = 85;  // roll
inline constexpr unsigned long CmdLocStepA            = 76;  // first location step
inline constexpr unsigned long CmdLocStepB            = 77;  // second location step
inline constexpr unsigned long CmdLocStepC            = 78;  // third location step
inline constexpr unsigned long CmdSetDate             = 80;  // date and time
inline constexpr unsigned long CmdUseSystemTime       = 81;  // set the window's time to the computer clock; the time panel then sends 80
inline constexpr unsigned long CmdSetViewMode         = 82;  // view mode
inline constexpr unsigned long CmdTimeValidity        = 88;  // validity period and name of the centred object; the time panel warns when time leaves it
inline constexpr unsigned long CmdSetLocationMode     = 89;  // location mode and sub-mode
inline constexpr unsigned long CmdSetCentreObject     = 90;  // centre body
inline constexpr unsigned long CmdSetPosition         = 91;  // observer position
inline constexpr unsigned long CmdKeyStepWS           = 94;  // keyboard steps
inline constexpr unsigned long CmdKeyStepAD           = 95;  // keyboard steps
inline constexpr unsigned long CmdKeyStepF7F8         = 97;  // keyboard steps
inline constexpr unsigned long CmdViewNotify98        = 98;  // window notice
inline constexpr unsigned long CmdSetViewSettings     = 99;  // view settings object
inline constexpr unsigned long CmdRefreshView         = 100; // recompute and redraw
inline constexpr unsigned long CmdSetWindowState16    = 101; // 16-bit state
inline constexpr unsigned long CmdApplyView           = 102; // commit panel changes
inline constexpr unsigned long CmdTimeFlag            = 103; // time mode byte
inline constexpr unsigned long CmdSectionStatus       = 104; // four-character section status {code, check state}
inline constexpr unsigned long CmdSetElementStatus    = 105; // element status
inline constexpr unsigned long CmdModifyElement       = 106; // element value
inline constexpr unsigned long CmdSetObjectList       = 147; // object list
inline constexpr unsigned long CmdSetDistance         = 149; // distance
inline constexpr unsigned long CmdLocationFlag        = 150; // notice without effect in the program
inline constexpr unsigned long CmdSetLocationByte     = 151; // mode byte
inline constexpr unsigned long CmdViewByteA           = 152; // direction frame code
inline constexpr unsigned long CmdViewByteB           = 153; // coordinate frame code
inline constexpr unsigned long CmdViewByteC           = 156; // base-plane code
inline constexpr unsigned long CmdSetViewDirection    = 154; // view direction
inline constexpr unsigned long CmdViewNotify157       = 157; // notice without effect in the program
inline constexpr unsigned long CmdKeyStepLeftRight    = 158; // keyboard steps
inline constexpr unsigned long CmdKeyStepUpDown       = 159; // keyboard steps
inline constexpr unsigned long CmdTickRequest         = 160; // the engine is ready for the next timer tick
inline constexpr unsigned long CmdTimerSubscribe      = 161; // join the main timer
inline constexpr unsigned long CmdTimerUnsubscribe    = 162; // leave the main timer
inline constexpr unsigned long CmdTimeByte            = 165; // time byte
inline constexpr unsigned long CmdSetTimeZone         = 166; // time zone
inline constexpr unsigned long CmdShowViewCoords      = 167; // status text
inline constexpr unsigned long CmdShowValueA          = 168; // status values
inline constexpr unsigned long CmdShowValueB          = 169; // status values
inline constexpr unsigned long CmdMagnitudeValue      = 170; // magnitude: base of 170, 171 (requests for the first and second value) and 172, 173 (reports)
inline constexpr unsigned long CmdAskMagnitudeSecond  = 171; // request for the second magnitude value (the first is asked by 170)
inline constexpr unsigned long CmdMagnitudeFirst      = 172; // report of the first magnitude value
inline constexpr unsigned long CmdMagnitudeSecond     = 173; // report of the second magnitude value
inline constexpr unsigned long CmdZoomAtPoint         = 174; // one zoom step at a point
inline constexpr unsigned long CmdViewPointD          = 175; // a (longitude, latitude) pair that the view panel adopts and sends as 154
inline constexpr unsigned long CmdToApplication       = 176; // reach the main frame
inline constexpr unsigned long CmdFavouriteAdd        = 180; // add a favourite
inline constexpr unsigned long CmdFavouriteDelete     = 181; // delete a favourite
inline constexpr unsigned long CmdUndo                = 183; // undo and redo
inline constexpr unsigned long CmdRedo                = 184; // undo and redo
inline constexpr unsigned long CmdDragTool            = 185; // drag tool start
inline constexpr unsigned long CmdLocationRequest     = 186; // the location panel's position caption text
inline constexpr unsigned long CmdSetIntValue188      = 188; // window value
inline constexpr unsigned long CmdWindowNotify189     = 189; // refresh the location panel
inline constexpr unsigned long CmdClockTickBackward   = 351; // running clock, backward
inline constexpr unsigned long CmdClockTick           = 355; // running clock, forward
inline constexpr unsigned long CmdObjectRecord        = 410; // object lookup
inline constexpr unsigned long CmdObjInfoRecordA      = 411; // object records
inline constexpr unsigned long CmdObjInfoRecordB      = 412; // object records
inline constexpr unsigned long CmdShowBrowserPage     = 500; // show a page
inline constexpr unsigned long CmdSetObserver         = 600; // observer
inline constexpr unsigned long CmdObserverDate        = 601; // date
inline constexpr unsigned long CmdQueryObserver       = 602; // ask for 600, 601, 603
inline constexpr unsigned long CmdObserverTimeZone    = 603; // time zone
inline constexpr unsigned long CmdMagnitudeEntered    = 700; // value entered
inline constexpr unsigned long CmdMovieFrameDone      = 800; // frame done
inline constexpr unsigned long CmdMovieStart          = 801; // start capturing the area given in the capture record
inline constexpr unsigned long CmdMovieCaptureEnd     = 802; // end the current capture
inline constexpr unsigned long CmdEnableSkyWindows    = 803; // lock the GUI while recording

}  // namespace CmdDisp

#endif  // CORVELLA_CMDIDS_H
