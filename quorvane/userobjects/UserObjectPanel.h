// The user-objects dialog "User's objects" (template 148): the object list on the left, one
// editor page on the right, one working record per kind.
//
// QVGUI::CUserObjectPanel: the dialog. It keeps a working record per kind (made with the
// kind's defaults on first use), its own ephemeris object for the orbit pages, and talks
// with the list and the pages by WM_USER+1 (the list shows another kind), +2 (a page's
// Apply passed its checks), +3 (Discard), +4 (the user picked an object: lParam the record),
// +5 (New). Enter does not close it; Cancel, Escape and the close box do.
//
// QVGUI::CUserObjectList ("usob"): the list panel: the five catalogues, list box 92 of one
// kind's names in id order, kind selector 91, New 93, Import 94, Delete 95, Export 96. Every
// change that reaches it is written through to the catalogue files at once; a failed write
// shows string 188 and the old files stay as they were. When it ends it refreshes the
// user-objects list file "UserObjects.txt" from the descriptor files.
//
// QVGUI::CUserObjectSheet and its pages ("usoa" asteroid, "usoc" comet, "ussc" spacecraft on
// elements, "usst" spacecraft on two-line elements, "usos" star, "usod" deep-sky object):
// each shows a record in its controls (ShowObject), writes them back (StoreObject) and checks
// them (Validate: one message, the first failed check, in the page's order). Apply 165,
// Discard 166, Close 167; 102 the name. A two-line set pasted into the name field of the
// two-line page fills that page's fields.
//
// QVGUI::CUserObjectExportDlg with its panel QVGUI::CUserObjectExport ("usep"): the two-list
// selection dialog of export (mode 0), import (1) and deletion (2). QVGUI::CUSSCChoserPanel
// ("uscc"): orbital elements (100) or two-line elements (101) for a new spacecraft.
#ifndef USEROBJECTS_USEROBJECTPANEL_H
#define USEROBJECTS_USEROBJECTPANEL_H

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "BasePanel.h"
#include "CModalPanel.h"
#include "HandlerTable.h"
#include "UserObjectListModel.h"
#include "UserObjectValues.h"
#include "mfc/CDialog.h"
#include "ObjectFiles.h"

class COrbitane;
namespace CmdDisp {
class CmdData;
class CmdDispatcher;
}

namespace QVGUI {

class CUserObjectList;
class CUserObjectSheet;

constexpr UINT kUserObjectsTemplate = 148;
constexpr UINT WM_UO_SWITCHKIND = WM_USER + 1;
constexpr UINT WM_UO_APPLY = WM_USER + 2;
constexpr UINT WM_UO_DISCARD = WM_USER + 3;
constexpr UINT WM_UO_EDIT = WM_USER + 4;
constexpr UINT WM_UO_NEW = WM_USER + 5;

// The five working records of the dialog, one a kind.
class WorkingRecords {
public:
    // Ensure: the kind's record, made with its defaults when missing.
    void* Ensure(int kind);
    void Reset(int kind);

private:
    std::tuple<std::unique_ptr<UOCatalog::AsteroidRecord>, std::unique_ptr<UOCatalog::CometRecord>,
               std::unique_ptr<UOCatalog::CraftRecord>, std::unique_ptr<UOCatalog::StarRecord>,
               std::unique_ptr<UOCatalog::DeepSkyRecord>>
        m_records;
};

class CUserObjectPanel : public CDialog {
public:
    CUserObjectPanel(CWnd* parent, CmdDisp::CmdDispatcher* dispatcher, long windowId, UINT templateId, short kind);
    ~CUserObjectPanel() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    COrbitane* Orbitane() const { return m_orbitane; }
    CUserObjectList* List() const { return m_list; }
    CUserObjectSheet* Page() const { return m_page; }
    int Kind() const { return m_kind; }
    WorkingRecords& Records() { return m_records; }
    // The page of a kind: the kind, or 5 for a spacecraft on two-line elements.
    int PageOf(int kind);
    // LoadPage: builds the page of the table's layout; false (the page stays) when the
    // layout cannot be read.
    bool LoadPage(int page);

    void OnSwitchKind(int kind);
    void OnApply();
    void OnDiscard();
    void OnEditObject(const void* record);
    void OnNewObject();
    // The dialog open now (null when none).
    static CUserObjectPanel* s_current;

private:
    void FitWindow();

    std::uint32_t m_windowId;
    CmdDisp::CmdDispatcher* m_dispatcher;
    CWnd* m_parent;
    CUserObjectList* m_list = nullptr;
    CUserObjectSheet* m_page = nullptr;
    int m_pageIndex = -1;
    COrbitane* m_orbitane = nullptr;
    WorkingRecords m_records;
    int m_kind;
};

class CUserObjectList : public BasePanel {
public:
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    CUserObjectList(CWnd* parent, std::FILE* stream);
    ~CUserObjectList() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int LoadBackground(int flag) override;

    // ReadCatalogues / WriteCatalogues: the five catalogue files of the user-data folder.
    // Reading shows what the catalogue reader told of a damaged or unreadable file (the file
    // and the copy kept); writing reports a failure (string 188) and never replaces a
    // catalogue that was refused. Returned: false when something could not be read or written.
    bool ReadCatalogues();
    bool WriteCatalogues();
    void ShowKind(int kind);
    void EditSelected();
    // AddObject: the record enters the kind's catalogue: asked before replacing an object of
    // the same name (178), refused when its id is another name's (187). Returned: whether it
    // entered.
    bool AddObject(const void* record, int kind);
    void DeleteObject(std::int32_t id, int kind);
    void DeleteObjects();
    void ExportObjects();
    void ImportObjects();
    // ImportFile: the import of one file after its choice: its objects offered in the
    // selection dialog, the chosen ones taken over.
    void ImportFile(const std::string& path);
    void SelectByName(const std::string& name);
    void SelectNone();
    int Kind() const { return m_kind; }
    // AttachDispatcher: also asks the sky window's instant (602; 601 answers it).
    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    // The instant (Julian date, UT) the list judges two-line sets at: the computer's clock
    // until the sky window tells its own. A set outside its validity then is marked (190).
    void SetInstant(double jd);
    double Instant() const { return m_instant; }
    UOPages::UserObjectListModel& Model() { return m_model; }
    // MakeDirectoryPath: every missing folder of a path; false when one cannot be made.
    static bool MakeDirectoryPath(const std::string& path);
    // The refresh of "UserObjects.txt" (descriptor files written when missing).
    static void RefreshListFile();

private:
    void Refill();
    // ShowError: a message box with the text (string stringId when the text is empty).
    void ShowError(int stringId, const std::string& text);
    long OnDate(unsigned long id, CmdDisp::CmdData* data);

    UOPages::UserObjectListModel m_model;
    int m_kind = 0;
    double m_instant = 0;
    CmdDisp::RegisteredHandlers m_dateHandlers;  // the observer's date, while attached
    bool m_refused[UOCatalog::kKindCount] = {};  // catalogues damaged or unreadable: left as they are
};

class CUserObjectSheet : public BasePanel {
public:
    CUserObjectSheet(CWnd* parent, std::FILE* stream);
    ~CUserObjectSheet() override;

    virtual void ShowObject(const void* record) = 0;
    virtual void StoreObject(void* record) = 0;
    virtual int ApplyChanges();
    virtual int DiscardChanges();
    virtual int CloseDialog();
    virtual bool Validate() = 0;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The page's own commands (selectors, presets, edits) after the base's.
    virtual BOOL OnPageCommand(UINT id, LPARAM lParam);
    // The kind a page edits.
    virtual int KindOf() const = 0;

    const std::string& Name() const { return m_name; }

protected:
    void ShowName();
    void StoreName();
    // Shows a failed check's message: the program string formatted with its limits.
    bool Report(const UOPages::Check& c);
    CUserObjectPanel* Owner() const;
    COrbitane* Orbitane() const;

    // Control helpers.
    void Put(long id, const char* format, double value);
    void PutInt(long id, const char* format, long value);
    void PutText(long id, const std::string& text);
    std::string Text(long id);
    // Number: the value of an edit that holds one number and nothing else (blanks around
    // it aside); NaN for an empty or unreadable text, or one out of the double's range, so
    // that the page's range check refuses it. Lenient: atof's reading, for date fields.
    double Number(long id);
    double Lenient(long id) { return std::atof(Text(id).c_str()); }
    long Whole(long id) { return std::atol(Text(id).c_str()); }
    int State(long id);
    void SetState(long id, int state);
    void ShowControl(long id, bool show);
    // Dates: day/month/year/era text (and hour/minute/second when ids are given).
    void PutDate(long dayId, long monthId, long yearId, long eraId, long hourId, long minuteId, long secondId,
                 long day, double fraction);
    void GetDate(long dayId, long monthId, long yearId, long eraId, long hourId, long minuteId, long secondId,
                 long& day, double& fraction);
    // Era selector: copies its chosen entry's text into the era text control.
    void EraChosen(long selectorId, long textId);
    // The era selectors of the epoch (117) and of the validity dates (179, 188); true when
    // id is one of them.
    bool EraCommand(UINT id);
    // The validity dates (from 173-178, to 182-187) as day numbers.
    void ShowValidity(long from, long to);
    void ReadValidity(long& from, long& to);
    // Presets: the text of a selector's first entry, and the entry chosen in one of the
    // selectors given (selector id, edit id) copied into its edit; true when id is one of them.
    std::string FirstPreset(long selectorId);
    bool PresetChosen(UINT id, int item, std::initializer_list<std::pair<UINT, long>> selectors);

    std::string m_name;
};

class CUserObjectExportDlg : public CModalPanel {
public:
    CUserObjectExportDlg(CWnd* parent, const char* layout, UINT templateId, int mode);
    ~CUserObjectExportDlg() override;
    std::map<std::string, std::int32_t> m_available;
    std::map<std::string, std::int32_t> m_chosen;
    int m_mode;
};

class CUserObjectExport : public BasePanel {
public:
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    CUserObjectExport(CWnd* parent, std::FILE* stream);
    ~CUserObjectExport() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Move(bool right);
    // The selection panel open now (null when none).
    static CUserObjectExport* s_current;

private:
    CUserObjectExportDlg* Dialog() const;
};

class CUSSCChoserPanel : public BasePanel {
public:
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    CUSSCChoserPanel(CWnd* parent, std::FILE* stream);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The user-objects list file refreshed from the descriptor files through "UO_Address.ini".
class UserObjectsAddressFile : public Facetra::UserObjectsFile {
public:
    UserObjectsAddressFile();
    ~UserObjectsAddressFile();
    // ReloadType: the objects of a kind code from its descriptor file; false when the code
    // has no address or the descriptor cannot be read.
    bool ReloadType(std::uint32_t code, const char* descriptorPath);

private:
    std::map<std::uint32_t, UOCatalog::AddressEntry> m_address;
};

// ProgramString: a text of the program's own string table ("" when it has none).
std::string ProgramString(UINT id);

// RegisterUserObjects: gives the class registry the creators of the dialog's layout codes
// ("usob", "usoa", "usoc", "ussc", "usst", "usos", "usod", "usep", "uscc") and fills the main
// frame's user-objects slot (command 43) with the modal dialog of a kind.
void RegisterUserObjects();

}  // namespace QVGUI

#endif  // USEROBJECTS_USEROBJECTPANEL_H
