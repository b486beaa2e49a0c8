"""Tests of the round-trip module build (module_build.py): the identifier
lists it reads, how it encodes operands, how it evaluates module files, and
the comparison of every kind on small compiled files and module files
written by hand, with faults that the comparison must catch.

Run: python3 tests/support/module_build_test.py
"""

import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import module_build as mb  # noqa: E402

MASK64 = (1 << 64) - 1


def word(tag, index):
    """The compiled text of operand `index` with `tag`."""
    return str(tag << 56 | index)


# The program's constants module, as the module files import it.
CONSTANTS = "".join(f"{name} = {tag}<<56\r\n" for name, tag in [
    ("VAR", 2), ("STRING", 3), ("ITEM", 4), ("TROOP", 5), ("FACTION", 6),
    ("QUEST", 7), ("PARTY_TPL", 8), ("PARTY", 9), ("SCENE", 10),
    ("MISSION_TPL", 11), ("MENU", 12), ("SCRIPT", 13), ("PARTICLE_SYS", 14),
    ("SCENE_PROP", 15), ("SOUND", 16), ("MICON", 18), ("SKILL", 19),
    ("MESH", 20), ("PRESENTATION", 21), ("QSTR", 22), ("MUSIC", 23),
    ("TABLEAU", 24), ("ACTION", 25)])

HEADERS = ("from header_common import *\nfrom header_operations import *\n"
           "from module_constants import *\nfrom morvane_constant import *\n")

# List files that several cases name.
SCRIPTS_TXT = ("scriptsfile version 1\n2\n"
               "game_start -1\n 0 \n"
               "get_wealth -1\n 0 \n")
FACTIONS_TXT = ("factionsfile version 1\n2\n"
                "fac_a A 0 11184810 \n0.000000 0.000000 \n"
                "0 fac_b B 0 11184810 \n0.000000 0.000000 \n0")
MENUS_TXT = ("menusfile version 1\n 2\n"
             "menu_town 0 Town. none 0 0\n\n"
             "menu_start 0 Start. none 0 0\n\n")
VARIABLES_TXT = "g_player_troop\ng_talk_troop\n"
QUICK_STRINGS_TXT = "2\nqstr_Hi Hi\nqstr_Game_started. Game_started.\n"
STRINGS_TXT = "stringsfile version 1\n1\nstr_welcome Welcome\n"

# Three items: factions fac_b and fac_a; no faction element; an empty one.
ITEMS_TXT = (
    "itemsfile version 3\n3\n"
    " itm_steppe_horse Steppe_Horse Steppe_Horse 1  steppe_horse 0  65537 0 "
    "192 41876193280 0.000000 80 0 10 0 2 120 51 40 98 0 8 0\n"
    " 2\n 1 0\n0\n\n"
    " itm_mail Heraldic_Mail Heraldic_Mail 1  heraldic_armor_new_a 0  "
    "16842765 0 3454 704643236 22.000000 100 0 49 17 7 0 0 0 0 0 0 0\n"
    " 0\n1\n"
    f"-50.000000  2 2071 1 {word(17, 0)} 2133 2 {word(17, 1)} {word(4, 2)} \n\n"
    " itm_arrows Arrows Arrows 2  arrow 0  arrow_b 1  3 0 72 0 3.500000 100 "
    f"0 0 0 0 0 0 0 95 30 0 {25 | 1 << 8}\n"
    " 0\n\n0\n\n")

ITEMS_PY = HEADERS + """from header_items import *
from ID_factions import *

items = [
 ["steppe_horse", "Steppe Horse", [("steppe_horse", 0)], 65537, 0, 192,
  weight(0)|abundance(80)|body_armor(10)|difficulty(2)|hit_points(120)|spd_rtng(51)|shoot_speed(40)|weapon_length(98)|thrust_damage(8, cut),
  41876193280, [], [fac_b, fac_a]],
 ["Mail", "Heraldic Mail", [("heraldic_armor_new_a", 0)], 16842765, 0, 3454,
  weight(22)|abundance(100)|body_armor(49)|leg_armor(17)|difficulty(7),
  704643236,
  [(-50, [(store_trigger_param_1, ":local_0"), (assign, ":local_1", "itm_arrows")])]],
 ["arrows", "Arrows", [("arrow", 0), ("arrow_b", 1)], 3, 0, 72,
  weight(3.5)|weapon_length(95)|max_ammo(30)|swing_damage(25, pierce),
  0, [], []],
]
"""


def face(*words):
    """A face code from its four 64-bit words, the first most significant."""
    return "0x" + "".join(f"{w:016X}" for w in words)


TROOPS_TXT = (
    "troopsfile version 2\n2 \n"
    "trp_recruit Recruit Recruits 0 136314896 0 0 1 1 0\n"
    "  2 0 -1 0 1 33554432 -1 0 \n"
    "  4 5 6 7 1\n"
    " 15 16 17 18 19 20 21\n"
    "1 2 0 0 0 0 \n"
    "  1 2 3 4 0 0 0 0 \n\n"
    "trp_veteran Veteran Veterans 5 0 7 0 0 0 0\n"
    "  -1 0 -1 0 \n"
    "  6 5 4 4 3\n"
    " 60 10 10 10 10 10 10\n"
    "0 0 0 0 0 0 \n"
    "  0 0 0 0 5 6 7 18446744073709551615 \n\n")

TROOPS_PY = f"""import random

from header_common import *
from header_troops import *
from ID_factions import *
from ID_items import *

troops = [
  ["recruit", "Recruit", "Recruits", 136314896, 0, 0, fac_b,
  [itm_arrows, (itm_mail, 2)],
  (4)|(5<<8)|(6<<16)|(7<<24)|level(1),wp_one_handed(15)|wp_two_handed(16)|wp_polearm(17)|wp_archery(18)|wp_crossbow(19)|wp_throwing(20)|wp_firearm(21),
  (1)|(2<<32)|(0<<64),
  {face(1, 2, 3, 4)}],
  ["veteran", "Veteran", "Veterans", 0, 7, 0, fac_a,
  [],
  (6)|(5<<8)|(4<<16)|(4<<24)|level(3),wp_one_handed(60)|wp_two_handed(10)|wp_polearm(10)|wp_archery(10)|wp_crossbow(10)|wp_throwing(10)|wp_firearm(10),
  0,
  0x0,{face(5, 6, 7, MASK64)},5],
]

upgrade(troops,"recruit","veteran")
"""

# Each case: the compiled files of a folder, the module file written for
# them, and faults: (text in the module file, its replacement, what the
# report must name).
CASES = {
    "module_simple_triggers.py": (
        {"scripts.txt": SCRIPTS_TXT,
         "simple_triggers.txt": (
             "simple_triggers_file version 1\n2\n"
             f"1.000000  2 37 0 1 2 {word(13, 1)} 65536 \n"
             "-5.000000  0 \n")},
        HEADERS + """
simple_triggers = [
  (1, [(map_free), (call_script, "script_get_wealth", 65536)]),
  (-5.0, []),
]
""",
        [('"script_get_wealth"', '"script_game_start"', "record 0: block[1]"),
         ("(map_free),", "", "record 0: block[0]"),
         ("(-5.0, [])", "(-6, [])", "record 1: interval"),
         ("  (-5.0, []),\n", "", "record count: file 2, module 1")]),

    "module_presentations.py": (
        {"meshes.txt": ("2\nmesh_a 0 a 0 0 0 0 0 0 1 1 1\n"
                        "mesh_load_window 0 load_window 0 0 0 0 0 0 1 1 1\n"),
         "presentations.txt": (
             "presentationsfile version 1\n 2\n"
             "prsnt_game_credits 1 1 1\n"
             "-60.000000  1 902 1 1000 \n\n\n"
             "prsnt_message 3 0 2\n"
             "-60.000000  0 \n"
             f"-61.000000  1 900 1 {word(21, 0)} \n\n\n")},
        HEADERS + """from header_presentations import *
from ID_meshes import *

presentations = [
  ("game_credits", 1, mesh_load_window,
   [(-60, [(presentation_set_duration, 1000)])]),
  ("message", 3, 0,
   [(-60, []), (-61, [(start_presentation, "prsnt_game_credits")])]),
]
""",
        [('("message"', '("messages"', "record 1 (prsnt_message): id"),
         ("mesh_load_window,", "mesh_a,", "record 0 (prsnt_game_credits): mesh"),
         ('"prsnt_game_credits"', '"prsnt_message"',
          "triggers[1].block[0]"),
         ("(-60, []), ", "", "record 1 (prsnt_message): triggers[0].interval"),
         (", (-61, [(start_presentation, \"prsnt_game_credits\")])", "",
          "record 1 (prsnt_message): triggers length: file 2, module 1")]),

    "module_scene_props.py": (
        {"scene_props.txt": (
            "scene_propsfile version 1\n 2\n"
            "spr_gourd 1146880 1 gourd bo_gourd 1\n"
            f"-43.000000  2 2071 1 {word(17, 0)} 2133 2 {word(17, 1)} "
            f"{word(15, 1)} \n\n\n"
            "spr_barrel 0 200 barrel bo_barrel 0\n\n\n")},
        HEADERS + """from header_scene_props import *

scene_props = [
  ("gourd", 1146880, "gourd", "bo_gourd",
   [(-43, [(store_trigger_param_1, ":local_0"), (assign, ":local_1", "spr_barrel")])]),
  ("barrel", 0, "barrel", "bo_barrel", []),
]
""",
        [('"spr_barrel"', '"spr_gourd"', "record 0 (spr_gourd): triggers[0].block[1]"),
         ('"bo_gourd"', '"bo_gourd2"', "record 0 (spr_gourd): physics"),
         ("1146880,", "1146881,", "record 0 (spr_gourd): flags"),
         ("[(-43, [(store_trigger_param_1, \":local_0\"), (assign, \":local_1\", "
          "\"spr_barrel\")])]", "[]", "triggers length: file 1, module 0")]),

    "module_items.py": (
        {"factions.txt": FACTIONS_TXT, "item_kinds1.txt": ITEMS_TXT},
        ITEMS_PY,
        [("[fac_b, fac_a]", "[fac_a, fac_b]",
          "record 0 (itm_steppe_horse): factions[0]: file 1, module 0"),
         ("41876193280, [], [fac_b, fac_a]]", "41876193280]",
          "record 0 (itm_steppe_horse): factions: file [1, 0], module None"),
         ("  0, [], []],", "  0, []],",
          "record 2 (itm_arrows): factions: file [], module None"),
         ('"itm_arrows"', '"itm_mail"', "record 1 (itm_mail): triggers[0].block[1]"),
         ("  704643236,\n  [(-50, [(store_trigger_param_1, \":local_0\"), (assign, "
          "\":local_1\", \"itm_arrows\")])]],", "  704643236],",
          "record 1 (itm_mail): triggers length: file 1, module 0"),
         ('["Mail"', '["Mails"', "record 1 (itm_mail): id"),
         ("swing_damage(25, pierce)", "swing_damage(25, blunt)",
          "record 2 (itm_arrows): swing_damage: file 281, module 537"),
         ("weight(3.5)", "weight(3.25)", "record 2 (itm_arrows): weight"),
         ("abundance(80)|", "", "record 0 (itm_steppe_horse): abundance: file 80, "
          "module 100"),
         ('("arrow_b", 1)', '("arrow_b", 0)', "record 2 (itm_arrows): meshes[1]"),
         ('"Arrows", [', '"Arrow", [', "record 2 (itm_arrows): name")]),

    "module_tableau_materials.py": (
        {"scripts.txt": ("scriptsfile version 1\n1\n"
                         "add_troop_to_cur_tableau -1\n 0 \n"),
         "tableau_materials.txt": (
             "3\n"
             "tab_troop_note_alpha_mask 0 mat_troop_portrait_mask 1024 1024 0 0 "
             f"400 400 5 23 2 {word(17, 0)} 1 1985 1 8947848 1987 3 10 11 15 "
             f"1984 0 1 2 {word(13, 0)} {word(17, 0)}\n"
             "tab_banner 0 mat_banner 512 256 -10 -10 10 10 0\n"
             "plain 0 mat_plain 64 64 0 0 1 1 0\n")},
        HEADERS + """from header_tableau_materials import *

tableaus = [
  ("troop_note_alpha_mask", 0, "mat_troop_portrait_mask", 1024, 1024, 0, 0, 400, 400,
   [(store_script_param, ":local_0", 1), (cur_tableau_set_background_color, 0x888888),
    (cur_tableau_set_ambient_light, 10, 11, 15), (cur_tableau_render_as_alpha_mask),
    (call_script, "script_add_troop_to_cur_tableau", ":local_0")]),
  ("banner", 0, "mat_banner", 512, 256, -10, -10, 10, 10, []),
  ("plain", 0, "mat_plain", 64, 64, 0, 0, 1, 1, []),
]
""",
        [('":local_0", 1)', '":local_1", 1)',
          "record 0 (tab_troop_note_alpha_mask): block[0]"),
         ("400, 400", "400, 401", "record 0 (tab_troop_note_alpha_mask): max_y"),
         ('("banner"', '("banners"', "record 1 (tab_banner): id"),
         ('("plain"', '("tab_plain"', "record 2 (plain): id"),
         ("(cur_tableau_render_as_alpha_mask),", "",
          "record 0 (tab_troop_note_alpha_mask): block[3]")]),

    "module_map_icons.py": (
        {"sounds.txt": ("soundsfile version 3\n1\n a.wav 0\n4\n"
                        "snd_click 0 1 0 0\nsnd_footstep_grass 0 1 0 0\n"
                        "snd_x 0 1 0 0\nsnd_town 0 1 0 0\n"),
         "tableau_materials.txt": ("2\ntab_a 0 m 1 1 0 0 1 1 0\n"
                                   "tab_custom_banner 0 m 1 1 0 0 1 1 0\n"),
         "map_icons.txt": (
             "map_icons_file version 1\n3\n"
             "player 0 player 0.150000 1 0.150000 0.173000 0.000000 0\n\n\n"
             "custom_banner_01 0 custom_map_banner_01 0.300000 0 0.000000 "
             "0.000000 0.000000 1\n"
             f"-70.000000  2 2071 1 {word(17, 0)} 1983 2 {word(24, 1)} "
             f"{word(17, 0)} \n\n\n"
             "town 1 map_town 0.350000 3 0 0 0 0\n\n\n")},
        HEADERS + """from header_map_icons import *
from ID_sounds import *

map_icons = [
  ("player", 0, "player", 0.15, snd_footstep_grass, 0.15, 0.173, 0, []),
  ("custom_banner_01", 0, "custom_map_banner_01", 0.3, 0, 0, 0, 0,
   [(-70, [(store_trigger_param_1, ":local_0"),
           (cur_map_icon_set_tableau_material, "tableau_custom_banner", ":local_0")])]),
  ("town", 1, "map_town", 0.35, snd_town),
]
""",
        [("snd_footstep_grass", "snd_click", "record 0 (player): sound"),
         ("0.173", "0.174", "record 0 (player): offset_y: file 0.173, module 0.174"),
         ('"tableau_custom_banner"', '"tableau_a"',
          "record 1 (custom_banner_01): triggers[0].block[1]"),
         ('("town", 1, "map_town", 0.35, snd_town)',
          '("town", 1, "map_town", 0.35, snd_town, 0, 0, 1)',
          "record 2 (town): offset_z")]),

    "module_scripts.py": (
        {"variables.txt": VARIABLES_TXT, "quick_strings.txt": QUICK_STRINGS_TXT,
         "troops.txt": TROOPS_TXT,
         "scripts.txt": (
             "scriptsfile version 1\n2\n"
             "game_start -1\n"
             f" 3 2133 2 {word(2, 1)} {word(5, 1)} 1106 2 {word(22, 1)} "
             f"16711680 1 1 {word(13, 1)} \n"
             "get_wealth -1\n"
             f" 2 21 1 {word(17, 0)} 2133 2 {word(1, 0)} {word(17, 0)} \n")},
        HEADERS + """
scripts = [
  ("game_start",
   [(assign, "$g_talk_troop", "trp_veteran"),
    (display_message, "@Game started.", 0xff0000),
    (call_script, "script_get_wealth")]),
  ("get_wealth",
   [(store_script_param_1, ":local_0"), (assign, reg0, ":local_0")]),
]
""",
        [('"$g_talk_troop"', '"$g_player_troop"', "record 0 (game_start): block[0]"),
         ('"@Game started."', '"@Hi"', "record 0 (game_start): block[1]"),
         ('"trp_veteran"', "TROOP+0", "record 0 (game_start): block[0]"),
         ("reg0", "reg1", "record 1 (get_wealth): block[1]"),
         ('\n    (call_script, "script_get_wealth")', "",
          "record 0 (game_start): block length: file 3, module 2"),
         ('"$g_talk_troop"', '"$g_Talk_troop"', "unknown global variable"),
         ('"@Game started."', '"@Game started"', "unknown quick string"),
         ('"trp_veteran"', '"trp_champion"', "unknown name 'trp_champion'")]),

    "module_triggers.py": (
        {"variables.txt": VARIABLES_TXT, "scripts.txt": SCRIPTS_TXT,
         "triggers.txt": (
             "triggersfile version 1\n2\n"
             "0.000000 0.000000 100000000.000000  0  0 \n\n"
             f"24.000000 0.000000 0.000000  1 30 2 {word(2, 0)} 1  "
             f"1 1 1 {word(13, 1)} \n")},
        HEADERS + """
triggers = [
(0.000000,0.000000,100000000.000000,
	[],
	[]),
(24.000000,0.000000,0.000000,
	[
		(ge,"$g_player_troop",1),
	],
	[
		(call_script,"script_get_wealth"),
	]),
]
""",
        [("(ge,", "(gt,", "record 1: conditions[0]"),
         ('(call_script,"script_get_wealth"),', "",
          "record 1: consequences length: file 1, module 0")]),

    "module_dialogs.py": (
        {"variables.txt": VARIABLES_TXT, "troops.txt": TROOPS_TXT,
         "menus.txt": MENUS_TXT,
         "conversation.txt": (
             "dialogsfile version 2\n2\n"
             f"dlga_start:lord_talk 4095 0  1 31 2 {word(2, 1)} {word(5, 1)} "
             "Greetings.  1  0 NO_VOICEOVER \n"
             "dlga_lord_talk:close_window 69631 1  0 Farewell.  3  "
             f"1 2060 1 {word(12, 0)} NO_VOICEOVER \n")},
        HEADERS + """from header_dialogs import *

dialogs = [
  [anyone, "start", [(eq, "$g_talk_troop", "trp_veteran")],
   "Greetings.", "lord_talk", []],
  [anyone|plyr, "lord_talk", [], "Farewell.", "close_window",
   [(jump_to_menu, "mnu_town")]],
]
""",
        [('"mnu_town"', '"mnu_start"',
          "record 1 (dlga_lord_talk:close_window): consequences[0]"),
         ("(eq,", "(neg|eq,", "record 0 (dlga_start:lord_talk): conditions[0]"),
         ('[(jump_to_menu, "mnu_town")]', "[]",
          "record 1 (dlga_lord_talk:close_window): consequences length")]),

    "module_game_menus.py": (
        {"variables.txt": VARIABLES_TXT, "strings.txt": STRINGS_TXT,
         "menus.txt": (
             "menusfile version 1\n 2\n"
             f"menu_town 0 Town. none 1 2320 2 60 {word(3, 0)} 2\n"
             f" mno_tavern  1 2147483679 2 {word(2, 0)} 0  Tavern.  "
             f"1 1910 1 {word(10, 2)}  door  mno_leave  0  Leave.  1 2052 0  . \n"
             "menu_start 0 Start. none 0 0\n"
             " \n")},
        HEADERS + """from header_game_menus import *

game_menus = [
  ("town", 0, "Town.", "none", [(str_store_string, 60, "str_welcome")],
   [("tavern", [(neg|eq, "$g_player_troop", 0)], "Tavern.",
     [(jump_to_scene, SCENE+2)], "door"),
    ("leave", [], "Leave.", [(change_screen_map)], ".")]),
  ("start", 0, "Start.", "none", [], []),
]
""",
        [("SCENE+2", "SCENE+3", "record 0 (menu_town): options[0].consequences[0]"),
         ("(neg|eq,", "(eq,", "record 0 (menu_town): options[0].conditions[0]"),
         ('"str_welcome"', "0", "record 0 (menu_town): block[0]"),
         (',\n    ("leave", [], "Leave.", [(change_screen_map)], ".")', "",
          "record 0 (menu_town): options length: file 2, module 1")]),

    "module_mission_templates.py": (
        {"scripts.txt": SCRIPTS_TXT,
         "mission_templates.txt": (
             "missionsfile version 1\n 1\n"
             "mst_town_default town_default 16  0\n"
             "Default_town_visit \n\n"
             "2 0 1 0 0 1 0  \n"
             f"1 1 0 0 1 2  {word(4, 0)} {word(4, 1)} \n"
             "2\n"
             f"0.000000 0.000000 0.000000  0  1 1 1 {word(13, 1)} \n"
             "-3.000000 0.000000 0.000000  0  1 1907 0 \n")},
        HEADERS + """from header_mission_templates import *

mission_templates = [
  ("town_default", 16, 0, "Default_town_visit",
   [(0,1,0,0,1,[]), (1,1,0,0,1,[ITEM+0, ITEM+1])],
   [(0, 0, 0, [], [(call_script, "script_get_wealth")]),
    (-3, 0, 0, [], [(finish_mission)])]),
]
""",
        [('"script_get_wealth"', '"script_game_start"',
          "record 0 (town_default): triggers[0].consequences[0]"),
         (",\n    (-3, 0, 0, [], [(finish_mission)])", "",
          "record 0 (town_default): triggers length: file 2, module 1")]),

    "module_troops.py": (
        {"factions.txt": FACTIONS_TXT, "item_kinds1.txt": ITEMS_TXT,
         "troops.txt": TROOPS_TXT},
        TROOPS_PY,
        [("(itm_mail, 2)", "(itm_mail, 3)", "record 0 (trp_recruit): inventory[1]"),
         ("itm_arrows,", "itm_mail,", "record 0 (trp_recruit): inventory[0]"),
         ("0, 0, fac_b", "0, 0, fac_a", "record 0 (trp_recruit): faction"),
         ("level(1)", "level(2)", "record 0 (trp_recruit): attributes[4]"),
         ("wp_throwing(20)", "wp_throwing(21)",
          "record 0 (trp_recruit): proficiencies[5]"),
         ("(1)|(2<<32)", "(1)|(2<<64)", "record 0 (trp_recruit): skills[1]"),
         (",5],", "],", "record 1 (trp_veteran): trailing: file 5, module 0"),
         (face(5, 6, 7, MASK64), face(5, 6, 7, 0), "record 1 (trp_veteran): face[7]"),
         ('"veteran")', '"recruit")', "record 0 (trp_recruit): upgrade1: file 1, "
          "module 0"),
         ('upgrade(troops,"recruit","veteran")', "",
          "record 0 (trp_recruit): upgrade1: file 1, module 0"),
         ('"Recruits"', '"Recruit"', "record 0 (trp_recruit): plural")]),
}


class FolderTest(unittest.TestCase):
    """A fresh folder per test, with a reserved/ that holds the constants
    module."""

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="module-build-")
        self.folder = Path(self._folder.name)
        (self.folder / "reserved").mkdir()
        self.write("reserved/morvane_constant.py", CONSTANTS)

    def tearDown(self):
        self._folder.cleanup()

    def write(self, name, text):
        data = text.encode("latin-1") if isinstance(text, str) else text
        (self.folder / name).write_bytes(data)

    def write_case(self, module_name, module_text):
        """The case's files alone, with `module_text` as its module file."""
        for old in [*self.folder.glob("*.txt"),
                    *self.folder.glob("reserved/module_*.py")]:
            old.unlink()
        files, _, _ = CASES[module_name]
        for name, text in files.items():
            self.write(name, text)
        self.write("reserved/" + module_name, module_text)

    def compare(self, module_name):
        kind = next(kind for kind in mb.KINDS if kind.module == module_name)
        return mb.compare_kind(self.folder, kind)


class ListTest(FolderTest):
    # (file, its text, list name, ids in file order)
    LIST_CASES = [
        ("variables.txt", "g_a\n\n  g_b \t\r\n$g_c\r\n", "variables",
         ["g_a", "g_b", "$g_c"]),
        ("quick_strings.txt", "3\nqstr_Hi Hi\nqstr_x a b c\nqstr_Bye Bye\r\n",
         "quick_strings", ["Hi", None, "Bye"]),
        ("strings.txt",
         "stringsfile version 1\n2\nstr_a A\n\nstr_b B C\nno_prefix x\n",
         "strings", ["str_a", "str_b", "no_prefix"]),
        ("factions.txt", FACTIONS_TXT, "factions", ["fac_a", "fac_b"]),
        ("quests.txt", "questsfile version 1\n1\nqst_a A 0 D \nqst_b B 0 D \n",
         "quests", ["qst_a", "qst_b"]),
        ("party_templates.txt",
         "partytemplatesfile version 1\n1\npt_village_defenders "
         "Village_Defenders 6 0 1 7 25 10 20 0 133 0 4 0 -1 -1 -1 -1\n",
         "party_templates", ["pt_village_defenders"]),
        ("parties.txt",
         "partiesfile version 1\n2 2\n"
         " 1 0 0 p_main_party Main_Party 1048576 0 0 13 0 0 0 0 0 17.000000 "
         "52.500000 17.000000 52.500000 17.000000 52.500000 0.0 1 0 1 0 0 \n"
         "0.000000\n"
         " 1 1 1 p_town_1 Town 0 0 0 0 0 0 0 0 0 1.0 1.0 1.0 1.0 1.0 1.0 0.0 0 \n"
         "1.570796\n \n",
         "parties", ["p_main_party", "p_town_1"]),
        ("scenes.txt",
         "scenesfile version 1\n 2\n"
         "scn_old_keep old_keep 256 none none 0.000000 0.000000 120.000000 "
         "120.000000 -100.000000 0x33a79 \n  1  100000 \n  0 \n 0 \n"
         "scn_town town 0 none none 0 0 1 1 0 0x0 \n  0 \n  2 5 6 \n outer \n",
         "scenes", ["scn_old_keep", "scn_town"]),
        ("particle_systems.txt",
         "particle_systemsfile version 1\n2\n"
         + ("psys_{} 0 mesh  10 1.0 0 0 1 1\n" + "0 1   1 0\n" * 5
            + "1 1 1   0 0 0   0\n0 0\n").format("fire")
         + ("psys_{} 0 mesh  10 1.0 0 0 1 1\n" + "0 1   1 0\n" * 5
            + "1 1 1   0 0 0   0\n0 0\n").format("smoke"),
         "particle_systems", ["psys_fire", "psys_smoke"]),
        ("scene_props.txt",
         "scene_propsfile version 1\n 2\n"
         "spr_gourd 1146880 1 gourd bo_gourd 1\n"
         f"-43.000000  1 2071 1 {word(17, 0)} \n\n\n"
         "spr_gourd 0 0 0 0 0\n\n\n",
         "scene_props", ["spr_gourd", "spr_gourd"]),
        ("sounds.txt",
         "soundsfile version 3\n2\n a.wav 0\n b.wav 0\n2\n"
         "snd_click 0 1 0 0\nsnd_step 0 2 0 0 1 0\n",
         "sounds", ["snd_click", "snd_step"]),
        # The sample count says three, one sample line is there: the sounds
        # begin after the sound count all the same.
        ("sounds.txt",
         "soundsfile version 3\n3\n a.wav 0\n\n2\nsnd_click 0 1 0 0\n"
         "snd_step 0 1 0 0\n",
         "sounds", ["snd_click", "snd_step"]),
        # No line of one integer after the samples: no sound.
        ("sounds.txt", "soundsfile version 3\n1\n a.wav 0\n", "sounds", []),
        ("map_icons.txt",
         "map_icons_file version 1\n2\n"
         "player 0 player 0.150000 17 0.150000 0.173000 0.000000 0\n\n\n"
         "custom_banner_01 0 custom_map_banner_01 0.300000 0 0.000000 0.000000 "
         f"0.000000 1\n-70.000000  1 2071 1 {word(17, 0)} \n\n\n",
         "map_icons", ["player", "custom_banner_01"]),
        ("skills.txt", "2\nskl_trade Trade 0 10 Desc\nskl_x X 0 10 D\n",
         "skills", ["skl_trade", "skl_x"]),
        ("meshes.txt", "1\nmesh_load_window 0 load_window 0 0 0 0 0 0 1 1 1\n",
         "meshes", ["mesh_load_window"]),
        ("presentations.txt",
         "presentationsfile version 1\n 2\nprsnt_a 0 0 0\n\n\n\n"
         "prsnt_b 1 53 1\n-60.000000  0 \n\n\n",
         "presentations", ["prsnt_a", "prsnt_b"]),
        ("tableau_materials.txt",
         "2\ntab_a 0 m 1 1 0 0 1 1 0\ntab_b 0 m 1 1 0 0 1 1 1 1984 0\n",
         "tableaus", ["tab_a", "tab_b"]),
        ("actions.txt",
         "2\n stand 0 0  1\n  1.0 anim 0 10 0 0 0.0 0.0 0.0 0.0\n"
         " walk 0 0  2\n  1.0 a 0 1 0 0 0.0 0.0 0.0 0.0\n"
         "  1.0 b 0 1 0 0 0.0 0.0 0.0 0.0\n",
         "actions", ["stand", "walk"]),
        ("actions.txt",
         "1\n stand 0  1\n  1.0 anim 0 10 0 0 0.0 0.0 0.0 0.0\n",
         "actions", ["stand"]),
        ("item_kinds1.txt", ITEMS_TXT, "items",
         ["itm_steppe_horse", "itm_mail", "itm_arrows"]),
        ("troops.txt", TROOPS_TXT, "troops", ["trp_recruit", "trp_veteran"]),
        ("scripts.txt", SCRIPTS_TXT, "scripts", ["game_start", "get_wealth"]),
        ("menus.txt", MENUS_TXT, "menus", ["menu_town", "menu_start"]),
        ("mission_templates.txt",
         CASES["module_mission_templates.py"][0]["mission_templates.txt"],
         "mission_templates", ["town_default"]),
    ]

    def test_reads_the_ids_of_each_list_file_in_file_order(self):
        for file, text, list_name, ids in self.LIST_CASES:
            with self.subTest(file=file, ids=ids):
                for old in self.folder.glob("*.txt"):
                    old.unlink()
                self.write(file, text)
                self.assertEqual(mb.read_lists(self.folder)[list_name], ids)

    def test_reads_only_the_files_present(self):
        self.write("meshes.txt", "1\nmesh_a 0 a 0 0 0 0 0 0 1 1 1\n")
        self.assertEqual(mb.read_lists(self.folder), {"meshes": ["mesh_a"]})


class OperandTest(unittest.TestCase):
    LISTS = {
        "variables": ["g_a", "G_A", "g_a", "g_b"],
        "quick_strings": ["Hello_there", None, "Hello_there", "x"],
        "items": ["itm_sword", "itm_Sword", "shield", "itm_shield"],
        "tableaus": ["tab_a"],
        "map_icons": ["player"],
        "actions": ["stand"],
        "scripts": ["game_start", "Game_Start"],
        "menus": ["menu_town"],
        "mission_templates": ["town_default"],
        "parties": ["p_main_party"],
    }
    # (operand as written, the word a module build makes of it)
    CASES = [
        (5, 5),
        (-1, MASK64),
        (1 << 64 | 3, 3),
        ("$g_a", 2 << 56 | 0),
        ("$G_A", 2 << 56 | 1),
        ("$g_b", 2 << 56 | 3),
        ("@Hello there", 22 << 56 | 0),
        ("@Hello\tthere", 22 << 56 | 0),
        ("@Hello_there", 22 << 56 | 0),
        ("@x", 22 << 56 | 3),
        (":local_3", 17 << 56 | 3),
        (":local_-1", 17 << 56 | (1 << 56) - 1),
        ("itm_SWORD", 4 << 56 | 0),
        ("itm_shield", 4 << 56 | 3),
        ("tableau_A", 24 << 56 | 0),
        ("icon_player", 18 << 56 | 0),
        ("anim_stand", 25 << 56 | 0),
        ("script_GAME_START", 13 << 56 | 0),
        ("mnu_town", 12 << 56 | 0),
        ("mt_town_default", 11 << 56 | 0),
        ("p_main_party", 9 << 56 | 0),
    ]
    # (operand, what the error must name)
    FAULTS = [
        ("$g_c", "'$g_c'"),
        ("$G_a", "'$G_a'"),
        ("@Goodbye", "'@Goodbye'"),
        (":troop_no", "':troop_no'"),
        ("itm_axe", "'itm_axe'"),
        ("tab_a", "'tab_a'"),
        ("icon_", "'icon_'"),
        ("nounderscore", "'nounderscore'"),
        ("trp_player", "troops.txt is missing"),
        (1.5, "1.5"),
        ((1, 2), "(1, 2)"),
    ]

    def setUp(self):
        self.encoder = mb.OperandEncoder(self.LISTS)

    def test_encodes_numbers_and_names(self):
        for operand, expected in self.CASES:
            with self.subTest(operand=operand):
                self.assertEqual(self.encoder.operand(operand), expected)

    def test_names_the_operand_it_cannot_encode(self):
        for operand, named in self.FAULTS:
            with self.subTest(operand=operand):
                with self.assertRaises(mb.BuildError) as caught:
                    self.encoder.operand(operand)
                self.assertIn(named, str(caught.exception))

    def test_a_statement_is_a_tuple_or_a_bare_opcode(self):
        self.assertEqual(self.encoder.statement((31, "$g_b", -2)),
                         (31, 2 << 56 | 3, MASK64 - 1))
        self.assertEqual(self.encoder.statement(4), (4,))
        self.assertEqual(self.encoder.block([4, (3,)]), [(4,), (3,)])
        for bad in [(), ("eq", 1), [31, 1]]:
            with self.subTest(statement=bad):
                with self.assertRaises(mb.BuildError):
                    self.encoder.statement(bad)


class EvaluationTest(FolderTest):
    def evaluate(self, text, lists=None):
        self.write("reserved/module_x.py", text)
        return mb.evaluate_module(self.folder / "reserved" / "module_x.py",
                                  lists or {})

    def test_binds_operations_flags_tags_and_registers(self):
        names = self.evaluate(HEADERS + "from header_dialogs import *\n"
                              "x = [(neg|this_or_next|eq, reg3, VAR+1), "
                              "(try_begin), anyone|plyr|other(3), reg-2, "
                              "repeat_for_troops|party_tpl|auto_proceed|multi_line]\n")
        self.assertEqual(names["x"], [
            (0xC0000000 | 31, 1 << 56 | 3, 2 << 56 | 1), 4,
            0xfff | 0x10000 | 3 << 20, (1 << 56) - 2,
            0x3000 | 0x20000 | 0x40000 | 0x80000])

    def test_bare_names_take_the_last_record_of_their_name(self):
        lists = {"factions": ["fac_a", "fac_b", "fac_a", "fac_", "not an id"],
                 "actions": ["stand"]}
        names = self.evaluate("from ID_factions import *\n"
                              "from ID_animations import *\n"
                              "x = [fac_a, fac_b, fac_, anim_stand]\n", lists)
        self.assertEqual(names["x"], [2, 1, 3, 0])

    def test_texts_keep_their_bytes_whatever_the_declared_encoding(self):
        greeting = "欢迎".encode("utf-8")
        names = self.evaluate(b"# -*- coding: utf-8 -*-\r\nx = \"" + greeting
                              + b"\\\"\"\r\n")
        self.assertEqual(names["x"].encode("latin-1"), greeting + b'"')

    def test_item_stats_read_back_as_their_compiled_fields(self):
        names = self.evaluate(
            HEADERS + "from header_items import *\n"
            "s = weight(1.5)|head_armor(3)|thrust_damage(20, pierce)|"
            "swing_damage(30, blunt)|horse_speed(40)|spd_rtng(7)\n"
            "t = horse_charge(12)|horse_scale(90)|horse_maneuver(5)\n")
        self.assertEqual(mb.item_stats(names["s"]), {
            "weight": 1.5, "abundance": 100, "head_armor": 3, "body_armor": 0,
            "leg_armor": 0, "difficulty": 0, "hit_points": 0, "speed": 7,
            "missile_speed": 40, "weapon_length": 0, "max_ammo": 0,
            "thrust_damage": 20 | 1 << 8, "swing_damage": 30 | 2 << 8})
        stats = mb.item_stats(names["t"])
        self.assertEqual((stats["thrust_damage"], stats["weapon_length"],
                          stats["speed"]), (12, 90, 5))

    def test_reports_what_it_cannot_evaluate(self):
        faults = [
            ("from header_operations import *\nx = [itm_sword]\n", "itm_sword"),
            ("from module_other import *\n", "module_other"),
            ("x = [(1,\n", "does not compile"),
            ("from header_items import *\nx = weight(1.5)|weight(2)\n",
             "weight is given twice"),
        ]
        for text, named in faults:
            with self.subTest(text=text):
                with self.assertRaises(mb.BuildError) as caught:
                    self.evaluate(text)
                self.assertIn(named, str(caught.exception))

    def test_the_constants_module_must_be_present(self):
        (self.folder / "reserved" / "morvane_constant.py").unlink()
        with self.assertRaises(mb.BuildError) as caught:
            self.evaluate("from morvane_constant import *\n")
        self.assertIn("morvane_constant.py", str(caught.exception))


class ComparisonTest(FolderTest):
    def test_each_hand_written_module_file_matches_its_input(self):
        for module_name, (_, module_text, _) in CASES.items():
            with self.subTest(module=module_name):
                self.write_case(module_name, module_text)
                result = self.compare(module_name)
                self.assertIsNone(result.difference)
                self.assertGreater(result.count, 0)

    def test_each_fault_is_caught_and_named(self):
        for module_name, (_, module_text, faults) in CASES.items():
            for old, new, named in faults:
                with self.subTest(module=module_name, fault=new or old):
                    self.assertIn(old, module_text)
                    self.write_case(module_name, module_text.replace(old, new, 1))
                    try:
                        report = self.compare(module_name).difference
                    except mb.RoundTripError as error:
                        report = str(error)
                    self.assertIsNotNone(report)
                    self.assertIn(named, report)

    def test_scene_prop_hit_points_not_derived_from_the_flags_are_noted(self):
        module_name = "module_scene_props.py"
        self.write_case(module_name, CASES[module_name][1])
        result = self.compare(module_name)
        self.assertIsNone(result.difference)
        self.assertEqual(result.notes, [
            "record 1 (spr_barrel): hit_points: file 200, rebuilt 0"])

    def test_an_id_without_its_file_prefix_is_rebuilt_with_it_and_noted(self):
        # A module record cannot give back an id that lacks the prefix that
        # the compiler adds; writing the prefix itself gives it twice.
        for name, text, module in [
            ("presentations.txt",
             "presentationsfile version 1\n 2\nprsnt_a 0 0 0\n\n\nb 0 0 0\n\n\n",
             'presentations = [("a", 0, 0, []), ("{}", 0, 0, [])]\n'),
            ("scene_props.txt",
             "scene_propsfile version 1\n 2\nspr_a 0 0 m 0 0\n\n\n"
             "b 0 0 m 0 0\n\n\n",
             'scene_props = [("a", 0, "m", "0", []), ("{}", 0, "m", "0", [])]\n'),
        ]:
            kind = next(kind for kind in mb.KINDS if kind.input == name)
            prefix = mb.ID_PREFIXES[name]
            self.write(name, text)
            for written, difference in [
                    ("b", None),
                    (prefix + "b", f"file '{prefix}b', module '{prefix}{prefix}b'")]:
                with self.subTest(file=name, written=written):
                    self.write("reserved/" + kind.module,
                               HEADERS + module.format(written))
                    result = mb.compare_kind(self.folder, kind)
                    self.assertEqual(result.notes, [
                        f"record 1 (b): id without '{prefix}', "
                        f"rebuilt '{prefix}b'"])
                    if difference is None:
                        self.assertIsNone(result.difference)
                    else:
                        self.assertIn(difference, result.difference)

    def test_an_item_id_without_its_prefix_is_noted(self):
        self.write("item_kinds1.txt",
                   "itemsfile version 2\n2\n"
                   " a A A 0  1 0 2 0 0.5 10 0 0 0 0 0 0 0 0 0 0 0\n0\n\n"
                   " itm_b B B 0  1 0 2 0 0.5 10 0 0 0 0 0 0 0 0 0 0 0\n0\n\n")
        item = '["{}", "{}", [], 1, 0, 2, weight(0.5)|abundance(10), 0]'
        for first, difference in [("a", None), ("c", "record 0 (itm_a): id")]:
            with self.subTest(first=first):
                self.write("reserved/module_items.py",
                           HEADERS + "from header_items import *\nitems = ["
                           + item.format(first, "A") + ", "
                           + item.format("b", "B") + "]\n")
                result = self.compare("module_items.py")
                if difference is None:
                    self.assertIsNone(result.difference)
                else:
                    self.assertIn(difference, result.difference)
                self.assertEqual(result.notes, [
                    "record 0 (itm_a): prefixed: file False, rebuilt True"])

    def test_items_of_version_2_have_no_faction_lines(self):
        self.write("item_kinds1.txt",
                   "itemsfile version 2\n1\n"
                   " itm_a A A 0  1 0 2 0 0.5 10 0 0 0 0 0 0 0 0 0 0 0\n0\n\n")
        item = '["a", "A", [], 1, 0, 2, weight(0.5)|abundance(10), 0{}]'
        for tail, difference in [("", None), (", []", None),
                                 (", [], []", "factions: file None, module []")]:
            with self.subTest(tail=tail):
                self.write("reserved/module_items.py",
                           HEADERS + "from header_items import *\nitems = ["
                           + item.format(tail) + "]\n")
                result = self.compare("module_items.py").difference
                if difference is None:
                    self.assertIsNone(result)
                else:
                    self.assertIn(difference, result)

    def test_a_block_cut_short_keeps_its_complete_operations(self):
        self.write("scripts.txt", "scriptsfile version 1\n1\nlast -1\n"
                   f" 3 2133 2 {word(2, 4)} 100 1171 3 {word(4, 45)}")
        self.write("variables.txt", "a\nb\nc\nd\ne\n")
        self.write("reserved/module_scripts.py",
                   HEADERS + 'scripts = [("last", [(assign, "$e", 100)])]\n')
        self.assertIsNone(self.compare("module_scripts.py").difference)

    def test_64_bit_words_compare_modulo_2_to_the_64(self):
        self.write("triggers.txt", "triggersfile version 1\n1\n"
                   f"0 0 0  1 2133 2 18446744073709551615 {1 << 64}  0\n")
        self.write("reserved/module_triggers.py",
                   HEADERS + "triggers = [(0, 0, 0, [(assign, -1, 0)], [])]\n")
        self.assertIsNone(self.compare("module_triggers.py").difference)


class CommandLineTest(FolderTest):
    def run_main(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = mb.main(["module_build.py", str(self.folder)])
        return status, out.getvalue().splitlines()

    def test_prints_one_line_per_module_file_and_fails_on_a_difference(self):
        for module_name in ["module_triggers.py", "module_scripts.py"]:
            files, module_text, _ = CASES[module_name]
            for name, text in files.items():
                self.write(name, text)
            self.write("reserved/" + module_name, module_text)
        self.write("reserved/module_strings.py", "strings = []\n")
        self.assertEqual(self.run_main(), (0, [
            "module_scripts.py: ok (2 records)",
            "module_strings.py: not compared",
            "module_triggers.py: ok (2 records)",
            "morvane_constant.py: not compared"]))

        self.write("reserved/module_triggers.py",
                   CASES["module_triggers.py"][1].replace("(ge,", "(gt,"))
        status, lines = self.run_main()
        self.assertEqual(status, 1)
        self.assertEqual(lines[0], "module_scripts.py: ok (2 records)")
        self.assertTrue(lines[2].startswith(
            "module_triggers.py: record 1: conditions[0]: file (30, "), lines[2])

    def test_reports_a_module_file_whose_input_is_missing(self):
        self.write("reserved/module_map_icons.py", "map_icons = []\n")
        status, lines = self.run_main()
        self.assertEqual(status, 1)
        self.assertIn("module_map_icons.py: error: map_icons.txt is missing",
                      lines)

    def test_fails_on_a_module_file_it_does_not_know(self):
        # Neither compared nor known to hold nothing to compare: a module
        # file that no list names fails, however plain its contents.
        self.write("reserved/module_unheard_of.py", "unheard_of = []\n")
        line = ("module_unheard_of.py: unknown module file: neither compared "
                "nor known to hold nothing to compare")
        self.assertEqual(self.run_main(), (1, [
            line, "morvane_constant.py: not compared"]))
        self.assertEqual(mb.compare_folder(self.folder), [line])

    def test_needs_a_folder_where_the_program_has_run(self):
        (self.folder / "reserved" / "morvane_constant.py").unlink()
        (self.folder / "reserved").rmdir()
        with contextlib.redirect_stderr(io.StringIO()):
            self.assertEqual(mb.main(["module_build.py", str(self.folder)]), 2)


if __name__ == "__main__":
    unittest.main()
