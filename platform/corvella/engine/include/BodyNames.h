// QvDoc::BodyName: the name of a planet, of the Sun or of a moon, as the installation's planet
// information file "Catalogs:Planets&Moons:Pl_info2.txt" names it (the object information
// pages read the same file), so that every moon the ephemeris lists is named.
#ifndef QVENGINE_BODYNAMES_H
#define QVENGINE_BODYNAMES_H

#include <cstdint>
#include <map>
#include <string>

namespace QvDoc {

using BodyNameTable = std::map<std::int32_t, std::string>;

// ParseBodyNames: number → name of each line of a planet information file: a line whose first
// field is a body number (a positive integer) and whose second is its name; comments ("#"),
// blank lines and lines without both fields are passed over. A later line of a number wins.
BodyNameTable ParseBodyNames(const std::string& text);

// InstalledBodyNames: the names of the installed file, read again only when the file found
// is another one (empty without a readable file; a refused file is reported once).
BodyNameTable InstalledBodyNames();

// BodyName: the name of a 'plnt' body (1-9, the Sun 10) or a 'moon' (planet × 100 + n) from
// the table (by default the installed file's); a body it does not name keeps the name built
// in for the Sun, the planets and their classical moons, any other "Planet n" or "Moon n".
std::string BodyName(std::uint32_t kind, std::int32_t number, const BodyNameTable& names);
std::string BodyName(std::uint32_t kind, std::int32_t number);

}  // namespace QvDoc

#endif  // QVENGINE_BODYNAMES_H
