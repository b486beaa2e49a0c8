#!/usr/bin/env python3
"""Writes operand_kind_rows.h, the operand positions and script parameters
that always take one kind of record, from the two tables beside it:

  operand_kinds.tsv           one row per operand position: opcode,
                              opcode_name, position (0 the first operand),
                              kind, then the counts the row was chosen by
  script_parameter_kinds.tsv  one row per script parameter: script,
                              position (call_script's operand position, so
                              1 is the first parameter), kind, then counts

Only the named columns are read. Three kinds are left out, so that their
operands stay numbers: menus and mission templates, whose ID constants one
module build spells menu_/mst_ and another mnu_/mt_, and music, whose file
holds no ids at all. At the banner and extra icon of a party, 0 means "no
icon", so the rows say that 0 is never named there.

Usage: make_operand_kind_rows.py           rewrite operand_kind_rows.h
       make_operand_kind_rows.py --check   exit 1 when it is not what the
                                           tables give
"""

import csv
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
OPERAND_TABLE = HERE / "operand_kinds.tsv"
PARAMETER_TABLE = HERE / "script_parameter_kinds.tsv"
OUTPUT = HERE / "operand_kind_rows.h"

# The kinds of the tables and the OperandTag of each kind's list.
TAGS = {
    "animation": "Action",
    "faction": "Faction",
    "item": "Item",
    "map_icon": "MapIcon",
    "mesh": "Mesh",
    "particle_system": "ParticleSystem",
    "party": "Party",
    "party_template": "PartyTemplate",
    "presentation": "Presentation",
    "quest": "Quest",
    "scene": "Scene",
    "scene_prop": "SceneProp",
    "script": "Script",
    "skill": "Skill",
    "sound": "Sound",
    "tableau": "Tableau",
    "troop": "Troop",
}
# Kinds whose operands stay numbers (see above).
KEPT_AS_NUMBERS = {"menu", "mission_template", "music"}
# (opcode, position) where 0 stands for no record: party_set_banner_icon and
# party_set_extra_icon, operand 1.
ZERO_MEANS_NONE = {(1677, 1), (1682, 1)}
SCRIPT_PREFIX = "script_"
NAME = re.compile(r"[a-z_][a-z0-9_]*")
# An operation that the opcode table lacks: the module system's name in
# "-(" and ")".
UNNAMED = re.compile(r"-\(([a-z_][a-z0-9_]*)\)")


class TableError(Exception):
    pass


def read_table(path, columns):
    """The rows of a tab-separated table whose header starts with
    `columns`, each as a dict, with the line it came from."""
    with open(path, newline="", encoding="ascii") as table:
        reader = csv.reader(table, delimiter="\t")
        header = next(reader, [])
        if header[:len(columns)] != columns:
            raise TableError(f"{path.name}: the header does not begin "
                             f"{' '.join(columns)}")
        rows = []
        for line, cells in enumerate(reader, start=2):
            if len(cells) != len(header):
                raise TableError(f"{path.name}:{line}: {len(cells)} cells, "
                                 f"the header has {len(header)}")
            rows.append((line, dict(zip(header, cells))))
        return rows


def number(path, line, text, least):
    if not re.fullmatch(r"[0-9]+", text) or int(text) < least:
        raise TableError(f"{path.name}:{line}: {text!r} is no number of at "
                         f"least {least}")
    return int(text)


def kind_tag(path, line, kind):
    """The OperandTag of `kind`, or None for a kind kept as numbers."""
    if kind in KEPT_AS_NUMBERS:
        return None
    if kind not in TAGS:
        raise TableError(f"{path.name}:{line}: unknown kind {kind!r}")
    return TAGS[kind]


def operand_rows():
    """(opcode, position, tag, zero means none, opcode table's name, module
    system's name) by opcode and position."""
    rows = {}
    kinds = {}
    for line, cells in read_table(OPERAND_TABLE,
                                  ["opcode", "opcode_name", "position",
                                   "kind"]):
        opcode = number(OPERAND_TABLE, line, cells["opcode"], 1)
        position = number(OPERAND_TABLE, line, cells["position"], 0)
        key = (opcode, position)
        if key in kinds:
            raise TableError(f"{OPERAND_TABLE.name}:{line}: opcode {opcode} "
                             f"position {position} is listed twice")
        kinds[key] = cells["kind"]
        name = cells["opcode_name"]
        unnamed = UNNAMED.fullmatch(name)
        if unnamed:
            name, system_name = "", unnamed.group(1)
        elif NAME.fullmatch(name):
            system_name = name
        else:
            raise TableError(f"{OPERAND_TABLE.name}:{line}: {name!r} is no "
                             "operation name")
        tag = kind_tag(OPERAND_TABLE, line, cells["kind"])
        if tag is not None:
            rows[key] = (opcode, position, tag, key in ZERO_MEANS_NONE, name,
                         system_name)
    for key in sorted(ZERO_MEANS_NONE):
        if kinds.get(key) != "map_icon":
            raise TableError(f"{OPERAND_TABLE.name}: opcode {key[0]} "
                             f"position {key[1]} takes no map icon")
    return [rows[key] for key in sorted(rows)]


def parameter_rows():
    """(script name less "script_", position, tag) by script and position."""
    rows = {}
    seen = set()
    for line, cells in read_table(PARAMETER_TABLE,
                                  ["script", "position", "kind"]):
        script = cells["script"]
        if not script.startswith(SCRIPT_PREFIX) or not NAME.fullmatch(
                script[len(SCRIPT_PREFIX):]):
            raise TableError(f"{PARAMETER_TABLE.name}:{line}: {script!r} is "
                             "no script name")
        name = script[len(SCRIPT_PREFIX):]
        position = number(PARAMETER_TABLE, line, cells["position"], 1)
        if (name, position) in seen:
            raise TableError(f"{PARAMETER_TABLE.name}:{line}: {script} "
                             f"position {position} is listed twice")
        seen.add((name, position))
        tag = kind_tag(PARAMETER_TABLE, line, cells["kind"])
        if tag is not None:
            rows[(name, position)] = (name, position, tag)
    return [rows[key] for key in sorted(rows)]


def header_text():
    lines = [
        "// Generated by make_operand_kind_rows.py from operand_kinds.tsv and",
        "// script_parameter_kinds.tsv: edit those and run it again. The",
        "// operand_kind_rows test checks that this is what they give; the",
        "// look-ups are in operand_kinds.cpp.",
        "#ifndef OPERATIONS_OPERAND_KIND_ROWS_H_",
        "#define OPERATIONS_OPERAND_KIND_ROWS_H_",
        "",
        '#include "operations/name_lists.h"',
        '#include "operations/operand_kinds.h"',
        "",
        "namespace morvane {",
        "",
        "// clang-format off",
        "/// Every operand position that always takes one kind of record, by",
        "/// opcode and position.",
        "inline constexpr OperandKindRow kOperandKindRows[] = {",
    ]
    for opcode, position, tag, zero, name, system_name in operand_rows():
        row = (f"    {{{opcode}, {position}, OperandTag::{tag}, "
               f"{'true' if zero else 'false'}, \"{name}\"}},")
        if not name:
            row += f" // {system_name}"
        lines.append(row)
    lines += [
        "};",
        "",
        "/// Every script parameter that always takes one kind of record, by",
        "/// script name and position.",
        "inline constexpr ScriptParameterKindRow kScriptParameterKindRows[] "
        "= {",
    ]
    for name, position, tag in parameter_rows():
        lines.append(f"    {{\"{name}\", {position}, OperandTag::{tag}}},")
    lines += [
        "};",
        "// clang-format on",
        "",
        "} // namespace morvane",
        "",
        "#endif // OPERATIONS_OPERAND_KIND_ROWS_H_",
    ]
    return "\n".join(lines) + "\n"


def main(arguments):
    if arguments not in ([], ["--check"]):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        text = header_text()
    except TableError as error:
        print(f"make_operand_kind_rows.py: {error}", file=sys.stderr)
        return 1
    if arguments == ["--check"]:
        current = OUTPUT.read_text(encoding="ascii") if OUTPUT.exists() \
            else ""
        if current != text:
            print(f"{OUTPUT.name} is not what the tables give; run "
                  f"{Path(__file__).name}", file=sys.stderr)
            return 1
        print(f"{OUTPUT.name} is what the tables give")
        return 0
    OUTPUT.write_text(text, encoding="ascii", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
