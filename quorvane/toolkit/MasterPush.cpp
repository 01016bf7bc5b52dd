// QVGUI::MasterPush: the master push button of the layouts.
#include "MasterPush.h"

#include <algorithm>
#include <cstring>

#include "TextFunctions.h"

namespace QVGUI {

namespace {

// A push button that sets the check marks of its dependants and hands them value texts.
// CreateFromLayout reads the ids, the mode and the texts, splitting the first text field over the
// three entries of m_values. ApplyToDependants settles the common mark where the mode needs one,
// then handles the dependants one by one, mark first and values after.
constexpr std::size_t kPushFields = 16;
constexpr const char* kNone = "none";

enum PushMode : std::int32_t { kAnyClearSetsAll = 0, kSetAll = 1, kClearAll = 2, kInvert = 3 };

}  // namespace

MasterPush::MasterPush() { m_master = 1; }
MasterPush::~MasterPush() = default;

CWnd* MasterPush::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* master = new MasterPush;
    master->CreateFromLayout(stream, parent);
    return master;
}

bool MasterPush::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    const bool created = Push::CreateFromLayout(stream, parent);
    if (GetFieldCount() >= kPushFields) {
        CopyText(m_dependantsText, sizeof m_dependantsText, *this, 12);
        m_pushMode = static_cast<std::int32_t>(m_fields[13].AsLong());
        CopyText(m_values[0], kValueSize, *this, 14);
        CopyText(m_values[1], kValueSize, *this, 15);
        char work[kValueSize];
        // m_values[0] is both the source of the split and its first target, so the scan reads from
        // a copy.
        std::memcpy(work, m_values[0], kValueSize);
        char* cursor = work;
        char text[Facetra::kStringOutSize];
        for (char* value : m_values) {
            GetString1(cursor, text);
            const std::size_t n = std::min(std::strlen(text), kValueSize - 1);
            std::memcpy(value, text, n);
            value[n] = 0;
        }
    }
    ReadDependants(m_dependantsText);
    return created;
}

void MasterPush::ApplyToDependants() {
    // An exact, case-sensitive match: "None" would be handed out as a text.
    const bool none = std::strcmp(m_values[0], kNone) == 0;
    if (m_pushMode == kAnyClearSetsAll) {
        m_stateByte = 0;
        // All marks are read before one is set; otherwise marks already changed would alter the
        // decision. Checks 1, 0, 1 give m_stateByte 1 and mark all; 1, 1, 1 give 0 and clear all.
        for (CWnd* dependant : dependants)
            if (dependant->SendMessage(BM_GETCHECK, 0, 0) == 0)
                m_stateByte = 1;
    }
    for (std::size_t i = 0; i < dependants.size(); ++i) {
        CWnd* dependant = dependants[i];
        switch (m_pushMode) {
        case kAnyClearSetsAll: dependant->SendMessage(BM_SETCHECK, m_stateByte, 0); break;
        case kSetAll: dependant->SendMessage(BM_SETCHECK, 1, 0); break;
        case kClearAll: dependant->SendMessage(BM_SETCHECK, 0, 0); break;
        // A check box in the third state (2) counts as marked and becomes clear.
        case kInvert: dependant->SendMessage(BM_SETCHECK, dependant->SendMessage(BM_GETCHECK, 0, 0) != 0 ? 0 : 1, 0); break;
        default: break;
        }
        const long last = IsLastFrom(i) ? 1 : 0;
        Reanimation::Reader* reader = ReaderOf(dependant);
        // The mark is already set here; a window without a reader misses just the values.
        if (reader == nullptr)
            continue;
        if (none) {
            reader->HandleValue(nullptr, m_dispatcher, m_context, last);
        } else {
            // The three calls share one last flag, so the final dependant gets 1 with its first
            // text already.
            for (const char* value : m_values)
                reader->HandleValue(value, m_dispatcher, m_context, last);
        }
    }
}

}  // namespace QVGUI
