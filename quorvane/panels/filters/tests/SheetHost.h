// The sheets' and the panel's tests: the filter panel's place, a window that records the
// commands a sheet posts on to it, and view settings of the test's own.
#ifndef QVFILTERS_TESTS_SHEETHOST_H
#define QVFILTERS_TESTS_SHEETHOST_H

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FilterStateSource.h"
#include "MenuValues.h"
#include "SettingsData.h"
#include "mfc/CWnd.h"

namespace filters_test {

class RecordingPanel : public CWnd {
public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND) posted.push_back(static_cast<long>(LOWORD(wParam)));
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<long> posted;
};

// View settings: the planets' section on, every other off; the current section and the
// seven numbers of "Favourite" (0 the number, 5 the kind code) as the test sets them; no
// elements.
class Settings : public Facetra::SettingsData, public FilterStateSource {
public:
    Settings() : Facetra::SettingsData(1, 0, std::shared_ptr<const Facetra::SettingsSchema>()) {}
    unsigned long SetCurSection(unsigned long code) override {
        const unsigned long old = current;
        current = code;
        return old;
    }
    unsigned long GetCurSection() override { return current; }
    bool GetField(const char* key, void* value) override {
        if (std::string(key) != "Favourite") return false;
        std::memcpy(value, favourite, sizeof favourite);
        return true;
    }
    bool GetFieldItem(const char* key, void* out, int index) override {
        if (std::string(key) != "Favourite" || index < 0 || index >= 7) return false;
        std::memcpy(out, &favourite[index], sizeof favourite[index]);
        return true;
    }
    bool IsSectionEnabled(unsigned long code) override { return code == QVGUI::KindCode("plnt"); }
    std::uint32_t GetElementType(const char*) override { return kNoElement; }
    bool GetElementValue(const char*, char* out, std::size_t size, long) override {
        std::memset(out, 0, size);
        return false;
    }
    bool GetSectionStatus(std::uint32_t) override { return false; }
    bool GetElementStatus(const char*) override { return false; }
    unsigned long current = 0;
    std::int32_t favourite[7] = {};
};

}  // namespace filters_test

#endif  // QVFILTERS_TESTS_SHEETHOST_H
