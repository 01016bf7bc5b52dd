"""Reader of marble's placemark caches (Qt data stream, magic 0x31415926, version 13)."""
import struct


def _qstring(data, at):
    (n,) = struct.unpack_from(">I", data, at)
    at += 4
    if n == 0xFFFFFFFF:
        return "", at
    return data[at:at + n].decode("utf-16-be"), at + n


def read_cache(path):
    """The places of a cache: dicts of name, lon, lat (radians), alt, role, description,
    country, state, area, population."""
    data = open(path, "rb").read()
    magic, version = struct.unpack_from(">II", data, 0)
    if magic != 0x31415926 or version != 13:
        raise ValueError("%s: not a placemark cache of version 13" % path)
    at = 8
    places = []
    while at < len(data):
        place = {}
        place["name"], at = _qstring(data, at)
        place["lon"], place["lat"], place["alt"] = struct.unpack_from(">ddd", data, at)
        at += 24
        place["role"], at = _qstring(data, at)
        place["description"], at = _qstring(data, at)
        place["country"], at = _qstring(data, at)
        place["state"], at = _qstring(data, at)
        place["area"], place["population"] = struct.unpack_from(">dq", data, at)
        at += 16 + 3
        places.append(place)
    return places
