#!/usr/bin/env python3
"""Makes the example data sets shipped beside it, the same bytes on every run.

    python3 make_datasets.py [OUTPUT_DIR]     (default: the folder of this script)

survey.txt        5000 persons as collected: tab text, missing values coded -9,
                  a few planted errors that the edit rules find
survey_true.txt   the same persons' true values (no missing values, no errors)
survey_rules.txt  the edit-rule table for "editrules" (one string column)
clusters.txt      two fields with four clusters and the true cluster number
shapes.gif        a small 64x48 picture with 8 colours

Every draw comes from one generator seeded with a fixed number, and only its
uniform numbers are used (normal and discrete draws are made here from them),
so the files do not depend on the Python version.
"""

import math
import os
import random
import sys

MISSING = -9
SEED = 20240526


class Draws:
    """Uniform, normal and discrete draws from one seeded generator."""

    def __init__(self, seed):
        self.rng = random.Random(seed)

    def uniform(self):
        return self.rng.random()

    def normal(self, mean=0.0, sd=1.0):
        # Box-Muller, one value per call.
        u1 = 1.0 - self.uniform()
        u2 = self.uniform()
        return mean + sd * math.sqrt(-2.0 * math.log(u1)) * math.cos(2.0 * math.pi * u2)

    def integer(self, low, high):
        """An integer from low to high, both included."""
        return low + min(int(self.uniform() * (high - low + 1)), high - low)

    def pick(self, weights):
        """An index drawn in proportion to the weights."""
        t = self.uniform() * sum(weights)
        for k, w in enumerate(weights):
            t -= w
            if t < 0:
                return k
        return len(weights) - 1


# ---- The survey ------------------------------------------------------------

FIELDS = ["id", "age", "sex", "region", "educ", "hhsize", "hours", "income"]
REGION_WEIGHTS = [0.30, 0.25, 0.20, 0.15, 0.10]
REGION_INCOME = [4.0, 2.0, 0.0, -2.0, -3.0]


def education(d, age):
    """1 basic, 2 secondary, 3 vocational, 4 university; younger people study longer."""
    if age < 22:
        return 1 + d.pick([0.35, 0.50, 0.15])
    if age < 40:
        return 1 + d.pick([0.10, 0.30, 0.30, 0.30])
    if age < 65:
        return 1 + d.pick([0.20, 0.30, 0.30, 0.20])
    return 1 + d.pick([0.40, 0.30, 0.20, 0.10])


def household(d, age):
    if age < 25:
        return 1 + d.pick([0.45, 0.35, 0.15, 0.05])
    if age < 46:
        return 1 + d.pick([0.20, 0.25, 0.20, 0.22, 0.09, 0.03, 0.01])
    if age < 65:
        return 1 + d.pick([0.25, 0.45, 0.15, 0.10, 0.05])
    return 1 + d.pick([0.45, 0.50, 0.05])


def working_hours(d, age, sex):
    if age >= 65:
        return 0 if d.uniform() < 0.92 else d.integer(4, 20)
    employed = d.uniform() < (0.86 if sex == 1 else 0.76)
    if not employed:
        return 0
    mean = 39.0 if sex == 1 else 31.0
    return max(4, min(60, int(round(d.normal(mean, 8.0)))))


def yearly_income(d, age, educ, region, hours):
    """Thousands a year: earned from hours, education and experience, else a pension or benefit."""
    if hours == 0:
        base = 9.0 + 2.5 * educ + (9.0 if age >= 65 else 0.0)
    else:
        base = 8.0 + 5.0 * educ + 0.55 * hours + 0.3 * min(age - 18, 35) + REGION_INCOME[region - 1]
    return round(base * math.exp(d.normal(0.0, 0.18)), 1)


def true_persons(d, count):
    people = []
    for pid in range(1, count + 1):
        age = 18 + int(72 * d.uniform() ** 1.15)
        sex = 1 if d.uniform() < 0.49 else 2
        region = 1 + d.pick(REGION_WEIGHTS)
        educ = education(d, age)
        hhsize = household(d, age)
        hours = working_hours(d, age, sex)
        income = yearly_income(d, age, educ, region, hours)
        people.append({"id": pid, "age": age, "sex": sex, "region": region, "educ": educ,
                       "hhsize": hhsize, "hours": hours, "income": income})
    return people


# Which fields go missing, and how often relative to each other.
MISSING_WEIGHTS = {"income": 0.40, "hours": 0.18, "educ": 0.15, "hhsize": 0.10, "age": 0.10, "region": 0.07}


def collected(d, people):
    """The persons as collected: about 15 % with one or two missing values, 1 % with a planted error."""
    rows = [dict(p) for p in people]
    names = list(MISSING_WEIGHTS)
    weights = [MISSING_WEIGHTS[n] for n in names]
    for row in rows:
        if d.uniform() < 0.15:
            for _ in range(1 if d.uniform() < 0.7 else 2):
                row[names[d.pick(weights)]] = MISSING
    # Planted errors, each of a kind one rule of survey_rules.txt finds.
    for row in rows:
        if d.uniform() >= 0.012:
            continue
        kind = d.integer(0, 4)
        if kind == 0 and row["age"] != MISSING:
            row["age"] = row["age"] + 100                      # a digit too many
        elif kind == 1 and row["hours"] != MISSING:
            row["hours"] = [99, 168, 120][d.integer(0, 2)]     # hours of a week, not of work
        elif kind == 2:
            row["sex"] = [0, 3][d.integer(0, 1)]               # a code outside 1..2
        elif kind == 3 and row["age"] != MISSING:
            row["age"] = d.integer(14, 17)                     # under age for the survey
        elif kind == 4 and row["hhsize"] != MISSING:
            row["hhsize"] = 0                                  # nobody at home
    return rows


def value_text(name, value):
    return "%.1f" % value if name == "income" and value != MISSING else "%d" % value


def write_table(path, fields, rows):
    with open(path, "w", newline="\n") as out:
        out.write("\t".join(fields) + "\n")
        for row in rows:
            out.write("\t".join(value_text(f, row[f]) for f in fields) + "\n")


RULES = """rules
TRUE
5
# The conditions describe errors; a missing value (-9) never makes one.
CONDITION: 'age' > 99
IMPUTE: age
PR: 0.9
CONDITION: 'age' < 18 AND 'age' != -9
IMPUTE: age
PR: 0.9
CONDITION: 'hours' > 80
IMPUTE: hours
PR: 0.8
CONDITION: 'sex' != 1 AND 'sex' != 2 AND 'sex' != -9
EDIT: sex=1|2
IMPUTE: 
PR: 1.0
CONDITION: 'hhsize' < 1 AND 'hhsize' != -9
IMPUTE: hhsize
PR: 0.7
"""


# ---- Two-field clusters ------------------------------------------------------

CENTRES = [(2.0, 2.0, 0.5), (7.0, 3.0, 0.7), (4.0, 7.5, 0.6), (8.0, 8.0, 0.4)]


def write_clusters(d, path, per_cluster=150):
    with open(path, "w", newline="\n") as out:
        out.write("x\ty\tcluster\n")
        for k, (cx, cy, sd) in enumerate(CENTRES):
            for _ in range(per_cluster):
                out.write("%.3f\t%.3f\t%d\n" % (d.normal(cx, sd), d.normal(cy, sd), k + 1))


# ---- A small GIF picture -------------------------------------------------------

PALETTE = [(255, 255, 255), (0, 0, 0), (220, 40, 40), (40, 160, 60),
           (40, 70, 200), (240, 200, 40), (150, 60, 170), (120, 120, 120)]


def shapes_picture(width=64, height=48):
    """Colour indexes of a white picture with a grey frame, a red disc, a green
    square, a blue triangle and a yellow bar."""
    pixels = []
    for y in range(height):
        for x in range(width):
            c = 0
            if x == 0 or y == 0 or x == width - 1 or y == height - 1:
                c = 7
            elif (x - 16) ** 2 + (y - 15) ** 2 <= 81:
                c = 2
            elif 36 <= x <= 54 and 6 <= y <= 22:
                c = 3
            elif 28 <= y <= 42 and abs(x - 16) <= (y - 28):
                c = 4
            elif 34 <= x <= 58 and 32 <= y <= 38:
                c = 5
            pixels.append(c)
    return pixels


def lzw_codes(pixels, min_code_size):
    """The GIF variable-length LZW codes of the pixel indexes, as (code, width) pairs."""
    clear = 1 << min_code_size
    end = clear + 1
    width = min_code_size + 1
    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    codes = [(clear, width)]
    run = (pixels[0],)
    for p in pixels[1:]:
        longer = run + (p,)
        if longer in table:
            run = longer
            continue
        codes.append((table[run], width))
        if next_code < 4096:
            table[longer] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            codes.append((clear, width))
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            width = min_code_size + 1
        run = (p,)
    codes.append((table[run], width))
    codes.append((end, width))
    return codes


def pack_codes(codes):
    data = bytearray()
    acc = 0
    bits = 0
    for code, width in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc & 0xFF)
    return bytes(data)


def write_gif(path, width=64, height=48):
    pixels = shapes_picture(width, height)
    min_code_size = 3
    data = pack_codes(lzw_codes(pixels, min_code_size))
    out = bytearray(b"GIF87a")
    out += width.to_bytes(2, "little") + height.to_bytes(2, "little")
    out += bytes([0x80 | (2 << 4) | 2, 0, 0])     # global colour table of 8 entries
    for r, g, b in PALETTE:
        out += bytes([r, g, b])
    out += b","
    out += (0).to_bytes(2, "little") * 2
    out += width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\x00"
    out += bytes([min_code_size])
    for k in range(0, len(data), 255):
        block = data[k:k + 255]
        out += bytes([len(block)]) + block
    out += b"\x00;"
    with open(path, "wb") as f:
        f.write(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(folder, exist_ok=True)
    d = Draws(SEED)
    people = true_persons(d, 5000)
    write_table(os.path.join(folder, "survey_true.txt"), FIELDS, people)
    write_table(os.path.join(folder, "survey.txt"), FIELDS, collected(d, people))
    with open(os.path.join(folder, "survey_rules.txt"), "w", newline="\n") as out:
        out.write(RULES)
    write_clusters(d, os.path.join(folder, "clusters.txt"))
    write_gif(os.path.join(folder, "shapes.gif"))


if __name__ == "__main__":
    main()
