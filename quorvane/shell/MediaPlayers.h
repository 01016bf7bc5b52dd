// The main frame's media services (start logo, introduction, lectures) played by the
// media library's players, and its idle hook.
#ifndef QUORVANE_SHELL_MEDIAPLAYERS_H
#define QUORVANE_SHELL_MEDIAPLAYERS_H

class CMainFrame;

// InstallMediaPlayers: sets CMainFrame's playLogo, playIntroduction and openLecture services
// that are not set yet, and the application's media idle hook.
void InstallMediaPlayers();

#endif  // QUORVANE_SHELL_MEDIAPLAYERS_H
