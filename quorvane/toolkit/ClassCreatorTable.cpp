// ClassCreatorTable: the class registry of layout codes.
#include "ClassCreatorTable.h"

#include <algorithm>

#include "Border3D.h"
#include "CheckBox.h"
#include "DoubleSlider.h"
#include "Edit.h"
#include "FilterPopButton.h"
#include "FilterRadio.h"
#include "ImageButton.h"
#include "ImgPopButton.h"
#include "LonLatSlider.h"
#include "MFolder.h"
#include "MGroupBox.h"
#include "MImageBox.h"
#include "MListBox.h"
#include "MListCtrl.h"
#include "MProgressCtrl.h"
#include "MasterCheck.h"
#include "MasterPopup.h"
#include "MasterPush.h"
#include "MasterRadio.h"
#include "MiddleMagText.h"
#include "Push.h"
#include "Radio.h"
#include "Reader.h"
#include "ScrollView.h"
#include "Separator.h"
#include "Slider3DWnd.h"
#include "Spin.h"
#include "SpinEditsGroup.h"
#include "Static.h"
#include "TabControl.h"

namespace {

// Keeps the table that turns a four-character layout code into the function that builds its
// control. Two lists work together: the registry, which lookups go through, and the creators
// handed in by Provide, which complete registry entries made without one. RegisterAll and Provide
// may run in either order, since RegisterAll asks the second list and Provide fills in the entries
// that already stand. A null from Find can mean an unknown code or a listed one without a creator;
// ReportMissing tells the two apart. Both lists are shared by the whole program, with no lock
// around them.
std::vector<ClassCreatorEntry>& Registry() {
    // Built on the first call, so code that runs during the static initialisation of another
    // module can already add entries.
    static std::vector<ClassCreatorEntry> entries;
    return entries;
}

using Reanimation::FourCC;

// The program's layout codes in registration order, with the class each names. The
// classes without a creator here live above the toolkit: their modules provide them.
const ClassCreatorEntry kProgramEntries[] = {
    {FourCC("br3d"), &QVGUI::Border3D::FromLayout},  // QVGUI::Border3D
    {FourCC("pbtn"), &QVGUI::Push::FromLayout},     // QVGUI::Push
    {FourCC("edtx"), &QVGUI::Edit::FromLayout},     // QVGUI::Edit
    {FourCC("frbn"), &QVGUI::Radio::FromLayout},    // QVGUI::Radio
    {FourCC("fchx"), &QVGUI::CheckBox::FromLayout}, // QVGUI::CheckBox
    {FourCC("sttx"), &QVGUI::Static::FromLayout},   // QVGUI::Static
    {FourCC("spin"), &QVGUI::Spin::FromLayout},  // QVGUI::Spin
    {FourCC("sipb"), &QVGUI::ImageButton::FromLayout},  // QVGUI::ImageButton
    {FourCC("sppb"), &QVGUI::ImgPopButton::FromLayout},  // QVGUI::ImgPopButton
    {FourCC("fldr"), &QVGUI::MFolder::FromLayout},  // QVGUI::MFolder
    {FourCC("tabc"), &QVGUI::TabControl::FromLayout},  // QVGUI::TabControl
    {FourCC("ftst"), nullptr},                  // QVGUI::FilterSheet
    {FourCC("frad"), &QVGUI::FilterRadio::FromLayout},  // QVGUI::FilterRadio
    {FourCC("diar"), nullptr},                  // QVGUI::CDiaryPanel
    {FourCC("drst"), nullptr},                  // QVGUI::CDiarySheet
    {FourCC("drec"), nullptr},                  // QVGUI::CDiaryEclipses
    {FourCC("drcn"), nullptr},                  // QVGUI::CDiaryConj
    {FourCC("drev"), nullptr},                  // QVGUI::CDiaryEvents
    {FourCC("drpl"), nullptr},                  // QVGUI::CDiaryPlanets
    {FourCC("drpd"), nullptr},                  // QVGUI::CDiaryPlanetsDraw
    {FourCC("grbx"), &QVGUI::MGroupBox::FromLayout},  // QVGUI::MGroupBox
    {FourCC("imbx"), &QVGUI::MImageBox::FromLayout},  // QVGUI::MImageBox
    {FourCC("lsbx"), &QVGUI::MListBox::FromLayout},  // QVGUI::MListBox
    {FourCC("lsct"), &QVGUI::MListCtrl::FromLayout},  // QVGUI::MListCtrl
    {FourCC("prgr"), &QVGUI::MProgressCtrl::FromLayout},  // QVGUI::MProgressCtrl
    {FourCC("fpop"), &QVGUI::FilterPopButton::FromLayout},  // QVGUI::FilterPopButton
    {FourCC("mpsh"), &QVGUI::MasterPush::FromLayout},  // QVGUI::MasterPush
    {FourCC("gmag"), nullptr},                  // QVGUI::GetMag
    {FourCC("mpop"), &QVGUI::MasterPopup::FromLayout},  // QVGUI::MasterPopup
    {FourCC("sclv"), &QVGUI::ScrollView::FromLayout},  // QVGUI::ScrollView
    {FourCC("dsld"), &QVGUI::DoubleSlider::FromLayout},  // QVGUI::DoubleSlider
    {FourCC("segp"), &QVGUI::SpinEditsGroup::FromLayout},  // QVGUI::SpinEditsGroup
    {FourCC("mchx"), &QVGUI::MasterCheck::FromLayout},  // QVGUI::MasterCheck
    {FourCC("mrbn"), &QVGUI::MasterRadio::FromLayout},  // QVGUI::MasterRadio
    {FourCC("msht"), nullptr},                  // QVGUI::MoonSheet
    {FourCC("welc"), nullptr},                  // QVGUI::WelcomePanel
    {FourCC("ctst"), nullptr},                  // QVGUI::ConstellSheet
    {FourCC("sprt"), &QVGUI::Separator::FromLayout},  // QVGUI::Separator
    {FourCC("mmtx"), &QVGUI::MiddleMagText::FromLayout},  // QVGUI::MiddleMagText
    {FourCC("fvst"), nullptr},                  // QVGUI::FavorSheet
    {FourCC("find"), nullptr},                  // QVGUI::FindPanel
    {FourCC("objp"), nullptr},                  // QVGUI::CObjInfoPanel
    {FourCC("objs"), nullptr},                  // QVGUI::CObjInfoSheet
    {FourCC("ptbx"), nullptr},                  // QVGUI::MPaintBox
    {FourCC("usob"), nullptr},                  // QVGUI::CUserObjectList
    {FourCC("usoa"), nullptr},                  // QVGUI::CUserObjectAsterSheet
    {FourCC("usoc"), nullptr},                  // QVGUI::CUserObjectCometSheet
    {FourCC("ussc"), nullptr},                  // QVGUI::CUserObjectCraftSheet
    {FourCC("usos"), nullptr},                  // QVGUI::CUserObjectStarSheet
    {FourCC("usod"), nullptr},                  // QVGUI::CUserObjectDSOSheet
    {FourCC("usep"), nullptr},                  // QVGUI::CUserObjectExport
    {FourCC("usst"), nullptr},                  // QVGUI::CUserObjectCraftTLE
    {FourCC("uscc"), nullptr},                  // QVGUI::CUSSCChoserPanel
    {FourCC("mvro"), nullptr},                  // QVGUI::CMovieRecOpts
    {FourCC("npcz"), nullptr},                  // QVGUI::NPCustomPanel
    {FourCC("tpcz"), nullptr},                  // QVGUI::TimeCustomPanel
    {FourCC("lpcz"), nullptr},                  // QVGUI::LocCustomPanel
    {FourCC("vpcz"), nullptr},                  // QVGUI::ViewCustomPanel
    {FourCC("glob"), &QVGUI::Slider3DWnd::FromLayout},  // QVGUI::Slider3DWnd
    {FourCC("home"), nullptr},                  // QVGUI::HomePanel
    {FourCC("sl2d"), &QVGUI::LonLatSlider::FromLayout},  // QVGUI::LonLatSlider
};

}  // namespace

// Creators of codes whose classes live above the toolkit.
static std::vector<ClassCreatorEntry>& Provided() {
    // Also made on first use, and kept apart from the registry so that Clear does not touch it: a
    // creator given once is still here when RegisterAll runs again after a Clear.
    static std::vector<ClassCreatorEntry> entries;
    return entries;
}

// Provide keeps at most one entry per code in this list, so the first match is the only one. Null
// means nothing was given for the code, and RegisterAll then stores that null.
static ClassCreator ProvidedCreator(std::uint32_t code) {
    for (const ClassCreatorEntry& e : Provided())
        if (e.code == code)
            return e.creator;
    return nullptr;
}

// A creator named in kProgramEntries wins; the provided list is asked just for the null ones. So
// 'pbtn' gets Push::FromLayout whatever was provided, while 'welc' gets what Provide stored, or
// null. Entries are appended without a look at what is there: a second call with no Clear between
// them lists every code twice.
void ClassCreatorTable::RegisterAll() {
    for (const ClassCreatorEntry& e : kProgramEntries)
        PushBack(e.code, e.creator ? e.creator : ProvidedCreator(e.code));
}

void ClassCreatorTable::Provide(std::uint32_t code, ClassCreator creator) {
    // Dropping the old entry first leaves one per code, so a later RegisterAll takes up the latest
    // creator given.
    std::erase_if(Provided(), [code](const ClassCreatorEntry& e) { return e.code == code; });
    Provided().push_back(ClassCreatorEntry{code, creator});
    // An entry that already has a creator keeps it, whether that came from kProgramEntries or from
    // an earlier Provide. The loop does not stop at the first match, so duplicates of a code are
    // filled too.
    for (ClassCreatorEntry& e : Registry())
        if (e.code == code && !e.creator)
            e.creator = creator;
}

// The creator is stored as given, without asking the provided list, and duplicates are not
// refused. Adding may move the vector's storage, so iterators and element references taken through
// Entries must not be kept across this call.
void ClassCreatorTable::PushBack(std::uint32_t code, ClassCreator creator) {
    Registry().push_back(ClassCreatorEntry{code, creator});
}

void ClassCreatorTable::Insert(std::size_t /*position*/, const ClassCreatorEntry& entry) {
    Registry().push_back(entry);
}

// From here on Find gives null for every code and ReportMissing stays silent, until entries are
// added again.
void ClassCreatorTable::Clear() { Registry().clear(); }

// The search ends at the first match even when its creator is null, so a later entry with the same
// code does not stand in for it.
ClassCreator ClassCreatorTable::Find(std::uint32_t code) {
    for (const ClassCreatorEntry& e : Registry())
        if (e.code == code)
            return e.creator;
    return nullptr;
}

// This is the live list and not a copy: later additions and a Clear show through the reference.
const std::vector<ClassCreatorEntry>& ClassCreatorTable::Entries() { return Registry(); }

// Only the listing of the code is tested, not its creator, so the caller must have had null from
// Find first; for a code with a creator the message would be printed as well.
void ClassCreatorTable::ReportMissing(std::uint32_t code) {
    const auto& entries = Registry();
    if (std::none_of(entries.begin(), entries.end(), [code](const ClassCreatorEntry& e) { return e.code == code; }))
        return;
    // The string from CodeText is a temporary that lives to the end of this statement, so the
    // pointer from c_str holds while fprintf runs.
    std::fprintf(stderr, "Quorvane: layout code '%s' has no class (its module was never registered); nothing is made\n",
                 CodeText(code).c_str());
}

// Each cast keeps the low eight bits of the shifted code. For 0x7062746E the shift by 24 leaves
// 0x70 ('p') and the shift by 16 leaves 0x7062, cut to 0x62 ('b'). The result has four characters
// even when some of them are zero bytes.
std::string ClassCreatorTable::CodeText(std::uint32_t code) {
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
            static_cast<char>(code)};
}
