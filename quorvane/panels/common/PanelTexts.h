// The texts, button looks and folder states of a panel's controls, as the sky window's
// panels write and read them.
#ifndef QVPANELS_PANELTEXTS_H
#define QVPANELS_PANELTEXTS_H

#include <cstdint>
#include <string>

namespace QVGUI {

class BasePanel;

// WritePanelText: the text of control id, unless it reads so already. The panel's ready
// flag and the edits' notify switch are clear while it is written, so that the panel takes
// no notice of its own writing.
void WritePanelText(BasePanel& panel, long id, const std::string& text, std::uint8_t& ready);
// ReadPanelText: the text of control id; empty when there is none.
std::string ReadPanelText(BasePanel& panel, long id);
// SetPanelButtonPressed: the pressed or the normal look of image button id.
void SetPanelButtonPressed(BasePanel& panel, long id, bool pressed);
// ReadFolderStates: 1 for each open folder of the ids (0 closed or missing) in states when
// count holds them all. Returned: the number of folders.
long ReadFolderStates(BasePanel& panel, const long* folders, int folderCount, std::int32_t* states, int count);

}  // namespace QVGUI

#endif  // QVPANELS_PANELTEXTS_H
