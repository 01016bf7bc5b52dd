// QVGUI::BuildLayoutFile: builds the object that heads a layout file of its own.
#include "LayoutFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "BasePanel.h"
#include "QuorvanePath.h"
#include "UserFile.h"

namespace QVGUI {

// Opens layout files and builds the object at their head. BuildLayoutFile calls OpenLayoutStream,
// which has CheckLayoutBytes walk the whole file in memory before a stream is opened, so building
// starts only from a complete layout. The floating flag is then read and the stream handed to the
// class registry. WindowReader and CopyCut are separate helpers; WindowReader casts the window's
// user data unchecked, so it suits only windows that keep a Reader pointer or nothing there.
Reanimation::Reader* WindowReader(CWnd* wnd) {
    if (wnd == nullptr || !::IsWindow(wnd->GetSafeHwnd()))
        return nullptr;
    return reinterpret_cast<Reanimation::Reader*>(::GetWindowLongPtr(wnd->GetSafeHwnd(), GWLP_USERDATA));
}

// A size of 0 writes nothing, not even a terminator. memmove allows text to lie inside out.
void CopyCut(char* out, std::size_t size, const char* text) {
    if (size == 0)
        return;
    const std::size_t n = text != nullptr ? strnlen(text, size - 1) : 0;
    if (n > 0)
        std::memmove(out, text, n);
    out[n] = '\0';
}

namespace {

constexpr std::uint32_t kMaxChildren = 4096;
// One byte less than the field buffer, leaving room for the terminator.
constexpr std::uint32_t kMaxText = LayoutField::kTextSize - 1;

// Reads the layout file's bytes in order, as the panels read the stream.
struct LayoutCursor {
    // Held by reference, so the string must outlive the cursor. at never passes the end, which
    // keeps the subtraction bytes.size() - at from wrapping.
    const std::string& bytes;
    std::size_t at = 0;

    bool U32(std::uint32_t& value) {
        if (bytes.size() - at < 4)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // The lowest byte comes first whatever the machine's own order: bytes 16, 1, 0, 0 give 16
        // + 256 = 272. On a short read neither value nor at changes.
        value = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        at += 4;
        return true;
    }
    // One record; what names it in why (the head or child n).
    bool Record(const std::string& what, std::string& why) {
        auto fail = [&](const std::string& fault) {
            why = what + " " + fault + " at byte " + std::to_string(at);
            return false;
        };
        std::uint32_t count = 0;
        if (!U32(count))
            return fail("is cut short");
        // The unsigned comparison also catches negative counts; the signed cast makes the message
        // say -1 instead of 4294967295.
        if (count > static_cast<std::uint32_t>(Reanimation::Reader::kMaxFields))
            return fail("claims " + std::to_string(static_cast<std::int32_t>(count)) + " fields");
        for (std::uint32_t k = 0; k < count; ++k) {
            std::uint32_t kind = 0, length = 0;
            if (!U32(kind) || !U32(length))
                return fail("is cut short");
            if (kind != LayoutField::kNumber && kind != LayoutField::kString)
                return fail("has a field of kind " + std::to_string(kind));
            if (length > kMaxText)
                return fail("has a field of " + std::to_string(length) + " bytes");
            // Compares with what is left instead of adding length to at, and must come before at
            // moves on.
            if (bytes.size() - at < length)
                return fail("is cut short");
            // A NUL would end the text early for its readers. find returns npos, the largest
            // value, when there is none, and a NUL beyond this field does not count against it.
            if (bytes.find('\0', at) < at + length)
                return fail("has a field that is not a text");
            at += length;
        }
        return true;
    }
};

}  // namespace

bool CheckLayoutBytes(const std::string& bytes, std::string& why) {
    LayoutCursor cursor{bytes};
    std::uint32_t word = 0;
    // The floating flag may have any value; only its four bytes are required.
    if (!cursor.U32(word)) {
        why = "cut short in its header";
        return false;
    }
    if (!cursor.Record("its head record", why))
        return false;
    std::uint32_t children = 0;
    if (!cursor.U32(children)) {
        why = "cut short after its head record";
        return false;
    }
    if (children > kMaxChildren) {
        why = "a count of " + std::to_string(children) + " controls";
        return false;
    }
    for (std::uint32_t k = 0; k < children; ++k)
        if (!cursor.Record("control " + std::to_string(k + 1) + " of " + std::to_string(children), why))
            return false;
    // Record stops exactly after its last field, so anything left over means the child count and
    // the contents disagree.
    if (cursor.at != bytes.size()) {
        why = std::to_string(bytes.size() - cursor.at) + " bytes past its last control";
        return false;
    }
    return true;
}

std::FILE* OpenLayoutStream(const char* path) {
    const char* found = path != nullptr ? QuorvanePath::GetPath(path) : nullptr;
    if (found == nullptr)
        return nullptr;
    const std::string file = found;
    std::string bytes, why;
    // The bytes are checked only after a successful read, and whichever step fails leaves its
    // reason in why for the message.
    if (UserFile::Read(file, UserFile::kDefaultMaxBytes, bytes, &why) != UserFile::Status::Read ||
        !CheckLayoutBytes(bytes, why)) {
        UserFile::Tell(UserFile::DamagedInstallationText(file, why));
        return nullptr;
    }
    std::FILE* stream = UserFile::OpenStream(file.c_str(), UserFile::kDefaultMaxBytes, &why);
    if (stream == nullptr)  // gone or changed since it was read
        UserFile::Tell(UserFile::DamagedInstallationText(file, why));
    return stream;
}

CWnd* BuildLayoutFile(const char* path, CWnd* parent) {
    std::FILE* stream = OpenLayoutStream(path);
    if (stream == nullptr)
        return nullptr;
    unsigned char flag[4];
    CWnd* object = nullptr;
    if (std::fread(flag, 1, 4, stream) == 4) {
        // Must be set before the object is created, since the flag stands ahead of the head record
        // and is handed over through this static member.
        BasePanel::ms_pendingFloating = static_cast<std::uint32_t>(flag[0]) | (static_cast<std::uint32_t>(flag[1]) << 8) |
                                        (static_cast<std::uint32_t>(flag[2]) << 16) |
                                        (static_cast<std::uint32_t>(flag[3]) << 24);
        object = BasePanel::CreateControlFromStream(stream, parent);
    }
    // The cast also gives null for a null object, so the stream is closed as well when the flag
    // could not be read or nothing was built. A panel closes it itself, and a second close here
    // would be an error.
    if (dynamic_cast<BasePanel*>(object) == nullptr)
        std::fclose(stream);  // no panel took the stream over
    return object;
}

}  // namespace QVGUI
