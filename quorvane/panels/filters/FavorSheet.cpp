// QVGUI::FavorSheet: the filter sheet on which the user picks the favourite asteroid,
// comet or spacecraft of the sky window's filter.
#include "FavorSheet.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CheckBox.h"
#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "Command.h"
#include "FilterRadio.h"
#include "FilterStateSource.h"
#include "ImgPopButton.h"
#include "ObjectFiles.h"
#include "PayloadTypes.h"
#include "QV4Strings.h"
#include "TCmdData.h"
#include "TextFunctions.h"

namespace QVGUI {

namespace {

constexpr const char* kElement = "Favourite";

// Copies the text out while strings still exists; a missing id gives an empty string.
std::string SharedString(unsigned long id) {
    Facetra::QV4Strings strings;
    const char* text = strings.GetString(id);
    return text ? text : "";
}

}  // namespace

const FavorSheet::KindMenus* FavorSheet::MenusOf(std::uint32_t kind) {
    // Spacecraft have 0 for the favourites string, so BuildFavourites does nothing for that kind
    // and only the user's own objects are rebuilt.
    static const KindMenus kMenus[] = {
        {KindCode("astr"), 183, 227, KindCode("uAST"), 224},
        {KindCode("comt"), 1133, 226, KindCode("uCMT"), 223},
        {KindCode("scft"), 200, 0, KindCode("uSCO"), 225},
    };
    for (const KindMenus& m : kMenus)
        if (m.kind == kind) return &m;
    return nullptr;
}

CWnd* FavorSheet::CreateFromLayout(std::FILE* stream, CWnd* parent) { return MakePanel<FavorSheet>(stream, parent); }

FavorSheet::FavorSheet(CWnd* parent, std::FILE* stream) : FilterSheet(parent, stream) {
    if (GetFieldCount() >= 17) {
        m_menuFile = Field(15)->text;
        char code[4];
        Field(16)->CopyText4(code);
        // The first character lands in the top byte, so the bytes of astr give 0x61737472. The
        // unsigned char casts stop a character above 127 from being sign-extended over the bytes
        // before it.
        m_kind = (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                 (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                 (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                 static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
    }
    m_menu = std::make_unique<NPMenu<LO>>();
    const KindMenus* menus = MenusOf(m_kind);
    if (!menus || !m_menu->LoadMenu(menus->menu)) m_menu->CreatePopupMenu();  // another kind: an empty menu
    if (!m_menuFile.empty()) m_menu->LoadFile(m_menuFile.c_str(), false, 0);
    // A control that is absent or of another class leaves a null pointer, which the methods below
    // test before use.
    m_popButton = dynamic_cast<ImgPopButton*>(FindControl(kPopButton));
    if (m_popButton) {
        // The count is taken before the favourites and user objects are added below, so it does
        // not include them.
        m_popButton->SetMenu(m_menu.get(), static_cast<int>(m_menu->GetMenuItemCount()), true);
        m_popButton->SetCaptionFromWindowText(true);
    }
    m_check = dynamic_cast<CheckBox*>(FindControl(kCheck));
    m_radio = dynamic_cast<FilterRadio*>(FindControl(kRadio));
    BuildFavourites();
    BuildUserObjects();
}

FavorSheet::~FavorSheet() {
    if (m_popButton) m_popButton->SetMenu(nullptr, 0, false);  // the button may outlive the menu
}

void FavorSheet::BuildFavourites() {
    const KindMenus* menus = MenusOf(m_kind);
    if (!menus || menus->favourites == 0) return;
    std::vector<Facetra::ObjectDesc> objects;
    Facetra::FavouriteObjectsFile(nullptr).GetObjects(objects, static_cast<long>(m_kind));
    m_menu->BuildFavouritesMenu(objects, SharedString(menus->favourites).c_str());
}

void FavorSheet::BuildUserObjects() {
    const KindMenus* menus = MenusOf(m_kind);
    if (!menus) return;
    std::vector<Facetra::ObjectDesc> objects;
    Facetra::UserObjectsFile(nullptr).GetObjects(objects, static_cast<long>(menus->userKind));
    m_menu->BuildFavouritesMenu(objects, SharedString(menus->userObjects).c_str());
}

void FavorSheet::PreparePopupMenu(int) {
    BuildFavourites();
    BuildUserObjects();
}

void FavorSheet::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    FilterSheet::AttachDispatcher(dispatcher, context);
    if (m_radio) m_radio->Enable();
}

// Packs one value of the element into a command that travels inside a second command to the
// engine; while no dispatcher is attached the value is dropped.
void FavorSheet::SendFavourite(std::uint32_t value, std::uint32_t parameter, std::uint32_t flag) {
    if (!m_dispatcher) return;
    CmdDisp::ElementModifier modifier;
    std::snprintf(modifier.name, sizeof modifier.name, "%s", kElement);
    modifier.value0 = value;
    modifier.index = parameter;
    modifier.flag = flag;
    auto* payload = new CmdDisp::TCmdData<CmdDisp::ElementModifier>(nullptr, modifier);
    CmdDisp::Command envelope(CmdDisp::CmdModifyElement, 64, static_cast<std::uint32_t>(m_context), payload);
    m_dispatcher->Run(CmdDisp::CmdEngineRequest, 4, &envelope, 0);
}

void FavorSheet::AskApplication(std::uint32_t command, long value) {
    if (!m_dispatcher) return;
    CmdDisp::Command envelope(command, 12, static_cast<std::uint32_t>(m_context), new CmdDisp::TCmdData<long>(value));
    m_dispatcher->Run(CmdDisp::CmdToApplication, 4, &envelope, 0);
}

// Posted rather than sent, so the panel reads the radio's number only after the running handler
// has finished setting it. The handle in lParam lets FilterPanel::OnCommand find the radio
// directly.
void FavorSheet::PostRadio() {
    if (CWnd* parent = GetParent(); parent && m_radio)
        parent->PostMessage(WM_COMMAND, kRadio, reinterpret_cast<LPARAM>(m_radio->GetSafeHwnd()));
}

void FavorSheet::ShowPick() {
    // An empty caption leaves the button's present text alone.
    if (m_popButton && !m_caption.empty()) {
        m_popButton->SetWindowText(m_caption.c_str());
        m_popButton->Invalidate();
    }
    // FilterPanel takes -1 as no object picked and keeps its action buttons off.
    if (m_radio) m_radio->SetNumber(1, m_hasPick ? m_picked.number : -1);
    // A sheet without a check box counts as checked.
    if (!m_check || m_check->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED) PostRadio();
}

void FavorSheet::SelectItem(UINT id) {
    if (!m_menu->m_data.Has(id)) id = kFirstRunTimeItem;
    // The fallback item may have no value either; then m_picked keeps its old contents and
    // m_hasPick alone says that they do not count.
    const LO* value = m_menu->GetItemValue(id);
    m_hasPick = value != nullptr;
    if (value) m_picked = *value;
    m_caption = m_menu->m_data.GetText(id);
    m_pickedId = id;
    ShowPick();
    // Nothing to pick: the element says so (no kind), as it does before any pick.
    SendFavourite(static_cast<std::uint32_t>(m_hasPick ? m_picked.number : 0), 0, 0);
    // A kind of 0 is what OnCommandData later reads back as nothing picked.
    SendFavourite(m_hasPick ? m_picked.type : 0, 5, 0);
    SendFavourite(id, 6, 1);
}

void FavorSheet::OnCommandData(const char* prefix, FilterStateSource* store) {
    FilterSheet::OnCommandData(prefix, store);
    if (!store) return;
    // The buffers start zeroed and atol gives 0 for text without a leading number, so an
    // unreadable kind ends up as none picked.
    auto read = [&](long parameter) {
        char value[Facetra::kElementValueSize] = {};
        store->GetElementValue(kElement, value, sizeof value, parameter);
        char text[Facetra::kDisplayTextSize] = {};
        MakeCorrectString(text, store->GetElementType(kElement), value);
        return std::atol(text);
    };
    m_restored.number = static_cast<std::int32_t>(read(0));
    m_restored.type = static_cast<std::uint32_t>(read(5));
    if (m_restored.type == 0) {
        // No kind: nothing was picked (a new window, or a workspace of an older layout whose
        // element held zeros). The radio carries no object, so the panel's buttons stay off.
        m_hasPick = false;
        m_picked = LO{};
        m_caption.clear();
        ShowPick();
        return;
    }
    // A stored number of -1 is picked afresh as item 2000, which also sends values to the engine;
    // the path below only shows the restored object, whose values came from the store.
    if (m_restored.number == -1) {
        SelectItem(kFirstRunTimeItem);
        return;
    }
    m_caption = m_menu->FindText(m_restored);
    m_picked = m_restored;
    m_hasPick = true;
    ShowPick();
}

BOOL FavorSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    FilterSheet::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
        case kPopButton: {
            // For this control lParam holds the chosen menu command, not a window handle.
            const auto command = static_cast<UINT>(lParam);
            // The edit commands are not picks, so the button must go back to the last pick's text.
            // Unlike ShowPick, this writes an empty caption too.
            auto restoreCaption = [this] {
                if (m_popButton) {
                    m_popButton->SetWindowText(m_caption.c_str());
                    m_popButton->Invalidate();
                }
            };
            if (command == kRestoreCaption) {
                restoreCaption();
            } else if (command == kEditFavourites) {
                restoreCaption();
                AskApplication(CmdDisp::CmdFind, 10);
                BuildFavourites();
            } else if (command == kEditNewObjects || command == kEditNewCraft) {
                restoreCaption();
                // The kind sent is the sheet's own, such as astr, while BuildUserObjects reads the
                // file under the user kind, uAST.
                AskApplication(CmdDisp::CmdNewUserObject, static_cast<long>(m_kind));
                BuildUserObjects();
            } else {
                // Spacecraft only: the notice goes out before SelectItem, so it runs ahead of the
                // three favourite values.
                if (m_kind == KindCode("scft") && m_dispatcher) {
                    CmdDisp::TCmdData<long> notice(0L);
                    m_dispatcher->Run(CmdDisp::CmdWindowNotify189, 12, &notice, 0);
                }
                SelectItem(command);
            }
            break;
        }
        case kCheck:
            // With nothing picked the check box changes nothing here. Otherwise the radio is
            // posted on clearing as well as on checking, unlike in ShowPick, so the panel hears of
            // both changes.
            if (m_hasPick && m_radio) {
                if (m_check && m_check->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED)
                    m_radio->Enable();
                else
                    m_radio->Disable();
                m_radio->SetNumber(1, m_picked.number);
                PostRadio();
            }
            break;
        default:
            break;
    }
    return TRUE;
}

}  // namespace QVGUI
