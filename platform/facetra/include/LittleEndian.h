// LittleEndianReader and LittleEndianWriter: field-by-field access to the little-endian
// files of the settings service and the sky engine (settings files, the star file).
//
// The reader never reads past its buffer: a read that would gives false, leaves the
// value zero and marks the reader failed, so a caller may read a whole record and test
// Ok() once. Values are assembled byte by byte, so the result does not depend on the
// machine's byte order, and floating-point values go through memcpy of their bits.
#ifndef FACETRA_LITTLEENDIAN_H
#define FACETRA_LITTLEENDIAN_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class LittleEndianReader {
public:
    LittleEndianReader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Ok() const { return m_ok; }
    std::size_t Offset() const { return m_pos; }
    std::size_t Left() const { return m_pos <= m_size ? m_size - m_pos : 0; }
    // Seek: moves to an absolute offset; false (and failed) beyond the end.
    bool Seek(std::size_t offset) {
        if (offset > m_size)
            return m_ok = false;
        m_pos = offset;
        return true;
    }

    bool Bytes(void* out, std::size_t n) {
        if (!m_ok || n > Left()) {
            std::memset(out, 0, n);
            return m_ok = false;
        }
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }
    bool U8(std::uint8_t& v) { return Unsigned(v); }
    bool U16(std::uint16_t& v) { return Unsigned(v); }
    bool U32(std::uint32_t& v) { return Unsigned(v); }
    bool U64(std::uint64_t& v) { return Unsigned(v); }
    bool I16(std::int16_t& v) { return Signed<std::uint16_t>(v); }
    bool I32(std::int32_t& v) { return Signed<std::uint32_t>(v); }
    bool F32(float& v) {
        std::uint32_t bits = 0;
        const bool ok = U32(bits);
        std::memcpy(&v, &bits, sizeof v);
        return ok;
    }
    bool F64(double& v) {
        std::uint64_t bits = 0;
        const bool ok = U64(bits);
        std::memcpy(&v, &bits, sizeof v);
        return ok;
    }

private:
    template <typename U>
    bool Unsigned(U& v) {
        unsigned char b[sizeof(U)];
        if (!Bytes(b, sizeof b)) {
            v = 0;
            return false;
        }
        U out = 0;
        for (std::size_t k = 0; k < sizeof(U); ++k)
            out = static_cast<U>(out | (static_cast<U>(b[k]) << (8 * k)));
        v = out;
        return true;
    }
    template <typename U, typename S>
    bool Signed(S& v) {
        U u = 0;
        const bool ok = Unsigned(u);
        std::memcpy(&v, &u, sizeof v);
        return ok;
    }

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

class LittleEndianWriter {
public:
    const std::string& Data() const { return m_out; }
    std::size_t Size() const { return m_out.size(); }

    void Bytes(const void* p, std::size_t n) { m_out.append(static_cast<const char*>(p), n); }
    void Zeros(std::size_t n) { m_out.append(n, '\0'); }
    void U8(std::uint8_t v) { Unsigned(v); }
    void U16(std::uint16_t v) { Unsigned(v); }
    void U32(std::uint32_t v) { Unsigned(v); }
    void U64(std::uint64_t v) { Unsigned(v); }
    void I16(std::int16_t v) {
        std::uint16_t u;
        std::memcpy(&u, &v, sizeof u);
        Unsigned(u);
    }
    void I32(std::int32_t v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        Unsigned(u);
    }
    void F32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        Unsigned(u);
    }
    void F64(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        Unsigned(u);
    }
    // Patch32: overwrites four bytes at offset (a count known only at the end).
    void Patch32(std::size_t offset, std::uint32_t v) {
        for (std::size_t k = 0; k < 4 && offset + k < m_out.size(); ++k)
            m_out[offset + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    }

private:
    template <typename U>
    void Unsigned(U v) {
        for (std::size_t k = 0; k < sizeof(U); ++k)
            m_out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    }

    std::string m_out;
};

#endif  // FACETRA_LITTLEENDIAN_H
