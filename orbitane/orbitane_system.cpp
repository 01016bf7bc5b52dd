// COrbitane: lifecycle, body table, plug-ins, time and observer.
//
// InitSys builds the table from the built-in rows and the plug-in libraries of the folder
// "EXT_DLL" beside the program; SetTime and UpdateSys move the instant and keep the
// time-dependent matrices (precession, nutation, ecliptic of date, galactic) within an hour of
// it; SetObserver places the observer in one of four frames of its carrying body.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <string>

#include "bodytable.h"
#include "de406.h"
#include "lunar.h"
#include "orbitane_internal.h"
#include "sat_jupiter.h"
#include "sat_mars.h"
#include "sat_neptune.h"
#include "sat_pluto.h"
#include "sat_saturn.h"
#include "sat_uranus.h"
#include "ss_object.h"

using namespace orbitane;

namespace {

// The galactic frame of the Hipparcos catalogue (ESA 1997, vol. 1, 1.5.3): north galactic pole
// at α 192.85948°, δ 27.12825° (equator J2000) and the north celestial pole at galactic
// longitude 122.93192°; radians.
constexpr double kGalPoleRA = 192.85948 * kExactRadiansPerDegree;
constexpr double kGalPoleDec = 27.12825 * kExactRadiansPerDegree;
constexpr double kGalNcpLongitude = 122.93192 * kExactRadiansPerDegree;
// SetTime: the time-dependent matrices are kept across moves below this many days.
constexpr double kTimeEpsilonDays = 1e-8;

void Trace(const char* text) { std::fputs(text, stderr); }

// Folder of the running program (from /proc/self/exe), with a trailing '/'; empty if unknown.
std::string ProgramFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string s(path, static_cast<size_t>(n));
  const size_t slash = s.rfind('/');
  return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

bool IsPluginName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  if (name.find(".DLL") != std::string::npos) return true;
  return name.size() >= 3 && name.compare(name.size() - 3, 3, ".SO") == 0;
}

void Transpose(const double* m, double* t) { Mtrans(m, t, 3, 3); }

// A plug-in file is handed to the loader only when it is a regular file holding a whole
// shared object of this machine's kind: the ELF header, the program headers, every segment
// they place in the file and the section headers lie inside it (a file cut short would make
// the loader touch pages past its end). Empty when it may be loaded, else the reason.
std::string PluginFileFault(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return "cannot be read";
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot be opened";
  std::string fault;
  struct stat opened;
  const std::uint64_t size = fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) ? std::uint64_t(opened.st_size) : 0;
  auto readAt = [&](std::uint64_t offset, void* to, std::size_t n) {
    return offset + n <= size && pread(fd, to, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
  };
  ElfW(Ehdr) header;
  if (!readAt(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    fault = "is not an ELF file";
  } else if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
             header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_type != ET_DYN) {
    fault = "is not a shared object of this machine";
  } else if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
             header.e_phoff > size || std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr)) > size - header.e_phoff) {
    fault = "has its program headers outside the file";
  } else if (header.e_shoff != 0 && (header.e_shoff > size || std::uint64_t(header.e_shnum) * header.e_shentsize >
                                                                    size - header.e_shoff)) {
    // The section headers come last in a shared object: outside, the file was cut short.
    fault = "is cut short (its section headers lie past its end)";
  } else {
    for (unsigned k = 0; k < header.e_phnum && fault.empty(); ++k) {
      ElfW(Phdr) segment;
      if (!readAt(header.e_phoff + std::uint64_t(k) * sizeof segment, &segment, sizeof segment)) {
        fault = "cannot be read";
      } else if (segment.p_filesz > 0 && (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)) {
        fault = "is cut short (a segment lies past its end)";
      }
    }
  }
  close(fd);
  return fault;
}

// A plug-in's physical values (radius, periods, flattening, GM): finite, and a GM never
// negative.
bool UsablePluginValues(const double* values) {
  for (int k = 0; k < 5; ++k)
    if (!std::isfinite(values[k])) return false;
  return values[4] >= 0.0;
}

}  // namespace

namespace orbitane {

bool IsStarLike(std::uint32_t kind) {
  return kind == kStar || kind == kGala || kind == kNebu || kind == kClst || kind == kDsnv || kind == kCnst ||
         kind == kUStr || kind == kUDso;
}

bool IsSolarSystemKind(std::uint32_t kind) {
  return kind == kPlnt || kind == kMoonKind || kind == kAstr || kind == kComt || kind == kScft || kind == kUAst ||
         kind == kUCmt || kind == kUSco || kind == kTle;
}

void RotationX(double angle, double* m) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double r[9] = {1, 0, 0, 0, c, s, 0, -s, c};
  std::memcpy(m, r, sizeof r);
}

void RotationZ(double angle, double* m) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double r[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  std::memcpy(m, r, sizeof r);
}

}  // namespace orbitane

std::int32_t RecordNumber(const unsigned char* bytes, int offset) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | bytes[offset + k];
  return static_cast<std::int32_t>(v);
}

float RecordFloat(const unsigned char* bytes, int offset) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | bytes[offset + k];
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

// ---- Construction ----

COrbitane::COrbitane() : m_slots(new (std::nothrow) Slots) {
  long day = 0;
  double fraction = 0.0;
  double nutation[9], eps0 = 0.0, deps = 0.0, dpsi = 0.0;
  Nutation(2451545, 0.0, nutation, &eps0, &deps, &dpsi);
  RotationX(eps0, m_eq2ecl2000);
  BJ('B', 1875, &day, &fraction);
  Precession(2451545, 0.0, day, fraction, m_eq2B1875, nullptr, nullptr, nullptr);
  for (double* m : {m_nutation, m_precession, m_date, m_eclDate, m_eq2eclDate, m_galactic, m_orbitFrame, m_topo,
                    m_bodyFixed, m_bodyRotation, m_bodyEquator})
    Identity(m);
}

COrbitane::~COrbitane() {
  for (auto& entry : m_table) delete entry.second;
  m_table.clear();
  for (void* handle : m_plugins) dlclose(handle);
  delete m_de406;
  for (SatTheory*& theory : m_theories) delete theory;
  delete m_tle;
  delete m_slots;
}

// ---- Body table ----

namespace {
// Slot of a planet or satellite in the table's index; -1 for any other identifier.
int IndexSlot(std::uint32_t kind, std::int32_t number, int planets) {
  if (kind == kPlnt && number >= 0 && number < planets) return number;
  if (kind == kMoonKind && number >= 301 && number <= 999) return planets + (number - 301);
  return -1;
}
}  // namespace

void COrbitane::AddToTable(const SSO_ID& id, SS_Object* body) {
  m_table[id] = body;
  const int slot = IndexSlot(id.kind, id.number, kIndexedPlanets);
  if (slot >= 0) m_indexed[slot] = body;
}

SS_Object* COrbitane::GetSS_Object(const SSO_ID& id) {
  const int slot = IndexSlot(id.kind, id.number, kIndexedPlanets);
  if (slot >= 0) return m_indexed[slot];
  // Other kinds (plug-in spacecraft) come in runs too (a place, its light-time passes).
  if (m_found && id.kind == m_foundKind && id.number == m_foundNumber) return m_found;
  const auto it = m_table.find(id);  // the order reads the kind and number only
  if (it == m_table.end()) return nullptr;
  m_foundKind = id.kind;
  m_foundNumber = id.number;
  m_found = it->second;
  return m_found;
}

bool COrbitane::CheckSSO(SSO_ID* id) { return id && GetSS_Object(*id) != nullptr; }

// ---- InitSys ----

bool COrbitane::InitSys(char* dataPath) {
  // Building the table allocates; running out of memory is a failure, not an exception.
  try {
    return BuildSystem(dataPath);
  } catch (...) {
    return false;
  }
}

bool COrbitane::BuildSystem(char* dataPath) {
  // 1. Satellite theories of Mars, Jupiter, Saturn, Uranus, Neptune and Pluto.
  for (int k = 0; k < 6; ++k) {
    if (m_theories[k]) continue;
    switch (k) {
      case 0: m_theories[k] = new (std::nothrow) MarsSatTheory; break;
      case 1: m_theories[k] = new (std::nothrow) JupiterSatTheory; break;
      case 2: m_theories[k] = new (std::nothrow) SaturnSatTheory; break;
      case 3: m_theories[k] = new (std::nothrow) UranusSatTheory; break;
      case 4: m_theories[k] = new (std::nothrow) NeptuneSatTheory; break;
      default: m_theories[k] = new (std::nothrow) PlutoSatTheory; break;
    }
    if (!m_theories[k]) return false;
  }

  // 2. DE406 files.
  if (dataPath && dataPath[0] != '\0' && !m_de406) {
    m_de406 = new (std::nothrow) DE406Reader;
    if (m_de406 && !m_de406->SetDataPath(dataPath)) {
      delete m_de406;
      m_de406 = nullptr;
    }
  }

  // Built once: a second InitSys keeps the table and the plug-ins it has.
  if (m_bodiesBuilt) return true;
  m_bodiesBuilt = true;

  // 3. Built-in bodies, each row naming the next.
  for (const BodyRow* row = BodyRowOf(kSunNumber); row; row = BodyRowAfter(row->number)) {
    const SSO_ID key(row->kind, row->number);
    SS_Object* parent = GetSS_Object(SSO_ID(row->parentKind, row->parentNumber));
    SS_Object* body;
    if (row->kind == kMoonKind)
      body = new SS_Moon(row->number, row->radius, row->orbitalPeriod, row->rotationPeriod, row->flattening, row->gm,
                         parent);
    else
      body = new SS_Planet(row->number, row->radius, row->orbitalPeriod, row->rotationPeriod, row->flattening,
                           row->gm, parent);
    body->magnitude = row->magnitude;
    body->rotation = row->rotation;
    if (row->kind == kPlnt || row->number == kMoonNumber) {
      body->de406 = m_de406;
      if (row->number == kMoonNumber) body->SetHook(MoonStateHook);
    } else {
      const int planet = row->number / 100;
      if (planet >= 4 && planet <= 9) body->satTheory = m_theories[planet - 4];
    }
    AddToTable(key, body);
  }

  // 4. Plug-in bodies.
  LoadPlugins();

  // 5. Default asteroid orbit (2000 June 5, 0h).
  m_defaultAsteroid = Elements{};
  DJ(&m_defaultAsteroid.epochDay, &m_defaultAsteroid.epochFraction, 2000, 6, 5, 0, 0, 0.0);
  m_defaultAsteroid.a = 1.4582862;
  m_defaultAsteroid.e = 0.22281396;
  m_defaultAsteroid.i = 0.18900050042127647;
  m_defaultAsteroid.omega = 5.312988244282195;
  m_defaultAsteroid.Omega = 3.1179141905069145;
  m_defaultAsteroid.M = 2.525874597219703;
  const SS_Object* sun = GetSS_Object(SSO_ID(kPlnt, kSunNumber));
  const double sunGM = sun ? sun->gm : 2.959122082855911e-4;
  m_defaultAsteroid.n = std::sqrt(sunGM / (m_defaultAsteroid.a * m_defaultAsteroid.a * m_defaultAsteroid.a));
  return true;
}

void COrbitane::LoadPlugins() {
  const std::string folder = ProgramFolder() + "EXT_DLL/";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    if (IsPluginName(entry->d_name)) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    const std::string fault = PluginFileFault(folder + name);
    if (!fault.empty()) {
      Trace(("plug-in " + name + " skipped: it " + fault + "\n").c_str());
      continue;
    }
    void* handle = dlopen((folder + name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) continue;
    auto init = reinterpret_cast<SSO_InitFunction>(dlsym(handle, "InitSS_Object"));
    if (!init) {
      dlclose(handle);
      continue;
    }
    m_plugins.push_back(handle);
    SSO_StateFunction position = nullptr;
    SSO_MagnitudeFunction magnitude = nullptr;
    SSO_RotationFunction rotation = nullptr;
    char flag = 1;
    std::uint32_t kind = 0, parentKind = 0;
    std::int32_t number = 0, parentNumber = 0;
    double values[5] = {};  // radius, orbital period, rotation period, flattening, GM
    int calls = 0;
    while (init(&flag, &kind, &number, &parentKind, &parentNumber, &values[0], &values[1], &values[2], &values[3],
                &values[4], &position, &magnitude, &rotation)) {
      if (UsablePluginValues(values)) {
        AddPluginBody(kind, number, parentKind, parentNumber, values, position, magnitude, rotation);
      } else {
        Trace(("InitSS_Object of " + name + ": body " + std::to_string(number) +
               " skipped (a value is not a finite number or its GM is negative)\n")
                  .c_str());
      }
      if (++calls >= kPluginCallLimit) {
        const std::string line = "InitSS_Object of " + name + " stopped after " + std::to_string(calls) + " bodies\n";
        Trace(line.c_str());
        break;
      }
    }
  }
}

void COrbitane::AddPluginBody(std::uint32_t kind, std::int32_t number, std::uint32_t parentKind,
                              std::int32_t parentNumber, const double* values, SSO_StateFunction position,
                              SSO_MagnitudeFunction magnitude, SSO_RotationFunction rotation) {
  if (SS_Object* body = GetSS_Object(SSO_ID(kind, number))) {
    double* fields[5] = {&body->radius, &body->orbitalPeriod, &body->rotationPeriod, &body->flattening, &body->gm};
    for (int k = 0; k < 5; ++k)
      if (values[k] != 0.0) *fields[k] = values[k];
    if (position) body->SetPositionFunction(position);
    if (magnitude) body->SetMagnitudeFunction(magnitude);
    if (rotation) body->SetRotationFunction(rotation);
    // A changed source must not answer from a state cached before it.
    body->ForgetStates();
    return;
  }
  SS_Object* body = nullptr;
  if (kind == kMoonKind) {
    body = new SS_Moon(number, values[0], values[1], values[2], values[3], values[4],
                       GetSS_Object(SSO_ID(parentKind, parentNumber)));
  } else if (kind == kPlnt) {
    body = new SS_Planet(number, values[0], values[1], values[2], values[3], values[4], nullptr);
  } else if (kind == kScft) {
    body = new SS_Spacecraft(number, 0.0, values[1], 0.0, 0.0, 0.0, GetSS_Object(SSO_ID(parentKind, parentNumber)));
    body->SetPositionFunction(position);
    AddToTable(SSO_ID(kind, number), body);
    return;
  } else {
    return;
  }
  body->SetPositionFunction(position);
  body->SetMagnitudeFunction(magnitude);
  body->SetRotationFunction(rotation);
  AddToTable(SSO_ID(kind, number), body);
}

// ---- Time ----

void COrbitane::SetTime(long day, double fraction) {
  if (!UsableInstant(day, fraction)) {
    // An instant outside the served range: every computation answers false until the next
    // usable instant (the matrices keep their last instant).
    m_day = 0;
    m_fraction = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  const long whole = static_cast<long>(std::trunc(static_cast<double>(day) + fraction));
  m_fraction = fraction + (static_cast<double>(day) - static_cast<double>(whole));
  m_day = whole;
  // The matrices belong to the instant itself (kept only across moves below 1e-8 day, which
  // turn them by under 1e-13 rad), so that no answer depends on the instants set before.
  if (!(std::fabs(static_cast<double>(m_day) + m_fraction - m_matrixTime) < kTimeEpsilonDays)) RecomputeMatrices();
}

void COrbitane::RecomputeMatrices() {
  Nutation(m_day, m_fraction, m_nutation, &m_meanObliquity, &m_nutObliquity, &m_nutLongitude);
  Precession(2451545, 0.0, m_day, m_fraction, m_precession, nullptr, nullptr, nullptr);
  SetDateMatrix();
  RotationX(m_meanObliquity + m_nutObliquity, m_eclDate);
  // The true ecliptic and equinox of date: the rotation by the true obliquity belongs on the
  // true equator (precession and nutation), whoever the observer is.
  double trueEquator[9];
  M3prod(m_nutation, m_precession, trueEquator);
  M3prod(m_eclDate, trueEquator, m_eq2eclDate);

  // Galactic frame: z towards the north galactic pole, x towards the centre, fixed by the
  // galactic longitude of the north celestial pole (the centre falls at α 266.40499°,
  // δ -28.93617°, J2000).
  const double pole[3] = {std::cos(kGalPoleDec) * std::cos(kGalPoleRA), std::cos(kGalPoleDec) * std::sin(kGalPoleRA),
                          std::sin(kGalPoleDec)};
  double towardsNcp[3] = {-pole[2] * pole[0], -pole[2] * pole[1], 1.0 - pole[2] * pole[2]};
  Vnorm(towardsNcp, towardsNcp, 3, nullptr);
  double side[3];
  Vprod(pole, towardsNcp, side);
  double centre[3], y[3];
  for (int k = 0; k < 3; ++k)
    centre[k] = std::cos(kGalNcpLongitude) * towardsNcp[k] - std::sin(kGalNcpLongitude) * side[k];
  Vprod(pole, centre, y);
  for (int k = 0; k < 3; ++k) {
    m_galactic[k] = centre[k];
    m_galactic[3 + k] = y[k];
    m_galactic[6 + k] = pole[k];
  }
  m_matrixTime = static_cast<double>(m_day) + m_fraction;
}

void COrbitane::SetDateMatrix() {
  m_dateMatrixWithNutation = m_observer.bodyKind == kPlnt && m_observer.bodyNumber == kEarthNumber;
  if (m_dateMatrixWithNutation)
    M3prod(m_nutation, m_precession, m_date);
  else
    std::memcpy(m_date, m_precession, sizeof m_date);
}

void COrbitane::UpdateSys(long day, double fraction) {
  SetTime(day, fraction);
  SetMtrxEq2K_PlEq(SSO_ID(m_observer.bodyKind, m_observer.bodyNumber));
  SetObserver(&m_observer);
}

// ---- Observer ----

bool COrbitane::SurfacePoint(const OBSERVER& obs, double* bodyFixed, double* geodetic) {
  const SS_Object* body = GetSS_Object(SSO_ID(obs.bodyKind, obs.bodyNumber));
  if (!body) return false;
  const double a = body->radius;
  const double f = body->flattening;
  const double e2 = f * (2.0 - f);
  const double phi = obs.latitude;
  const double cosPhi = std::cos(phi);
  // Geodetic latitude of the foot point; at the poles it equals the geocentric one.
  const double phiG = std::fabs(cosPhi) < 1e-15 ? phi : std::atan(std::tan(phi) / ((1.0 - f) * (1.0 - f)));
  *geodetic = phiG;
  const double rho = std::sqrt(a * a * (1.0 - e2) / (1.0 - e2 * cosPhi * cosPhi));
  const double h = obs.r * kKilometresPerAU;
  const double dPhi = phiG - phi;
  const double d = std::sqrt(h * h + 2.0 * h * rho * std::cos(dPhi) + rho * rho);
  const double psi = d > 0.0 ? phi + std::asin(std::clamp(std::sin(dPhi) * h / d, -1.0, 1.0)) : phi;
  bodyFixed[0] = d * std::cos(psi) * std::cos(obs.longitude) * kAUPerKilometre;
  bodyFixed[1] = d * std::cos(psi) * std::sin(obs.longitude) * kAUPerKilometre;
  bodyFixed[2] = d * std::sin(psi) * kAUPerKilometre;
  return true;
}

void COrbitane::SetObserver(OBSERVER* observer) {
  if (!observer || observer->mode < 0 || observer->mode > 3) return;
  OBSERVER obs = *observer;
  const bool bodyChanged = obs.bodyKind != m_observer.bodyKind || obs.bodyNumber != m_observer.bodyNumber;
  m_observer = obs;
  // The date matrix carries nutation only for an observer on the Earth; it follows the
  // carrying body at once.
  if (bodyChanged) SetDateMatrix();
  ApplyObserver(obs);
  observer->geodeticLatitude = m_observer.geodeticLatitude;
}

void COrbitane::ApplyObserver(const OBSERVER& obs) {
  const SSO_ID body(obs.bodyKind, obs.bodyNumber);
  double spherical[3] = {obs.r, obs.longitude, obs.latitude};
  double v[3];
  sfp1(spherical, v);
  double bodyState[6] = {};
  std::memset(m_observerOffset, 0, sizeof m_observerOffset);
  switch (obs.mode) {
    case 0: {
      double centralState[6] = {};
      GetVecCentre2K(body, 1, centralState);
      RNB_matrix(centralState, centralState + 3, m_orbitFrame);
      V3Mprod(v, m_orbitFrame, m_observerOffset);
      GetHelVec2K(body, 1, bodyState);
      for (int k = 0; k < 6; ++k) m_observerState[k] = bodyState[k] + (k < 3 ? m_observerOffset[k] : 0.0);
      break;
    }
    case 1:
      V3Mprod(v, m_bodyEquator, m_observerOffset);
      GetHelVec2K(body, 1, bodyState);
      for (int k = 0; k < 6; ++k) m_observerState[k] = bodyState[k] + (k < 3 ? m_observerOffset[k] : 0.0);
      break;
    case 2: {
      double fixed[3];
      double geodetic = obs.latitude;
      if (!SurfacePoint(obs, fixed, &geodetic)) {
        Identity(m_topo);
        Identity(m_bodyFixed);
        Trace("object has no Surface\n");
        std::memset(m_observerState, 0, sizeof m_observerState);
        GetHelVec2K(body, 1, m_observerState);
        break;
      }
      m_observer.geodeticLatitude = geodetic;
      GetMtrxPl_Eq(body, m_bodyFixed);
      // The horizon is that of the ellipsoid's normal: the geodetic latitude.
      OBSERVER normal = obs;
      normal.latitude = geodetic;
      GetMtrxTopo(&normal, m_topo);
      // Rotation about the body's pole: (-y, x, 0) k in the body-fixed frame.
      const SS_Object* carrier = GetSS_Object(body);
      const double k = carrier->rotationPeriod != 0.0 ? kTwoPiTruncated / carrier->rotationPeriod : 0.0;
      const double fixedVelocity[3] = {-fixed[1] * k, fixed[0] * k, 0.0};
      double ofDate[3], velocityOfDate[3];
      MV3prod(m_bodyFixed, fixed, ofDate);
      MV3prod(m_bodyFixed, fixedVelocity, velocityOfDate);
      V3Mprod(ofDate, m_date, m_observerOffset);
      V3Mprod(velocityOfDate, m_date, m_observerOffset + 3);
      GetHelVec2K(body, 1, bodyState);
      for (int j = 0; j < 6; ++j) m_observerState[j] = bodyState[j] + m_observerOffset[j];
      break;
    }
    default:  // 3: heliocentric point, ecliptic of date
      V3Mprod(v, m_eq2eclDate, m_observerOffset);
      std::memcpy(m_observerState, m_observerOffset, 3 * sizeof(double));
      std::memset(m_observerState + 3, 0, 3 * sizeof(double));
      break;
  }
  m_observerMode = obs.mode;
}

// ---- Snapshot ----

void COrbitane::SetT3(long day, double fraction) {
  UpdateSys(day, fraction);
  m_t3.day = m_day;
  m_t3.fraction = m_fraction;
  std::memcpy(m_t3.observerState, m_observerState, sizeof m_observerState);
  std::memcpy(m_t3.observerOffset, m_observerOffset, sizeof m_observerOffset);
}

namespace {
// The matrices of the snapshot, in one order for saving and restoring.
template <typename F>
void ForEachSnapshotMatrix(double (&m)[12][9], F&& visit) {
  for (int k = 0; k < 12; ++k) visit(m[k], k);
}
}  // namespace

void COrbitane::SaveT3Data() {
  double* const matrices[12] = {m_eq2ecl2000, m_nutation,  m_precession,   m_eq2eclDate,
                                m_galactic,    m_orbitFrame, m_topo,         m_bodyFixed,
                                m_bodyRotation, m_bodyEquator, m_eclDate,    m_date};
  m_t3.day = m_day;
  m_t3.fraction = m_fraction;
  m_t3.matrixTime = m_matrixTime;
  m_t3.dateWithNutation = m_dateMatrixWithNutation;
  m_t3.meanObliquity = m_meanObliquity;
  m_t3.nutObliquity = m_nutObliquity;
  m_t3.nutLongitude = m_nutLongitude;
  std::memcpy(m_t3.observerState, m_observerState, sizeof m_observerState);
  std::memcpy(m_t3.observerOffset, m_observerOffset, sizeof m_observerOffset);
  ForEachSnapshotMatrix(m_t3.m, [&](double* slot, int k) { std::memcpy(slot, matrices[k], 9 * sizeof(double)); });
}

void COrbitane::RestoreT3Data() {
  double* const matrices[12] = {m_eq2ecl2000, m_nutation,  m_precession,   m_eq2eclDate,
                                m_galactic,    m_orbitFrame, m_topo,         m_bodyFixed,
                                m_bodyRotation, m_bodyEquator, m_eclDate,    m_date};
  m_day = m_t3.day;
  m_fraction = m_t3.fraction;
  // The matrices restored belong to the snapshot's instant, and so does their time.
  m_matrixTime = m_t3.matrixTime;
  m_dateMatrixWithNutation = m_t3.dateWithNutation;
  m_meanObliquity = m_t3.meanObliquity;
  m_nutObliquity = m_t3.nutObliquity;
  m_nutLongitude = m_t3.nutLongitude;
  std::memcpy(m_observerState, m_t3.observerState, sizeof m_observerState);
  std::memcpy(m_observerOffset, m_t3.observerOffset, sizeof m_observerOffset);
  ForEachSnapshotMatrix(m_t3.m, [&](double* slot, int k) { std::memcpy(matrices[k], slot, 9 * sizeof(double)); });
}

void COrbitane::GetObserverVec2K(double* out) {
  if (out) std::memcpy(out, m_observerState, sizeof m_observerState);
}

void COrbitane::GetLocal2CelestialMtrx(double* out) {
  if (!out) return;
  double t[9];
  Transpose(m_bodyFixed, t);
  M3prod(m_topo, t, out);
}
