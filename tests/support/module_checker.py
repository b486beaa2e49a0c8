"""Checks that a generated module file is data only: the one check of
generated files that every test uses.

A file passes when Python 3 compiles it (its bytes read as latin-1, whatever
encoding its texts are in) and parses it by its encoding declaration, and
its syntax tree holds nothing but the frame (the star imports,
`import random`, one list assignment, or the constants module's tag and
register definitions), literals, the names that the converters write, the
calls that they write and the operators |, +, - and <<. Everything else is reported with its line. A caller may narrow the names
further and ask for texts that must each be the whole value of a string
literal, so that no input text became code. A caller may also give names
that the file may hold besides the converters' own, such as the bare names
that a modification's own list files define: they are allowed where a name
is, and nowhere else (not as a call, not as an assignment's target).

As a module: check_source(), string_constants(), evaluate(). As a program:
  module_checker.py --serve
reads one request a line on standard input, "PATH<TAB>NAMES<TAB>TEXTS"
(NAMES separated by commas, empty for the converters' own; a name given
there that is not the converters' own, such as a bare name, is allowed
where a name is; TEXTS the hex digits of each text's bytes, separated by
commas), and answers each with a line "ok", or "faults N" and N lines, one
per fault. A request "evaluate<TAB>PATH<TAB>EXPRESSION" is answered with a
line "value REPR", the repr of the expression evaluated after the module
file at PATH (see evaluate()), or "faults 1" and the error.
"""

import ast
import re
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]

# The modules that the frames import with "from ... import *".
FRAME_MODULES = {
    "header_common", "header_items", "header_troops", "header_skills",
    "ID_factions", "ID_items", "ID_scenes", "header_game_menus",
    "header_parties", "header_mission_templates", "header_music",
    "header_terrain_types", "module_constants", "morvane_constant",
    "header_dialogs", "header_operations", "header_item_modifiers",
    "header_triggers", "ID_troops", "ID_party_templates", "header_animations",
    "header_sounds", "header_map_icons", "ID_animations",
    "header_presentations", "ID_meshes", "header_scene_props", "ID_sounds",
    "header_tableau_materials", "header_factions", "header_quests",
    "ID_map_icons",
    "header_meshes", "header_postfx",
    "header_particle_systems", "header_skins", "ID_particle_systems",
    "header_scenes",
    # Imported where operands are named by their positions.
    "ID_quests", "ID_parties", "ID_scripts", "ID_scene_props", "ID_skills",
    "ID_presentations", "ID_tableau_materials",
}

# The list that each file assigns, and the constants module's names.
LIST_NAMES = {
    "troops", "game_menus", "dialogs", "triggers", "mission_templates",
    "scripts", "strings",
    "presentations", "scene_props", "items", "map_icons", "simple_triggers",
    "tableaus", "factions", "quests", "party_templates", "parties",
    "sounds", "tracks", "skills", "meshes", "postfx_params", "info_pages",
    "particle_systems", "skins", "animations", "scenes",
}
TAG_NAMES = {
    "VAR", "STRING", "ITEM", "TROOP", "FACTION", "QUEST", "PARTY_TPL",
    "PARTY", "SCENE", "MISSION_TPL", "MENU", "SCRIPT", "PARTICLE_SYS",
    "SCENE_PROP", "SOUND", "MICON", "SKILL", "MESH", "PRESENTATION", "QSTR",
    "MUSIC", "TABLEAU", "ACTION", "END_UNRECOGNIZED",
}
# Dialog partner flags, the operation prefixes and the upgrade statements'
# list argument.
FLAG_NAMES = {
    "anyone", "plyr", "party_tpl", "repeat_for_factions",
    "repeat_for_parties", "repeat_for_troops", "repeat_for_100",
    "repeat_for_1000", "auto_proceed", "multi_line", "neg", "this_or_next",
    "troops", "reg",
}
REGISTER = re.compile(r"reg[0-9]+")

EXPRESSION_CALLS = {
    "level", "other", "wp_one_handed", "wp_two_handed", "wp_polearm",
    "wp_archery", "wp_crossbow", "wp_throwing", "wp_firearm",
}
# The calls of an item's stats and the names of its damage types.
ITEM_STATS_CALLS = {
    "weight", "abundance", "head_armor", "body_armor", "leg_armor",
    "difficulty", "hit_points", "spd_rtng", "shoot_speed", "weapon_length",
    "max_ammo", "thrust_damage", "swing_damage",
}
DAMAGE_TYPES = {"cut", "pierce", "blunt"}
STATEMENT_CALLS = {"upgrade", "upgrade2"}
OPERATORS = (ast.BitOr, ast.Add, ast.Sub, ast.LShift)
UNARY_OPERATORS = (ast.USub, ast.UAdd)


def operation_names():
    """The operation names of the opcode table, read from its source."""
    source = (REPO / "src" / "operations" / "opcode_names.cpp").read_text()
    names = set(re.findall(r'\{\d+, "([A-Za-z_][A-Za-z0-9_]*)"\}', source))
    assert len(names) > 900, "the opcode table was not found"
    return names


def flag_words():
    """The words of the flag-word table that the names mode writes as names,
    and the header functions that it calls: those of every header set that
    can be called."""
    table = REPO / "src" / "converters" / "flag_words.tsv"
    names, calls = set(), set()
    for row in table.read_text().splitlines()[1:]:
        name, note = row.split("\t")[1], row.split("\t")[5]
        function = name.split("(")[0]
        if name.isidentifier():
            names.add(name)
        elif ("(" in name and function.isidentifier()
              and "header sets" not in note and "NOT usable" not in note):
            calls.add(function)
    assert len(names) > 700 and "entry" in calls, "the table was not found"
    return names, calls


FLAG_WORDS, FLAG_CALLS = flag_words()
ALLOWED_NAMES = (operation_names() | TAG_NAMES | FLAG_NAMES | DAMAGE_TYPES
                 | FLAG_WORDS)
ALLOWED_CALLS = EXPRESSION_CALLS | ITEM_STATS_CALLS | FLAG_CALLS


def _where(node):
    return f"line {getattr(node, 'lineno', '?')}"


def _check_expression(root, problems, extra_names):
    """Walks an expression without recursion (outputs can be deep or long)."""
    stack = [root]
    while stack:
        node = stack.pop()
        if isinstance(node, ast.Constant):
            if not isinstance(node.value, (str, int, float)) or isinstance(
                    node.value, bool):
                problems.append(f"{_where(node)}: constant {node.value!r}")
        elif isinstance(node, (ast.List, ast.Tuple)):
            stack.extend(node.elts)
        elif isinstance(node, ast.Name):
            if (node.id not in ALLOWED_NAMES and node.id not in extra_names
                    and not REGISTER.fullmatch(node.id)):
                problems.append(f"{_where(node)}: name {node.id}")
        elif isinstance(node, ast.BinOp):
            if not isinstance(node.op, OPERATORS):
                problems.append(
                    f"{_where(node)}: operator {type(node.op).__name__}")
            stack.extend((node.left, node.right))
        elif isinstance(node, ast.UnaryOp):
            if not isinstance(node.op, UNARY_OPERATORS):
                problems.append(
                    f"{_where(node)}: operator {type(node.op).__name__}")
            stack.append(node.operand)
        elif isinstance(node, ast.Call):
            if (not isinstance(node.func, ast.Name)
                    or node.func.id not in ALLOWED_CALLS or node.keywords):
                problems.append(f"{_where(node)}: call {ast.dump(node.func)}")
            stack.extend(node.args)
        else:
            problems.append(f"{_where(node)}: {type(node).__name__} node")
        if len(problems) > 20:
            return


def _is_register_definition(statement):
    """Whether an assignment is the constants module's definition of a
    register that no header names: `reg<N> = 1<<56|<N>`."""
    target = statement.targets[0] if len(statement.targets) == 1 else None
    value = statement.value
    if not (isinstance(target, ast.Name) and REGISTER.fullmatch(target.id)
            and isinstance(value, ast.BinOp) and isinstance(value.op, ast.BitOr)
            and isinstance(value.right, ast.Constant)):
        return False
    tag = value.left
    return (isinstance(tag, ast.BinOp) and isinstance(tag.op, ast.LShift)
            and isinstance(tag.left, ast.Constant) and tag.left.value == 1
            and isinstance(tag.right, ast.Constant) and tag.right.value == 56
            and type(value.right.value) is int
            and target.id == f"reg{value.right.value}")


def _is_number(value):
    """Whether an expression is a number literal, or one negated."""
    if isinstance(value, ast.UnaryOp) and isinstance(value.op, ast.USub):
        value = value.operand
    return (isinstance(value, ast.Constant)
            and type(value.value) in (int, float))


SKIN_WORD = re.compile(r"tf_[a-z0-9_]+")


def _is_name_definition(statement):
    """Whether an assignment is one of the constants module's definitions
    in the names mode: a name that the files may write (an operation, a
    register, a word of the flag-word table, a troop's skin word) bound to
    a number."""
    target = statement.targets[0] if len(statement.targets) == 1 else None
    return (isinstance(target, ast.Name)
            and (target.id in ALLOWED_NAMES or REGISTER.fullmatch(target.id)
                 or SKIN_WORD.fullmatch(target.id))
            and target.id not in LIST_NAMES
            and (_is_number(statement.value)
                 or _is_register_definition(statement)))


def check_tree(tree, extra_names=frozenset()):
    """The problems of a parsed module, empty when it is data only; a name
    of `extra_names` counts as one of the converters' names."""
    problems = []
    for statement in tree.body:
        if isinstance(statement, ast.ImportFrom):
            if (statement.module not in FRAME_MODULES or statement.level != 0
                    or [a.name for a in statement.names] != ["*"]):
                problems.append(f"{_where(statement)}: import")
        elif isinstance(statement, ast.Import):
            if [(a.name, a.asname) for a in statement.names] != [
                ("random", None)
            ]:
                problems.append(f"{_where(statement)}: import")
        elif isinstance(statement, ast.Assign):
            targets = statement.targets
            if (_is_register_definition(statement)
                    or _is_name_definition(statement)):
                continue
            if (len(targets) != 1 or not isinstance(targets[0], ast.Name)
                    or targets[0].id not in LIST_NAMES | TAG_NAMES):
                problems.append(f"{_where(statement)}: assignment")
            _check_expression(statement.value, problems, extra_names)
        elif (isinstance(statement, ast.Expr)
              and isinstance(statement.value, ast.Call)
              and isinstance(statement.value.func, ast.Name)
              and statement.value.func.id in STATEMENT_CALLS
              and not statement.value.keywords):
            for argument in statement.value.args:
                _check_expression(argument, problems, extra_names)
        else:
            problems.append(
                f"{_where(statement)}: {type(statement).__name__} statement")
    return problems


def check_source(data, name="<module>", names=None, texts=(),
                 extra_names=frozenset()):
    """The problems of a file's bytes: a syntax error, a node that is not
    data, a name outside `names` when given, or a text of `texts` that is
    not the whole value of one of its string literals. Names of
    `extra_names` are allowed besides the converters' own (and besides
    `names`). Python reads the bytes as the module system would, by the
    file's encoding declaration; they must also compile as latin-1, which
    keeps every byte."""
    extra_names = frozenset(extra_names)
    try:
        # Read as latin-1, each literal's value holds the file's bytes.
        byte_tree = ast.parse(data.decode("latin-1"), filename=name)
        compile(byte_tree, name, "exec")
        tree = ast.parse(data, filename=name)
    except (SyntaxError, ValueError) as error:
        return [f"does not compile: {error}"]
    problems = check_tree(tree, extra_names)
    literals = set()
    for node in ast.walk(byte_tree):
        if (names is not None and isinstance(node, ast.Name)
                and node.id not in names and node.id not in LIST_NAMES
                and node.id not in extra_names):
            problems.append(f"{_where(node)}: the name {node.id!r}")
        elif isinstance(node, ast.Constant) and isinstance(node.value, str):
            literals.add(node.value)
    for text in texts:
        if text not in literals:
            problems.append(f"no string literal holds exactly {text!r}")
    return problems


def string_constants(data):
    """Every string literal of a file that check_source passed."""
    return [
        node.value for node in ast.walk(ast.parse(data))
        if isinstance(node, ast.Constant) and isinstance(node.value, str)
    ]


def evaluate(path, expression):
    """The repr of `expression` evaluated after the module file at `path`
    runs, each of its star imports taken from the file of that name beside
    it (an empty module where there is none)."""
    folder = Path(path).parent
    tree = ast.parse(Path(path).read_bytes(), filename=path)
    namespace = {}
    for statement in tree.body:
        if isinstance(statement, ast.ImportFrom):
            stand_in = folder / f"{statement.module}.py"
            names = {}
            if stand_in.exists():
                exec(compile(stand_in.read_bytes(), str(stand_in), "exec"),
                     names)
            namespace.update((name, value) for name, value in names.items()
                             if not name.startswith("_"))
        else:
            exec(compile(ast.Module(body=[statement], type_ignores=[]), path,
                         "exec"), namespace)
    return repr(eval(expression, namespace))


def serve(requests, answers):
    """Answers check requests, one a line, until the input ends."""
    for request in requests:
        fields = request.rstrip("\n").split("\t")
        if fields[0] == "evaluate":
            try:
                answers.write(f"value {evaluate(fields[1], fields[2])}\n")
            except Exception as error:
                text = f"{type(error).__name__}: {error}".replace("\n", " ")
                answers.write(f"faults 1\n{text}\n")
            answers.flush()
            continue
        path, names, texts = fields
        with open(path, "rb") as module:
            data = module.read()
        allowed = set(filter(None, names.split(","))) or None
        wanted = [bytes.fromhex(t).decode("latin-1")
                  for t in texts.split(",") if t]
        problems = check_source(data, path, allowed, wanted,
                                extra_names=allowed or ())
        if problems:
            answers.write(f"faults {len(problems)}\n")
            answers.write("".join(f"{path}: {p}\n" for p in problems))
        else:
            answers.write("ok\n")
        answers.flush()


if __name__ == "__main__":
    if sys.argv[1:] == ["--serve"]:
        serve(sys.stdin, sys.stdout)
    else:
        sys.exit(f"usage: {sys.argv[0]} --serve")
