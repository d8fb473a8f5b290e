#!/usr/bin/env python3
"""Writes the text sources of the distribution dictionaries from the EPSG Geodetic Parameter Dataset.

    generate-dictionaries.py REGISTRY.db OWN-FOLDER OUTPUT-FOLDER

REGISTRY.db is the dataset as an SQLite database (Debian's proj-data installs one as proj.db); only its tables of
facts are read. OWN-FOLDER (data/own) holds the definitions that are ours rather than the registry's, and those
whose key names predate the registry: they are written first and their EPSG numbers are not generated again.
OUTPUT-FOLDER (data/dictionaries) receives coordsys.txt, datums.txt, ellipsoids.txt, transformations.txt,
vertical.txt, categories.txt, names.tsv and left-out.tsv. The output depends on nothing but the two inputs.
"""

import collections
import math
import re
import sqlite3
import sys
import unicodedata
from pathlib import Path

WGS84_DATUM = 6326
GREENWICH = 8901

# Metres per unit for the registry's units of length, by the names of the engine's units table.
LINEAR_UNITS = {
    9001: "METER", 9002: "IFoot", 9003: "Foot", 9005: "ClarkeFoot", 9031: "GermanMeter", 9036: "Kilometer",
    9039: "ClarkeLink", 9040: "SearsYard", 9041: "SearsFoot", 9042: "SearsChain", 9062: "BenoitChain",
    9084: "IndianYard", 9085: "IndianYd37", 9086: "IndianYd62", 9087: "IndianYd75", 9080: "IndianFoot",
    9081: "IndianFt37", 9082: "IndianFt62", 9083: "IndianFt75", 9094: "GoldCoastFoot", 9096: "IYard",
    9097: "IntnlChain", 9098: "IntnlLink", 9300: "BrFootTrunc", 9301: "BrChainTrunc", 9302: "BrLinkTrunc",
    9033: "GunterChain", 9034: "GunterLink", 9038: "ClarkeChain", 9043: "SearsLink", 9063: "BenoitLink",
}
ANGULAR_UNITS = {9102: "DEGREE", 9122: "DEGREE", 9105: "Grad", 9101: "Radian"}

# The transverse Mercator conversions of the UTM zones: north 16001 to 16060, south 16101 to 16160.
def utm_zone(conversion_code):
    if 16001 <= conversion_code <= 16060:
        return conversion_code - 16000, 1
    if 16101 <= conversion_code <= 16160:
        return conversion_code - 16100, -1
    return None


class LeftOut(Exception):
    """An object that the dictionaries cannot hold, and why."""


def ascii_of(text):
    return unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()


def compact(text):
    return re.sub(r"[^A-Za-z0-9/]+", "", ascii_of(text))


def key_of(name, code, limit=23):
    """The key rule: the name's letters, digits and slashes, cut to fit, then '~' and the EPSG number."""
    suffix = "~%d" % code
    stem = compact(name)[: limit - len(suffix)] or "EPSG"
    if not re.match(r"[0-9]*[A-Za-z_]", stem):
        stem = "E" + stem[: limit - len(suffix) - 1]
    return stem + suffix


def text_field(text, size):
    """A text that fits a record's field of that size, terminator included."""
    text = ascii_of(text).replace("\n", " ").strip()
    return text if len(text) < size else text[: size - 4].rstrip() + "..."


def number(value):
    if value == int(value) and abs(value) < 1e15:
        return str(int(value))
    return repr(float(value))


def block(head, fields):
    lines = ["[%s]" % head]
    lines += ["%s = %s" % (name, value) for name, value in fields if value is not None and value != ""]
    return "\n".join(lines) + "\n"


def sexagesimal_to_degrees(value):
    """The registry's D.MMSSsss unit."""
    sign = -1 if value < 0 else 1
    text = "%.10f" % abs(value)
    whole, fraction = text.split(".")
    minutes = int(fraction[:2])
    seconds = float(fraction[2:4] + "." + fraction[4:])
    return sign * (int(whole) + minutes / 60 + seconds / 3600)


class Registry:
    def __init__(self, path):
        self.db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        self.units = {code: (kind, factor) for code, kind, factor in self.db.execute(
            "select code, type, conv_factor from unit_of_measure where auth_name = 'EPSG'")}
        self.extents = {code: (name, south, north, west, east) for code, name, south, north, west, east in
                        self.db.execute("select code, name, south_lat, north_lat, west_lon, east_lon from extent "
                                        "where auth_name = 'EPSG'")}
        self.usages = {}
        for table, code, extent in self.db.execute(
                "select object_table_name, object_code, extent_code from usage where "
                "object_auth_name = 'EPSG' and extent_auth_name = 'EPSG' order by rowid"):
            self.usages.setdefault((table, int(code)), []).append(int(extent))
        self.esri = {}
        for table, code, name in self.db.execute(
                "select table_name, code, alt_name from alias_name where auth_name = 'EPSG' and source = 'ESRI' "
                "order by rowid"):
            self.esri.setdefault((table, int(code)), []).append(name)

    def rows(self, sql, *args):
        return self.db.execute(sql, args).fetchall()

    def angle(self, value, unit):
        if unit == 9110:
            return sexagesimal_to_degrees(value)
        kind, factor = self.units[unit]
        if kind != "angle":
            raise LeftOut("an angle in a unit of %s" % kind)
        return value * factor * 180 / math.pi

    def length(self, value, unit):
        kind, factor = self.units[unit]
        if kind != "length":
            raise LeftOut("a length in a unit of %s" % kind)
        return value * factor

    def extent(self, table, code, centre=None):
        """West, south, east, north over all the object's areas of use; None when there is none. The longitudes run
        eastwards from west, so that an area across the antimeridian has its east beyond 180. An area all around the
        earth runs from 180 degrees west of the centre to 180 east of it, -180 to 180 without one."""
        boxes = [self.extents[e] for e in self.usages.get((table, code), []) if e in self.extents]
        if not boxes:
            return None
        spans = [(b[3], b[4] + 360 if b[3] > b[4] else b[4]) for b in boxes]

        def from_(start):
            shifted = [(w + 360, e + 360) if w < start else (w, e) for w, e in spans]
            return start, max(e for _, e in shifted)

        west, east = min((from_(w) for w, _ in spans), key=lambda span: (span[1] - span[0], span[0]))
        if east - west >= 360:
            west = -180 if centre is None else centre - 180
            east = west + 360
        elif west >= 180:
            west, east = west - 360, east - 360
        return (west, min(b[1] for b in boxes), east, max(b[2] for b in boxes))

    def region(self, table, code):
        """The country or region of the object's first area of use."""
        areas = self.usages.get((table, code), [])
        if not areas:
            return "World"
        name = ascii_of(self.extents[areas[0]][0])
        if name.startswith(("World", "To be specified")) or "deg" in name or re.search(r"\d", name.split(" - ")[0]):
            return "World"
        return re.sub(r"[^A-Za-z0-9 ()'.,-]", "", name.split(" - ")[0]).strip() or "World"


def variant_of(name):
    """The registry numbers the transformations between the same two systems: "DHDN to WGS 84 (4)"."""
    found = re.search(r"\((\d+)\)$", name)
    return int(found.group(1)) if found else None


def extent_text(box):
    return " ".join(number(round(v, 9)) for v in box) if box else None


def ogc_datum_name(name):
    """The spelling of datum names by WKT1 writers: blanks and punctuation become underscores."""
    return re.sub(r"_+", "_", re.sub(r"[^A-Za-z0-9]", "_", ascii_of(name))).strip("_")


class Own:
    """The hand-written definitions: their text, and the EPSG numbers that they take, by kind."""

    def __init__(self, folder):
        self.folder = folder
        self.codes = {}
        for path in sorted(folder.glob("*.txt")):
            head = None
            for line in path.read_text().splitlines():
                line = line.strip()
                if line.startswith("[") and line.endswith("]"):
                    head = line[1:-1]
                elif head and line.startswith("epsg"):
                    kind, _, key = head.rpartition(" ")
                    self.codes[(path.stem, kind, int(line.split("=")[1]))] = key

    def text(self, name):
        path = self.folder / name
        return path.read_text() if path.exists() else ""

    def key(self, file, code, kind=""):
        return self.codes.get((file, kind, code))


# How the registry's projection methods fill the engine's definitions. Each takes the parameters (by EPSG
# parameter code; angles in degrees, longitudes from Greenwich, lengths in the system's unit) and gives the
# projection key and the fields.
def tm_like(key):
    return lambda p: (key, {"parameters": [p[8802]], "origin-longitude": p[8802], "origin-latitude": p[8801],
                            "scale-reduction": p[8805], "false-easting": p[8806], "false-northing": p[8807]})


def one_parallel_lambert(p):
    return "LM1SP", {"origin-longitude": p[8802], "origin-latitude": p[8801], "scale-reduction": p[8805],
                     "false-easting": p[8806], "false-northing": p[8807]}


def two_parallel(key, extra=()):
    def fill(p):
        first, second = p[8823], p[8824]
        return key, {"parameters": [max(first, second), min(first, second)] + [p[code] for code in extra],
                     "origin-longitude": p[8822], "origin-latitude": p[8821], "false-easting": p[8826],
                     "false-northing": p[8827]}
    return fill


def natural_origin(key, slots=(), scale=False):
    def fill(p):
        fields = {"origin-longitude": p[8802], "origin-latitude": p.get(8801, 0.0), "false-easting": p[8806],
                  "false-northing": p[8807]}
        if slots:
            fields["parameters"] = [p[code] if code else 0.0 for code in slots]
        if scale:
            fields["scale-reduction"] = p[8805]
        return key, fields
    return fill


def polar_standard_parallel(p):
    return "PSTEROSL", {"parameters": [p[8832]], "origin-longitude": p[8833],
                        "origin-latitude": 90.0 if p[8832] > 0 else -90.0, "false-easting": p[8806],
                        "false-northing": p[8807]}


def polar_origin(p):
    if abs(abs(p[8801]) - 90) > 1e-9:
        raise LeftOut("a polar stereographic origin off the pole")
    return natural_origin("PSTERO", scale=True)(p)


def mercator_a(p):
    if abs(p.get(8801, 0.0)) > 1e-12:
        raise LeftOut("a Mercator origin off the equator")
    return natural_origin("MRCATK", slots=(8802,), scale=True)(p)


def mercator_b(p):
    return "MRCAT", {"parameters": [p[8802], p[8823]], "origin-longitude": p[8802], "false-easting": p[8806],
                     "false-northing": p[8807]}


def hotine(variant):
    def fill(p, ellipsoid):
        latitude, longitude, azimuth, skew = p[8811], p[8812], p[8813], p[8814]
        fields = {"origin-longitude": longitude, "origin-latitude": latitude, "scale-reduction": p[8815]}
        if variant == "B":
            fields["false-easting"], fields["false-northing"] = p[8816], p[8817]
        else:
            fields["false-easting"], fields["false-northing"] = p[8806], p[8807]
        if abs(abs(azimuth) - 90) < 1e-4 and variant == "B":
            # The cylinder touches along the parallel of the centre; with a scale it is the general oblique form.
            if abs(p[8815] - 1) <= 1e-12:
                return "SWISS", fields
            fields["parameters"] = [latitude]
            return "OBQCYL", fields
        fields["parameters"] = [longitude, latitude, azimuth]
        computed = skew_angle(ellipsoid, latitude, azimuth)
        if same_direction(skew, computed):
            return ("RSKEW" if variant == "A" else "RSKEWC"), fields
        if variant == "A" and same_direction(skew, azimuth):
            return "HOM1XY", fields
        if variant == "B":
            fields["parameters"] = [longitude, latitude, skew]
            raise LeftOut("a rectified grid angle of its own")
        raise LeftOut("a rectified grid angle of its own")
    fill.needs_ellipsoid = True
    return fill


def same_direction(a, b):
    return abs(math.remainder(a - b, 360)) <= 1e-5


def skew_angle(ellipsoid, latitude, azimuth):
    e2 = ellipsoid["e2"]
    phi = math.radians(latitude)
    d = math.sqrt(1 - e2 + e2 * math.cos(phi) ** 4) / (math.cos(phi) * math.sqrt(1 - e2 * math.sin(phi) ** 2))
    value = math.sin(math.radians(azimuth)) / max(d, 1.0)
    return math.degrees(math.asin(max(-1.0, min(1.0, value))))


def krovak(p, ellipsoid):
    """The engine's Krovak takes the oblique pole as an ellipsoidal latitude."""
    e2, e = ellipsoid["e2"], math.sqrt(ellipsoid["e2"])
    phi0 = math.radians(p[8811])
    b = math.sqrt(1 + e2 * math.cos(phi0) ** 4 / (1 - e2))
    chi0 = math.asin(math.sin(phi0) / b)

    def iso(phi):
        return math.tan(math.pi / 4 + phi / 2) * ((1 - e * math.sin(phi)) / (1 + e * math.sin(phi))) ** (e / 2)

    k = math.tan(math.pi / 4 + chi0 / 2) / iso(phi0) ** b
    chi = math.radians(90 - p[1036])
    target = (math.tan(math.pi / 4 + chi / 2) / k) ** (1 / b)
    phi = chi
    for _ in range(50):
        phi = 2 * math.atan(target / ((1 - e * math.sin(phi)) / (1 + e * math.sin(phi))) ** (e / 2)) - math.pi / 2
    return "KROVAK", {"parameters": [p["relative"][8833], math.degrees(phi), p[8818]], "origin-longitude":
                      p["meridian"], "origin-latitude": p[8811], "scale-reduction": p[8819],
                      "false-easting": p[8806], "false-northing": p[8807]}


krovak.needs_ellipsoid = True


METHODS = {
    9807: tm_like("TM"),
    9808: tm_like("SOTM"),
    9801: one_parallel_lambert,
    9826: one_parallel_lambert,
    9802: two_parallel("LM"),
    9803: two_parallel("LMBLGN"),
    1051: two_parallel("LM-MICH", extra=(1038,)),
    9822: two_parallel("AE"),
    9806: natural_origin("CASSINI", slots=(8802,)),
    9810: polar_origin,
    9829: polar_standard_parallel,
    9809: natural_origin("OSTERO", scale=True),
    9820: natural_origin("AZMEA", slots=(0,)),
    9804: mercator_a,
    9805: mercator_b,
    1024: natural_origin("MRCAT-PV", slots=(8802,)),
    9818: natural_origin("PLYCN", slots=(8802,)),
    9811: natural_origin("NZEALAND"),
    1028: lambda p: ("EDCYL-E", {"parameters": [p[8823]], "origin-longitude": p[8802],
                                 "origin-latitude": p.get(8801, 0.0), "false-easting": p[8806],
                                 "false-northing": p[8807]}),
    9835: lambda p: ("NEACYL", {"parameters": [p[8823]], "origin-longitude": p[8802], "false-easting": p[8806],
                                "false-northing": p[8807]}),
    9812: hotine("A"),
    9815: hotine("B"),
    9819: krovak,
    1041: krovak,
}
# Methods whose projection is itself orientated south and west, so that the axes set no quadrant.
ORIENTATED_METHODS = {9808}


def quadrant_of(orientations):
    """The definition's quadrant for the axes' directions: 2 west and north, 3 west and south, 4 east and south."""
    west, south = "west" in orientations, "south" in orientations
    return {(True, False): 2, (True, True): 3, (False, True): 4}.get((west, south))


LONGITUDE_PARAMETERS = {8802, 8812, 8822, 8833}
LENGTH_PARAMETERS = {8806, 8807, 8816, 8817, 8826, 8827}


def turned_shift(kind, shift, turn):
    """A Helmert shift of that kind after a turn of the longitudes by `turn` degrees east, as one shift of the exact
    rotation matrix (delta, coordinate-frame rotations in arc seconds, ppm, no pivot). The small-angle matrix of the
    shift gives way to the rotation of the same axis and angle, which parts from it by a ten-billionth, and a pivot
    stays where it was: within a tenth of a millimetre of the two steps near the pivot, and of the turn alone exact."""
    delta, rotation, ppm, pivot = shift
    radians = [v * math.pi / (180 * 3600) for v in rotation]
    if kind == "bursa-wolf":
        radians = [-v for v in radians]  # the position vector turns the other way round the frame
    # The frame matrix of the shift, I + K with K skew, and the rotation of its axis and angle.
    rx, ry, rz = radians if kind != "geocentric-translation" else (0.0, 0.0, 0.0)
    axis = [-rx, -ry, -rz]  # the frame's rotation turns points the other way
    angle = math.sqrt(sum(v * v for v in axis))
    shifted = rotation_matrix(axis, angle)
    theta = math.radians(turn)
    turned = [[math.cos(theta), -math.sin(theta), 0.0], [math.sin(theta), math.cos(theta), 0.0], [0.0, 0.0, 1.0]]
    matrix = product(shifted, turned)
    scale = 1 + ppm * 1e-6
    pivot = pivot or [0.0, 0.0, 0.0]
    moved = [scale * sum(shifted[i][j] * pivot[j] for j in range(3)) for i in range(3)]
    delta = [pivot[i] + delta[i] - moved[i] for i in range(3)]
    # The exact matrix of the engine, rows (cy cz, cx sz + sx sy cz, ...), (-cy sz, ...), (sy, -sx cy, cx cy).
    ry = math.asin(matrix[2][0])
    rx = math.atan2(-matrix[2][1], matrix[2][2])
    rz = math.atan2(-matrix[1][0], matrix[0][0])
    seconds = [v * 180 * 3600 / math.pi for v in (rx, ry, rz)]
    return [round(v, 6) + 0.0 for v in delta], seconds, ppm, None


def rotation_matrix(axis, angle):
    """The rotation of points by `angle` radians about `axis` (of length `angle`), by Rodrigues' formula."""
    if angle == 0:
        return [[1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]
    x, y, z = (v / angle for v in axis)
    c, s, t = math.cos(angle), math.sin(angle), 1 - math.cos(angle)
    return [[t * x * x + c, t * x * y - s * z, t * x * z + s * y],
            [t * x * y + s * z, t * y * y + c, t * y * z - s * x],
            [t * x * z - s * y, t * y * z + s * x, t * z * z + c]]


def product(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


class Generator:
    def __init__(self, registry, own):
        self.r = registry
        self.own = own
        self.left_out = []
        self.names = []  # rows of names.tsv
        self.members = {}  # category -> system keys
        self.vertical_members = {}
        self.ellipsoids = {}  # code -> key and figures
        self.meridians = {}
        self.datums = {}  # code -> key
        self.geographic = {}  # code -> (key, datum code, meridian degrees)

    def leave_out(self, kind, code, name, why):
        self.left_out.append((kind, code, name, why))

    def name_row(self, kind, key, esri, ogc, epsg):
        cell = lambda names: "; ".join(dict.fromkeys(n.replace(";", ",") for n in names)) or "-"
        self.names.append("\t".join([kind, key, cell(esri), cell(ogc), cell(epsg)]))

    def ellipsoid_text(self):
        out = []
        for code, name, a, unit, rf, b in self.r.rows(
                "select code, name, semi_major_axis, uom_code, inv_flattening, semi_minor_axis from ellipsoid "
                "where auth_name = 'EPSG' and deprecated = 0 order by code"):
            code = int(code)
            a = self.r.length(a, unit)
            b = self.r.length(b, unit) if b is not None else (a - a / rf if rf else a)
            e2 = (a * a - b * b) / (a * a)
            key = self.own.key("ellipsoids", code) or key_of(name, code)
            self.ellipsoids[code] = {"key": key, "e2": e2, "a": a}
            self.name_row("ellipsoid", key, self.r.esri.get(("ellipsoid", code), []), [], ["%s=%d" % (name, code)])
            if self.own.key("ellipsoids", code):
                continue
            out.append(block(key, [
                ("description", text_field(name, 64)), ("source", "EPSG registry, ellipsoid %d" % code),
                ("group", "EPSG"), ("equatorial-radius", repr(a)), ("polar-radius", repr(b)), ("epsg", code)]))
        return out

    def read_meridians(self):
        for code, name, longitude, unit in self.r.rows(
                "select code, name, longitude, uom_code from prime_meridian where auth_name = 'EPSG'"):
            self.meridians[int(code)] = self.r.angle(longitude, unit)

    def helmert_rows(self):
        """Every Helmert-family transformation between two datums that the dictionaries have."""
        crs_datum = {int(c): int(d) for c, d in self.r.rows(
            "select code, datum_code from geodetic_crs where auth_name = 'EPSG' and datum_auth_name = 'EPSG'")}
        rows = self.r.rows(
            "select code, name, method_code, source_crs_code, target_crs_code, accuracy, tx, ty, tz, "
            "translation_uom_code, rx, ry, rz, rotation_uom_code, scale_difference, scale_difference_uom_code, "
            "px, py, pz, pivot_uom_code, operation_version from helmert_transformation where auth_name = 'EPSG' "
            "and deprecated = 0 order by code")
        out = []
        for row in rows:
            code, name, method = int(row[0]), row[1], int(row[2])
            source, target = crs_datum.get(int(row[3])), crs_datum.get(int(row[4]))
            out.append((code, name, method, source, target, row))
        return out

    HELMERT = {
        9603: ("geocentric-translation", 1), 1031: ("geocentric-translation", 1), 1035: ("geocentric-translation", 1),
        9606: ("bursa-wolf", 1), 1033: ("bursa-wolf", 1), 1037: ("bursa-wolf", 1),
        9607: ("coordinate-frame", 1), 1032: ("coordinate-frame", 1), 1038: ("coordinate-frame", 1),
        9636: ("molodensky-badekas", 1), 1034: ("molodensky-badekas", 1),
        1063: ("molodensky-badekas", -1), 1061: ("molodensky-badekas", -1),
    }

    def shift_of(self, row):
        """Translations in metres, rotations in arc seconds as the method takes them, scale in ppm."""
        method = int(row[2])
        tx, ty, tz, tu = row[6:10]
        rx, ry, rz, ru = row[10:14]
        scale, su = row[14:16]
        px, py, pz, pu = row[16:20]
        delta = [self.r.length(v, tu) for v in (tx, ty, tz)]
        rotation = [self.r.angle(v, ru) * 3600 if v is not None else 0.0 for v in (rx, ry, rz)]
        if scale is None:
            ppm = 0.0
        else:
            kind, factor = self.r.units[su]
            ppm = scale * factor * 1e6 if su != 9201 else (scale - 1) * 1e6
        pivot = [self.r.length(v, pu) for v in (px, py, pz)] if px is not None else None
        sign = self.HELMERT[method][1]
        rotation = [sign * v for v in rotation]  # the position vector forms of Molodensky-Badekas, as frame rotations
        return delta, rotation, ppm, pivot

    def datum_text(self, helmerts):
        out = []
        datums = self.r.rows("select code, name, ellipsoid_code, prime_meridian_code from geodetic_datum where "
                             "auth_name = 'EPSG' and deprecated = 0 order by code")
        for code, name, ellipsoid, meridian in datums:
            code = int(code)
            if int(ellipsoid) not in self.ellipsoids:
                self.leave_out("datum", code, name, "its ellipsoid is deprecated")
                continue
            self.datums[code] = self.own.key("datums", code) or key_of(name, code)
        self.read_rotations()
        self.choose_candidates(helmerts)
        # The default shift in a datum record: of the shifts to WGS 84, the one over the widest area, then the most
        # accurate, then the lowest number.
        def area(table, code):
            box = self.r.extent(table, code)
            return (box[2] - box[0]) * (math.sin(math.radians(box[3])) - math.sin(math.radians(box[1]))) if box else 0

        defaults = {}

        def offer(source, table, code, accuracy, kind, shift):
            rank = (-area(table, code), accuracy if accuracy is not None else 999, code)
            if source not in defaults or rank < defaults[source][0]:
                defaults[source] = (rank, kind, shift)

        for code, name, method, source, target, row in helmerts:
            if method not in self.HELMERT or self.HELMERT[method][0] == "molodensky-badekas":
                continue
            if target == WGS84_DATUM and source in self.datums and source != WGS84_DATUM and code not in self.dropped:
                offer(source, "helmert_transformation", code, row[5], self.HELMERT[method][0], self.shift_of(row))
        # A datum whose longitudes are turned from another's takes the Helmert of its own chain to WGS 84, after the
        # turn where its systems do not carry it.
        for code, name, source, target, accuracy, steps in self.chains(helmerts):
            helmert, turn = steps[1], steps[3]
            if target != WGS84_DATUM or helmert[0] != "helmert" or code in self.dropped:
                continue
            kind, shift = self.HELMERT[helmert[1][2]][0], self.shift_of(helmert[1][5])
            if turn:
                kind, shift = "seven-parameter", turned_shift(kind, shift, turn)
            if kind != "molodensky-badekas":
                offer(source, "concatenated_operation", code, accuracy, kind, shift)
        # Failing that, the shift of the datum that its longitudes are turned to, whose longitudes its systems carry.
        for _, source, target, turn in sorted(self.rotations.values()):
            if source not in defaults and target in defaults and not turn:
                defaults[source] = defaults[target]
        # A datum whose spelling is also another's (CH1903+ and CH1903 are both "CH1903") keeps its own name there, so
        # that a text written with it reads back as the same datum.
        spellings = collections.Counter(ogc_datum_name(name) for code, name, _, _ in datums if int(code) in self.datums)
        for code, name, ellipsoid, meridian in datums:
            code = int(code)
            if code not in self.datums:
                continue
            key = self.datums[code]
            esri = self.r.esri.get(("geodetic_datum", code), [])
            ogc = ogc_datum_name(name)
            self.name_row("datum", key, esri, [name if spellings[ogc] > 1 and ogc != name else ogc],
                          ["%s=%d" % (name, code)])
            if self.own.key("datums", code):
                continue
            fields = [("description", text_field(name, 64)), ("source", "EPSG registry, datum %d" % code),
                      ("group", "EPSG"), ("ellipsoid", self.ellipsoids[int(ellipsoid)]["key"])]
            if int(meridian) != GREENWICH:
                fields.append(("location", text_field("meridian %s" % number(self.meridians[int(meridian)]), 24)))
            if code == WGS84_DATUM:
                fields.append(("technique", 6))
            elif code in defaults:
                _, kind, (delta, rotation, ppm, _) = defaults[code]
                if kind == "geocentric-translation":
                    fields += [("technique", 25), ("delta", " ".join(number(v) for v in delta))]
                else:
                    # The datum record's Bursa-Wolf rotates as the position vector does, a frame rotation the other
                    # way; its seven-parameter shift turns by the exact matrix, with the signs of the frame.
                    if kind == "coordinate-frame":
                        rotation = [-v for v in rotation]
                    fields += [("technique", 9 if kind == "seven-parameter" else 3),
                               ("delta", " ".join(number(v) for v in delta)),
                               ("rotation", " ".join(number(v) for v in rotation)), ("scale", number(ppm))]
            fields.append(("epsg", code))
            out.append(block(key, fields))
        return out

    def transformation_key(self, name, code):
        return self.own.key("transformations", code) or key_of(name, code, 63)

    def crs_datums(self):
        return {int(c): int(d) for c, d in self.r.rows(
            "select code, datum_code from geodetic_crs where auth_name = 'EPSG' and datum_auth_name = 'EPSG'")}

    def grid_rows(self):
        """The NTv2 and NADCON transformations, with the datums of their systems."""
        crs_datum = self.crs_datums()
        return [(int(code), name, int(method), crs_datum.get(int(source)), crs_datum.get(int(target)), accuracy,
                 grid, grid2, version) for code, name, method, source, target, accuracy, grid, grid2, version in
                self.r.rows("select code, name, method_code, source_crs_code, target_crs_code, accuracy, grid_name, "
                            "grid2_name, operation_version from grid_transformation where auth_name = 'EPSG' and "
                            "deprecated = 0 and method_code in (9615, 9613) order by code")]

    def read_rotations(self):
        """The longitude rotations between datums: code -> (name, source, target, turn). A datum's systems carry its
        prime meridian in their origin longitude, so that the engine's longitudes are Greenwich's: a rotation that is
        just the prime meridian is then a null shift (turn 0), and the others are left out. A datum at Greenwich whose
        longitudes the registry turns to another's (Tokyo 1892 to Tokyo) keeps its own, and its rotations are turns of
        so many degrees east."""
        self.rotations = {}
        turns = {}
        for code, name, source, target, value, unit in self.r.rows(
                "select o.code, o.name, s.datum_code, t.datum_code, o.param1_value, o.param1_uom_code from "
                "other_transformation o join geodetic_crs s on s.code = o.source_crs_code join geodetic_crs t on "
                "t.code = o.target_crs_code where o.auth_name = 'EPSG' and o.deprecated = 0 and o.method_code = 9601 "
                "order by o.code"):
            source, target = int(source), int(target)
            if source not in self.datums or target not in self.datums:
                continue
            offset = self.r.angle(value, int(unit)) + self.meridian_of(target)
            turns.setdefault(source, []).append((int(code), name, target, offset))
        for source, rotations in turns.items():
            own = self.meridian_of(source)
            is_meridian = any(abs(offset - own) < 1e-9 for _, _, _, offset in rotations)
            for code, name, target, offset in rotations:
                if abs(offset - own) < 1e-9:
                    self.rotations[code] = (name, source, target, 0.0)
                elif not is_meridian and own == 0:
                    self.rotations[code] = (name, source, target, offset)
                else:
                    self.leave_out("transformation", code, name, "a longitude rotation other than the one that the "
                                   "systems of its datum carry")

    def meridian_of(self, datum):
        meridian = self.r.rows("select prime_meridian_code from geodetic_datum where code = ?", datum)[0][0]
        return self.meridians[int(meridian)]

    def chains(self, helmerts):
        """The registry's operations of two steps that turn a datum's longitudes, then shift: (code, name, source,
        target, accuracy, steps), the second step as ("helmert", row) or ("grid", row, reversed)."""
        if hasattr(self, "chain_list"):
            return self.chain_list
        crs_datum = self.crs_datums()
        by_code = {row[0]: row for row in helmerts}
        grids = {row[0]: row for row in self.grid_rows()}
        self.chain_list = []
        for code, name, source, target, accuracy, version in self.r.rows(
                "select code, name, source_crs_code, target_crs_code, accuracy, operation_version from "
                "concatenated_operation where auth_name = 'EPSG' and deprecated = 0 order by code"):
            steps = [int(step) for step, in self.r.rows(
                "select step_code from concatenated_operation_step where operation_auth_name = 'EPSG' and "
                "operation_code = ? order by step_number", code)]
            source, target = crs_datum.get(int(source)), crs_datum.get(int(target))
            if len(steps) != 2 or steps[0] not in self.rotations or target not in self.datums:
                continue
            _, turned, middle, _ = self.rotations[steps[0]]
            if turned != source:
                continue
            helmert, grid = by_code.get(steps[1]), grids.get(steps[1])
            if helmert and helmert[2] in self.HELMERT and (helmert[3], helmert[4]) == (middle, target):
                second = ("helmert", helmert)
            elif grid and (grid[3], grid[4]) in ((middle, target), (target, middle)):
                second = ("grid", grid, grid[3] != middle)
            else:
                continue
            turn = self.rotations[steps[0]][3]
            self.chain_list.append((int(code), name, source, target, accuracy, [(steps[0],), second, version, turn]))
        return self.chain_list

    def choose_candidates(self, helmerts):
        """Which transformations are left out of the choice: those that the registry supersedes by one that is
        written, and those between geocentric systems where the same two datums have one between geographic ones."""
        helmert_ok = {code: (source, target, row) for code, name, method, source, target, row in helmerts
                      if method in self.HELMERT and source in self.datums and target in self.datums}
        grid_ok = {row[0]: (row[3], row[4]) for row in self.grid_rows() if row[3] in self.datums and
                   row[4] in self.datums}
        chain_ok = {row[0] for row in self.chains(helmerts)}
        written = set(helmert_ok) | set(grid_ok) | chain_ok
        gridded = set(grid_ok) | {row[0] for row in self.chains(helmerts) if row[5][1][0] == "grid"}
        self.dropped = {}
        replacements = {}
        for code, replacement in self.r.rows(
                "select superseded_code, replacement_code from supersession where superseded_auth_name = 'EPSG' and "
                "replacement_auth_name = 'EPSG' and same_source_target_crs = 1 and superseded_table_name in "
                "('helmert_transformation', 'grid_transformation', 'concatenated_operation') and "
                "replacement_table_name in ('helmert_transformation', 'grid_transformation', "
                "'concatenated_operation')"):
            replacements.setdefault(int(code), []).append(int(replacement))
        for code, others in replacements.items():
            others = [o for o in others if o in written and code not in replacements.get(o, [])]
            # A replacement read from grid files stands in only where they are found; elsewhere the parametric one it
            # supersedes is still the best that runs, and stays.
            if code not in gridded and all(o in gridded for o in others):
                continue
            if code in written and others:
                self.dropped[code] = "superseded by transformation %d" % min(others)
        kinds = {int(c): kind for c, kind in self.r.rows(
            "select code, type from geodetic_crs where auth_name = 'EPSG'")}
        geographic_pairs = {frozenset(pair) for code, pair in grid_ok.items() if code not in self.dropped}
        for code, (source, target, row) in helmert_ok.items():
            if code not in self.dropped and "geocentric" not in (kinds.get(int(row[3])), kinds.get(int(row[4]))):
                geographic_pairs.add(frozenset((source, target)))
        for code, (source, target, row) in helmert_ok.items():
            if code not in self.dropped and frozenset((source, target)) in geographic_pairs and "geocentric" in (
                    kinds.get(int(row[3])), kinds.get(int(row[4]))):
                self.dropped[code] = ("between geocentric systems, where the registry has one between the "
                                      "geographic systems of its datums")

    def helmert_fields(self, method, row):
        kind = self.HELMERT[method][0]
        return kind, self.shift_fields(kind, self.shift_of(row))

    @staticmethod
    def shift_fields(kind, shift):
        delta, rotation, ppm, pivot = shift
        fields = [("delta", " ".join(number(v) for v in delta))]
        if kind != "geocentric-translation":
            fields += [("rotation", " ".join(number(v) for v in rotation)), ("scale", number(ppm))]
        if pivot:
            fields.append(("rotation-point", " ".join(number(v) for v in pivot)))
        return fields

    def transformation_text(self, helmerts):
        out = []
        for code, name, method, source, target, row in helmerts:
            if method not in self.HELMERT:
                self.leave_out("transformation", code, name, "method %d is not one of the engine's" % method)
                continue
            if source not in self.datums or target not in self.datums:
                self.leave_out("transformation", code, name, "a datum of it is not in the dictionaries")
                continue
            if code in self.dropped:
                self.leave_out("transformation", code, name, self.dropped[code])
                continue
            if self.own.key("transformations", code):
                continue
            kind, body = self.helmert_fields(method, row)
            fields = self.transformation_head(name, code, source, target, kind, row[5], row[20]) + body
            fields += self.transformation_tail("helmert_transformation", code)
            out.append(block(self.transformation_key(name, code), fields))
        # A rotation that the systems carry is no shift at all, and an operation that turns and then shifts is the
        # shift; a turn that they do not carry is an exact rotation about the axis, the shift after it one with it.
        for code, (name, source, target, turn) in sorted(self.rotations.items()):
            accuracy = self.r.rows("select accuracy from other_transformation where code = ?", code)[0][0]
            if turn:
                shift = turned_shift("geocentric-translation", ([0.0] * 3, [0.0] * 3, 0.0, None), turn)
                kind, body = "seven-parameter", self.shift_fields("seven-parameter", shift)
            else:
                kind, body = "geocentric-translation", [("delta", "0 0 0")]
            fields = self.transformation_head(name, code, source, target, kind, accuracy, None) + body
            fields += self.transformation_tail("other_transformation", code)
            out.append(block(self.transformation_key(name, code), fields))
        for code, name, source, target, accuracy, steps in self.chains(helmerts):
            if code in self.dropped:
                self.leave_out("transformation", code, name, self.dropped[code])
                continue
            second, turn = steps[1], steps[3]
            if second[0] == "helmert" and turn:
                shift = turned_shift(self.HELMERT[second[1][2]][0], self.shift_of(second[1][5]), turn)
                kind, body = "seven-parameter", self.shift_fields("seven-parameter", shift)
            elif second[0] == "helmert":
                kind, body = self.helmert_fields(second[1][2], second[1][5])
            elif turn:
                self.leave_out("transformation", code, name, "a grid after a turn of the longitudes")
                continue
            else:
                try:
                    kind, body = "grid", [self.grid_file(second[1], second[2])]
                except LeftOut as why:
                    self.leave_out("transformation", code, name, str(why))
                    continue
            fields = self.transformation_head(name, code, source, target, kind, accuracy, steps[2]) + body
            fields += self.transformation_tail("concatenated_operation", code)
            out.append(block(self.transformation_key(name, code), fields))
        return out

    def transformation_head(self, name, code, source, target, method, accuracy, version):
        return [("description", text_field(name + (" [%s]" % version if version else ""), 128)),
                ("source", "EPSG registry, transformation %d" % code), ("group", "EPSG"),
                ("source-datum", self.datums[source]), ("target-datum", self.datums[target]), ("method", method),
                ("epsg-variant", variant_of(name)), ("inverse-supported", 1), ("max-iterations", 8), ("convergence", "1.0E-09"),
                ("error-value", "5.0E-08"), ("accuracy", number(accuracy) if accuracy is not None else None)]

    def transformation_tail(self, table, code):
        box = self.r.extent(table, code)
        fields = []
        if box:
            # A transformation's area across the antimeridian is written with its west east of its east.
            east = box[2] - 360 if box[2] > 180 else box[2]
            fields.append(("extent", " ".join(number(round(v, 9)) for v in (box[0], east, box[1], box[3]))))
        fields.append(("epsg", code))
        return fields

    def grid_file(self, row, reversed_=False):
        """The grid-file field of a grid transformation, run the other way when reversed."""
        if not hasattr(self, "alternatives"):
            self.alternatives = {original: (old, inverse) for original, old, inverse in self.r.rows(
                "select original_grid_name, old_proj_grid_name, inverse_direction from grid_alternatives")}
        method, grid, grid2 = row[2], row[6], row[7]
        direction = "F"
        # A file that the registry also knows under another name, stored the other way round.
        old, inverse = self.alternatives.get(grid, (None, 0))
        if inverse and old and Path(old).suffix.lower() == Path(grid).suffix.lower():
            grid, direction = old, "I"
        if reversed_:
            direction = "I" if direction == "F" else "F"
        if method == 9613:
            if not (grid.lower().endswith(".las") and grid2 and grid2.lower().endswith(".los")):
                raise LeftOut("a NADCON pair that is not .las and .los")
            path, format_name = grid[:-3] + grid[-3] + "?" + grid[-1], "nadcon"
        else:
            path, format_name = grid, "ntv2"
        return ("grid-file", "%s %s ./grids/%s" % (format_name, direction, path))

    def grid_text(self):
        out = []
        for row in self.grid_rows():
            code, name, method, source, target, accuracy, grid, grid2, version = row
            if source not in self.datums or target not in self.datums:
                self.leave_out("transformation", code, name, "a datum of it is not in the dictionaries")
                continue
            if code in self.dropped:
                self.leave_out("transformation", code, name, self.dropped[code])
                continue
            try:
                grid_field = self.grid_file(row)
            except LeftOut as why:
                self.leave_out("transformation", code, name, str(why))
                continue
            fields = self.transformation_head(name, code, source, target, "grid", accuracy, version)
            fields.append(grid_field)
            fields += self.transformation_tail("grid_transformation", code)
            out.append(block(self.transformation_key(name, code), fields))
        return out

    def geographic_text(self):
        out = []
        for code, name, cs, datum in self.r.rows(
                "select code, name, coordinate_system_code, datum_code from geodetic_crs where auth_name = 'EPSG' "
                "and deprecated = 0 and type = 'geographic 2D' order by code"):
            code, datum = int(code), int(datum)
            if datum not in self.datums:
                self.leave_out("geographic", code, name, "its datum is not in the dictionaries")
                continue
            meridian_code = self.r.rows("select prime_meridian_code from geodetic_datum where code = ?", datum)[0][0]
            meridian = self.meridians[int(meridian_code)]
            axes = self.r.rows("select orientation, uom_code from axis where coordinate_system_code = ? "
                               "order by coordinate_system_order", cs)
            unit = ANGULAR_UNITS.get(int(axes[0][1]))
            if unit is None:
                self.leave_out("geographic", code, name, "unit %s is not one of the engine's" % axes[0][1])
                continue
            key = self.own.key("coordsys", code) or key_of(name, code)
            self.geographic[code] = (key, datum, meridian)
            self.system_names("geographic", "geodetic_crs", key, name, code)
            if self.own.key("coordsys", code):
                continue
            fields = [("description", text_field(name, 64)), ("source", "EPSG registry, system %d" % code),
                      ("group", "EPSGLL"), ("projection", "LL"), ("datum", self.datums[datum]), ("unit", unit),
                      ("origin-longitude", number(meridian)),
                      ("extent", extent_text(self.r.extent("geodetic_crs", code))), ("epsg", code)]
            out.append(block(key, fields))
            self.member("geodetic_crs", code, key)
        return out

    def member(self, table, code, key, vertical=False):
        members = self.vertical_members if vertical else self.members
        members.setdefault(self.r.region(table, code), []).append(key)

    def system_names(self, kind, table, key, name, code):
        self.name_row(kind, key, self.r.esri.get((table, code), []), [], ["%s=%d" % (name, code)])

    def parameters(self, conversion, unit_factor, meridian):
        row = self.r.rows("select * from conversion_table where auth_name = 'EPSG' and code = ?", conversion)[0]
        columns = [d[0] for d in self.r.db.execute("select * from conversion_table limit 0").description]
        record = dict(zip(columns, row))
        p, relative = {}, {}
        for i in range(1, 8):
            code = record["param%d_code" % i]
            if code is None:
                continue
            code, value, unit = int(code), record["param%d_value" % i], int(record["param%d_uom_code" % i])
            kind = self.r.units[unit][0]
            if kind == "angle":
                value = self.r.angle(value, unit)
                relative[code] = value
                if code in LONGITUDE_PARAMETERS:
                    value = math.remainder(value + meridian, 360) if meridian else value
            elif kind == "length":
                value = self.r.length(value, unit) / unit_factor
            elif kind == "scale":
                value = value * self.r.units[unit][1]
            p[code] = value
        p["relative"], p["meridian"] = relative, meridian
        return int(record["method_code"]), p

    def projected_text(self):
        out = []
        units = {"METER": 1.0}
        for code, name, cs, base, conversion in self.r.rows(
                "select code, name, coordinate_system_code, geodetic_crs_code, conversion_code from projected_crs "
                "where auth_name = 'EPSG' and deprecated = 0 and conversion_auth_name = 'EPSG' order by code"):
            code, base, conversion = int(code), int(base), int(conversion)
            try:
                if base not in self.geographic:
                    raise LeftOut("its base system %d is not in the dictionaries" % base)
                base_key, datum, meridian = self.geographic[base]
                axes = self.r.rows("select orientation, uom_code from axis where coordinate_system_code = ? "
                                   "order by coordinate_system_order", cs)
                unit_code = int(axes[0][1])
                if unit_code not in LINEAR_UNITS:
                    raise LeftOut("unit %d is not one of the engine's" % unit_code)
                unit_factor = self.r.units[unit_code][1]
                method, p = self.parameters(conversion, unit_factor, meridian)
                if method not in METHODS:
                    name_of = self.r.rows("select name from conversion_method where code = ?", method)
                    raise LeftOut("method %d (%s) is not one of the engine's" % (method, name_of[0][0] if name_of
                                                                                      else "?"))
                fill = METHODS[method]
                zone = utm_zone(conversion)
                ellipsoid = self.ellipsoid_of(datum)
                try:
                    projection, fields = (fill(p, ellipsoid) if getattr(fill, "needs_ellipsoid", False)
                                          else fill(p))
                except KeyError as missing:
                    raise LeftOut("parameter %s is missing" % missing)
                if zone:
                    projection, fields = "UTM", {"parameters": list(zone)}
                quadrant = quadrant_of({axis[0] for axis in axes})
                if quadrant and method not in ORIENTATED_METHODS:
                    fields["quadrant"] = quadrant
            except LeftOut as why:
                self.leave_out("projected", code, name, str(why))
                continue
            key = self.own.key("coordsys", code) or self.projected_key(name, code, base, zone)
            self.system_names("projected", "projected_crs", key, name, code)
            if self.own.key("coordsys", code):
                continue
            out.append(self.projected_block(key, name, code, datum, projection, fields, LINEAR_UNITS[unit_code]))
            self.member("projected_crs", code, key)
        del units
        return out

    def ellipsoid_of(self, datum):
        ellipsoid = self.r.rows("select ellipsoid_code from geodetic_datum where code = ?", datum)[0][0]
        return self.ellipsoids[int(ellipsoid)]

    # Today's UTM keys, kept for the zones of the two datums that had them.
    UTM_KEYS = {4326: "UTM84-%d%s", 4230: "UTMED50-%d%s"}

    def projected_key(self, name, code, base, zone):
        if zone and base in self.UTM_KEYS and "UTM zone" in name:
            return self.UTM_KEYS[base] % (zone[0], "N" if zone[1] > 0 else "S")
        return key_of(name, code)

    def projected_block(self, key, name, code, datum, projection, fields, unit):
        def numbers(values):
            return " ".join(number(v) for v in values)

        order = ["parameters", "origin-longitude", "origin-latitude", "false-easting", "false-northing",
                 "scale-reduction", "quadrant"]
        body = [("description", text_field(name, 64)), ("source", "EPSG registry, system %d" % code),
                ("group", "EPSGPRJ"), ("projection", projection), ("datum", self.datums[datum]), ("unit", unit)]
        for field in order:
            if field in fields:
                value = fields[field]
                body.append((field, numbers(value) if isinstance(value, list) else number(value)))
        centre = fields.get("origin-longitude")
        body += [("extent", extent_text(self.r.extent("projected_crs", code, centre))), ("epsg", code)]
        return block(key, body)

    def vertical_text(self):
        out = []
        vertical_datums = {}
        self.vertical_datums = vertical_datums
        for code, name in self.r.rows("select code, name from vertical_datum where auth_name = 'EPSG' and "
                                      "deprecated = 0 order by code"):
            code = int(code)
            key = self.own.key("vertical", code, "vertical-datum") or key_of(name, code)
            vertical_datums[code] = key
            self.name_row("vertical-datum", key, self.r.esri.get(("vertical_datum", code), []), [],
                          ["%s=%d" % (name, code)])
            if self.own.key("vertical", code, "vertical-datum"):
                continue
            out.append(block("vertical-datum " + key, [
                ("description", text_field(name, 64)), ("source", "EPSG registry, vertical datum %d" % code),
                ("group", "EPSG"), ("epsg", code)]))
        for code, name, cs, datum in self.r.rows(
                "select code, name, coordinate_system_code, datum_code from vertical_crs where auth_name = 'EPSG' "
                "and deprecated = 0 order by code"):
            code, datum = int(code), int(datum)
            axes = self.r.rows("select orientation, uom_code from axis where coordinate_system_code = ?", cs)
            self.vertical_system(out, code, name, "vertical_crs", "gravity-related", vertical_datums.get(datum),
                                 axes[0][0], int(axes[0][1]))
        for code, name, cs, datum in self.r.rows(
                "select code, name, coordinate_system_code, datum_code from geodetic_crs where auth_name = 'EPSG' "
                "and deprecated = 0 and type = 'geographic 3D' order by code"):
            code, datum = int(code), int(datum)
            axes = self.r.rows("select orientation, uom_code from axis where coordinate_system_code = ? "
                               "and orientation in ('up', 'down')", cs)
            self.vertical_system(out, code, name, "geodetic_crs", "ellipsoidal", self.datums.get(datum),
                                 axes[0][0] if axes else "up", int(axes[0][1]) if axes else 9001)
        return out + self.geoid_text() + self.height_offset_text()

    # The grid transformations of the registry from a geographic 3D system to gravity-related heights that read the
    # binary geoid files of the US National Geodetic Survey, which the engine's GEOID grid format reads. Gravsoft's
    # files, also ".bin", have a method of their own.
    GEOID_METHOD = 9665

    def vertical_systems(self):
        """Vertical system code -> (datum code, axis direction, unit code)."""
        systems = {}
        for code, datum, cs in self.r.rows("select code, datum_code, coordinate_system_code from vertical_crs where "
                                           "auth_name = 'EPSG' and deprecated = 0"):
            axes = self.r.rows("select orientation, uom_code from axis where coordinate_system_code = ?", cs)
            systems[int(code)] = (int(datum), axes[0][0], int(axes[0][1]))
        return systems

    @staticmethod
    def code_list(codes):
        """The codes in their order, a run of consecutive ones as its first and last: "9169 9160-9167"."""
        runs = []
        for code in codes:
            if runs and code == runs[-1][1] + 1:
                runs[-1][1] = code
            else:
                runs.append([code, code])
        return " ".join(str(a) if a == b else "%d-%d" % (a, b) for a, b in runs)

    def vertical_head(self, name, codes, source, target, method, accuracy):
        many = len(codes) > 1
        return [("description", text_field("%s (EPSG %s)" % (re.sub(r" \(\d+\)$", "", name) if many else name,
                                                           self.code_list(codes)), 128)),
                ("source", text_field("EPSG registry, transformation%s %s" % ("s" if many else "",
                                                                             self.code_list(codes)), 64)),
                ("group", "EPSG"), ("source-datum", source), ("target-datum", target), ("method", method),
                ("inverse-supported", 1), ("accuracy", number(accuracy) if accuracy is not None else None)]

    def geoid_text(self):
        """One record for each pair of a geodetic and a vertical datum, as the engine's vertical path takes one
        transformation between two datums: the files of the pair's transformations, the most accurate first, less
        those that the registry supersedes by another of the same pair. Every other transformation of the registry
        to heights or to a compound system is listed as left out."""
        crs_datum = self.crs_datums()
        systems = self.vertical_systems()
        compound = {int(c): int(v) for c, v in self.r.rows(
            "select code, vertical_crs_code from compound_crs where auth_name = 'EPSG'")}
        rows = self.r.rows(
            "select code, name, method_code, method_name, source_crs_code, target_crs_code, accuracy, grid_name from "
            "grid_transformation where auth_name = 'EPSG' and deprecated = 0 and method_code not in (9615, 9613) "
            "order by code")
        pairs = {}
        others = []
        for code, name, method, method_name, source, target, accuracy, grid in rows:
            code, method, source, target = int(code), int(method), int(source), int(target)
            if target not in systems and target not in compound:
                continue
            if method != self.GEOID_METHOD or not grid.lower().endswith(".bin"):
                others.append((code, name, method, method_name, target, grid))
                continue
            datum, vertical = crs_datum.get(source), systems[target][0]
            if datum not in self.datums or vertical not in self.vertical_datums:
                self.leave_out("vertical-transformation", code, name, "a datum of it is not in the dictionaries")
                continue
            pairs.setdefault((datum, vertical), []).append((accuracy, code, name, grid))
        in_pair = {code: pair for pair, members in pairs.items() for _, code, _, _ in members}
        replaced = {}
        for old, new in self.r.rows(
                "select superseded_code, replacement_code from supersession where superseded_auth_name = 'EPSG' and "
                "replacement_auth_name = 'EPSG' and superseded_table_name = 'grid_transformation' and "
                "replacement_table_name = 'grid_transformation'"):
            if int(old) in in_pair and in_pair.get(int(old)) == in_pair.get(int(new)):
                replaced.setdefault(int(old), []).append(int(new))
        out = []
        kept_grid = {}
        for (datum, vertical), members in sorted(pairs.items(), key=lambda item: min(m[1] for m in item[1])):
            kept = []
            for accuracy, code, name, grid in members:
                if code in replaced:
                    self.leave_out("vertical-transformation", code, name,
                                   "superseded by transformation %d" % min(replaced[code]))
                else:
                    kept.append((accuracy if accuracy is not None else math.inf, code, name, grid))
            kept.sort()
            if len(kept) > 50:
                for _, code, name, _ in kept:
                    self.leave_out("vertical-transformation", code, name, "its datums have more geoid files than a "
                                   "vertical transformation holds")
                continue
            accuracy = max(k[0] for k in kept)
            codes = [k[1] for k in kept]
            fields = self.vertical_head(kept[0][2], codes, self.datums[datum], self.vertical_datums[vertical], "grid",
                                        None if accuracy == math.inf else accuracy)
            fields += [("grid-file", "geoid F ./grids/%s" % k[3]) for k in kept]
            out.append(block("vertical-transformation " + key_of(kept[0][2], kept[0][1], 63), fields))
            for _, code, _, grid in kept:
                kept_grid.setdefault(grid, code)
                kept_grid.setdefault((grid, vertical), code)
        for code, name, method, method_name, target, grid in others:
            if target in compound:
                why = "its target is a compound system, which is not a kind of the dictionaries"
                vertical = systems.get(compound[target], (None,))[0]
                same = kept_grid.get((grid, vertical), kept_grid.get(grid))
                if same:
                    why += "; transformation %d, of the same grid, is in them" % same
            elif method == 9658:
                why = "the engine reads VERTCON files for the heights of a NADCON conversion, not as a vertical " \
                      "transformation"
            elif grid.lower().endswith(".gz"):
                why = "its grid file %s is compressed, which no grid format of the engine reads" % grid
            else:
                why = "method %d (%s) reads %s, which no vertical grid format of the engine reads" % (
                    method, method_name, grid)
            self.leave_out("vertical-transformation", code, name, why)
        return out

    def height_offset_text(self):
        """The registry's vertical offsets, and offsets and slopes, between two systems of gravity-related heights: of
        several between the same two datums the most accurate, then the lowest code."""
        systems = self.vertical_systems()
        crs_datum = self.crs_datums()
        rows = self.r.rows(
            "select code, name, method_code, source_crs_code, target_crs_code, accuracy, param1_code, param1_value, "
            "param1_uom_code, param2_code, param2_value, param2_uom_code, param3_code, param3_value, "
            "param3_uom_code, param4_code, param4_value, param4_uom_code, param5_code, param5_value, "
            "param5_uom_code, interpolation_crs_code from other_transformation where auth_name = 'EPSG' and "
            "deprecated = 0 and method_code in (9616, 1046) order by code")
        pairs = {}
        for row in rows:
            code, name, method, source, target, accuracy = int(row[0]), row[1], int(row[2]), row[3], row[4], row[5]
            ends = [systems.get(int(source)), systems.get(int(target))]
            if None in ends:
                self.leave_out("vertical-transformation", code, name, "a system of it is not in the dictionaries")
                continue
            if any(direction != "up" for _, direction, _ in ends):
                self.leave_out("vertical-transformation", code, name, "a system of it measures depths")
                continue
            if any(unit not in LINEAR_UNITS for _, _, unit in ends):
                self.leave_out("vertical-transformation", code, name,
                               "a system of it is in a unit that is not one of the engine's")
                continue
            if ends[0][0] == ends[1][0]:
                self.leave_out("vertical-transformation", code, name, "it joins a datum to itself")
                continue
            parameters = {int(row[i]): (row[i + 1], int(row[i + 2])) for i in range(6, 21, 3) if row[i] is not None}
            pairs.setdefault(frozenset((ends[0][0], ends[1][0])), []).append(
                (accuracy if accuracy is not None else math.inf, code, name, method, ends[0][0], ends[1][0],
                 parameters, row[21]))
        out = []
        for members in sorted(pairs.values(), key=lambda m: min(x[1] for x in m)):
            members.sort(key=lambda m: (m[0], m[1]))
            accuracy, code, name, method, source, target, parameters, interpolation = members[0]
            for other in members[1:]:
                self.leave_out("vertical-transformation", other[1], other[2], "the vertical path takes one "
                               "transformation between two datums: transformation %d between the same two is kept, "
                               "as more accurate or of a lower code" % code)
            offset = self.r.length(*parameters[8603])
            fields = self.vertical_head(name, [code], self.vertical_datums[source], self.vertical_datums[target],
                                        "offset" if method == 9616 else "offset-and-slope",
                                        None if accuracy == math.inf else accuracy)
            fields.append(("offset", number(round(offset, 12))))
            if method == 1046:
                datum = crs_datum.get(int(interpolation)) if interpolation is not None else None
                latitude, longitude = (self.r.angle(*parameters[p]) for p in (8617, 8618))
                slopes = (self.r.angle(*parameters[p]) * 3600 for p in (8730, 8731))
                fields += [("evaluation-point", "%s %s" % (number(round(longitude, 12)), number(round(latitude, 12)))),
                           ("inclinations", " ".join(number(round(v, 12)) for v in slopes)),
                           ("interpolation-datum", self.datums.get(datum))]
            out.append(block("vertical-transformation " + key_of(name, code, 63), fields))
        return out

    def vertical_system(self, out, code, name, table, heights, datum, direction, unit):
        if datum is None:
            self.leave_out("vertical", code, name, "its datum is not in the dictionaries")
            return
        if unit not in LINEAR_UNITS or direction not in ("up", "down"):
            self.leave_out("vertical", code, name, "its axis is not up or down in a unit of the engine's")
            return
        key = self.own.key("vertical", code, "vertical-system") or key_of(name, code)
        self.name_row("vertical-system", key, self.r.esri.get((table, code), []), [], ["%s=%d" % (name, code)])
        if self.own.key("vertical", code, "vertical-system"):
            return
        out.append(block("vertical-system " + key, [
            ("description", text_field(name, 64)), ("source", "EPSG registry, system %d" % code), ("group", "EPSG"),
            ("heights", heights), ("datum", datum), ("unit", LINEAR_UNITS[unit]), ("axis", direction),
            ("extent", extent_text(self.r.extent(table, code))), ("epsg", code)]))
        self.member(table, code, key, vertical=True)

    def category_text(self):
        own = {}
        for line in self.own.text("categories.txt").splitlines():
            line = line.strip()
            if line.startswith("["):
                current = own.setdefault(line[1:-1], {"systems": [], "vertical-systems": []})
            elif "=" in line and not line.startswith("#"):
                field, value = (part.strip() for part in line.split("=", 1))
                current[field] += value.split()
        names = list(own) + sorted((set(self.members) | set(self.vertical_members)) - set(own))
        out = ["# The categories: named lists of coordinate systems and vertical systems, by country or region.\n"]
        for name in names:
            systems = own.get(name, {}).get("systems", []) + self.members.get(name, [])
            vertical = own.get(name, {}).get("vertical-systems", []) + self.vertical_members.get(name, [])
            fields = [("systems", " ".join(systems)), ("vertical-systems", " ".join(vertical))]
            out.append(block(name, fields))
        return "\n".join(out)


HEADERS = {
    "ellipsoids.txt": "# The ellipsoids of the EPSG registry after our own. Radii are metres.\n",
    "datums.txt": "# The geodetic datums of the EPSG registry after our own, each with the shift to WGS 84 over the\n"
                  "# widest area that the registry has for it.\n",
    "coordsys.txt": "# The geographic and projected systems of the EPSG registry after our own.\n",
    "transformations.txt": "# The Helmert-family and grid transformations of the EPSG registry after our own. Grid files\n"
                           "# are named as the registry names them, in the folder grids of the dictionary directory.\n",
    "vertical.txt": "# The vertical datums and systems of the EPSG registry after our own; the geographic 3D systems\n"
                    "# are vertical systems of ellipsoidal heights. Then the geoid models and the vertical offsets, one\n"
                    "# for each pair of datums; geoid files are named as the registry names them, in the folder grids\n"
                    "# of the dictionary directory.\n",
}


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("Usage: generate-dictionaries.py REGISTRY.db OWN-FOLDER OUTPUT-FOLDER\n")
        return 2
    registry, own, output = Registry(argv[1]), Own(Path(argv[2])), Path(argv[3])
    g = Generator(registry, own)
    g.read_meridians()
    ellipsoids = g.ellipsoid_text()
    helmerts = g.helmert_rows()
    datums = g.datum_text(helmerts)
    geographic = g.geographic_text()
    projected = g.projected_text()
    transformations = g.transformation_text(helmerts) + g.grid_text()
    vertical = g.vertical_text()
    texts = {"ellipsoids.txt": ellipsoids, "datums.txt": datums, "coordsys.txt": geographic + projected,
             "transformations.txt": transformations, "vertical.txt": vertical}
    output.mkdir(parents=True, exist_ok=True)
    for name, blocks in texts.items():
        (output / name).write_text(own.text(name) + "\n" + HEADERS[name] + "\n" + "\n".join(blocks))
    (output / "categories.txt").write_text(g.category_text())
    own_names = own.text("names.tsv").rstrip("\n").splitlines()
    owned = {tuple(row.split("\t")[:2]) for row in own_names if "\t" in row}
    names = [row for row in g.names if tuple(row.split("\t")[:2]) not in owned]
    (output / "names.tsv").write_text("\n".join(own_names + names) + "\n")
    left = ["# What the dictionaries leave out of the registry, and why. Columns: kind, EPSG number, name, reason."]
    left += ["%s\t%d\t%s\t%s" % row for row in g.left_out]
    (output / "left-out.tsv").write_text("\n".join(left) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
