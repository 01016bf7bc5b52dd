// Little-endian integers in the bytes of the panels' data files.
#ifndef QVPANELFILES_FILEBYTES_H
#define QVPANELFILES_FILEBYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace filebytes {

inline uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline void Put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void Put32(unsigned char* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}

// TextLength: the length of a NUL-terminated text of at most limit bytes; -1 when no NUL
// ends it there.
inline int TextLength(const unsigned char* text, int limit) {
    const void* nul = limit > 0 ? std::memchr(text, 0, static_cast<std::size_t>(limit)) : nullptr;
    return nul == nullptr ? -1 : static_cast<int>(static_cast<const unsigned char*>(nul) - text);
}

// Readable: no control character (below 32, or 127) among the length bytes of a text: the
// texts of the program's files are names and captions.
inline bool Readable(const unsigned char* text, int length) {
    for (int k = 0; k < length; ++k)
        if (text[k] < 32 || text[k] == 127) return false;
    return true;
}

}  // namespace filebytes

#endif  // QVPANELFILES_FILEBYTES_H
