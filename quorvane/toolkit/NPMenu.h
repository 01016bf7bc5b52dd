// QVGUI::NPMenu<T>: a program-filled pop-up menu whose items carry values of type T (a
// step size, a time step, a location, ...). The menu keeps each item's value and names it
// in its id-to-text map, so a value can be turned back into the text of its item.
#ifndef QVTOOLKIT_NPMENU_H
#define QVTOOLKIT_NPMENU_H

#include <map>
#include <string>

#include "NPMenu_b.h"

namespace QVGUI {

template <class T>
class NPMenu : public NPMenu_b {
public:
    // SetItemValue: keeps a copy of value for command id, with the item's text.
    void SetItemValue(unsigned id, const char* text, const T& value) {
        T& kept = m_values[id];
        kept = value;
        m_data.Add(id, text, &kept);
    }
    // GetItemValue: the value kept for command id, or null.
    const T* GetItemValue(unsigned id) const {
        const auto it = m_values.find(id);
        return it == m_values.end() ? nullptr : &it->second;
    }
    // FindText: the text of the first item whose value has the same bytes as value; empty
    // when none has.
    std::string FindText(const T& value) const { return m_data.FindByValue(&value, sizeof(T)); }

private:
    std::map<unsigned, T> m_values;  // nodes stay put, so the map's pointers stay valid
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_NPMENU_H
