// The toolkit's reports of bad layout data: a message box with an OK button, after which
// processing goes on.
#ifndef QVTOOLKIT_LAYOUTMESSAGE_H
#define QVTOOLKIT_LAYOUTMESSAGE_H

namespace Reanimation {

// ShowLayoutMessage: shows text in a message box with an OK button.
void ShowLayoutMessage(const char* text);

}  // namespace Reanimation

#endif  // QVTOOLKIT_LAYOUTMESSAGE_H
