// QVGUI::MasterControl: the dependants of a master control.
#include "MasterControl.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "TextFunctions.h"
#include "mfc/CWnd.h"

namespace QVGUI {

// Keeps the controls that a master button governs and gives the derived masters their shared
// helpers. ReadDependants collects ids from the layout text; UpdateDependants, called once the
// windows exist, turns them into window pointers; ApplyCheckState walks those pointers and reaches
// each control through its Reader.
MasterControl::MasterControl() = default;
MasterControl::~MasterControl() = default;

void MasterControl::UpdateDependants(const std::vector<CWnd*>* controls1, const std::vector<CWnd*>* controls2) {
    // Just the windows are dropped; the ids stay, so the search can be repeated after the controls
    // are rebuilt.
    dependants.clear();
    for (const std::vector<CWnd*>* controls : {controls1, controls2}) {
        if (controls == nullptr)
            continue;
        for (CWnd* window : *controls) {
            if (window == nullptr || window->GetSafeHwnd() == nullptr)
                continue;
            const int id = window->GetDlgCtrlID();
            for (std::int32_t wanted : dependantIds)
                if (id == wanted)
                    dependants.push_back(window);
        }
    }
}

void MasterControl::ApplyToDependants() {}

long MasterControl::ReadDependants(const char* text) {
    // The scan needs a writable cursor, so it runs over a copy.
    std::string buffer = text != nullptr ? text : "";
    char* cursor = buffer.data();
    long value = 0;
    long result = 0;
    while ((result = GetLong1(cursor, value)) != 0) {
        RemoveTrail(cursor);
        dependantIds.push_back(static_cast<std::int32_t>(value));
    }
    return result;
}

Reanimation::Reader* MasterControl::ReaderOf(CWnd* window) {
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return nullptr;
    // The cast holds only for user data stored as a Reader pointer, as the list view and progress
    // bar do; a pointer to the whole control could be a different address.
    return reinterpret_cast<Reanimation::Reader*>(::GetWindowLongPtr(window->GetSafeHwnd(), GWLP_USERDATA));
}

bool MasterControl::IsLastFrom(std::size_t i) const {
    if (dependants.empty())
        return false;
    const CWnd* last = dependants.back();
    // Compares windows, not positions: for A, B, A the answer is true from position 0 on, for A,
    // B, C just at position 2.
    for (std::size_t k = 0; k <= i && k < dependants.size(); ++k)
        if (dependants[k] == last)
            return true;
    return false;
}

void MasterControl::ApplyCheckState(CWnd& master) {
    for (CWnd* dependant : dependants) {
        const int check = static_cast<int>(master.SendMessage(BM_GETCHECK, 0, 0));
        if (Reanimation::Reader* reader = ReaderOf(dependant))
            reader->SetEnabled(check);
    }
}

void MasterControl::CopyText(char* out, std::size_t size, const Reanimation::Reader& reader, std::size_t field) {
    out[0] = 0;
    if (const LayoutField* f = reader.Field(field))
        f->GetText(out, size);
}

}  // namespace QVGUI
