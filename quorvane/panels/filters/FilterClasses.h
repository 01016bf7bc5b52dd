// The filter sheets and the magnitude entry in the class registry.
#ifndef QVFILTERS_FILTERCLASSES_H
#define QVFILTERS_FILTERCLASSES_H

namespace QVGUI {

// RegisterFilterClasses: gives the class registry the creators of "gmag", "ftst", "ctst",
// "msht" and "fvst", so that layouts name them by their codes.
void RegisterFilterClasses();

}  // namespace QVGUI

#endif  // QVFILTERS_FILTERCLASSES_H
