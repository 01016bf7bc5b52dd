// QVGUI::ViewPanel: the pop-up menus: the object menu with its menu files, fixed bodies,
// favourites and user objects; the frame menus; the number menus of the direction, roll,
// zoom and their steps.
#include "CmdDispatcher.h"
#include "ImgPopButton.h"
#include "ObjectFiles.h"
#include "PanelStrings.h"
#include "PopupMenus.h"
#include "TCmdData.h"
#include "ViewPanel.h"
#include "win/win32.h"
#include "CmdIds.h"
#include "ViewPanelIds.h"

namespace QVGUI {

using namespace ViewPanelIds;

namespace {

// The number menus: button, menu resource.
constexpr struct {
    // The id that FindControl looks up and also the key of the menu in m_numberMenus, so
    // GetNumberMenu takes this same id.
    long button;
    UINT resource;
} kNumberMenus[] = {{kLonMenuButton, 190},     {kLatMenuButton, 191},     {kRollMenuButton, 193},
                   {kLonStepMenuButton, 194}, {kLatStepMenuButton, 188}, {kRollStepMenuButton, 196},
                   {kZoomMenuButton, 197},    {kZoomStepMenuButton, 198}};
// The frame menus: button, menu resource.
constexpr struct {
    // Two buttons use resource 155. BuildMenus loads it once for each entry, so each button has a
    // menu object of its own.
    long button;
    UINT resource;
} kFrameMenus[] = {{kViewModeMenuButton, 155}, {kCoordinateFrameMenuButton, 155}, {kBasePlaneMenuButton, 182}};

constexpr UINT kObjectMenu = 146;
constexpr const char* kObjectMenuFiles[] = {"media:menus:objmenu.omn",   "media:menus:stars.omn",
                                            "media:menus:comets.omn",    "media:menus:asteroids.omn",
                                            "media:menus:messiers.omn",  "media:menus:spacecrafts1.omn"};

// The fixed bodies of the object menu: item, name (shared string), object.
constexpr struct {
    UINT item;
    unsigned long text;
    // Four letters and the terminating zero, the form in which KindCode gets its codes in this
    // file.
    char kind[5];
    std::int32_t number;
} kFixedBodies[] = {{1003, 1200, "plnt", 10},  {1001, 1203, "plnt", 3},   {1002, 1211, "moon", 301},
                    {1005, 1212, "moon", 401}, {1006, 1213, "moon", 402}, {1004, 1273, "moon", 901}};

// Does nothing when the control wasn't found, isn't an ImgPopButton, or there is no menu. The
// button gets a plain pointer while the panel's members keep the ownership, so a menu must outlive
// its use by the button. The item count is read here, so it covers only the items added before the
// call.
void GiveMenu(ImgPopButton* button, CMenu* menu) {
    if (button && menu)
        button->SetMenu(menu, static_cast<int>(menu->GetMenuItemCount()), true);
}

}  // namespace

// A number menu is stored for each entry even when its resource can't be loaded; it is then an
// empty pop-up. A frame menu without its resource is left out, and GetFrameMenu returns null for
// that button.
void ViewPanel::BuildMenus() {
    for (const auto& entry : kNumberMenus) {
        auto menu = std::make_unique<NPMenu<double>>();
        // Detach takes the handle away from the temporary CMenu, whose destructor would otherwise
        // destroy the menu now attached to the NPMenu.
        if (std::unique_ptr<CMenu> resource = LoadPopupMenu(entry.resource))
            menu->Attach(resource->Detach());
        else
            menu->CreatePopupMenu();
        GiveMenu(dynamic_cast<ImgPopButton*>(FindControl(entry.button)), menu.get());
        // Moving the unique_ptr leaves the menu object at the same address, so the pointer just
        // given to the button stays good.
        m_numberMenus[entry.button] = std::move(menu);
    }
    for (const auto& entry : kFrameMenus) {
        std::unique_ptr<CMenu> menu = LoadPopupMenu(entry.resource);
        if (!menu)
            continue;
        GiveMenu(dynamic_cast<ImgPopButton*>(FindControl(entry.button)), menu.get());
        m_frameMenus[entry.button] = std::move(menu);
    }
}

void ViewPanel::BuildObjectMenu() {
    m_objectMenu = std::make_unique<NPMenu<LO>>();
    if (std::unique_ptr<CMenu> resource = LoadPopupMenu(kObjectMenu))
        m_objectMenu->Attach(resource->Detach());
    else
        m_objectMenu->CreatePopupMenu();
    // The files are loaded and the fixed bodies given their values before the button gets the
    // menu, so that the count passed on includes the loaded items.
    for (const char* file : kObjectMenuFiles)
        m_objectMenu->LoadFile(file);
    // The items keep the captions of the menu's layout ("The Moon"); the objects are named by
    // the shared strings.
    for (const auto& body : kFixedBodies)
        m_objectMenu->SetItemValue(body.item, SharedText(body.text), LO{KindCode(body.kind), body.number});
    GiveMenu(dynamic_cast<ImgPopButton*>(FindControl(kObjectMenuButton)), m_objectMenu.get());
}

// Returns null for an id without a number menu, and the lookup adds no entry. The panel still owns
// the menu returned.
NPMenu<double>* ViewPanel::GetNumberMenu(long button) const {
    const auto it = m_numberMenus.find(button);
    return it != m_numberMenus.end() ? it->second.get() : nullptr;
}

CMenu* ViewPanel::GetFrameMenu(long button) const {
    const auto it = m_frameMenus.find(button);
    return it != m_frameMenus.end() ? it->second.get() : nullptr;
}

// Adds the favourites and user objects at the time the object menu is prepared; the other buttons'
// menus are left as built.
void ViewPanel::PreparePopupMenu(int ctrlId) {
    const Facetra::FavouriteObjectsFile favourites;
    if (ctrlId != kObjectMenuButton || !m_objectMenu)
        return;
    // Passes one list through GetObjects for each kind, so that several kinds, such as the four of
    // the last favourites call, go into one BuildFavouritesMenu call.
    auto objects = [](const Facetra::ObjectListFile& file, std::initializer_list<const char*> kinds) {
        std::vector<Facetra::ObjectDesc> list;
        for (const char* kind : kinds) {
            // Characters 0 to 3 are read without a length check, so each kind passed in must have
            // at least four.
            char code[5] = {kind[0], kind[1], kind[2], kind[3], 0};
            file.GetObjects(list, static_cast<long>(KindCode(code)));
        }
        return list;
    };
    m_objectMenu->BuildFavouritesMenu(objects(favourites, {"astr"}), SharedText(221));
    m_objectMenu->BuildFavouritesMenu(objects(favourites, {"comt"}), SharedText(222));
    m_objectMenu->BuildFavouritesMenu(objects(favourites, {"star"}), SharedText(220));
    m_objectMenu->BuildFavouritesMenu(objects(favourites, {"clst", "nebu", "gala", "dsnv"}), SharedText(219));
    const Facetra::UserObjectsFile users;
    m_objectMenu->BuildFavouritesMenu(objects(users, {"uAST"}), SharedText(211));
    m_objectMenu->BuildFavouritesMenu(objects(users, {"uCMT"}), SharedText(212));
    m_objectMenu->BuildFavouritesMenu(objects(users, {"uSCO"}), SharedText(213));
}

// Handles the three centres without an object and the find command first; any other item is looked
// up among the object values of the menu.
void ViewPanel::OnObjectMenu(UINT item) {
    switch (item) {
        case kNoCentreZeroPointItem: case kNoCentreNorthPoleItem: case kNoCentreSouthPoleItem:
            m_centre = SSO_ID();
            m_values.longitude.working = 0;
            // For example, item 32912 is neither of the two tested, so the latitude becomes
            // -kViewLatitudeLimit.
            m_values.latitude.working = item == kNoCentreZeroPointItem   ? 0.0
                                        : item == kNoCentreNorthPoleItem ? kViewLatitudeLimit
                                                                         : -kViewLatitudeLimit;
            RefreshCentre();
            SendCentre();
            return;
        case kFindObjectItem:
            if (m_appDispatcher) {
                CmdDisp::TCmdData<long> payload(0);
                m_appDispatcher->Run(CmdDisp::CmdFind, 4, &payload, 0);
            }
            return;
        default: break;
    }
    // An item without a value, or one whose type and number are already the centre's, changes
    // nothing and sends nothing.
    const LO* object = m_objectMenu ? m_objectMenu->GetItemValue(item) : nullptr;
    if (!object || (object->type == m_centre.kind && object->number == m_centre.number))
        return;
    // The centre takes its name from the item's caption, not from the shared string given to
    // SetItemValue. The zeroed buffer leaves the name empty if the caption can't be read, and a
    // caption is cut at 255 characters.
    char name[256] = {};
    m_objectMenu->GetMenuString(item, name, sizeof name, MF_BYCOMMAND);
    // Must come before the two calls below: they take no arguments and so depend on the panel's
    // own state.
    m_centre = SSO_ID(object->type, object->number, name);
    RefreshCentre();
    SendCentre();
}

}  // namespace QVGUI
