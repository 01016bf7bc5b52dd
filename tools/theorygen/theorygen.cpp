// orbitane_theorygen: turns the published series of Orbitane's theories into C++ tables.
//
//   orbitane_theorygen vsop87 DIR OUT.cpp   VSOP87A.mer ... VSOP87A.nep (CDS VI/81) of DIR
//   orbitane_theorygen lunar  DIR OUT.cpp   the truncated ELP 2000-82B tables (CSV) of DIR
//   orbitane_theorygen pluto  FILE OUT.cpp  Meeus, Astronomical Algorithms ch. 37, Table 37.A
//
// Numbers are copied as the source prints them (the compiler rounds the decimal text), in the
// source's term order. Every record is checked: a malformed line, a count that does not match
// its header or a value out of range stops the tool with a message and exit status 1, so a
// damaged data file fails the build instead of giving a wrong table.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "orbitane_theorygen: %s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A decimal number as text: optional sign, digits, at most one point, optionally an exponent.
// The text is kept so the table holds exactly the printed value.
bool IsDecimal(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno != 0) return false;
  return v == v && v < std::numeric_limits<double>::infinity() &&
         v > -std::numeric_limits<double>::infinity();
}

// "+1.5" and ".5" are valid C++ once normalised; keep a leading digit for readability.
std::string Literal(const std::string& s) {
  const std::string t = !s.empty() && s[0] == '+' ? s.substr(1) : s;
  if (!t.empty() && t[0] == '.') return "0" + t;
  if (t.size() > 1 && t[0] == '-' && t[1] == '.') return "-0" + t.substr(1);
  return t;
}

long ParseInt(const std::string& text, const std::string& where, long lo, long hi) {
  std::string s = Trim(text);
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || end != s.c_str() + s.size() || errno != 0) Fail(where, "not an integer: '" + s + "'");
  if (v < lo || v > hi) Fail(where, "integer out of range: " + s);
  return v;
}

std::string Field(const std::string& line, size_t firstCol, size_t lastCol) {  // 1-based columns
  if (line.size() < firstCol) return std::string();
  return line.substr(firstCol - 1, lastCol - firstCol + 1);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot open");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (in.bad()) Fail(path, "read error");
  return lines;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) Fail(path, "cannot write");
}

// ---- VSOP87 version A ----

// Header record (VSOP87 notice): version code col. 18, body col. 23-29, coordinate col. 42,
// power of time col. 60, term count col. 61-67. Term record: A col. 80-97, B col. 98-111,
// C col. 112-131.
int GenerateVsop87(const std::string& dir, const std::string& outPath) {
  static const char* const kFiles[8] = {"mer", "ven", "ear", "mar", "jup", "sat", "ura", "nep"};
  static const char* const kNames[8] = {"MERCURY", "VENUS", "EARTH", "MARS",
                                        "JUPITER", "SATURN", "URANUS", "NEPTUNE"};
  std::ostringstream terms;
  std::ostringstream series;
  long offset = 0;
  for (int body = 0; body < 8; ++body) {
    const std::string path = dir + "/VSOP87A." + kFiles[body];
    const std::vector<std::string> lines = ReadLines(path);
    long counts[3][6];
    long starts[3][6];
    bool seen[3][6] = {};
    size_t i = 0;
    while (i < lines.size()) {
      const std::string& h = lines[i];
      const std::string where = path + ":" + std::to_string(i + 1);
      if (Trim(h).empty()) {
        ++i;
        continue;
      }
      if (h.find("VSOP87") == std::string::npos) Fail(where, "expected a header record");
      if (ParseInt(Field(h, 18, 18), where, 0, 9) != 1) Fail(where, "not version A");
      if (Trim(Field(h, 23, 29)) != kNames[body]) Fail(where, "body is not " + std::string(kNames[body]));
      const long ic = ParseInt(Field(h, 42, 42), where, 1, 3) - 1;
      const long it = ParseInt(Field(h, 60, 60), where, 0, 5);
      const long n = ParseInt(Field(h, 61, 67), where, 0, 100000);
      if (seen[ic][it]) Fail(where, "series given twice");
      seen[ic][it] = true;
      counts[ic][it] = n;
      starts[ic][it] = offset;
      ++i;
      for (long k = 0; k < n; ++k, ++i) {
        const std::string tw = path + ":" + std::to_string(i + 1);
        if (i >= lines.size()) Fail(tw, "file ends inside a series");
        const std::string& t = lines[i];
        if (ParseInt(Field(t, 2, 2), tw, 0, 9) != 1 || ParseInt(Field(t, 4, 4), tw, 1, 3) != ic + 1 ||
            ParseInt(Field(t, 5, 5), tw, 0, 5) != it || ParseInt(Field(t, 6, 10), tw, 1, 100000) != k + 1)
          Fail(tw, "term record does not belong to its series");
        const std::string a = Trim(Field(t, 80, 97));
        const std::string b = Trim(Field(t, 98, 111));
        const std::string c = Trim(Field(t, 112, 131));
        if (!IsDecimal(a) || !IsDecimal(b) || !IsDecimal(c)) Fail(tw, "malformed A, B or C");
        if (std::strtod(a.c_str(), nullptr) < 0.0) Fail(tw, "negative amplitude");
        terms << "{" << Literal(a) << "," << Literal(b) << "," << Literal(c) << "},\n";
        ++offset;
      }
    }
    series << "{";
    for (int ic = 0; ic < 3; ++ic) {
      series << "{";
      for (int it = 0; it < 6; ++it) {
        if (!seen[ic][it]) {
          counts[ic][it] = 0;
          starts[ic][it] = offset;
        }
        series << "{kTerms+" << starts[ic][it] << "," << counts[ic][it] << "}" << (it < 5 ? "," : "");
      }
      series << "}" << (ic < 2 ? "," : "");
    }
    series << "}" << (body < 7 ? ",\n" : "\n");
  }
  if (offset == 0) Fail(dir, "no terms");
  std::ostringstream out;
  out << "// Generated by orbitane_theorygen from VSOP87A.* (Bretagnon & Francou 1988, CDS VI/81).\n"
         "// Do not edit: the build writes it again from the data files.\n"
         "#include \"vsop87.h\"\n\n"
         "namespace {\n"
         "// A (AU), B (rad), C (rad per Julian millennium), in the order of the data files.\n"
         "const Vsop87Term kTerms[" << offset << "] = {\n" << terms.str() << "};\n"
         "}  // namespace\n\n"
         "const long kVsop87TermCount = " << offset << ";\n\n"
         "const Vsop87Series kVsop87Series[8][3][6] = {\n" << series.str() << "};\n";
  WriteFile(outPath, out.str());
  return 0;
}

// ---- CSV tables (lunar series, Pluto) ----

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<size_t> lineNumbers;
};

std::vector<std::string> SplitComma(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) out.push_back(Trim(cell));
  if (!line.empty() && line.back() == ',') out.push_back(std::string());
  return out;
}

CsvTable ReadCsv(const std::string& path, const std::vector<std::string>& expectedHeader) {
  CsvTable table;
  const std::vector<std::string> lines = ReadLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells = SplitComma(line);
    const std::string where = path + ":" + std::to_string(i + 1);
    if (table.header.empty()) {
      if (cells != expectedHeader) Fail(where, "unexpected column names");
      table.header = cells;
      continue;
    }
    if (cells.size() != expectedHeader.size()) Fail(where, "wrong number of columns");
    for (const std::string& c : cells)
      if (!IsDecimal(c)) Fail(where, "not a number: '" + c + "'");
    table.rows.push_back(cells);
    table.lineNumbers.push_back(i + 1);
  }
  if (table.header.empty()) Fail(path, "no header line");
  if (table.rows.empty()) Fail(path, "no rows");
  for (size_t r = 0; r < table.rows.size(); ++r)
    if (ParseInt(table.rows[r][0], path + ":" + std::to_string(table.lineNumbers[r]), 1, 100000) !=
        static_cast<long>(r + 1))
      Fail(path + ":" + std::to_string(table.lineNumbers[r]), "rows are not numbered 1, 2, ...");
  return table;
}

std::string Multipliers(const CsvTable& t, size_t r, size_t first, size_t count, const std::string& path) {
  std::string s = "{";
  for (size_t k = 0; k < count; ++k) {
    const long m = ParseInt(t.rows[r][first + k], path + ":" + std::to_string(t.lineNumbers[r]), -32768, 32767);
    s += std::to_string(m) + (k + 1 < count ? "," : "");
  }
  return s + "}";
}

int GenerateLunar(const std::string& dir, const std::string& outPath) {
  static const char* const kCoordinates[3] = {"longitude", "latitude", "distance"};
  static const char* const kNames[3] = {"Longitude", "Latitude", "Distance"};
  std::ostringstream out;
  out << "// Generated by orbitane_theorygen from the truncated ELP 2000-82B tables\n"
         "// (Chapront-Touze & Chapront 1983, 1988; truncation of F. Mignard 2019).\n"
         "// Do not edit: the build writes it again from the data files.\n"
         "// The array sizes are declared in lunar.h, so a table of another length does not compile.\n"
         "#include \"lunar.h\"\n\n";
  for (int c = 0; c < 3; ++c) {
    const std::string path = dir + "/main_" + kCoordinates[c] + ".csv";
    const CsvTable t = ReadCsv(path, {"n", "iD", "il1", "il", "iF", "A"});
    out << "// " << kCoordinates[c] << ": multipliers of D, l', l, F; amplitude ("
        << (c == 2 ? "km, cosine" : "arcsec, sine") << ")\n"
        << "const LunarMainTerm kLunarMain" << kNames[c] << "[" << t.rows.size() << "] = {\n";
    for (size_t r = 0; r < t.rows.size(); ++r)
      out << "{" << Multipliers(t, r, 1, 4, path) << "," << Literal(t.rows[r][5]) << "},\n";
    out << "};\n";
  }
  const std::vector<std::string> pertHeader = {"n", "Me", "V", "T", "Ma", "J", "S", "U", "N", "lam",
                                               "D", "l1", "l", "F", "phase_deg", "A"};
  for (int c = 0; c < 3; ++c) {
    for (int p = 0; p < 3; ++p) {
      const std::string path = dir + "/pert_" + kCoordinates[c] + "_T" + std::to_string(p) + ".csv";
      const CsvTable t = ReadCsv(path, pertHeader);
      out << "// " << kCoordinates[c] << " x T^" << p
          << ": multipliers of Me V T Ma J S U N zeta D l' l F; phase (deg); amplitude ("
          << (c == 2 ? "km" : "arcsec") << ")\n"
          << "const LunarPerturbationTerm kLunarPerturbation" << kNames[c] << "T" << p << "["
          << t.rows.size() << "] = {\n";
      for (size_t r = 0; r < t.rows.size(); ++r)
        out << "{" << Multipliers(t, r, 1, 13, path) << "," << Literal(t.rows[r][14]) << ","
            << Literal(t.rows[r][15]) << "},\n";
      out << "};\n";
    }
  }
  WriteFile(outPath, out.str());
  return 0;
}

int GeneratePluto(const std::string& path, const std::string& outPath) {
  const CsvTable t = ReadCsv(path, {"n", "i_J", "j_S", "k_P", "lon_A_deg", "lon_B_deg", "lat_A_deg",
                                    "lat_B_deg", "r_A_au", "r_B_au"});
  std::ostringstream out;
  out << "// Generated by orbitane_theorygen from Meeus, Astronomical Algorithms (2nd ed.), Table 37.A.\n"
         "// Do not edit: the build writes it again from the data file.\n"
         "// The array size is declared in pluto.h, so a table of another length does not compile.\n"
         "#include \"pluto.h\"\n\n"
         "// multipliers of J, S, P; longitude A, B (deg); latitude A, B (deg); radius A, B (AU)\n"
         "const PlutoTerm kPlutoTerms[" << t.rows.size() << "] = {\n";
  for (size_t r = 0; r < t.rows.size(); ++r) {
    out << "{" << Multipliers(t, r, 1, 3, path);
    for (size_t k = 4; k < 10; ++k) out << "," << Literal(t.rows[r][k]);
    out << "},\n";
  }
  out << "};\n";
  WriteFile(outPath, out.str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: orbitane_theorygen vsop87|lunar|pluto SOURCE OUT.cpp\n");
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "vsop87") return GenerateVsop87(argv[2], argv[3]);
  if (mode == "lunar") return GenerateLunar(argv[2], argv[3]);
  if (mode == "pluto") return GeneratePluto(argv[2], argv[3]);
  std::fprintf(stderr, "orbitane_theorygen: unknown table kind '%s'\n", argv[1]);
  return 2;
}
