// The toolkit's reports of bad layout data.
#include "LayoutMessage.h"

#include "mfc/CWnd.h"

namespace Reanimation {

void ShowLayoutMessage(const char* text) { AfxMessageBox(text, MB_OK); }

}  // namespace Reanimation
