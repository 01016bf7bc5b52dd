// The bodies' names from the installed planet information file.
#include "BodyNames.h"

#include <mutex>
#include <sstream>

#include "QuorvanePath.h"
#include "UserFile.h"
#include "orbitane.h"

namespace QvDoc {

// Finds display names for the Sun, planets and moons, from an installed text file if it can be
// read and otherwise from built-in tables. InstalledBodyNames locates the file, has ParseBodyNames
// turn its text into a table by number, and keeps that table until the path changes. The short
// form of BodyName hands the table to the long form, which builds a name from the number as a last
// resort.
BodyNameTable ParseBodyNames(const std::string& text) {
    BodyNameTable names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        for (char& c : line)
            if (c == '\t' || c == ',' || c == '\r')
                c = ' ';
        std::istringstream fields(line);
        std::string number, name;
        // Skips headings and other lines that do not start with a plain number. Nine digits at
        // most keep std::stoi in range: 999999999 still fits 32 bits.
        if (!(fields >> number >> name) || number.size() > 9 ||
            number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::int32_t n = std::stoi(number);
        // If a number occurs twice, the later line wins.
        if (n > 0)
            names[n] = name;
    }
    return names;
}

namespace {

constexpr const char* kInfoFile = "Catalogs:Planets&Moons:Pl_info2.txt";
constexpr std::uint64_t kMostBytes = 1u << 20;  // a few kilobytes are expected

}  // namespace

BodyNameTable InstalledBodyNames() {
    static std::mutex guard;
    static std::string path;
    static BodyNameTable names;
    std::lock_guard<std::mutex> lock(guard);
    const char* found = QuorvanePath::GetPath(kInfoFile);
    const std::string now = found != nullptr ? found : "";
    // The path is remembered before reading, so a failed read is reported once and not tried again
    // until the path changes.
    if (now != path) {
        path = now;
        names.clear();
        std::string bytes, error;
        if (!now.empty()) {
            if (UserFile::Read(now, kMostBytes, bytes, &error) == UserFile::Status::Read)
                names = ParseBodyNames(bytes);
            else
                UserFile::Report(error);
        }
    }
    // Callers get a copy, made while the lock is still held.
    return names;
}

std::string BodyName(std::uint32_t kind, std::int32_t number) { return BodyName(kind, number, InstalledBodyNames()); }

std::string BodyName(std::uint32_t kind, std::int32_t number, const BodyNameTable& names) {
    const bool planet = kind == SSO_Kind("plnt");
    if (!planet && kind != SSO_Kind("moon"))
        return "";
    // Planet numbers stay below 100, moons above it: the file's one number space.
    if ((planet && number >= 1 && number < 100) || (!planet && number >= 100)) {
        // A number the file does not list falls through to the built-in names.
        if (auto it = names.find(number); it != names.end())
            return it->second;
    }
    // Without the file: the names of the Sun, the planets and their classical moons.
    static const char* const kPlanets[] = {"",       "Mercury", "Venus",  "Earth",   "Mars", "Jupiter",
                                           "Saturn", "Uranus",  "Neptune", "Pluto",  "Sun"};
    static const struct {
        std::int32_t number;
        const char* name;
    } kMoons[] = {{301, "Moon"},     {401, "Phobos"},   {402, "Deimos"},    {501, "Io"},       {502, "Europa"},
                  {503, "Ganymede"}, {504, "Callisto"}, {601, "Mimas"},     {602, "Enceladus"}, {603, "Tethys"},
                  {604, "Dione"},    {605, "Rhea"},     {606, "Titan"},     {607, "Hyperion"}, {608, "Iapetus"},
                  {701, "Ariel"},    {702, "Umbriel"},  {703, "Titania"},   {704, "Oberon"},   {705, "Miranda"},
                  {801, "Triton"},   {802, "Nereid"},   {901, "Charon"}};
    // The unused first element lets the number serve as index: 3 gives Earth, 10 the Sun.
    if (planet && number >= 1 && number <= 10)
        return kPlanets[number];
    if (!planet)
        for (const auto& m : kMoons)
            if (m.number == number)
                return m.name;
    // For example, planet 12 without an entry becomes "Planet 12".
    return (planet ? "Planet " : "Moon ") + std::to_string(number);
}

}  // namespace QvDoc
