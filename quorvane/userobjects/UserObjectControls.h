// The ids of the user-objects dialog's controls, shared with its layouts (each line of a
// layout that code reaches names its constant here). The layouts reuse ids, so each has its
// own enum; code of the dialog reaches them through "using namespace UserObjectControls".
#ifndef QVUSEROBJECTS_USEROBJECTCONTROLS_H
#define QVUSEROBJECTS_USEROBJECTCONTROLS_H

namespace QVGUI {

namespace UserObjectControls {

// "UserObject.ldt": the list of the user's objects of one kind.
enum ListControl : int {
  kKindSelector = 91, kObjectList = 92, kNewButton = 93, kImportButton = 94, kDeleteButton = 95,
  kExportButton = 96,
};

// "UsrObjAster.ldt", "UsrObjComet.ldt", "UsrObjCraft.ldt", "UsrObjCraftTLE.ldt",
// "UsrObjDSO.ldt", "UsrObjStar.ldt": the object's pages.
enum PageControl : int {
  kNameEdit = 102,
  kFrameSelector = 106,  // the orbit pages' frame of the elements
  kUnitSelector = 131,   // the orbit pages' distance unit
  kTypeSelector = 131,   // the deep-sky page's type
  kApplyButton = 165, kDiscardButton = 166, kCloseButton = 167,
};

// "UsrObjExp.ldt": the two-list selection of the objects to export.
enum ExportControl : int {
  kExportOkButton = 100, kExportCancelButton = 101, kAvailableList = 102, kChosenList = 103,
  kMoveRightButton = 106, kMoveLeftButton = 107,
};

// "UsrObjCraftChoose.ldt": how a new spacecraft is given (the chooser ends with the id).
enum CraftChoiceControl : int { kOrbitalElementsButton = 100, kTwoLineElementsButton = 101 };

}  // namespace UserObjectControls

}  // namespace QVGUI

#endif
