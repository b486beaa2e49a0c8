"""A module build of our own for round-trip tests: evaluates the module files
that the program wrote into reserved/, encodes them back into the numbers of
the compiled layout and compares those with the module text files they came
from; the data-only files token for token, as the build writes them. The ID
files that the program wrote are checked against the names that may be
written bare, and are what the module files import. Written from the file
layouts alone; it shares no code with the program.

Usage: module_build.py FOLDER   (a folder where the program has run)
Covered by module_build_test.py.
"""

import builtins
import collections
import keyword
import random
import re
import sys
import types
from collections import namedtuple
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
OPCODE_NAMES = REPO / "src" / "operations" / "opcode_names.cpp"

MASK64 = (1 << 64) - 1
INDEX_MASK = (1 << 56) - 1  # an operand is index | tag << 56
TAG_SHIFT = 56
REGISTER_TAG = 1
VARIABLE_TAG = 2
LOCAL_TAG = 17
QUICK_STRING_TAG = 22

ASCII_LOWER = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                            "abcdefghijklmnopqrstuvwxyz")


class RoundTripError(Exception):
    """A file that cannot take part in the round trip."""


class FormatError(RoundTripError):
    """A module text file that does not follow its layout."""


class BuildError(RoundTripError):
    """A module file that a module build cannot evaluate or encode."""


# ---------------------------------------------------------------------------
# Text, lines and tokens of a module text file

def read_text(path, byte_order_mark=False):
    """The file's bytes as text, one character per byte; a leading byte-order
    mark is dropped unless `byte_order_mark` is set."""
    text = Path(path).read_bytes().decode("latin-1")
    if text.startswith("\xef\xbb\xbf") and not byte_order_mark:
        return text[3:]
    return text


def split_lines(text):
    """Lines up to each LF; CRs before the LF belong to the line end."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [line.rstrip("\r") for line in lines]


def tokens(line):
    """Runs of bytes without blank, CR or LF."""
    return re.findall(r"[^ \r\n]+", line)


def content_lines(lines, start):
    """(line number, tokens) of every line from `start` on that holds a
    token; line numbers count from 1."""
    return [(n + 1, tokens(line)) for n, line in enumerate(lines)
            if n >= start and tokens(line)]


def first_int(line):
    """The first integer of a count line, 0 when it has none."""
    found = re.search(r"-?\d+", line)
    return int(found.group()) if found else 0


def to_int(token, what):
    try:
        return int(token)
    except (TypeError, ValueError):
        raise FormatError(f"{what}: {token!r} is not an integer") from None


def to_float(token, what):
    try:
        return float(token)
    except (TypeError, ValueError):
        raise FormatError(f"{what}: {token!r} is not a number") from None


class Fixed(str):
    """A token of a field that the build writes with %f (six decimals).
    Both sides of a comparison mark these fields, so that a file token in
    another form of its number (`0.9`, `0`), which no module value gives
    back, is compared as %f writes it, and noted."""


def header_version(lines):
    """The last token of the first line, "" when there is none."""
    found = tokens(lines[0]) if lines else []
    return found[-1] if found else ""


class TokenStream:
    """The tokens of a file from one line on, read in order."""

    def __init__(self, name, lines, start):
        self.name = name
        self.items = [(token, n + 1) for n, line in enumerate(lines)
                      if n >= start for token in tokens(line)]
        self.tokens = [token for token, _ in self.items]
        self.pos = 0

    def at_end(self):
        return self.pos >= len(self.tokens)

    def where(self):
        if self.at_end():
            return f"{self.name} at its end"
        return f"{self.name} line {self.items[self.pos][1]}"

    def take(self, what):
        if self.at_end():
            raise FormatError(f"{self.name} ends where {what} is due")
        self.pos += 1
        return self.tokens[self.pos - 1]

    def take_int(self, what):
        where = self.where()
        return to_int(self.take(what), f"{where}, {what}")

    def take_float(self, what):
        where = self.where()
        return to_float(self.take(what), f"{where}, {what}")

    def take_fixed(self, what):
        """The token of a field that the build writes with %f."""
        where = self.where()
        token = self.take(what)
        to_float(token, f"{where}, {what}")
        return Fixed(token)

    def take_fixed_or(self, literal, what):
        """A %f field that the build writes as `literal` when the module
        record leaves it out: the literal as a plain token, else Fixed."""
        if not self.at_end() and self.tokens[self.pos] == literal:
            self.pos += 1
            return literal
        return self.take_fixed(what)

    def take_list(self, what, take_one):
        """A count, then that many of what take_one() reads."""
        where = self.where()
        count = self.take_int(f"the {what} count")
        if count < 0:
            raise FormatError(f"{where}: negative {what} count {count}")
        return [take_one() for _ in range(count)]

    def skip(self, count, what):
        """Passes `count` tokens."""
        if count < 0 or self.pos + count > len(self.tokens):
            raise FormatError(f"{self.where()}: {what} runs past the end")
        self.pos += count

    def take_block(self, what):
        where = self.where()
        if self.at_end():
            raise FormatError(f"{self.name} ends where {what} is due")
        block, self.pos = read_block(self.tokens, self.pos, f"{where}, {what}")
        return block


# ---------------------------------------------------------------------------
# Operation blocks: count, then per operation the opcode word, the operand
# count and the operands. A statement is the tuple of its words modulo 2^64.

def read_block(words, pos, what):
    """Reads the block that starts at words[pos]. Returns (statements, next
    position). A block cut short keeps the operations read completely and
    takes the rest of the words; a negative count reads every operation."""
    count = to_int(words[pos], what)
    pos += 1
    statements = []
    while count < 0 or len(statements) < count:
        if pos >= len(words):
            break
        if pos + 1 >= len(words):
            return statements, len(words)
        operand_count = to_int(words[pos + 1], what)
        end = pos + 2 + operand_count
        if operand_count < 0 or end > len(words):
            return statements, len(words)
        numbers = [words[pos]] + words[pos + 2:end]
        statements.append(tuple(to_int(word, what) & MASK64 for word in numbers))
        pos = end
    return statements, pos


def read_trigger_list(stream, what):
    """A record's simple triggers: the count, then per trigger its interval
    and block."""
    count = stream.take_int(f"{what} count")
    return [{"interval": stream.take_float(f"{what} {i} interval"),
             "block": stream.take_block(f"{what} {i} block")}
            for i in range(count)]


# ---------------------------------------------------------------------------
# Identifier lists: the ids of each list file in file order, as the records
# stand (duplicates and ids without their prefix kept). The records found
# are trusted over the count line.

# What a build strips from both ends of a variables.txt line.
VARIABLE_LINE_EDGES = " \t\r\n\x0b\x0c"


def variable_entries(lines):
    """Every line that is not empty once blanks, tabs, CRs, LFs, vertical
    tabs and form feeds are stripped from its ends, so stripped."""
    return [line.strip(VARIABLE_LINE_EDGES) for line in lines
            if line.strip(VARIABLE_LINE_EDGES)]


def quick_string_texts(lines):
    """The stored text of each entry: token 1, only for lines of exactly two
    tokens (None for the others)."""
    return [found[1] if len(found) == 2 else None
            for _, found in content_lines(lines, 1)]


def ids_one_per_line(start):
    """Token 0 of every line that holds a token, from line `start` on."""
    def read(lines):
        return [found[0] for _, found in content_lines(lines, start)]
    return read


def party_ids(lines):
    """Two lines per party; the id is token 3 of the first."""
    found = content_lines(lines, 2)
    return [line[3] if len(line) > 3 else "" for _, line in found[0::2]]


def faction_ids(lines):
    """Token stream: id, name, flags, color, one relation per faction (the
    count line's number), then the rank count and the ranks."""
    count = first_int(lines[1]) if len(lines) > 1 else 0
    stream = TokenStream("factions.txt", lines, 2)
    ids = []
    while not stream.at_end():
        ids.append(stream.take("a faction id"))
        stream.skip(3 + count, "a faction")
        ranks = stream.take_int("the rank count")
        stream.skip(ranks, "the ranks")
    return ids


def scene_ids(lines):
    """Token stream: 11 tokens, the passages, the chest troops, the outer
    terrain. A scene's id is token 1, the id of its module record, from
    which the build makes token 0: scn_ and token 1 (the two agree in every
    file a build wrote)."""
    stream = TokenStream("scenes.txt", lines, 2)
    ids = []
    while not stream.at_end():
        stream.take("a scene id")
        ids.append("scn_" + stream.take("a scene's second id"))
        stream.skip(9, "a scene")
        passages = stream.take_int("the passage count")
        stream.skip(passages, "the passages")
        chest_troops = stream.take_int("the chest troop count")
        stream.skip(chest_troops, "the chest troops")
        stream.take("the outer terrain")
    return ids


def particle_system_ids(lines):
    """Token stream of 38 tokens per system."""
    found = TokenStream("particle_systems.txt", lines, 2).tokens
    return found[0::38]


def sound_ids(lines):
    """Line 2 is the sample count; the sample lines follow it up to the
    sound count, the first line that holds one integer alone; then one line
    per sound. The sample lines found are trusted, not the sample count: a
    count that disagrees with them moves no sound."""
    found = content_lines(lines, 2)
    for i, (_, line) in enumerate(found):
        if len(line) == 1 and re.fullmatch(r"[+-]?[0-9]+", line[0]):
            return [line[0] for _, line in found[i + 1:]]
    return []


def action_ids(lines):
    """An action line (its last token the frame count), then its frames; a
    negative count, like 0, has none."""
    found = content_lines(lines, 1)
    ids = []
    i = 0
    while i < len(found):
        number, line = found[i]
        ids.append(line[0])
        frames = to_int(line[-1], f"actions.txt line {number}, frame count")
        i += 1 + max(0, frames)
    return ids


def troop_ids(lines):
    return [troop["id"] for troop in read_troops(lines)]


def string_ids(lines):
    return ids_one_per_line(2)(lines)


def record_ids(reader, field):
    def read(lines):
        return [record[field] for record in reader(lines)]
    return read


def read_lists(folder, unreadable=None):
    """The identifier lists of every list file present in `folder`, by list
    name (those that operands name and those that only ID files name), plus
    "variables" (global variable names) and "quick_strings"
    (stored texts, None for entries without one). A list file that does not
    follow its layout raises FormatError, or, where `unreadable` is a list,
    is left out and its name appended to it: the module files that need
    none of its records can still be compared."""
    folder = Path(folder)
    lists = {}
    for name, kind in [*LISTS.items(), *ID_ONLY_LISTS.items()]:
        path = folder / kind.file
        if path.is_file():
            try:
                lists[name] = kind.read(split_lines(read_text(path)))
            except FormatError:
                if unreadable is None:
                    raise
                unreadable.append(kind.file)
    if (folder / "variables.txt").is_file():
        # A build reads the file's lines as they are: a byte-order mark
        # belongs to the first entry.
        lists["variables"] = variable_entries(split_lines(
            read_text(folder / "variables.txt", byte_order_mark=True)))
    if (folder / "quick_strings.txt").is_file():
        lists["quick_strings"] = quick_string_texts(
            split_lines(read_text(folder / "quick_strings.txt")))
    return lists


# ---------------------------------------------------------------------------
# Encoding operands as a module build does

def first_indexes(names):
    """Name to the index of its first occurrence."""
    indexes = {}
    for index, name in enumerate(names):
        if name is not None:
            indexes.setdefault(name, index)
    return indexes


class OperandEncoder:
    """Turns evaluated statements into words, with the folder's lists."""

    def __init__(self, lists):
        self.variables = first_indexes(lists.get("variables", []))
        self.quick_strings = first_indexes(lists.get("quick_strings", []))
        self.names = {}
        for list_name, kind in LISTS.items():
            names = []
            for record_id in lists.get(list_name, []):
                # The module file writes an id less its file prefix, or the
                # whole token where it lacks one; the build adds the prefix
                # to either, so both are looked up by the rest.
                if record_id.startswith(kind.file_prefix):
                    record_id = record_id[len(kind.file_prefix):]
                names.append(record_id.translate(ASCII_LOWER))
            self.names[kind.operand_prefix] = (kind.tag, first_indexes(names),
                                               list_name in lists, kind.file)

    def operand(self, value):
        """A number, or a bare ID constant, which the ID file binds to an
        int, is written as it is: a plain number, whatever its record's tag
        (so a bare name gives back an untagged input's operand, never a
        tagged one's). A string is looked up in the lists and tagged."""
        if isinstance(value, int) and not isinstance(value, bool):
            return value & MASK64
        if isinstance(value, str):
            return self.named(value)
        raise BuildError(f"operand {value!r} is neither a number nor a name")

    def named(self, text):
        if text.startswith("$"):
            if text[1:] not in self.variables:
                raise BuildError(f"unknown global variable {text!r}")
            return self.variables[text[1:]] | VARIABLE_TAG << TAG_SHIFT
        if text.startswith("@"):
            stored = text[1:].replace(" ", "_").replace("\t", "_")
            if stored not in self.quick_strings:
                raise BuildError(f"unknown quick string {text!r}")
            return self.quick_strings[stored] | QUICK_STRING_TAG << TAG_SHIFT
        if text.startswith(":"):
            local = re.fullmatch(r":local_(-?\d+)", text)
            if not local:
                raise BuildError(f"local {text!r} is not of the form :local_N")
            return (int(local.group(1)) & INDEX_MASK) | LOCAL_TAG << TAG_SHIFT
        prefix, separator, name = text.partition("_")
        if not separator or prefix not in self.names:
            raise BuildError(f"unknown name {text!r}: no list has its prefix")
        tag, indexes, present, file = self.names[prefix]
        index = indexes.get(name.translate(ASCII_LOWER))
        if index is None:
            where = "" if present else f" ({file} is missing)"
            raise BuildError(f"unknown name {text!r}{where}")
        return index | tag << TAG_SHIFT

    def statement(self, value):
        """A statement is a tuple (opcode word, operand, ...) or a bare
        opcode word."""
        parts = value if isinstance(value, tuple) else (value,)
        if not parts:
            raise BuildError("empty statement")
        opcode = parts[0]
        if not isinstance(opcode, int) or isinstance(opcode, bool):
            raise BuildError(f"statement {value!r}: the opcode is not a number")
        return (opcode & MASK64,) + tuple(self.operand(part)
                                          for part in parts[1:])

    def block(self, value):
        if not isinstance(value, (list, tuple)):
            raise BuildError(f"block {value!r} is not a list")
        return [self.statement(part) for part in value]

    def triggers(self, value):
        """A list of simple triggers, each (interval, [statements])."""
        if not isinstance(value, (list, tuple)):
            raise BuildError(f"trigger list {value!r} is not a list")
        result = []
        for trigger in value:
            if not isinstance(trigger, (list, tuple)) or len(trigger) != 2:
                raise BuildError(f"trigger {trigger!r} is not (interval, block)")
            result.append({"interval": number(trigger[0], "interval", float),
                           "block": self.block(trigger[1])})
        return result


# ---------------------------------------------------------------------------
# Evaluating a generated module file

class Fields:
    """Named fields that `|` combines, standing in for a packed word whose bit
    layout the comparison need not know: item stats, troop attributes and
    proficiencies. A plain number or'ed in is kept as the field "bits"."""

    def __init__(self, **values):
        self.values = values

    def __or__(self, other):
        if isinstance(other, int) and not isinstance(other, bool):
            other = Fields(bits=other)
        if not isinstance(other, Fields):
            return NotImplemented
        values = dict(self.values)
        for name, value in other.values.items():
            if name not in values:
                values[name] = value
            elif isinstance(value, int) and isinstance(values[name], int):
                values[name] |= value
            else:
                raise BuildError(f"field {name} is given twice")
        return Fields(**values)

    __ror__ = __or__

    def __repr__(self):
        return f"Fields({self.values!r})"


def read_operation_names(path=OPCODE_NAMES):
    """Operation name to opcode number, from the opcode table's source."""
    source = Path(path).read_text()
    pairs = re.findall(r'\{(\d+), "([A-Za-z_][A-Za-z0-9_]*)"\}', source)
    if len(pairs) < 900:
        raise RoundTripError(f"{path}: the opcode table was not found")
    return {name: int(number) for number, name in pairs}


OPERATIONS = read_operation_names()

PARTNER_FLAGS = {
    "anyone": 0xfff, "repeat_for_factions": 0x1000,
    "repeat_for_parties": 0x2000, "repeat_for_troops": 0x3000,
    "repeat_for_100": 0x4000, "repeat_for_1000": 0x5000, "plyr": 0x10000,
    "party_tpl": 0x20000, "auto_proceed": 0x40000, "multi_line": 0x80000,
}

# The header functions that the names mode's flag words call.
FLAG_FUNCTIONS = {
    "entry": lambda n: n << 16,
    "spr_hit_points": lambda n: n << 20,
    "spr_use_time": lambda n: n << 28,
    "menu_text_color": lambda c: c << 32,
    "carries_goods": lambda n: n << 48,
    "max_player_rating": lambda r: (100 - r) << 8,
    "acf_anim_length": lambda n: n << 24,
}

PROFICIENCIES = ["wp_one_handed", "wp_two_handed", "wp_polearm", "wp_archery",
                 "wp_crossbow", "wp_throwing", "wp_firearm"]

# The 13 stats fields in the order of the compiled item line, each with the
# function that gives it in a module file.
ITEM_STATS = [
    ("weight", "weight"), ("abundance", "abundance"),
    ("head_armor", "head_armor"), ("body_armor", "body_armor"),
    ("leg_armor", "leg_armor"), ("difficulty", "difficulty"),
    ("hit_points", "hit_points"), ("speed", "spd_rtng"),
    ("missile_speed", "shoot_speed"), ("weapon_length", "weapon_length"),
    ("max_ammo", "max_ammo"), ("thrust_damage", "thrust_damage"),
    ("swing_damage", "swing_damage"),
]


def field_function(name):
    return lambda value: Fields(**{name: value})


def damage_function(name):
    return lambda damage, damage_type: Fields(**{name: damage | damage_type << 8})


def header_names(upgrades, register_names):
    """What the header modules and module_constants give a module file."""
    names = dict(OPERATIONS)
    names.update(neg=0x80000000, this_or_next=0x40000000)
    names.update(PARTNER_FLAGS)
    names["other"] = lambda value: value << 20
    names.update(FLAG_FUNCTIONS)
    names["reg"] = REGISTER_TAG << TAG_SHIFT
    for name in register_names:
        names[name] = REGISTER_TAG << TAG_SHIFT | int(name[3:])
    names["level"] = field_function("level")
    for name in PROFICIENCIES:
        names[name] = field_function(name)
    names["troops"] = []
    names["upgrade"] = lambda troops, troop, target: upgrades.append(
        (troop, target, None))
    names["upgrade2"] = lambda troops, troop, first, second: upgrades.append(
        (troop, first, second))
    for field, function in ITEM_STATS:
        names[function] = field_function(field)
    names["thrust_damage"] = damage_function("thrust_damage")
    names["swing_damage"] = damage_function("swing_damage")
    names.update(horse_speed=names["shoot_speed"],
                 horse_maneuver=names["spd_rtng"],
                 horse_charge=lambda value: Fields(thrust_damage=value),
                 horse_scale=names["weapon_length"])
    names.update(cut=0, pierce=1, blunt=2)
    return names


# ID module: the list whose records it names, the names' prefix, and
# whether the list file's ids carry that prefix already (map icons,
# animations, tracks and scripts have none there: their names are the
# prefix and the module id; tableaus carry another, "tab_", which the
# module id lacks). Each record of the list binds its name in order, so the
# last record of a name wins.
IdModule = namedtuple("IdModule", "list_name prefix in_file file_prefix",
                      defaults=("",))

ID_MODULES = {
    "ID_factions": IdModule("factions", "fac_", True),
    "ID_items": IdModule("items", "itm_", True),
    "ID_meshes": IdModule("meshes", "mesh_", True),
    "ID_sounds": IdModule("sounds", "snd_", True),
    "ID_scenes": IdModule("scenes", "scn_", True),
    "ID_troops": IdModule("troops", "trp_", True),
    "ID_party_templates": IdModule("party_templates", "pt_", True),
    "ID_animations": IdModule("actions", "anim_", False),
    "ID_map_icons": IdModule("map_icons", "icon_", False),
    "ID_particle_systems": IdModule("particle_systems", "psys_", True),
    "ID_menus": IdModule("menus", "menu_", True),
    "ID_parties": IdModule("parties", "p_", True),
    "ID_quests": IdModule("quests", "qst_", True),
    "ID_skills": IdModule("skills", "skl_", True),
    "ID_music": IdModule("tracks", "track_", False),
    "ID_info_pages": IdModule("info_pages", "ip_", True),
    "ID_postfx_params": IdModule("postfx_params", "pfx_", True),
    # Operands name these bare only by their positions, in a modification
    # compiled without object tags.
    "ID_scripts": IdModule("scripts", "script_", False),
    "ID_scene_props": IdModule("scene_props", "spr_", True),
    "ID_presentations": IdModule("presentations", "prsnt_", True),
    "ID_tableau_materials": IdModule("tableaus", "tableau_", False, "tab_"),
}


def module_identifier(record_id, id_module):
    """A record's identifier in its ID module: its id, or the prefix and
    the module id where the file's id lacks the prefix or the file gives
    none."""
    if id_module.in_file and record_id.startswith(id_module.prefix):
        return record_id
    if id_module.file_prefix and record_id.startswith(id_module.file_prefix):
        record_id = record_id[len(id_module.file_prefix):]
    return id_module.prefix + record_id


def id_names(lists, module_name):
    """A stand-in for an ID module that the program did not write: every
    record's name that is a Python identifier, the last record of a name
    winning."""
    id_module = ID_MODULES[module_name]
    added = "" if id_module.in_file else id_module.prefix
    names = {}
    for index, record_id in enumerate(lists.get(id_module.list_name, [])):
        name = added + record_id
        if name.isascii() and name.isidentifier() and not keyword.iskeyword(name):
            names[name] = index
    return names


PLAIN_NAME = re.compile(r"[a-z0-9_]+")


def bare_names(ids, id_module):
    """(name, index) of each record whose name may be written bare, in file
    order. A record's identifier is its id, or the prefix and the id where
    the id lacks the prefix or the file gives none; it may be written bare
    when it is plain lower case, has a byte after the prefix, and no other
    record's identifier equals it ignoring ASCII case: only such a name
    binds the same record in every generation of the module system."""
    prefix = id_module.prefix
    identifiers = [module_identifier(record_id, id_module) for record_id in ids]
    folded = collections.Counter(identifier.translate(ASCII_LOWER)
                                 for identifier in identifiers)
    return [(name, index) for index, name in enumerate(identifiers)
            if PLAIN_NAME.fullmatch(name) and len(name) > len(prefix)
            and folded[name] == 1 and not keyword.iskeyword(name)]


def written_id_names(path):
    """The names that an ID file the program wrote binds."""
    names = {"__builtins__": {}}
    try:
        exec(compile(read_text(path), str(path), "exec"), names)
    except Exception as error:
        raise BuildError(f"{path.name}: {type(error).__name__}: {error}") from None
    del names["__builtins__"]
    return names


def constants_names(reserved):
    """The tag constants, from the program's own constants module."""
    path = Path(reserved) / "morvane_constant.py"
    if not path.is_file():
        raise BuildError(f"{path} is missing")
    names = {"__builtins__": {}}
    exec(compile(read_text(path), str(path), "exec"), names)
    del names["__builtins__"]
    return names


# The names that the constants module always defines.
TAG_CONSTANTS = {
    "VAR", "STRING", "ITEM", "TROOP", "FACTION", "QUEST", "PARTY_TPL", "PARTY",
    "SCENE", "MISSION_TPL", "MENU", "SCRIPT", "PARTICLE_SYS", "SCENE_PROP",
    "SOUND", "MICON", "SKILL", "MESH", "PRESENTATION", "QSTR", "MUSIC",
    "TABLEAU", "ACTION"}


def names_mode_constants(constants):
    """Whether a constants module is a names run's: it defines names beyond
    the tag constants and the registers that no header names."""
    return any(name not in TAG_CONSTANTS and not re.fullmatch(r"reg\d+", name)
               for name in constants)


def make_module(name, names):
    module = types.ModuleType(name)
    module.__dict__.update(names)
    return module


def evaluate_module(path, lists, upgrades=None, imported=None):
    """Executes a generated module file with stand-in modules for its
    imports; returns its namespace. An ID module is the ID file that the
    program wrote beside the module file, or a stand-in when it wrote none.
    Upgrade statements are appended to `upgrades` as (troop, first target,
    second target or None), and the names of the modules imported to
    `imported`."""
    path = Path(path)
    source = read_text(path)
    try:
        code = compile(source, str(path), "exec")
    except SyntaxError as error:
        raise BuildError(f"{path.name} does not compile: {error}") from None
    registers = [name for name in code.co_names if re.fullmatch(r"reg\d+", name)]
    header = header_names([] if upgrades is None else upgrades, registers)
    constants = constants_names(path.parent)
    if names_mode_constants(constants):
        # A names run's constants module defines every value that its files
        # use, so that they build against any header set: the headers give
        # nothing here but their functions.
        header = {name: value for name, value in header.items()
                  if callable(value) or name == "troops"}

    def stand_in(name, globals=None, locals=None, fromlist=(), level=0):
        if imported is not None:
            imported.append(name)
        if name == "random":
            return random
        if name == "morvane_constant":
            return make_module(name, constants)
        written = path.parent / f"{name}.py"
        if name.startswith("ID_") and written.is_file():
            return make_module(name, written_id_names(written))
        if name in ID_MODULES:
            return make_module(name, id_names(lists, name))
        if name.startswith("header_") or name == "module_constants":
            return make_module(name, header)
        raise BuildError(f"{path.name} imports {name}, which has no stand-in")

    names = {"__builtins__": dict(builtins.__dict__, __import__=stand_in),
             "__name__": path.stem}
    try:
        exec(code, names)
    except RoundTripError:
        raise
    except Exception as error:
        raise BuildError(f"{path.name}: {type(error).__name__}: {error}") from None
    return names


# ---------------------------------------------------------------------------
# Module records into the compared shape

def number(value, what, kind=int):
    """A module record's number; kind float accepts an int too."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise BuildError(f"{what} {value!r} is not a number")
    if kind is int and not isinstance(value, int):
        raise BuildError(f"{what} {value!r} is not an integer")
    return kind(value)


def text(value, what):
    if not isinstance(value, str):
        raise BuildError(f"{what} {value!r} is not a string")
    return value


def element(record, index, what):
    if not isinstance(record, (list, tuple)):
        raise BuildError(f"record {record!r} is not a tuple or list")
    if index >= len(record):
        raise BuildError(f"record has no {what} (element {index})")
    return record[index]


def compiled_identifier(value):
    """An id as the compiler writes items' ids: lower case, blanks, quotes,
    parentheses, hyphens and tabs made _, commas and bars removed."""
    value = value.translate(ASCII_LOWER)
    for character in " '`()-\t":
        value = value.replace(character, "_")
    return value.replace(",", "").replace("|", "")


def compiled_text(value):
    """A text as the compiler writes it: blanks made _."""
    return value.replace(" ", "_")


def each_record(module_list, shape_one):
    """shape_one(index, record) over a module list; an error names the
    record."""
    shaped = []
    for index, record in enumerate(module_list):
        try:
            shaped.append(shape_one(index, record))
        except BuildError as error:
            raise BuildError(f"record {index}: {error}") from None
    return shaped


def per_record(shape_one):
    """A list shaper from a shaper of one record."""
    def shape(module_list, encoder, upgrades):
        return each_record(module_list,
                           lambda index, record: shape_one(record, encoder))
    return shape


# ---------------------------------------------------------------------------
# The five block files that the program has always converted: statements
# only, by record and block order.

def read_scripts(lines):
    """Two lines per script: its name line (token 0 the name) and its block."""
    found = content_lines(lines, 2)
    records = []
    for i in range(0, len(found) - 1, 2):
        _, name_line = found[i]
        block_number, block_line = found[i + 1]
        block, _ = read_block(block_line, 0, f"scripts.txt line {block_number}")
        records.append({"label": name_line[0], "block": block})
    return records


def script_record(script, encoder):
    return {"block": encoder.block(element(script, 1, "block"))}


def read_two_blocks(line, pos, what):
    """Two consecutive blocks; a block the line does not hold is empty."""
    conditions, consequences = [], []
    if pos < len(line):
        conditions, pos = read_block(line, pos, what)
    if pos < len(line):
        consequences, pos = read_block(line, pos, what)
    return conditions, consequences


def read_triggers(lines):
    """One line per trigger: three intervals and two blocks."""
    records = []
    for line_number, line in content_lines(lines, 2):
        conditions, consequences = read_two_blocks(
            line, 3, f"triggers.txt line {line_number}")
        records.append({"conditions": conditions, "consequences": consequences})
    return records


def trigger_record(trigger, encoder):
    """(check, delay, rearm, [conditions], [consequences])."""
    return {"conditions": encoder.block(element(trigger, 3, "conditions")),
            "consequences": encoder.block(element(trigger, 4, "consequences"))}


def read_dialogs(lines):
    """One line per dialog: id, partner, a number, the condition block, the
    text, a number, the consequence block, the voice-over."""
    records = []
    for line_number, line in content_lines(lines, 2):
        what = f"conversation.txt line {line_number}"
        if len(line) < 6:
            raise FormatError(f"{what}: too few tokens for a dialog")
        conditions, pos = read_block(line, 3, what)
        if pos + 2 >= len(line):
            raise FormatError(f"{what}: no consequence block")
        consequences, _ = read_block(line, pos + 2, what)
        records.append({"label": line[0], "conditions": conditions,
                        "consequences": consequences})
    return records


def dialog_record(dialog, encoder):
    """[partner, state, [conditions], text, (next state,) [consequences],
    ...]: the consequences are the first list after the text."""
    conditions = element(dialog, 2, "condition block")
    later = [part for part in dialog[4:] if isinstance(part, (list, tuple))]
    if not later:
        raise BuildError("dialog has no consequence block")
    return {"conditions": encoder.block(conditions),
            "consequences": encoder.block(later[0])}


def read_menu_options(line, what):
    """Per option: id, condition block, text, consequence block, closing
    text."""
    options = []
    pos = 0
    while pos < len(line):
        if pos + 1 >= len(line):
            raise FormatError(f"{what}: option without a condition block")
        conditions, pos = read_block(line, pos + 1, what)
        if pos + 1 >= len(line):
            raise FormatError(f"{what}: option without a consequence block")
        consequences, pos = read_block(line, pos + 1, what)
        if pos >= len(line):
            raise FormatError(f"{what}: option without a closing text")
        pos += 1
        options.append({"conditions": conditions, "consequences": consequences})
    return options


def read_menus(lines):
    """A menu line (id, flags, text, mesh, block, option count) and an options
    line; a line that begins with menu_ where options are due is the next
    menu, and a blank one holds no option."""
    records = []
    i = 2
    while i < len(lines):
        line = tokens(lines[i])
        i += 1
        if not line:
            continue
        what = f"menus.txt line {i}"
        if len(line) < 5:
            raise FormatError(f"{what}: too few tokens for a menu")
        block, _ = read_block(line, 4, what)
        options = []
        if i < len(lines) and not lines[i].startswith("menu_"):
            options = read_menu_options(tokens(lines[i]), f"menus.txt line {i + 1}")
            i += 1
        records.append({"label": line[0], "block": block, "options": options})
    return records


def menu_record(menu, encoder):
    """(id, flags, text, mesh, [block], [options]), each option (id,
    [conditions], text, [consequences], ...)."""
    options = element(menu, 5, "option list")
    if not isinstance(options, (list, tuple)):
        raise BuildError(f"option list {options!r} is not a list")
    return {"block": encoder.block(element(menu, 4, "block")),
            "options": [{"conditions": encoder.block(
                             element(option, 1, "conditions")),
                         "consequences": encoder.block(
                             element(option, 3, "consequences"))}
                        for option in options]}


def read_mission_templates(lines):
    """Token stream per template: mst_ id, name, flags, type, description,
    the entries (5 values, then a count and that many more), then the
    triggers (three intervals, two blocks)."""
    stream = TokenStream("mission_templates.txt", lines, 2)
    records = []
    while not stream.at_end():
        stream.take("a template id")
        name = stream.take("a template name")
        for what in ("flags", "type", "description"):
            stream.take(what)
        for _ in range(stream.take_int("the entry count")):
            stream.skip(5, "an entry")
            extra_values = stream.take_int("an entry's value count")
            stream.skip(extra_values, "an entry's values")
        triggers = []
        for i in range(stream.take_int("the trigger count")):
            for what in ("check", "delay", "rearm"):
                stream.take(f"trigger {i} {what} interval")
            triggers.append({
                "conditions": stream.take_block(f"trigger {i} conditions"),
                "consequences": stream.take_block(f"trigger {i} consequences")})
        records.append({"label": name, "triggers": triggers})
    return records


def mission_template_record(template, encoder):
    """(id, flags, type, description, [entries], [triggers])."""
    triggers = element(template, 5, "trigger list")
    if not isinstance(triggers, (list, tuple)):
        raise BuildError(f"trigger list {triggers!r} is not a list")
    return {"triggers": [trigger_record(trigger, encoder)
                         for trigger in triggers]}


# ---------------------------------------------------------------------------
# Troops: every field of the compiled troop, with bare faction and item names

def read_troops(lines):
    """A troop begins with a line in which trp_ starts within its first four
    characters; that line and the five after it are the troop."""
    version_1 = header_version(lines) == "1"
    records = []
    i = 2
    while i < len(lines):
        start = lines[i].find("trp_")
        if not 0 <= start <= 3:
            i += 1
            continue
        what = f"troops.txt line {i + 1}"
        block = [tokens(line) for line in lines[i:i + 6]]
        if len(block) < 6:
            raise FormatError(f"{what}: the troop is cut short")
        first = block[0]
        if version_1:
            first = first[:3] + ["0"] + first[3:]
        if len(first) < 10:
            raise FormatError(f"{what}: too few tokens for a troop")
        inventory = [to_int(token, what) for token in block[1]]
        if len(inventory) % 2:
            inventory.append(0)
        counts = [("attributes", 2, 5), ("proficiencies", 3, 7),
                  ("skills", 4, 6), ("face", 5, 8)]
        record = {
            "id": first[0], "name": first[1], "plural": first[2],
            "flags": to_int(first[4], what), "scene": to_int(first[5], what),
            "reserved": to_int(first[6], what),
            "faction": to_int(first[7], what),
            "inventory": [(item, flags) for item, flags in
                          zip(inventory[0::2], inventory[1::2]) if item != -1],
        }
        for field, line_index, count in counts:
            values = block[line_index]
            if len(values) < count:
                raise FormatError(f"troops.txt line {i + 1 + line_index}: "
                                  f"fewer than {count} {field}")
            record[field] = [to_int(token, what) & MASK64
                             for token in values[:count]]
        record["trailing"] = to_int(first[3], what)
        record["upgrade1"] = to_int(first[8], what)
        # Without a first target the troop has no upgrade statement, and
        # the format keeps no second one.
        record["upgrade2"] = to_int(first[9], what) if record["upgrade1"] else 0
        records.append(record)
        i += 6
    return records


def field_values(value, names, what):
    """The named fields of a Fields value (0 where absent), or of a plain 0."""
    if isinstance(value, int) and value == 0:
        return {name: 0 for name in names}
    if not isinstance(value, Fields):
        raise BuildError(f"{what} {value!r} is not made of its field functions")
    unknown = set(value.values) - set(names) - {"bits"}
    if unknown or value.values.get("bits", 0):
        raise BuildError(f"{what} {value!r} holds other fields than its own")
    return {name: value.values.get(name, 0) for name in names}


def words(value, count, width, what):
    """A wide number as `count` words of `width` bits, the first word the
    least significant."""
    value = number(value, what)
    if value < 0 or value >> (count * width):
        raise BuildError(f"{what} {value!r} does not fit {count} words")
    mask = (1 << width) - 1
    return [value >> (width * i) & mask for i in range(count)]


def shape_attributes(value):
    if isinstance(value, Fields):
        fields = dict(value.values)
        packed = fields.pop("bits", 0)
        level = fields.pop("level", 0)
        if fields:
            raise BuildError(f"attributes {value!r} hold other fields")
    else:
        packed, level = number(value, "attributes"), 0
    if packed < 0 or packed >> 32:
        raise BuildError(f"attributes {value!r} do not fit four bytes")
    return [packed >> shift & 0xFF for shift in (0, 8, 16, 24)] + [level]


def shape_inventory(value):
    if not isinstance(value, (list, tuple)):
        raise BuildError(f"inventory {value!r} is not a list")
    entries = []
    for entry in value:
        if isinstance(entry, tuple) and len(entry) == 2:
            item, modifier = entry
            entries.append((number(item, "item"),
                            number(modifier, "item modifier") << 24))
        else:
            entries.append((number(entry, "item"), 0))
    return entries


def upgrade_targets(troops, upgrades):
    """(upgrade1, upgrade2) per troop index, from the upgrade statements; a
    target that names no troop is shown by its name."""
    indexes = first_indexes(
        [troop[0] if isinstance(troop, (list, tuple)) and troop else None
         for troop in troops])
    targets = {}
    for troop, first, second in upgrades:
        if troop not in indexes:
            raise BuildError(f"upgrade of {troop!r}, which is no troop")
        # A number that names no troop is written as it was read.
        found = [indexes.get(target, int(target) if str(target).isdigit()
                             else f"{target!r}, no troop")
                 for target in (first, second) if target is not None]
        targets[indexes[troop]] = (found + [0])[:2]
    return targets


def troop_record(troop, targets, encoder):
    """[id, name, plural, flags, scene, reserved, faction, [inventory],
    attributes, proficiencies, skills, face code, (second face code,
    (trailing value))], with its (upgrade1, upgrade2)."""
    if not isinstance(troop, (list, tuple)) or len(troop) < 12:
        raise BuildError("a troop has at least 12 elements")
    face2 = troop[12] if len(troop) > 12 else 0
    proficiencies = field_values(troop[9], PROFICIENCIES, "proficiencies")
    return {
        "id": "trp_" + text(troop[0], "id"),
        "name": compiled_text(text(troop[1], "name")),
        "plural": compiled_text(text(troop[2], "plural")),
        "flags": number(troop[3], "flags"),
        "scene": number(troop[4], "scene"),
        "reserved": number(troop[5], "reserved"),
        "faction": number(troop[6], "faction"),
        "inventory": shape_inventory(troop[7]),
        "attributes": shape_attributes(troop[8]),
        "proficiencies": [proficiencies[name] for name in PROFICIENCIES],
        "skills": words(troop[10], 6, 32, "skills"),
        "face": (words(troop[11], 4, 64, "face code")[::-1]
                 + words(face2, 4, 64, "second face code")[::-1]),
        "trailing": number(troop[13], "trailing value") if len(troop) > 13
                    else 0,
        "upgrade1": targets[0],
        "upgrade2": targets[1],
    }


def shape_troops(module_list, encoder, upgrades):
    targets = upgrade_targets(module_list, upgrades)
    return each_record(module_list, lambda index, troop: troop_record(
        troop, targets.get(index, (0, 0)), encoder))


# ---------------------------------------------------------------------------
# The six files of the all-files mode

def read_simple_triggers(lines):
    """Per trigger: interval, block."""
    stream = TokenStream("simple_triggers.txt", lines, 2)
    records = []
    while not stream.at_end():
        records.append({"interval": stream.take_float("an interval"),
                        "block": stream.take_block("a block")})
    return records


def simple_trigger_record(trigger, encoder):
    return encoder.triggers([trigger])[0]


def read_presentations(lines):
    """Per presentation: prsnt_ id, flags, mesh, then its triggers."""
    stream = TokenStream("presentations.txt", lines, 2)
    records = []
    while not stream.at_end():
        record = {"id": stream.take("a presentation id"),
                  "flags": stream.take_int("flags"),
                  "mesh": stream.take_int("the mesh")}
        record["triggers"] = read_trigger_list(stream, "trigger")
        records.append(record)
    return records


def presentation_record(record, encoder):
    """("id", flags, mesh, [triggers])."""
    return {"id": "prsnt_" + text(element(record, 0, "id"), "id"),
            "flags": number(element(record, 1, "flags"), "flags"),
            "mesh": number(element(record, 2, "mesh"), "mesh"),
            "triggers": encoder.triggers(element(record, 3, "trigger list"))}


def read_scene_props(lines):
    """Per scene prop: spr_ id, flags, hit points, mesh, physics, then its
    triggers."""
    stream = TokenStream("scene_props.txt", lines, 2)
    records = []
    while not stream.at_end():
        record = {"id": stream.take("a scene prop id"),
                  "flags": stream.take_int("flags"),
                  "hit_points": stream.take_int("hit points"),
                  "mesh": stream.take("the mesh"),
                  "physics": stream.take("the physics object")}
        record["triggers"] = read_trigger_list(stream, "trigger")
        records.append(record)
    return records


def scene_prop_record(record, encoder):
    """("id", flags, "mesh", "physics", [triggers]); the hit points are
    derived from the flags, as the compiler derives them."""
    flags = number(element(record, 1, "flags"), "flags")
    return {"id": "spr_" + text(element(record, 0, "id"), "id"),
            "flags": flags,
            "hit_points": flags >> 20 & 0xFF,
            "mesh": text(element(record, 2, "mesh"), "mesh"),
            "physics": text(element(record, 3, "physics"), "physics"),
            "triggers": encoder.triggers(element(record, 4, "trigger list"))}


def item_first_line(first, what):
    """id, name, plural, the mesh count M, M pairs (mesh, modifier bits),
    flags, capabilities, value, modifiers, then the 13 stats fields."""
    mesh_count = to_int(first[3], what) if len(first) > 3 else -1
    if mesh_count < 0 or len(first) < 4 + 2 * mesh_count + 17:
        raise FormatError(f"{what}: too few tokens for an item")
    meshes = first[4:4 + 2 * mesh_count]
    fields = first[4 + 2 * mesh_count:]
    record = {"id": first[0], "name": first[1], "plural": first[2],
              "meshes": [(mesh, to_int(bits, what)) for mesh, bits in
                         zip(meshes[0::2], meshes[1::2])]}
    for field, token in zip(["flags", "capabilities", "value", "modifiers"],
                            fields):
        record[field] = to_int(token, what)
    record["weight"] = to_float(fields[4], what)
    for (field, _), token in zip(ITEM_STATS[1:], fields[5:]):
        record[field] = to_int(token, what)
    return record


def read_items(lines):
    """Per item: the first line; from version 3 on the faction count and,
    when the record has a faction element, the faction line (empty for an
    empty element); the trigger count line and the trigger lines."""
    has_factions = header_version(lines) != "2"

    def line_at(i):
        return (tokens(lines[i]) if i < len(lines) else [],
                f"item_kinds1.txt line {i + 1}")

    def count_at(i, what):
        found, where = line_at(i)
        if not found:
            raise FormatError(f"{where}: {what} is missing")
        return to_int(found[0], where)

    records = []
    i = 2
    while True:
        while i < len(lines) and not tokens(lines[i]):
            i += 1
        if i >= len(lines):
            return records
        record = item_first_line(*line_at(i))
        i += 1
        record["factions"] = None
        if has_factions:
            faction_count = count_at(i, "the faction count")
            i += 1
            found, where = line_at(i)
            if faction_count > 0 or (i < len(lines) and not found):
                record["factions"] = [to_int(token, where) for token in found]
                i += 1
        trigger_count = count_at(i, "the trigger count")
        i += 1
        record["triggers"] = []
        for _ in range(trigger_count):
            found, where = line_at(i)
            if len(found) < 2:
                raise FormatError(f"{where}: a trigger line is due")
            record["triggers"].append({"interval": to_float(found[0], where),
                                       "block": read_block(found, 1, where)[0]})
            i += 1
        records.append(record)


def with_file_prefix(read, prefix):
    """`read`, with each record's id given `prefix` where the file left it
    out, and "prefixed" telling whether the file had it. The compiler writes
    the prefix before every id, so no module file gives back an id without
    it (the converter writes such an id whole): the comparison notes that as
    an allowed disagreement and compares the rest of the id."""
    def read_prefixed(lines):
        records = read(lines)
        for record in records:
            record["prefixed"] = record["id"].startswith(prefix)
            if not record["prefixed"]:
                record["id"] = prefix + record["id"]
        return records
    return read_prefixed


def item_stats(value):
    """The 13 compiled fields of an item's stats."""
    stats = field_values(value, [field for field, _ in ITEM_STATS], "stats")
    stats["weight"] = number(stats["weight"], "weight", float)
    if not stats["abundance"]:
        stats["abundance"] = 100  # the compiler writes 100 for none
    return stats


def item_record(record, encoder):
    """["id", "Name", [(mesh, bits), ...], flags, capabilities, value, stats,
    modifiers, [triggers], [factions]], the last two optional."""
    name = compiled_text(text(element(record, 1, "name"), "name"))
    meshes = element(record, 2, "mesh list")
    if not isinstance(meshes, (list, tuple)):
        raise BuildError(f"mesh list {meshes!r} is not a list")
    item = {"id": "itm_" + compiled_identifier(
                text(element(record, 0, "id"), "id")),
            "prefixed": True, "name": name, "plural": name,
            "meshes": [(text(element(mesh, 0, "mesh"), "mesh"),
                        number(element(mesh, 1, "modifier bits"),
                               "modifier bits"))
                       for mesh in meshes]}
    for field, index in [("flags", 3), ("capabilities", 4), ("value", 5),
                         ("modifiers", 7)]:
        item[field] = number(element(record, index, field), field)
    item.update(item_stats(element(record, 6, "stats")))
    item["factions"] = None
    if len(record) > 9:
        factions = record[9]
        if not isinstance(factions, (list, tuple)):
            raise BuildError(f"faction list {factions!r} is not a list")
        item["factions"] = [number(faction, "faction") for faction in factions]
    item["triggers"] = encoder.triggers(record[8]) if len(record) > 8 else []
    return item


def module_id(file_id, prefix):
    """The id that a module record holds for a file's id: the id less the
    file's prefix, which the compiler adds. An id without the prefix, which
    no module record compiles to (a hand edit), is held whole."""
    return file_id[len(prefix):] if file_id.startswith(prefix) else file_id


def read_tableaus(lines):
    """One line per tableau: tab_ id, flags, sample material, width, height,
    min x, min y, max x, max y, block. The id is compared as the module
    record holds it; the label keeps it as the file gives it."""
    stream = TokenStream("tableau_materials.txt", lines, 1)
    records = []
    while not stream.at_end():
        label = stream.take("a tableau id")
        record = {"label": label,
                  "id": module_id(label, "tab_"),
                  "flags": stream.take_int("flags"),
                  "sample_material": stream.take("the sample material")}
        for name in TABLEAU_NUMBERS:
            record[name] = stream.take_int(name)
        record["block"] = stream.take_block("the block")
        records.append(record)
    return records


TABLEAU_NUMBERS = ["width", "height", "min_x", "min_y", "max_x", "max_y"]


def tableau_record(record, encoder):
    """("id", flags, "sample_material", width, height, min_x, min_y, max_x,
    max_y, [statements])."""
    tableau = {"id": text(element(record, 0, "id"), "id"),
               "flags": number(element(record, 1, "flags"), "flags"),
               "sample_material": text(element(record, 2, "sample material"),
                                       "sample material")}
    for index, field in enumerate(TABLEAU_NUMBERS, 3):
        tableau[field] = number(element(record, index, field), field)
    tableau["block"] = encoder.block(element(record, 9, "block"))
    return tableau


def read_map_icons(lines):
    """Per icon: id (no prefix), flags, mesh, scale, sound, three offsets,
    then its triggers."""
    stream = TokenStream("map_icons.txt", lines, 2)
    records = []
    while not stream.at_end():
        record = {"id": stream.take("a map icon id"),
                  "flags": stream.take_int("flags"),
                  "mesh": stream.take("the mesh"),
                  "scale": stream.take_float("the scale"),
                  "sound": stream.take_int("the sound")}
        for name in ("offset_x", "offset_y", "offset_z"):
            record[name] = stream.take_float(name)
        record["triggers"] = read_trigger_list(stream, "trigger")
        records.append(record)
    return records


def map_icon_record(record, encoder):
    """("id", flags, "mesh", scale, sound, x, y, z, [triggers]); also the
    short forms without offsets, with or without triggers, which compile
    with offsets 0."""
    if not isinstance(record, (list, tuple)) or len(record) not in (5, 6, 8, 9):
        raise BuildError(f"map icon {record!r} has neither 5, 6, 8 nor 9 "
                         "elements")
    offsets = record[5:8] if len(record) >= 8 else (0, 0, 0)
    triggers = record[-1] if len(record) in (6, 9) else []
    icon = {"id": text(record[0], "id"),
            "flags": number(record[1], "flags"),
            "mesh": text(record[2], "mesh"),
            "scale": number(record[3], "scale", float),
            "sound": number(record[4], "sound")}
    for field, offset in zip(("offset_x", "offset_y", "offset_z"), offsets):
        icon[field] = number(offset, field, float)
    icon["triggers"] = encoder.triggers(triggers)
    return icon


# ---------------------------------------------------------------------------
# The fourteen data-only files, compared token for token. A reader gives
# every token of the file by its layout (each count as the length of the
# list it counts); an encoder gives the tokens that the module build writes
# for the module list. What the file holds that no module value gives back
# is first turned into what the build writes for the nearest value, with a
# note, so that the rest is compared exactly and nothing differs unnoted.

# A file's records by section (one section per list; sounds have two, the
# samples and the sounds), the number on each section's count line, and the
# notes taken while reading.
DataFile = namedtuple("DataFile", "sections counts notes")

ZERO = "0.000000"


def header_notes(lines, header, name):
    """A note when line 1 is not the header that the build writes."""
    found = tokens(lines[0]) if lines else []
    if found == header.split():
        return []
    return [f"{name} line 1: {' '.join(found)!r}; the build writes {header!r}"]


def read_data_file(name, lines, header, section, read_one):
    """A file of `header` (None: none, the count is line 1), its count line
    and then its records, read one after the other by read_one(stream,
    count) from the token stream: read by tokens, not lines, a text that
    holds a line break (an info page's) stays within its record."""
    notes = header_notes(lines, header, name) if header else []
    count_line = 1 if header else 0
    count = first_int(lines[count_line]) if len(lines) > count_line else 0
    stream = TokenStream(name, lines, count_line + 1)
    records = []
    while not stream.at_end():
        records.append(read_one(stream, count))
    return DataFile({section: records}, {section: count}, notes)


def fixed(token, what):
    """A %f field's token, read outside a token stream."""
    to_float(token, what)
    return Fixed(token)


def fixed_or(literal, token, what):
    return literal if token == literal else fixed(token, what)


# What the build writes of a module value: numbers with %d and %f, texts by
# the conversion of their field.

def int_token(value, what):
    """%d: a float is truncated, True is 1."""
    if not isinstance(value, (int, float)):
        raise BuildError(f"{what} {value!r} is not a number")
    try:
        return "%d" % value
    except (ValueError, OverflowError):
        raise BuildError(f"{what} {value!r} has no integer value") from None


def fixed_token(value, what):
    if not isinstance(value, (int, float)):
        raise BuildError(f"{what} {value!r} is not a number")
    return Fixed("%f" % value)


def shown(written):
    """The token that a text written into the file shows: the text when it
    is one token. A text that is empty or that blanks or line breaks cut
    into several tokens is kept whole, and so equals no token of a file;
    a line break or blank at its edges only separates (an info page's text
    that begins on the next line)."""
    found = tokens(written)
    return found[0] if len(found) == 1 else written


def given_text(value):
    """R: written as given (any value as its Python text)."""
    return shown(value if isinstance(value, str) else str(value))


def underscored_text(value, what):
    """S: blanks and tabs made _."""
    return shown(text(value, what).replace(" ", "_").replace("\t", "_"))


def blank_text(value, what):
    """B: blanks made _; a tab or a line break stays."""
    return shown(text(value, what).replace(" ", "_"))


def identifier_token(prefix, value, what):
    """I: the prefix and the id by the identifier conversion."""
    return shown(prefix + compiled_identifier(text(value, what)))


def given_id(prefix, value, what):
    return shown(prefix + text(value, what))


def sequence(value, what, count=None):
    """A list or tuple of at least `count` elements."""
    if not isinstance(value, (list, tuple)):
        raise BuildError(f"{what} {value!r} is not a list or tuple")
    if count is not None and len(value) < count:
        raise BuildError(f"{what} {value!r} has fewer than {count} elements")
    return value


def fixed_tokens(value, count, what):
    """%f of each of the first `count` elements of a list or tuple."""
    return [fixed_token(item, what)
            for item in sequence(value, what, count)[:count]]


def per_data_record(shape_one):
    """A list encoder from an encoder of one record."""
    def shape(module_list, references):
        return each_record(module_list, lambda index, record: shape_one(record))
    return shape


class References:
    """The module lists that the string references of the data-only files
    name besides their own list: the troops (chest troops) and the game
    menus (party menus). Taken from the module files that the program wrote
    into reserved/, as the build takes them from module_troops and
    module_game_menus; without such a file, from the list file's ids less
    their prefix, as the program's converter writes them."""

    def __init__(self, folder, lists):
        self.folder = Path(folder)
        self.lists = lists
        self.found = {}

    def module_ids(self, module, list_name, file_list, prefix):
        if module not in self.found:
            path = self.folder / "reserved" / module
            if path.is_file():
                records = evaluate_module(path, self.lists, []).get(list_name, [])
                self.found[module] = [
                    record[0] if isinstance(record, (list, tuple)) and record
                    and isinstance(record[0], str) else None for record in records]
            else:
                self.found[module] = [module_id(record_id, prefix) for record_id
                                      in self.lists.get(file_list, [])]
        return self.found[module]

    def troop_ids(self):
        return self.module_ids("module_troops.py", "troops", "troops", "trp_")

    def menu_ids(self):
        return self.module_ids("module_game_menus.py", "game_menus", "menus",
                               "menu_")


def nearest_ids(records, prefix, convert=None):
    """Each record's id as the build writes it again: the prefix and the
    module id (the id less its prefix, or whole where it lacks it),
    converted where the build converts it; a note on each that changes. A
    changed record keeps the file's id as its label, which reports name."""
    notes = []
    for index, record in enumerate(records):
        rest = module_id(record["id"], prefix)
        rebuilt = prefix + (convert(rest) if convert else rest)
        if rebuilt != record["id"]:
            notes.append(f"{record_name(record, index)}: id: file "
                         f"{record['id']!r}, rebuilt {rebuilt!r}")
            record.setdefault("label", record["id"])
            record["id"] = rebuilt
    return notes


def ids_nearest(section, prefix, convert=None):
    """The nearest-value step of a file whose only such values are ids."""
    def nearest(sections, references):
        return nearest_ids(sections[section], prefix, convert)
    return nearest


def in_fixed_form(records):
    """Every %f token of the records in the form %f writes its number, with
    a note on each that was in another form."""
    notes = []

    def walk(value, record, path):
        if isinstance(value, Fixed):
            form = Fixed("%f" % float(value))
            if form != value:
                notes.append(f"{record}: {path}: file {value!r}, rebuilt "
                             f"{form!r} (the build writes %f)")
            return form
        if isinstance(value, dict):
            for key in value:
                value[key] = walk(value[key], record, f"{path}.{key}" if path
                                  else key)
        elif isinstance(value, list):
            for i, item in enumerate(value):
                value[i] = walk(item, record, f"{path}[{i}]")
        return value

    for index, record in enumerate(records):
        walk(record, record_name(record, index), "")
    return notes


def within_count(records, count, rebuilt_count):
    """The records to compare where the count line disagrees with them:
    a build writes the number of the records it writes. Records after the
    count are left out when the module list stops at the count; either way
    the disagreement is noted."""
    if count == len(records):
        return records, []
    if rebuilt_count == count < len(records):
        return records[:count], [
            f"count line {count}: the {len(records) - count} record(s) "
            "after it are not rebuilt"]
    return records, [f"count line {count}, rebuilt {len(records)}: the build "
                     "writes the number of records it writes"]


# -- factions.txt

def read_faction(stream, count):
    """fac_ id, name, flags, colour, one relation per faction, then the
    rank count and the ranks (the rank count ends the line that the next
    faction starts)."""
    record = {"id": stream.take("a faction id"), "name": stream.take("a name"),
              "flags": stream.take("flags"), "color": stream.take("the colour"),
              "relations": [stream.take_fixed("a relation")
                            for _ in range(count)]}
    record["ranks"] = stream.take_list("rank", lambda: stream.take("a rank"))
    return record


def read_factions(lines):
    return read_data_file("factions.txt", lines, "factionsfile version 1",
                          "factions", read_faction)


# The colour of a faction whose record has other than seven elements.
DEFAULT_FACTION_COLOR = 0xAAAAAA


def faction_fields(faction):
    """("id", "Name", flags, coherence, [("other", value), ...][, ["rank",
    ...][, color]]), its relations still to come."""
    sequence(faction, "faction")
    ranks = element(faction, 5, "ranks") if len(faction) > 5 else []
    return {"id": identifier_token("fac_", element(faction, 0, "id"), "id"),
            "name": underscored_text(element(faction, 1, "name"), "name"),
            "flags": int_token(element(faction, 2, "flags"), "flags"),
            "color": (int_token(faction[6], "colour") if len(faction) == 7
                      else str(DEFAULT_FACTION_COLOR)),
            "relations": None,
            "ranks": [underscored_text(rank, "rank")
                      for rank in sequence(ranks, "ranks")]}


def shape_factions(factions, references):
    """The relation matrix starts at zero. Faction by faction the build sets
    its own cell to the coherence, then, for each (name, value) of its list,
    both cells of the pair with the last faction whose id is that name
    exactly: later statements win and the matrix is symmetric. A name that
    no faction has is dropped."""
    records = each_record(factions, lambda index, faction: faction_fields(faction))
    last = {}
    for index, faction in enumerate(factions):
        last[faction[0]] = index
    matrix = [[0.0] * len(factions) for _ in factions]
    for i, faction in enumerate(factions):
        try:
            matrix[i][i] = element(faction, 3, "coherence")
            for relation in sequence(element(faction, 4, "relations"), "relations"):
                name = element(relation, 0, "relation name")
                value = element(relation, 1, "relation value")
                if isinstance(name, str) and name in last:
                    matrix[i][last[name]] = matrix[last[name]][i] = value
        except BuildError as error:
            raise BuildError(f"record {i}: {error}") from None
    for i, record in enumerate(records):
        record["relations"] = [fixed_token(value, f"record {i}: relation")
                               for value in matrix[i]]
    return records


def nearest_factions(sections, references):
    """A relation can be written only as a symmetric pair, and only where
    one faction of the pair is the last of its id (a relation names its
    faction by the id, and the last of an id is taken). An asymmetric pair
    is rebuilt with the value that is not 0 (the first faction's where both
    are not), a pair that no relation can name with 0."""
    records = sections["factions"]
    module_ids = [module_id(record["id"], "fac_") for record in records]
    last = {}
    for index, faction_id in enumerate(module_ids):
        last[faction_id] = index

    def named(index):
        return last[module_ids[index]] == index

    notes = nearest_ids(records, "fac_", compiled_identifier)
    size = min([len(records)] + [len(record["relations"]) for record in records])
    for i in range(size):
        for j in range(i + 1, size):
            a, b = records[i]["relations"][j], records[j]["relations"][i]
            value = b if a == ZERO else a
            why = "the build's relations are symmetric"
            if value != ZERO and not (named(i) or named(j)):
                value = ZERO
                why = "no relation names the pair: neither is the last of its id"
            for x, y, token in ((i, j, a), (j, i, b)):
                if token != value:
                    notes.append(f"{record_name(records[x], x)}: relations[{y}]: "
                                 f"file {token!r}, rebuilt {value!r} ({why})")
                    records[x]["relations"][y] = Fixed(value)
    return notes


# -- quests.txt

def read_quest(stream, count):
    """qst_ id, name, flags, text."""
    return {"id": stream.take("a quest id"), "name": stream.take("a name"),
            "flags": stream.take("flags"), "text": stream.take("a text")}


def read_quests(lines):
    return read_data_file("quests.txt", lines, "questsfile version 1",
                          "quests", read_quest)


def quest_record(quest):
    """("id", "Name", flags, "Description")."""
    return {"id": given_id("qst_", element(quest, 0, "id"), "id"),
            "name": blank_text(element(quest, 1, "name"), "name"),
            "flags": int_token(element(quest, 2, "flags"), "flags"),
            "text": blank_text(element(quest, 3, "description"), "description")}


# -- party_templates.txt

TEMPLATE_SLOTS = 6


def read_party_template(stream, count):
    """pt_ id, name, flags, menu, faction, personality, then six slots,
    each `troop min max member_flags` or -1."""
    record = {field: stream.take(field) for field in
              ("id", "name", "flags", "menu", "faction", "personality")}
    slots = []
    for slot in range(TEMPLATE_SLOTS):
        first = stream.take(f"slot {slot}")
        slots.append([first] if first == "-1" else
                     [first] + [stream.take(f"slot {slot}") for _ in range(3)])
    record["stacks"] = slots
    return record


def read_party_templates(lines):
    return read_data_file("party_templates.txt", lines,
                          "partytemplatesfile version 1", "party_templates",
                          read_party_template)


def party_template_record(template):
    """("id", "Name", flags, menu, faction, personality, [stack, ...]), a
    stack (troop, min, max[, member flags]). Six slots: stacks past six are
    dropped, an empty stack and every slot after the list are -1."""
    stacks = sequence(element(template, 6, "stack list"), "stack list")
    slots = []
    for stack in list(stacks)[:TEMPLATE_SLOTS]:
        if not sequence(stack, "stack"):
            slots.append(["-1"])
            continue
        slots.append([int_token(element(stack, 0, "troop"), "troop"),
                      int_token(element(stack, 1, "minimum"), "minimum"),
                      int_token(element(stack, 2, "maximum"), "maximum"),
                      int_token(stack[3], "member flags") if len(stack) > 3
                      else "0"])
    slots += [["-1"]] * (TEMPLATE_SLOTS - len(slots))
    record = {"id": identifier_token("pt_", element(template, 0, "id"), "id"),
              "name": underscored_text(element(template, 1, "name"), "name")}
    for index, field in enumerate(("flags", "menu", "faction", "personality"), 2):
        record[field] = int_token(element(template, index, field), field)
    record["stacks"] = slots
    return record


# -- parties.txt

PARTY_FIELDS = ["first", "index", "index_again", "id", "name", "flags", "menu",
                "template", "faction", "personality", "personality_again",
                "ai_behavior", "ai_target", "ai_target_again"]
PARTY_POSITIONS = ["x", "y", "x_again", "y_again", "x_third", "y_third"]

# The standard build's factor from degrees to a bearing.
BEARING_FACTOR = 3.1415926 / 180.0


def read_parties(lines):
    """Count line `N N`; per party the 22 fields (1, the index twice, the
    id, ..., the position three times, 0.0), the stacks, each `troop count
    0 member_flags`, then the bearing on a line of its own."""
    notes = header_notes(lines, "partiesfile version 1", "parties.txt")
    counts = re.findall(r"-?\d+", lines[1]) if len(lines) > 1 else []
    count = int(counts[0]) if counts else 0
    if counts != [str(count)] * 2:
        notes.append(f"parties.txt line 2: {lines[1]!r}; the build writes "
                     "the count twice")
    stream = TokenStream("parties.txt", lines, 2)
    records = []
    while not stream.at_end():
        record = {field: stream.take(field) for field in PARTY_FIELDS}
        for field in PARTY_POSITIONS:
            record[field] = stream.take_fixed(field)
        record["literal"] = stream.take("the 0.0 after the position")
        record["stacks"] = stream.take_list("stack", lambda: [
            stream.take("a troop"), stream.take("a troop count"),
            stream.take("the 0 of a stack"), stream.take("member flags")])
        record["bearing"] = stream.take_fixed("the bearing")
        records.append(record)
    return DataFile({"parties": records}, {"parties": count}, notes)


def first_ignoring_case(ids):
    """Id (ASCII lower case) to the index of its first record."""
    return first_indexes([record_id.translate(ASCII_LOWER)
                          if isinstance(record_id, str) else None
                          for record_id in ids])


def found_object(value, indexes, what):
    """A number, or a string that the build looks up ignoring case, first
    record first; -1 where none has it."""
    if isinstance(value, str):
        return str(indexes.get(value.translate(ASCII_LOWER), -1))
    return int_token(value, what)


def shape_parties(parties, references):
    """("id", "Name", flags, menu, template, faction, personality,
    ai_behavior, ai_target, (x, y), [(troop, count, flags), ...][,
    bearing in degrees]). The build derives the leading 1, the index, the
    copies, the 0.0 and each stack's 0; the position must be a tuple (its
    "%f %f" takes no list); an absent bearing is 0."""
    menus = first_ignoring_case(references.menu_ids())
    parties_by_id = first_ignoring_case(
        [party[0] if isinstance(party, (list, tuple)) and party else None
         for party in parties])

    def party_record(index, party):
        position = element(party, 9, "position")
        if not isinstance(position, tuple) or len(position) != 2:
            raise BuildError(f"position {position!r} is not a tuple of two: "
                             "the build's \"%f %f\" takes no other")
        x, y = (fixed_token(value, "position") for value in position)
        personality = int_token(element(party, 6, "personality"), "personality")
        target = found_object(element(party, 8, "ai target"), parties_by_id,
                              "ai target")
        record = {"first": "1", "index": str(index), "index_again": str(index),
                  "id": identifier_token("p_", element(party, 0, "id"), "id"),
                  "name": underscored_text(element(party, 1, "name"), "name"),
                  "flags": int_token(element(party, 2, "flags"), "flags"),
                  "menu": found_object(element(party, 3, "menu"), menus, "menu"),
                  "template": int_token(element(party, 4, "template"), "template"),
                  "faction": int_token(element(party, 5, "faction"), "faction"),
                  "personality": personality, "personality_again": personality,
                  "ai_behavior": int_token(element(party, 7, "ai behaviour"),
                                           "ai behaviour"),
                  "ai_target": target, "ai_target_again": target,
                  "x": x, "y": y, "x_again": x, "y_again": y, "x_third": x,
                  "y_third": y, "literal": "0.0",
                  "stacks": [[int_token(element(stack, 0, "troop"), "troop"),
                              int_token(element(stack, 1, "count"), "count"), "0",
                              int_token(element(stack, 2, "member flags"),
                                        "member flags")]
                             for stack in sequence(element(party, 10, "stacks"),
                                                   "stacks")]}
        degrees = number(party[11], "bearing", float) if len(party) > 11 else 0
        record["bearing"] = fixed_token(BEARING_FACTOR * degrees, "bearing")
        return record

    return each_record(parties, party_record)


def nearest_parties(sections, references):
    """The fields that the build derives, as it derives them."""
    records = sections["parties"]
    notes = nearest_ids(records, "p_", compiled_identifier)
    for index, record in enumerate(records):
        derived = {"first": "1", "index": str(index), "index_again": str(index),
                   "personality_again": record["personality"],
                   "ai_target_again": record["ai_target"],
                   "x_again": record["x"], "y_again": record["y"],
                   "x_third": record["x"], "y_third": record["y"], "literal": "0.0"}
        for field, value in derived.items():
            if record[field] != value:
                notes.append(f"{record_name(record, index)}: {field}: file "
                             f"{record[field]!r}, rebuilt {value!r} (derived)")
                record[field] = value
        for number_, stack in enumerate(record["stacks"]):
            if stack[2] != "0":
                notes.append(f"{record_name(record, index)}: stacks[{number_}][2]: "
                             f"file {stack[2]!r}, rebuilt '0' (derived)")
                stack[2] = "0"
    return notes


# -- sounds.txt

def read_sounds(lines):
    """Line 2 is the sample count; the sample lines (`file flags`) follow it
    up to the sound count, the first line that holds one integer alone;
    then per sound snd_ id, flags, the sample count K and K pairs `sample
    parameter` (version 2: K sample numbers alone)."""
    notes = header_notes(lines, "soundsfile version 3", "sounds.txt")
    version_2 = header_version(lines) == "2"
    sample_count = first_int(lines[1]) if len(lines) > 1 else 0
    found = content_lines(lines, 2)
    samples = []
    sound_count, start = 0, len(lines)
    for number_, line in found:
        if len(line) == 1 and re.fullmatch(r"[+-]?[0-9]+", line[0]):
            sound_count, start = int(line[0]), number_
            break
        if len(line) != 2:
            raise FormatError(f"sounds.txt line {number_}: a sample line is a "
                              "file name and flags")
        samples.append({"label": line[0], "file": line[0], "flags": line[1]})
    stream = TokenStream("sounds.txt", lines, start)

    def sample_entry():
        where = stream.where()
        entry = [stream.take("a sample number")]
        if to_int(entry[0], f"{where}, a sample number") not in range(len(samples)):
            raise FormatError(f"{where}: sample {entry[0]} is not in the table")
        if not version_2:
            entry.append(stream.take("a sample parameter"))
        return entry

    sounds = []
    while not stream.at_end():
        sound = {"id": stream.take("a sound id"), "flags": stream.take("flags")}
        sound["samples"] = stream.take_list("sample", sample_entry)
        sounds.append(sound)
    return DataFile({"samples": samples, "sounds": sounds},
                    {"samples": sample_count, "sounds": sound_count}, notes)


def shape_sounds(sounds, references):
    """("id", flags, [sample, ...]), a sample "file" or a list ["file",
    parameter] (any other value, a tuple too, is taken as a file name and
    written as its Python text). The sample table holds every distinct file
    name (case kept) in the order of first use over the sounds, each with
    the flags of the sound that used it first."""
    table, samples = {}, []

    def sound_record(sound):
        flags = int_token(element(sound, 1, "flags"), "flags")
        used = []
        for sample in sequence(element(sound, 2, "sample list"), "sample list"):
            if isinstance(sample, list):
                name = element(sample, 0, "sample file")
                name = name if isinstance(name, str) else str(name)
                parameter = int_token(element(sample, 1, "sample parameter"),
                                      "sample parameter")
            else:
                name, parameter = (sample if isinstance(sample, str)
                                   else str(sample)), "0"
            if name not in table:
                table[name] = len(samples)
                samples.append({"file": given_text(name), "flags": flags})
            used.append([str(table[name]), parameter])
        return {"id": given_id("snd_", element(sound, 0, "id"), "id"),
                "flags": flags, "samples": used}

    shaped = each_record(sounds, lambda index, sound: sound_record(sound))
    return {"samples": samples, "sounds": shaped}


def nearest_sounds(sections, references):
    """Version 2 has no sample parameters: the build writes 0. The sample
    table is rebuilt by first use; where the file's is another (a sample no
    sound uses, another order, other flags, a file twice), the sounds'
    sample numbers follow the rebuilt table."""
    samples, sounds = sections["samples"], sections["sounds"]
    notes = [f"sounds: {note}" for note in nearest_ids(sounds, "snd_")]
    unnumbered = [entry for sound in sounds for entry in sound["samples"]
                  if len(entry) == 1]
    if unnumbered:
        notes.append(f"sounds: {len(unnumbered)} sample(s) without a parameter "
                     "(version 2): rebuilt with 0")
        for entry in unnumbered:
            entry.append("0")
    table, rebuilt = {}, []
    for sound in sounds:
        for entry in sound["samples"]:
            name = samples[int(entry[0])]["file"]
            if name not in table:
                table[name] = len(rebuilt)
                rebuilt.append({"label": name, "file": name,
                                "flags": sound["flags"]})
    if [(s["file"], s["flags"]) for s in samples] == [
            (s["file"], s["flags"]) for s in rebuilt]:
        return notes
    seen = {}
    for index, sample in enumerate(samples):
        where = f"samples: {record_name(sample, index)}"
        name = sample["file"]
        if name not in table:
            notes.append(f"{where}: no sound uses it; the build drops it")
        elif name in seen:
            notes.append(f"{where}: the file of sample {seen[name]} again; "
                         "the build writes it once")
        else:
            if table[name] != index:
                notes.append(f"{where}: rebuilt as sample {table[name]}, in "
                             "the order of first use")
            if rebuilt[table[name]]["flags"] != sample["flags"]:
                notes.append(f"{where}: flags {sample['flags']!r}, rebuilt "
                             f"{rebuilt[table[name]]['flags']!r}, those of the "
                             "first sound that uses it")
        seen.setdefault(name, index)
    for sound in sounds:
        for entry in sound["samples"]:
            entry[0] = str(table[samples[int(entry[0])]["file"]])
    sections["samples"] = rebuilt
    return notes


# -- music.txt

def read_track(stream, count):
    """file, flags, flags | continue flags."""
    name = stream.take("a track file")
    return {"label": name, "file": name, "flags": stream.take("flags"),
            "continue": stream.take("the continue flags")}


def read_music(lines):
    return read_data_file("music.txt", lines, None, "tracks", read_track)


def track_record(track):
    """("id", "file", flags, continue_flags): the build writes the flags,
    then the flags or'ed with the continue flags; the id is not written."""
    element(track, 0, "id")
    flags, more = element(track, 2, "flags"), element(track, 3, "continue flags")
    if not all(isinstance(v, int) for v in (flags, more)):
        raise BuildError(f"flags {flags!r} and {more!r} are not integers")
    return {"file": given_text(element(track, 1, "file")),
            "flags": int_token(flags, "flags"),
            "continue": int_token(flags | more, "continue flags")}


def nearest_music(sections, references):
    """The third number holds the flags' bits (the build ors them in)."""
    notes = []
    for index, track in enumerate(sections["tracks"]):
        flags = to_int(track["flags"], f"music.txt, {record_name(track, index)}")
        third = to_int(track["continue"], f"music.txt, {record_name(track, index)}")
        if third & flags != flags:
            rebuilt = str(third | flags)
            notes.append(f"{record_name(track, index)}: continue: file "
                         f"{track['continue']!r}, rebuilt {rebuilt!r} (the build "
                         "ors the flags in)")
            track["continue"] = rebuilt
    return notes


# The ids that the program makes for the tracks, which music.txt does not
# hold: the file name less a last extension of 1 to 4 letters or digits,
# each byte other than a letter, a digit or _ made _, "track" when nothing
# is left, then _2, _3, ... where the id is taken already (ignoring case).

def track_ids(lines):
    ids, taken = [], set()
    for track in read_music(lines).sections["tracks"]:
        base = re.sub(r"\.[A-Za-z0-9]{1,4}\Z", "", track["file"])
        base = re.sub(r"[^A-Za-z0-9_]", "_", base) or "track"
        candidate, suffix = base, 2
        while candidate.translate(ASCII_LOWER) in taken:
            candidate, suffix = f"{base}_{suffix}", suffix + 1
        taken.add(candidate.translate(ASCII_LOWER))
        ids.append(candidate)
    return ids


# -- skills.txt

def read_skill(stream, count):
    """skl_ id, name, flags, max level, text."""
    return {field: stream.take(field)
            for field in ("id", "name", "flags", "max_level", "text")}


def read_skills(lines):
    return read_data_file("skills.txt", lines, None, "skills", read_skill)


def skill_record(skill):
    """("id", "Name", flags, max_level, "Description")."""
    return {"id": given_id("skl_", element(skill, 0, "id"), "id"),
            "name": underscored_text(element(skill, 1, "name"), "name"),
            "flags": int_token(element(skill, 2, "flags"), "flags"),
            "max_level": int_token(element(skill, 3, "max level"), "max level"),
            "text": blank_text(element(skill, 4, "description"), "description")}


# -- meshes.txt

def read_mesh(stream, count):
    """mesh_ id, flags, resource, position, rotation and scale."""
    return {"id": stream.take("a mesh id"), "flags": stream.take("flags"),
            "resource": stream.take("the resource"),
            "values": [stream.take_fixed("a mesh value") for _ in range(9)]}


def read_meshes(lines):
    return read_data_file("meshes.txt", lines, None, "meshes", read_mesh)


def mesh_record(mesh):
    """("id", flags, "resource", x, y, z, rot_x, rot_y, rot_z, scale_x,
    scale_y, scale_z)."""
    return {"id": given_id("mesh_", element(mesh, 0, "id"), "id"),
            "flags": int_token(element(mesh, 1, "flags"), "flags"),
            "resource": underscored_text(element(mesh, 2, "resource"), "resource"),
            "values": [fixed_token(element(mesh, i, "mesh value"), "mesh value")
                       for i in range(3, 12)]}


# -- particle_systems.txt

PARTICLE_NUMBERS = ["life", "damping", "gravity", "turbulence_size",
                    "turbulence_weight"]
PARTICLE_KEYS = ["alpha", "red", "green", "blue", "scale"]
ANGULAR_FIELDS = ["angular_speed", "angular_damping"]


def read_particle_system(stream, count):
    """psys_ id, flags, mesh, particle count, five numbers, two keys (time,
    value) for each of alpha, red, green, blue and scale, the emit box, the
    velocity, the randomness, the angular speed and damping (each the
    literal 0.0 where the module record leaves it out)."""
    record = {"id": stream.take("a particle system id"),
              "flags": stream.take("flags"), "mesh": stream.take("the mesh"),
              "count": stream.take("the particle count")}
    for field in PARTICLE_NUMBERS:
        record[field] = stream.take_fixed(field)
    for field in PARTICLE_KEYS:
        record[field] = [[stream.take_fixed(f"{field} key"),
                          stream.take_fixed(f"{field} key")] for _ in range(2)]
    record["emit_box"] = [stream.take_fixed("the emit box") for _ in range(3)]
    record["velocity"] = [stream.take_fixed("the velocity") for _ in range(3)]
    record["randomness"] = stream.take_fixed("the randomness")
    for field in ANGULAR_FIELDS:
        record[field] = stream.take_fixed_or("0.0", field)
    return record


def read_particle_systems(lines):
    return read_data_file("particle_systems.txt", lines,
                          "particle_systemsfile version 1", "particle_systems",
                          read_particle_system)


def particle_system_record(system):
    """0 id, 1 flags, 2 mesh, 3 particle count, 4 to 8 the five numbers, 9
    to 18 the keys (time, value) two by two, 19 emit box (x, y, z), 20
    velocity, 21 randomness, 22 angular speed and 23 angular damping, both
    optional."""
    record = {"id": given_id("psys_", element(system, 0, "id"), "id"),
              "flags": int_token(element(system, 1, "flags"), "flags"),
              "mesh": given_text(element(system, 2, "mesh")),
              "count": int_token(element(system, 3, "particle count"),
                                 "particle count")}
    for index, field in enumerate(PARTICLE_NUMBERS, 4):
        record[field] = fixed_token(element(system, index, field), field)
    for index, field in enumerate(PARTICLE_KEYS):
        record[field] = [fixed_tokens(element(system, 9 + 2 * index + key, field),
                                      2, f"{field} key") for key in range(2)]
    record["emit_box"] = fixed_tokens(element(system, 19, "emit box"), 3,
                                      "emit box")
    record["velocity"] = fixed_tokens(element(system, 20, "velocity"), 3,
                                      "velocity")
    record["randomness"] = fixed_token(element(system, 21, "randomness"),
                                       "randomness")
    for index, field in enumerate(ANGULAR_FIELDS, 22):
        record[field] = (fixed_token(system[index], field) if len(system) > index
                         else "0.0")
    return record


def nearest_particle_systems(sections, references):
    """A damping given without a speed: the speed is given as 0."""
    records = sections["particle_systems"]
    notes = nearest_ids(records, "psys_")
    for index, record in enumerate(records):
        if record["angular_speed"] == "0.0" and record["angular_damping"] != "0.0":
            notes.append(f"{record_name(record, index)}: angular_speed: file "
                         f"'0.0', rebuilt {ZERO!r} (a damping needs a speed)")
            record["angular_speed"] = Fixed(ZERO)
    return notes


# -- skins.txt

# The build writes no more than 16 skins: of a longer list, the first 15.
MOST_SKINS = 16
SKINS_OF_A_LONGER_LIST = 15


def read_skin(stream, count):
    """Name, flags, body, calf, hand, head mesh, the face keys (skinkey_ id,
    two integers, two numbers, name), the hair and beard meshes, the hair
    and beard textures, the face textures (texture, colour, material count,
    colour count, materials, colours), the voices (type, sound), skeleton,
    scale, the two blood particle systems, and the constraints (number,
    integer, then pairs of number and integer)."""
    def texts(what):
        return stream.take_list(what, lambda: stream.take(f"a {what}"))

    name = stream.take("a skin name")
    record = {"label": name, "name": name}
    for field in ("flags", "body", "calf", "hand", "head_mesh"):
        record[field] = stream.take(field)
    record["face_keys"] = stream.take_list("face key", lambda: {
        "id": stream.take("a face key id"), "a": stream.take("a face key value"),
        "b": stream.take("a face key value"),
        "f1": stream.take_fixed("a face key number"),
        "f2": stream.take_fixed("a face key number"),
        "name": stream.take("a face key name")})
    for field in ("hair_meshes", "beard_meshes", "hair_textures", "beard_textures"):
        record[field] = texts(field)

    def face_texture():
        texture = {"texture": stream.take("a face texture"),
                   "color": stream.take("a face texture colour")}
        materials = stream.take_int("the material count")
        colors = stream.take_int("the colour count")
        texture["materials"] = [stream.take("a material") for _ in range(materials)]
        texture["colors"] = [stream.take("a colour") for _ in range(colors)]
        return texture

    record["face_textures"] = stream.take_list("face texture", face_texture)
    record["voices"] = stream.take_list("voice", lambda: [
        stream.take("a voice type"), stream.take("a voice sound")])
    record["skeleton"] = stream.take("the skeleton")
    record["scale"] = stream.take_fixed("the scale")
    record["blood_1"] = stream.take("blood particles 1")
    record["blood_2"] = stream.take("blood particles 2")
    record["constraints"] = stream.take_list("constraint", lambda: {
        "value": stream.take_fixed("a constraint number"),
        "index": stream.take("a constraint integer"),
        "pairs": stream.take_list("constraint pair", lambda: [
            stream.take_fixed("a constraint number"),
            stream.take("a constraint integer")])})
    return record


def read_skins(lines):
    return read_data_file("skins.txt", lines, "skins_file version 1", "skins",
                          read_skin)


def skin_record(skin):
    """("name", flags, "body", "calf", "hand", "head_mesh", [face keys],
    [hair meshes], [beard meshes], [hair textures], [beard textures],
    [face textures], [voices], "skeleton", scale[, blood_1[, blood_2[,
    constraints]]]): a face key (a, b, f1, f2, "Name"), its id made from
    the name; a face texture ("texture", color, ["material", ...][,
    [color, ...]]); a voice (type, "sound"); a constraint (number, integer,
    (number, integer), ...)."""
    def given_texts(index, what):
        return [given_text(value) for value in
                sequence(element(skin, index, what), what)]

    def face_key(key):
        name = element(key, 4, "face key name")
        return {"id": identifier_token("skinkey_", name, "face key name"),
                "a": int_token(element(key, 0, "face key value"), "face key value"),
                "b": int_token(element(key, 1, "face key value"), "face key value"),
                "f1": fixed_token(element(key, 2, "face key number"),
                                  "face key number"),
                "f2": fixed_token(element(key, 3, "face key number"),
                                  "face key number"),
                "name": blank_text(name, "face key name")}

    def face_texture(texture):
        colors = element(texture, 3, "colours") if len(texture) > 3 else []
        return {"texture": given_text(element(texture, 0, "face texture")),
                "color": int_token(element(texture, 1, "colour"), "colour"),
                "materials": [blank_text(material, "material") for material in
                              sequence(element(texture, 2, "materials"),
                                       "materials")],
                "colors": [int_token(color, "colour")
                           for color in sequence(colors, "colours")]}

    def constraint(value):
        sequence(value, "constraint", 2)
        return {"value": fixed_token(value[0], "constraint number"),
                "index": int_token(value[1], "constraint integer"),
                "pairs": [[fixed_token(element(pair, 0, "pair"),
                                       "constraint number"),
                           int_token(element(pair, 1, "pair"),
                                     "constraint integer")]
                          for pair in value[2:]]}

    record = {"name": given_text(element(skin, 0, "name")),
              "flags": int_token(element(skin, 1, "flags"), "flags")}
    for index, field in enumerate(("body", "calf", "hand", "head_mesh"), 2):
        record[field] = given_text(element(skin, index, field))
    record["face_keys"] = [face_key(key) for key in
                           sequence(element(skin, 6, "face keys"), "face keys")]
    for index, field in enumerate(("hair_meshes", "beard_meshes", "hair_textures",
                                   "beard_textures"), 7):
        record[field] = given_texts(index, field)
    record["face_textures"] = [face_texture(texture) for texture in sequence(
        element(skin, 11, "face textures"), "face textures")]
    record["voices"] = [[int_token(element(voice, 0, "voice type"), "voice type"),
                         given_text(element(voice, 1, "voice sound"))]
                        for voice in sequence(element(skin, 12, "voices"), "voices")]
    record["skeleton"] = given_text(element(skin, 13, "skeleton"))
    record["scale"] = fixed_token(element(skin, 14, "scale"), "scale")
    for index, field in enumerate(("blood_1", "blood_2"), 15):
        record[field] = (int_token(skin[index], "blood particles")
                         if len(skin) > index else "0")
    constraints = skin[17] if len(skin) > 17 else []
    record["constraints"] = [constraint(value) for value in
                             sequence(constraints, "constraints")]
    return record


def shape_skins(skins, references):
    if len(skins) > MOST_SKINS:
        skins = skins[:SKINS_OF_A_LONGER_LIST]
    return each_record(skins, lambda index, skin: skin_record(skin))


def nearest_skins(sections, references):
    """More than 16 skins: the first 15. A face key's id is made from its
    name."""
    records = sections["skins"]
    notes = []
    if len(records) > MOST_SKINS:
        notes.append(f"{len(records)} skins: the build writes the first "
                     f"{SKINS_OF_A_LONGER_LIST}")
        records[:] = records[:SKINS_OF_A_LONGER_LIST]
    for index, record in enumerate(records):
        for number_, key in enumerate(record["face_keys"]):
            made = "skinkey_" + compiled_identifier(key["name"])
            if key["id"] != made:
                notes.append(f"{record_name(record, index)}: face_keys[{number_}]"
                             f".id: file {key['id']!r}, rebuilt {made!r} (made "
                             "from the name)")
                key["id"] = made
    return notes


# -- actions.txt

POSITION_LITERAL = ["0.0", "0.0", "0.0"]


def read_actions(lines):
    """Line 1 the number of actions; per action a line `id flags
    master_flags frame_count` (the older generation has no master flags),
    then one line per sequence: duration, resource, start, end, flags, v6,
    x y z (or the literal 0.0 0.0 0.0), v8 (or the literal 0.0). After an
    empty action one writer puts a line `none 0 0`."""
    count = first_int(lines[0]) if lines else 0
    found = content_lines(lines, 1)
    records, notes = [], []
    i = 0
    while i < len(found):
        number_, line = found[i]
        what = f"actions.txt line {number_}"
        if len(line) not in (3, 4):
            raise FormatError(f"{what}: an action line has 3 or 4 tokens")
        record = {"id": line[0], "flags": line[1],
                  "master_flags": line[2] if len(line) == 4 else None,
                  "sequences": []}
        i += 1
        for _ in range(to_int(line[-1], f"{what}, frame count")):
            if i >= len(found) or len(found[i][1]) != 10:
                raise FormatError(f"{what}: a sequence line of 10 tokens is due")
            where = f"actions.txt line {found[i][0]}"
            fields = found[i][1]
            record["sequences"].append({
                "duration": fixed(fields[0], where), "resource": fields[1],
                "start": fields[2], "end": fields[3], "flags": fields[4],
                "v6": fields[5],
                "position": [fixed_or("0.0", token, where) for token in fields[6:9]],
                "v8": fixed_or("0.0", fields[9], where)})
            i += 1
        if (len(line) == 4 and not record["sequences"] and i < len(found)
                and found[i][1] == ["none", "0", "0"]):
            notes.append(f"actions.txt line {found[i][0]}: 'none 0 0' after an "
                         "empty action; the build writes no such line")
            i += 1
        records.append(record)
    return DataFile({"animations": records}, {"animations": count}, notes)


def sequence_record(value):
    """[duration, "resource", start, end, flags[, v6[, (x, y, z)[, v8]]]]:
    an absent v6 is written 0, an absent position 0.0 0.0 0.0, an absent v8
    0.0."""
    sequence(value, "sequence")
    return {"duration": fixed_token(element(value, 0, "duration"), "duration"),
            "resource": given_text(element(value, 1, "resource")),
            "start": int_token(element(value, 2, "start"), "start"),
            "end": int_token(element(value, 3, "end"), "end"),
            "flags": int_token(element(value, 4, "flags"), "flags"),
            "v6": int_token(value[5], "v6") if len(value) > 5 else "0",
            "position": (fixed_tokens(value[6], 3, "position") if len(value) > 6
                         else list(POSITION_LITERAL)),
            "v8": fixed_token(value[7], "v8") if len(value) > 7 else "0.0"}


def shape_animations(animations, references):
    """["id", flags, master_flags, sequence, ...], each a list: the build
    stores a number into a record's first element, and a tuple stops it
    with a TypeError. Each id is written once, from its first record, in
    the order of first appearance."""
    records, seen = [], set()
    for index, animation in enumerate(animations):
        try:
            if not isinstance(animation, list):
                raise BuildError(f"{animation!r} is not a list: the build stores "
                                 "into its first element (TypeError on a tuple)")
            animation_id = text(element(animation, 0, "id"), "id")
            if animation_id in seen:
                continue
            seen.add(animation_id)
            records.append({"id": given_text(animation_id),
                            "flags": int_token(element(animation, 1, "flags"),
                                               "flags"),
                            "master_flags": int_token(element(
                                animation, 2, "master flags"), "master flags"),
                            "sequences": [sequence_record(value)
                                          for value in animation[3:]]})
        except BuildError as error:
            raise BuildError(f"record {index}: {error}") from None
    return records


def nearest_animations(sections, references):
    """A repeated id: its first record only. No master flags (the older
    generation): 0. A literal in the position beside a given coordinate or
    before a given v8: the position given as 0.000000."""
    notes, kept, first = [], [], {}
    for index, record in enumerate(sections["animations"]):
        if record["id"] in first:
            notes.append(f"{record_name(record, index)}: repeats the id of "
                         f"record {first[record['id']]}; the build writes the "
                         "first only")
            continue
        first[record["id"]] = index
        kept.append(record)
        if record["master_flags"] is None:
            notes.append(f"{record_name(record, index)}: master_flags: the "
                         "file has none, rebuilt '0'")
            record["master_flags"] = "0"
        for number_, value in enumerate(record["sequences"]):
            literal = [token == "0.0" and not isinstance(token, Fixed)
                       for token in value["position"]]
            if any(literal) and (not all(literal) or value["v8"] != "0.0"):
                rebuilt = [Fixed(ZERO) if is_literal else token
                           for token, is_literal in zip(value["position"], literal)]
                notes.append(f"{record_name(record, index)}: sequences[{number_}]"
                             f".position: file {value['position']!r}, rebuilt "
                             f"{rebuilt!r} (a literal beside a given field)")
                value["position"] = rebuilt
    sections["animations"] = kept
    return notes


# -- info_pages.txt

def read_info_page(stream, count):
    """ip_ id, name, text (which may begin on the next line)."""
    return {"id": stream.take("an info page id"), "name": stream.take("a name"),
            "text": stream.take("a text")}


def read_info_pages(lines):
    return read_data_file("info_pages.txt", lines, "infopagesfile version 1",
                          "info_pages", read_info_page)


def info_page_record(page):
    """("id", "Name", "Text")."""
    return {"id": given_id("ip_", element(page, 0, "id"), "id"),
            "name": blank_text(element(page, 1, "name"), "name"),
            "text": blank_text(element(page, 2, "text"), "text")}


# -- postfx.txt

POSTFX_GROUPS = ["values_1", "values_2", "values_3"]


def read_postfx_param(stream, count):
    """pfx_ id, flags, tone map operator, three groups of four numbers."""
    record = {"id": stream.take("a post effect id"), "flags": stream.take("flags"),
              "tonemap": stream.take("the tone map operator")}
    for field in POSTFX_GROUPS:
        record[field] = [stream.take_fixed(field) for _ in range(4)]
    return record


def read_postfx(lines):
    return read_data_file("postfx.txt", lines, "postfx_paramsfile version 1",
                          "postfx_params", read_postfx_param)


def postfx_record(params):
    """("id", flags, tonemap_operator, (4 numbers), (4 numbers), (4
    numbers))."""
    record = {"id": given_id("pfx_", element(params, 0, "id"), "id"),
              "flags": int_token(element(params, 1, "flags"), "flags"),
              "tonemap": int_token(element(params, 2, "tone map operator"),
                                   "tone map operator")}
    for index, field in enumerate(POSTFX_GROUPS, 3):
        record[field] = fixed_tokens(element(params, index, field), 4, field)
    return record


# -- scenes.txt

SCENE_BOUNDS = ["min_x", "min_y", "max_x", "max_y", "water"]
EXIT = 100000  # a passage to "exit"


def read_scene(stream, count):
    """scn_ id, the id again (converted otherwise), flags, mesh, body, the
    bounds, water level, terrain code, the passages and the chest troops
    (each a count and that many numbers), the outer terrain (0 for none)."""
    record = {field: stream.take(field)
              for field in ("id", "name", "flags", "mesh", "body")}
    for field in SCENE_BOUNDS:
        record[field] = stream.take_fixed(field)
    record["terrain"] = stream.take("the terrain code")
    record["passages"] = stream.take_list("passage",
                                          lambda: stream.take("a passage"))
    record["chest_troops"] = stream.take_list("chest troop",
                                              lambda: stream.take("a chest troop"))
    record["outer_terrain"] = stream.take("the outer terrain")
    return record


def read_scenes(lines):
    return read_data_file("scenes.txt", lines, "scenesfile version 1", "scenes",
                          read_scene)


def shape_scenes(scenes, references):
    """("id", flags, "mesh", "body", (min_x, min_y), (max_x, max_y),
    water_level, "terrain_code", [passages], [chest troops][,
    "outer_terrain"]). A passage is a scene id, exactly, the first scene of
    it ("exit" 100000, "" 0; a name that no scene has stops the build); a
    chest troop a troop id of module_troops, exactly, the first troop of it
    (0 where none has it)."""
    first = first_indexes([scene[0] if isinstance(scene, (list, tuple)) and scene
                           and isinstance(scene[0], str) else None
                           for scene in scenes])
    troops = first_indexes(references.troop_ids())

    def passage(value):
        if not isinstance(value, str):
            raise BuildError(f"passage {value!r} is not a scene id: the build "
                             "takes ids only and stops at one it cannot find")
        if value == "exit":
            return str(EXIT)
        if value == "":
            return "0"
        if value not in first:
            raise BuildError(f"passage {value!r} names no scene: the build stops")
        return str(first[value])

    def scene_record(scene):
        scene_id = element(scene, 0, "id")
        low = sequence(element(scene, 4, "minimum"), "minimum", 2)
        high = sequence(element(scene, 5, "maximum"), "maximum", 2)
        record = {"id": identifier_token("scn_", scene_id, "id"),
                  "name": underscored_text(scene_id, "id"),
                  "flags": int_token(element(scene, 1, "flags"), "flags"),
                  "mesh": given_text(element(scene, 2, "mesh")),
                  "body": given_text(element(scene, 3, "body"))}
        for field, value in zip(SCENE_BOUNDS, [low[0], low[1], high[0], high[1],
                                               element(scene, 6, "water level")]):
            record[field] = fixed_token(value, field)
        record["terrain"] = given_text(element(scene, 7, "terrain code"))
        record["passages"] = [passage(value) for value in
                              sequence(element(scene, 8, "passages"), "passages")]
        record["chest_troops"] = [
            str(troops.get(value, 0)) if isinstance(value, str) else "0"
            for value in sequence(element(scene, 9, "chest troops"), "chest troops")]
        record["outer_terrain"] = given_text(scene[10]) if len(scene) > 10 else "0"
        return record

    return each_record(scenes, lambda index, scene: scene_record(scene))


def nearest_scenes(sections, references):
    """The build makes token 0 from the id, token 1. A passage names its
    scene by token 1, and gets the first scene of it (or 100000 for a scene
    whose id is "exit"); a chest troop names its troop by its id, and gets
    the first troop of it."""
    records = sections["scenes"]
    notes = []
    names = first_indexes([record["name"] for record in records])
    troop_ids = [module_id(troop, "trp_")
                 for troop in references.lists.get("troops", [])]
    troops = first_indexes(troop_ids)
    for index, record in enumerate(records):
        where = record_name(record, index)
        made = "scn_" + compiled_identifier(record["name"])
        if record["id"] != made:
            notes.append(f"{where}: id: file {record['id']!r}, rebuilt {made!r} "
                         "(made from token 1)")
            record.setdefault("label", record["id"])
            record["id"] = made
        for number_, token in enumerate(record["passages"]):
            target = to_int(token, f"scenes.txt, {where}, passage")
            if target in (0, EXIT) or not 0 <= target < len(records):
                continue
            name = records[target]["name"]
            rebuilt = str(EXIT if name == "exit" else names[name])
            if rebuilt != token:
                notes.append(f"{where}: passages[{number_}]: file {token!r}, "
                             f"rebuilt {rebuilt!r} (the first scene of its id)")
                record["passages"][number_] = rebuilt
        for number_, token in enumerate(record["chest_troops"]):
            troop = to_int(token, f"scenes.txt, {where}, chest troop")
            if 0 <= troop < len(troop_ids):
                rebuilt = str(troops[troop_ids[troop]])
                if rebuilt != token:
                    notes.append(f"{where}: chest_troops[{number_}]: file "
                                 f"{token!r}, rebuilt {rebuilt!r} (the first "
                                 "troop of its id)")
                    record["chest_troops"][number_] = rebuilt
    return notes


# ---------------------------------------------------------------------------
# The lists that operands name

# How each list is read and how operands name its records: the operand
# prefix, the file's own prefix (which the name excludes) and the tag.
ListKind = namedtuple("ListKind", "file read file_prefix operand_prefix tag")

LISTS = {
    "strings": ListKind("strings.txt", string_ids, "str_", "str", 3),
    "items": ListKind("item_kinds1.txt", record_ids(read_items, "id"),
                      "itm_", "itm", 4),
    "troops": ListKind("troops.txt", troop_ids, "trp_", "trp", 5),
    "factions": ListKind("factions.txt", faction_ids, "fac_", "fac", 6),
    "quests": ListKind("quests.txt", ids_one_per_line(2), "qst_", "qst", 7),
    "party_templates": ListKind("party_templates.txt", ids_one_per_line(2),
                                "pt_", "pt", 8),
    "parties": ListKind("parties.txt", party_ids, "p_", "p", 9),
    "scenes": ListKind("scenes.txt", scene_ids, "scn_", "scn", 10),
    # Mission templates are named by token 1 of their first line.
    "mission_templates": ListKind(
        "mission_templates.txt",
        record_ids(read_mission_templates, "label"), "", "mt", 11),
    "menus": ListKind("menus.txt", record_ids(read_menus, "label"),
                      "menu_", "mnu", 12),
    "scripts": ListKind("scripts.txt", record_ids(read_scripts, "label"),
                        "", "script", 13),
    "particle_systems": ListKind("particle_systems.txt",
                                 particle_system_ids, "psys_", "psys", 14),
    "scene_props": ListKind("scene_props.txt",
                            record_ids(read_scene_props, "id"),
                            "spr_", "spr", 15),
    "sounds": ListKind("sounds.txt", sound_ids, "snd_", "snd", 16),
    "map_icons": ListKind("map_icons.txt", record_ids(read_map_icons, "id"),
                          "", "icon", 18),
    "skills": ListKind("skills.txt", ids_one_per_line(1), "skl_", "skl", 19),
    "meshes": ListKind("meshes.txt", ids_one_per_line(1), "mesh_", "mesh",
                       20),
    "presentations": ListKind("presentations.txt",
                              record_ids(read_presentations, "id"),
                              "prsnt_", "prsnt", 21),
    "tableaus": ListKind("tableau_materials.txt", ids_one_per_line(1),
                         "tab_", "tableau", 24),
    "actions": ListKind("actions.txt", action_ids, "", "anim", 25),
    "tracks": ListKind("music.txt", track_ids, "", "track", 23),
}

# Lists that no operand names, read for the names of their ID files only.
IdOnlyList = namedtuple("IdOnlyList", "file read")


def data_ids(reader, section):
    def read(lines):
        return [record["id"] for record in reader(lines).sections[section]]
    return read


ID_ONLY_LISTS = {
    "info_pages": IdOnlyList("info_pages.txt", data_ids(read_info_pages,
                                                        "info_pages")),
    "postfx_params": IdOnlyList("postfx.txt", data_ids(read_postfx,
                                                       "postfx_params")),
}


# ---------------------------------------------------------------------------
# The data-only files and the ID files in the comparison

# input file, module file, the list the module file assigns, the reader of
# the file and the encoder of the module list (both giving the sections of
# the file, token by token), and the step that turns what no module value
# gives back into the build's nearest, returning notes on it.
DataKind = namedtuple("DataKind", "input module list_name read shape nearest")

DATA_KINDS = [
    DataKind("factions.txt", "module_factions.py", "factions", read_factions,
             shape_factions, nearest_factions),
    DataKind("quests.txt", "module_quests.py", "quests", read_quests,
             per_data_record(quest_record), ids_nearest("quests", "qst_")),
    DataKind("party_templates.txt", "module_party_templates.py",
             "party_templates", read_party_templates,
             per_data_record(party_template_record),
             ids_nearest("party_templates", "pt_", compiled_identifier)),
    DataKind("parties.txt", "module_parties.py", "parties", read_parties,
             shape_parties, nearest_parties),
    DataKind("sounds.txt", "module_sounds.py", "sounds", read_sounds,
             shape_sounds, nearest_sounds),
    DataKind("music.txt", "module_music.py", "tracks", read_music,
             per_data_record(track_record), nearest_music),
    DataKind("skills.txt", "module_skills.py", "skills", read_skills,
             per_data_record(skill_record), ids_nearest("skills", "skl_")),
    DataKind("meshes.txt", "module_meshes.py", "meshes", read_meshes,
             per_data_record(mesh_record), ids_nearest("meshes", "mesh_")),
    DataKind("particle_systems.txt", "module_particle_systems.py",
             "particle_systems", read_particle_systems,
             per_data_record(particle_system_record), nearest_particle_systems),
    DataKind("skins.txt", "module_skins.py", "skins", read_skins, shape_skins,
             nearest_skins),
    DataKind("actions.txt", "module_animations.py", "animations", read_actions,
             shape_animations, nearest_animations),
    DataKind("info_pages.txt", "module_info_pages.py", "info_pages",
             read_info_pages, per_data_record(info_page_record),
             ids_nearest("info_pages", "ip_")),
    DataKind("postfx.txt", "module_postfx.py", "postfx_params", read_postfx,
             per_data_record(postfx_record), ids_nearest("postfx_params", "pfx_")),
    DataKind("scenes.txt", "module_scenes.py", "scenes", read_scenes,
             shape_scenes, nearest_scenes),
]

# Module files whose module list the build's step cannot do without a
# header's name: one of these imports each.
NEEDED_IMPORTS = {"module_quests.py": ("header_quests", "header_common")}

# The list file whose records an ID file names, the ID module's name.
IdFile = namedtuple("IdFile", "input module id_module")


def list_file(list_name):
    return (LISTS[list_name] if list_name in LISTS
            else ID_ONLY_LISTS[list_name]).file


ID_FILES = [IdFile(list_file(id_module.list_name), f"{name}.py", name)
            for name, id_module in ID_MODULES.items()]


# ---------------------------------------------------------------------------
# Comparison

# input file, module file, the list the module file assigns, the readers of
# both sides, and fields whose disagreement is allowed and only reported.
Kind = namedtuple("Kind", "input module list_name read shape allowed")

KINDS = [
    Kind("troops.txt", "module_troops.py", "troops", read_troops,
         shape_troops, ()),
    Kind("conversation.txt", "module_dialogs.py", "dialogs", read_dialogs,
         per_record(dialog_record), ()),
    Kind("scripts.txt", "module_scripts.py", "scripts", read_scripts,
         per_record(script_record), ()),
    Kind("triggers.txt", "module_triggers.py", "triggers", read_triggers,
         per_record(trigger_record), ()),
    Kind("mission_templates.txt", "module_mission_templates.py",
         "mission_templates", read_mission_templates,
         per_record(mission_template_record), ()),
    Kind("menus.txt", "module_game_menus.py", "game_menus", read_menus,
         per_record(menu_record), ()),
    Kind("simple_triggers.txt", "module_simple_triggers.py", "simple_triggers",
         read_simple_triggers, per_record(simple_trigger_record), ()),
    Kind("presentations.txt", "module_presentations.py", "presentations",
         read_presentations, per_record(presentation_record), ()),
    Kind("scene_props.txt", "module_scene_props.py", "scene_props",
         read_scene_props, per_record(scene_prop_record), ("hit_points",)),
    Kind("item_kinds1.txt", "module_items.py", "items",
         with_file_prefix(read_items, "itm_"), per_record(item_record),
         ("prefixed",)),
    Kind("tableau_materials.txt", "module_tableau_materials.py", "tableaus",
         read_tableaus, per_record(tableau_record), ()),
    Kind("map_icons.txt", "module_map_icons.py", "map_icons", read_map_icons,
         per_record(map_icon_record), ()),
    *DATA_KINDS,
    *ID_FILES,
]

# Module files that hold neither operands nor names to check. A module file
# in reserved/ that is neither here nor in KINDS fails: a new one needs its
# entry in one list or the other.
NOT_COMPARED = {"module_strings.py", "morvane_constant.py"}


Difference = namedtuple("Difference", "path file_value module_value")


def first_difference(file_value, module_value, path=""):
    """The first place where two values of the compared shape differ, or
    None. Dicts are compared key by key (skipping "label"), lists element by
    element and then by length; everything else is a leaf."""
    if isinstance(file_value, dict) and isinstance(module_value, dict):
        for key in file_value:
            if key == "label":
                continue
            if key not in module_value:
                return Difference(f"{path}.{key}", file_value[key], "nothing")
            found = first_difference(file_value[key], module_value[key],
                                     f"{path}.{key}")
            if found:
                return found
        return None
    if isinstance(file_value, list) and isinstance(module_value, list):
        for index, (a, b) in enumerate(zip(file_value, module_value)):
            found = first_difference(a, b, f"{path}[{index}]")
            if found:
                return found
        if len(file_value) != len(module_value):
            return Difference(f"{path} length", len(file_value),
                              len(module_value))
        return None
    if file_value != module_value or type(file_value) != type(module_value):
        return Difference(path, file_value, module_value)
    return None


def record_name(record, index):
    label = record.get("label", record.get("id"))
    return f"record {index}" + (f" ({label})" if label is not None else "")


Result = namedtuple("Result", "difference notes count")


def compare_records(file_records, module_records, allowed=()):
    """The first difference of two record lists as a readable text (None when
    they agree), the notes on allowed disagreements, and the record count."""
    notes = []
    difference = None
    for index, (a, b) in enumerate(zip(file_records, module_records)):
        for field in allowed:
            if a.get(field) != b.get(field):
                notes.append(f"{record_name(a, index)}: {field}: file "
                             f"{a.get(field)!r}, rebuilt {b.get(field)!r}")
        compared_a = {k: v for k, v in a.items() if k not in allowed}
        compared_b = {k: v for k, v in b.items() if k not in allowed}
        found = first_difference(compared_a, compared_b)
        if found and difference is None:
            difference = (f"{record_name(a, index)}: {found.path.lstrip('.')}: "
                          f"file {found.file_value!r}, module "
                          f"{found.module_value!r}")
    if difference is None and len(file_records) != len(module_records):
        difference = (f"record count: file {len(file_records)}, module "
                      f"{len(module_records)}")
    return Result(difference, notes, len(file_records))


# The prefix that the compiler adds to every record's id, by input file. A
# file record whose id lacks it has no module record that gives it back:
# the best one gives the prefix and the id, which is noted, not failed.
ID_PREFIXES = {
    "presentations.txt": "prsnt_",
    "scene_props.txt": "spr_",
}


def with_prefixed_ids(file_records, prefix):
    """The records with each id that lacks `prefix` as a module build
    rebuilds it, and a note on each."""
    records, notes = [], []
    for index, record in enumerate(file_records):
        if record["id"].startswith(prefix):
            records.append(record)
            continue
        notes.append(f"{record_name(record, index)}: id without {prefix!r}, "
                     f"rebuilt {prefix + record['id']!r}")
        records.append(dict(record, id=prefix + record["id"]))
    return records, notes


def compare_kind(folder, kind, lists=None):
    """Compares one module file in reserved/ with its input file. Raises
    RoundTripError when either cannot be read or built."""
    folder = Path(folder)
    lists = read_lists(folder) if lists is None else lists
    if isinstance(kind, DataKind):
        return compare_data_kind(folder, kind, lists)
    if isinstance(kind, IdFile):
        return compare_id_file(folder, kind, lists)
    input_path = folder / kind.input
    if not input_path.is_file():
        raise RoundTripError(f"{kind.input} is missing")
    file_records = kind.read(split_lines(read_text(input_path)))
    id_notes = []
    if kind.input in ID_PREFIXES:
        file_records, id_notes = with_prefixed_ids(file_records,
                                                   ID_PREFIXES[kind.input])
    upgrades = []
    names = evaluate_module(folder / "reserved" / kind.module, lists, upgrades)
    if kind.list_name not in names:
        raise BuildError(f"{kind.module} assigns no list {kind.list_name}")
    module_list = names[kind.list_name]
    if not isinstance(module_list, (list, tuple)):
        raise BuildError(f"{kind.list_name} is not a list")
    module_records = kind.shape(module_list, OperandEncoder(lists), upgrades)
    result = compare_records(file_records, module_records, kind.allowed)
    return result._replace(notes=id_notes + result.notes)


def compare_data_kind(folder, kind, lists):
    """A data-only file against the tokens that the build writes for the
    module list: section by section, record by record, after the file's
    tokens that no module value gives back are turned into the build's
    nearest (each noted)."""
    input_path = folder / kind.input
    if not input_path.is_file():
        raise RoundTripError(f"{kind.input} is missing")
    data = kind.read(split_lines(read_text(input_path)))
    imported = []
    names = evaluate_module(folder / "reserved" / kind.module, lists, [],
                            imported)
    needed = NEEDED_IMPORTS.get(kind.module)
    if needed and not set(needed) & set(imported):
        raise BuildError(f"{kind.module} imports none of {', '.join(needed)}: "
                         "the build's step needs it")
    if kind.list_name not in names:
        raise BuildError(f"{kind.module} assigns no list {kind.list_name}")
    module_list = names[kind.list_name]
    if not isinstance(module_list, (list, tuple)):
        raise BuildError(f"{kind.list_name} is not a list")
    references = References(folder, lists)
    rebuilt = kind.shape(module_list, references)
    if not isinstance(rebuilt, dict):
        rebuilt = {kind.list_name: rebuilt}
    sections = data.sections

    def label(section):
        """Reports name the section where a file has more than one."""
        return f"{section}: " if len(sections) > 1 else ""

    notes = list(data.notes)
    for name, records in sections.items():
        notes += [label(name) + note for note in in_fixed_form(records)]
    notes += kind.nearest(sections, references)
    difference, count = None, 0
    for name, records in sections.items():
        records, count_notes = within_count(records, data.counts[name],
                                            len(rebuilt[name]))
        notes += [label(name) + note for note in count_notes]
        result = compare_records(records, rebuilt[name])
        if result.difference and difference is None:
            difference = label(name) + result.difference
        if name == kind.list_name:
            count = result.count
    return Result(difference, notes, count)


def compare_id_file(folder, kind, lists):
    """An ID file that the program wrote: a line `name = index` (CR LF) for
    each record of its list whose name may be written bare, in file
    order."""
    id_module = ID_MODULES[kind.id_module]
    if id_module.list_name not in lists:
        raise RoundTripError(f"{kind.input} is missing")
    expected = [f"{name} = {index}" for name, index in
                bare_names(lists[id_module.list_name], id_module)]
    written = read_text(folder / "reserved" / kind.module).split("\n")
    ends = written.pop()
    difference = None
    if ends:
        difference = f"the last line {ends!r} has no CR LF"
    lines = []
    for number_, line in enumerate(written, 1):
        if not line.endswith("\r") and difference is None:
            difference = f"line {number_} {line!r} does not end with CR LF"
        lines.append(line[:-1] if line.endswith("\r") else line)
    for number_, (line, wanted) in enumerate(zip(lines, expected), 1):
        if line != wanted and difference is None:
            difference = (f"line {number_}: written {line!r}, the bare names "
                          f"give {wanted!r}")
    if difference is None and len(lines) != len(expected):
        more = lines[len(expected):] or expected[len(lines):]
        difference = (f"line count: written {len(lines)}, the bare names give "
                      f"{len(expected)}, first of the rest {more[0]!r}")
    return Result(difference, [], len(expected))


def report_line(folder, module_name, lists):
    """One line on one module file, and whether it passed."""
    kind = next((kind for kind in KINDS if kind.module == module_name), None)
    if kind is None:
        if module_name in NOT_COMPARED:
            return f"{module_name}: not compared", True
        return (f"{module_name}: unknown module file: neither compared nor "
                f"known to hold nothing to compare"), False
    try:
        result = compare_kind(folder, kind, lists)
    except RoundTripError as error:
        return f"{module_name}: error: {error}", False
    if result.difference:
        return f"{module_name}: {result.difference}", False
    line = f"{module_name}: ok ({result.count} records)"
    if result.notes:
        line += (f"; {len(result.notes)} allowed disagreement(s), first: "
                 f"{result.notes[0]}")
    return line, True


def compare_folder(folder):
    """The lines of every module file in the folder's reserved/ that does
    not give back its input or is not known; empty when all that are
    compared agree and the rest are known to hold nothing to compare."""
    folder = Path(folder)
    lists = read_lists(folder)
    failed = []
    for path in sorted((folder / "reserved").glob("*.py")):
        line, ok = report_line(folder, path.name, lists)
        if not ok:
            failed.append(line)
    return failed


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = Path(argv[1])
    reserved = folder / "reserved"
    if not reserved.is_dir():
        print(f"{reserved} is not a folder: run the program there first",
              file=sys.stderr)
        return 2
    try:
        lists = read_lists(folder)
    except RoundTripError as error:
        print(f"error: {error}")
        return 1
    passed = True
    for path in sorted(reserved.glob("*.py")):
        line, ok = report_line(folder, path.name, lists)
        print(line)
        passed = passed and ok
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
