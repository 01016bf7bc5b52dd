// Test helper of the panels: the texts of a panel's labels measured with the fonts they are
// drawn in, against the boxes they are drawn in.
#ifndef QVPANELS_COMMON_TESTS_TEXTFIT_H
#define QVPANELS_COMMON_TESTS_TEXTFIT_H

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BasePanel.h"
#include "Static.h"
#include "win/display.h"
#include "win/win32.h"

namespace panel_test {

// The box a label draws its text in: its client area, less the margins of a boxed value.
inline RECT TextBox(QVGUI::Static& label) {
    RECT box;
    label.GetClientRect(&box);
    if (label.m_edge != 0)
        ::InflateRect(&box, -QVGUI::Static::kEdgeMargin, 0);
    return box;
}

// Measure: the width of text's widest word, and the height of the text broken into lines of
// width pixels, in label's font.
struct Measure {
    long widestWord = 0;
    long height = 0;
    long width = 0;  // of the whole text on one line
};

inline Measure MeasureText(QVGUI::Static& label, const std::string& text, long width) {
    Measure m;
    HDC dc = ::GetDC(label.GetSafeHwnd());
    HGDIOBJ old = ::SelectObject(dc, label.m_font->GetSafeHandle());
    std::istringstream words(text);
    std::string word;
    SIZE extent;
    while (words >> word) {
        ::GetTextExtentPoint32(dc, word.c_str(), static_cast<int>(word.size()), &extent);
        m.widestWord = std::max<long>(m.widestWord, extent.cx);
    }
    ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    m.width = extent.cx;
    RECT lines{0, 0, width, 0};
    ::DrawText(dc, text.c_str(), -1, &lines, DT_CALCRECT | DT_WORDBREAK | DT_LEFT | DT_TOP);
    m.height = lines.bottom - lines.top;
    ::SelectObject(dc, old);
    ::ReleaseDC(label.GetSafeHwnd(), dc);
    return m;
}

// Misfit: why text, drawn by label, does not fit the label's box ("" when it fits): a word
// wider than the box, or lines taller than it.
inline std::string Misfit(QVGUI::Static& label, const std::string& text) {
    if (label.m_font == nullptr)
        return "label " + std::to_string(label.GetDlgCtrlID()) + " has no font";
    const RECT box = TextBox(label);
    const long width = box.right - box.left, height = box.bottom - box.top;
    const Measure m = MeasureText(label, text, width);
    if (m.widestWord <= width && m.height <= height)
        return "";
    std::ostringstream out;
    out << "label " << label.GetDlgCtrlID() << " \"" << text << "\" needs " << m.widestWord << " x " << m.height
        << " (widest word x lines), its box is " << width << " x " << height;
    return out.str();
}

// Labels: each label of panel that has a window and a text, with its text.
inline std::vector<std::pair<QVGUI::Static*, std::string>> Labels(QVGUI::BasePanel& panel) {
    std::vector<std::pair<QVGUI::Static*, std::string>> labels;
    for (CWnd* c : panel.GetControls()) {
        auto* label = dynamic_cast<QVGUI::Static*>(c);
        if (label == nullptr || !::IsWindow(label->GetSafeHwnd()))
            continue;
        CString text;
        label->GetWindowText(text);
        if (std::string value = static_cast<const char*>(text); !value.empty())
            labels.emplace_back(label, value);
    }
    return labels;
}

// Misfits: the misfit of every label of panel with a text (its own text).
inline std::vector<std::string> Misfits(QVGUI::BasePanel& panel) {
    std::vector<std::string> found;
    for (const auto& [label, text] : Labels(panel))
        if (std::string why = Misfit(*label, text); !why.empty())
            found.push_back(why);
    return found;
}

// Crowded: each pair of one-line labels of panel on a common row whose texts, as drawn,
// come closer than gap pixels (or run into each other).
inline std::vector<std::string> Crowded(QVGUI::BasePanel& panel, long gap) {
    struct Ink {
        long id;
        std::string text;
        RECT rect;
    };
    std::vector<Ink> inks;
    for (const auto& [label, text] : Labels(panel)) {
        if (label->m_font == nullptr)
            continue;
        const RECT box = TextBox(*label);
        const Measure m = MeasureText(*label, text, box.right - box.left);
        POINT origin{box.left, box.top};
        ::ClientToScreen(label->GetSafeHwnd(), &origin);
        const long width = std::min<long>(m.width, box.right - box.left);
        inks.push_back({label->GetDlgCtrlID(), text, RECT{origin.x, origin.y, origin.x + width, origin.y + m.height}});
    }
    std::vector<std::string> found;
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j) {
            const Ink& a = inks[i].rect.left <= inks[j].rect.left ? inks[i] : inks[j];
            const Ink& b = &a == &inks[i] ? inks[j] : inks[i];
            const bool sameRow = a.rect.top < b.rect.bottom && b.rect.top < a.rect.bottom;
            if (sameRow && b.rect.left - a.rect.right < gap)
                found.push_back("\"" + a.text + "\" (" + std::to_string(a.id) + ") and \"" + b.text + "\" (" +
                                std::to_string(b.id) + ") are " + std::to_string(b.rect.left - a.rect.right) +
                                " pixels apart");
        }
    return found;
}

// Ink: the smallest rectangle holding the pixels of hwnd's client area, as last painted,
// that differ from background (empty when there are none).
inline RECT Ink(HWND hwnd, COLORREF background) {
    RECT client;
    ::GetClientRect(hwnd, &client);
    RECT ink{client.right, client.bottom, 0, 0};
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (qvwin::WindowPixel(hwnd, x, y) != background) {
                ink.left = std::min<long>(ink.left, x);
                ink.top = std::min<long>(ink.top, y);
                ink.right = std::max<long>(ink.right, x + 1);
                ink.bottom = std::max<long>(ink.bottom, y + 1);
            }
    return ink.left < ink.right ? ink : RECT{0, 0, 0, 0};
}

}  // namespace panel_test

#endif  // QVPANELS_COMMON_TESTS_TEXTFIT_H
