#!/usr/bin/env python3
"""Writes a large modification folder in the compiled module text format.

The folder holds the text files that a modification ships:

- the seven module files that the program converts by default: scripts
  (long blocks, deep try nesting), thousands of troops, dialogs, game menus,
  mission templates, triggers and strings;
- the six further files with operation blocks that --all converts:
  simple_triggers.txt, presentations.txt, scene_props.txt, item_kinds1.txt,
  tableau_materials.txt and map_icons.txt;
- every list that --names reads identifiers from: factions, quests, party
  templates, parties, scenes, particle systems, sounds, music, skills,
  meshes and actions, besides the lists above, variables.txt and
  quick_strings.txt;
- the other data-only files that --all converts: skins, info pages and
  post effects.

The data-only files hold about as many records as those of real
modifications, whatever the size, and show what their layouts allow:
faction ranks, an empty template slot before a filled one, bearings,
sounds of several samples with parameters, particle systems and animation
sequences that leave out their optional last fields, info page texts that
begin on the next line.

Operands in the blocks name records of every list by tag and index, always
inside the list. The lists carry the quirks of real files: repeated ids at
later indices (some differing only in case), ids without their file prefix,
ids with "." and "-", non-ASCII texts in UTF-8 and GBK.

Shapes (--shape):
  standard      the seven files as the generator has always written them
                (the same bytes for the same seed and size), plus the others,
                each of the six block files a few percent of the seven.
  output-heavy  dialogs and menus dominate, with long blocks whose operands
                become long quoted names: the program writes about twice
                the bytes it reads. variables.txt ends with $-entries and
                quick_strings.txt keys follow the compiler's rule, collisions
                included.
  record-dense  many small records: small troops and tiny scripts (0 to 3
                operations) make up most of the size, the other files are
                small; variables.txt and quick_strings.txt as for
                output-heavy.

--untagged writes the folder as a module system build that tags only
registers, globals, strings, locals and quick strings compiles it: every
other reference to a record (troops, items, scripts, menus, ...) is its
plain index. The folder is otherwise the tagged one of the same seed, size
and shape, record for record, save that its first scripts take names of
scripts whose parameters take one kind of record each, so that the calls
to them name their parameters' records.

--size-mb sets the size of the seven module files together; the other files
are sized from it. The same seed, size, shape, items version and tagging
always give the same bytes.

    bench/generate_mod.py --size-mb 100 --seed 1 --out build/bench-data/100mb
    bench/generate_mod.py --size-mb 10 --shape output-heavy --out /tmp/heavy
    bench/generate_mod.py --size-mb 1 --untagged --out /tmp/untagged
"""

import argparse
import functools
import os
import random
import sys

# How the module input is shared among the files, roughly as in the largest
# modifications: scripts dominate, then dialogs and mission templates.
SHARES = {
    "scripts.txt": 0.42,
    "conversation.txt": 0.16,
    "mission_templates.txt": 0.12,
    "troops.txt": 0.10,
    "menus.txt": 0.08,
    "strings.txt": 0.07,
    "triggers.txt": 0.05,
}

# The seven files that the converter reads (variables.txt is only opened).
MODULE_FILES = list(SHARES)

# The six further files with operation blocks, in the order --all converts
# them, and every list file that --names reads besides the seven.
BLOCK_FILES = ["simple_triggers.txt", "presentations.txt", "scene_props.txt",
               "item_kinds1.txt", "tableau_materials.txt", "map_icons.txt"]
LIST_FILES = ["factions.txt", "quests.txt", "party_templates.txt", "parties.txt",
              "scenes.txt", "particle_systems.txt", "sounds.txt", "music.txt",
              "skills.txt", "meshes.txt", "actions.txt"]
# The data-only files that no operand names.
DATA_FILES = ["skins.txt", "info_pages.txt", "postfx.txt"]

GENERATOR_VERSION = "4"

# Sizes of the lists that are not scaled with --size-mb. Operands index
# into these sizes, so each file holds exactly this many records.
LIST_SIZES = {
    "items": 900, "factions": 40, "quests": 120, "party_templates": 300,
    "parties": 600, "scenes": 700, "particle_systems": 200, "scene_props": 1000,
    "sounds": 400, "map_icons": 190, "skills": 42, "meshes": 560,
    "presentations": 150, "tracks": 74, "tableaus": 60, "actions": 670,
    "skins": 12, "info_pages": 9, "postfx_params": 9,
}

NEGATE = 0x80000000
THIS_OR_NEXT = 0x40000000


def tagged(tag, index):
    return str((tag << 56) | index)


# The tags that every build writes, also one that leaves object references
# plain: registers, globals, strings, locals and quick strings.
ALWAYS_TAGGED = {1, 2, 3, 17, 22}

# Scripts, named as scripts.txt names them, whose parameters each take one
# kind of record; the first scripts of an untagged folder take these names.
# The last takes a menu, which stays a number.
TYPED_PARAMETER_SCRIPTS = [
    "change_troop_faction", "get_troop_item_amount", "start_quest",
    "mp_assign_6_equipment", "setup_linked_scene_props", "cf_skill_check",
    "unique_hero_can_spawn", "give_center_to_faction", "add_notification_menu",
]


WORDS = (
    "the of to and a in is it you that he was for on are with as his they be "
    "at one have this from or had by hot word but what some we can out other "
    "were all there when up use your how said an each she which do their time "
    "if will way about many then them write would like so these her long make "
    "thing see him two has look more day could go come did number sound no "
    "most people my over know water than call first who may down side been "
    "now find lord lady castle village town army battle sword horse gold "
    "denar prisoner ransom king queen marshal vassal fief siege caravan"
).split()

# A few texts as modifications carry them: Chinese as UTF-8 and as GBK.
CHINESE = ["你好", "欢迎来到", "城堡", "村庄", "军队", "领主", "战斗", "金币"]


class Pools:
    """Operand texts by kind, indexed into record lists of known sizes;
    with `untagged`, object references as plain indices."""

    def __init__(self, counts, untagged=False):
        self.counts = counts
        self.untagged = untagged

        def word(tag, index):
            if untagged and tag not in ALWAYS_TAGGED:
                return str(index)
            return str((tag << 56) | index)

        self.local = [word(17, i) for i in range(48)]
        self.reg = [word(1, i) for i in range(64)]
        self.glob = [word(2, i) for i in range(counts["variables"])]
        self.string = [word(3, i) for i in range(counts["strings"])]
        self.item = [word(4, i) for i in range(LIST_SIZES["items"])]
        self.troop = [word(5, i) for i in range(counts["troops"])]
        self.faction = [word(6, i) for i in range(LIST_SIZES["factions"])]
        self.quest = [word(7, i) for i in range(LIST_SIZES["quests"])]
        self.party_tpl = [word(8, i) for i in range(LIST_SIZES["party_templates"])]
        self.party = [word(9, i) for i in range(LIST_SIZES["parties"])]
        self.scene = [word(10, i) for i in range(LIST_SIZES["scenes"])]
        self.mission = [word(11, i) for i in range(counts["mission_templates"])]
        self.menu = [word(12, i) for i in range(counts["menus"])]
        self.script = [word(13, i) for i in range(counts["scripts"])]
        self.particle = [word(14, i) for i in range(LIST_SIZES["particle_systems"])]
        self.scene_prop = [word(15, i) for i in range(LIST_SIZES["scene_props"])]
        self.sound = [word(16, i) for i in range(LIST_SIZES["sounds"])]
        self.map_icon = [word(18, i) for i in range(LIST_SIZES["map_icons"])]
        self.skill = [word(19, i) for i in range(LIST_SIZES["skills"])]
        self.mesh = [word(20, i) for i in range(LIST_SIZES["meshes"])]
        self.qstr = [word(22, i) for i in range(counts["quick_strings"])]
        self.presentation = [word(21, i) for i in range(LIST_SIZES["presentations"])]
        self.track = [word(23, i) for i in range(LIST_SIZES["tracks"])]
        self.tableau = [word(24, i) for i in range(LIST_SIZES["tableaus"])]
        self.action = [word(25, i) for i in range(LIST_SIZES["actions"])]
        # Entries that a build appended as "$name" after the seed list.
        self.dollar = [word(2, counts["variables"] + i)
                       for i in range(counts.get("dollar_variables", 0))]
        self.const = [str(i) for i in range(256)] + ["-1", "-1", "100000", "-100"]
        self.slot = [str(i) for i in range(400)]


def pick(rng, pool):
    return pool[int(rng.random() * len(pool))]


# Operand kinds: L local, R register, G global, V any value, K constant,
# S string, T troop, I item, F faction, P party, Y party template, C scene,
# M mission template, N menu, X script, Q quick string, O sound,
# W presentation, Z slot number, t troop (never a local). Used only in the
# six further block files: q quest, y particle system, E scene prop, J map
# icon, U skill, H mesh, A music track, B tableau, D action.
OPERAND_POOLS = {
    "L": "local", "R": "reg", "G": "glob", "K": "const", "Z": "slot",
    "S": "string", "I": "item", "F": "faction", "Y": "party_tpl",
    "C": "scene", "M": "mission", "N": "menu", "X": "script", "Q": "qstr",
    "O": "sound", "W": "presentation",
    "q": "quest", "y": "particle", "E": "scene_prop", "J": "map_icon",
    "U": "skill", "H": "mesh", "A": "track", "B": "tableau", "D": "action",
    "t": "troop",
}


def operand(rng, pools, kind):
    if kind == "V":
        r = rng.random()
        if r < 0.35:
            return pick(rng, pools.local)
        if r < 0.55:
            return pick(rng, pools.reg)
        if r < 0.75:
            return pick(rng, pools.glob)
        return pick(rng, pools.const)
    # Troops and parties are often held in locals.
    if kind == "T":
        return pick(rng, pools.troop) if rng.random() < 0.7 else pick(rng, pools.local)
    if kind == "P":
        return pick(rng, pools.party) if rng.random() < 0.5 else pick(rng, pools.local)
    if kind not in OPERAND_POOLS:
        raise ValueError(kind)
    return pick(rng, getattr(pools, OPERAND_POOLS[kind]))


# Statements: opcode, operand kinds, whether it is a condition (which may
# carry the negation and this_or_next flags), relative frequency.
STATEMENTS = [
    (2133, "LV", False, 30), (2133, "GV", False, 10), (2105, "LV", False, 8),
    (2106, "LV", False, 4), (2107, "LV", False, 3), (2108, "LV", False, 3),
    (2110, "LV", False, 2), (2111, "LV", False, 2), (2120, "LVV", False, 8),
    (2121, "LVV", False, 5), (2122, "LVV", False, 3), (2136, "LKK", False, 6),
    (520, "LTZ", False, 14), (500, "TZV", False, 12), (521, "LPZ", False, 8),
    (501, "PZV", False, 6), (522, "LFZ", False, 4), (502, "FZV", False, 3),
    (540, "TZV", True, 6), (560, "TZV", True, 4), (541, "PZV", True, 4),
    (1718, "LL", False, 4), (1702, "L", True, 4), (1704, "L", True, 3),
    (31, "VV", True, 18), (32, "VV", True, 8), (30, "VV", True, 8),
    (33, "VVV", True, 5), (1, "X", False, 3), (1, "XV", False, 4),
    (1, "XVV", False, 4), (1, "XVVV", False, 2), (1, "XVVVV", False, 1),
    (2320, "KS", False, 6), (2322, "KT", False, 4), (2330, "KP", False, 3),
    (1106, "S", False, 3), (1106, "SK", False, 3), (2060, "N", False, 1),
    (2040, "", False, 1), (2075, "K", False, 1), (23, "LK", False, 3),
    (21, "L", False, 3), (1528, "TV", False, 2), (1530, "TI", False, 2),
    (1610, "PTK", False, 2), (1506, "LT", False, 1), (1710, "KL", False, 2),
    (726, "LK", False, 2), (2211, "L", False, 1), (1062, "KT", False, 1),
    (2149, "LT", False, 1), (527, "LIZ", False, 2), (2204, "LP", False, 2),
    (1263, "KT", False, 1), (1261, "C", False, 1), (1262, "", False, 1),
    (1911, "M", False, 1), (1910, "C", False, 1), (1907, "K", False, 1),
    (2370, "L", False, 1), (1120, "SS", False, 1), (900, "WK", False, 1),
    (2320, "KQ", False, 2),
]

# Operations on the lists that only the six further block files reference,
# shared by all six.
LIST_STATEMENTS = [
    (1280, "q", False, 3), (2336, "Kq", False, 3), (546, "qZV", True, 3),
    (526, "LqZ", False, 3), (1969, "yKK", False, 3), (1886, "VyK", False, 2),
    (1810, "LE", False, 3), (1811, "LEK", False, 3), (1974, "E", False, 2),
    (2170, "LUT", False, 3), (1521, "TUK", False, 2), (911, "RH", False, 3),
    (1992, "HKKK", False, 2), (601, "AK", False, 2), (1981, "BV", False, 2),
    (1983, "BV", False, 2), (1994, "JKK", False, 2), (1740, "VDK", False, 3),
    (600, "OK", False, 2), (1620, "PF", False, 2), (1100, "PY", False, 1),
    (504, "YZV", False, 2), (503, "CZV", False, 2),
]

# What each of the six files does most.
OWN_STATEMENTS = {
    "simple_triggers.txt": [
        (603, "KK", False, 6), (601, "AK", False, 6), (1100, "PY", False, 6),
        (1280, "q", False, 4), (1285, "qK", False, 4), (2170, "LUT", False, 4),
        (1, "XVV", False, 10), (2320, "KQ", False, 6),
    ],
    "presentations.txt": [
        (910, "RS", False, 12), (910, "RQ", False, 10), (912, "RSK", False, 6),
        (911, "RH", False, 8), (926, "VK", False, 12), (925, "VK", False, 10),
        (921, "VK", False, 6), (920, "VS", False, 4), (944, "RI", False, 4),
        (939, "RHBV", False, 3), (900, "WK", False, 3), (2060, "N", False, 1),
    ],
    "scene_props.txt": [
        (1853, "LV", False, 8), (1881, "VO", False, 6), (1886, "VyK", False, 6),
        (1969, "yKK", False, 6), (1810, "LE", False, 6), (1811, "LEK", False, 6),
        (1974, "E", False, 4), (1820, "VK", False, 4), (1870, "V", False, 3),
        (1982, "BV", False, 4), (1971, "IK", False, 3), (1740, "VDK", False, 3),
    ],
    "item_kinds1.txt": [
        (1981, "BV", False, 10), (1719, "LV", False, 6), (1750, "VO", False, 6),
        (1969, "yKK", False, 4), (2230, "LI", False, 6), (1740, "VDK", False, 4),
        (1, "XVV", False, 8),
    ],
    "tableau_materials.txt": [
        (1985, "K", False, 8), (1987, "KKK", False, 8), (1988, "K", False, 6),
        (1992, "HKKK", False, 10), (1995, "TKKK", False, 6), (1996, "IKK", False, 4),
        (1980, "BVKK", False, 4), (1994, "JKK", False, 4), (1999, "I", False, 4),
        (1, "XV", False, 8),
    ],
    "map_icons.txt": [
        (1983, "BV", False, 12), (1, "XVV", False, 8), (2133, "LV", False, 6),
        (1994, "JKK", False, 2),
    ],
}

# Statements whose operands turn into long quoted names (troops, scripts,
# strings, menus): the dialogs and menus of the output-heavy shape.
WORDY_STATEMENTS = [
    (1, "Xttt", False, 12), (1, "Xtttt", False, 8), (1, "XttS", False, 8),
    (2322, "Kt", False, 10), (520, "LtZ", False, 10), (500, "tZt", False, 10),
    (540, "tZt", True, 8), (1530, "tI", False, 4), (2320, "KS", False, 8),
    (1106, "S", False, 6), (2060, "N", False, 6), (1120, "SS", False, 4),
    (1506, "Lt", False, 6), (2149, "Lt", False, 6), (1528, "tV", False, 4),
    (1610, "PtK", False, 4),
]


class Mix:
    """Statements to draw from, with their cumulative weights."""

    def __init__(self, *tables):
        self.statements = [s for table in tables for s in table]
        self.weights = []
        total = 0
        for s in self.statements:
            total += s[3]
            self.weights.append(total)
        self.total = total


STANDARD_MIX = Mix(STATEMENTS)
WORDY_MIX = Mix(STATEMENTS, *[WORDY_STATEMENTS] * 10)
FILE_MIXES = {name: Mix(STATEMENTS, LIST_STATEMENTS, own)
              for name, own in OWN_STATEMENTS.items()}

OPENERS = [(4, "", 50), (6, "LVV", 25), (7, "LVV", 5), (11, "L", 5), (12, "L", 15)]
TRY_END = 3
ELSE_TRY = 5


def statement(rng, pools, out, mix=STANDARD_MIX):
    r = rng.random() * mix.total
    weights = mix.weights
    low, high = 0, len(weights) - 1
    while low < high:
        mid = (low + high) // 2
        if weights[mid] <= r:
            low = mid + 1
        else:
            high = mid
    opcode, kinds, condition, _ = mix.statements[low]
    if condition:
        f = rng.random()
        if f < 0.15:
            opcode |= NEGATE
        elif f < 0.22:
            opcode |= THIS_OR_NEXT
        elif f < 0.24:
            opcode |= NEGATE | THIS_OR_NEXT
    elif rng.random() < 0.0004:
        # An engine extension's operation, not in the opcode table.
        opcode = 2700 + int(rng.random() * 200)
    out.append(str(opcode))
    out.append(str(len(kinds)))
    for kind in kinds:
        out.append(operand(rng, pools, kind))


def opener(rng, pools, out):
    r = rng.random() * 100
    for opcode, kinds, weight in OPENERS:
        r -= weight
        if r < 0:
            break
    out.append(str(opcode))
    out.append(str(len(kinds)))
    for kind in kinds:
        out.append(operand(rng, pools, kind))


def block(rng, pools, operations, max_depth, out, mix=STANDARD_MIX):
    """Appends a block's tokens: its count, then the operations, with try
    blocks nested up to max_depth and every opened block closed."""
    count_at = len(out)
    out.append("0")
    written = 0
    depth = 0
    while written < operations or depth > 0:
        if written >= operations:
            out.append(str(TRY_END))
            out.append("0")
            depth -= 1
        else:
            r = rng.random()
            if depth < max_depth and r < 0.13:
                opener(rng, pools, out)
                depth += 1
            elif depth > 0 and r < 0.22:
                out.append(str(TRY_END))
                out.append("0")
                depth -= 1
            elif depth > 0 and r < 0.25:
                out.append(str(ELSE_TRY))
                out.append("0")
            else:
                statement(rng, pools, out, mix)
        written += 1
    out[count_at] = str(written)


def words(rng, count):
    return "_".join(WORDS[int(rng.random() * len(WORDS))] for _ in range(count))


def text(rng, low, high):
    """A game text: words joined by underscores, now and then with a quote,
    a placeholder, or Chinese in UTF-8 or GBK."""
    t = words(rng, low + int(rng.random() * (high - low + 1)))
    r = rng.random()
    if r < 0.08:
        t = "{s1}_" + t + "_{reg0}."
    elif r < 0.10:
        t = t + '_"' + words(rng, 2) + '"'
    elif r < 0.14:
        return (t + "_" + CHINESE[int(rng.random() * len(CHINESE))]).encode("utf-8")
    elif r < 0.145:
        return (t + "_" + CHINESE[int(rng.random() * len(CHINESE))]).encode("gbk")
    return t.encode("ascii")


def ident(rng, i):
    return "%s_%s_%d" % (WORDS[int(rng.random() * len(WORDS))],
                         WORDS[int(rng.random() * len(WORDS))], i)


def long_ident(rng, i):
    """An identifier of eight words, as long as the longest real ones."""
    return "%s_%d" % (words(rng, 8), i)


def skewed(rng, low, typical, high):
    """A count that is usually near `typical` and sometimes up to `high`."""
    value = int(rng.lognormvariate(0, 1.0) * typical)
    return max(low, min(high, value))


# --- One record of each of the seven files, as bytes ----------------------

def script_name(pools, i, name):
    """Script i's name: `name`, or in an untagged folder, for the first
    scripts, a name of TYPED_PARAMETER_SCRIPTS."""
    if pools.untagged and i < len(TYPED_PARAMETER_SCRIPTS):
        return TYPED_PARAMETER_SCRIPTS[i]
    return name


def script_record(rng, pools, i, name_of=ident):
    if i % 50 == 7:
        operations = 500 + int(rng.random() * 4500)  # a long block
        max_depth = 6 + int(rng.random() * 10)
    else:
        operations = skewed(rng, 1, 35, 900)
        max_depth = 2 + int(rng.random() * 8)
    out = []
    block(rng, pools, operations, max_depth, out)
    name = script_name(pools, i, name_of(rng, i))
    return b"%s -1\n %s \n" % (name.encode(), " ".join(out).encode())


def tiny_script_record(rng, pools, i):
    """A script of 0 to 3 operations."""
    out = []
    block(rng, pools, int(rng.random() * 4), 1, out)
    name = script_name(pools, i, ident(rng, i))
    return b"%s -1\n %s \n" % (name.encode(), " ".join(out).encode())


def dialog_record(rng, pools, i, mix=STANDARD_MIX, conditions_size=(0, 3, 30),
                  consequences_size=(0, 5, 80)):
    state = "%s.%d" % (WORDS[int(rng.random() * 60)], i % 7) if rng.random() < 0.3 \
        else WORDS[int(rng.random() * 90)] + "_talk"
    target = WORDS[int(rng.random() * 90)] + "_" + WORDS[int(rng.random() * 40)]
    dialog_id = "dlga_%s:%s" % (state, target)
    if rng.random() < 0.3:
        dialog_id += ".%d" % (i % 13)
    r = rng.random()
    if r < 0.4:
        partner = 0xFFF | (0x10000 if rng.random() < 0.5 else 0)
    elif r < 0.8:
        partner = int(rng.random() * pools.counts["troops"])
    else:
        partner = int(rng.random() * 0x100000) | (int(rng.random() * 4) << 20)
    conditions = []
    block(rng, pools, skewed(rng, *conditions_size), 3, conditions, mix)
    consequences = []
    block(rng, pools, skewed(rng, *consequences_size), 4, consequences, mix)
    voice = b"NO_VOICEOVER" if rng.random() < 0.9998 else b"vo_%d" % i
    return b"%s %d 0  %s %s %d  %s  %s \n" % (
        dialog_id.encode(), partner, " ".join(conditions).encode(),
        text(rng, 3, 25), int(rng.random() * 2000), " ".join(consequences).encode(),
        voice)


def trigger_tokens(rng, pools, operations):
    intervals = rng.choice(["0.000000", "1.000000", "-19.000000", "24.000000",
                            "0.100000", "-25.000000", "3.000000"])
    out = [intervals, rng.choice(["0.000000", "0.500000", "2.000000"]),
           rng.choice(["0.000000", "100000000.000000", "5.000000"])]
    block(rng, pools, skewed(rng, 0, 4, 40), 4, out)
    block(rng, pools, operations, 6, out)
    return " ".join(out)


def trigger_record(rng, pools, i):
    line = b"%s \n" % trigger_tokens(rng, pools, skewed(rng, 1, 30, 600)).encode()
    if rng.random() < 0.01:
        line = b"\n" + line  # a blank line left by hand editing
    return line


def mission_template_record(rng, pools, i):
    name = ident(rng, i)
    lines = [b"mst_%s %s %d %d" % (name.encode(), name.encode(),
                                   int(rng.random() * 4096), int(rng.random() * 32) - 1),
             text(rng, 2, 8), b" "]
    entries = []
    for e in range(skewed(rng, 0, 20, 80)):
        items = [pick(rng, pools.item) for _ in range(int(rng.random() * 8))]
        entries.append(" ".join(
            [str(e), str(int(rng.random() * 0x1000000)), str(int(rng.random() * 64)),
             str(int(rng.random() * 16)), str(int(rng.random() * 40)),
             str(len(items))] + items).encode())
    triggers = skewed(rng, 0, 15, 120)
    if entries:
        lines.append(b" %d %s " % (len(entries), entries[0]))
        lines.extend(b"%s " % entry for entry in entries[1:])
        lines.append(b"%d" % triggers)
    else:
        lines.append(b" 0 %d" % triggers)
    for _ in range(triggers):
        lines.append(b"%s " % trigger_tokens(rng, pools, skewed(rng, 1, 12, 300)).encode())
    lines.append(b"\n")
    return b"\n".join(lines)


def menu_record(rng, pools, i, mix=STANDARD_MIX, block_size=(0, 10, 200),
                options_size=(0, 5, 30), conditions_size=(0, 3, 30),
                consequences_size=(0, 8, 150)):
    menu = [b"menu_%s %d %s %s" % (ident(rng, i).encode(), int(rng.random() * 512),
                                   text(rng, 5, 40), b"none" if rng.random() < 0.8
                                   else text(rng, 1, 3))]
    tokens = []
    block(rng, pools, skewed(rng, *block_size), 5, tokens, mix)
    menu.append(b" ".join(t.encode() for t in tokens))
    options = []
    for o in range(skewed(rng, *options_size)):
        conditions = []
        block(rng, pools, skewed(rng, *conditions_size), 3, conditions, mix)
        consequences = []
        block(rng, pools, skewed(rng, *consequences_size), 5, consequences, mix)
        closing = b"." if rng.random() < 0.85 else text(rng, 1, 3)
        options.append(b" mno_%s_%d  %s %s  %s %s " % (
            WORDS[int(rng.random() * 90)].encode(), o, " ".join(conditions).encode(),
            text(rng, 1, 6), " ".join(consequences).encode(), closing))
    return b" ".join(menu) + b"\n" + b"".join(options) + b"\n"


def string_record(rng, pools, i, name_of=ident):
    line = b"str_%s %s\r\n" % (name_of(rng, i).encode(), text(rng, 1, 30))
    if rng.random() < 0.005:
        line = b"\r\n" + line
    return line


def troop_record(rng, pools, i, name_of=ident):
    name = words(rng, 1 + int(rng.random() * 3)).capitalize()
    first = b"trp_%s %s %s %d %d %d %d %d %d %d \r\n" % (
        name_of(rng, i).encode(), name.encode(), (name + "s").encode(),
        0 if rng.random() < 0.9 else int(rng.random() * 100),
        int(rng.random() * 0x10000000), int(rng.random() * 600),
        int(rng.random() * 40), int(rng.random() * 30),
        (i + 1 + int(rng.random() * 20)) % pools.counts["troops"] if rng.random() < 0.5 else 0,
        (i + 2 + int(rng.random() * 20)) % pools.counts["troops"] if rng.random() < 0.3 else 0)
    inventory = []
    for _ in range(int(rng.random() * 24)):
        modifier = int(rng.random() * 44) << 24 if rng.random() < 0.2 else 0
        inventory.append("%s %d" % (int(rng.random() * 900), modifier))
    inventory.extend(["-1 0"] * (64 - len(inventory)))
    attributes = " ".join(str(int(rng.random() * 30)) for _ in range(4))
    attributes += " %d" % (1 + int(rng.random() * 60))
    proficiencies = " ".join(str(int(rng.random() * 400)) for _ in range(7))
    skills = " ".join(str(int(rng.random() * 0x100000000)) for _ in range(6))
    faces = " ".join(str(int(rng.random() * (1 << 64))) if rng.random() < 0.7 else "0"
                     for _ in range(8))
    return b"%s  %s \r\n  %s \r\n %s \r\n %s \r\n%s \r\n" % (
        first, " ".join(inventory).encode(), attributes.encode(),
        proficiencies.encode(), skills.encode(), faces.encode())


def small_troop_record(rng, pools, i):
    """A troop of short lines: up to three inventory items, no empty slots,
    small numbers, mostly empty face words."""
    name = WORDS[int(rng.random() * len(WORDS))].capitalize()
    troops = pools.counts["troops"]
    first = b"trp_%s %s %ss 0 %d 0 0 %d %d %d \r\n" % (
        ident(rng, i).encode(), name.encode(), name.encode(),
        int(rng.random() * 16), int(rng.random() * 40),
        (i + 1) % troops if rng.random() < 0.5 else 0, 0)
    inventory = " ".join("%d 0" % int(rng.random() * 900)
                         for _ in range(int(rng.random() * 4)))
    attributes = " ".join(str(int(rng.random() * 30)) for _ in range(5))
    proficiencies = " ".join(str(int(rng.random() * 100)) for _ in range(7))
    faces = "%d 0 0 0 0 0 0 0" % int(rng.random() * 1000)
    return b"%s  %s \r\n  %s \r\n %s \r\n 0 0 0 0 0 0 \r\n%s \r\n" % (
        first, inventory.encode(), attributes.encode(), proficiencies.encode(),
        faces.encode())


RECORDS = {
    "scripts.txt": script_record,
    "conversation.txt": dialog_record,
    "mission_templates.txt": mission_template_record,
    "troops.txt": troop_record,
    "menus.txt": menu_record,
    "strings.txt": string_record,
    "triggers.txt": trigger_record,
}

HEADERS = {
    "scripts.txt": b"scriptsfile version 1\n%d\n",
    "conversation.txt": b"dialogsfile version 2\n%d\n",
    "mission_templates.txt": b"missionsfile version 1\n %d\n",
    "troops.txt": b"\xef\xbb\xbftroopsfile version 2\r\n%d \r\n",
    "menus.txt": b"menusfile version 1\n %d\n",
    "strings.txt": b"stringsfile version 1\r\n%d\r\n",
    "triggers.txt": b"triggersfile version 1\n%d\n",
}

COUNT_KEYS = {
    "scripts.txt": "scripts",
    "conversation.txt": "dialogs",
    "mission_templates.txt": "mission_templates",
    "troops.txt": "troops",
    "menus.txt": "menus",
    "strings.txt": "strings",
    "triggers.txt": "triggers",
}


# --- Shapes ------------------------------------------------------------------

class Shape:
    """How a folder is made up: the shares and record writers of the seven
    files, the size of each of the six block files relative to the seven,
    and whether variables.txt and quick_strings.txt carry the quirks of
    rebuilt modifications (which would change the standard bytes)."""

    def __init__(self, shares, records, block_shares, rebuilt_lists):
        self.shares = shares
        self.records = records
        self.block_shares = block_shares
        self.rebuilt_lists = rebuilt_lists


SHAPES = {
    "standard": Shape(
        SHARES, RECORDS,
        {"simple_triggers.txt": 0.03, "presentations.txt": 0.03,
         "scene_props.txt": 0.025, "item_kinds1.txt": 0.025,
         "tableau_materials.txt": 0.01, "map_icons.txt": 0.01},
        rebuilt_lists=False),
    "output-heavy": Shape(
        {"conversation.txt": 0.50, "menus.txt": 0.36, "scripts.txt": 0.04,
         "troops.txt": 0.03, "strings.txt": 0.03, "mission_templates.txt": 0.02,
         "triggers.txt": 0.02},
        dict(RECORDS,
             **{"conversation.txt": functools.partial(
                 dialog_record, mix=WORDY_MIX, conditions_size=(1, 6, 60),
                 consequences_size=(2, 16, 200)),
                "menus.txt": functools.partial(
                 menu_record, mix=WORDY_MIX, block_size=(2, 20, 300),
                 conditions_size=(1, 5, 40), consequences_size=(2, 14, 200)),
                "troops.txt": functools.partial(troop_record, name_of=long_ident),
                "strings.txt": functools.partial(string_record, name_of=long_ident),
                "scripts.txt": functools.partial(script_record, name_of=long_ident)}),
        dict.fromkeys(BLOCK_FILES, 0.005),
        rebuilt_lists=True),
    "record-dense": Shape(
        {"troops.txt": 0.58, "scripts.txt": 0.34, "conversation.txt": 0.025,
         "menus.txt": 0.015, "mission_templates.txt": 0.015, "strings.txt": 0.015,
         "triggers.txt": 0.01},
        dict(RECORDS, **{"troops.txt": small_troop_record,
                         "scripts.txt": tiny_script_record}),
        dict.fromkeys(BLOCK_FILES, 0.003),
        rebuilt_lists=True),
}


def file_rng(seed, name, purpose):
    return random.Random("%d/%s/%s" % (seed, name, purpose))


def plan_counts(seed, total_bytes, shape=SHAPES["standard"]):
    """Record counts that bring each file near its share of the total,
    from the mean size of a sample of its records."""
    provisional = {"variables": 3000, "strings": 5000, "troops": 3000,
                   "mission_templates": 200, "menus": 500, "scripts": 3000,
                   "quick_strings": 4000, "dialogs": 0, "triggers": 0}
    pools = Pools(provisional)
    counts = dict(provisional)
    for name, share in shape.shares.items():
        rng = file_rng(seed, name, "sample")
        sample = 1500
        size = sum(len(shape.records[name](rng, pools, i)) for i in range(sample))
        counts[COUNT_KEYS[name]] = max(1, round(total_bytes * share * sample / size))
    counts["variables"] = min(12000, 1000 + counts["scripts"] // 2)
    counts["quick_strings"] = min(40000, 500 + counts["strings"] // 2)
    return counts


def write_file(path, header, records):
    with open(path, "wb") as f:
        f.write(header)
        chunk = []
        size = 0
        for record in records:
            chunk.append(record)
            size += len(record)
            if size > (8 << 20):
                f.write(b"".join(chunk))
                chunk, size = [], 0
        f.write(b"".join(chunk))


# --- variables.txt and quick_strings.txt -----------------------------------

def variable_lines(seed, count):
    rng = file_rng(seed, "variables.txt", "records")
    return (b"%s\n" % ident(rng, i).encode() for i in range(count))


def rebuilt_variable_lines(seed, count, dollar_count):
    """The seed list with one entry that differs from an earlier one only in
    case (globals are case-sensitive, so both are entries), then the names
    that a build found missing, appended as "$name"."""
    rng = file_rng(seed, "variables.txt", "records")
    names = [ident(rng, i) for i in range(count)]
    names[count * 3 // 4] = names[count // 4].upper()
    names.extend("$g_%s" % ident(rng, count + i) for i in range(dollar_count))
    return [b"%s\n" % n.encode() for n in names]


def quick_string_lines(seed, count):
    rng = file_rng(seed, "quick_strings.txt", "records")
    return (b"qstr_%s %s\n" % (ident(rng, i).encode(), text(rng, 1, 12))
            for i in range(count))


KEY_CHANGES = bytes.maketrans(b" \t'`()-", b"_______")


def quick_string_key(stored, length):
    return b"qstr_" + stored[:length].translate(KEY_CHANGES, b",|")


def rebuilt_quick_string_lines(seed, count):
    """Entries keyed as the compiler keys them: the first 20 characters of
    the text, one more for as long as the key is taken by another text.
    Every 40th text repeats the first 20 or more characters of an earlier
    one, so its key is longer."""
    rng = file_rng(seed, "quick_strings.txt", "records")
    keys = {}
    lines = []
    for i in range(count):
        stored = text(rng, 1, 12)
        if i % 40 == 39:
            earlier = lines[int(rng.random() * len(lines))][1]
            stored = b"%s_%s" % (earlier[:20 + int(rng.random() * 4)], words(rng, 1).encode())
        while True:
            length = min(20, len(stored))
            key = quick_string_key(stored, length)
            while key in keys and keys[key] != stored and length < len(stored):
                length += 1
                key = quick_string_key(stored, length)
            if key not in keys:
                break
            # The same text again (the compiler would reuse its entry), or
            # a key taken even at full length: make the text new.
            stored += b"_%d" % i
        keys[key] = stored
        lines.append((key, stored))
    return [b"%s %s\n" % line for line in lines]


# --- The lists of the further files ----------------------------------------

def list_ids(seed, name, prefix, count, as_given, repeats=True):
    """A list's ids in file order, with the quirks of real files: "." and
    (where the module's ids are kept as given) "-" in ids, an id that
    repeats an earlier one exactly and one that repeats it in other case,
    and an id without its file prefix whose rest is the next record's name."""
    rng = file_rng(seed, name, "ids")
    ids = [prefix + ident(rng, i) for i in range(count)]
    ids[count // 9] += ".%d" % int(rng.random() * 10)
    ids[count // 3 + 1] += ".b"
    if as_given:
        ids[count // 6] = prefix + ids[count // 6][len(prefix):].replace("_", "-", 1)
    if repeats:
        ids[count - 3] = ids[2]
        ids[count * 3 // 4] = ids[count // 5]
        if as_given:
            ids[count * 2 // 3] = prefix + ids[count // 3][len(prefix):].capitalize()
    if prefix:
        ids[count // 2] = ids[count // 2 + 1][len(prefix):]
    return ids


class Context:
    """What the further files' records share: the operand pools, every
    list's ids and the item file's version."""

    def __init__(self, seed, pools, items_version):
        self.pools = pools
        self.items_version = items_version
        n = LIST_SIZES
        self.ids = {
            "items": list_ids(seed, "item_kinds1.txt", "itm_", n["items"], False),
            "factions": list_ids(seed, "factions.txt", "fac_", n["factions"], False),
            "quests": list_ids(seed, "quests.txt", "qst_", n["quests"], True),
            "party_templates": list_ids(seed, "party_templates.txt", "pt_",
                                        n["party_templates"], False),
            "parties": list_ids(seed, "parties.txt", "p_", n["parties"], False),
            "scenes": list_ids(seed, "scenes.txt", "scn_", n["scenes"], False),
            "particle_systems": list_ids(seed, "particle_systems.txt", "psys_",
                                         n["particle_systems"], True),
            "scene_props": list_ids(seed, "scene_props.txt", "spr_", n["scene_props"], True),
            "sounds": list_ids(seed, "sounds.txt", "snd_", n["sounds"], True),
            "map_icons": list_ids(seed, "map_icons.txt", "", n["map_icons"], True),
            "skills": list_ids(seed, "skills.txt", "skl_", n["skills"], True),
            "meshes": list_ids(seed, "meshes.txt", "mesh_", n["meshes"], True),
            "presentations": list_ids(seed, "presentations.txt", "prsnt_",
                                      n["presentations"], True),
            "tableaus": list_ids(seed, "tableau_materials.txt", "tab_", n["tableaus"], True),
            # The compiler writes a repeated action id once.
            "actions": list_ids(seed, "actions.txt", "", n["actions"], True, repeats=False),
            "info_pages": list_ids(seed, "info_pages.txt", "ip_", n["info_pages"], True,
                                   repeats=False),
            "postfx_params": list_ids(seed, "postfx.txt", "pfx_", n["postfx_params"],
                                      True, repeats=False),
        }


def title(rng, count):
    """A display name: capitalised words joined by underscores; now and then
    Chinese in UTF-8."""
    name = "_".join(WORDS[int(rng.random() * len(WORDS))].capitalize()
                    for _ in range(count))
    if rng.random() < 0.03:
        return (name + "_" + CHINESE[int(rng.random() * len(CHINESE))]).encode("utf-8")
    return name.encode("ascii")


def resource(rng):
    return ("%s_%s" % (WORDS[int(rng.random() * len(WORDS))],
                       WORDS[int(rng.random() * len(WORDS))])).encode()


def fixed(value):
    return b"%f" % value


def factions_file(seed, ctx):
    """The relation matrix is symmetric with each faction's coherence on the
    diagonal; each faction's rank count and ranks open the next faction's
    line, and the file ends with the last one's, without a line break."""
    rng = file_rng(seed, "factions.txt", "records")
    ids = ctx.ids["factions"]
    n = len(ids)
    relations = [[0.0] * n for _ in range(n)]
    for i in range(n):
        relations[i][i] = int(rng.random() * 21) / 20
        for j in range(i + 1, n):
            if rng.random() < 0.3:
                relations[i][j] = relations[j][i] = int(rng.random() * 41 - 20) / 20
    parts = [b"factionsfile version 1\n%d\n" % n]
    ranks = b""
    for i, fid in enumerate(ids):
        parts.append(b"%s%s %s %d %d \n" % (
            ranks, fid.encode(), title(rng, 1 + int(rng.random() * 2)),
            0 if rng.random() < 0.7 else int(rng.random() * 4),
            int(rng.random() * 0x1000000)))
        parts.append(b"".join(b" %s " % fixed(v) for v in relations[i]) + b"\n")
        titles = [title(rng, 1 + int(rng.random() * 2))
                  for _ in range(int(rng.random() * 5) if rng.random() < 0.3 else 0)]
        ranks = b"%d " % len(titles) + b"".join(b" %s " % t for t in titles)
    parts.append(ranks)
    return b"".join(parts)


def quests_file(seed, ctx):
    rng = file_rng(seed, "quests.txt", "records")
    ids = ctx.ids["quests"]
    lines = [b"questsfile version 1\n%d\n" % len(ids)]
    for qid in ids:
        lines.append(b"%s %s %d %s \n" % (qid.encode(), title(rng, 2), int(rng.random() * 8),
                                          text(rng, 3, 20) if rng.random() < 0.7 else b"none"))
    return b"".join(lines)


def party_templates_file(seed, ctx):
    """Six stack slots per template, each `troop min max flags` or -1 (now
    and then an empty one before a filled one); the flags' low byte is the
    map icon."""
    rng = file_rng(seed, "party_templates.txt", "records")
    troops = ctx.pools.counts["troops"]
    ids = ctx.ids["party_templates"]
    lines = [b"partytemplatesfile version 1\n%d\n" % len(ids)]
    for pid in ids:
        fields = [pid.encode(), title(rng, 2),
                  b"%d" % (int(rng.random() * LIST_SIZES["map_icons"])
                           | int(rng.random() * 4) << 8),
                  b"0", b"%d" % int(rng.random() * LIST_SIZES["factions"]),
                  b"%d" % int(rng.random() * 64)]
        stacks = 1 + int(rng.random() * 6)
        for s in range(6):
            if 0 < s < stacks - 1 and rng.random() < 0.05:
                fields.append(b"-1")  # an empty stack before a filled one
            elif s < stacks:
                low = 1 + int(rng.random() * 20)
                fields.append(b"%d %d %d %d" % (int(rng.random() * troops), low,
                                                low + int(rng.random() * 40),
                                                1 if rng.random() < 0.1 else 0))
            else:
                fields.append(b"-1")
        lines.append(b" ".join(fields) + b" \n")
    return b"".join(lines)


# The standard build's factor from degrees to a party's bearing.
BEARING_FACTOR = 3.1415926 / 180.0


def parties_file(seed, ctx):
    """Two lines a party; the count line holds the count twice, and the
    position, personality and ai target are written more than once. The
    bearing is a whole number of degrees."""
    rng = file_rng(seed, "parties.txt", "records")
    troops = ctx.pools.counts["troops"]
    ids = ctx.ids["parties"]
    lines = [b"partiesfile version 1\n%d %d\n" % (len(ids), len(ids))]
    for i, pid in enumerate(ids):
        x, y = fixed(rng.random() * 200 - 100), fixed(rng.random() * 200 - 100)
        personality = b"%d" % int(rng.random() * 256)
        target = b"%d" % int(rng.random() * len(ids))
        stacks = [b"%d %d 0 %d" % (int(rng.random() * troops), 1 + int(rng.random() * 50),
                                   1 if rng.random() < 0.05 else 0)
                  for _ in range(int(rng.random() * 5))]
        fields = [b"1", b"%d" % i, b"%d" % i, pid.encode(), title(rng, 2),
                  b"%d" % int(rng.random() * 0x200000),
                  b"%d" % int(rng.random() * ctx.pools.counts["menus"]),
                  b"%d" % int(rng.random() * LIST_SIZES["party_templates"]),
                  b"%d" % int(rng.random() * LIST_SIZES["factions"]),
                  personality, personality, b"%d" % int(rng.random() * 10), target, target,
                  x, y, x, y, x, y, b"0.0", b"%d" % len(stacks)] + stacks
        lines.append(b" " + b" ".join(fields) + b" \n")
        lines.append(b"%s\n" % fixed(BEARING_FACTOR * int(rng.random() * 360)))
    return b"".join(lines)


def scenes_file(seed, ctx):
    """Four lines a scene: the record, its passages (scene indices, 100000
    for the exit), its chest troops, its outer terrain or 0."""
    rng = file_rng(seed, "scenes.txt", "records")
    troops = ctx.pools.counts["troops"]
    ids = ctx.ids["scenes"]
    lines = [b"scenesfile version 1\n %d\n" % len(ids)]
    for sid in ids:
        name = sid[4:] if sid.startswith("scn_") else sid
        meshes = [b"none", b"none"]
        if rng.random() < 0.4:
            meshes = [resource(rng), b"bo_" + resource(rng)]
        size = 50 + int(rng.random() * 400)
        terrain = b"0x" + b"".join(b"%08x" % int(rng.random() * 0x100000000) for _ in range(6))
        lines.append(b"%s %s %d %s %s %s %s %s %s %s %s \n" % (
            sid.encode(), name.encode(), int(rng.random() * 512), meshes[0], meshes[1],
            fixed(0), fixed(0), fixed(size), fixed(size),
            fixed(-100 + int(rng.random() * 3) * 50),
            terrain))
        passages = [100000 if rng.random() < 0.3 else int(rng.random() * len(ids))
                    for _ in range(int(rng.random() * 4))]
        chests = [int(rng.random() * troops) for _ in range(int(rng.random() * 3))]
        for targets in (passages, chests):
            lines.append(b"  %d %s\n" % (len(targets), b"".join(b" %d " % t for t in targets)))
        lines.append(b" %s \n" % (b"outer_" + resource(rng) if rng.random() < 0.2 else b"0"))
    return b"".join(lines)


def particle_systems_file(seed, ctx):
    """Eight lines a system: the record, five key lines (alpha, red, green,
    blue, scale), the emit box and velocity, the angular speed and damping
    (each the literal 0.0 where the module leaves it out)."""
    rng = file_rng(seed, "particle_systems.txt", "records")
    ids = ctx.ids["particle_systems"]
    lines = [b"particle_systemsfile version 1\n%d\n" % len(ids)]
    for pid in ids:
        lines.append(b"%s %d %s  %d %s %s %s %s %s \n" % (
            pid.encode(), int(rng.random() * 0x1000), b"prt_" + resource(rng),
            1 + int(rng.random() * 200), fixed(rng.random() * 10), fixed(rng.random()),
            fixed(rng.random() - 0.5), fixed(rng.random() * 20), fixed(rng.random())))
        for _ in range(5):
            lines.append(b"%s %s   %s %s \n" % tuple(fixed(int(rng.random() * 100) / 100)
                                                     for _ in range(4)))
        lines.append(b"%s %s %s   %s %s %s   %s \n" % tuple(
            fixed(int(rng.random() * 200) / 100) for _ in range(7)))
        r = rng.random()
        if r < 0.1:
            lines.append(b"0.0 0.0 \n")  # neither angular field given
        elif r < 0.2:
            lines.append(b"%s 0.0 \n" % fixed(int(rng.random() * 400)))
        else:
            lines.append(b"%s %s \n" % (fixed(int(rng.random() * 400)), fixed(rng.random())))
    return b"".join(lines)


def sounds_file(seed, ctx):
    """Version 3: the sample files, each named once and in the order of
    first use, with the flags of the first sound that uses it, as the build
    writes them; then the sounds with `sample param` pairs."""
    rng = file_rng(seed, "sounds.txt", "records")
    ids = ctx.ids["sounds"]
    samples = []
    sounds = []
    for sid in ids:
        flags = int(rng.random() * 0x100000)
        used = []
        for _ in range(1 + int(skewed(rng, 0, 1, 8))):
            if samples and rng.random() < 0.15:
                index = int(rng.random() * len(samples))
            else:
                index = len(samples)
                samples.append(b" %s_%d.wav %d\n" % (resource(rng), index, flags))
            used.append(b" %d %d" % (index, int(rng.random() * 3)))
        sounds.append(b"%s %d %d%s \n" % (sid.encode(), flags, len(used), b"".join(used)))
    return b"".join([b"soundsfile version 3\n%d\n" % len(samples)] + samples
                    + [b"%d\n" % len(sounds)] + sounds)


def music_file(seed, ctx):
    """No ids: `file flags flags|continue_flags` a track."""
    rng = file_rng(seed, "music.txt", "records")
    lines = [b"%d\n" % LIST_SIZES["tracks"]]
    for _ in range(LIST_SIZES["tracks"]):
        flags = int(rng.random() * 0x100000)
        lines.append(b"%s.ogg %d %d\n" % (resource(rng), flags,
                                          flags | int(rng.random() * 0x100000)))
    return b"".join(lines)


def skills_file(seed, ctx):
    rng = file_rng(seed, "skills.txt", "records")
    ids = ctx.ids["skills"]
    lines = [b"%d\n" % len(ids)]
    for kid in ids:
        lines.append(b"%s %s %d %d %s\n" % (kid.encode(), title(rng, 1 + int(rng.random() * 2)),
                                            int(rng.random() * 0x1000), 10,
                                            text(rng, 4, 20)))
    return b"".join(lines)


def meshes_file(seed, ctx):
    rng = file_rng(seed, "meshes.txt", "records")
    ids = ctx.ids["meshes"]
    lines = [b"%d\n" % len(ids)]
    for mid in ids:
        values = [fixed(0)] * 6 + [fixed(1)] * 3
        if rng.random() < 0.2:
            values = [fixed(int(rng.random() * 200 - 100) / 100) for _ in range(9)]
        lines.append(b"%s %d %s %s\n" % (mid.encode(), int(rng.random() * 4), resource(rng),
                                         b" ".join(values)))
    return b"".join(lines)


def actions_file(seed, ctx):
    """Each action's line, then its sequences. A sequence has 5 to 8 fields
    (in about the shares of a real file): what it leaves out is written as
    the build writes it, v6 as 0, the position as 0.0 0.0 0.0, v8 as 0.0."""
    rng = file_rng(seed, "actions.txt", "records")
    ids = ctx.ids["actions"]
    lines = [b"%d\n" % len(ids)]
    for aid in ids:
        sequences = int(rng.random() * 4)
        lines.append(b" %s %d %d  %d\n" % (aid.encode(), int(rng.random() * 0x100000),
                                            int(rng.random() * 0x1000), sequences))
        for _ in range(sequences):
            start = int(rng.random() * 2000)
            r = rng.random()
            fields = 5 if r < 0.75 else 6 if r < 0.77 else 7 if r < 0.79 else 8
            v6 = int(rng.random() * 4) if fields >= 6 else 0
            position = (b" ".join(fixed(int(rng.random() * 10) / 10) for _ in range(3))
                        if fields >= 7 else b"0.0 0.0 0.0")
            v8 = fixed(int(rng.random() * 10) / 10) if fields == 8 else b"0.0"
            lines.append(b"  %s %s %d %d %d %d %s  %s \n" % (
                fixed(int(rng.random() * 40) / 10), b"anim_" + resource(rng), start,
                start + int(rng.random() * 100), int(rng.random() * 0x1000), v6,
                position, v8))
    return b"".join(lines)


def skins_file(seed, ctx):
    """The token layout of a skin, with the line breaks of the build: face
    keys (their ids made from their names), meshes, textures, face textures
    with materials and colours, voices, blood particles and constraints."""
    rng = file_rng(seed, "skins.txt", "records")
    count = LIST_SIZES["skins"]

    def some(most):
        return int(rng.random() * (most + 1))

    def colour():
        return int(rng.random() * 0x100000000)

    parts = [b"skins_file version 1\n%d\n" % count]
    for i in range(count):
        keys = []
        for _ in range(some(8)):
            name = title(rng, 1 + int(rng.random() * 2))
            keys.append(b"skinkey_%s %d %d %s %s %s " % (
                name.lower(), int(rng.random() * 256), int(rng.random() * 2),
                fixed(int(rng.random() * 20 - 10) / 10),
                fixed(int(rng.random() * 20 - 10) / 10), name))
        hair = [resource(rng) for _ in range(some(5))]
        beards = [resource(rng) for _ in range(some(4))]
        hair_textures = [resource(rng) for _ in range(some(3))]
        beard_textures = [resource(rng) for _ in range(some(2))]
        faces = []
        for _ in range(some(4)):
            materials = [resource(rng) for _ in range(some(3))]
            colours = [colour() for _ in range(some(3))]
            faces.append(b" %s %d %d %d " % (resource(rng), colour(), len(materials),
                                             len(colours))
                         + b"".join(b" %s " % m for m in materials)
                         + b"".join(b" %d " % c for c in colours))
        voices = [b" %d snd_%s " % (int(rng.random() * 8), resource(rng))
                  for _ in range(some(5))]
        constraints = []
        for _ in range(some(3)):
            pairs = some(3)
            constraints.append(b"\n%s %d %d " % (fixed(int(rng.random() * 20) / 10),
                                                 int(rng.random() * 30), pairs)
                               + b"".join(b" %s %d" % (fixed(int(rng.random() * 20) / 10),
                                                       int(rng.random() * 30))
                                          for _ in range(pairs)))
        parts.append(
            b"%s_%d %d\n" % (WORDS[int(rng.random() * len(WORDS))].encode(), i,
                             int(rng.random() * 4))
            + b" %s %s %s\n" % (resource(rng), resource(rng), resource(rng))
            + b" %s %d " % (resource(rng), len(keys)) + b"".join(keys)
            + b"\n%d\n" % len(hair) + b"".join(b" %s " % h for h in hair)
            + b"\n %d\n" % len(beards) + b"".join(b"  %s\n" % b for b in beards)
            + b"\n"
            + b" %d " % len(hair_textures) + b"".join(b" %s " % t for t in hair_textures)
            + b"\n %d " % len(beard_textures)
            + b"".join(b" %s " % t for t in beard_textures)
            + b"\n %d " % len(faces) + b"".join(faces)
            + b"\n %d " % len(voices) + b"".join(voices)
            + b"\n skel_%s %s \n%d %d\n" % (
                resource(rng), fixed(int(rng.random() * 15 + 5) / 10),
                int(rng.random() * LIST_SIZES["particle_systems"]),
                int(rng.random() * LIST_SIZES["particle_systems"]))
            + b"%d\n" % len(constraints) + b"".join(constraints) + b"\n")
    return b"".join(parts)


def info_pages_file(seed, ctx):
    """One line a page, no trailing blank; a text now and then begins on
    the next line, after the name's blank."""
    rng = file_rng(seed, "info_pages.txt", "records")
    ids = ctx.ids["info_pages"]
    lines = [b"infopagesfile version 1\n%d\n" % len(ids)]
    for pid in ids:
        lines.append(b"%s %s %s%s\n" % (pid.encode(), title(rng, 1 + int(rng.random() * 2)),
                                        b"\n" if rng.random() < 0.3 else b"",
                                        text(rng, 10, 60)))
    return b"".join(lines)


def postfx_file(seed, ctx):
    """flags, tone map operator, then three groups of four numbers."""
    rng = file_rng(seed, "postfx.txt", "records")
    ids = ctx.ids["postfx_params"]
    lines = [b"postfx_paramsfile version 1\n%d\n" % len(ids)]
    for pid in ids:
        groups = [b" ".join(fixed(int(rng.random() * 300) / 100) for _ in range(4))
                  for _ in range(3)]
        lines.append(b"%s %d %d  %s  %s  %s\n" % (
            pid.encode(), int(rng.random() * 4), int(rng.random() * 3), *groups))
    return b"".join(lines)


LIST_WRITERS = {
    "factions.txt": factions_file,
    "quests.txt": quests_file,
    "party_templates.txt": party_templates_file,
    "parties.txt": parties_file,
    "scenes.txt": scenes_file,
    "particle_systems.txt": particle_systems_file,
    "sounds.txt": sounds_file,
    "music.txt": music_file,
    "skills.txt": skills_file,
    "meshes.txt": meshes_file,
    "actions.txt": actions_file,
    "skins.txt": skins_file,
    "info_pages.txt": info_pages_file,
    "postfx.txt": postfx_file,
}


# --- The six further block files, one record at a time ---------------------
# Each writer takes the typical block length `ops`, which the planner fits
# to the file's share of the size.

def block_text(rng, ctx, ops, mix, max_depth=4):
    """A block as the compiler writes it: a blank, the count, a blank, then
    every number followed by a blank. Its length varies less than in the
    seven files: these lists are short, and their files should still come
    out near their planned sizes."""
    out = []
    operations = min(int(rng.lognormvariate(0, 0.5) * ops), int(ops * 6) + 10)
    block(rng, ctx.pools, operations, max_depth, out, mix)
    return " %s " % " ".join(out)


def trigger_list(rng, ctx, ops, mix, intervals, count):
    """The lines of a trigger list: interval, blank, block."""
    return "".join("%s %s\n" % (intervals[0] if t == 0 else rng.choice(intervals),
                                block_text(rng, ctx, ops, mix))
                   for t in range(count)).encode()


SIMPLE_TRIGGER_INTERVALS = ["0.000000", "1.000000", "24.000000", "0.500000", "12.000000",
                            "168.000000", "-5.000000", "-6.000000", "3.000000"]


def simple_trigger_record(rng, ctx, i, ops):
    interval = rng.choice(SIMPLE_TRIGGER_INTERVALS)
    return ("%s %s\n" % (interval, block_text(rng, ctx, ops,
                                              FILE_MIXES["simple_triggers.txt"]))).encode()


PRESENTATION_EVENTS = ["-60.000000", "-61.000000", "-62.000000", "-63.000000", "-64.000000"]


def presentation_record(rng, ctx, i, ops):
    count = 1 + int(rng.random() * 4)
    mesh = 0 if rng.random() < 0.7 else int(rng.random() * LIST_SIZES["meshes"])
    first = b"%s %d %d %d\n" % (ctx.ids["presentations"][i].encode(), int(rng.random() * 4),
                                mesh, count)
    return first + trigger_list(rng, ctx, ops, FILE_MIXES["presentations.txt"],
                                PRESENTATION_EVENTS, count) + b"\n\n"


SCENE_PROP_EVENTS = ["-40.000000", "-42.000000", "-43.000000", "-44.000000",
                     "-45.000000", "-46.000000", "-47.000000", "-48.000000"]


def scene_prop_record(rng, ctx, i, ops):
    """The hit points stand in bits 20 to 27 of the flags and again as the
    third field; now and then the field disagrees, as in one real file."""
    hit_points = int(rng.random() * 256) if rng.random() < 0.3 else 0
    flags = int(rng.random() * 0x20000) | hit_points << 20
    field = hit_points
    if rng.random() < 0.004:
        flags, field = 98304, 200 + 100 * int(rng.random() * 2)
    count = 0 if rng.random() < 0.7 else 1 + int(rng.random() * 3)
    mesh = resource(rng) if rng.random() < 0.95 else b"0"
    physics = b"bo_" + mesh if mesh != b"0" and rng.random() < 0.6 else b"0"
    first = b"%s %d %d %s %s %d\n" % (ctx.ids["scene_props"][i].encode(), flags, field,
                                      mesh, physics, count)
    return first + trigger_list(rng, ctx, ops, FILE_MIXES["scene_props.txt"],
                                SCENE_PROP_EVENTS, count) + b"\n\n"


ITEM_EVENTS = ["-50.000000", "-51.000000", "-52.000000", "-80.000000", "-28.000000"]


def item_record(rng, ctx, i, ops):
    """Version 3: the item line (two blanks before each mesh pair and before
    the flags), the faction count and, for an item with a faction element,
    the faction line, then the trigger list and one blank line. Version 2
    has no faction lines."""
    name = title(rng, 1 + int(rng.random() * 3))
    meshes = 1 if rng.random() < 0.8 else int(rng.random() * 4)
    line = [b" %s %s %s %d " % (ctx.ids["items"][i].encode(), name, name, meshes)]
    for _ in range(meshes):
        line.append(b" %s %d " % (resource(rng), 0 if rng.random() < 0.8
                                  else int(rng.random() * 0x100000000)))
    damage = [int(rng.random() * 50) | int(rng.random() * 3) << 8 if rng.random() < 0.5
              else 0 for _ in range(2)]
    weight = int(rng.random() * 100) / 4 if rng.random() < 0.6 else int(rng.random() * 30) / 10
    line.append(b" %d %d %d %d %s %d %d %d %d %d %d %d %d %d %d %d %d\n" % (
        int(rng.random() * 0x100000000), int(rng.random() * 0x10000000),
        int(rng.random() * 5000), int(rng.random() * 0x10000000), fixed(weight),
        # The compiler writes an abundance of 0 as 100, so none is 0.
        100 if rng.random() < 0.7 else 1 + int(rng.random() * 99),
        int(rng.random() * 60), int(rng.random() * 60), int(rng.random() * 40),
        int(rng.random() * 20), int(rng.random() * 300), int(rng.random() * 120),
        int(rng.random() * 100), int(rng.random() * 150), int(rng.random() * 100),
        damage[0], damage[1]))
    if ctx.items_version >= 3:
        r = rng.random()
        if r < 0.25:
            factions = [int(rng.random() * LIST_SIZES["factions"])
                        for _ in range(1 + int(rng.random() * 4))]
            line.append(b" %d\n %s\n" % (len(factions),
                                         b" ".join(b"%d" % f for f in factions)))
        elif r < 0.255:
            line.append(b" 0\n\n")  # a faction element that is an empty list
        else:
            line.append(b" 0\n")
    count = 0 if rng.random() < 0.75 else 1 + int(rng.random() * 2)
    line.append(b"%d\n" % count)
    line.append(trigger_list(rng, ctx, ops, FILE_MIXES["item_kinds1.txt"], ITEM_EVENTS, count))
    line.append(b"\n")
    return b"".join(line)


def tableau_record(rng, ctx, i, ops):
    """One line: nine fields, then the block. The first tableaus test the
    globals that a build appended as "$name" (tableau blocks are not
    scanned for globals), each with one operand."""
    size = rng.choice([256, 512, 1024])
    block = block_text(rng, ctx, ops, FILE_MIXES["tableau_materials.txt"])
    dollar = ctx.pools.dollar
    if i < len(dollar):
        count, rest = block[1:].split(" ", 1)
        block = " %d 31 2 %s 1 %s" % (int(count) + 1, dollar[i], rest)
    return ("%s 0 mat_%s %d %d 0 0 %d %d%s\n" % (
        ctx.ids["tableaus"][i], resource(rng).decode(), size, size,
        int(rng.random() * 400) + 100, int(rng.random() * 400) + 100, block)).encode()


def map_icon_record(rng, ctx, i, ops):
    """The offsets are `0 0 0` as the compiler writes them for an icon given
    in the short form, or floats."""
    if rng.random() < 0.5:
        offsets = b"0 0 0"
    else:
        offsets = b" ".join(fixed(int(rng.random() * 400) / 1000) for _ in range(3))
    count = 1 if rng.random() < 0.25 else 0
    sound = int(rng.random() * LIST_SIZES["sounds"]) if rng.random() < 0.3 else 0
    first = b"%s %d %s %s %d %s %d\n" % (
        ctx.ids["map_icons"][i].encode(), 1 if rng.random() < 0.2 else 0, resource(rng),
        fixed(int(rng.random() * 50) / 100), sound, offsets, count)
    return first + trigger_list(rng, ctx, ops, FILE_MIXES["map_icons.txt"],
                                ["-70.000000"], count) + b"\n\n"


# Per file: header (with %d for the count), record writer, list size (None:
# scaled with the size, at a fixed typical block length).
BLOCK_LAYOUTS = {
    "simple_triggers.txt": (b"simple_triggers_file version 1\n%d\n", simple_trigger_record,
                            None),
    "presentations.txt": (b"presentationsfile version 1\n %d\n", presentation_record,
                          LIST_SIZES["presentations"]),
    "scene_props.txt": (b"scene_propsfile version 1\n %d\n", scene_prop_record,
                        LIST_SIZES["scene_props"]),
    "item_kinds1.txt": (b"itemsfile version %d\n%d\n", item_record, LIST_SIZES["items"]),
    "tableau_materials.txt": (b"%d\n", tableau_record, LIST_SIZES["tableaus"]),
    "map_icons.txt": (b"map_icons_file version 1\n%d\n", map_icon_record,
                      LIST_SIZES["map_icons"]),
}

SIMPLE_TRIGGER_OPERATIONS = 10


def mean_size(seed, name, record, ctx, ops, count, sample):
    rng = file_rng(seed, name, "sample")
    return sum(len(record(rng, ctx, i % count, ops)) for i in range(sample)) / sample


def plan_block_file(seed, name, ctx, target):
    """(count, typical block length) that bring the file near `target`
    bytes: the count for a list that scales, else the block length, from
    the mean record size at two lengths. Block lengths vary widely, so the
    sample is at least as large as the file."""
    _, record, count = BLOCK_LAYOUTS[name]
    if count is None:
        size = mean_size(seed, name, record, ctx, SIMPLE_TRIGGER_OPERATIONS, 1, 1000)
        return max(1, round(target / size)), SIMPLE_TRIGGER_OPERATIONS
    sample = max(count, 400)
    low, high = 2, 16
    low_size = mean_size(seed, name, record, ctx, low, count, sample)
    high_size = mean_size(seed, name, record, ctx, high, count, sample)
    per_operation = max(1.0, (high_size - low_size) / (high - low))
    return count, max(0.5, low + (target / count - low_size) / per_operation)


def generate(seed, size_mb, out_dir, shape_name="standard", items_version=3,
             untagged=False):
    shape = SHAPES[shape_name]
    total = int(size_mb * 1000 * 1000)
    # Planned with tagged operands, so that an untagged folder holds the
    # records of the tagged one.
    counts = plan_counts(seed, total, shape)
    if shape.rebuilt_lists:
        counts["dollar_variables"] = 4
    pools = Pools(counts, untagged)
    os.makedirs(out_dir, exist_ok=True)
    for name in MODULE_FILES:
        count = counts[COUNT_KEYS[name]]
        rng = file_rng(seed, name, "records")
        records = (shape.records[name](rng, pools, i) for i in range(count))
        write_file(os.path.join(out_dir, name), HEADERS[name] % count, records)
    if shape.rebuilt_lists:
        variables = rebuilt_variable_lines(seed, counts["variables"],
                                           counts["dollar_variables"])
        quick_strings = rebuilt_quick_string_lines(seed, counts["quick_strings"])
    else:
        variables = variable_lines(seed, counts["variables"])
        quick_strings = quick_string_lines(seed, counts["quick_strings"])
    write_file(os.path.join(out_dir, "variables.txt"), b"", variables)
    write_file(os.path.join(out_dir, "quick_strings.txt"),
               b"%d\n" % counts["quick_strings"], quick_strings)

    ctx = Context(seed, pools, items_version)
    planning = Context(seed, Pools(counts), items_version) if untagged else ctx
    for name in LIST_FILES + DATA_FILES:
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(LIST_WRITERS[name](seed, ctx))
    for name in BLOCK_FILES:
        header, record, _ = BLOCK_LAYOUTS[name]
        count, ops = plan_block_file(seed, name, planning,
                                     total * shape.block_shares[name])
        counts[name[:-4]] = count
        header = header % ((items_version, count) if name == "item_kinds1.txt" else count)
        rng = file_rng(seed, name, "records")
        write_file(os.path.join(out_dir, name), header,
                   (record(rng, ctx, i, ops) for i in range(count)))
    return counts


def stamp_text(seed, size_mb, shape="standard", items_version=3, untagged=False):
    return "generator %s seed %d size-mb %s shape %s items-version %d%s\n" % (
        GENERATOR_VERSION, seed, size_mb, shape, items_version,
        " untagged" if untagged else "")


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        epilog="Shapes: standard (the seven files as always, plus the others), "
               "output-heavy (dialogs and menus dominate; the program writes about "
               "twice its input), record-dense (small troops and tiny scripts).")
    parser.add_argument("--size-mb", type=float, required=True,
                        help="total size of the seven module files, in MB (10^6 bytes); "
                             "the other files are sized from it")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--shape", choices=list(SHAPES), default="standard",
                        help="how the folder is made up (default standard)")
    parser.add_argument("--items-version", type=int, choices=[2, 3], default=3,
                        help="item_kinds1.txt version: 3 with faction lines (default), "
                             "or 2 as the older module system writes it")
    parser.add_argument("--untagged", action="store_true",
                        help="write object references as plain indices, as a build "
                             "that tags only registers, globals, strings, locals and "
                             "quick strings does")
    parser.add_argument("--out", required=True, help="folder to write (created)")
    args = parser.parse_args()
    counts = generate(args.seed, args.size_mb, args.out, args.shape, args.items_version,
                      args.untagged)
    with open(os.path.join(args.out, ".generated"), "w") as f:
        f.write(stamp_text(args.seed, args.size_mb, args.shape, args.items_version,
                           args.untagged))
    total = sum(os.path.getsize(os.path.join(args.out, n)) for n in MODULE_FILES)
    further = sum(os.path.getsize(os.path.join(args.out, n)) for n in BLOCK_FILES)
    print("%s: %.1f MB in the module files, %.1f MB in the six further block files; %s" % (
        args.out, total / 1e6, further / 1e6,
        ", ".join("%s %d" % (k, v) for k, v in sorted(counts.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
