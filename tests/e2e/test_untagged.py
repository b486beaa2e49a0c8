"""A modification compiled without object tags: every reference to a troop,
item, script, ... in its blocks is a plain index. With --names, and only
when no operand of the seven files' blocks carries an object tag, a plain
number at an operand position that always takes one kind of record (and,
for call_script, at a parameter that the called script types) is written
as the record's bare ID constant, where the bare-name rule allows it and
the list's ID file is spelt alike by every build; each module file imports
the ID files of the names it uses, and those ID files are written. One
object-tagged operand anywhere in the seven files' blocks keeps every
plain number as it was."""

import sys
from pathlib import Path

import support
from support import (DIALOG_BANNER, DIALOGS_START, GAME_MENUS_START,
                     HEADERS_ONLY, MENU_BANNER, MISSION_TEMPLATE_BANNER,
                     MISSION_TEMPLATES_START, SCRIPT_BANNER, SCRIPTS_START,
                     SIMPLE_TRIGGERS_START, TRIGGER_BANNER, TRIGGERS_START,
                     MorvaneTest, crlf)

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
import module_build  # noqa: E402
import module_checker  # noqa: E402


def tagged(tag, index):
    return tag << 56 | index


REG, GLOBAL, STRING, ITEM, TROOP, LOCAL, QSTR = 1, 2, 3, 4, 5, 17, 22
NEG = 0x80000000

# A negative word whose tag bits would be a troop's: negative, so no tag.
NEGATIVE_TROOP = -(1 << 63) + tagged(TROOP, 1)
# A tag beyond the table's: no object tag, written as its value.
TAG_30 = tagged(30, 1)

# Troops 0 and 1 have bare names; "dup" and "Dup" share theirs ignoring
# case, and "Captain" is not plain lower case.
TROOP_IDS = ["trp_player", "trp_guard", "trp_dup", "trp_Dup", "trp_Captain"]
TROOP_LINES = ("  -1 0 -1 0 \n  4 4 4 4 1\n 15 15 15 15 15 15 15\n"
               "0 0 0 0 0 0 \n  0 0 0 0 0 0 0 0 \n")
TROOPS_TXT = "troopsfile version 2\n%d \n" % len(TROOP_IDS) + "".join(
    "%s A As 0 0 0 0 1 0 0\n%s" % (troop_id, TROOP_LINES)
    for troop_id in TROOP_IDS)

# Scripts: change_troop_faction types its parameters troop and faction,
# add_notification_menu its first as a menu (which stays a number); "cases"
# holds the table below, and "Helper" is not plain lower case.
SCRIPT_NAMES = ["change_troop_faction", "cases", "Helper",
                "add_notification_menu"]

# A block's statements: (opcode word, operands, the statement written with
# positional naming, without it). In the texts, {g} and {q} stand for the
# global and the quick string, which only the names mode names.
CASES = [
    # Typed position: a plain index is named; the slot and value are not.
    (500, [1, 2, 3], "troop_set_slot,trp_guard,2,3", "troop_set_slot,1,2,3"),
    (500, [0, 0, 0], "troop_set_slot,trp_player,0,0", "troop_set_slot,0,0,0"),
    # Variables, registers and globals there keep their forms.
    (500, [tagged(LOCAL, 0), 0, 0], 'troop_set_slot,":local_0",0,0', None),
    (500, [tagged(REG, 1), 0, 0], "troop_set_slot,reg1,0,0", None),
    (500, [tagged(GLOBAL, 0), 0, 0], "troop_set_slot,{g},0,0", None),
    # Negative, past the list, a shared id, an id with capitals.
    (500, [-1, 0, 0], "troop_set_slot,-1,0,0", None),
    (500, [NEGATIVE_TROOP, 0, 0],
     "troop_set_slot,%d,0,0" % NEGATIVE_TROOP, None),
    (500, [5, 0, 0], "troop_set_slot,5,0,0", None),
    (500, [2, 0, 0], "troop_set_slot,2,0,0", None),
    (500, [3, 0, 0], "troop_set_slot,3,0,0", None),
    (500, [4, 0, 0], "troop_set_slot,4,0,0", None),
    # Untyped positions.
    (2133, [tagged(LOCAL, 1), 1], 'assign,":local_1",1', None),
    (2133, [tagged(LOCAL, 0), TAG_30], 'assign,":local_0",%d' % TAG_30, None),
    # A typed position after an untyped one; flags on the opcode word.
    (520, [tagged(LOCAL, 0), 1, 0], 'troop_get_slot,":local_0",trp_guard,0',
     'troop_get_slot,":local_0",1,0'),
    (NEG | 540, [1, 0, 1], "neg|troop_slot_eq,trp_guard,0,1",
     "neg|troop_slot_eq,1,0,1"),
    (2322, [1, 0], "str_store_troop_name,1,trp_player",
     "str_store_troop_name,1,0"),
    # call_script: the script, and the parameters its table types.
    (1, [0, 1, 1],
     "call_script,script_change_troop_faction,trp_guard,fac_kingdom_1",
     "call_script,0,1,1"),
    (1, [0, 4, 2], "call_script,script_change_troop_faction,4,2",
     "call_script,0,4,2"),
    (1, [1, 1], "call_script,script_cases,1", "call_script,1,1"),
    (1, [2, 1], "call_script,2,1", None),
    (1, [3, 0], "call_script,script_add_notification_menu,0",
     "call_script,3,0"),
    (1, [tagged(LOCAL, 0), 1, 1], 'call_script,":local_0",1,1', None),
    # Map icons: 0 is no icon at the banner and the extra icon, an icon at
    # party_set_icon. Parties have no list file here.
    (1677, [0, 0], "party_set_banner_icon,0,0", None),
    (1677, [0, 1], "party_set_banner_icon,0,icon_town",
     "party_set_banner_icon,0,1"),
    (1682, [0, 0], "party_set_extra_icon,0,0", None),
    (1676, [0, 0], "party_set_icon,0,icon_player", "party_set_icon,0,0"),
    (2170, [tagged(LOCAL, 0), 1, 0],
     'store_skill_level,":local_0",skl_leadership,trp_player',
     'store_skill_level,":local_0",1,0'),
    # Menus, mission templates and music stay numbers, as does a quest,
    # whose list file is missing.
    (2060, [0], "jump_to_menu,0", None),
    (1911, [0], "set_jump_mission,0", None),
    (601, [0, 0], "play_track,0,0", None),
    (200, [0], "check_quest_active,0", None),
    # Strings and quick strings are tagged by every build.
    (2320, [0, tagged(STRING, 0)], 'str_store_string,0,"str_hello"', None),
    (1106, [tagged(QSTR, 0)], "display_message,{q}", None),
]

# The blocks of the other block files, by where they stand.
BLOCKS = {
    "script": CASES,
    "trigger conditions": [
        (540, [1, 0, 1], "troop_slot_eq,trp_guard,0,1",
         "troop_slot_eq,1,0,1")],
    "trigger consequences": [
        (1530, [0, 1, 0], "troop_add_item,trp_player,itm_sword,0",
         "troop_add_item,0,1,0")],
    "dialog conditions": [
        (540, [0, 1, 1], "troop_slot_eq,trp_player,1,1",
         "troop_slot_eq,0,1,1")],
    "dialog consequences": [(2060, [0], "jump_to_menu,0", None)],
    "menu": [(500, [0, 0, 0], "troop_set_slot,trp_player,0,0",
              "troop_set_slot,0,0,0")],
    "option conditions": [(200, [0], "check_quest_active,0", None)],
    "option consequences": [(2060, [0], "jump_to_menu,0", None)],
    "mission conditions": [
        (540, [0, 0, 1], "troop_slot_eq,trp_player,0,1",
         "troop_slot_eq,0,0,1")],
    "mission consequences": [
        (1911, [0], "set_jump_mission,0", None),
        (1, [0, 0, 0],
         "call_script,script_change_troop_faction,trp_player,fac_commoners",
         "call_script,0,0,0")],
}

# One object-tagged operand, at a position that takes no kind: wherever it
# stands in the seven files, every plain number stays as it was.
TAGGED_STATEMENT = (2133, [tagged(LOCAL, 2), tagged(ITEM, 1)],
                    'assign,":local_2","itm_sword"', None)


def block_tokens(statements):
    return "%d %s" % (len(statements), " ".join(
        "%d %d %s" % (opcode, len(operands), " ".join(map(str, operands)))
        for opcode, operands, _, _ in statements))


def folder_files(blocks):
    scripts = "".join(
        "%s -1\n %s \n" % (name, block_tokens(blocks["script"] if name == "cases"
                                             else []))
        for name in SCRIPT_NAMES)
    files = dict(HEADERS_ONLY)
    files.update({
        "troops.txt": TROOPS_TXT,
        "scripts.txt": "scriptsfile version 1\n%d\n%s" % (len(SCRIPT_NAMES),
                                                          scripts),
        "triggers.txt": "triggersfile version 1\n1\n"
                        "0.000000 0.000000 0.000000  %s  %s \n" % (
                            block_tokens(blocks["trigger conditions"]),
                            block_tokens(blocks["trigger consequences"])),
        "conversation.txt": "dialogsfile version 2\n1\n"
                            "dlga_start:close_window 4095 0  %s Hello.  1  %s "
                            "NO_VOICEOVER \n" % (
                                block_tokens(blocks["dialog conditions"]),
                                block_tokens(blocks["dialog consequences"])),
        "menus.txt": "menusfile version 1\n 1\n"
                     "menu_start 0 Start. none %s 1\n"
                     " mno_go  %s  Go.  %s  . \n" % (
                         block_tokens(blocks["menu"]),
                         block_tokens(blocks["option conditions"]),
                         block_tokens(blocks["option consequences"])),
        "mission_templates.txt": "missionsfile version 1\n 1\n"
                                 "mst_fight fight 0  0\nFight. \n\n0 1\n"
                                 "0.000000 0.000000 0.000000  %s  %s \n" % (
                                     block_tokens(blocks["mission conditions"]),
                                     block_tokens(blocks["mission consequences"])),
        "strings.txt": "stringsfile version 1\n1\nstr_hello Hello\n",
        "variables.txt": "g_a\n",
        "quick_strings.txt": "1\nqstr_Hello Hello\n",
        "factions.txt": (
            "factionsfile version 1\n2\n"
            "fac_commoners Commoners 0 11184810 \n0.000000 0.000000 \n"
            "0 fac_kingdom_1 Kingdom 0 11184810 \n0.000000 0.000000 \n0"),
        "item_kinds1.txt": "itemsfile version 3\n2\n" + "".join(
            " %s %s %s 1  mesh 0  1 0 100 0 1.000000 100 0 0 0 0 0 95 0 0 0 0 0"
            "\n 0\n0\n\n" % (item_id, name, name)
            for item_id, name in (("itm_no_item", "None"), ("itm_sword", "Sword"))),
        "map_icons.txt": (
            "map_icons_file version 1\n2\n"
            "player 0 player 0.150000 0 0.000000 0.000000 0.000000 0\n\n\n"
            "town 1 map_town 0.350000 0 0 0 0 0\n\n\n"),
        "skills.txt": ("2\nskl_trade Trade 0 10 Trade.\n"
                       "skl_leadership Leadership 1 10 Lead.\n"),
        "music.txt": "1\ncalm.ogg 0 0\n",
    })
    return files


def with_tagged_statement(where):
    blocks = dict(BLOCKS)
    blocks[where] = blocks[where] + [TAGGED_STATEMENT]
    return blocks


def statements(block, positional, names=True):
    """The written statements of a block, each on its line."""
    forms = {"g": '"$g_a"' if names else "VAR+0",
             "q": '"@Hello"' if names else "QSTR+0"}
    lines = []
    for _, _, named, numbered in block:
        text = named if positional or numbered is None else numbered
        lines.append("\t\t(%s)," % text.format(**forms))
    return lines


def block_lines(block, positional, names=True, closing="\t]"):
    if not block:
        return ["\t[]" + closing[2:]]
    return ["\t["] + statements(block, positional, names) + [closing]


def with_id_imports(start, id_files):
    """A frame's start with the ID imports added after its other imports,
    before the blank line and the constants module's import."""
    constants = "\r\nfrom morvane_constant import *\r\n"
    head, _, rest = start.partition(constants)
    return (head + "".join("from %s import *\r\n" % name for name in id_files)
            + constants + rest)


# The ID files each module file imports beside its frame's, with positional
# naming. Dialogs import ID_troops in every run.
ADDED_IMPORTS = {
    "module_scripts.py": ["ID_troops", "ID_factions", "ID_scripts",
                          "ID_map_icons", "ID_skills"],
    "module_triggers.py": ["ID_items", "ID_troops"],
    "module_dialogs.py": [],
    "module_game_menus.py": ["ID_troops"],
    "module_mission_templates.py": ["ID_troops", "ID_factions", "ID_scripts"],
}


def module_files(blocks, positional, names=True):
    """The five block files' module texts."""
    def start(name, frame):
        return with_id_imports(frame, ADDED_IMPORTS[name]) if positional \
            else frame

    scripts = start("module_scripts.py", SCRIPTS_START)
    for name in SCRIPT_NAMES:
        block = blocks["script"] if name == "cases" else []
        scripts += SCRIPT_BANNER + crlf('  ("%s",' % name,
                                        *block_lines(block, positional, names,
                                                     "\t]),"))
    scripts += crlf("]")
    triggers = (start("module_triggers.py", TRIGGERS_START) + TRIGGER_BANNER
                + crlf("(0.000000,0.000000,0.000000,",
                       *block_lines(blocks["trigger conditions"], positional,
                                    names, "\t],"),
                       *block_lines(blocks["trigger consequences"], positional,
                                    names, "\t]),"))
                + "]")
    dialogs = (start("module_dialogs.py", DIALOGS_START) + DIALOG_BANNER
               + crlf('[anyone,"start",',
                      *block_lines(blocks["dialog conditions"], positional,
                                   names, "\t],"),
                      '    "Hello.","close_window",',
                      *block_lines(blocks["dialog consequences"], positional,
                                   names, "\t]],"),
                      "]"))
    menus = (start("module_game_menus.py", GAME_MENUS_START) + MENU_BANNER
             + crlf('("start",0,', '"Start.",', '"none",',
                    *block_lines(blocks["menu"], positional, names, "\t],"),
                    "  [ #Option List Begin",
                    '\t("go",',
                    *block_lines(blocks["option conditions"], positional, names,
                                 "\t],"),
                    '\t"Go.",',
                    *block_lines(blocks["option consequences"], positional,
                                 names, "\t]),"),
                    "  ]),",
                    "]"))
    missions = (start("module_mission_templates.py", MISSION_TEMPLATES_START)
                + MISSION_TEMPLATE_BANNER
                + crlf("(", '"fight",0,0,', '"Fight.",', "     [],", "     [",
                       "(0.000000,0.000000,0.000000,",
                       *block_lines(blocks["mission conditions"], positional,
                                    names, "\t],"),
                       *block_lines(blocks["mission consequences"], positional,
                                    names, "\t]),"),
                       "    ]", "  ),")
                + "]")
    return {"module_scripts.py": scripts, "module_triggers.py": triggers,
            "module_dialogs.py": dialogs, "module_game_menus.py": menus,
            "module_mission_templates.py": missions}


# The ID files that the names mode writes: those that a module file
# imports, of the lists the folder has (no scenes, party templates or
# animations here), one line a bare name.
FRAME_ID_FILES = {
    "ID_factions.py": crlf("fac_commoners = 0", "fac_kingdom_1 = 1"),
    "ID_items.py": crlf("itm_no_item = 0", "itm_sword = 1"),
    "ID_troops.py": crlf("trp_player = 0", "trp_guard = 1"),
}
POSITIONAL_ID_FILES = dict(FRAME_ID_FILES, **{
    "ID_scripts.py": crlf("script_change_troop_faction = 0",
                          "script_cases = 1",
                          "script_add_notification_menu = 3"),
    "ID_map_icons.py": crlf("icon_player = 0", "icon_town = 1"),
    "ID_skills.py": crlf("skl_trade = 0", "skl_leadership = 1"),
})
SEVEN_AND_CONSTANTS = [name for _, name in support.WRITING_ORDER] + [
    support.CONSTANTS_FILE, "variables.txt"]

# The bare names that the module files may hold.
BARE_NAMES = {"trp_player", "trp_guard", "fac_commoners", "fac_kingdom_1",
              "itm_sword", "script_change_troop_faction", "script_cases",
              "script_add_notification_menu", "icon_player", "icon_town",
              "skl_leadership"}


class UntaggedTest(MorvaneTest):
    def assertModuleFiles(self, expected, folder=None):
        for name, text in expected.items():
            with self.subTest(file=name):
                data = self.read_output(name, folder)
                self.assertEqual(data, text.encode())
                self.assertEqual(module_checker.check_source(
                    data, name, extra_names=BARE_NAMES), [])

    def assertIdFiles(self, expected, folder=None):
        for name, text in expected.items():
            self.assertEqual(self.read_output(name, folder), text.encode(), name)

    def test_plain_numbers_at_typed_positions_become_bare_names(self):
        support.write_mod(self.folder, folder_files(BLOCKS))
        run = support.run_morvane(self.folder, ["--names"])
        self.assertEqual(run.status, 0)
        self.assertEqual(run.err, b"")
        self.assertModuleFiles(module_files(BLOCKS, positional=True))
        self.assertReservedHolds(SEVEN_AND_CONSTANTS + list(POSITIONAL_ID_FILES))
        self.assertIdFiles(POSITIONAL_ID_FILES)

    def test_without_names_every_plain_number_stays(self):
        support.write_mod(self.folder, folder_files(BLOCKS))
        run = support.run_morvane(self.folder)
        self.assertEqual(run.status, 0)
        self.assertModuleFiles(module_files(BLOCKS, positional=False,
                                            names=False))
        self.assertReservedHolds(SEVEN_AND_CONSTANTS[:-1])

    def test_one_object_tag_in_any_block_of_the_seven_keeps_every_number(self):
        for where in BLOCKS:
            with self.subTest(where=where):
                folder = self.new_folder()
                blocks = with_tagged_statement(where)
                support.write_mod(folder, folder_files(blocks))
                run = support.run_morvane(folder, ["--names"])
                self.assertEqual(run.status, 0, support.shown(run))
                self.assertModuleFiles(module_files(blocks, positional=False),
                                       folder)
                self.assertReservedHolds(
                    SEVEN_AND_CONSTANTS + list(FRAME_ID_FILES), folder)
                self.assertIdFiles(FRAME_ID_FILES, folder)

    def test_names_and_names_all_decide_alike(self):
        # An object tag outside the seven files does not count: the
        # all-files mode names as the names mode does, in the simple
        # triggers too.
        files = folder_files(BLOCKS)
        files["simple_triggers.txt"] = (
            "simple_triggers_file version 1\n1\n0.000000  %s \n"
            % block_tokens([(500, [1, 0, 0], None, None), TAGGED_STATEMENT]))
        support.write_mod(self.folder, files)
        expected = module_files(BLOCKS, positional=True)
        for args in (["--names"], ["--names", "--all"]):
            with self.subTest(args=args):
                run = support.run_morvane(self.folder, args)
                self.assertEqual(run.status, 0)
                self.assertModuleFiles(expected)
                self.assertIdFiles(POSITIONAL_ID_FILES)
        self.assertModuleFiles({"module_simple_triggers.py": (
            with_id_imports(SIMPLE_TRIGGERS_START, ["ID_troops"])
            + crlf("(0.000000,",
                   "\t[",
                   "\t\t(troop_set_slot,trp_guard,0,0),",
                   '\t\t(assign,":local_2","itm_sword"),',
                   "\t]),",
                   "]"))})

    def test_bare_names_build_back_to_the_plain_numbers(self):
        support.write_mod(self.folder, folder_files(BLOCKS))
        for args in (["--names"], ["--names", "--all"]):
            with self.subTest(args=args):
                run = support.run_morvane(self.folder, args)
                self.assertEqual(run.status, 0)
                self.assertEqual(module_build.compare_folder(self.folder), [])


if __name__ == "__main__":
    support.main()
