#!/usr/bin/python3
"""Writes the planet information file "Catalogs:Planets&Moons:Pl_info2.txt" of the object
information pages from public sources (run with Debian's python3; the result is committed):

  Debian `units` (/usr/share/units/definitions.units, "Planetary data from JPL's planet fact
      sheets"): sidereal and solar day lengths, orbital periods, the Sun's GM;
  Debian `python3-poliastro` (poliastro.constants): GM, equatorial, polar and mean radii;
  ../shared/data/satellites/mean_elements/ (JPL mean elements of the satellites): GM, mean
      radius, semi-major axis;
  ../shared/data/rotation/pck00008.tpc: the poles of the planets;
  tools/de405 (JPL DE405 as Debian ships it): the planets' orbit normals at J2000.

    make_pl_info2.py <shared data folder> <output file>

Every derived value is computed here from these, never typed.
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'de405'))

G = 6.67430e-11  # m^3 kg^-1 s^-2, the value in `units`
PLANETS = ['mercury', 'venus', 'earth', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune', 'pluto']
MOONS = ['Moon', 'Phobos', 'Deimos', 'Io', 'Europa', 'Ganymede', 'Callisto', 'Amalthea', 'Himalia', 'Elara', 'Pasiphae',
         'Sinope', 'Lysithea', 'Carme', 'Ananke', 'Leda', 'Thebe', 'Adrastea', 'Metis', 'Mimas', 'Enceladus', 'Tethys',
         'Dione', 'Rhea', 'Titan', 'Hyperion', 'Iapetus', 'Phoebe', 'Janus', 'Epimetheus', 'Helene', 'Telesto', 'Calypso',
         'Atlas', 'Prometheus', 'Pandora', 'Pan', 'Ariel', 'Umbriel', 'Titania', 'Oberon', 'Miranda', 'Cordelia', 'Ophelia',
         'Bianca', 'Cressida', 'Desdemona', 'Juliet', 'Portia', 'Rosalind', 'Belinda', 'Puck', 'Caliban', 'Sycorax',
         'Triton', 'Nereid', 'Naiad', 'Thalassa', 'Despina', 'Galatea', 'Larissa', 'Proteus', 'Charon']
MOON_NUMBERS = [301, 401, 402] + list(range(501, 517)) + list(range(601, 619)) + list(range(701, 718)) + \
    list(range(801, 809)) + [901]
UNITS_FILE = '/usr/share/units/definitions.units'


def units_values():
    """name -> value in hours (hr), days (day), km or seconds, from the definitions file."""
    out = {}
    factor = {'hr': 1.0, 'day': 1.0, 'km': 1.0, 's': 1.0, 'Gm': 1.0}
    with open(UNITS_FILE, encoding='utf-8') as f:
        for line in f:
            m = re.match(r'^(\w+)\s+([0-9.]+)\s*(hr|day|km|s)\b', line)
            if m:
                out[m.group(1)] = (float(m.group(2)), m.group(3))
                if 'Retrograde' in line:
                    out[m.group(1) + ':retrograde'] = (1.0, '')
            m = re.match(r'^(GMsun)\s+([0-9.]+)\s*km\^3', line)
            if m:
                out['GMsun'] = (float(m.group(2)), 'km3/s2')
    return out


def poliastro_values(planet):
    import poliastro.constants as c
    name = 'earth' if planet == 'earth' else planet
    gm = getattr(c, 'GM_' + name).to_value('m3 / s2')
    req = getattr(c, 'R_' + name).to_value('m')
    rpol = getattr(c, 'R_polar_' + name).to_value('m')
    rmean = getattr(c, 'R_mean_' + name).to_value('m')
    return gm, req, rpol, rmean


def poles(path):
    """NAIF id -> (RA, Dec) of the pole at J2000, degrees."""
    text = open(path, encoding='latin-1').read()
    out = {}
    for m in re.finditer(r'BODY(\d+)_POLE_RA\s*=\s*\(\s*([-0-9.]+)', text):
        body = int(m.group(1))
        d = re.search(r'BODY%d_POLE_DEC\s*=\s*\(\s*([-0-9.]+)' % body, text)
        if d:
            out[body] = (float(m.group(2)), float(d.group(1)))
    return out


def unit(v):
    n = math.sqrt(sum(x * x for x in v))
    return [x / n for x in v]


def satellites(path):
    out = {}
    with open(path, encoding='utf-8') as f:
        header = None
        for line in f:
            if line.startswith('#'):
                continue
            parts = line.rstrip('\n').split(',')
            if header is None:
                header = parts
                continue
            row = dict(zip(header, parts))
            out[row['name']] = row
    return out


def number(text):
    try:
        return float(text.replace('~', ''))
    except ValueError:
        return None


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    data, output = sys.argv[1], sys.argv[2]
    u = units_values()
    gm_sun = u['GMsun'][0] * 1e9  # m^3/s^2
    pole = poles(os.path.join(data, 'rotation/pck00008.tpc'))
    from de405 import DE405
    eph = DE405()
    lines = ['# Planet information of the object information pages, made by tools/objinfo_planet_info/make_pl_info2.py',
             '# from Debian units (JPL planet fact sheets), poliastro.constants, JPL satellite mean elements, pck00008',
             '# and DE405. Fields are separated by blanks; "?" is a value that is not known.',
             '# Planets: 1 number, 2 name, 3 GM (km^3/s^2), 4 mean radius (km), 5 polar radius (km), 6 Sun/planet',
             '#   mass ratio, 7 surface gravity (m/s^2), 8 mean density (g/cm^3), 9 equatorial radius (m), 10 inverse',
             '#   flattening (0: a sphere), 11 escape velocity (km/s), 12 sidereal rotation (hours), 13 obliquity of the',
             '#   axis to the orbit (degrees), 14 sunlight relative to the Earth (%), 15 semi-major axis (AU), 16 solar',
             '#   day (hours), 17 orbital period (days).',
             '# Moons: 1 number, 2 name, 3 planet, 4-6 greatest elongation from the planet seen from the Earth at the',
             '#   planet\'s mean opposition (degrees, minutes, seconds; ? for the Moon), 7 mass (kg), 8 surface gravity',
             '#   (m/s^2), 9 mean density (g/cm^3), 10 mean radius (km).']
    au_km = 149597870.7
    axis = {}
    for i, p in enumerate(PLANETS, 1):
        gm, req, rpol, rmean = poliastro_values(p)
        year = u[p + 'year'][0] if p != 'earth' else 365.256360417
        sidereal = u[p + 'day_sidereal'][0] if p != 'earth' else 86164.09054 / 3600.0
        solar = u[p + 'day_solar'][0]
        a_km = (gm_sun * 1e-9 * (year * 86400.0) ** 2 / (4 * math.pi ** 2)) ** (1.0 / 3.0)
        a_au = a_km / au_km
        axis[i] = a_au
        mass = gm / G
        density = mass / (4.0 / 3.0 * math.pi * rmean ** 3) / 1000.0
        flattening = req / (req - rpol) if req > rpol else 0.0
        gravity = gm / req ** 2
        escape = math.sqrt(2 * gm / req) / 1000.0
        ra, dec = pole[i * 100 + 99]
        spin = [math.cos(math.radians(dec)) * math.cos(math.radians(ra)),
                math.cos(math.radians(dec)) * math.sin(math.radians(ra)), math.sin(math.radians(dec))]
        body = 'emb' if p == 'earth' else p
        r, v = eph.state(2451545.0, body, center='sun')
        normal = unit([r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]])
        obliquity = math.degrees(math.acos(max(-1.0, min(1.0, sum(a * b for a, b in zip(spin, normal))))))
        # The pole of the tables is the one on the north side of the invariable plane; a body
        # that turns backwards (the fact sheets mark it) has its axis tilted beyond 90 degrees.
        if (p + 'day_sidereal:retrograde') in u:
            obliquity = 180.0 - obliquity
        sunlight = 0.0  # relative to the Earth: set below, once the Earth's axis is known
        lines.append('%d %s %.6f %.1f %.1f %.3f %.3f %.3f %.0f %.3f %.3f %.4f %.2f %.1f %.6f %.4f %.3f' % (
            i, p.capitalize(), gm * 1e-9, rmean / 1000.0, rpol / 1000.0, gm_sun / gm, gravity, density, req,
            flattening, escape, sidereal, obliquity, sunlight, a_au, solar, year))
    # Sunlight relative to the Earth needs the Earth's axis: recompute once it is known.
    fixed = []
    for line in lines:
        parts = line.split()
        if parts and parts[0].isdigit() and 1 <= int(parts[0]) <= 9:
            a_au = float(parts[14])
            parts[13] = '%.1f' % (100.0 * (axis[3] / a_au) ** 2)
            line = ' '.join(parts)
        fixed.append(line)
    lines = fixed
    sats = satellites(os.path.join(data, 'satellites/mean_elements/satellite_mean_elements.csv'))
    for n, name in zip(MOON_NUMBERS, MOONS):
        row = sats.get(name)
        if row is None:
            continue
        gm = number(row['gm_km3_s2'])
        radius = number(row['mean_radius_km'])
        a_km = number(row['a_km'])
        planet = n // 100
        if n == 301:
            elongation = ['?', '?', '?']
        else:
            distance_km = (axis[planet] - axis[3]) * au_km
            angle = math.degrees(math.atan2(a_km, distance_km))
            d = int(angle)
            m = int((angle - d) * 60)
            s = (angle - d - m / 60.0) * 3600.0
            elongation = [str(d), str(m), '%.1f' % s]
        if gm is not None and radius:
            mass = '%.4e' % (gm * 1e9 / G)
            gravity = '%.4f' % (gm * 1e9 / (radius * 1000.0) ** 2)
            density = '%.3f' % (gm * 1e9 / G / (4.0 / 3.0 * math.pi * (radius * 1000.0) ** 3) / 1000.0)
        else:
            mass = gravity = density = '?'
        lines.append('%d %s %d %s %s %s %s %s' % (n, name, planet, ' '.join(elongation), mass, gravity, density,
                                                 '%g' % radius if radius else '?'))
    tmp = output + '.tmp'
    with open(tmp, 'w', encoding='ascii') as f:
        f.write('\n'.join(lines) + '\n')
    os.replace(tmp, output)
    return 0


if __name__ == '__main__':
    sys.exit(main())
