// The view panel's values and edit rules without a window: the reports and their mask bits,
// the refresh order, formatting and parsing of the edits, the checks while typing, the
// spins, the menu tables, the history thresholds and the movements' ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ViewValues.h"

using namespace QVGUI;

namespace {
// Radians per degree. The angles in the calls below are in radians while the edits show degrees or
// hours, so the tables write their angles through this factor.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
// Radians per second of arc. A second of time covers fifteen of these, hence the 15 * kArcsec in
// the tolerances for texts in hours.
constexpr double kArcsec = kDeg / 3600.0;
}  // namespace

// Each row sends one report to a fresh object and compares the returned bits, the stored mask and
// the resulting state. A coordinate frame that differs from the held one also raises 0x200 and
// 0x400, the bits of the longitude and latitude steps, so 0x80 becomes 0x680. A zero clears the
// flag but keeps the code, and the Sent functions then answer 0. The base plane works the other
// way round: report 1 clears its flag and report 0 sets it.
TEST(ViewValues, ReportsStoreBothValuesAndSetTheirBits) {
  const struct {
    const char* what;
    std::function<unsigned(ViewValues&)> report;
    // Exact set of bits expected, not a minimum: an extra bit fails the row just as a missing one
    // does.
    unsigned bits;
    std::function<bool(const ViewValues&)> check;
  } cases[] = {
      {"153 with the held code", [](ViewValues& v) { return v.ReportCoordinateFrame(2); }, 0x80,
       [](const ViewValues& v) { return v.coordinateFrame.main && v.SentCoordinateFrame() == 2; }},
      {"153 with another code", [](ViewValues& v) { return v.ReportCoordinateFrame(3); }, 0x680,
       [](const ViewValues& v) { return v.coordinateFrame.code == 3 && v.SentCoordinateFrame() == 3; }},
      {"153 zero while set", [](ViewValues& v) { return v.ReportCoordinateFrame(0); }, 0x680,
       [](const ViewValues& v) { return !v.coordinateFrame.main && v.SentCoordinateFrame() == 0 && v.Celestial(); }},
      {"152 sets the direction frame", [](ViewValues& v) { return v.ReportDirectionFrame(4); }, 0x40,
       [](const ViewValues& v) { return v.SentDirectionFrame() == 4; }},
      {"152 zero clears its flag", [](ViewValues& v) { return v.ReportDirectionFrame(0); }, 0x40,
       [](const ViewValues& v) { return v.SentDirectionFrame() == 0 && v.directionFrame.code == 2; }},
      {"156 with 1 clears the flag", [](ViewValues& v) { return v.ReportBasePlane(1); }, 0x100,
       [](const ViewValues& v) { return !v.basePlane.main && v.SentBasePlane() == 1; }},
      {"156 with 0 sets it", [](ViewValues& v) { return v.ReportBasePlane(0); }, 0x100,
       [](const ViewValues& v) { return v.basePlane.main && v.SentBasePlane() == 0; }},
      {"82", [](ViewValues& v) { return v.ReportViewMode(5); }, 0x01, [](const ViewValues& v) { return v.viewMode; }},
      {"154 keeps the latitude within the pole",
       [](ViewValues& v) { return v.ReportDirection(1.0, 2.0); }, 0x18,
       [](const ViewValues& v) {
         // 2.0 rad lies beyond the pole, so the latitude is cut to the limit in both values, while
         // the longitude of the same report passes unchanged. The NAN row shows the opposite
         // treatment: the whole report is dropped and no bit is raised.
         return v.longitude.working == 1.0 && v.longitude.reported == 1.0 && v.latitude.working == kViewLatitudeLimit &&
                v.latitude.reported == kViewLatitudeLimit;
       }},
      {"154 not a number", [](ViewValues& v) { return v.ReportDirection(NAN, 0.0); }, 0,
       [](const ViewValues& v) { return v.longitude.working == 0.0; }},
      {"70", [](ViewValues& v) { return v.ReportLongitudeStep(0.1); }, 0x200,
       [](const ViewValues& v) { return v.longitudeStep.reported == 0.1 && v.longitudeStep.working == 0.1; }},
      {"69", [](ViewValues& v) { return v.ReportLatitudeStep(0.2); }, 0x400,
       [](const ViewValues& v) { return v.latitudeStep.working == 0.2; }},
      {"85", [](ViewValues& v) { return v.ReportRoll(0.3); }, 0x20, [](const ViewValues& v) { return v.roll.working == 0.3; }},
      {"155", [](ViewValues& v) { return v.ReportRollStep(0.4); }, 0x800,
       [](const ViewValues& v) { return v.rollStep.working == 0.4; }},
      {"65 above the maximum", [](ViewValues& v) { return v.ReportZoom(20000.0); }, 0x04,
       [](const ViewValues& v) { return v.zoom.reported == 9999.0 && v.zoom.working == 9999.0; }},
      {"75 below the minimum", [](ViewValues& v) { return v.ReportZoomStep(0.5); }, 0x1000,
       [](const ViewValues& v) { return v.zoomStep.working == 1.0; }},
  };
  for (const auto& c : cases) {
    // The mask collects bits until it is taken, so a shared object would carry bits from one row
    // into the next.
    ViewValues v;
    // Code 2 with its flag set is the "held" state the rows rely on: reporting 2 is no change of
    // frame, while 3 or 0 is.
    v.coordinateFrame = {2, true};
    v.directionFrame = {2, true};
    EXPECT_EQ(c.report(v), c.bits) << c.what;
    EXPECT_EQ(v.mask, c.bits) << c.what;
    EXPECT_TRUE(c.check(v)) << c.what;
  }
}

TEST(ViewValues, EditingChangesOnlyTheWorkingValue) {
  ViewValues v;
  v.ReportZoom(2.0);
  v.zoom.working = 5.0;
  EXPECT_EQ(v.zoom.reported, 2.0);
  v.zoom.Revert();
  EXPECT_EQ(v.zoom.working, 2.0);
  v.zoom.working = 7.0;
  v.zoom.Commit();
  EXPECT_EQ(v.zoom.reported, 7.0);
}

TEST(ViewValues, OneRefreshCoversABurstInTableOrder) {
  ViewValues v;
  v.ReportRollStep(0.1);
  v.ReportZoom(3.0);
  v.ReportDirection(0.5, 0.25);
  v.ReportCoordinateFrame(3);  // a new code: both steps too
  v.ReportViewMode(1);
  v.ReportBasePlane(2);
  // The order is that of the refresh table, neither the order of the reports nor that of the bit
  // values: 0x80 comes before 0x04, and each step follows its own angle. The direction gives 0x08
  // and 0x10, the new frame gives 0x80, 0x200 and 0x400.
  const std::vector<unsigned> expected = {0x01, 0x80, 0x04, 0x08, 0x200, 0x10, 0x400, 0x100, 0x800};
  EXPECT_EQ(v.TakeChanges(), expected);
  EXPECT_EQ(v.mask, 0u);
  // Taking the changes also clears the mask, so a second refresh with no new report has nothing to
  // do.
  EXPECT_TRUE(v.TakeChanges().empty());
}

// Direction codes 1 to 5 give the base plane one lower, 0 to 4; other codes, here 7 and 0, fall
// back to 4. Switching to the main frames sets all three flags together and switching away clears
// them together.
TEST(ViewValues, MainFramesChooseTheBasePlaneFromTheDirectionFrame) {
  const struct {
    char direction, basePlane;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {7, 4}, {0, 4}};
  for (const auto& c : cases) {
    ViewValues v;
    v.directionFrame.code = c.direction;
    v.ChooseMainFrames(true);
    // The cast prints the code as a number; a plain char would show up as a control character in
    // the failure message.
    EXPECT_EQ(v.basePlane.code, c.basePlane) << int(c.direction);
    EXPECT_TRUE(v.directionFrame.main && v.coordinateFrame.main && v.basePlane.main);
    v.ChooseMainFrames(false);
    EXPECT_FALSE(v.directionFrame.main || v.coordinateFrame.main || v.basePlane.main);
    // With the flag clear the sent value is 1, whichever code the table chose before.
    EXPECT_EQ(v.SentBasePlane(), 1);
  }
}

// The sign must survive zero degrees ("-00"), and rounding must carry through all three texts:
// 59.96 seconds rounds to 60.0, so 89 59 becomes 90 00 0.0. Longitudes wrap into one turn, so -1
// degree reads 359 and a value that rounds up to 24 h reads 00. Celestial longitudes are in hours,
// 22.5 / 15 = 1.5 h giving 01 30. The roll shows whole seconds, so 29.6 becomes 30.
TEST(ViewEdits, FormatsEachQuantity) {
  const struct {
    const char* what;
    AngleTexts texts;
    AngleTexts expected;
  } cases[] = {
      {"latitude -0.5 deg", FormatLatitude(-0.5 * kDeg), {"-00", "30", "0.0"}},
      {"latitude -5.5 deg", FormatLatitude(-5.5 * kDeg), {"-05", "30", "0.0"}},
      {"latitude 45d30m15.24s", FormatLatitude((45 + 30 / 60.0 + 15.24 / 3600) * kDeg), {"45", "30", "15.2"}},
      {"latitude 89d59m59.96s carries", FormatLatitude((90 - 0.04 / 3600) * kDeg), {"90", "00", "0.0"}},
      {"latitude pole", FormatLatitude(kViewLatitudeLimit), {"90", "00", "0.0"}},
      {"longitude 1.5 h celestial", FormatLongitude(22.5 * kDeg, true), {"01", "30", "0.0"}},
      {"longitude 180 deg main", FormatLongitude(180 * kDeg, false), {"180", "00", "0.0"}},
      {"longitude -1 deg main", FormatLongitude(-1 * kDeg, false), {"359", "00", "0.0"}},
      {"longitude just short of 24 h", FormatLongitude(360 * kDeg - 0.01 * kArcsec, true), {"00", "00", "0.0"}},
      {"longitude step 1s", FormatLongitude(7.272205216643404e-5, true), {"00", "00", "1.0"}},
      {"roll 5 deg", FormatRoll(5 * kDeg), {"005", "00", "00"}},
      {"roll 270d1m29.6s", FormatRoll((270 + 1 / 60.0 + 29.6 / 3600) * kDeg), {"270", "01", "30"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.texts, c.expected) << c.what;
  EXPECT_EQ(FormatZoom(9999.0), "9999.000");
  EXPECT_EQ(FormatZoom(0.26), "0.260");
  EXPECT_EQ(FormatZoom(1.01), "1.010");
}

TEST(ViewEdits, ParsesWhatItFormats) {
  // Within the edits' resolution: a tenth of a second (of time when in hours), a whole
  // second of arc for the roll.
  const double angles[] = {0.0, 0.3, 1.0, 2.5, 4.0, 6.2};
  for (double a : angles) {
    // Half of the last digit shown, 0.05 s of time, times 15 to express it as arc. The next two
    // checks use half a digit of their own formats.
    EXPECT_NEAR(ParseLongitude(FormatLongitude(a, true), true), a, 0.05 * 15 * kArcsec) << a;
    EXPECT_NEAR(ParseLongitude(FormatLongitude(a, false), false), a, 0.05 * kArcsec) << a;
    EXPECT_NEAR(ParseRoll(FormatRoll(a)), a, 0.5 * kArcsec) << a;
  }
  // -1e-4 rad is about -20.6 seconds of arc, so both degrees and minutes are zero and the sign
  // stands only in "-00".
  const double latitudes[] = {-1.5, -0.5 * kDeg, -1e-4, 0.0, 1e-4, 0.7, kViewLatitudeLimit};
  for (double a : latitudes) EXPECT_NEAR(ParseLatitude(FormatLatitude(a)), a, 0.05 * kArcsec) << a;
  // As a number "-00" is just 0, so the parser has to take the sign from the text; otherwise half
  // a degree south would come back as north.
  EXPECT_LT(ParseLatitude({"-00", "30", "0.0"}), 0.0);
  EXPECT_NEAR(ParseLatitude({"-00", "30", "0.0"}), -0.5 * kDeg, 1e-12);
  EXPECT_NEAR(ParseLongitude({"12", "", ""}, true), 180 * kDeg, 1e-12) << "empty edits read 0";
  // Minutes are capped at 32767 and the other two texts read 0, leaving 32767 / 60, about 546
  // degrees. Parsing does not wrap this into one turn.
  EXPECT_NEAR(ParseLongitude({"abc", "99999999999", "nan"}, false), 32767 / 60.0 * kDeg, 1e-9)
      << "garbage reads 0, huge numbers are bounded";
}

// Zoom is kept within 0.26 to 9999 and its step within 1 to 20. Text that is no number ends at the
// minimum. A corrected text comes back only when the value had to be moved, so "9999", exactly on
// the limit, stands as typed.
TEST(ViewEdits, ZoomAndZoomStepAreKeptWithinTheirLimits) {
  const struct {
    bool step;
    const char* text;
    double value;
    const char* corrected;  // null: the text stands
  } cases[] = {
      {false, "12345", 9999.0, "9999.000"}, {false, "0.1", 0.26, "0.260"}, {false, "2.5", 2.5, nullptr},
      {false, "9999", 9999.0, nullptr},     {false, "x", 0.26, "0.260"},  {false, "nan", 0.26, "0.260"},
      {true, "25", 20.0, "20.000"},         {true, "0.5", 1.0, "1.000"},  {true, "1.5", 1.5, nullptr},
  };
  for (const auto& c : cases) {
    const ParsedValue p = c.step ? ParseZoomStep(c.text) : ParseZoom(c.text);
    EXPECT_EQ(p.value, c.value) << c.text;
    EXPECT_EQ(p.corrected.has_value(), c.corrected != nullptr) << c.text;
    // The check above does not end the test on failure, so both sides are tested before either is
    // dereferenced.
    if (c.corrected && p.corrected) {
      EXPECT_EQ(*p.corrected, c.corrected) << c.text;
    }
  }
}

// The rules depend on the edit. Hours stop at 23 only when celestial. Degrees at 90 or -90 in 527
// force minutes and seconds to zero, while nonzero minutes or seconds pull such degrees back to 89
// or -89. Edit 627 takes no negative degrees, and its minutes react to "90" but not to "-90".
TEST(ViewEdits, TypedTextIsCorrected) {
  const struct {
    int id;
    const char* text;
    // Text of the degrees edit beside the minutes or seconds being typed; rows for other edits
    // leave it empty.
    const char* degrees;
    bool celestial;
    std::vector<EditCorrection> expected;
  } cases[] = {
      {521, "24", "", true, {{521, "23"}}},
      {521, "24", "", false, {}},
      {621, "360", "", false, {{621, "359"}}},
      {533, "400", "", true, {{533, "359"}}},
      {522, "60", "", true, {{522, "59"}}},
      {523, "60.0", "", true, {{523, "59"}}},
      {635, "59.9", "", true, {}},
      {527, "95", "", true, {{527, "90"}, {528, "00"}, {529, "00"}}},
      {527, "-90", "", true, {{528, "00"}, {529, "00"}}},
      {527, "-91", "", true, {{527, "-90"}, {528, "00"}, {529, "00"}}},
      {527, "45", "", true, {}},
      {627, "90", "", true, {{628, "00"}, {629, "0.0"}}},
      {627, "-3", "", true, {{627, "00"}}},
      {528, "5", "90", true, {{527, "89"}}},
      {528, "5", "-90", true, {{527, "-89"}}},
      {528, "0", "90", true, {}},
      {528, "75", "10", true, {{528, "59"}}},
      {628, "5", "-90", true, {}},
      {628, "5", "90", true, {{627, "89"}}},
      {529, "0.5", "-90", true, {{527, "-89"}}},
      {529, "61", "10", true, {{529, "59.0"}}},
      {629, "61", "90", true, {{627, "89"}, {629, "59.0"}}},
      {541, "5", "", true, {}},
  };
  for (const auto& c : cases) {
    const auto got = CheckTypedText(c.id, c.text, c.degrees, c.celestial);
    // An assert, because the loop below indexes both lists by this size. The order of the
    // corrections counts too: for 629 the degrees come before the seconds.
    ASSERT_EQ(got.size(), c.expected.size()) << c.id << " " << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].id, c.expected[i].id) << c.id << " " << c.text;
      EXPECT_EQ(got[i].text, c.expected[i].text) << c.id << " " << c.text;
    }
  }
}

// Negative degrees step by magnitude, so "-05" with +1 becomes -6, and the result has no leading
// zeros. Whole-number edits stop at their limit and still write it, whereas seconds in 529 and 629
// write nothing when the step leaves the range: 59.5 + 1 = 60.5 gives no text.
TEST(ViewEdits, SpinsChangeTheirTargetWithinItsRange) {
  const struct {
    int id;
    const char* text;
    int delta;
    bool celestial;
    const char* expected;  // null: nothing written
  } cases[] = {
      {527, "-05", 1, true, "-6"},   {527, "05", 1, true, "6"},     {527, "-89", 5, true, "-90"},
      {527, "89", 5, true, "90"},    {627, "00", -1, true, "0"},    {521, "23", 1, true, "23"},
      {521, "23", 1, false, "24"},   {621, "359", 1, false, "359"}, {521, "00", -1, false, "0"},
      {522, "59", 1, true, "59"},    {628, "10", -3, true, "7"},    {535, "59", 1, true, "59"},
      {533, "359", 1, true, "359"},  {633, "010", -1, true, "9"},
      {523, "10.5", 1, true, "11.5"}, {523, "10.5", 1, false, "11.5"}, {529, "59.5", 1, true, nullptr},
      {629, "0.5", -1, true, nullptr}, {623, "0.0", 1, false, "1.0"},
      {541, "1", 1, true, nullptr},  {600, "1", 1, true, nullptr},
  };
  for (const auto& c : cases) {
    const auto got = SpinText(c.id, c.text, c.delta, c.celestial);
    ASSERT_EQ(got.has_value(), c.expected != nullptr) << c.id << " " << c.text;
    if (got) {
      EXPECT_EQ(*got, c.expected) << c.id << " " << c.text;
    }
  }
}

// Six consecutive ids share a spin: the first three are the edits themselves, and the next three
// lead back to the edit three lower, so 525 gives 522 and 532 gives 529. The groups starting at
// 521, 527 and 533 use spins 560 to 562, and the 6xx ids repeat the pattern with 660 to 662.
TEST(ViewEdits, SpinsAreTurnedToTheColumnOfTheFocus) {
  const struct {
    int id, spin, edit;
  } cases[] = {{521, 560, 521}, {525, 560, 522}, {526, 560, 523}, {532, 561, 529},
               {534, 562, 534}, {624, 660, 621}, {631, 661, 628}, {638, 662, 635}};
  for (const auto& c : cases) {
    const auto t = SpinTargetOf(c.id);
    ASSERT_TRUE(t) << c.id;
    EXPECT_EQ(t->spin, c.spin) << c.id;
    EXPECT_EQ(t->edit, c.edit) << c.id;
  }
  // 520, 539, 620 and 639 sit just outside the two id ranges and so pin their ends.
  for (int id : {520, 539, 541, 620, 639, 1001}) EXPECT_FALSE(SpinTargetOf(id)) << id;
}

// The value is changed in place and carried from call to call, so the order of these lines
// matters. Unlike the edits, the menu does not cut a result to the limit: doubling 9999 is refused
// and the zoom stays as it was.
TEST(ViewMenus, ZoomTableAndItsLimits) {
  double zoom = 1.0;
  EXPECT_TRUE(ApplyZoomMenu(33097, zoom));  // "Maximum"
  EXPECT_EQ(zoom, 9999.0);
  EXPECT_FALSE(ApplyZoomMenu(33004, zoom)) << "x2 beyond the maximum";
  EXPECT_EQ(zoom, 9999.0);
  EXPECT_TRUE(ApplyZoomMenu(33008, zoom));  // /2
  EXPECT_EQ(zoom, 4999.5);
  EXPECT_TRUE(ApplyZoomMenu(33084, zoom));  // "Minimum"
  EXPECT_EQ(zoom, 0.26);
  EXPECT_FALSE(ApplyZoomMenu(33011, zoom));
  EXPECT_EQ(zoom, 0.26);
  EXPECT_TRUE(ApplyZoomMenu(33087, zoom));
  EXPECT_EQ(zoom, 1.0);
  EXPECT_FALSE(ApplyZoomMenu(33098, zoom)) << "a zoom-step item is no zoom";

  double step = 2.0;
  EXPECT_TRUE(ApplyZoomStepMenu(33007, step));  // x10 = 20, the limit itself
  EXPECT_EQ(step, 20.0);
  EXPECT_FALSE(ApplyZoomStepMenu(33004, step));
  EXPECT_EQ(step, 20.0);
  EXPECT_TRUE(ApplyZoomStepMenu(33104, step));
  EXPECT_EQ(step, 1.5);
  EXPECT_FALSE(ApplyZoomStepMenu(33008, step)) << "0.75 is below 1";
  EXPECT_EQ(step, 1.5);
}

// One table serves several menus, and the caller's limit decides what is taken. Times ten turns
// 0.1 into 1.0, which fits a latitude step, but 0.2 into 2.0 rad, which does not. A refused item
// leaves the value alone.
TEST(ViewMenus, StepTableRespectsTheMenusLimit) {
  const struct {
    unsigned id;
    double limit, start;
    bool taken;
    double result;
  } cases[] = {
      {33053, kLatitudeStepLimit, 0.1, false, 0.1},  // 90 degrees is no latitude step
      {33053, kFullTurnStepLimit, 0.1, true, 1.5707963267948},
      {33082, kFullTurnStepLimit, 0.1, true, 0.2617993877991417},
      {33074, kLatitudeStepLimit, 0.1, true, 4.848136811095604e-6},
      {33007, kLatitudeStepLimit, 0.1, true, 1.0},
      {33007, kLatitudeStepLimit, 0.2, false, 0.2},
      {33084, kFullTurnStepLimit, 0.1, false, 0.1},
  };
  for (const auto& c : cases) {
    double value = c.start;
    EXPECT_EQ(ApplyStepMenu(c.id, value, c.limit), c.taken) << c.id;
    EXPECT_DOUBLE_EQ(value, c.result) << c.id;
  }
  EXPECT_NEAR(*StepTableValue(33057), kDeg, 1e-15);
  EXPECT_NEAR(*StepTableValue(33078), 15 * kArcsec, 1e-15);
  // The table holds constants cut to thirteen decimals, and these comparisons are exact, so
  // putting a full-precision pi in the table would fail here.
  EXPECT_EQ(*LongitudeMenuValue(33054), 3.1415926535897);
  // The same item id means different angles in different menus: 33055 is -90 degrees as a latitude
  // and 270 degrees as a roll.
  EXPECT_EQ(*LatitudeMenuValue(33055), -1.5707963267948);
  EXPECT_FALSE(LatitudeMenuValue(33054));
  EXPECT_EQ(*RollMenuValue(33055), 4.7123889803844);
}

// The scale is the inverse of the smallest difference that counts: 1/500000 rad is 2e-6, so 1e-7
// is ignored and 3e-6 is a change.
TEST(ViewHistory, ThresholdsAndLabels) {
  const struct {
    double a, b, scale;
    bool changed;
  } cases[] = {
      {0.1, 0.1 + 1e-7, kAngleHistoryScale, false},  // below 1/500000 rad
      {0.1, 0.1 + 3e-6, kAngleHistoryScale, true},
      {1.0, 1.0005, kZoomHistoryScale, false},  // below 1/1000 of zoom
      {1.0, 1.002, kZoomHistoryScale, true},
      {2.0, 2.0, kZoomHistoryScale, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangedForHistory(c.a, c.b, c.scale), c.changed) << c.a << " " << c.b;
  // The degree sign is the single byte B0. The space after it also ends the hex escape, which
  // would otherwise swallow a following hex digit.
  EXPECT_EQ(LatitudeHistoryText(-5.5 * kDeg), "-05\xB0 30' 0.0''");
  EXPECT_EQ(HistoryText(FormatLongitude(22.5 * kDeg, true), {"h", "m", "s"}), "01h 30m 0.0s");
}

TEST(ViewMovements, TicksStopAtTheirLimits) {
  // A zoom step of exactly 1 stops at the first tick; a zero step stops and keeps the zoom.
  EXPECT_TRUE(TickZoom(2.0, 1.0, +1).stop);
  const TickResult zero = TickZoom(2.0, 0.0, -1);
  EXPECT_TRUE(zero.stop);
  EXPECT_EQ(zero.value, 2.0);
  const TickResult doubled = TickZoom(2.0, 2.0, +1);
  EXPECT_FALSE(doubled.stop);
  EXPECT_EQ(doubled.value, 4.0);
  // 6000 * 2 = 12000 is cut to 9999, and reaching the limit is what stops the movement. Downwards,
  // 0.3 / 2 = 0.15 ends at 0.26 in the same way.
  const TickResult top = TickZoom(6000.0, 2.0, +1);
  EXPECT_TRUE(top.stop);
  EXPECT_EQ(top.value, 9999.0);
  const TickResult bottom = TickZoom(0.3, 2.0, -1);
  EXPECT_TRUE(bottom.stop);
  EXPECT_EQ(bottom.value, 0.26);

  // The latitude stops exactly at the pole, on either side.
  double lat = 1.4;
  TickResult t{lat, false};
  int ticks = 0;
  // The tick count bounds the loop, so a movement that never stops fails the checks below instead
  // of hanging the run.
  while (!t.stop && ticks < 100) {
    t = TickLatitude(t.value, 0.1, +1);
    ++ticks;
  }
  EXPECT_EQ(t.value, kViewLatitudeLimit);
  // 1.4 goes to 1.5 and then to 1.6, which is past the pole and is cut to it, so the second tick
  // stops.
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(TickLatitude(-1.5, 0.2, -1).value, -kViewLatitudeLimit);
  EXPECT_TRUE(TickLatitude(0.0, 0.0, +1).stop);
  EXPECT_TRUE(TickAngle(1.0, 0.0, +1).stop);
  EXPECT_EQ(TickAngle(1.0, 0.5, -1).value, 0.5);

  // Single steps obey the same limits as ticks but return just the value, having no movement to
  // stop.
  EXPECT_EQ(StepLatitude(1.5, 0.5, +1), kViewLatitudeLimit);
  EXPECT_EQ(StepLatitude(-1.5, 0.5, -1), -kViewLatitudeLimit);
  EXPECT_EQ(StepLatitude(0.5, 0.5, -1), 0.0);
  EXPECT_EQ(StepZoom(9000.0, 2.0, +1), 9999.0);
  EXPECT_EQ(StepZoom(0.3, 2.0, -1), 0.26);
  // A zero step leaves the zoom unchanged rather than dividing by it.
  EXPECT_EQ(StepZoom(3.0, 0.0, -1), 3.0);
}
