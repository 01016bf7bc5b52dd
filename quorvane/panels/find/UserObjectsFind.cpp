// The user's own objects among the keywords of a find category (see UserObjectsFind.h).
#include "UserObjectsFind.h"

#include <algorithm>
#include <cstring>

#include "Keyword.h"

// Each object is placed by asking the base index where its name would stand; without a base every
// place is 0 and the names alone decide the order. Objects without a name are left out.
IndexQueryWithUserObjects::IndexQueryWithUserObjects(std::unique_ptr<IndexQuery> base,
                                                     const std::vector<Facetra::ObjectDesc>& objects, bool natural)
    : m_base(std::move(base)), m_natural(natural) {
    for (const Facetra::ObjectDesc& d : objects) {
        if (d.name.empty()) continue;
        m_entries.push_back(Entry{d.name, d.type, d.number, m_base ? m_base->Find(d.name.c_str()) : 0});
    }
    // At depends on ascending places, because it stops at the first row past the one sought. Equal
    // names keep the order of the user's list.
    std::stable_sort(m_entries.begin(), m_entries.end(), [this](const Entry& a, const Entry& b) {
        if (a.place != b.place) return a.place < b.place;
        return KeywordCompare(a.name.c_str(), b.name.c_str(), m_natural) < 0;
    });
}

long IndexQueryWithUserObjects::GetCount() {
    return (m_base ? m_base->GetCount() : 0) + static_cast<long>(m_entries.size());
}

const IndexQueryWithUserObjects::Entry* IndexQueryWithUserObjects::At(long index, long* baseRow) const {
    // The k-th user object stands at row place + k.
    long before = 0;
    // With places 2, 2 and 5 the objects stand at rows 2, 3 and 7. For index 4 the third gives 5 +
    // 2 = 7, past it, so before is 2 and the base row is 4 - 2 = 2.
    for (const Entry& e : m_entries) {
        const long row = e.place + before;
        if (row == index) return &e;
        if (row > index) break;
        ++before;
    }
    *baseRow = index - before;
    return nullptr;
}

long IndexQueryWithUserObjects::GetText(char* buffer, long size, long index) {
    long baseRow = 0;
    if (index < 0 || index >= GetCount()) {
        if (buffer && size > 0) buffer[0] = '\0';
        return -1;
    }
    if (const Entry* e = At(index, &baseRow)) {
        // Without a buffer the whole name's length is returned; with one, the number of bytes
        // copied.
        if (!buffer || size <= 0) return static_cast<long>(e->name.size());
        const std::size_t n = std::min(e->name.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, e->name.data(), n);
        buffer[n] = '\0';
        return static_cast<long>(n);
    }
    // m_base is not null here: without a base the objects fill rows 0 to count - 1, so At has
    // found one for every index that passed the range check.
    return m_base->GetText(buffer, size, baseRow);
}

long IndexQueryWithUserObjects::GetItem(void* out, long size, long index) {
    long baseRow = 0;
    if (index < 0 || index >= GetCount() || At(index, &baseRow)) return 0;
    return m_base->GetItem(out, size, baseRow);
}

bool IndexQueryWithUserObjects::UserObject(long index, long words[2]) const {
    long baseRow = 0;
    const Entry* e = index >= 0 ? At(index, &baseRow) : nullptr;
    if (!e) return false;
    words[0] = e->word0;
    words[1] = e->word1;
    return true;
}

// Gives a row of the merged list. If the key's base row is 2 and one of two objects placed at 2
// sorts before it, the answer is 2 + 1 = 3. An object whose name equals the key is not counted, so
// the answer can be its own row.
long IndexQueryWithUserObjects::Find(const char* key) {
    if (!key) return 0;
    const long at = m_base ? m_base->Find(key) : 0;
    // The user objects before the key: those placed before its base row, and at its row
    // those whose names sort before it as the index sorts its keywords.
    long before = 0;
    for (const Entry& e : m_entries)
        if (e.place < at || (e.place == at && KeywordCompare(e.name.c_str(), key, m_natural) < 0)) ++before;
    return at + before;
}
