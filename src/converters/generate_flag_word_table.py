#!/usr/bin/env python3
"""Builds flag_word_table.h, the constant C++ rows of flag_words.tsv (both
beside this script): per group its rows in the TSV's order, the names that
the constants module defines, sorted, and the event codes.

Each row's form comes from its name: a plain name is a word; "f(n)" a header
function, written "(n<<shift)" instead where the note says the function is
not in every header set or not usable; "prefix_<...>" the bare name of a
record of another list (a skin's id for "tf_"), "f(prefix_<...>)" a function
of one; "<...>" a field with no names. Of the words of a group that share a
value, the one whose note says "preferred" is the default, else the first.

Usage: generate_flag_word_table.py           rewrites flag_word_table.h
       generate_flag_word_table.py --check   exits 1 if it is not up to date
"""

import csv
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
TSV = HERE / "flag_words.tsv"
HEADER = HERE / "flag_word_table.h"

EVENT_GROUP = "event_codes"
# Group names whose enumerator is not the plain camel-case spelling.
ENUMERATORS = {"item_caps": "ItemCapabilities"}
# Header functions whose argument is not the field's value in decimal.
FUNCTION_FORMS = {"menu_text_color": "FunctionHex",
                  "max_player_rating": "FunctionRating"}
ALL_BITS = (1 << 64) - 1

WORD = re.compile(r"[a-z_][a-z0-9_]*")
FUNCTION = re.compile(r"([a-z_][a-z0-9_]*)\(([a-z])\)")
BARE_NAME_CALL = re.compile(r"([a-z_][a-z0-9_]*)\(([a-z]+_)<[^>]+>\)")
BARE_NAME = re.compile(r"([a-z]+_)<([^>]+)>(?: / [a-z]+_<[^>]+>)?")
NUMBER = re.compile(r"<[^>]+>")
PREFERRED = re.compile(r"(?<!not )\bpreferred\b")
FEWER_SETS = re.compile(r"\bin [0-7] of 8 header sets\b")


class TableError(Exception):
    pass


def enumerator(group):
    return ENUMERATORS.get(group) or \
        "".join(part.capitalize() for part in group.split("_"))


def form_of(row):
    """The row's form and the name it keeps (the word, the function's name,
    the prefix of a bare name, or nothing)."""
    name, note = row["name"], row["note"]
    if WORD.fullmatch(name):
        return "Word", name
    found = FUNCTION.fullmatch(name)
    if found:
        if "NOT usable" in note or FEWER_SETS.search(note):
            return "Shifted", found.group(1)
        return FUNCTION_FORMS.get(found.group(1), "Function"), found.group(1)
    found = BARE_NAME_CALL.fullmatch(name)
    if found:
        return "BareNameCall", found.group(1)
    found = BARE_NAME.fullmatch(name)
    if found:
        if found.group(2) == "skin name":
            return "SkinName", found.group(1)
        return "BareName", found.group(1)
    if NUMBER.fullmatch(name):
        return "Number", ""
    raise TableError(f"{row['group']}: no form for the name {name!r}")


def mask_of(row, value):
    if row["kind"] != "field":
        return value
    if row["mask"] == "whole":
        return ALL_BITS
    return int(row["mask"], 16)


def lowest_bit(mask):
    return (mask & -mask).bit_length() - 1


def share_of(rows, key, note):
    """FlagShare per row: among the rows whose key is equal, the preferred
    one (else the first) is the default and the others alternatives."""
    shares = ["Alone"] * len(rows)
    by_key = {}
    for index, row in enumerate(rows):
        if key(row) is not None:
            by_key.setdefault(key(row), []).append(index)
    for indices in by_key.values():
        if len(indices) < 2:
            continue
        preferred = [i for i in indices if PREFERRED.search(note(rows[i]))]
        default = preferred[0] if preferred else indices[0]
        for i in indices:
            shares[i] = "Default" if i == default else "Alternative"
    return shares


def read_table(text):
    rows = list(csv.DictReader(text.splitlines(), delimiter="\t"))
    groups = []
    for row in rows:
        if not groups or groups[-1][0] != row["group"]:
            if any(group == row["group"] for group, _ in groups):
                raise TableError(f"{row['group']}: its rows are not together")
            groups.append((row["group"], []))
        groups[-1][1].append(row)
    return groups


def build(text):
    groups = read_table(text)
    values = {}  # name -> value text, for the definitions

    def define(name, value_text):
        if values.setdefault(name, value_text) != value_text:
            raise TableError(f"{name} has two values, {values[name]} and "
                             f"{value_text}")

    flag_rows = []
    event_rows = []
    for group, rows in groups:
        if group == EVENT_GROUP:
            for row in rows:
                float(row["value"])
                define(row["name"], row["value"])
            shares = share_of(rows, lambda row: float(row["value"]),
                              lambda row: row["note"])
            event_rows = list(zip(rows, shares))
            continue
        if len(rows) > 128:
            raise TableError(f"{group}: more than 128 rows")
        built = []
        masks = set()
        for row in rows:
            value = int(row["value"])
            mask = mask_of(row, value)
            form, name = form_of(row)
            if row["kind"] not in ("bit", "field", "alias"):
                raise TableError(f"{row['name']}: no kind {row['kind']!r}")
            if row["kind"] == "field":
                masks.add(mask)
                if form == "Word" and value & ~mask:
                    raise TableError(f"{row['name']}: value outside its mask")
            elif form != "Word":
                raise TableError(f"{row['name']}: only a field has a form")
            if form == "Word":
                define(name, row["value"])
            built.append({"row": row, "value": value, "mask": mask,
                          "form": form, "name": name,
                          "shift": lowest_bit(mask) if mask else 0})
        for mask in masks:
            for other in masks:
                if mask != other and mask & other:
                    raise TableError(f"{group}: fields {mask:#x} and "
                                     f"{other:#x} overlap")
        for mask in masks:
            forms = [r for r in built
                     if r["mask"] == mask and r["form"] != "Word"]
            if len(forms) > 1:
                raise TableError(f"{group}: field {mask:#x} has two forms")
        shares = share_of(
            built, lambda r: (r["row"]["kind"], r["mask"], r["value"])
            if r["form"] == "Word" else None, lambda r: r["row"]["note"])
        flag_rows.append((group, built, shares))

    names = sorted(values)
    index = {name: i for i, name in enumerate(names)}
    return names, values, index, flag_rows, event_rows


def render(text):
    names, values, index, flag_rows, event_rows = build(text)
    out = []
    emit = out.append
    emit("// The rows of flag_words.tsv as constant data: each group's rows in "
         "the TSV's")
    emit("// order, the names that the constants module defines (sorted), and "
         "the event")
    emit("// codes. Generated by generate_flag_word_table.py from "
         "flag_words.tsv; edit")
    emit("// the TSV and run the script (the flag_word_table test compares "
         "the two).")
    emit("#ifndef CONVERTERS_FLAG_WORD_TABLE_H_")
    emit("#define CONVERTERS_FLAG_WORD_TABLE_H_")
    emit("")
    emit('#include "converters/flag_word_rows.h"')
    emit("")
    emit("namespace morvane {")
    emit("")
    emit("// clang-format off")
    emit("inline constexpr FlagDefinition kFlagDefinitions[] = {")
    for name in names:
        emit(f'    {{"{name}", "{values[name]}"}},')
    emit("};")
    emit("")
    emit("// name, value, mask, definition, kind, form, share, shift")
    emit("inline constexpr FlagWordRow kFlagWordRows[] = {")
    ranges = []
    first = 0
    for group, built, shares in flag_rows:
        emit(f"    // {group}")
        for r, share in zip(built, shares):
            definition = index[r["name"]] if r["form"] == "Word" else \
                "kNoDefinition"
            kind = r["row"]["kind"].capitalize()
            emit(f'    {{"{r["name"]}", {r["value"]:#x}, {r["mask"]:#x}, '
                 f'{definition}, FlagKind::{kind}, FlagForm::{r["form"]}, '
                 f'FlagShare::{share}, {r["shift"]}}},')
        ranges.append((group, first, len(built)))
        first += len(built)
    emit("};")
    emit("")
    emit("// By FlagGroup.")
    emit("inline constexpr FlagRowRange kFlagGroupRows[] = {")
    for group, start, count in ranges:
        emit(f"    {{FlagGroup::{enumerator(group)}, {start}, {count}}},")
    emit("};")
    emit("")
    emit("inline constexpr EventCodeRow kEventCodes[] = {")
    for row, share in event_rows:
        emit(f'    {{"{row["name"]}", {row["value"]}, {index[row["name"]]}, '
             f'FlagShare::{share}}},')
    emit("};")
    emit("// clang-format on")
    emit("")
    emit("} // namespace morvane")
    emit("")
    emit("#endif // CONVERTERS_FLAG_WORD_TABLE_H_")
    return "\n".join(out) + "\n"


def main(arguments):
    try:
        text = render(TSV.read_text(encoding="utf-8"))
    except (TableError, ValueError) as error:
        print(f"flag_words.tsv: {error}", file=sys.stderr)
        return 1
    if arguments == ["--check"]:
        if HEADER.read_text(encoding="utf-8") != text:
            print("flag_word_table.h is not what generate_flag_word_table.py "
                  "makes from flag_words.tsv: run the script", file=sys.stderr)
            return 1
        print("flag_word_table.h matches flag_words.tsv")
        return 0
    if arguments:
        print(__doc__, file=sys.stderr)
        return 2
    HEADER.write_text(text, encoding="utf-8", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
