// The menu items the view and the location panels share for angles ("viewpanel.qrc",
// "location.qrc"; each ITEM line names its constant): the picks of a longitude, latitude or
// roll, and the steps of an angle. One id serves every menu that shows the same pick: 33053
// is 90° in the angle menus and the 90° step of the view's roll; 33055 is 270° in the
// longitude and roll menus and -90° (90° S) in the latitude menus.
#ifndef QVPANELS_ANGLEMENUITEMS_H
#define QVPANELS_ANGLEMENUITEMS_H

namespace QVGUI {

enum AngleMenuItem : unsigned {
  // The angles.
  kAngle0Item = 33052, kAngle90Item = 33053, kAngle180Item = 33054, kAngle270Item = 33055,
  // The steps.
  kStep1ArcsecItem = 33074, kStep10ArcsecItem = 33075, kStep1ArcminItem = 33076, kStep10ArcminItem = 33077,
  kStep1DegreeItem = 33057, kStep2DegreesItem = 33058, kStep3DegreesItem = 33059, kStep5DegreesItem = 33060,
  kStep10DegreesItem = 33061,
};

}  // namespace QVGUI

#endif  // QVPANELS_ANGLEMENUITEMS_H
