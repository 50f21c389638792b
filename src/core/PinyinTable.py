#!/usr/bin/env python3
"""Writes PinyinTable.cpp: the Mandarin readings of the Chinese characters, from the Unicode
Han database's Unihan_Readings.txt (bzip2), for the name matching (see PinyinTable.h).

A character's readings are its customary ones (kMandarin) followed by the others the
dictionaries give (kHanyuPinyin, and kXHC1983 and kTGHZ2013, which know the readings of the
simplified characters: chang of 长, yue of 乐). Tone marks are dropped and ü is written v,
as people type pinyin without an input method.
"""
import argparse
import bz2
import sys
import unicodedata

DICTIONARIES = ("kHanyuPinyin", "kXHC1983", "kTGHZ2013")
# Bits of a reading set entry: the syllable number below, the last entry of a set marked.
LAST_OF_SET = 0x8000
NONE = 0xFFFF
# A gap this short inside a run of characters costs less as empty cells than as a new run.
LONGEST_FILLED_GAP = 4


def plain(reading):
    decomposed = unicodedata.normalize("NFD", reading.lower()).replace("u\u0308", "v")
    letters = "".join(c for c in decomposed if not unicodedata.combining(c))
    if not letters.isascii() or not letters.isalpha():
        raise ValueError(f"unexpected reading {reading!r}")
    return letters


def dictionary_readings(value):
    # "10019.020:tiàn,tiǎn 10020.010:dān": places in the dictionary, then the readings there.
    for entry in value.split():
        yield from entry.split(":", 1)[1].split(",")


def read_readings(path):
    fields = {}
    with bz2.open(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t")
            if field == "kMandarin" or field in DICTIONARIES:
                fields.setdefault(int(code[2:], 16), {})[field] = value
    readings = {}
    for code, known in fields.items():
        if "kMandarin" not in known:
            continue
        found = known["kMandarin"].split()
        for field in DICTIONARIES:
            found += dictionary_readings(known.get(field, ""))
        readings[code] = tuple(dict.fromkeys(plain(r) for r in found))
    return readings


def numbers(values, per_line=16):
    values = list(values)
    return ",\n".join("    " + ", ".join(str(v) for v in values[i:i + per_line])
                      for i in range(0, len(values), per_line))


def write_table(readings, source, out):
    syllables = sorted({s for r in readings.values() for s in r})
    number = {s: i for i, s in enumerate(syllables)}
    if len(syllables) >= LAST_OF_SET:
        raise ValueError("too many syllables")

    set_start, sets = {}, []
    for codes in readings.values():
        if codes not in set_start:
            set_start[codes] = len(sets)
            sets += [number[s] for s in codes]
            sets[-1] |= LAST_OF_SET
    if len(sets) >= NONE:
        raise ValueError("too many reading set entries")

    runs, cells, previous = [], [], None
    for code in sorted(readings):
        if previous is not None and code - previous <= LONGEST_FILLED_GAP:
            cells += [NONE] * (code - previous - 1)
        else:
            runs.append((code, len(cells)))
        cells.append(set_start[readings[code]])
        previous = code
    runs.append((0x110000, len(cells)))

    most = max(len(r) for r in readings.values())
    text = "".join(syllables)
    starts = [0]
    for s in syllables:
        starts.append(starts[-1] + len(s))

    out.write(f"""// Generated from {source} by PinyinTable.py; not to be edited.
#include "core/PinyinTable.h"

static_assert({most} <= PinyinTable::maxReadings, "a character has more readings than the reader keeps");

namespace {{
constexpr char syllableText[] = "{text}";
constexpr std::uint16_t syllableStarts[] = {{
{numbers(starts)}}};
constexpr std::uint16_t readingSets[] = {{
{numbers(sets)}}};
constexpr std::uint16_t characters[] = {{
{numbers(cells)}}};
constexpr PinyinTable::Run runs[] = {{
{numbers((f"{{{first}, {start}}}" for first, start in runs), 8)}}};
}}  // namespace

const PinyinTable& pinyinTable() {{
    static constexpr PinyinTable table{{runs, characters, readingSets, syllableText, syllableStarts}};
    return table;
}}
""")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("readings", help="Unihan_Readings.txt.bz2")
    parser.add_argument("out", help="the C++ source to write")
    args = parser.parse_args()
    try:
        readings = read_readings(args.readings)
    except (OSError, ValueError) as error:
        sys.exit(f"PinyinTable.py: {error}")
    with open(args.out, "w", encoding="utf-8", newline="\n") as out:
        write_table(readings, args.readings.rsplit("/", 1)[-1], out)


if __name__ == "__main__":
    main()
