#!/usr/bin/python3
"""Builds the catalogue databases of the object information pages (".qdb", format in
platform/dabrisk/README.md) from the public star and deep-sky lists.

    make_catalogs.py <shared data folder> <output folder>

writes stars.qdb ('star'), galaxies.qdb ('gala'), clusters.qdb ('clst') and nebulae.qdb
('nebu') into the output folder (each through a temporary file renamed over the target).
"""
import gzip
import json
import os
import struct
import sys

F = {'U8': 1, 'I8': 2, 'U16': 3, 'I16': 4, 'U32': 5, 'I32': 6, 'F32': 7, 'F64': 8, 'Char': 9, 'Text': 10}
SIZE = {'U8': 1, 'I8': 1, 'U16': 2, 'I16': 2, 'U32': 4, 'I32': 4, 'F32': 4, 'F64': 8, 'Char': 1}
PACK = {'U8': '<B', 'I8': '<b', 'U16': '<H', 'I16': '<h', 'U32': '<I', 'I32': '<i', 'F32': '<f', 'F64': '<d'}
NONE = 999999.0
DEG = 3.141592653589793 / 180.0

GREEK = {'α': 'alpha', 'β': 'beta', 'γ': 'gamma', 'δ': 'delta', 'ε': 'epsilon', 'ζ': 'zeta', 'η': 'eta',
         'θ': 'theta', 'ι': 'iota', 'κ': 'kappa', 'λ': 'lambda', 'μ': 'mu', 'ν': 'nu', 'ξ': 'xi',
         'ο': 'omicron', 'π': 'pi', 'ρ': 'rho', 'σ': 'sigma', 'τ': 'tau', 'υ': 'upsilon', 'φ': 'phi',
         'χ': 'chi', 'ψ': 'psi', 'ω': 'omega'}


def cp1252(text):
    """The program's texts are Windows-1252: Greek letters are spelled, thin spaces become
    blanks, anything else outside the code page is dropped."""
    out = []
    for ch in text.replace('\u2009', ' ').replace('\u200e', ''):
        if ch in GREEK:
            out.append(GREEK[ch])
            continue
        try:
            ch.encode('cp1252')
            out.append(ch)
        except UnicodeEncodeError:
            if ch.isdigit():
                out.append(str(int(ch)))
    return ''.join(out).strip()


class Table:
    """A field table: (index, type, offset, size); Text fields carry their size."""

    def __init__(self, fields):
        self.fields = fields
        self.length = max(off + (size if t == 'Text' else SIZE[t]) for _, t, off, size in fields)

    def record(self, values):
        """values: field index -> value (absent when missing or None)."""
        data = bytearray(self.length)
        present = 0
        for index, t, off, size in self.fields:
            v = values.get(index)
            if v is None:
                continue
            present |= 1 << index
            if t == 'Text':
                raw = cp1252(v).encode('cp1252')[:size - 1]
                data[off:off + len(raw)] = raw
            elif t == 'Char':
                data[off] = ord(v[0]) & 0xFF
            else:
                data[off:off + SIZE[t]] = struct.pack(PACK[t], v)
        return bytes(data), present


def fourcc(code):
    return (ord(code[0]) << 24) | (ord(code[1]) << 16) | (ord(code[2]) << 8) | ord(code[3])


def write_db(path, kind, tables, records):
    """records: (number, table index, present mask, [5 names], bytes)."""
    records.sort(key=lambda r: r[0])
    out = bytearray(b'QVCATDB1')
    out += struct.pack('<III', fourcc(kind), len(tables), len(records))
    for t in tables:
        out += struct.pack('<I', len(t.fields))
        for index, ty, off, size in t.fields:
            out += struct.pack('<IIII', index, F[ty], off, size if ty == 'Text' else SIZE[ty])
    for number, table, present, names, data in records:
        out += struct.pack('<iIQ', number, table, present)
        for name in (names + [''] * 5)[:5]:
            raw = cp1252(name).encode('cp1252')[:255]
            out += bytes([len(raw)]) + raw
        out += struct.pack('<I', len(data)) + data
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(out)
    os.replace(tmp, path)


def num(text, default=None):
    try:
        v = float(str(text).strip())
        return v if v == v else default
    except ValueError:
        return default


# ---- stars: 145-byte records (the star pages read them at fixed offsets)

STAR = Table([(0, 'I32', 0, 0), (1, 'F64', 4, 0), (2, 'F64', 12, 0), (3, 'F32', 20, 0), (4, 'F32', 24, 0),
              (5, 'I16', 28, 0), (6, 'I16', 30, 0), (7, 'I32', 32, 0), (8, 'F32', 36, 0), (9, 'F32', 40, 0),
              (10, 'Text', 44, 14), (11, 'U8', 58, 0), (12, 'Text', 59, 10), (13, 'Text', 69, 11),
              (14, 'F32', 80, 0), (15, 'F32', 84, 0), (16, 'F64', 114, 0), (17, 'I32', 127, 0),
              (18, 'I16', 131, 0), (19, 'I16', 133, 0), (20, 'Text', 135, 10)])
assert STAR.length == 145

VAR_TYPES = {'D': 'duplicity', 'M': 'micro', 'P': 'periodic', 'R': 'colour', 'U': 'unsolved'}


def stars(data):
    hip_main = {}
    with gzip.open(os.path.join(data, 'stars/hipparcos/hip_main_v7_excerpt.dat.gz'), 'rt', encoding='latin-1') as f:
        for line in f:
            p = line.split('|')
            if len(p) > 76 and p[1].strip().isdigit():
                hip_main[int(p[1])] = p
    bsc = {}
    with open(os.path.join(data, 'stars/bsc5/catalog.dat'), encoding='latin-1') as f:
        for line in f:
            hd = line[25:31].strip()
            if hd.isdigit():
                bsc[int(hd)] = line
    with open(os.path.join(data, 'stars/d3-celestial/starnames.json'), encoding='utf-8') as f:
        names = json.load(f)
    records = []
    with open(os.path.join(data, 'stars/hipparcos/hip_mag8_d3celestial.csv'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or line.startswith('hip'):
                continue
            hip, ra, dec, vmag, bv = (line.strip().split(',') + [''] * 5)[:5]
            if not hip.isdigit() or num(ra) is None or num(dec) is None or num(vmag) is None:
                continue
            hip = int(hip)
            v = num(vmag)
            b = v + num(bv) if num(bv) is not None else None
            h = hip_main.get(hip)
            n = names.get(str(hip), {})
            values = {0: hip, 1: num(ra) * DEG, 2: num(dec) * DEG, 5: int(round(v * 100)),
                      6: int(round(b * 100)) if b is not None else 32767}
            pmra = pmdec = plx = NONE
            hd = -1
            sp = ''
            var_code, var_type, vmax, vmin, period = 0xFF, '', NONE, NONE, -1.0
            if h:
                plx = num(h[11], NONE)
                pmra = num(h[12], NONE)
                pmdec = num(h[13], NONE)
                hd = int(h[71]) if h[71].strip().isdigit() else -1
                sp = h[76].strip()
                kind = h[52].strip()
                if kind in VAR_TYPES:
                    var_code = 'DMPRU'.index(kind)
                    var_type = VAR_TYPES[kind]
                    vmax = num(h[49], NONE)
                    vmin = num(h[50], NONE)
                    period = num(h[51], -1.0)
            values.update({3: pmra, 4: pmdec, 9: plx, 10: sp, 11: var_code, 12: '', 13: var_type, 14: vmax,
                           15: vmin, 16: period, 17: hd, 8: NONE, 7: -1, 18: -1})
            bright = bsc.get(hd) if hd > 0 else None
            if bright:
                hr = bright[0:4].strip()
                values[7] = values[18] = int(hr) if hr.isdigit() else -1
                rv = bright[166:170].strip()
                values[8] = num(rv, NONE)
                if not sp:
                    values[10] = bright[127:147].strip()
                var_id = bright[51:60].strip()
                if var_id and var_code == 0xFF:
                    var_code = 5  # named variable without a Hipparcos class
                    values[11] = var_code
                if var_code != 0xFF:
                    values[12] = var_id
            con = n.get('c', '')
            flam = n.get('flam', '')
            values[19] = int(flam) if flam.isdigit() else -1
            if var_code != 0xFF and not values[12]:
                values[12] = (n.get('var', '') + ' ' + con).strip() if n.get('var') else 'HIP %d' % hip
            values[20] = con
            bayer = cp1252(n.get('bayer', ''))
            bayer = (bayer + ' ' + con) if bayer else ''
            flamsteed = (flam + ' ' + con) if flam else ''
            hip_name = 'HIP %d' % hip
            shown = cp1252(n.get('name', '')) or bayer or flamsteed or hip_name
            data_bytes, present = STAR.record(values)
            records.append((hip, 0, present, [shown, bayer, flamsteed, hip_name, 'HD %d' % hd if hd > 0 else ''],
                            data_bytes))
    return [STAR], records


# ---- deep-sky objects: number = catalogue byte << 24 | ordinal within the catalogue

GALAXY = Table([(0, 'I32', 0, 0), (1, 'F64', 4, 0), (2, 'F64', 12, 0), (3, 'Text', 20, 24), (4, 'F32', 44, 0),
                (5, 'F32', 48, 0), (6, 'F32', 52, 0), (7, 'I32', 56, 0)])
OPEN = Table([(0, 'I32', 0, 0), (1, 'F64', 4, 0), (2, 'F64', 12, 0), (3, 'I32', 20, 0), (5, 'F32', 24, 0),
              (6, 'Text', 28, 12), (7, 'F32', 40, 0), (8, 'U8', 44, 0), (9, 'U8', 45, 0), (10, 'Char', 46, 0),
              (11, 'Char', 47, 0), (12, 'I16', 48, 0), (13, 'F32', 50, 0), (15, 'F32', 54, 0)])
GLOBULAR = Table([(0, 'I32', 0, 0), (1, 'F64', 4, 0), (2, 'F64', 12, 0), (6, 'F32', 20, 0), (7, 'F32', 24, 0),
                  (8, 'F32', 28, 0), (9, 'F32', 32, 0), (10, 'F32', 36, 0), (11, 'F32', 40, 0),
                  (12, 'F32', 44, 0), (13, 'Text', 48, 8)])
BRIGHT = Table([(0, 'I32', 0, 0), (1, 'F64', 4, 0), (2, 'F64', 12, 0), (3, 'I16', 20, 0), (4, 'I16', 22, 0),
                (5, 'F32', 24, 0), (6, 'U8', 28, 0)])
PLANETARY = Table([(0, 'I32', 0, 0), (1, 'F64', 4, 0), (2, 'F64', 12, 0), (3, 'F32', 20, 0), (4, 'Text', 24, 16),
                   (12, 'F32', 40, 0), (13, 'F32', 44, 0), (14, 'F32', 48, 0), (15, 'F32', 52, 0),
                   (19, 'F32', 56, 0)])
LYNDS = Table([(0, 'I32', 0, 0), (1, 'F64', 4, 0), (2, 'F64', 12, 0), (4, 'F32', 20, 0), (5, 'U8', 24, 0),
               (6, 'I16', 25, 0)])
BARNARD = Table([(0, 'I32', 0, 0), (1, 'F64', 4, 0), (2, 'F64', 12, 0), (4, 'F32', 20, 0), (5, 'F32', 24, 0),
                 (6, 'Char', 28, 0)])

ROMAN = {'I': 1, 'II': 2, 'III': 3, 'IV': 4}


def trumpler(morph):
    """'II3m', 'I3rn': concentration I-IV, range 1-3, richness p/m/r, nebulosity n."""
    m = morph.strip()
    i = 0
    while i < len(m) and m[i] in 'IV':
        i += 1
    conc = ROMAN.get(m[:i])
    rest = m[i:]
    rng = int(rest[0]) if rest[:1] in ('1', '2', '3') else None
    rich = rest[1] if len(rest) > 1 and rest[1] in 'pmrPMR' else None
    neb = 'n' if rest.endswith('n') else None
    return conc, rng, rich, neb


def dimensions(dim):
    if not dim:
        return None, None
    parts = str(dim).split('x')
    a = num(parts[0])
    b = num(parts[1]) if len(parts) > 1 else a
    return a, b


def deep_sky(data):
    with open(os.path.join(data, 'deepsky/dsos.14.json'), encoding='utf-8') as f:
        dsos = json.load(f)['features']
    with open(os.path.join(data, 'deepsky/dsonames.json'), encoding='utf-8') as f:
        common = json.load(f)
    with open(os.path.join(data, 'deepsky/messier.json'), encoding='utf-8') as f:
        messier_alt = {x['properties'].get('desig', ''): x['properties'].get('alt', '')
                       for x in json.load(f)['features']}
    out = {'gala': [], 'clst': [], 'nebu': []}
    ordinal = {}
    for feature in dsos:
        p = feature['properties']
        t = p.get('type', '')
        ident = feature.get('id', '')
        desig = p.get('desig') or ident
        xy = feature['geometry']['coordinates']
        ra = (xy[0] % 360.0) * DEG
        dec = xy[1] * DEG
        mag = num(p.get('mag'))
        if mag is not None and mag >= 99:
            mag = None
        a, b = dimensions(p.get('dim'))
        morph = p.get('morph', '') or ''
        name = (common.get(ident) or {}).get('name', '') or messier_alt.get(ident, '')
        values = {1: ra, 2: dec}
        if t in ('g', 's', 's0', 'sd', 'i', 'e', 'gg'):
            kind, cat, table = 'gala', 61 if t == 'gg' else 60, 0
            values.update({3: morph or None, 4: a, 5: b, 6: mag})
        elif t in ('oc', 'sfr') and (t == 'oc' or trumpler(morph)[0]):
            conc, rng, rich, neb = trumpler(morph)
            kind, cat, table = 'clst', 41 if (neb or t == 'sfr') else 40, 0
            values.update({7: mag, 8: conc, 9: rng, 10: rich, 11: neb, 13: a})
        elif t == 'gc':
            kind, cat, table = 'clst', 50, 1
            values.update({7: mag, 11: a, 13: morph or None})
        elif t == 'pn':
            kind, cat, table = 'nebu', 20, 1
            values.update({3: mag, 12: a * 60 if a is not None else None})
        elif t == 'dn' and ident.startswith('B '):
            kind, cat, table = 'nebu', 31, 3
            values.update({4: a, 5: b})
        elif t == 'dn':
            kind, cat, table = 'nebu', 30, 2
            opacity = int(mag) if mag is not None and 1 <= mag <= 6 and mag == int(mag) else None
            values.update({4: a, 5: opacity})
        elif t == 'snr':
            kind, cat, table = 'nebu', 90, 4
            values.update({3: int(round(a)) if a is not None else None, 4: int(round(b)) if b is not None else None,
                           5: mag})
        elif t in ('bn', 'en', 'rn', 'sfr'):
            kind, cat, table = 'nebu', 10, 0
            parts = [x.strip() for x in morph.split(',')]
            brightness = int(parts[2]) if len(parts) == 3 and parts[2] in ('1', '2', '3', '4', '5', '6') else None
            values.update({3: int(round(a)) if a is not None else None, 4: int(round(b)) if b is not None else None,
                           5: mag, 6: brightness})
        else:
            continue
        for key in (3, 4):  # 16-bit sizes of a whole degree and more stay in range
            if kind == 'nebu' and cat in (10, 90) and values.get(key) is not None:
                values[key] = max(-32768, min(32767, values[key]))
        ordinal[cat] = ordinal.get(cat, 0) + 1
        number = (cat << 24) | ordinal[cat]
        values[0] = number
        layout = {'gala': [GALAXY], 'clst': [OPEN, GLOBULAR], 'nebu': [BRIGHT, PLANETARY, LYNDS, BARNARD, BRIGHT]}
        data_bytes, present = layout[kind][table].record(values)
        out[kind].append((number, table, present, [name or desig, desig, ident, name, ''], data_bytes))
    return out


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    data, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    tables, records = stars(data)
    write_db(os.path.join(folder, 'stars.qdb'), 'star', tables, records)
    ds = deep_sky(data)
    write_db(os.path.join(folder, 'galaxies.qdb'), 'gala', [GALAXY], ds['gala'])
    write_db(os.path.join(folder, 'clusters.qdb'), 'clst', [OPEN, GLOBULAR], ds['clst'])
    write_db(os.path.join(folder, 'nebulae.qdb'), 'nebu', [BRIGHT, PLANETARY, LYNDS, BARNARD, BRIGHT], ds['nebu'])
    return 0


if __name__ == '__main__':
    sys.exit(main())
