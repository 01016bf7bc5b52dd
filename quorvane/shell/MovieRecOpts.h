// The movie recorder's options: QVGUI::CMovieRecOptsDlg, a modal panel on dialog template
// 148 whose content QVGUI::CMovieRecOpts (layout "media:layouts:MovieRecOpts.ldf", code
// "mvro") edits the recorded rectangle (width 12, height 14, left 17, top 19), the frame
// rate (24) and the compressor (button 21, its name in 22); 36 OK, 35 Cancel.
//
// Values are read with atoi; the width and height are at least 8 and the rate at least 1
// (the recorder needs them so), and a left or top below 0 becomes 0.
#ifndef QUORVANE_SHELL_MOVIERECOPTS_H
#define QUORVANE_SHELL_MOVIERECOPTS_H

#include <cstdio>
#include <string>

#include "BasePanel.h"
#include "CModalPanel.h"
#include "vfw.h"

namespace QVGUI {

class CMovieRecorder;

class CMovieRecOptsDlg : public CModalPanel {
public:
    CMovieRecOptsDlg(CMovieRecorder* recorder, const char* layoutName, CmdDisp::CmdDispatcher* dispatcher,
                     long windowId, UINT templateId, const long words[6]);
    void SetOptions(const long words[6]);
    void GetOptions(long words[6]) const;
    CMovieRecorder* Recorder() const { return m_recorder; }

    long m_words[6] = {0, 0, 0, 0, 0, 10};

private:
    CMovieRecorder* m_recorder;
};

class CMovieRecOpts : public BasePanel {
public:
    // The registry's creator of "mvro".
    static CWnd* CreateFromLayout(std::FILE* stream, CWnd* parent);
    CMovieRecOpts(CWnd* parent, std::FILE* stream);

    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    int LoadBackground(int flag) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The name shown for a compressor handler: "Full frame (uncompressed)" (string 163)
    // for 0 or one that does not open, else the compressor's description.
    static std::string CompressorName(DWORD handler);

    AVICOMPRESSOPTIONS m_options;

private:
    void ShowCompressor();
    void Apply();
    long Value(int id);
    CMovieRecOptsDlg* Dialog() const;
};

}  // namespace QVGUI

#endif  // QUORVANE_SHELL_MOVIERECOPTS_H
