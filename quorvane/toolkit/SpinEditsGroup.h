// QVGUI::SpinEditsGroup: a spin bound to one or three edits (code "segp").
//
// With one edit the spin steps an integer between the minimum and the maximum; with three
// edits (degrees, minutes, seconds) it steps the field that last had the focus, degrees
// 0 to 99 and minutes and seconds 0 to 59, without carry. Values from 0 to 9 are shown
// with a leading zero ("07"). The spin's settle notice and the edits' value-complete
// notices make the group send its value to the engine (element modifier, command 106);
// OnCommandData shows the stored value. The edits and the spin are the group's child
// windows. An id text that gives neither one nor three ids makes a group that does
// nothing.
//
// Layout fields (read when the record has at least 16 fields; 16 to 18 when present):
//   10 client edge; 11 engine link; 12 spin id; 13 minimum; 14 maximum; 15 edit ids
//   ("430 431 432"); 16 element index; 17 kept; 18 key suffix.
#ifndef QVTOOLKIT_SPINEDITSGROUP_H
#define QVTOOLKIT_SPINEDITSGROUP_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class SpinEditsGroup : public CWnd, public Reanimation::Reader {
public:
    static constexpr UINT kStripBitmap = 135;  // the controls' image strip

    SpinEditsGroup();
    ~SpinEditsGroup() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);

    // Reader operations
    void AfterCreate() override;
    void SetEnabled(int enabled) override;
    bool HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long code) override;
    void OnCommandData(const char* prefix, FilterStateSource* store) override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    long m_clientEdge = 0;    // field 10
    long m_engineLink = 0;    // field 11
    long m_spinId = 0;        // field 12
    long m_minimum = 0;       // field 13
    long m_maximum = 0;       // field 14
    char m_editIdText[256] = {};  // field 15
    char m_keySuffix[256] = {};   // field 18
    long m_elementIndex = 0;  // field 16
    long m_field17 = 0;       // field 17
    std::vector<std::uint32_t> m_editIds;
    long m_editCount = 0;
    long m_currentEdit = 0;
    CBitmap* m_bitmap = nullptr;  // resource 135, owned

private:
    bool Usable() const { return m_editCount == 1 || m_editCount == 3; }
    CWnd* Child(long id) const;
    long EditText(long id) const;
    // Step: the current edit's value plus delta, within its bounds, shown again.
    void Step(long delta);
    bool IsGroupEdit(long id) const;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_SPINEDITSGROUP_H
