// CFindLocation: the place finder ("Find location", dialog template 259).
//
// Searches the place catalogues of one body by name (towns and observatories on the Earth,
// surface features and landing sites on Venus, the Moon and Mars) and hands back the chosen
// place's latitude and longitude (radians), its size (astronomical units) and its name. The
// names list (a CLList over the catalogue's names file, in place of control 1877) follows
// the search field; the variant button (in place of 1884) switches between the catalogue's
// two files; the frames show the place's coordinates, size and what the catalogue tells of
// it. The catalogue, its variant, the list position and the name last chosen are kept for
// the next run while the catalogue stays the same.
#ifndef QVPANELS_CFINDLOCATION_H
#define QVPANELS_CFINDLOCATION_H

#include <memory>
#include <string>

#include "CEditSearch.h"
#include "mfc/CDialog.h"
#include "mfc/CGdiObject.h"

class CLList;
class CPanPopupButtonMenu;
class Features;
class IndexNames;
class IndexQueryForFeatures;

class CFindLocation : public CDialog {
public:
    // catalogue: 0 Venus, 1 the Earth, 2 the Moon, 3 Mars; -1 means the Earth.
    CFindLocation(UINT templateId, CWnd* parent, int catalogue);
    ~CFindLocation() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    int GetCatalogue() const { return m_catalogue; }
    int GetVariant() const;
    long GetPosition() const;
    CLList* GetList() const { return m_list; }

    // The result of OK.
    double m_Latitude = 0;
    double m_Longitude = 0;
    double m_Size = 0;
    std::string m_Name;
    // The country of a town or observatory on the Earth, as the catalogue names it.
    std::string m_Country;

    // The names list's control id (the template's 1877 is its place holder).
    static constexpr int kListId = 1886;
    // AU per km: the size of a place is given in kilometres.

private:
    // OpenVariant: the names and records of the catalogue variant on show. False when its
    // names file is missing, empty or damaged (a damaged one is told, naming it): the
    // dialog then ends.
    bool OpenVariant();
    void SetFrameTitle();
    void ReadCurrentRecord();
    void ShowRecord();
    void FillEdit();
    int Position() const;  // catalogue * 2 + variant

    int m_catalogue = 1;
    std::unique_ptr<IndexNames> m_names;
    std::unique_ptr<Features> m_records;
    std::unique_ptr<IndexQueryForFeatures> m_query;
    CLList* m_list = nullptr;
    CEditSearch m_edit;
    CPanPopupButtonMenu* m_variantButton = nullptr;
    bool m_muted = false;
    bool m_haveRecord = false;
    CFont m_normal, m_bold, m_small;
};

#endif  // QVPANELS_CFINDLOCATION_H
