// QVGUI::BuildLayoutFile: builds the object that heads a layout file of its own.
#include "LayoutFile.h"

#include <cstdio>
#include <cstring>

#include "BasePanel.h"
#include "QuorvanePath.h"
#include "UserFile.h"

namespace QVGUI {

Reanimation::Reader* WindowReader(CWnd* wnd) {
    if (wnd == nullptr || !::IsWindow(wnd->GetSafeHwnd()))
        return nullptr;
    return reinterpret_cast<Reanimation::Reader*>(::GetWindowLongPtr(wnd->GetSafeHwnd(), GWLP_USERDATA));
}

void CopyCut(char* out, std::size_t size, const char* text) {
    if (size == 0)
        return;
    const std::size_t n = text != nullptr ? strnlen(text, size - 1) : 0;
    if (n > 0)
        std::memmove(out, text, n);
    out[n] = '\0';
}

CWnd* BuildLayoutFile(const char* path, CWnd* parent) {
    const char* file = path != nullptr ? QuorvanePath::GetPath(path) : nullptr;
    std::FILE* stream = UserFile::OpenStreamOrTell(file);
    if (stream == nullptr)
        return nullptr;
    unsigned char flag[4];
    CWnd* object = nullptr;
    if (std::fread(flag, 1, 4, stream) == 4) {
        BasePanel::ms_pendingFloating = static_cast<std::uint32_t>(flag[0]) | (static_cast<std::uint32_t>(flag[1]) << 8) |
                                        (static_cast<std::uint32_t>(flag[2]) << 16) |
                                        (static_cast<std::uint32_t>(flag[3]) << 24);
        object = BasePanel::CreateControlFromStream(stream, parent);
    }
    if (dynamic_cast<BasePanel*>(object) == nullptr)
        std::fclose(stream);  // no panel took the stream over
    return object;
}

}  // namespace QVGUI
