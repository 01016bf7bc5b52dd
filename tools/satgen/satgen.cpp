// orbitane_satgen: writes the C++ tables of Orbitane's natural-satellite theories from the
// published data files.
//
//   orbitane_satgen SATELLITES_DIR OUTPUT.cpp
//
// SATELLITES_DIR is the shared data folder satellites/ with mars_lainey2007/,
// galilean_meeus44/, tass17/, gust86/ and mean_elements/. The output defines the tables
// declared in orbitane/theories/sat_tables.h. Every count and field read from a file is
// checked; a malformed file stops the build with a message naming the file and line.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  throw Failure(file + ":" + std::to_string(line) + ": " + what);
}

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line) {
    if (c == ',') {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// A number of a data file: Fortran 'D' exponents accepted, a leading '~' (approximate)
// dropped; an empty field gives `empty`.
double Num(const std::string& text, const std::string& file, int line, double empty = NAN) {
  std::string s;
  for (char c : text) {
    if (c == 'D' || c == 'd') c = 'E';
    if (c != ' ' && c != '~' && c != '\t') s += c;
  }
  if (s.empty()) {
    if (std::isnan(empty)) Fail(file, line, "empty number");
    return empty;
  }
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0') Fail(file, line, "not a number: '" + text + "'");
  return v;
}

int Int(const std::string& text, const std::string& file, int line) {
  double v = Num(text, file, line);
  if (v != std::floor(v) || std::fabs(v) > 1e6) Fail(file, line, "not an integer: '" + text + "'");
  return static_cast<int>(v);
}

// Reads the data rows of a CSV file: comment lines ('#') and the header are skipped; the
// header's column names are returned in `header`.
std::vector<std::pair<int, std::vector<std::string>>> ReadCsv(const std::string& path,
                                                             std::vector<std::string>& header) {
  std::ifstream in(path);
  if (!in) Fail(path, 0, "cannot open");
  std::vector<std::pair<int, std::vector<std::string>>> rows;
  std::string line;
  int n = 0;
  header.clear();
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#' || line == "\r") continue;
    auto f = SplitCsv(line);
    if (header.empty()) {
      header = f;
      continue;
    }
    if (f.size() != header.size()) Fail(path, n, "wrong number of fields");
    rows.emplace_back(n, f);
  }
  if (header.empty()) Fail(path, n, "no header");
  return rows;
}

int Column(const std::vector<std::string>& header, const std::string& name, const std::string& path) {
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return static_cast<int>(i);
  Fail(path, 0, "no column " + name);
}

std::string D(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// ---- MarsSat ----
void WriteMars(const std::string& dir, std::ostream& out) {
  std::vector<std::string> h;
  const std::string series = dir + "/mars_lainey2007/marssat_v1_0_series.csv";
  auto rows = ReadCsv(series, h);
  const int cSat = Column(h, "sat", series), cEl = Column(h, "element", series),
            cAmp = Column(h, "amplitude", series), cPer = Column(h, "period_days", series),
            cPh = Column(h, "phase_rad", series);
  std::map<std::string, int> elements{{"a", 0}, {"L", 1}, {"z", 2}, {"zeta", 3}};
  int counts[2][4] = {};
  out << "const MarsSatTerm kMarsSatTerms[] = {\n";
  for (auto& [ln, f] : rows) {
    int sat = Int(f[cSat], series, ln);
    auto el = elements.find(f[cEl]);
    if (sat < 1 || sat > 2 || el == elements.end()) Fail(series, ln, "bad satellite or element");
    double period = Num(f[cPer], series, ln);
    double freq = period == 0.0 ? 0.0 : 2.0 * M_PI / period;
    out << "  {" << sat << ", " << el->second << ", " << D(Num(f[cAmp], series, ln)) << ", " << D(freq)
        << ", " << D(Num(f[cPh], series, ln)) << "},\n";
    ++counts[sat - 1][el->second];
  }
  out << "};\nconst int kMarsSatTermCount = " << rows.size() << ";\n";

  const std::string consts = dir + "/mars_lainey2007/marssat_v1_0_constants.csv";
  auto crows = ReadCsv(consts, h);
  if (crows.size() != 2) Fail(consts, 0, "expected two satellites");
  const int kSat = Column(h, "sat", consts), kRate = Column(h, "Lrate_rad_per_day", consts),
            kAcc = Column(h, "Lacc_rad_per_day2", consts), kMu = Column(h, "MU_solar_masses", consts);
  const char* countCols[4] = {"n_terms_a", "n_terms_L", "n_terms_z", "n_terms_zeta"};
  out << "const MarsSatConstants kMarsSatConstants[2] = {\n";
  for (int s = 0; s < 2; ++s) {
    auto& [ln, f] = crows[s];
    if (Int(f[kSat], consts, ln) != s + 1) Fail(consts, ln, "satellites out of order");
    for (int e = 0; e < 4; ++e)
      if (Int(f[Column(h, countCols[e], consts)], consts, ln) != counts[s][e])
        Fail(consts, ln, std::string("term count differs from the series file: ") + countCols[e]);
    out << "  {" << D(Num(f[kRate], consts, ln)) << ", " << D(Num(f[kAcc], consts, ln)) << ", "
        << D(Num(f[kMu], consts, ln)) << "},\n";
  }
  out << "};\n";
  // The pole line: "# pole: ome0_deg=..., ainc0_deg=..., dome_deg_per_century=..., dainc_deg_per_century=..."
  std::ifstream in(consts);
  std::string line;
  std::map<std::string, double> pole;
  int ln = 0;
  while (std::getline(in, line)) {
    ++ln;
    if (line.rfind("# pole:", 0) != 0) continue;
    std::string rest = line.substr(7);
    for (auto& item : SplitCsv(rest)) {
      auto eq = item.find('=');
      if (eq == std::string::npos) Fail(consts, ln, "bad pole item");
      std::string key;
      for (char c : item.substr(0, eq))
        if (c != ' ') key += c;
      pole[key] = Num(item.substr(eq + 1), consts, ln);
    }
  }
  for (const char* k : {"ome0_deg", "ainc0_deg", "dome_deg_per_century", "dainc_deg_per_century"})
    if (!pole.count(k)) Fail(consts, 0, std::string("pole value missing: ") + k);
  out << "const double kMarsPoleNode0Deg = " << D(pole["ome0_deg"]) << ";\n"
      << "const double kMarsPoleIncl0Deg = " << D(pole["ainc0_deg"]) << ";\n"
      << "const double kMarsPoleNodeRate = " << D(pole["dome_deg_per_century"]) << ";\n"
      << "const double kMarsPoleInclRate = " << D(pole["dainc_deg_per_century"]) << ";\n\n";
}

// ---- Meeus chapter 44 ----
void WriteMeeus(const std::string& dir, std::ostream& out) {
  std::vector<std::string> h;
  const std::string consts = dir + "/galilean_meeus44/meeus_ch44_constants.csv";
  auto crows = ReadCsv(consts, h);
  const char* symbols[] = {"l1",  "l2",  "l3",  "l4",  "pi1", "pi2", "pi3", "pi4", "om1",
                           "om2", "om3", "om4", "psi", "G",   "Gp",  "PI",  "PHIlam"};
  std::map<std::string, std::pair<double, double>> values;
  for (auto& [ln, f] : crows)
    values[f[0]] = {Num(f[1], consts, ln), Num(f[2], consts, ln)};
  out << "const Meeus44Linear kMeeus44Symbols[kMeeus44SymbolCount] = {\n";
  for (const char* s : symbols) {
    auto it = values.find(s);
    if (it == values.end()) Fail(consts, 0, std::string("symbol missing: ") + s);
    out << "  {" << D(it->second.first) << ", " << D(it->second.second) << "},  // " << s << "\n";
  }
  out << "};\n";

  const std::string terms = dir + "/galilean_meeus44/meeus_ch44_terms.csv";
  auto rows = ReadCsv(terms, h);
  const char* mults[] = {"l1", "l2", "l3", "l4", "pi1", "pi2", "pi3", "pi4", "om1", "om2", "om3", "om4",
                         "psi", "G", "Gp", "PI", "PHIlam", "L1", "L2", "L3", "L4", "S1", "S2", "S3"};
  int cm[24];
  for (int i = 0; i < 24; ++i) cm[i] = Column(h, mults[i], terms);
  const int cMoon = Column(h, "moon", terms), cQ = Column(h, "quantity", terms), cT = Column(h, "trig", terms),
            cA = Column(h, "amp", terms), cC = Column(h, "const_deg", terms);
  std::map<std::string, int> quantities{{"Sigma_lon_deg", 0}, {"tanB", 1}, {"R_rel", 2}};
  out << "const Meeus44Term kMeeus44Terms[] = {\n";
  for (auto& [ln, f] : rows) {
    int moon = Int(f[cMoon], terms, ln);
    auto q = quantities.find(f[cQ]);
    if (moon < 1 || moon > 4 || q == quantities.end()) Fail(terms, ln, "bad moon or quantity");
    if (f[cT] != "sin" && f[cT] != "cos") Fail(terms, ln, "bad trig");
    out << "  {" << moon << ", " << q->second << ", " << (f[cT] == "cos" ? 1 : 0) << ", "
        << D(Num(f[cA], terms, ln)) << ", " << D(Num(f[cC], terms, ln)) << ", {";
    for (int i = 0; i < 24; ++i) {
      double m = Num(f[cm[i]], terms, ln);
      if (m < -100 || m > 100) Fail(terms, ln, "multiplier out of range");
      out << (i ? "," : "") << D(m);
    }
    out << "}},\n";
  }
  out << "};\nconst int kMeeus44TermCount = " << rows.size() << ";\n\n";
}

// ---- TASS 1.7 ----
struct TassReader {
  std::string path;
  std::vector<std::string> lines;
  size_t pos = 0;
  std::vector<std::string> Next() {
    if (pos >= lines.size()) Fail(path, static_cast<int>(pos), "unexpected end of file");
    std::istringstream s(lines[pos++]);
    std::vector<std::string> f;
    std::string w;
    while (s >> w) f.push_back(w);
    return f;
  }
  int Line() const { return static_cast<int>(pos); }
};

void WriteTass(const std::string& dir, std::ostream& out) {
  TassReader r;
  r.path = dir + "/tass17/redtass7.dat";
  std::ifstream in(r.path);
  if (!in) Fail(r.path, 0, "cannot open");
  std::string line;
  while (std::getline(in, line)) r.lines.push_back(line);

  auto one = [&](size_t count) {
    auto f = r.Next();
    if (f.size() != count) Fail(r.path, r.Line(), "expected " + std::to_string(count) + " values");
    std::vector<double> v;
    for (auto& s : f) v.push_back(Num(s, r.path, r.Line()));
    return v;
  };
  double gk = one(1)[0];
  double tas = one(1)[0];
  auto aiaOma = one(2);
  auto tam = one(9);
  auto am = one(9);

  struct Term {
    double amp, phase, freq;
    int ik[8];
  };
  std::vector<Term> all;
  struct Series {
    int first = -1, count = 0, critical = 0;
    double c0 = 0, c1 = 0;
  };
  Series series[8][4];

  auto readTerms = [&](Series& s, bool withIk) {
    s.first = static_cast<int>(all.size());
    bool critical = true;
    for (;;) {
      auto f = r.Next();
      if (f.empty()) Fail(r.path, r.Line(), "empty line in a series");
      int nt = Int(f[0], r.path, r.Line());
      if (nt == 9999) break;
      if (nt == 9998) {
        if (!critical) Fail(r.path, r.Line(), "second 9998 in a series");
        critical = false;
        s.critical = s.count;
        continue;
      }
      if (f.size() != (withIk ? 12u : 4u)) Fail(r.path, r.Line(), "bad term line");
      Term t{Num(f[1], r.path, r.Line()), Num(f[2], r.path, r.Line()), Num(f[3], r.path, r.Line()), {}};
      for (int j = 0; j < 8; ++j) {
        t.ik[j] = withIk ? Int(f[4 + j], r.path, r.Line()) : 0;
        if (t.ik[j] < -100 || t.ik[j] > 100) Fail(r.path, r.Line(), "multiplier out of range");
      }
      all.push_back(t);
      ++s.count;
    }
  };

  bool hyperionDone = false;
  double hypT0 = 0, hypAmm = 0;
  while (r.pos < r.lines.size()) {
    auto f = r.Next();
    if (f.empty()) continue;
    if (f.size() != 2) Fail(r.path, r.Line(), "expected a block header 'IS IEQ'");
    int is = Int(f[0], r.path, r.Line()), ieq = Int(f[1], r.path, r.Line());
    if (is == 7 && ieq == 0) {
      if (hyperionDone) Fail(r.path, r.Line(), "second Hyperion block");
      hyperionDone = true;
      hypT0 = one(1)[0];
      hypAmm = one(1)[0];
      for (int k = 0; k < 4; ++k) {
        double countValue = one(1)[0];
        int count = static_cast<int>(countValue);
        if (count != countValue) Fail(r.path, r.Line(), "term count is not an integer");
        if (count <= 0 || count > 10000) Fail(r.path, r.Line(), "bad Hyperion term count");
        Series& s = series[6][k];
        if (k < 2) s.c0 = one(1)[0];
        s.first = static_cast<int>(all.size());
        s.count = count;
        for (int i = 0; i < count; ++i) {
          auto v = one(3);
          all.push_back(Term{v[0], v[1], v[2], {}});
        }
      }
      continue;
    }
    if (is < 1 || is > 8 || is == 7 || ieq < 1 || ieq > 4) Fail(r.path, r.Line(), "bad block header");
    Series& s = series[is - 1][ieq - 1];
    if (s.first >= 0) Fail(r.path, r.Line(), "block given twice");
    if (ieq == 2) {
      auto g = r.Next();
      if (g.size() != 3 || Int(g[0], r.path, r.Line()) != 0) Fail(r.path, r.Line(), "expected '0 AL0 AN0'");
      s.c0 = Num(g[1], r.path, r.Line());
      s.c1 = Num(g[2], r.path, r.Line());
    }
    readTerms(s, true);
  }
  if (!hyperionDone) Fail(r.path, 0, "no Hyperion block");
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 4; ++k)
      if (series[i][k].first < 0) Fail(r.path, 0, "series missing for satellite " + std::to_string(i + 1));

  out << "const TassTerm kTassTerms[] = {\n";
  for (auto& t : all) {
    out << "  {" << D(t.amp) << ", " << D(t.phase) << ", " << D(t.freq) << ", {";
    for (int j = 0; j < 8; ++j) out << (j ? "," : "") << t.ik[j];
    out << "}},\n";
  }
  out << "};\nconst int kTassTermCount = " << all.size() << ";\n";
  out << "const TassSeries kTassSeries[8][4] = {\n";
  for (int i = 0; i < 8; ++i) {
    out << "  {";
    for (int k = 0; k < 4; ++k) {
      auto& s = series[i][k];
      out << "{" << s.first << ", " << s.count << ", " << s.critical << ", " << D(s.c0) << ", " << D(s.c1) << "}"
          << (k < 3 ? ", " : "");
    }
    out << "},\n";
  }
  out << "};\n";
  out << "const double kTassGk = " << D(gk) << ";\n"
      << "const double kTassInvMassSaturn = " << D(tas) << ";\n"
      << "const double kTassEquatorInclDeg = " << D(aiaOma[0]) << ";\n"
      << "const double kTassEquatorNodeDeg = " << D(aiaOma[1]) << ";\n";
  out << "const double kTassInvMass[9] = {";
  for (int i = 0; i < 9; ++i) out << (i ? ", " : "") << D(tam[i]);
  out << "};\nconst double kTassMeanMotion[9] = {";
  for (int i = 0; i < 9; ++i) out << (i ? ", " : "") << D(am[i]);
  out << "};\n";
  out << "const double kTassHyperionEpochJd = " << D(hypT0) << ";\n"
      << "const double kTassHyperionMeanMotion = " << D(hypAmm) << ";\n\n";
}

// ---- GUST86 ----
void WriteGust86(const std::string& dir, std::ostream& out) {
  std::vector<std::string> h;
  const std::string series = dir + "/gust86/gust86_series.csv";
  auto rows = ReadCsv(series, h);
  const char* mults[] = {"AN1", "AN2", "AN3", "AN4", "AN5", "AE1", "AE2", "AE3",
                         "AE4", "AE5", "AI1", "AI2", "AI3", "AI4", "AI5"};
  int cm[15];
  for (int i = 0; i < 15; ++i) cm[i] = Column(h, mults[i], series);
  const int cSat = Column(h, "sat", series), cEl = Column(h, "element", series), cK = Column(h, "kind", series),
            cC = Column(h, "coef_1e-6", series);
  std::map<std::string, int> elements{{"N", 0}, {"L", 1}, {"K", 2}, {"H", 3}, {"Q", 4}, {"P", 5}};
  std::map<std::string, int> kinds{{"const", 0}, {"t", 1}, {"cos", 2}, {"sin", 3}};
  out << "const Gust86Term kGust86Terms[] = {\n";
  for (auto& [ln, f] : rows) {
    int sat = Int(f[cSat], series, ln);
    auto el = elements.find(f[cEl]);
    auto kind = kinds.find(f[cK]);
    if (sat < 1 || sat > 5 || el == elements.end() || kind == kinds.end()) Fail(series, ln, "bad row");
    out << "  {" << sat << ", " << el->second << ", " << kind->second << ", " << D(Num(f[cC], series, ln) * 1e-6)
        << ", {";
    for (int i = 0; i < 15; ++i) {
      int m = Int(f[cm[i]], series, ln);
      if (m < -100 || m > 100) Fail(series, ln, "multiplier out of range");
      out << (i ? "," : "") << m;
    }
    out << "}},\n";
  }
  out << "};\nconst int kGust86TermCount = " << rows.size() << ";\n";

  const std::string consts = dir + "/gust86/gust86_constants.csv";
  auto crows = ReadCsv(consts, h);
  if (crows.size() != 5) Fail(consts, 0, "expected five satellites");
  const char* cols[] = {"FQN_rad_per_day", "FQE_deg_per_yr", "FQI_deg_per_yr", "PHN_rad",
                        "PHE_rad",         "PHI_rad",        "GMS_km3_s2"};
  out << "const Gust86Satellite kGust86Satellites[5] = {\n";
  for (int s = 0; s < 5; ++s) {
    auto& [ln, f] = crows[s];
    if (Int(f[Column(h, "sat", consts)], consts, ln) != s + 1) Fail(consts, ln, "satellites out of order");
    out << "  {";
    for (int c = 0; c < 7; ++c) out << (c ? ", " : "") << D(Num(f[Column(h, cols[c], consts)], consts, ln));
    out << "},\n";
  }
  out << "};\n";

  const std::string frame = dir + "/gust86/gust86_frame.csv";
  auto frows = ReadCsv(frame, h);
  std::map<std::string, double> fv;
  for (auto& [ln, f] : frows) fv[f[0]] = Num(f[1], frame, ln);
  for (const char* k : {"GMSU", "ALF_pole_RA_B1950", "DEL_pole_Dec_B1950", "T0_epoch"})
    if (!fv.count(k)) Fail(frame, 0, std::string("missing ") + k);
  if (fv["T0_epoch"] != 2444239.5) Fail(frame, 0, "unexpected epoch");
  out << "const double kGust86Gmsu = " << D(fv["GMSU"]) << ";\n"
      << "const double kGust86PoleRaDeg = " << D(fv["ALF_pole_RA_B1950"]) << ";\n"
      << "const double kGust86PoleDecDeg = " << D(fv["DEL_pole_Dec_B1950"]) << ";\n\n";
}

// ---- JPL mean elements ----
void WriteMeanElements(const std::string& dir, std::ostream& out) {
  std::vector<std::string> h;
  const std::string path = dir + "/mean_elements/satellite_mean_elements.csv";
  auto rows = ReadCsv(path, h);
  auto col = [&](const char* n) { return Column(h, n, path); };
  const int cId = col("id"), cParent = col("parent"), cEpoch = col("epoch_jd"), cPlane = col("ref_plane"),
            cRa = col("laplace_pole_ra_deg"), cDec = col("laplace_pole_dec_deg"), cA = col("a_km"), cE = col("e"),
            cI = col("i_deg"), cNode = col("node_deg"), cW = col("w_deg"), cM = col("M_deg"),
            cN = col("n_deg_per_day"), cPn = col("nodal_period_yr"), cPw = col("apsidal_period_yr"),
            cGm = col("gm_km3_s2");
  std::map<std::string, int> planes{{"LAPLACE", 0}, {"ECLIPTIC", 1}, {"EQUATORIAL", 2}};
  out << "const SatMeanElements kSatMeanElements[] = {\n";
  for (auto& [ln, f] : rows) {
    auto plane = planes.find(f[cPlane]);
    if (plane == planes.end()) Fail(path, ln, "unknown reference plane");
    double e = Num(f[cE], path, ln), a = Num(f[cA], path, ln);
    if (!(a > 0) || !(e >= 0)) Fail(path, ln, "bad a or e");
    out << "  {" << Quote(f[cId]) << ", " << Quote(f[cParent]) << ", " << D(Num(f[cEpoch], path, ln)) << ", "
        << plane->second << ", " << D(Num(f[cRa], path, ln, 0.0)) << ", " << D(Num(f[cDec], path, ln, 0.0)) << ", "
        << D(a) << ", " << D(e) << ", " << D(Num(f[cI], path, ln)) << ", " << D(Num(f[cNode], path, ln)) << ", "
        << D(Num(f[cW], path, ln)) << ", " << D(Num(f[cM], path, ln)) << ", " << D(Num(f[cN], path, ln)) << ", "
        << D(Num(f[cPn], path, ln, 0.0)) << ", " << D(Num(f[cPw], path, ln, 0.0)) << ", "
        << D(Num(f[cGm], path, ln, 0.0)) << "},\n";
  }
  out << "};\nconst int kSatMeanElementsCount = " << rows.size() << ";\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orbitane_satgen SATELLITES_DIR OUTPUT.cpp\n");
    return 2;
  }
  try {
    std::ostringstream out;
    out << "// Generated by orbitane_satgen from " << argv[1] << "; do not edit.\n"
        << "#include \"sat_tables.h\"\n\nnamespace orbitane::sat {\n\n";
    WriteMars(argv[1], out);
    WriteMeeus(argv[1], out);
    WriteTass(argv[1], out);
    WriteGust86(argv[1], out);
    WriteMeanElements(argv[1], out);
    out << "\n}  // namespace orbitane::sat\n";
    std::ofstream file(argv[2]);
    file << out.str();
    if (!file) throw Failure(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orbitane_satgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
