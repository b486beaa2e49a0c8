"""Tests of the round-trip module build (module_build.py): the identifier
lists it reads, how it encodes operands, how it evaluates module files, and
the comparison of every kind on small compiled files and module files
written by hand, with faults that the comparison must catch.

Run: python3 tests/support/module_build_test.py
"""

import contextlib
import io
import shutil
import sys
import tempfile
import unittest
from collections import namedtuple
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import module_build as mb  # noqa: E402

SAMPLE_MOD = Path(__file__).resolve().parents[2] / "examples" / "sample_mod"
SAMPLE_MODULES = Path(__file__).resolve().parent / "sample_data_modules"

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


# The data-only files. Each case: the compiled files of a folder, the module
# file written for them, the notes that the comparison must take (what no
# module value gives back, worked out by hand from the layouts), faults
# (text in the module file, its replacement, what the report must name), and
# changes that the build writes the same (text, replacement).
DataCase = namedtuple("DataCase", "module files text notes faults same")

DATA_HEADERS = "from morvane_constant import *\n"


def particle_system(name, head, keys, box, last):
    """The eight lines of a particle system from its token groups."""
    return "".join([f"psys_{name} {head} \n"]
                   + [f"{key}\n" for key in keys] + [f"{box} \n", f"{last} \n"])


RAIN_KEYS = ["0.000000 1.000000   1.000000 1.000000",
             "0.000000 0.500000   1.000000 0.500000",
             "0.000000 0.600000   1.000000 0.600000",
             "0.000000 0.700000   1.000000 0.700000",
             "0.000000 0.100000   1.000000 0.100000"]
RAIN_MODULE_KEYS = ("(0, 1), (1, 1), (0, 0.5), (1, 0.5), (0, 0.6), (1, 0.6), "
                    "(0, 0.7), (1, 0.7), (0, 0.1), (1, 0.1)")
SMOKE_KEYS = ["0.000000 0.500000   1.000000 0.000000"] + [
    "0.000000 1.000000   1.000000 1.000000"] * 3 + [
    "0.000000 1.000000   1.000000 3.000000"]
SMOKE_MODULE_KEYS = ("(0, 0.5), (1, 0), (0, 1), (1, 1), (0, 1), (1, 1), "
                     "(0, 1), (1, 1), (0, 1), (1, 3)")

SKINS_TXT = (
    "skins_file version 1\n2\n"
    "man 0\n"
    " man_body man_calf_l m_handL\n"
    " male_head 2 skinkey_chin_size 20 0 0.700000 -0.600000 Chin_Size "
    "skinkey_cheek_bones 230 0 -0.400000 1.000000 Cheek_Bones \n"
    "2\n man_hair_s  man_hair_m \n 2\n  beard_e\n  beard_d\n\n"
    " 2  hair_blonde  hair_red \n"
    " 1  beard_blonde \n"
    " 2  manface_young_2 4291417152 1 2  hair_blonde  4280361503  4283826724 "
    " manface_rugged 4287137928 0 0 \n"
    " 2  1 snd_man_die  3 snd_man_grunt \n"
    " skel_human 1.000000 \n1 2\n"
    "1\n\n0.500000 1 1  1.000000 0\n"
    "woman 1\n"
    " woman_body woman_calf_l f_handL\n"
    " female_head 1 skinkey_width 10 1 -0.500000 0.500000 Face_Width \n"
    "1\n woman_hair_p \n 0\n\n"
    " 1  hair_blonde \n"
    " 0 \n"
    " 1  womanface_young 4294967295 2 0  hair_blonde  hair_red \n"
    " 1  1 snd_woman_die \n"
    " skel_human 1.000000 \n0 0\n"
    "0\n\n")

SOUNDS_PY = DATA_HEADERS + """
sounds = [
  ("click", 0, ["b.wav"]),
  ("hit", 4, ["a.wav", ["b.wav", 2]]),
  ("step", 4, [["c.ogg", 1], "a.wav"]),
]
"""

ACTIONS_NOTED_TXT = (
    "2\n"
    " walk 3  1\n"
    "  1.000000 walk 0 10 0 0 0.0 0.0 0.0  0.500000 \n"
    " idle 0 0  0\n"
    "  none 0 0\n"
    " walk 0 0  1\n"
    "  1.000000 walk_b 0 10 0 0 0.0 0.0 0.0  0.0 \n")

SCENES_PY = DATA_HEADERS + """
scenes = [
  ("random_scene", 256, "none", "none", (0, 0), (100, 100), -0.5,
   "0x0000000300000000", [], []),
  ("town_center", 0, "sh_town", "bo_town", (-100, -100), (100, 100), -100,
   "0x000000003005cf3a", ["exit", "tavern"], ["veteran"], "outer_terrain_town"),
  ("tavern", 256, "interior_tavern", "bo_interior_tavern", (-50, -50), [50, 50],
   -100, "0", ["town_center", ""], ["recruit", "veteran"]),
]
"""

DATA_CASES = {
    "factions": DataCase(
        "module_factions.py",
        {"factions.txt": (
            "factionsfile version 1\n3\n"
            "fac_commoners Commoners 0 11184810 \n"
            " 0.100000  0.000000  -0.200000 \n"
            "0 fac_outlaws Outlaws 1 8947848 \n"
            " 0.250000  0.500000  -0.050000 \n"
            "2  Thug  Bandit_Chief fac_kingdom_1 Kingdom_of_A 0 11184810 \n"
            " 0.000000  -0.050000  1.000000 \n"
            "3  Knight  Baron  Count_of_the_Realm ")},
        DATA_HEADERS + """
factions = [
  ("commoners", "Commoners", 0, 0.1, [("kingdom_1", -0.2)], []),
  ("outlaws", "Outlaws", 1, 0.5, [("commoners", 0.25), ("kingdom_1", -0.05)],
   ["Thug", "Bandit Chief"], 0x888888),
  ("kingdom_1", "Kingdom of A", 0, 1.0, [], ["Knight", "Baron", "Count of the Realm"]),
]
""",
        # Two pairs are 0 one way and not the other; the build's matrix is
        # symmetric.
        ["record 0 (fac_commoners): relations[1]: file '0.000000', rebuilt "
         "'0.250000' (the build's relations are symmetric)",
         "record 2 (fac_kingdom_1): relations[0]: file '0.000000', rebuilt "
         "'-0.200000' (the build's relations are symmetric)"],
        [('("kingdom_1", -0.2)', '("kingdom_2", -0.2)',
          "record 0 (fac_commoners): relations[2]: file '-0.200000', module "
          "'0.000000'"),
         (", 0x888888)", ")",
          "record 1 (fac_outlaws): color: file '8947848', module '11184810'"),
         # Only a record of exactly seven elements gives its colour.
         (", 0x888888)", ", 0x888888, 0)",
          "record 1 (fac_outlaws): color: file '8947848', module '11184810'"),
         ('"Bandit Chief"]', '"Bandit Chief", "Boss"]',
          "record 1 (fac_outlaws): ranks length: file 2, module 3"),
         # A later statement wins.
         ('1.0, [], ["Knight"', '1.0, [("outlaws", 0.3)], ["Knight"',
          "record 1 (fac_outlaws): relations[2]: file '-0.050000', module "
          "'0.300000'"),
         ('"Kingdom of A", 0, 1.0', '"Kingdom of A", 0, 0.9',
          "record 2 (fac_kingdom_1): relations[2]: file '1.000000', module "
          "'0.900000'"),
         # The id is written lower case, but a relation names its faction
         # by the id exactly.
         ('("commoners", "Commoners"', '("Commoners", "Commoners"',
          "record 0 (fac_commoners): relations[1]: file '0.250000', module "
          "'0.000000'")],
        [('("kingdom_1", -0.05)', '("kingdom_1", -0.05), ("nobody", 1)'),
         ('["Knight", "Baron", "Count of the Realm"])',
          '("Knight", "Baron", "Count of the Realm"))'),
         ('"Kingdom of A"', '"Kingdom\\tof A"')]),

    # Two ids twice: a relation names the last faction of an id, so the
    # pair of the first two can be named by no relation.
    "factions of repeated ids": DataCase(
        "module_factions.py",
        {"factions.txt": (
            "factionsfile version 1\n4\n"
            "fac_a A 0 11184810 \n 1.000000  0.300000  0.000000  0.000000 \n"
            "0 fac_b B 0 11184810 \n 0.300000  1.000000  0.000000  0.000000 \n"
            "0 fac_a A 0 11184810 \n 0.000000  0.000000  1.000000  0.400000 \n"
            "0 fac_b B 0 11184810 \n 0.000000  0.000000  0.400000  1.000000 \n"
            "0 ")},
        DATA_HEADERS + """
factions = [
  ("a", "A", 0, 1.0, []),
  ("b", "B", 0, 1.0, []),
  ("a", "A", 0, 1.0, [("b", 0.4)]),
  ("b", "B", 0, 1.0, []),
]
""",
        ["record 0 (fac_a): relations[1]: file '0.300000', rebuilt '0.000000' "
         "(no relation names the pair: neither is the last of its id)",
         "record 1 (fac_b): relations[0]: file '0.300000', rebuilt '0.000000' "
         "(no relation names the pair: neither is the last of its id)"],
        [('[("b", 0.4)]', '[("b", 0.3)]',
          "record 2 (fac_a): relations[3]: file '0.400000', module '0.300000'")],
        [('("b", "B", 0, 1.0, []),\n]', '("b", "B", 0, 1.0, [("a", 0.4)]),\n]')]),

    "quests": DataCase(
        "module_quests.py",
        {"quests.txt": (
            "questsfile version 1\n2\n"
            "qst_deliver_message Deliver_Message 4 Deliver_the_message. \n"
            "qst_Rescue_Prisoner Rescue_Prisoner 0 none \n")},
        "from header_quests import *\n" + DATA_HEADERS + """
quests = [
  ("deliver_message", "Deliver Message", 4, "Deliver the message."),
  ("Rescue_Prisoner", "Rescue Prisoner", 0, "none"),
]
""",
        [],
        [('("Rescue_Prisoner"', '("rescue_prisoner"',
          "record 1 (qst_Rescue_Prisoner): id: file 'qst_Rescue_Prisoner', "
          "module 'qst_rescue_prisoner'"),
         ('"Deliver the message."', '"Deliver a message."',
          "record 0 (qst_deliver_message): text"),
         ('  ("Rescue_Prisoner", "Rescue Prisoner", 0, "none"),\n', "",
          "record count: file 2, module 1"),
         # The build's step needs the quest mask of header_quests.
         ("from header_quests import *\n", "",
          "imports none of header_quests, header_common")],
        [("4, ", "4.9, "),
         ("from header_quests import *\n", "from header_common import *\n")]),

    "party templates": DataCase(
        "module_party_templates.py",
        {"party_templates.txt": (
            "partytemplatesfile version 1\n3\n"
            "pt_none none 0 0 0 0 -1 -1 -1 -1 -1 -1 \n"
            "pt_patrol Patrol 258 0 3 4 2 4 8 0 -1 4 2 6 1 -1 -1 -1 \n"
            "pt_Sea_Raiders Sea_Raiders 0 0 1 0 1 1 3 0 -1 -1 -1 -1 -1 \n")},
        DATA_HEADERS + """
party_templates = [
  ("none", "none", 0, 0, 0, 0, []),
  ("patrol", "Patrol", 258, 0, 3, 4, [(2, 4, 8), (), (4, 2, 6, 1)]),
  ("Sea_Raiders", "Sea Raiders", 0, 0, 1, 0, [(1, 1, 3, 0)]),
]
""",
        # The build lowers the id's capitals.
        ["record 2 (pt_Sea_Raiders): id: file 'pt_Sea_Raiders', rebuilt "
         "'pt_sea_raiders'"],
        [("[(2, 4, 8), (), (4, 2, 6, 1)]", "[(2, 4, 8), (4, 2, 6, 1)]",
          "record 1 (pt_patrol): stacks[1][0]: file '-1', module '4'"),
         ("(4, 2, 6, 1)", "(4, 2, 6)",
          "record 1 (pt_patrol): stacks[2][3]: file '1', module '0'"),
         ('"Patrol", 258', '"Patrol", 259', "record 1 (pt_patrol): flags"),
         ("(1, 1, 3, 0)", "(1, 1)", "has no maximum")],
        [("[(1, 1, 3, 0)]", "[(1, 1, 3)] + [()] * 5 + [(2, 2, 2)]"),
         ("[(2, 4, 8), (), (4, 2, 6, 1)]", "([2, 4, 8, 0], [], [4, 2, 6, 1])")]),

    "parties": DataCase(
        "module_parties.py",
        {"menus.txt": MENUS_TXT,
         "parties.txt": (
             "partiesfile version 1\n3 3\n"
             " 1 0 0 p_main_party Main_Party 1048576 0 0 2 0 0 0 0 0 17.000000 "
             "52.500000 17.000000 52.500000 17.000000 52.500000 0.0 1 0 1 0 0 \n"
             "0.000000\n"
             " 1 1 1 p_town_1 Town_1 257 1 1 3 4 4 2 0 0 -1.550000 -43.000000 "
             "-1.550000 -43.000000 -1.550000 -43.000000 0.0 2 2 10 0 0 3 5 0 1 \n"
             "2.268928\n"
             # The second compiler's bearing: 0.0174533 a degree.
             " 1 2 2 p_Bridge_1 Bridge 0 0 0 0 0 0 0 1 1 10.000000 20.000000 "
             "10.000000 20.000000 10.000000 20.000000 0.0 0 \n"
             "2.967061\n")},
        DATA_HEADERS + """
parties = [
  ("main_party", "Main Party", 1048576, 0, 0, 2, 0, 0, 0, (17, 52.5), [(0, 1, 0)]),
  ("town_1", "Town 1", 257, "START", 1, 3, 4, 2, "main_party", (-1.55, -43),
   [(2, 10, 0), (3, 5, 1)], 130),
  ("Bridge_1", "Bridge", 0, 0, 0, 0, 0, 0, "TOWN_1", (10, 20.0), [], 170.0001),
]
""",
        ["record 2 (p_Bridge_1): id: file 'p_Bridge_1', rebuilt 'p_bridge_1'"],
        [("(10, 20.0)", "[10, 20.0]", "record 2: position [10, 20.0] is not a tuple"),
         (", 130)", ", 131)", "record 1 (p_town_1): bearing: file '2.268928', "
          "module '2.286381'"),
         (", 170.0001)", ", 170)", "record 2 (p_Bridge_1): bearing: file "
          "'2.967061', module '2.967060'"),
         ('"START"', '"NOWHERE"', "record 1 (p_town_1): menu: file '1', module '-1'"),
         ('"main_party", (-1.55', '"nobody", (-1.55',
          "record 1 (p_town_1): ai_target: file '0', module '-1'"),
         ("(3, 5, 1)", "(3, 5)", "has no member flags"),
         ("[(0, 1, 0)])", "[(0, 1, 0)], 0.0001)",
          "record 0 (p_main_party): bearing: file '0.000000', module '0.000002'")],
        [('"START"', "1"), ('"START"', '"start"'), ('"TOWN_1"', "1"),
         (", 130)", ", 130.0)"), ("[(0, 1, 0)])", "[(0, 1, 0)], 0)")]),

    # Another writer's parties: the count line's second number, the index,
    # a copy of the position and a stack's third field are not what the
    # build derives.
    "parties of other writers": DataCase(
        "module_parties.py",
        {"parties.txt": (
            "partiesfile version 1\n2 1\n"
            " 1 0 0 p_a A 0 0 0 0 0 0 0 0 0 1.000000 2.000000 1.000000 2.000000 "
            "1.000000 2.000000 0.0 1 5 1 2 0 \n0.000000\n"
            " 1 0 1 p_b B 0 0 0 0 0 0 0 0 0 1.000000 2.000000 1.000000 2.000000 "
            "1.000000 3.000000 0.0 0 \n0.000000\n")},
        DATA_HEADERS + """
parties = [
  ("a", "A", 0, 0, 0, 0, 0, 0, 0, (1, 2), [(5, 1, 0)]),
  ("b", "B", 0, 0, 0, 0, 0, 0, 0, (1, 2), []),
]
""",
        ["parties.txt line 2: '2 1'; the build writes the count twice",
         "record 0 (p_a): stacks[0][2]: file '2', rebuilt '0' (derived)",
         "record 1 (p_b): index: file '0', rebuilt '1' (derived)",
         "record 1 (p_b): y_third: file '3.000000', rebuilt '2.000000' (derived)"],
        [("(1, 2), [])", "(1, 3), [])",
          "record 1 (p_b): y: file '2.000000', module '3.000000'")],
        []),

    "sounds": DataCase(
        "module_sounds.py",
        {"sounds.txt": (
            "soundsfile version 3\n3\n"
            " b.wav 0\n a.wav 4\n c.ogg 4\n3\n"
            "snd_click 0 1 0 0 \n"
            "snd_hit 4 2 1 0 0 2 \n"
            "snd_step 4 2 2 1 1 0 \n")},
        SOUNDS_PY,
        [],
        # A sample tuple is taken as a file name, written as its text.
        [('["b.wav", 2]', '("b.wav", 2)',
          "samples: record 2 (c.ogg): file: file 'c.ogg', module \"('b.wav', 2)\""),
         ('["c.ogg", 1]', '"c.ogg"',
          "sounds: record 2 (snd_step): samples[0][1]: file '1', module '0'"),
         ('("hit", 4', '("hit", 5', "samples: record 1 (a.wav): flags: file '4', "
          "module '5'"),
         ('["c.ogg", 1], "a.wav"', '["c.ogg", 1], "A.wav"',
          "samples: record count: file 3, module 4")],
        [('["b.wav"]', '[["b.wav", 0]]')]),

    # The same sounds over a table that is not the build's: a sample no sound
    # uses, two out of the order of first use, one with the flags of another
    # sound than its first.
    "sounds of another table": DataCase(
        "module_sounds.py",
        {"sounds.txt": (
            "soundsfile version 3\n4\n"
            " a.wav 4\n b.wav 0\n c.ogg 0\n unused.wav 0\n3\n"
            "snd_click 0 1 1 0 \n"
            "snd_hit 4 2 0 0 1 2 \n"
            "snd_step 4 2 2 1 0 0 \n")},
        SOUNDS_PY,
        ["samples: record 0 (a.wav): rebuilt as sample 1, in the order of first use",
         "samples: record 1 (b.wav): rebuilt as sample 0, in the order of first use",
         "samples: record 2 (c.ogg): flags '0', rebuilt '4', those of the first "
         "sound that uses it",
         "samples: record 3 (unused.wav): no sound uses it; the build drops it",
         "samples: count line 4, rebuilt 3: the build writes the number of "
         "records it writes"],
        [('["b.wav", 2]', '["b.wav", 1]',
          "sounds: record 1 (snd_hit): samples[1][1]: file '2', module '1'")],
        []),

    # Tracks hold no id; the third number is the flags or'ed with the
    # continue flags (the third track's lacks them). The file holds a track
    # beyond its count.
    "music": DataCase(
        "module_music.py",
        {"music.txt": ("3\ncalm.ogg 0 0\nfight.ogg 256 768\nodd.ogg 4 1\n"
                       "extra.ogg 0 0\n")},
        DATA_HEADERS + """
tracks = [
  ("calm", "calm.ogg", 0, 0),
  ("fight", "fight.ogg", 256, 512),
  ("odd", "odd.ogg", 4, 1),
]
""",
        ["record 2 (odd.ogg): continue: file '1', rebuilt '5' (the build ors "
         "the flags in)",
         "count line 3: the 1 record(s) after it are not rebuilt"],
        [("256, 512)", "256, 0)",
          "record 1 (fight.ogg): continue: file '768', module '256'"),
         ('"fight.ogg"', '"Fight.ogg"', "record 1 (fight.ogg): file"),
         ("256, 512)", "256.0, 512)", "are not integers")],
        [("256, 512)", "256, 768)"), ('("fight"', '("calm"')]),

    "skills": DataCase(
        "module_skills.py",
        {"skills.txt": ("2\nskl_trade Trade 0 10 Every_level_reduces_prices.\n"
                        "skl_leadership Leader_ship 1 5 More_troops.\n")},
        DATA_HEADERS + """
skills = [
  ("trade", "Trade", 0, 10, "Every level reduces prices."),
  ("leadership", "Leader\\tship", 1, 5, "More troops."),
]
""",
        [],
        [("1, 5,", "1, 6,", "record 1 (skl_leadership): max_level: file '5', "
          "module '6'"),
         ('"Every level', '"Each level', "record 0 (skl_trade): text"),
         ('"More troops."', '"More\\ttroops."', "record 1 (skl_leadership): text")],
        [('"Leader\\tship"', '"Leader ship"')]),

    # One float in the short form of the older generation.
    "meshes": DataCase(
        "module_meshes.py",
        {"meshes.txt": (
            "2\n"
            "mesh_a 0 a 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 "
            "1.000000 1.000000 1.000000\n"
            "mesh_b 1 b_res 0.000000 0.000000 0.000000 0.000000 0.000000 "
            "90.000000 1.000000 1.000000 0.5\n")},
        DATA_HEADERS + """
meshes = [
  ("a", 0, "a", 0, 0, 0, 0, 0, 0, 1, 1, 1),
  ("b", 1, "b res", 0, 0, 0, 0, 0, 90, 1, 1, 0.5),
]
""",
        ["record 1 (mesh_b): values[8]: file '0.5', rebuilt '0.500000' "
         "(the build writes %f)"],
        [("90, 1, 1, 0.5", "90, 1, 1, 0.25",
          "record 1 (mesh_b): values[8]: file '0.500000', module '0.250000'"),
         ('"b res"', '"b  res"', "record 1 (mesh_b): resource"),
         (", 1, 1, 1),", ", 1, 1),", "has no mesh value (element 11)")],
        [('"b res"', '"b\\tres"')]),

    # Systems of 22, 23 and 24 fields, and one whose damping comes without a
    # speed, which no module record gives.
    "particle systems": DataCase(
        "module_particle_systems.py",
        {"particle_systems.txt": (
            "particle_systemsfile version 1\n4\n"
            + particle_system(
                "rain", "4352 prtcl_rain  500 0.500000 0.330000 1.000000 "
                "10.000000 0.000000", RAIN_KEYS,
                "8.200000 8.200000 0.200000   0.000000 0.000000 -5.000000   "
                "0.000000", "0.0 0.0")
            + particle_system(
                "smoke", "0 prt_smoke  20 3.000000 0.500000 -0.050000 "
                "10.000000 0.300000", SMOKE_KEYS,
                "0.000000 0.000000 0.000000   0.000000 0.000000 1.000000   "
                "0.100000", "50.000000 0.0")
            + particle_system(
                "fire", "1 prt_fire  5 1.000000 0.000000 0.000000 0.000000 "
                "0.000000", RAIN_KEYS,
                "1.000000 1.000000 1.000000   0.000000 0.000000 0.000000   "
                "0.000000", "0.000000 0.500000")
            + particle_system(
                "sparks", "1 prt_sparks  5 1.000000 0.000000 0.000000 "
                "0.000000 0.000000", RAIN_KEYS,
                "1.000000 1.000000 1.000000   0.000000 0.000000 0.000000   "
                "0.000000", "0.0 0.800000"))},
        DATA_HEADERS + f"""
particle_systems = [
  ("rain", 4352, "prtcl_rain", 500, 0.5, 0.33, 1.0, 10, 0, {RAIN_MODULE_KEYS},
   (8.2, 8.2, 0.2), (0, 0, -5), 0),
  ("smoke", 0, "prt_smoke", 20, 3, 0.5, -0.05, 10, 0.3, {SMOKE_MODULE_KEYS},
   (0, 0, 0), (0, 0, 1), 0.1, 50),
  ("fire", 1, "prt_fire", 5, 1, 0, 0, 0, 0, {RAIN_MODULE_KEYS},
   (1, 1, 1), (0, 0, 0), 0, 0, 0.5),
  ("sparks", 1, "prt_sparks", 5, 1, 0, 0, 0, 0, {RAIN_MODULE_KEYS},
   (1, 1, 1), (0, 0, 0), 0, 0, 0.8),
]
""",
        ["record 3 (psys_sparks): angular_speed: file '0.0', rebuilt '0.000000' "
         "(a damping needs a speed)"],
        [("(0, 0, -5), 0)", "(0, 0, -5), 0, 0)",
          "record 0 (psys_rain): angular_speed: file '0.0', module '0.000000'"),
         ("(0, 0, 1), 0.1, 50)", "(0, 0, 1), 0.1)",
          "record 1 (psys_smoke): angular_speed: file '50.000000', module '0.0'"),
         ("(0, 0, 0), 0, 0, 0.5)", "(0, 0, 0), 0, 0.5)",
          "record 2 (psys_fire): angular_speed: file '0.000000', module '0.500000'"),
         ('("rain", 4352, "prtcl_rain", 500, 0.5, 0.33, 1.0, 10, 0, (0, 1), (1, 1)',
          '("rain", 4352, "prtcl_rain", 500, 0.5, 0.33, 1.0, 10, 0, (0, 1), (1, 0.9)',
          "record 0 (psys_rain): alpha[1][1]: file '1.000000', module '0.900000'")],
        [("(8.2, 8.2, 0.2)", "[8.2, 8.2, 0.2]")]),

    # Face keys, meshes, textures, voices, blood particles and constraints;
    # the second skin leaves out its blood particles and constraints, and
    # its face key's id is not the one made from its name.
    "skins": DataCase(
        "module_skins.py",
        {"skins.txt": SKINS_TXT},
        DATA_HEADERS + """
skins = [
  ("man", 0, "man_body", "man_calf_l", "m_handL", "male_head",
   [(20, 0, 0.7, -0.6, "Chin Size"), (230, 0, -0.4, 1.0, "Cheek Bones")],
   ["man_hair_s", "man_hair_m"], ["beard_e", "beard_d"],
   ["hair_blonde", "hair_red"], ["beard_blonde"],
   [("manface_young_2", 4291417152, ["hair_blonde"], [4280361503, 4283826724]),
    ("manface_rugged", 4287137928, [])],
   [(1, "snd_man_die"), (3, "snd_man_grunt")],
   "skel_human", 1.0, 1, 2, [(0.5, 1, (1.0, 0))]),
  ("woman", 1, "woman_body", "woman_calf_l", "f_handL", "female_head",
   [(10, 1, -0.5, 0.5, "Face Width")], ["woman_hair_p"], [], ["hair_blonde"], [],
   [("womanface_young", 4294967295, ["hair_blonde", "hair_red"])],
   [(1, "snd_woman_die")], "skel_human", 1.0),
]
""",
        ["record 1 (woman): face_keys[0].id: file 'skinkey_width', rebuilt "
         "'skinkey_face_width' (made from the name)"],
        [('(3, "snd_man_grunt")', '(2, "snd_man_grunt")',
          "record 0 (man): voices[1][0]: file '3', module '2'"),
         ("[(0.5, 1, (1.0, 0))]", "[(0.5, 1)]",
          "record 0 (man): constraints[0].pairs length: file 1, module 0"),
         ('"skel_human", 1.0)', '"skel_human", 1.0, 3)',
          "record 1 (woman): blood_1: file '0', module '3'"),
         ("[4280361503, 4283826724]", "[4280361503]",
          "record 0 (man): face_textures[0].colors length: file 2, module 1"),
         ('"Chin Size"', '"Chin Width"', "record 0 (man): face_keys[0].id: file "
          "'skinkey_chin_size', module 'skinkey_chin_width'"),
         # The name keeps a tab; the id made of it does not.
         ('"Chin Size"', '"Chin\\tSize"', "record 0 (man): face_keys[0].name: "
          "file 'Chin_Size', module 'Chin\\tSize'"),
         ('["beard_e", "beard_d"]', '["beard_d", "beard_e"]',
          "record 0 (man): beard_meshes[0]")],
        [('"skel_human", 1.0)', '"skel_human", 1.0, 0, 0, [])'),
         ('4287137928, [])', '4287137928, [], [])')]),

    # Sequences of 5, 6, 7 and 8 fields, an action without sequences, and a
    # repeated id, which the build writes once, from its first record.
    "animations": DataCase(
        "module_animations.py",
        {"actions.txt": (
            "3\n"
            " stand 0 0  2\n"
            "  3.000000 stand_man 0 30 0 0 0.0 0.0 0.0  0.0 \n"
            "  3.000000 stand_woman 0 30 1 16 0.0 0.0 0.0  0.0 \n"
            " ready_swing 1 4096  2\n"
            "  0.500000 attack_swing 10 20 0 0 0.000000 0.250000 0.000000  0.0 \n"
            "  1.200000 jump 0 40 0 1 0.000000 0.000000 0.000000  0.600000 \n"
            " unused 0 0  0\n")},
        DATA_HEADERS + """
animations = [
  ["stand", 0, 0,
   [3.0, "stand_man", 0, 30, 0],
   [3.0, "stand_woman", 0, 30, 1, 16]],
  ["ready_swing", 1, 4096,
   [0.5, "attack_swing", 10, 20, 0, 0, (0, 0.25, 0)],
   [1.2, "jump", 0, 40, 0, 1, (0, 0, 0), 0.6]],
  ["stand", 5, 5, [1.0, "other", 0, 1, 0]],
  ["unused", 0, 0],
]
""",
        [],
        [('["unused", 0, 0],', '("unused", 0, 0),', "record 3: ('unused', 0, 0) "
          "is not a list"),
         ("(0, 0.25, 0)]", "]", "record 1 (ready_swing): sequences[0].position[0]: "
          "file '0.000000', module '0.0'"),
         ('["stand", 5, 5', '["stance", 5, 5',
          "record 2 (unused): id: file 'unused', module 'stance'"),
         ("0, 30, 1, 16]", "0, 30, 1]",
          "record 0 (stand): sequences[1].v6: file '16', module '0'"),
         (", 0.6]", "]", "record 1 (ready_swing): sequences[1].v8: file "
          "'0.600000', module '0.0'")],
        [('[3.0, "stand_man", 0, 30, 0]', '(3.0, "stand_man", 0, 30, 0, 0)')]),

    # What other writers leave: no master flags, a literal position before a
    # given v8, a `none 0 0` line after an empty action, a repeated id.
    "animations of other writers": DataCase(
        "module_animations.py",
        {"actions.txt": ACTIONS_NOTED_TXT},
        DATA_HEADERS + """
animations = [
  ["walk", 3, 0, [1, "walk", 0, 10, 0, 0, (0, 0, 0), 0.5]],
  ["idle", 0, 0],
]
""",
        ["actions.txt line 5: 'none 0 0' after an empty action; the build "
         "writes no such line",
         "record 0 (walk): master_flags: the file has none, rebuilt '0'",
         "record 0 (walk): sequences[0].position: file ['0.0', '0.0', '0.0'], "
         "rebuilt ['0.000000', '0.000000', '0.000000'] (a literal beside a "
         "given field)",
         "record 2 (walk): repeats the id of record 0; the build writes the "
         "first only"],
        [('["walk", 3, 0,', '["walk", 3, 1,',
          "record 0 (walk): master_flags: file '0', module '1'")],
        []),

    # Texts that begin on the next line; the last lacks the blank before
    # its line break, which only the whitespace shows.
    "info pages": DataCase(
        "module_info_pages.py",
        {"info_pages.txt": (
            "infopagesfile version 1\n3\n"
            "ip_morale Morale Morale_is_the_fighting_spirit.\n"
            "ip_fiefs Fiefs \nEvery_lord_holds_fiefs.\n"
            "ip_none None\nNothing_here.\n")},
        DATA_HEADERS + """
info_pages = [
  ("morale", "Morale", "Morale is the fighting spirit."),
  ("fiefs", "Fiefs", "\\nEvery lord holds fiefs."),
  ("none", "None", "\\nNothing here."),
]
""",
        [],
        [('"Morale is', '"Morale was', "record 0 (ip_morale): text"),
         ('("none", "None"', '("none", "Nothing"', "record 2 (ip_none): name"),
         ('"\\nNothing here."', '"Nothing\\nhere."',
          "record 2 (ip_none): text: file 'Nothing_here.', module 'Nothing\\nhere.'")],
        [('"\\nEvery lord', '"Every lord')]),

    "post effects": DataCase(
        "module_postfx.py",
        {"postfx.txt": (
            "postfx_paramsfile version 1\n2\n"
            "pfx_default 0 1  0.000000 1.000000 1.000000 1.000000  1.000000 "
            "0.000000 1.000000 1.000000  1.000000 1.000000 1.000000 0.000000\n"
            "pfx_night 1 2  0.100000 0.950000 0.666000 1.200000  3.000000 "
            "-0.500000 1.000000 1.000000  1.000000 1.000000 1.000000 0.000000\n")},
        DATA_HEADERS + """
postfx_params = [
  ("default", 0, 1, (0, 1, 1, 1), (1, 0, 1, 1), (1, 1, 1, 0)),
  ("night", 1, 2, (0.1, 0.95, 0.666, 1.2), (3, -0.5, 1, 1), [1, 1, 1, 0]),
]
""",
        [],
        [('("night", 1, 2', '("night", 1, 3', "record 1 (pfx_night): tonemap"),
         ("(3, -0.5, 1, 1)", "(3, -0.5, 1)", "has fewer than 4 elements"),
         ("(0.1, 0.95, 0.666, 1.2)", "(0.1, 0.95, 0.6666, 1.2)",
          "record 1 (pfx_night): values_1[2]: file '0.666000', module '0.666600'")],
        [("(1, 0, 1, 1)", "[1, 0, 1, 1]")]),

    # The exit, an empty passage, chest troops, outer terrain given and not.
    "scenes": DataCase(
        "module_scenes.py",
        {"troops.txt": TROOPS_TXT,
         "scenes.txt": (
             "scenesfile version 1\n 3\n"
             "scn_random_scene random_scene 256 none none 0.000000 0.000000 "
             "100.000000 100.000000 -0.500000 0x0000000300000000 \n"
             "  0 \n  0 \n 0 \n"
             "scn_town_center town_center 0 sh_town bo_town -100.000000 "
             "-100.000000 100.000000 100.000000 -100.000000 0x000000003005cf3a \n"
             "  2  100000  2 \n  1  1 \n outer_terrain_town \n"
             "scn_tavern tavern 256 interior_tavern bo_interior_tavern -50.000000 "
             "-50.000000 50.000000 50.000000 -100.000000 0 \n"
             "  2  1  0 \n  2  0  1 \n 0 \n")},
        SCENES_PY,
        [],
        [('["exit", "tavern"]', '["exit", "cellar"]',
          "passage 'cellar' names no scene"),
         ('["veteran"]', '["champion"]',
          "record 1 (scn_town_center): chest_troops[0]: file '1', module '0'"),
         (', "outer_terrain_town")', ")",
          "record 1 (scn_town_center): outer_terrain: file 'outer_terrain_town', "
          "module '0'"),
         ('"tavern"]', '2]', "passage 2 is not a scene id"),
         ('["veteran"]', '["Veteran"]',
          "record 1 (scn_town_center): chest_troops[0]: file '1', module '0'"),
         ('["exit", "tavern"]', '["Exit", "tavern"]', "passage 'Exit' names no scene")],
        [('["town_center", ""]', '["town_center", "random_scene"]')]),

    # A passage and a chest troop to the second record of an id get the
    # first; token 0 is made from token 1.
    "scenes of repeated ids": DataCase(
        "module_scenes.py",
        {"troops.txt": TROOPS_TXT.replace("trp_veteran", "trp_recruit"),
         "scenes.txt": (
             "scenesfile version 1\n 3\n"
             "scn_hall hall 0 none none 0.000000 0.000000 1.000000 1.000000 "
             "0.000000 0 \n  1  2 \n  1  1 \n 0 \n"
             "scn_Yard Yard 0 none none 0.000000 0.000000 1.000000 1.000000 "
             "0.000000 0 \n  1  100000 \n  0 \n 0 \n"
             "scn_hall hall 0 none none 0.000000 0.000000 1.000000 1.000000 "
             "0.000000 0 \n  0 \n  0 \n 0 \n")},
        DATA_HEADERS + """
scenes = [
  ("hall", 0, "none", "none", (0, 0), (1, 1), 0, "0", ["hall"], ["recruit"]),
  ("Yard", 0, "none", "none", (0, 0), (1, 1), 0, "0", ["exit"], []),
  ("hall", 0, "none", "none", (0, 0), (1, 1), 0, "0", [], []),
]
""",
        ["record 0 (scn_hall): passages[0]: file '2', rebuilt '0' (the first "
         "scene of its id)",
         "record 0 (scn_hall): chest_troops[0]: file '1', rebuilt '0' (the "
         "first troop of its id)",
         "record 1 (scn_Yard): id: file 'scn_Yard', rebuilt 'scn_yard' (made "
         "from token 1)"],
        [('["exit"]', '[""]',
          "record 1 (scn_Yard): passages[0]: file '100000', module '0'")],
        []),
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
        # A build strips vertical tabs and form feeds too: a line of them
        # is no entry.
        ("variables.txt", "g_a\n\n\x0b\x0c \n  g_b \t\x0b\r\n$g_c\r\n",
         "variables", ["g_a", "g_b", "$g_c"]),
        # A build reads a byte-order mark as part of the first entry.
        ("variables.txt", "\xef\xbb\xbfg_a\ng_b\n", "variables",
         ["\xef\xbb\xbfg_a", "g_b"]),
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
         "scenesfile version 1\n 3\n"
         "scn_old_keep old_keep 256 none none 0.000000 0.000000 120.000000 "
         "120.000000 -100.000000 0x33a79 \n  1  100000 \n  0 \n 0 \n"
         "scn_town town 0 none none 0 0 1 1 0 0x0 \n  0 \n  2 5 6 \n outer \n"
         # A scene is named by token 1, from which a build makes token 0.
         "scn_a\"b arena 0 none none 0 0 1 1 0 0x0 \n  0 \n  0 \n 0 \n",
         "scenes", ["scn_old_keep", "scn_town", "scn_arena"]),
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
        # A negative frame count has no frames, as 0 (it once read the
        # same line again and again).
        ("actions.txt", "2\n stand 0 0  -1\n walk 0 0  0\n",
         "actions", ["stand", "walk"]),
        ("item_kinds1.txt", ITEMS_TXT, "items",
         ["itm_steppe_horse", "itm_mail", "itm_arrows"]),
        ("troops.txt", TROOPS_TXT, "troops", ["trp_recruit", "trp_veteran"]),
        ("scripts.txt", SCRIPTS_TXT, "scripts", ["game_start", "get_wealth"]),
        ("menus.txt", MENUS_TXT, "menus", ["menu_town", "menu_start"]),
        ("mission_templates.txt",
         CASES["module_mission_templates.py"][0]["mission_templates.txt"],
         "mission_templates", ["town_default"]),
        # A text may begin on the next line: the ids are the token stream's.
        ("info_pages.txt", "infopagesfile version 1\n2\nip_a A \nText.\nip_b B T\n",
         "info_pages", ["ip_a", "ip_b"]),
        ("postfx.txt", "postfx_paramsfile version 1\n1\npfx_a 0 0 " + "0.0 " * 12,
         "postfx_params", ["pfx_a"]),
        # Tracks have no id in the file: the program makes one of the file
        # name, less its extension, unique ignoring case.
        ("music.txt", "6\ncalm.ogg 0 0\nTown-Day.ogg 0 0\ntown_day.mp3 0 0\n"
         ".ogg 0 0\nx.y.wav 0 0\nlong.flacx 0 0\n", "tracks",
         ["calm", "Town_Day", "town_day_2", "track", "x_y", "long_flacx"]),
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

    def test_a_file_it_cannot_read_fails_or_is_left_out_and_named(self):
        self.write("meshes.txt", "1\nmesh_a 0 a 0 0 0 0 0 0 1 1 1\n")
        # The one presentation says it has a trigger and has none.
        self.write("presentations.txt",
                   "presentationsfile version 1\n 1\nprsnt_a 0 0 1\n")
        with self.assertRaises(mb.FormatError):
            mb.read_lists(self.folder)
        unreadable = []
        self.assertEqual(mb.read_lists(self.folder, unreadable),
                         {"meshes": ["mesh_a"]})
        self.assertEqual(unreadable, ["presentations.txt"])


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
        # The token "shield" lacks its prefix: the module file writes it
        # whole, the build makes it itm_shield, and it comes first.
        ("itm_shield", 4 << 56 | 2),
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

    def test_a_names_runs_files_take_values_from_the_constants_module_only(self):
        # The constants module of a names run defines what its files use;
        # the headers give their functions and nothing else.
        self.write("reserved/morvane_constant.py",
                   CONSTANTS + "assign = 2133\r\nreg65 = 1<<56|65\r\n")
        text = (HEADERS + "from header_items import *\n"
                "from morvane_constant import *\n"
                "x = [(assign, reg65, 1), weight(2)]\n")
        names = self.evaluate(text)
        self.assertEqual(names["x"][0], (2133, 1 << 56 | 65, 1))
        for missing in ["(eq, 1, 2)", "reg3", "cut"]:
            with self.subTest(missing=missing):
                with self.assertRaises(mb.BuildError) as caught:
                    self.evaluate(text + f"y = [{missing}]\n")
                self.assertIn("NameError", str(caught.exception))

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


class DataFileTest(FolderTest):
    def write_data_case(self, case, module_text=None):
        """The case's files alone, with its module file or `module_text`."""
        for old in [*self.folder.glob("*.txt"),
                    *self.folder.glob("reserved/module_*.py"),
                    *self.folder.glob("reserved/ID_*.py")]:
            old.unlink()
        for name, text in case.files.items():
            self.write(name, text)
        self.write("reserved/" + case.module,
                   case.text if module_text is None else module_text)

    def compare_data(self, case):
        return self.compare(case.module)

    def test_each_module_file_gives_back_its_file_but_for_the_noted(self):
        for name, case in DATA_CASES.items():
            with self.subTest(case=name):
                self.write_data_case(case)
                result = self.compare_data(case)
                self.assertIsNone(result.difference)
                self.assertEqual(result.notes, case.notes)
                self.assertGreater(result.count, 0)

    def test_each_fault_is_caught_and_named(self):
        for name, case in DATA_CASES.items():
            for old, new, named in case.faults:
                with self.subTest(case=name, fault=new or old):
                    self.assertIn(old, case.text)
                    self.write_data_case(case, case.text.replace(old, new, 1))
                    try:
                        report = self.compare_data(case).difference
                    except mb.RoundTripError as error:
                        report = str(error)
                    self.assertIsNotNone(report)
                    self.assertIn(named, report)

    def test_values_that_the_build_writes_alike_give_the_same_tokens(self):
        for name, case in DATA_CASES.items():
            for old, new in case.same:
                with self.subTest(case=name, change=new):
                    self.assertIn(old, case.text)
                    self.write_data_case(case, case.text.replace(old, new, 1))
                    result = self.compare_data(case)
                    self.assertIsNone(result.difference)
                    self.assertEqual(result.notes, case.notes)

    def test_a_track_beyond_the_count_may_also_be_written(self):
        case = DATA_CASES["music"]
        self.write_data_case(case, case.text.replace(
            "1),\n]", '1),\n  ("extra", "extra.ogg", 0, 0),\n]'))
        result = self.compare_data(case)
        self.assertIsNone(result.difference)
        self.assertEqual(result.notes, [
            "record 2 (odd.ogg): continue: file '1', rebuilt '5' (the build ors "
            "the flags in)",
            "count line 3, rebuilt 4: the build writes the number of records "
            "it writes"])

    def test_of_more_than_16_skins_the_build_writes_15(self):
        skin = ("s{} 0\n a b c\n h 0 \n0\n\n 0\n\n\n 0 \n 0 \n 0 \n 0 \n"
                " sk 1.000000 \n0 0\n0\n\n")
        module = '("s{}", 0, "a", "b", "c", "h", [], [], [], [], [], [], [], "sk", 1.0),\n'
        for count, notes, compared in [
                (16, [], 16),
                (17, ["17 skins: the build writes the first 15",
                      "count line 17, rebuilt 15: the build writes the number "
                      "of records it writes"], 15)]:
            with self.subTest(count=count):
                self.write("skins.txt", f"skins_file version 1\n{count}\n"
                           + "".join(skin.format(i) for i in range(count)))
                self.write("reserved/module_skins.py", DATA_HEADERS + "skins = [\n"
                           + "".join(module.format(i) for i in range(count)) + "]\n")
                result = self.compare("module_skins.py")
                self.assertIsNone(result.difference)
                self.assertEqual(result.notes, notes)
                self.assertEqual(result.count, compared)

    def test_chest_troops_name_the_troops_of_the_troops_module_file(self):
        # Without module_troops.py the ids come from troops.txt; with it, the
        # build looks in its list, where troop 1 is no longer "veteran".
        case = DATA_CASES["scenes"]
        self.write_data_case(case)
        self.assertIsNone(self.compare_data(case).difference)
        self.write("reserved/module_troops.py",
                   TROOPS_PY.replace('["veteran", "Veteran"', '["elder", "Veteran"')
                   .replace('"recruit","veteran"', '"recruit","elder"'))
        self.write("factions.txt", FACTIONS_TXT)
        self.write("item_kinds1.txt", ITEMS_TXT)
        self.assertIn("record 1 (scn_town_center): chest_troops[0]: file '1', "
                      "module '0'", self.compare_data(case).difference)

    def test_party_menus_name_the_menus_of_the_menus_module_file(self):
        case = DATA_CASES["parties"]
        self.write_data_case(case)
        self.write("reserved/module_game_menus.py", HEADERS + (
            'game_menus = [("start", 0, "", "none", [], []),'
            ' ("town", 0, "", "none", [], [])]\n'))
        self.assertIn("record 1 (p_town_1): menu: file '1', module '0'",
                      self.compare_data(case).difference)

    def test_bare_names_bind_as_the_id_files_that_the_program_wrote(self):
        # fac_b is faction 1 by the factions list; an ID file the program
        # wrote that binds it to 0 is the one the build imports.
        case = DataCase(
            "module_party_templates.py",
            {"factions.txt": FACTIONS_TXT, "troops.txt": TROOPS_TXT,
             "party_templates.txt": (
                 "partytemplatesfile version 1\n1\n"
                 "pt_guard Guard 0 0 1 0 1 1 2 0 -1 -1 -1 -1 -1 \n")},
            DATA_HEADERS + "from ID_factions import *\nfrom ID_troops import *\n"
            'party_templates = [("guard", "Guard", 0, 0, fac_b, 0, '
            "[(trp_veteran, 1, 2)])]\n", [], [], [])
        self.write_data_case(case)
        self.assertIsNone(self.compare_data(case).difference)
        self.write("reserved/ID_factions.py", "fac_a = 1\r\nfac_b = 0\r\n")
        self.assertIn("record 0 (pt_guard): faction: file '1', module '0'",
                      self.compare_data(case).difference)
        self.write("reserved/ID_factions.py", "fac_a = 0\r\n")
        with self.assertRaises(mb.BuildError) as caught:
            self.compare_data(case)
        self.assertIn("fac_b", str(caught.exception))


def factions_txt(ids):
    """A factions file of these ids, every relation 0."""
    relations = " 0.000000 " * len(ids)
    return (f"factionsfile version 1\n{len(ids)}\n"
            + "".join(f"{'0 ' if i else ''}{faction_id} A 0 0 \n{relations}\n"
                      for i, faction_id in enumerate(ids)) + "0 ")


class IdFileTest(FolderTest):
    # A list's file, the ID file, and what the ID file must hold: a name may
    # be written bare only where it is plain lower case with a byte after its
    # prefix, and no other record has it ignoring case (fac_B and fac_b);
    # an id without its prefix counts with it ("c"). Map icons, animations,
    # tracks and scripts take the prefix before their ids; tableaus take it
    # in place of their file's "tab_" ("b" and "tab_B" share a name).
    LISTS = [
        ("factions.txt",
         factions_txt(["fac_a", "fac_B", "fac_b", "c", "fac_x.y", "fac_", "fac_d",
                       "fac_if"]),
         "ID_factions.py", ["fac_a = 0", "fac_c = 3", "fac_d = 6", "fac_if = 7"]),
        ("map_icons.txt",
         "map_icons_file version 1\n3\n"
         "player 0 player 0.150000 0 0 0 0 0\n\n\n"
         "Town 0 town 0.150000 0 0 0 0 0\n\n\n"
         "town 0 town 0.150000 0 0 0 0 0\n\n\n",
         "ID_map_icons.py", ["icon_player = 0"]),
        ("music.txt", "3\ncalm.ogg 0 0\nCalm.wav 0 0\nwar-drums.mp3 0 0\n",
         "ID_music.py", ["track_calm = 0", "track_war_drums = 2"]),
        ("info_pages.txt",
         "infopagesfile version 1\n2\nip_a A \nText.\nip_B B T\n",
         "ID_info_pages.py", ["ip_a = 0"]),
        ("scripts.txt",
         "scriptsfile version 1\n4\ngame_start -1\n 0 \nGame_Start -1\n 0 \n"
         "x.y -1\n 0 \nend -1\n 0 \n",
         "ID_scripts.py", ["script_end = 3"]),
        ("tableau_materials.txt",
         "4\ntab_a 0 mat 8 8 0 0 9 9  0 \nb 0 mat 8 8 0 0 9 9  0 \n"
         "tab_B 0 mat 8 8 0 0 9 9  0 \ntab_c 0 mat 8 8 0 0 9 9  0 \n",
         "ID_tableau_materials.py", ["tableau_a = 0", "tableau_c = 3"]),
    ]

    def check(self, module, written):
        self.write("reserved/" + module, written)
        kind = next(kind for kind in mb.KINDS if kind.module == module)
        return mb.compare_kind(self.folder, kind)

    def test_an_id_file_binds_each_bare_name_to_its_record_in_file_order(self):
        for file, text, module, lines in self.LISTS:
            with self.subTest(module=module):
                self.write(file, text)
                result = self.check(module, "".join(f"{line}\r\n" for line in lines))
                self.assertIsNone(result.difference)
                self.assertEqual(result.count, len(lines))

    def test_reports_what_an_id_file_holds_wrongly(self):
        self.write("factions.txt", factions_txt(["fac_a", "fac_B", "fac_b", "c"]))
        for written, named in [
                ("fac_a = 0\nfac_c = 3\r\n",
                 "line 1 'fac_a = 0' does not end with CR LF"),
                ("fac_a = 0\r\nfac_c = 3", "the last line 'fac_c = 3' has no CR LF"),
                ("fac_a = 0\r\nfac_b = 2\r\nfac_c = 3\r\n",
                 "line 2: written 'fac_b = 2', the bare names give 'fac_c = 3'"),
                ("fac_c = 3\r\nfac_a = 0\r\n",
                 "line 1: written 'fac_c = 3', the bare names give 'fac_a = 0'"),
                ("fac_a = 0\r\nfac_c = 2\r\n",
                 "line 2: written 'fac_c = 2', the bare names give 'fac_c = 3'"),
                ("fac_a = 0\r\n",
                 "line count: written 1, the bare names give 2, first of the rest "
                 "'fac_c = 3'"),
                ("fac_a = 0\r\nfac_c = 3\r\nfac_B = 1\r\n",
                 "line count: written 3, the bare names give 2, first of the rest "
                 "'fac_B = 1'"),
                ("fac_a  =  0\r\nfac_c = 3\r\n", "line 1: written 'fac_a  =  0'")]:
            with self.subTest(written=written):
                self.assertIn(named, self.check("ID_factions.py", written).difference)

    def test_an_id_file_without_its_list_file_is_an_error(self):
        with self.assertRaises(mb.RoundTripError) as caught:
            self.check("ID_troops.py", "")
        self.assertIn("troops.txt is missing", str(caught.exception))


class SampleDataTest(FolderTest):
    """The data-only files of examples/sample_mod, each given back token for
    token by a module file written for it by hand (sample_data_modules/),
    with nothing to note: the sample holds no value that a module build
    cannot write again."""

    RECORDS = {"module_factions.py": 4, "module_quests.py": 3,
               "module_party_templates.py": 3, "module_parties.py": 2,
               "module_sounds.py": 5, "module_music.py": 4, "module_skills.py": 3,
               "module_meshes.py": 3, "module_particle_systems.py": 3,
               "module_skins.py": 2, "module_animations.py": 4,
               "module_info_pages.py": 2, "module_postfx.py": 2,
               "module_scenes.py": 5}

    def test_each_data_only_file_of_the_sample_comes_back_whole(self):
        for path in SAMPLE_MOD.iterdir():
            shutil.copy(path, self.folder / path.name)
        for path in SAMPLE_MODULES.glob("*.py"):
            shutil.copy(path, self.folder / "reserved" / path.name)
        self.assertEqual(sorted(kind.module for kind in mb.DATA_KINDS),
                         sorted(self.RECORDS))
        for kind in mb.DATA_KINDS:
            with self.subTest(module=kind.module):
                result = mb.compare_kind(self.folder, kind)
                self.assertIsNone(result.difference)
                self.assertEqual(result.notes, [])
                self.assertEqual(result.count, self.RECORDS[kind.module])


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
