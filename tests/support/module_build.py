"""A module build of our own for round-trip tests: evaluates the module files
that the program wrote into reserved/, encodes them back into the numbers of
the compiled layout and compares those with the module text files they came
from. Written from the file layouts alone; it shares no code with the program.

Usage: module_build.py FOLDER   (a folder where the program has run)
Covered by module_build_test.py.
"""

import builtins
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

def read_text(path):
    """The file's bytes as text, one character per byte; a leading byte-order
    mark is dropped."""
    text = Path(path).read_bytes().decode("latin-1")
    return text[3:] if text.startswith("\xef\xbb\xbf") else text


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

def variable_entries(lines):
    """Every line that is not empty once blanks, tabs and CRs are stripped."""
    return [line.strip(" \t\r") for line in lines if line.strip(" \t\r")]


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
    terrain."""
    stream = TokenStream("scenes.txt", lines, 2)
    ids = []
    while not stream.at_end():
        ids.append(stream.take("a scene id"))
        stream.skip(10, "a scene")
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
    """An action line (its last token the frame count), then its frames."""
    found = content_lines(lines, 1)
    ids = []
    i = 0
    while i < len(found):
        number, line = found[i]
        ids.append(line[0])
        i += 1 + to_int(line[-1], f"actions.txt line {number}, frame count")
    return ids


def troop_ids(lines):
    return [troop["id"] for troop in read_troops(lines)]


def string_ids(lines):
    return ids_one_per_line(2)(lines)


def record_ids(reader, field):
    def read(lines):
        return [record[field] for record in reader(lines)]
    return read


def read_lists(folder):
    """The identifier lists of every list file present in `folder`, by list
    name, plus "variables" (global variable names) and "quick_strings"
    (stored texts, None for entries without one)."""
    folder = Path(folder)
    lists = {}
    for name, kind in LISTS.items():
        path = folder / kind.file
        if path.is_file():
            lists[name] = kind.read(split_lines(read_text(path)))
    if (folder / "variables.txt").is_file():
        lists["variables"] = variable_entries(
            split_lines(read_text(folder / "variables.txt")))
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
                if record_id.startswith(kind.file_prefix):
                    names.append(
                        record_id[len(kind.file_prefix):].translate(ASCII_LOWER))
                else:
                    names.append(None)  # no name; hides no later record
            self.names[kind.operand_prefix] = (kind.tag, first_indexes(names),
                                               list_name in lists, kind.file)

    def operand(self, value):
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


# ID module: (list, prefix added to the file's id). Each record binds its
# name in order, so the last record of a name wins.
ID_MODULES = {
    "ID_factions": ("factions", ""),
    "ID_items": ("items", ""),
    "ID_meshes": ("meshes", ""),
    "ID_sounds": ("sounds", ""),
    "ID_scenes": ("scenes", ""),
    "ID_troops": ("troops", ""),
    "ID_party_templates": ("party_templates", ""),
    "ID_animations": ("actions", "anim_"),
}


def id_names(lists, module_name):
    list_name, prefix = ID_MODULES[module_name]
    names = {}
    for index, record_id in enumerate(lists.get(list_name, [])):
        name = prefix + record_id
        if name.isascii() and name.isidentifier() and not keyword.iskeyword(name):
            names[name] = index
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


def make_module(name, names):
    module = types.ModuleType(name)
    module.__dict__.update(names)
    return module


def evaluate_module(path, lists, upgrades=None):
    """Executes a generated module file with stand-in modules for its
    imports; returns its namespace. Upgrade statements are appended to
    `upgrades` as (troop, first target, second target or None)."""
    path = Path(path)
    source = read_text(path)
    try:
        code = compile(source, str(path), "exec")
    except SyntaxError as error:
        raise BuildError(f"{path.name} does not compile: {error}") from None
    registers = [name for name in code.co_names if re.fullmatch(r"reg\d+", name)]
    header = header_names([] if upgrades is None else upgrades, registers)

    def stand_in(name, globals=None, locals=None, fromlist=(), level=0):
        if name == "random":
            return random
        if name == "morvane_constant":
            return make_module(name, constants_names(path.parent))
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
}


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
