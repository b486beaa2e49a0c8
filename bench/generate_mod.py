#!/usr/bin/env python3
"""Writes a large modification folder in the compiled module text format.

The folder holds the nine text files that a modification ships: scripts
(long blocks, deep try nesting), thousands of troops, dialogs, game menus,
mission templates, triggers, strings, variables and quick strings. The same
seed and size always give the same bytes.

    bench/generate_mod.py --size-mb 100 --seed 1 --out build/bench-data/100mb
"""

import argparse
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

GENERATOR_VERSION = "1"

NEGATE = 0x80000000
THIS_OR_NEXT = 0x40000000


def tagged(tag, index):
    return str((tag << 56) | index)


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
    """Operand texts by kind, indexed into record lists of known sizes."""

    def __init__(self, counts):
        self.counts = counts
        self.local = [tagged(17, i) for i in range(48)]
        self.reg = [tagged(1, i) for i in range(64)]
        self.glob = [tagged(2, i) for i in range(counts["variables"])]
        self.string = [tagged(3, i) for i in range(counts["strings"])]
        self.item = [tagged(4, i) for i in range(900)]
        self.troop = [tagged(5, i) for i in range(counts["troops"])]
        self.faction = [tagged(6, i) for i in range(40)]
        self.quest = [tagged(7, i) for i in range(120)]
        self.party_tpl = [tagged(8, i) for i in range(300)]
        self.party = [tagged(9, i) for i in range(600)]
        self.scene = [tagged(10, i) for i in range(700)]
        self.mission = [tagged(11, i) for i in range(counts["mission_templates"])]
        self.menu = [tagged(12, i) for i in range(counts["menus"])]
        self.script = [tagged(13, i) for i in range(counts["scripts"])]
        self.particle = [tagged(14, i) for i in range(200)]
        self.sound = [tagged(16, i) for i in range(400)]
        self.qstr = [tagged(22, i) for i in range(counts["quick_strings"])]
        self.presentation = [tagged(21, i) for i in range(150)]
        self.const = [str(i) for i in range(256)] + ["-1", "-1", "100000", "-100"]
        self.slot = [str(i) for i in range(400)]


def pick(rng, pool):
    return pool[int(rng.random() * len(pool))]


# Operand kinds: L local, R register, G global, V any value, K constant,
# S string, T troop, I item, F faction, P party, Y party template, C scene,
# M mission template, N menu, X script, Q quick string, O sound,
# W presentation, Z slot number.
OPERAND_POOLS = {
    "L": "local", "R": "reg", "G": "glob", "K": "const", "Z": "slot",
    "S": "string", "I": "item", "F": "faction", "Y": "party_tpl",
    "C": "scene", "M": "mission", "N": "menu", "X": "script", "Q": "qstr",
    "O": "sound", "W": "presentation",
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
STATEMENT_WEIGHTS = []
_total = 0
for _s in STATEMENTS:
    _total += _s[3]
    STATEMENT_WEIGHTS.append(_total)

OPENERS = [(4, "", 50), (6, "LVV", 25), (7, "LVV", 5), (11, "L", 5), (12, "L", 15)]
TRY_END = 3
ELSE_TRY = 5


def statement(rng, pools, out):
    r = rng.random() * _total
    low, high = 0, len(STATEMENT_WEIGHTS) - 1
    while low < high:
        mid = (low + high) // 2
        if STATEMENT_WEIGHTS[mid] <= r:
            low = mid + 1
        else:
            high = mid
    opcode, kinds, condition, _ = STATEMENTS[low]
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


def block(rng, pools, operations, max_depth, out):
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
                statement(rng, pools, out)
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


def skewed(rng, low, typical, high):
    """A count that is usually near `typical` and sometimes up to `high`."""
    value = int(rng.lognormvariate(0, 1.0) * typical)
    return max(low, min(high, value))


# --- One record of each file, as bytes -------------------------------------

def script_record(rng, pools, i):
    if i % 50 == 7:
        operations = 500 + int(rng.random() * 4500)  # a long block
        max_depth = 6 + int(rng.random() * 10)
    else:
        operations = skewed(rng, 1, 35, 900)
        max_depth = 2 + int(rng.random() * 8)
    out = []
    block(rng, pools, operations, max_depth, out)
    name = ident(rng, i)
    return b"%s -1\n %s \n" % (name.encode(), " ".join(out).encode())


def dialog_record(rng, pools, i):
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
    block(rng, pools, skewed(rng, 0, 3, 30), 3, conditions)
    consequences = []
    block(rng, pools, skewed(rng, 0, 5, 80), 4, consequences)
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


def menu_record(rng, pools, i):
    menu = [b"menu_%s %d %s %s" % (ident(rng, i).encode(), int(rng.random() * 512),
                                   text(rng, 5, 40), b"none" if rng.random() < 0.8
                                   else text(rng, 1, 3))]
    tokens = []
    block(rng, pools, skewed(rng, 0, 10, 200), 5, tokens)
    menu.append(b" ".join(t.encode() for t in tokens))
    options = []
    for o in range(skewed(rng, 0, 5, 30)):
        conditions = []
        block(rng, pools, skewed(rng, 0, 3, 30), 3, conditions)
        consequences = []
        block(rng, pools, skewed(rng, 0, 8, 150), 5, consequences)
        closing = b"." if rng.random() < 0.85 else text(rng, 1, 3)
        options.append(b" mno_%s_%d  %s %s  %s %s " % (
            WORDS[int(rng.random() * 90)].encode(), o, " ".join(conditions).encode(),
            text(rng, 1, 6), " ".join(consequences).encode(), closing))
    return b" ".join(menu) + b"\n" + b"".join(options) + b"\n"


def string_record(rng, pools, i):
    line = b"str_%s %s\r\n" % (ident(rng, i).encode(), text(rng, 1, 30))
    if rng.random() < 0.005:
        line = b"\r\n" + line
    return line


def troop_record(rng, pools, i):
    name = words(rng, 1 + int(rng.random() * 3)).capitalize()
    first = b"trp_%s %s %s %d %d %d %d %d %d %d \r\n" % (
        ident(rng, i).encode(), name.encode(), (name + "s").encode(),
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


def file_rng(seed, name, purpose):
    return random.Random("%d/%s/%s" % (seed, name, purpose))


def plan_counts(seed, total_bytes):
    """Record counts that bring each file near its share of the total,
    from the mean size of a sample of its records."""
    provisional = {"variables": 3000, "strings": 5000, "troops": 3000,
                   "mission_templates": 200, "menus": 500, "scripts": 3000,
                   "quick_strings": 4000, "dialogs": 0, "triggers": 0}
    pools = Pools(provisional)
    counts = dict(provisional)
    for name, share in SHARES.items():
        rng = file_rng(seed, name, "sample")
        sample = 1500
        size = sum(len(RECORDS[name](rng, pools, i)) for i in range(sample))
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


def generate(seed, size_mb, out_dir):
    total = int(size_mb * 1000 * 1000)
    counts = plan_counts(seed, total)
    pools = Pools(counts)
    os.makedirs(out_dir, exist_ok=True)
    for name in MODULE_FILES:
        count = counts[COUNT_KEYS[name]]
        rng = file_rng(seed, name, "records")
        records = (RECORDS[name](rng, pools, i) for i in range(count))
        write_file(os.path.join(out_dir, name), HEADERS[name] % count, records)
    rng = file_rng(seed, "variables.txt", "records")
    write_file(os.path.join(out_dir, "variables.txt"), b"",
               (b"%s\n" % ident(rng, i).encode() for i in range(counts["variables"])))
    rng = file_rng(seed, "quick_strings.txt", "records")
    write_file(os.path.join(out_dir, "quick_strings.txt"), b"%d\n" % counts["quick_strings"],
               (b"qstr_%s %s\n" % (ident(rng, i).encode(), text(rng, 1, 12))
                for i in range(counts["quick_strings"])))
    return counts


def stamp_text(seed, size_mb):
    return "generator %s seed %d size-mb %s\n" % (GENERATOR_VERSION, seed, size_mb)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size-mb", type=float, required=True,
                        help="total size of the seven module files, in MB (10^6 bytes)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", required=True, help="folder to write (created)")
    args = parser.parse_args()
    counts = generate(args.seed, args.size_mb, args.out)
    with open(os.path.join(args.out, ".generated"), "w") as f:
        f.write(stamp_text(args.seed, args.size_mb))
    total = sum(os.path.getsize(os.path.join(args.out, n)) for n in MODULE_FILES)
    print("%s: %.1f MB in the module files; %s" % (
        args.out, total / 1e6,
        ", ".join("%s %d" % (k, v) for k, v in sorted(counts.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
