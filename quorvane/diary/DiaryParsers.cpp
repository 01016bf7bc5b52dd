// The sky diary's text parsers: number lines and text blocks, star and shower entries.
// They use no more than the standard library and the angle conversion, so that their fuzz
// target builds on its own.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "DiaryData.h"
#include "mathvoro.h"
#include "QuorvaneUnits.h"
#include "UserFile.h"

namespace QVGUI {

namespace {


void CopyCut(char* out, std::size_t size, const std::string& text) {
    // A text longer than the array is cut to size - 1 characters and still ends in a zero.
    std::snprintf(out, size, "%s", text.c_str());
}

// EachField: take(i, field, its characters) for each of the first count fields of an entry
// (separated by ';').
template <typename Take>
void EachField(const char* entry, int count, Take take) {
    const char* cursor = entry;
    std::string field;
    // The loop ends early when the entry runs out of fields; take is then not called for the rest,
    // and their targets keep the values set beforehand. The character pointer belongs to field and
    // is valid only during the call.
    for (int i = 0; i < count && ClipField(';', cursor, field); ++i) take(i, field, field.c_str());
}

// The Bright Star Catalogue's three-letter Greek letters and the names the program spells
// them with (the find lists and the books: "Alpha", "Xi").
constexpr struct {
    const char* abbreviation;
    const char* spelled;
} kGreekLetters[] = {
    {"Alp", "Alpha"}, {"Bet", "Beta"},  {"Gam", "Gamma"},   {"Del", "Delta"}, {"Eps", "Epsilon"}, {"Zet", "Zeta"},
    {"Eta", "Eta"},   {"The", "Theta"}, {"Iot", "Iota"},    {"Kap", "Kappa"}, {"Lam", "Lambda"},  {"Mu", "Mu"},
    {"Nu", "Nu"},     {"Xi", "Xi"},     {"Omi", "Omicron"}, {"Pi", "Pi"},     {"Rho", "Rho"},     {"Sig", "Sigma"},
    {"Tau", "Tau"},   {"Ups", "Upsilon"}, {"Phi", "Phi"},   {"Chi", "Chi"},   {"Psi", "Psi"},     {"Ome", "Omega"},
};

// The spelled Greek letter whose abbreviation opens text at pos (advanced past it), or null.
const char* GreekLetterAt(const std::string& text, std::size_t& pos) {
    for (const auto& g : kGreekLetters) {
        const std::size_t n = std::strlen(g.abbreviation);
        // A lower-case letter after the match means a longer word: "Mus" opens with "Mu" but is
        // left alone as a constellation. When the match ends the text, the index equals its size,
        // where a string yields a zero character. pos must not exceed the size, or compare throws.
        if (text.compare(pos, n, g.abbreviation) == 0 && !std::islower(static_cast<unsigned char>(text[pos + n]))) {
            pos += n;
            return g.spelled;
        }
    }
    return nullptr;
}

bool IsConstellationAbbreviation(const std::string& text) {
    // Only the shape is tested, not a list of constellations: "UMa" and "CVn" pass, and so would
    // "Abc".
    return text.size() == 3 && std::isupper(static_cast<unsigned char>(text[0])) &&
           std::isalpha(static_cast<unsigned char>(text[1])) && std::isalpha(static_cast<unsigned char>(text[2]));
}

}  // namespace

std::string StarDesignation(const std::string& name) {
    // The name is read as number, Greek letter, superscript and constellation, with blanks
    // optional: "21Alp And" becomes "21 Alpha And", and "Xi 2Cet" becomes "Xi2 Cet". A name that
    // does not fit is returned as it came, untrimmed.
    const std::string text = TrimBlanks(name);
    std::size_t pos = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    const std::string flamsteed = text.substr(0, pos);
    std::string letter;
    std::size_t rest = pos;
    if (const char* greek = GreekLetterAt(text, rest)) {
        letter = greek;
        while (rest < text.size() && text[rest] == ' ') ++rest;
        // A superscript that tells stars of one letter apart ("Xi 2" is Xi2).
        if (rest < text.size() && std::isdigit(static_cast<unsigned char>(text[rest]))) letter += text[rest++];
    }
    while (rest < text.size() && text[rest] == ' ') ++rest;
    std::string constellation = text.substr(rest);
    if (!IsConstellationAbbreviation(constellation)) {
        // "5 Tau": the three letters were the constellation, not the letter tau.
        if (!constellation.empty() || letter.empty() || flamsteed.empty()) return name;
        constellation = text.substr(pos);
        while (!constellation.empty() && constellation[0] == ' ') constellation.erase(0, 1);
        letter.clear();
        if (!IsConstellationAbbreviation(constellation)) return name;
    }
    if (flamsteed.empty() && letter.empty()) return name;
    std::string out = flamsteed;
    for (const std::string* part : {&letter, &constellation}) {
        if (part->empty()) continue;
        if (!out.empty()) out += ' ';
        out += *part;
    }
    return out;
}

std::string TrimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    // A text of blanks alone has no first character to keep; it must leave here, before the
    // positions are used in substr.
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool ClipField(char separator, const char*& cursor, std::string& out) {
    out.clear();
    if (cursor == nullptr || *cursor == 0) return false;
    const char* end = std::strchr(cursor, separator);
    // The last field has no separator, so the cursor stops on the closing zero and the next call
    // answers false. Empty fields count: "3;;7" gives "3", "" and "7". A separator at the very end
    // adds no further field.
    if (end == nullptr) {
        out.assign(cursor);
        cursor += out.size();
    } else {
        out.assign(cursor, end);
        cursor = end + 1;
    }
    return true;
}

std::int32_t ParseBlockNumber(const char* line) {
    // The value -10 stands for "not a number line", so -10 itself cannot serve as a block number.
    // Blanks also give -10, which is why callers trim first. An empty line passes the character
    // test but fails in sscanf, with the same result.
    if (line == nullptr) return -10;
    for (const char* p = line; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '-') return -10;
    int value = 0;
    if (std::sscanf(line, "%d", &value) != 1) return -10;
    return value;
}

bool CheckTextBlocks(const std::string& text, std::string& why) {
    // Every line must end in a newline, the last one too; that is how a file broken off within a
    // line is noticed. An empty file fails the same test.
    if (text.empty() || text.back() != '\n') {
        why = "cut short: its last line has no end";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    bool numbered = false;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the '\r' of a CR LF line end in place. It is dropped here, or the control
        // character test would refuse such a file.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (char c : line)
            if ((static_cast<unsigned char>(c) < 32 && c != '\t') || c == 127) {
                why = "line " + std::to_string(number) + " holds a control character";
                return false;
            }
        numbered = numbered || ParseBlockNumber(TrimBlanks(line).c_str()) != -10;
    }
    if (!numbered) {
        why = "it has no block number";
        return false;
    }
    return true;
}

bool ReadTextBlockFile(const char* path, std::string& text) {
    text.clear();
    if (path == nullptr) return false;
    std::string why;
    const UserFile::Status status = UserFile::Read(path, UserFile::kDefaultMaxBytes, text, &why);
    // A missing file is answered quietly, while an unreadable or damaged one is also reported. In
    // each failure text ends up empty, so a caller that ignores the result sees no partial
    // content.
    if (status == UserFile::Status::Missing) return false;
    if (status == UserFile::Status::Read && CheckTextBlocks(text, why)) return true;
    text.clear();
    UserFile::Tell(UserFile::DamagedInstallationText(path, why));
    return false;
}

void ReadTextBlock(const char* path, std::string& out, std::int32_t block) {
    out.clear();
    std::string text;
    if (!ReadTextBlockFile(path, text)) return;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        const std::string trimmed = TrimBlanks(line);
        const std::int32_t number = ParseBlockNumber(trimmed.c_str());
        if (!inside) {
            // Lines are skipped up to the block's number line, which is not copied itself. The
            // first block of that number wins, and if there is none, out stays empty.
            inside = number == block;
            continue;
        }
        // The next number line ends the block, so a text line of digits alone would cut it short.
        // The lines "12", "Moon near", "Spica", "13" give "Moon near Spica " for block 12, with a
        // blank after each line.
        if (number != -10) break;
        out += trimmed;
        out += ' ';
    }
}

bool ParseStarEntry(const char* entry, DiaryStar& star) {
    // The star is reset first, so fields missing at the end of a short entry keep their defaults
    // and nothing remains from an earlier parse. True means only that there was an entry, not that
    // it was complete.
    star = DiaryStar();
    if (entry == nullptr) return false;
    GMS ra{0, 0, 0.0f, '+'};
    GMS dec{0, 0, 0.0f, '+'};
    EachField(entry, 15, [&](int i, const std::string& field, const char* f) {
        switch (i) {
            case 0: CopyCut(star.name, sizeof star.name, StarDesignation(field)); break;
            case 1: star.kind = std::atoi(f); break;
            case 2: star.number = std::atoi(f); break;
            case 3: star.magnitude = static_cast<float>(std::atof(f)); break;
            case 4: ra.degrees = static_cast<short>(std::atoi(f)); break;
            case 5: ra.minutes = static_cast<short>(std::atoi(f)); break;
            case 6: ra.seconds = static_cast<float>(std::atof(f)); break;
            case 7: {
                // The sign is a field of its own, because the number 0 could not carry it. The
                // fields "-", "0", "30", "0" give half a degree south. An empty sign field counts
                // as '+'.
                const std::string t = TrimBlanks(field);
                dec.sign = t.empty() ? '+' : t[0];
                break;
            }
            case 8: dec.degrees = static_cast<short>(std::atoi(f)); break;
            case 9: dec.minutes = static_cast<short>(std::atoi(f)); break;
            case 10: dec.seconds = static_cast<float>(std::atof(f)); break;
            // The list gives yearly motions; the engine moves stars per Julian century.
            case 11: star.star.pmRA = std::atof(f) * kRadiansPerArcsecond * 100.0; break;
            case 12: star.star.pmDec = std::atof(f) * kRadiansPerArcsecond * 100.0; break;
            case 13: star.star.parallax = std::atof(f) * kRadiansPerArcsecond; break;
            case 14: star.star.radialVelocity = std::atof(f); break;
            default: break;
        }
    });
    star.star.ra = GMS2Rad(&ra, nullptr, 3);
    // Mode 0 reads no sign: a '-' (also with 0 degrees) is applied here.
    const char sign = dec.sign;
    dec.sign = '+';
    const double d = GMS2Rad(&dec, nullptr, 0);
    star.star.dec = sign == '-' ? -std::fabs(d) : d;
    return true;
}

bool ParseShowerEntry(const char* entry, DiaryShower& shower) {
    shower = DiaryShower();
    if (entry == nullptr) return false;
    GMS ra{0, 0, 0.0f, '+'};
    GMS dec{0, 0, 0.0f, '+'};
    EachField(entry, 12, [&](int i, const std::string& field, const char* f) {
        if (i == 0) {
            // The first field goes into a fixed array and may be cut, while the name in the second
            // is a string and is kept whole.
            CopyCut(shower.text, sizeof shower.text, field);
        } else if (i == 1) {
            shower.name = field;
        } else if (i <= 8) {
            // Fields 2 to 8 fill values[0] to values[6] as whole numbers; a field that does not
            // begin with a number gives 0.
            shower.values[i - 2] = static_cast<std::int16_t>(std::atoi(f));
        } else if (i == 9) {
            ra.degrees = static_cast<short>(std::atoi(f));
        } else if (i == 10) {
            ra.minutes = static_cast<short>(std::atoi(f));
        } else {
            // Unlike a star entry, a shower has sign and degrees in one field: "-16" is split into
            // 16 and '-'.
            const int degrees = std::atoi(f);
            dec.degrees = static_cast<short>(std::abs(degrees));
            dec.sign = degrees < 0 ? '-' : '+';
        }
    });
    shower.shower.radiantRA = GMS2Rad(&ra, nullptr, 3);
    // The angle is converted as a positive one and the sign applied to the result, as for the
    // stars, since mode 0 reads no sign. For -16 the call gets 16 degrees and the declination is
    // the negative of its answer.
    const GMS whole{dec.degrees, 0, 0.0f, '+'};
    const double d = GMS2Rad(&whole, nullptr, 0);
    shower.shower.radiantDec = dec.sign == '-' ? -d : d;
    return true;
}

}  // namespace QVGUI
