// QvDoc::StarCatalog: reads the star file compiled by tools/starcat.
#include "StarCatalog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "LittleEndian.h"
#include "QuorvaneUnits.h"
#include "UserFile.h"

namespace QvDoc {

// Turns a star file into zones and star records in memory, or into an error text with both lists
// empty. Load reads the bytes and hands them to Parse, which checks the header, then the zones,
// then the stars. Their failures all return through Fail, so a half-read catalogue does not stay
// behind after a bad record.
bool StarCatalog::Fail(const char* why) {
    m_zones.clear();
    m_stars.clear();
    m_error = why;
    return false;
}

bool StarCatalog::Load(const char* path) {
    if (path == nullptr)
        return Fail("no path");
    std::string bytes, error;
    // The size passed here is that of a file holding the most zones and stars the format allows,
    // worked out in 64 bits.
    if (UserFile::Read(path, StarFile::kHeaderBytes + std::uint64_t{StarFile::kMaxZones} * StarFile::kZoneBytes +
                                 std::uint64_t{StarFile::kMaxStars} * StarFile::kRecordBytes,
                       bytes, &error) != UserFile::Status::Read)
        return Fail(error.c_str());
    return Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool StarCatalog::Parse(const unsigned char* data, std::size_t size) {
    m_error.clear();
    LittleEndianReader in(data, size);
    char magic[8];
    if (!in.Bytes(magic, 8) || std::memcmp(magic, StarFile::kMagic, 8) != 0)
        return Fail("not a star file");
    std::uint32_t version = 0, zoneCount = 0, starCount = 0, recordBytes = 0;
    if (!in.U32(version) || !in.U32(zoneCount) || !in.U32(starCount) || !in.U32(recordBytes))
        return Fail("short header");
    if (version != StarFile::kVersion || recordBytes != StarFile::kRecordBytes)
        return Fail("unknown star file version");
    // The counts are bounded before they size the sum below and the two lists.
    if (zoneCount > StarFile::kMaxZones || starCount > StarFile::kMaxStars)
        return Fail("counts out of range");
    const std::size_t need = StarFile::kHeaderBytes + std::size_t{zoneCount} * StarFile::kZoneBytes +
                             std::size_t{starCount} * StarFile::kRecordBytes;
    // An exact match refuses both cut-off files and trailing bytes. It is also why the reads below
    // go unchecked: they take 40 bytes a zone and 48 a star, which the format's constants have to
    // match.
    if (size != need)
        return Fail("file length does not match its counts");

    in.Seek(StarFile::kHeaderBytes);
    m_zones.assign(zoneCount, StarZone{});
    std::uint64_t expectedFirst = 0;
    for (StarZone& z : m_zones) {
        in.F64(z.centre[0]);
        in.F64(z.centre[1]);
        in.F64(z.centre[2]);
        in.F64(z.radius);
        in.U32(z.first);
        in.U32(z.count);
        const double len = std::sqrt(z.centre[0] * z.centre[0] + z.centre[1] * z.centre[1] + z.centre[2] * z.centre[2]);
        // The centre must be a unit vector. The radius test is written as a negated range so that
        // a NaN fails it too.
        if (!std::isfinite(len) || std::fabs(len - 1.0) > 1e-6 || !(z.radius >= 0.0 && z.radius <= kPi))
            return Fail("bad zone");
        // Zones must follow each other without gap or overlap: with counts 3 and 5, first must be
        // 0 and then 3. The sum is taken in 64 bits so it cannot wrap.
        if (z.first != expectedFirst || std::uint64_t{z.first} + z.count > starCount)
            return Fail("zones do not cover the stars in order");
        expectedFirst += z.count;
    }
    // Catches stars left over after the last zone.
    if (expectedFirst != starCount)
        return Fail("zones do not cover every star");

    m_stars.assign(starCount, StarRecord{});
    for (StarRecord& s : m_stars) {
        in.F64(s.x);
        in.F64(s.y);
        in.F64(s.z);
        in.F32(s.pmRA);
        in.F32(s.pmDec);
        in.F32(s.parallax);
        in.I16(s.vmag);
        in.I16(s.bv);
        in.U32(s.hip);
        in.U16(s.hr);
        in.U8(s.flags);
        in.U8(s.variableClass);
        const double len = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        // Position, motions, parallax and variable class are checked; the other fields are taken
        // as they stand.
        if (!std::isfinite(len) || std::fabs(len - 1.0) > 1e-6 || !std::isfinite(s.pmRA) ||
            !std::isfinite(s.pmDec) || !std::isfinite(s.parallax) || s.variableClass > StarFile::kVariableClasses)
            return Fail("bad star record");
    }
    return true;
}

}  // namespace QvDoc
