// QVGUI::CObjInfoSheet: a page of the object information panel (code "objs").
//
// Every tab page of the brief and detailed layouts is a sheet, and so are the sub-pages
// 1000-4000 inside some pages. Before each fill the panel binds the sheet (AttachPanel):
// the sheet copies the panel's object, observer and date, borrows its ephemeris and
// visibility calculator, and works out the paths of the object's pictures. The page
// operations write the page's controls, found by their layout ids; a control the layout
// lacks is skipped.
//
// Value texts go through the formatters below (one place for each kind of value); texts
// of the localised string table that serve as formats go through the checked formatter,
// so a damaged table can never make a format read arguments that are not there.
#ifndef QUORVANE_OBJINFO_OBJINFOSHEET_H
#define QUORVANE_OBJINFO_OBJINFOSHEET_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BasePanel.h"
#include "FacetraTypes.h"
#include "MPaintBox.h"
#include "QuorvanePath.h"
#include "almavent.h"
#include "orbitane.h"

class CListBox;

namespace QVGUI {

class CObjInfoPanel;

// The five period lengths of the sub-pages' lists, in days.
extern long g_stepDays[5];

// LendBackground: loads bitmap 135 into the background bitmap and lends it to the spin,
// image and folder controls among controls. Returned: 1, or 0 when there is no bitmap
// object or the bitmap does not load.
int LendBackground(CBitmap* background, const std::vector<CWnd*>& controls);

class CObjInfoSheet : public BasePanel {
public:
    // The registry's creator of "objs": the Sun as the initial object.
    static CWnd* CreateFromLayout(std::FILE* stream, CWnd* parent);
    CObjInfoSheet(CWnd* parent, std::FILE* stream, const SSO_ID& object);
    ~CObjInfoSheet() override;

    // ---- binding and the common lines
    // LinkValueLists: the lists of labels scroll with the lists of their values.
    void LinkValueLists();
    void AttachPanel(CObjInfoPanel* panel);
    void ShowObserverPlace();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // ReadPlanetInfoLine: the object's line of "Catalogs:Planets&Moons:Pl_info2.txt" (the
    // last line whose first token is its number), commas and tabs made blanks; empty when
    // there is none.
    std::string ReadPlanetInfoLine();
    // SpectralClassCode: 10 x the place of the first letter of "OBAFGKMSRNC" in text plus
    // the first digit after it; -1 when there is no such letter.
    static signed char SpectralClassCode(const char* text);
    bool IsSolarSystemType() const;
    // ObserverOnEarth: the observer's body is the Earth ('plnt' 3), wherever on it or above.
    bool ObserverOnEarth() const;
    // RefreshTablePages: the table and chart sub-pages of page 110.
    void RefreshTablePages();
    // The lists of pages 100/110 and 200/210, the columns of page 1000 and the table of
    // page 2000 (each only when its refresh flag is set).
    void RefreshRiseSetPage();
    void RefreshCurrentPage();
    void RefreshColumnsPage();
    void RefillRiseSetTable();
    void RecalcVisibility();
    void OutCurveVisibility();

    // ---- the curves of page 3000
    void FillCurveSamples(int count);
    void DrawCoordinatePath(std::vector<std::int32_t> days, std::vector<double> fractions, std::vector<double> ra,
                            std::vector<double> dec, MPaintBox* box);
    void DrawMagnitudeCurve(std::vector<std::int32_t> days, std::vector<double> fractions, std::vector<double> values,
                            MPaintBox* box);
    void DrawDistanceCurve(std::vector<std::int32_t> days, std::vector<double> fractions, std::vector<double> values,
                           MPaintBox* box);
    void DrawDiameterCurve(std::vector<std::int32_t> days, std::vector<double> fractions, std::vector<double> values,
                           MPaintBox* box);
    void DrawElongationCurve(std::vector<std::int32_t> days, std::vector<double> fractions, std::vector<double> values,
                             MPaintBox* box);
    void PlotTimeCurve(double margin, std::vector<std::int32_t> days, std::vector<double> values, MPaintBox* box);
    static void GetCurveRange(std::vector<double> values, double* minimum, double* maximum);
    static void GetDayRange(std::vector<std::int32_t> days, double* minimum, double* maximum);

    // ---- the visibility chart of page 4000
    void DirectGetLayers(int days, MPaintBox* box);
    void ComputeDayEvents();
    void BuildDayChart(std::vector<double> times, std::vector<double> degrees, MPaintBox* box);
    void ToLocalTimes(VISIBILITY* record);
    // SearchEvents: id's events in [start, end] (UT), in local time when local is set,
    // appended to out in the order of their times; the progress bar advances by step for each
    // record of the two searches behind them (MergeSearches).
    void SearchEvents(const SSO_ID& id, double start, double end, bool local, double step, int& counter,
                      std::vector<VISIBILITY>& out);
    // MergeSearches: the records of a search whose days begin at 0h UT (first) and of one
    // whose days begin at noon (second) as one list: the first's records, then each event of
    // the second that the first lacks (a second event of its kind in one of the first's
    // days) in a record of its own, all in the order of their earliest times.
    static std::vector<VISIBILITY> MergeSearches(std::vector<VISIBILITY> first, std::vector<VISIBILITY> second);
    void PrintPositionTable();
    void PrintRiseSetTable();
    void AttachSubPanels();

    // ---- the lists and tables
    double GetLocalTimeOffset(long day, double fraction);
    double OffsetAt(double jd);
    // HorizontalPlace: the object's apparent place of date and its azimuth and altitude (no
    // refraction) for m_observer at the UT instant (day, fraction), stars with the
    // aberration (asSeen false: the ephemeris's place of date, as the visibility search takes
    // it); the engine is left there. False when the ephemeris has no place for it.
    bool HorizontalPlace(long day, double fraction, double* ra, double* dec, double* azimuth, double* altitude,
                         bool asSeen = true);
    // StarEventsAsSeen: a star-like object's rising, transit and setting (UT) of a search
    // record moved from the search's place, which lacks the aberration and the light
    // deflection, to the place the observer sees (HorizontalPlace): the same altitude crossed,
    // the hour angle 0.
    void StarEventsAsSeen(VISIBILITY* record);
    static double StartOfDayJD(Facetra::Date date);
    // LocalDayStart: the midnight that begins the local date of an instant (the date the
    // dialog names for it), as the Julian date of that clock reading: local time counted as
    // UT is. UniversalTime: the UT Julian date of a local clock reading so counted (the
    // reading itself off the Earth, where the dialog shows UT).
    double LocalDayStart(Facetra::Date date);
    double UniversalTime(double local);
    void ShowDate(CWnd* control, long day, double fraction);
    void ShowRecordDate(CWnd* control, Facetra::Date date);
    void FillDataColumn(CWnd* dateControl, CListBox* list, const tagCURVISIBILITY& record);
    void FillRiseSetValues(CListBox* list, const VISIBILITY& record);
    void GetCurrentVisibility(int mode);
    void ComputeVisibilityTable(int mode);
    void PickDayEvents(std::vector<VISIBILITY> events, VISIBILITY* out, double dayStart, double dayEnd);
    void ShowProgress();
    void UpdateProgress(double step, int count);
    void HideProgress();

    // ---- pages
    void FillOrbitPage();                 // 300
    void FillPlanetPage();                // 400
    void FillPicturePage();               // 500
    void FillClusterPage();               // 710
    void FillGalaxyPage();                // 711
    void FillClusterStructurePage();      // 712
    void FillTrumplerPage();              // 714
    void FillBrightNebulaPage();          // 715
    void FillPlanetaryNebulaPage();       // 716
    void FillNebulaMorphologyPage();      // 717
    void FillQuasarPage();                // 718
    void FillRadioSourcePage();           // 719
    void FillXRaySourcePage();            // 720
    void FillStarPage();                  // 721
    void FillMagnitudePage();             // 722
    void FillSunMagnitudePage();          // 723
    void FillDarkNebulaPage();            // 725
    void FillStarNamesPage();             // 726
    void FillVariableStarPage();          // 727

    // ---- catalogue fields of the panel's current record (absent: the defaults)
    unsigned char GetFieldByte(int n);
    short GetFieldShort(int n);
    char GetFieldChar(int n);
    long GetFieldLong(int n);
    long GetFieldLongOrZero(int n);
    float GetFieldFloat(int n);
    std::string FormatFieldFloat(int n);
    std::string GetFieldText(int n);
    void ShowMagnitudeOnScale(int textItem, int scaleBox, double m);
    void MarkPictureBox(int id);
    std::string FormatArcsecField(double v);
    std::string FormatArcminField(double v);
    // LoadBoxPicture: the picture of a data path into picture box id, which is redrawn.
    void LoadBoxPicture(int id, const char* path);
    MPaintBox* PaintBox(int id);

    // ---- value formatting
    void AddMagnitudeLine(CListBox* list, double m);
    void AddConstellationLine(CListBox* list, short n);
    void AddDegreesLine(CListBox* list, double degrees);
    void AddElongationLine(CListBox* list, double degrees);
    void AddPercentLine(CListBox* list, short p);
    std::string FormatDistance(double au);
    void AddDistanceLine(CListBox* list, double au);
    std::string FormatPeriod(double days);
    std::string FormatDuration(double days);
    std::string FormatAngle(double radians, short mode);
    std::string FormatSignedAngle(double radians, short mode);
    std::string FormatShortAngle(double radians, short mode);
    void AddAngleLine(CListBox* list, double radians, short mode);
    void AddSignedAngleLine(CListBox* list, double radians, short mode);
    void AddShortAngleLine(CListBox* list, double radians, short mode);
    void AddEmptyLine(CListBox* list);
    void AddDashLine(CListBox* list);
    void AddTimeLine(CListBox* list, double jd);
    std::string FormatTime(double jd);
    static std::string ConstellationText(int n);
    void SetItemText(int id, std::string text);
    void SetCurveItemText(int id, std::string text);
    void SetPageItemText(int id, std::string text);
    static void SetWindowTextRedraw(CWnd* window, std::string text);
    // MissingText: the missing-value text " %s" of string 7083.
    static std::string MissingText();

    // ---- printing the tables (the sheet with page 2000: rise and set; with page 1000:
    // positions)
    long GetPrintPageCount(long width, long height) override;
    bool PrintPage(CDC* dc, CPrintInfo* info, long width, long height) override;
    bool GetPrintTitle(char* buffer) override;
    bool GetPrintHeader(char* caption, char* text) override;
    bool GetPrintSubHeader(char* caption, char* text) override;
    void DrawRiseSetTable(CDC* dc, long height);
    void DrawDataList(CDC* dc, long height);
    // LocalClock: "hh:mm" of a Julian date (UT) in local time, "------" for none.
    std::string LocalClock(double jd);
    std::string LocalDate(long day, double fraction);

    // ---- Reader
    int LoadBackground(int flag) override;
    short GetPrintOrientation() override;

    // ---- members, in their order
    SSO_ID m_object;
    OBSERVER m_observer;
    CQVVisibility* m_visibility = nullptr;  // borrowed
    COrbitane* m_orbitane = nullptr;        // borrowed
    QuorvanePath m_path;
    CObjInfoPanel* m_panel = nullptr;
    CObjInfoSheet* m_ownerSheet = nullptr;
    Facetra::Date m_dateA, m_dateB, m_dateC, m_dateD;
    Facetra::Date m_baseDate;
    long m_offsetA = 0, m_offsetB = 0, m_offsetC = 0, m_offsetD = 0;
    long m_lastStep = 0;
    unsigned char m_dirtyStateList = 1, m_dirtyRiseSetList = 1, m_dirtySectionC = 1, m_dirtyTable = 0,
                  m_dirtyTableA = 1;
    unsigned char m_curveReady = 0;
    unsigned char m_allowChart774 = 1, m_allowChart772 = 1;
    std::vector<VISIBILITY> m_dayEvents;
    std::vector<VISIBILITY*> m_weekRows;
    std::vector<tagCURVISIBILITY*> m_weekPositions;
    std::vector<VISIBILITY*> m_riseSetRows;
    std::vector<tagCURVISIBILITY*> m_positionRows;
    std::vector<std::int32_t> m_curveDays;
    std::vector<double> m_curveColumns[7];
    tagCURVISIBILITY m_briefPosition;
    VISIBILITY m_briefRiseSet;
    std::vector<tagCURVISIBILITY> m_curvePositions;
    std::vector<VISIBILITY*> m_chartDays;  // 730 working records
    CObjInfoSheet* m_page1000 = nullptr;
    CObjInfoSheet* m_page2000 = nullptr;
    CObjInfoSheet* m_page3000 = nullptr;
    CObjInfoSheet* m_page4000 = nullptr;
    int m_chartKind = 0;
    std::string m_pictureA, m_pictureB, m_pictureC, m_pictureD;
    long m_stepD = 10, m_stepB = 1, m_stepC = 10, m_stepA = 10;
    Facetra::TimeZone* m_timeZone = nullptr;  // borrowed
    unsigned char m_onEarth = 0;              // set by GetLocalTimeOffset
    std::uint32_t m_printRow = 0;             // the next table row to print
    // How the next redraw of the curves obtains its samples (2 all anew, 1 a move of the
    // period by one day, 3 the stored samples) and of the multi-day chart its layers (1 all
    // anew, 2 a move, 3 none changed). Each sheet keeps its own.
    int m_actionV = 2;
    int m_action = 1;

private:
    void SetItemOf(CWnd* owner, int id, const std::string& text);
    void ChangeCurveKind(long v);
    // The samples of the curves: whose (object, observer) and from which day they are.
    struct SampleKey {
        std::uint32_t kind = 0;
        std::int32_t number = 0;
        OBSERVER observer;
        long first = 0;
        bool valid = false;
    };
    bool SamplesFor(long first) const;
    long FirstSampleDay() const;
    static bool SamePlace(const OBSERVER& a, const OBSERVER& b);
    void ComputeSample(tagCURVISIBILITY& record, long day);
    void DayLayerFor(double S, const std::vector<VISIBILITY>& sun, const std::vector<VISIBILITY>& object, int W,
                     DayLayer& layer);
    SampleKey m_sampleKey;
    // The layers of the multi-day chart and whose they are; the Sun's events of the day of
    // the one-day chart.
    struct LayerKey {
        std::uint32_t kind = 0;
        std::int32_t number = 0;
        OBSERVER observer;
        double first = 0;
        int width = 0;
        float zone = 0;
        int daylight = 0;
        bool valid = false;
    };
    std::vector<DayLayer> m_chartLayers;
    LayerKey m_layerKey;
    VISIBILITY m_daySun;
};

}  // namespace QVGUI

#endif  // QUORVANE_OBJINFO_OBJINFOSHEET_H
