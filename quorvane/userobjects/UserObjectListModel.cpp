// The user-object list's catalogues (see UserObjectListModel.h).
#include "UserObjectListModel.h"

#include "UserObjectIds.h"

namespace UOPages {

namespace {

// Calls f with the map of a kind (nothing for another index).
template <typename C, typename F>
void WithMap(C& c, int kind, F&& f) {
    // r serves only to name the record type. C may be const, and f then gets a const map, so one
    // helper does for both readers and writers.
    UOCatalog::WithKind(kind, [&](auto r) { f(c.template Of<decltype(r)>()); });
}

}  // namespace

// A kind out of range gives an empty list, not an error.
std::vector<std::string> UserObjectListModel::Names(int kind) const {
    std::vector<std::string> out;
    WithMap(m_maps, kind, [&](const auto& map) {
        for (const auto& entry : map) out.push_back(UOCatalog::NameOf(entry.second));
    });
    return out;
}

bool UserObjectListModel::At(int kind, int position, std::int32_t& id, std::string& name) const {
    bool found = false;
    WithMap(m_maps, kind, [&](const auto& map) {
        // The negative test must come first: cast to size_t, -1 would be a huge number. On false,
        // id and name are left untouched.
        if (position < 0 || static_cast<std::size_t>(position) >= map.size()) return;
        auto it = map.begin();
        std::advance(it, position);
        id = it->first;
        name = UOCatalog::NameOf(it->second);
        found = true;
    });
    return found;
}

UserObjectListModel::Entry UserObjectListModel::Lookup(int kind, const std::string& name, std::string* holder) const {
    const auto id = static_cast<std::int32_t>(Facetra::GetUniqueID(name.c_str()));
    Entry result = Entry::Free;
    WithMap(m_maps, kind, [&](const auto& map) {
        auto it = map.find(id);
        if (it == map.end()) return;
        const std::string there = UOCatalog::NameOf(it->second);
        // The ids are equal here, so the names decide: equal means Same, different means two names
        // share one hash. holder is filled in both cases and left alone for Free.
        result = there == name ? Entry::Same : Entry::Taken;
        if (holder) *holder = there;
    });
    return result;
}

template <typename R>
bool UserObjectListModel::Put(const R& record) {
    // Works on a copy, so the caller's record keeps its id. An entry of the same name is
    // overwritten without asking; the question is up to AddObject.
    R r = record;
    UOCatalog::SetIdFromName(r);
    auto& map = m_maps.Of<R>();
    auto it = map.find(r.id);
    if (it != map.end() && UOCatalog::NameOf(it->second) != UOCatalog::NameOf(r)) return false;
    map[r.id] = r;
    return true;
}
// Put is defined in this source file, so each record type used elsewhere needs its instantiation
// here, or the program does not link.
template bool UserObjectListModel::Put(const UOCatalog::AsteroidRecord&);
template bool UserObjectListModel::Put(const UOCatalog::CometRecord&);
template bool UserObjectListModel::Put(const UOCatalog::CraftRecord&);
template bool UserObjectListModel::Put(const UOCatalog::StarRecord&);
template bool UserObjectListModel::Put(const UOCatalog::DeepSkyRecord&);

bool UserObjectListModel::Remove(int kind, std::int32_t id) {
    bool removed = false;
    WithMap(m_maps, kind, [&](auto& map) { removed = map.erase(id) > 0; });
    return removed;
}

const void* UserObjectListModel::Find(int kind, const std::string& text) const {
    const void* found = nullptr;
    WithMap(m_maps, kind, [&](const auto& map) {
        // The id lookup is the quick way, but its hit counts only if the name agrees too.
        // Otherwise all records are compared by name. The pointer returned leads into the map and
        // ends with the removal of that record.
        auto it = map.find(static_cast<std::int32_t>(Facetra::GetUniqueID(text.c_str())));
        if (it != map.end() && UOCatalog::NameOf(it->second) == text) {
            found = &it->second;
            return;
        }
        for (const auto& entry : map)
            if (UOCatalog::NameOf(entry.second) == text) {
                found = &entry.second;
                return;
            }
    });
    return found;
}

}  // namespace UOPages
