// QVGUI::FolderLinks: what a panel needs of a folder control.
#include "FolderLinks.h"

namespace QVGUI {

FolderLinks::~FolderLinks() = default;

}  // namespace QVGUI
