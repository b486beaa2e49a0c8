"""The all-files mode: with --all the six files that hold operation blocks
besides the seven, then the fourteen data-only files, are loaded, decoded
and written after them, each in the order of the kinds table; a missing one
is skipped with a line of its own and changes nothing else. Without --all a
run is what it always was. The data-only module files are compared with
their inputs by the round-trip build (tests/support/module_build.py), token
for token; a few are also written out here byte for byte. With --names the
run writes the ID files that its module files import, and reads the lists
of the files that --all does not convert quietly."""

import sys
from collections import namedtuple
from pathlib import Path

import sample_expected as expected
import support
from support import (CLOSING, DONE, HEADERS_ONLY, ITEMS_START, LOADING_ORDER,
                     MAP_ICONS_START, OUTPUT_FILES, PRESENTATIONS_START,
                     SCENE_PROPS_START, SIMPLE_TRIGGERS_START,
                     TABLEAU_MATERIALS_START, WRITING_LINES, MorvaneTest, crlf,
                     gbk, loading, loading_lines, warning, write_failure,
                     writing)

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
import module_build  # noqa: E402

CLOSE = crlf("]")


def stats(*fields):
    """An item's stats: the 13 calls, in the order of the item's line, with
    the damages already split into damage and type."""
    calls = ("weight", "abundance", "head_armor", "body_armor", "leg_armor",
             "difficulty", "hit_points", "spd_rtng", "shoot_speed",
             "weapon_length", "max_ammo", "thrust_damage", "swing_damage")
    assert len(fields) == len(calls)
    return "|".join("%s(%s)" % pair for pair in zip(calls, fields))


# A block file of the all-files mode: its name, the name that its writing
# progress shows, the module file, a small input, the lines of that input
# that get the malformed-line warning, and the module file written from it
# without and with --names.
AllFile = namedtuple(
    "AllFile", "input progress module text warned written named")

# The six files of the all-files mode that hold operation blocks, in the
# order of the kinds table. Their inputs refer to each other's records and to
# those of the data-only files below (the names mode then names them).
# Operand words: reg0 is 1<<56, a local 17<<56, an item 4<<56, a scene prop
# 15<<56, a presentation 21<<56, a tableau 24<<56, each plus the index.
BLOCK_FILES = [
    AllFile(
        "simple_triggers.txt", "module_simple_triggers.py",
        "module_simple_triggers.py",
        "simple_triggers_file version 1\n2\n"
        "1.000000  1 2133 2 72057594037927936 1729382256910270465 \n"
        "-5.000000  0 \n",
        [],
        SIMPLE_TRIGGERS_START
        + crlf("(1.000000,",
               "\t[",
               "\t\t(assign,reg0,TABLEAU+1),",
               "\t]),",
               "(-5.000000,",
               "\t[]),")
        + CLOSE,
        {"TABLEAU+1": '"tableau_party_window"',
         "(-5.000000,": "(ti_simulate_battle,"}),
    # The battle says two triggers and has one (line 10). The credits start
    # the battle; their mesh, 1, is mesh_load_window, the menu's, 2, no
    # Python name.
    AllFile(
        "presentations.txt", "module_presentations.py",
        "module_presentations.py",
        "presentationsfile version 1\n 3\n"
        "prsnt_credits 1 1 1\n"
        "-60.000000  2 900 1 1513209474796486658 902 1 999999 \n"
        "\n\n"
        "prsnt_menu 3 2 0\n"
        "\n\n"
        "prsnt_battle 0 0 2\n"
        "-61.000000  0 \n"
        "\n\n",
        [10],
        PRESENTATIONS_START
        + crlf('("credits",1,1,[',
               "(-60.000000,",
               "\t[",
               "\t\t(start_presentation,PRESENTATION+2),",
               "\t\t(presentation_set_duration,999999),",
               "\t]),",
               "]),",
               '("menu",3,2,[]),',
               '("battle",0,0,[',
               "(-61.000000,",
               "\t[]),",
               "]),")
        + CLOSE,
        {"PRESENTATION+2": '"prsnt_battle"',
         '("credits",1,1,[': '("credits",prsntf_read_only,mesh_load_window,[',
         "(-60.000000,": "(ti_on_presentation_load,",
         '("menu",3,2,[])': '("menu",prsntf_read_only|prsntf_manual_end_only,'
                            '2,[])',
         "(-61.000000,": "(ti_on_presentation_run,"}),
    # The barrel's flags hold its 40 hit points in bits 20 to 27; the gate's
    # flags hold none, so its 200 disagree (line 10). The barrel's trigger
    # spawns the debris and gives the arrows.
    AllFile(
        "scene_props.txt", "module_scene_props.py", "module_scene_props.py",
        "scene_propsfile version 1\n 3\n"
        "spr_barrel 42041344 40 barrel bo_barrel 1\n"
        "-43.000000  3 2071 1 1224979098644774912 1974 1 1080863910568919041 "
        "1530 2 72057594037927936 288230376151711746 \n"
        "\n\n"
        "spr_debris 0 0 barrel_debris 0 0\n"
        "\n\n"
        "spr_gate 98304 200 gate bo_gate 0\n"
        "\n\n",
        [10],
        SCENE_PROPS_START
        + crlf('("barrel",42041344,"barrel","bo_barrel",[',
               "(-43.000000,",
               "\t[",
               '\t\t(store_trigger_param_1,":local_0"),',
               "\t\t(spawn_scene_prop,SCENE_PROP+1),",
               "\t\t(troop_add_item,reg0,ITEM+2),",
               "\t]),",
               "]),",
               '("debris",0,"barrel_debris","0",[]),',
               '("gate",98304,"gate","bo_gate",[]),')
        + CLOSE,
        {"SCENE_PROP+1": '"spr_debris"', "ITEM+2": '"itm_arrows"',
         "42041344": "sokf_moveable|sokf_destructible|spr_hit_points(40)",
         "(-43.000000,": "(ti_on_scene_prop_destroy,",
         "98304": "sokf_moveable|sokf_destructible"}),
    # The sword: three factions (the third past the list), a trigger that
    # names the shield, a swing damage of 28 | 1 << 8. The shield's plural
    # differs from its name (line 9). The arrows: an empty faction line, an
    # empty faction element.
    AllFile(
        "item_kinds1.txt", "module_items.py", "module_items.py",
        "itemsfile version 3\n3\n"
        " itm_sword Sword Sword 1  sword_mesh 0  8454145 0 100 0 1.250000 100 "
        "0 0 0 9 0 103 0 95 0 0 284\n"
        " 3\n"
        " 0 2 5\n"
        "1\n"
        "-50.000000  2 2071 1 1224979098644774912 2133 2 1224979098644774913 "
        "288230376151711745 \n"
        "\n"
        " itm_shield Shield Shields 1  shield_a 0  8388616 0 120 0 2.000000 "
        "80 0 0 0 0 360 96 0 40 0 0 0\n"
        " 0\n"
        "0\n"
        "\n"
        " itm_arrows Arrows Arrows 2  arrow 0  arrow_b 16777216  3 0 72 0 "
        "3.000000 100 0 0 0 0 0 0 0 95 30 0 281\n"
        " 0\n"
        "\n"
        "0\n"
        "\n",
        [9],
        ITEMS_START
        + crlf('["sword","Sword",[("sword_mesh",0)],8454145,0,100,'
               + stats("1.250000", 100, 0, 0, 0, 9, 0, 103, 0, 95, 0,
                       "0,cut", "28,pierce") + ",0,[",
               "(-50.000000,",
               "\t[",
               '\t\t(store_trigger_param_1,":local_0"),',
               '\t\t(assign,":local_1",ITEM+1),',
               "\t]),",
               "],[0,2,5]],",
               '["shield","Shield",[("shield_a",0)],8388616,0,120,'
               + stats("2.000000", 80, 0, 0, 0, 0, 360, 96, 0, 40, 0,
                       "0,cut", "0,cut") + ",0],",
               '["arrows","Arrows",[("arrow",0),("arrow_b",16777216)],3,0,72,'
               + stats("3.000000", 100, 0, 0, 0, 0, 0, 0, 0, 95, 30,
                       "0,cut", "25,pierce") + ",0,[],[]],")
        + CLOSE,
        {"ITEM+1": '"itm_shield"',
         "],[0,2,5]],": "],[fac_commoners,fac_kingdom_1,5]],",
         "8454145,": "itp_merchandise|itp_type_horse|itp_secondary,",
         "8388616,": "itp_type_bow|itp_secondary,",
         '16777216)],3,': "imodbit_sturdy)],itp_type_two_handed_wpn,",
         "pierce),0,": "pierce),imodbits_none,",
         "cut),0]": "cut),imodbits_none]",
         "(-50.000000,": "(ti_on_init_item,"}),
    # The cut tableau lacks its block (line 4) and keeps its place.
    AllFile(
        "tableau_materials.txt", "module_tableau_materials.py",
        "module_tableau_materials.py",
        "3\n"
        "tab_note 0 mat_note 1024 1024 0 0 400 400 "
        "1 1980 3 1729382256910270464 72057594037927936 0 \n"
        "tab_party_window 0 party_window 256 256 -1 -1 101 101 0 \n"
        "tab_cut 0 mat_cut 64 64\n",
        [4],
        TABLEAU_MATERIALS_START
        + crlf('("note",0,"mat_note",1024,1024,0,0,400,400,',
               "\t[",
               "\t\t(cur_tableau_add_tableau_mesh,TABLEAU+0,reg0,0),",
               "\t]),",
               '("party_window",0,"party_window",256,256,-1,-1,101,101,',
               "\t[]),",
               '("cut",0,"mat_cut",64,64,0,0,0,0,',
               "\t[]),")
        + CLOSE,
        {"TABLEAU+0": '"tableau_note"'}),
    # The count line says 3 of 2 (line 2). The player's sound, 1, is
    # snd_gong; the banner's trigger sets the cut tableau. The banner's
    # offsets are the integers 0 0 0, which only the short form gives back:
    # the trigger list is its sixth element.
    AllFile(
        "map_icons.txt", "module_map_icons.py", "module_map_icons.py",
        "map_icons_file version 1\n3\n"
        "player 0 player 0.150000 1 0.150000 0.173000 0.000000 0\n"
        "\n\n"
        "banner 0 map_flag 0.300000 0 0 0 0 1\n"
        "-70.000000  2 2071 1 1224979098644774912 1983 2 1729382256910270466 "
        "1224979098644774912 \n"
        "\n\n",
        [2],
        MAP_ICONS_START
        + crlf('("player",0,"player",0.150000,1,0.150000,0.173000,0.000000,'
               "[]),",
               '("banner",0,"map_flag",0.300000,0,[',
               "(-70.000000,",
               "\t[",
               '\t\t(store_trigger_param_1,":local_0"),',
               '\t\t(cur_map_icon_set_tableau_material,TABLEAU+2,":local_0"),',
               "\t]),",
               "]),")
        + CLOSE,
        {"TABLEAU+2": '"tableau_cut"',
         "0.150000,1,0.150000": "0.150000,snd_gong,0.150000",
         "(-70.000000,": "(ti_on_init_map_icon,"}),
]



# A data-only file: its name, the name that its writing progress shows (its
# module file's), a small input and the lines of that input that get the
# malformed-line warning. What each module file holds is the round-trip
# build's to check.
DataFile = namedtuple("DataFile", "input progress module text warned")


def data_file(input_name, module, text, warned=()):
    return DataFile(input_name, module, module, text, list(warned))


MESH_FIELDS = ("0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 "
               "1.000000 1.000000 1.000000")
TROOP_LINES = ("  -1 0\n  1 2 3 4 5\n  1 2 3 4 5 6 7\n  0 0 0 0 0 0\n"
               "  0 0 0 0 0 0 0 0\n")


def troops_txt(*ids):
    """A troops file of troops with these ids and nothing else."""
    return ("troopsfile version 2\n%d \n" % len(ids) + "".join(
        "%s T Ts 0 0 0 0 0 0 0\n" % troop_id + TROOP_LINES for troop_id in ids))


# The troops that the data-only files name: the party templates' and
# parties' stacks, the scenes' chest troop.
TROOPS_TXT = troops_txt("trp_player", "trp_guard")

# The fourteen data-only files, in the order of the kinds table. The party
# templates name factions 1 and 2, troops 1 and 0 and map icon 1 (the
# banner) in their flags' low byte; the parties name templates, factions,
# troops, map icon 1 and party 0 as their AI target. A blank line stands
# between the quests (line 4), which the build does not write. meshes.txt gives the presentations their meshes
# (mesh_x-y is no Python name), sounds.txt the map icons their sounds,
# factions.txt the items their factions.
DATA_FILES = [
    data_file("factions.txt", "module_factions.py",
              "factionsfile version 1\n3\n"
              "fac_commoners Commoners 0 11184810 \n"
              "0.100000 0.000000 0.000000 \n"
              "0 fac_outlaws Outlaws 0 8947848 \n"
              "0.000000 0.500000 -0.500000 \n"
              "0 fac_kingdom_1 Kingdom_1 0 14540253 \n"
              "0.000000 -0.500000 0.500000 \n"
              "2  Knight  Baron "),
    data_file("quests.txt", "module_quests.py",
              "questsfile version 1\n2\n"
              "qst_deliver Deliver_the_letter 0 Take_it_to_{s1}. \n"
              "\n"
              "qst_escort Escort 1 none \n", [4]),
    data_file("party_templates.txt", "module_party_templates.py",
              "partytemplatesfile version 1\n2\n"
              "pt_bandits Bandits 1 0 1 0 1 2 5 0 -1 -1 -1 -1 -1 \n"
              "pt_patrol Patrol 257 0 2 4 -1 0 3 6 1 -1 -1 -1 -1 \n"),
    data_file("parties.txt", "module_parties.py",
              "partiesfile version 1\n2 2\n"
              " 1 0 0 p_main_party Main_Party 1048576 0 0 2 0 0 0 0 0 "
              "17.000000 52.500000 17.000000 52.500000 17.000000 52.500000 "
              "0.0 1 0 1 0 0 \n0.000000\n"
              " 1 1 1 p_town Town 257 0 1 1 4 4 0 0 0 "
              "-1.550000 -43.000000 -1.550000 -43.000000 -1.550000 -43.000000 "
              "0.0 1 1 10 0 1 \n2.268928\n"),
    data_file("sounds.txt", "module_sounds.py",
              "soundsfile version 3\n2\n click.wav 0\n gong.wav 0\n2\n"
              "snd_click 0 1 0 0 \nsnd_gong 0 1 1 0 \n"),
    data_file("music.txt", "module_music.py",
              "2\ncalm.ogg 0 0\nfight.ogg 256 768\n"),
    data_file("skills.txt", "module_skills.py",
              "2\nskl_trade Trade 0 10 Lowers_prices.\n"
              "skl_leadership Leadership 1 10 More_troops.\n"),
    data_file("meshes.txt", "module_meshes.py",
              "3\n"
              "mesh_pic 0 pic " + MESH_FIELDS + "\n"
              "mesh_load_window 0 load_window " + MESH_FIELDS + "\n"
              "mesh_x-y 0 x_y " + MESH_FIELDS + "\n"),
    data_file("particle_systems.txt", "module_particle_systems.py",
              "particle_systemsfile version 1\n1\n"
              "psys_torch_smoke 0 prt_smoke  20 3.000000 0.500000 -0.050000 "
              "10.000000 0.300000 \n"
              "0.000000 0.500000   1.000000 0.000000\n"
              "0.000000 1.000000   1.000000 1.000000\n"
              "0.000000 1.000000   1.000000 1.000000\n"
              "0.000000 1.000000   1.000000 1.000000\n"
              "0.000000 1.000000   1.000000 3.000000\n"
              "0.000000 0.000000 0.000000   0.000000 0.000000 1.000000   "
              "0.100000 \n"
              "50.000000 0.0 \n"),
    data_file("skins.txt", "module_skins.py",
              "skins_file version 1\n1\n"
              "woman 1\n woman_body woman_calf_l f_handL\n"
              " female_head 1 skinkey_face_width 10 1 -0.500000 0.500000 "
              "Face_Width \n"
              "1\n woman_hair_p \n 0\n\n 1  hair_blonde \n 0 \n"
              " 1  womanface_young 4294967295 1 0  hair_blonde \n"
              " 1  1 snd_woman_die \n skel_human 1.000000 \n0 0\n0\n\n"),
    data_file("actions.txt", "module_animations.py",
              "2\n stand 0 0  1\n"
              "  3.000000 stand_man 0 30 0 0 0.0 0.0 0.0  0.0 \n"
              " unused 0 0  0\n"),
    data_file("info_pages.txt", "module_info_pages.py",
              "infopagesfile version 1\n1\n"
              "ip_morale Morale Morale_is_the_fighting_spirit.\n"),
    data_file("postfx.txt", "module_postfx.py",
              "postfx_paramsfile version 1\n1\n"
              "pfx_default 0 1  0.000000 1.000000 1.000000 1.000000  "
              "1.000000 0.000000 1.000000 1.000000  "
              "1.000000 1.000000 1.000000 0.000000\n"),
    # The town's passages are the exit and the tavern, its chest troop the
    # guard.
    data_file("scenes.txt", "module_scenes.py",
              "scenesfile version 1\n 2\n"
              "scn_town town 0 sh_town bo_town -100.000000 -100.000000 "
              "100.000000 100.000000 -100.000000 0x000000003005cf3a \n"
              "  2  100000  1 \n  1  1 \n outer_terrain_town \n"
              "scn_tavern tavern 256 interior_tavern bo_interior_tavern "
              "-50.000000 -50.000000 50.000000 50.000000 -100.000000 0 \n"
              "  0 \n  0 \n 0 \n"),
]

# Every file of the all-files mode, in the order of its run.
ALL_FILES = BLOCK_FILES + DATA_FILES
ALL_INPUTS = [e.input for e in ALL_FILES]
ALL_MODULES = [e.module for e in ALL_FILES]
DATA_KINDS = {kind.module: kind for kind in module_build.DATA_KINDS}

# Party templates and parties as --names --all writes them: the bare names
# of the troops, factions, templates and the banner icon (with the flags
# above the icon's byte), a quoted party as the AI target; map icon 0 is
# none. Without --names every reference stays its number.
PARTY_TEMPLATES_START = crlf(
    "from header_common import *",
    "from header_parties import *",
    "from ID_factions import *",
    "from ID_troops import *",
    "from ID_map_icons import *",
    "",
    "from morvane_constant import *",
    "",
    "",
    "party_templates = [",
)
PARTY_TEMPLATES = (
    PARTY_TEMPLATES_START
    + crlf('("bandits","Bandits",1,0,1,0,[(1,2,5)]),',
           '("patrol","Patrol",257,0,2,4,[(),(0,3,6,1)]),')
    + CLOSE)
NAMED_PARTY_TEMPLATES = (
    PARTY_TEMPLATES_START
    + crlf('("bandits","Bandits",icon_banner,0,fac_outlaws,0,'
           "[(trp_guard,2,5)]),",
           '("patrol","Patrol",icon_banner|pf_disabled,0,fac_kingdom_1,'
           "courage_4,[(),(trp_player,3,6,pmf_is_prisoner)]),")
    + CLOSE)
NAMED_PARTIES = (
    crlf("from header_common import *",
         "from header_parties import *",
         "from ID_factions import *",
         "from ID_troops import *",
         "from ID_map_icons import *",
         "from ID_party_templates import *",
         "",
         "from morvane_constant import *",
         "",
         "",
         "parties = [",
         '("main_party","Main_Party",pf_limit_members,0,pt_bandits,'
         'fac_kingdom_1,0,ai_bhvr_hold,"main_party",(17.0,52.5),'
         '[(trp_player,1,0)]),',
         '("town","Town",icon_banner|pf_disabled,0,pt_patrol,fac_outlaws,'
         'courage_4,ai_bhvr_hold,"main_party",(-1.55,-43.0),'
         '[(trp_guard,10,pmf_is_prisoner)],130),')
    + CLOSE)

# The ID files that a run with --names --all over every file writes: those
# that its module files import (the troops ID_factions, ID_items and
# ID_scenes; the dialogs ID_troops and ID_party_templates; the scripts and
# tableaus ID_animations; the presentations ID_meshes; the map icons
# ID_sounds; the party templates and parties ID_map_icons; the skins
# ID_particle_systems), one line for each record with a bare name.
ID_FILES = {
    "ID_factions.py": crlf("fac_commoners = 0", "fac_outlaws = 1",
                           "fac_kingdom_1 = 2"),
    "ID_items.py": crlf("itm_sword = 0", "itm_shield = 1", "itm_arrows = 2"),
    "ID_scenes.py": crlf("scn_town = 0", "scn_tavern = 1"),
    "ID_troops.py": crlf("trp_player = 0", "trp_guard = 1"),
    "ID_party_templates.py": crlf("pt_bandits = 0", "pt_patrol = 1"),
    "ID_animations.py": crlf("anim_stand = 0", "anim_unused = 1"),
    "ID_meshes.py": crlf("mesh_pic = 0", "mesh_load_window = 1"),
    "ID_sounds.py": crlf("snd_click = 0", "snd_gong = 1"),
    "ID_map_icons.py": crlf("icon_player = 0", "icon_banner = 1"),
    "ID_particle_systems.py": crlf("psys_torch_smoke = 0"),
}
# Those that the seven alone import.
SEVEN_ID_FILES = ["ID_factions.py", "ID_items.py", "ID_scenes.py",
                  "ID_troops.py", "ID_party_templates.py", "ID_animations.py"]


def skipped(file_name):
    return "未找到" + file_name + "，已跳过\n"


def module_file(entry, names=False):
    """The module file of a block file as bytes, with the operands that the
    names mode names replaced when `names` is set."""
    text = entry.written
    if names:
        for numbered, named in entry.named.items():
            text = text.replace(numbered, named)
    return text.encode()


def loading_part(present, warned=None):
    """The lines of the all-files mode's loading: for each file, its
    loading line with its warnings, or its skip line. The warnings are
    those of ALL_FILES, or where `warned` is given, its lines by file."""
    parts = []
    for entry in ALL_FILES:
        if entry.input in present:
            lines = entry.warned if warned is None else warned[entry.input]
            parts.append(loading(entry.input)
                         + "".join(warning(entry.input, n) for n in lines)
                         + DONE)
        else:
            parts.append(skipped(entry.input))
    return "".join(parts)


def writing_part(present, failed=()):
    return "".join(
        writing(e.progress)
        + (write_failure(e.module) if e.module in failed else DONE)
        for e in ALL_FILES if e.input in present)


def transcript(present, failed=()):
    """A run with --all over the seven's header lines and the files of
    `present`."""
    return (loading_lines(LOADING_ORDER) + loading_part(present)
            + WRITING_LINES + writing_part(present, failed) + CLOSING)


class AllFilesRunTest(MorvaneTest):
    """Runs over folders that hold files of ALL_FILES."""

    def write_folder(self, inputs, folder=None):
        """The seven with their header lines only but for two troops, and
        the given files of ALL_FILES."""
        folder = folder or self.folder
        support.write_mod(folder, HEADERS_ONLY)
        support.write_mod(folder, {"troops.txt": TROOPS_TXT})
        support.write_mod(folder, {e.input: e.text for e in ALL_FILES
                                   if e.input in inputs})

    def assertModules(self, present, folder=None, names=False):
        """The block files' module files as written out above, and each
        data-only file given back token for token by its module file."""
        folder = folder or self.folder
        for entry in BLOCK_FILES:
            if entry.input in present:
                with self.subTest(module=entry.module):
                    self.assertEqual(self.read_output(entry.module, folder),
                                     module_file(entry, names))
        self.assertDataModules([e.module for e in DATA_FILES
                                if e.input in present], folder)

    def assertDataModules(self, modules, folder=None):
        # The block files' inputs here hold faults that the round-trip build
        # cannot read past; the data-only files need none of their records.
        folder = folder or self.folder
        lists = module_build.read_lists(folder, unreadable=[])
        for module in modules:
            with self.subTest(module=module):
                result = module_build.compare_kind(folder, DATA_KINDS[module],
                                                   lists)
                self.assertIsNone(result.difference)
                self.assertEqual(result.notes, [])
                self.assertGreater(result.count, 0)

    def assertIdFilesBind(self, folder=None):
        """Each ID file in reserved/ holds exactly the names that may be
        written bare, each bound to its record."""
        folder = folder or self.folder
        lists = module_build.read_lists(folder, unreadable=[])
        for path in sorted(self.reserved(folder).glob("ID_*.py")):
            with self.subTest(id_file=path.name):
                line, ok = module_build.report_line(folder, path.name, lists)
                self.assertTrue(ok, line)

    def assertIdFiles(self, expected, folder=None):
        for name, text in expected.items():
            with self.subTest(id_file=name):
                self.assertEqual(self.read_output(name, folder),
                                 text.encode())


class AllFilesTest(AllFilesRunTest):
    def test_converts_every_file_after_the_seven(self):
        self.write_folder(ALL_INPUTS)
        run = support.run_morvane(self.folder, ["--all"])
        self.assertEqual(run.out, gbk(transcript(ALL_INPUTS)))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES + ALL_MODULES)
        self.assertModules(ALL_INPUTS)
        self.assertEqual(self.read_output("module_party_templates.py"),
                         PARTY_TEMPLATES.encode())

    def test_a_missing_file_is_skipped_and_its_module_left_alone(self):
        stale = b"stale = 1\r\n"
        cases = [[name] for name in ALL_INPUTS] + [ALL_INPUTS]
        for missing in cases:
            with self.subTest(missing=missing):
                folder = self.new_folder()
                present = [name for name in ALL_INPUTS
                           if name not in missing]
                self.write_folder(present, folder)
                self.reserved(folder).mkdir()
                old = {e.module for e in ALL_FILES if e.input in missing}
                for name in old:
                    (self.reserved(folder) / name).write_bytes(stale)
                run = support.run_morvane(folder, ["--all"])
                self.assertEqual(run.out, gbk(transcript(present)))
                self.assertEqual(run.err, b"")
                self.assertEqual(run.status, 0)
                self.assertReservedHolds(OUTPUT_FILES + ALL_MODULES, folder)
                for name in old:
                    self.assertEqual(self.read_output(name, folder), stale)
                self.assertModules(present, folder)

    def test_a_file_that_cannot_be_written_fails_the_run(self):
        for entry in ALL_FILES:
            with self.subTest(module=entry.module):
                folder = self.new_folder()
                self.write_folder(ALL_INPUTS, folder)
                # A folder that is not empty cannot be replaced by a file.
                blocker = self.reserved(folder) / entry.module
                blocker.mkdir(parents=True)
                (blocker / "x").write_bytes(b"")
                run = support.run_morvane(folder, ["--all"])
                self.assertEqual(run.out,
                                 gbk(transcript(ALL_INPUTS, [entry.module])))
                self.assertEqual(run.status, 1)
                self.assertTrue(blocker.is_dir())
                self.assertModules(
                    [e.input for e in ALL_FILES if e is not entry], folder)

    def test_with_names_operands_and_fields_name_the_records_of_each_file(self):
        # Each file is warned about once: the names mode's reading of its
        # records for their names stays quiet.
        self.write_folder(ALL_INPUTS)
        run = support.run_morvane(self.folder, ["--all", "--names"])
        self.assertEqual(run.out, gbk(transcript(ALL_INPUTS)))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES + ["variables.txt"]
                                 + ALL_MODULES + list(ID_FILES))
        self.assertModules(ALL_INPUTS, names=True)
        self.assertEqual(self.read_output("module_party_templates.py"),
                         NAMED_PARTY_TEMPLATES.encode())
        self.assertEqual(self.read_output("module_parties.py"),
                         NAMED_PARTIES.encode())
        self.assertIdFiles(ID_FILES)
        self.assertIdFilesBind()
        # The options in the other order, with the folder between them.
        other = self.new_folder()
        self.write_folder(ALL_INPUTS, other)
        run = support.run_morvane(self.folder,
                                  ["--names", str(other), "--all"])
        self.assertEqual(run.out, gbk(transcript(ALL_INPUTS)))
        self.assertModules(ALL_INPUTS, other, names=True)

    def test_names_without_all_read_the_other_files_quietly(self):
        # The files of --all are read for their records' names only: no
        # loading line, but their warnings, in the order of the kinds table,
        # after the seven. Skins, info pages and post effects name nothing
        # and are not read. The ID files are those that the seven import.
        self.write_folder(ALL_INPUTS)
        run = support.run_morvane(self.folder, ["--names"])
        warnings = "".join(warning(e.input, n) for e in ALL_FILES
                           for n in e.warned)
        self.assertEqual(run.out, gbk(loading_lines(LOADING_ORDER) + warnings
                                      + WRITING_LINES + CLOSING))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES + ["variables.txt"]
                                 + SEVEN_ID_FILES)
        self.assertIdFiles({name: ID_FILES[name] for name in SEVEN_ID_FILES})
        self.assertIdFilesBind()

    def test_an_id_file_is_written_only_for_a_list_the_run_read(self):
        # Without factions.txt the troops, items, party templates and
        # parties import ID_factions, but there is no list to write it
        # from; their factions stay numbers.
        present = [name for name in ALL_INPUTS if name != "factions.txt"]
        self.write_folder(present)
        run = support.run_morvane(self.folder, ["--names", "--all"])
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(
            OUTPUT_FILES + ["variables.txt"]
            + [e.module for e in ALL_FILES if e.input in present]
            + [name for name in ID_FILES if name != "ID_factions.py"])
        self.assertIn(b'("bandits","Bandits",icon_banner,0,1,0,',
                      self.read_output("module_party_templates.py"))
        self.assertDataModules([e.module for e in DATA_FILES
                                if e.input in present])
        self.assertIdFilesBind()


# A faction, a troop and a map icon whose ids another record of their list
# shares but for case, and ids with capitals: a build generation that
# lower-cases its ID files binds such a bare name to another record than
# one that keeps the case, so the references stay numbers and the ID files
# leave them out.
CASE_FILES = {
    "troops.txt": troops_txt("trp_guard", "trp_Guard", "trp_recruit"),
    "factions.txt": (
        "factionsfile version 1\n4\n"
        "fac_kingdom Kingdom 0 0 \n0.000000 0.000000 0.000000 0.000000 \n"
        "0 fac_Kingdom Kingdom 0 0 \n0.000000 0.000000 0.000000 0.000000 \n"
        "0 fac_Rebels Rebels 0 0 \n0.000000 0.000000 0.000000 0.000000 \n"
        "0 fac_outlaws Outlaws 0 0 \n0.000000 0.000000 0.000000 0.000000 \n"
        "0"),
    "map_icons.txt": (
        "map_icons_file version 1\n3\n"
        "player 0 player 0.150000 0 0.150000 0.173000 0.000000 0\n\n\n"
        "Town 0 map_town 0.350000 0 0 0 0 0\n\n\n"
        "camp 0 map_camp 0.350000 0 0 0 0 0\n\n\n"),
    # Template a: icon 1 (Town), faction 0, troops 0 and 1; b: icon 2 with
    # flag 256, faction 2, troop 2; c: faction 3.
    "party_templates.txt": (
        "partytemplatesfile version 1\n3\n"
        "pt_a A 1 0 0 0 0 1 2 0 1 1 2 0 -1 -1 -1 -1 \n"
        "pt_b B 258 0 2 0 2 3 4 0 -1 -1 -1 -1 -1 \n"
        "pt_c C 0 0 3 0 -1 -1 -1 -1 -1 -1 \n"),
}
CASE_PARTY_TEMPLATES = (
    PARTY_TEMPLATES_START
    + crlf('("a","A",1,0,0,0,[(0,1,2),(1,1,2)]),',
           '("b","B",icon_camp|pf_disabled,0,2,0,[(trp_recruit,3,4)]),',
           '("c","C",0,0,fac_outlaws,0,[]),')
    + CLOSE)
CASE_ID_FILES = {
    "ID_factions.py": crlf("fac_outlaws = 3"),
    "ID_troops.py": crlf("trp_recruit = 2"),
    "ID_map_icons.py": crlf("icon_player = 0", "icon_camp = 2"),
    "ID_party_templates.py": crlf("pt_a = 0", "pt_b = 1", "pt_c = 2"),
}


class BareNameTest(AllFilesRunTest):
    def test_ids_shared_but_for_case_or_with_capitals_stay_numbers(self):
        support.write_mod(self.folder, HEADERS_ONLY)
        support.write_mod(self.folder, CASE_FILES)
        run = support.run_morvane(self.folder, ["--names", "--all"])
        self.assertEqual(run.status, 0)
        self.assertEqual(run.err, b"")
        self.assertEqual(self.read_output("module_party_templates.py"),
                         CASE_PARTY_TEMPLATES.encode())
        # Only the lists that a written file imports and the run read: no
        # ID_items, ID_scenes, ID_animations or ID_sounds.
        self.assertReservedHolds(
            OUTPUT_FILES + ["variables.txt", "module_factions.py",
                            "module_map_icons.py", "module_party_templates.py"]
            + list(CASE_ID_FILES))
        self.assertIdFiles(CASE_ID_FILES)
        self.assertEqual(module_build.compare_folder(self.folder), [])

# The six block files of examples/sample_mod, by input file: the lines that
# get the warning, and the module file that --all writes. Scripts 0 and 2
# are game_start and get_troop_wealth, troop 1 the Swadian recruit; operand
# words as in BLOCK_FILES, and a variable 2<<56, a script 13<<56, a troop
# 5<<56, a sound 16<<56, a mesh 20<<56, each plus the index. The town's
# offsets are the integers 0 0 0: the short form, without triggers.
SampleFile = namedtuple("SampleFile", "warned written")

SAMPLE_FILES = {
    "simple_triggers.txt": SampleFile(
        [],
        SIMPLE_TRIGGERS_START
        + crlf("(1.000000,",
               "\t[",
               "\t\t(map_free),",
               '\t\t(call_script,"script_game_start",65536),',
               "\t]),",
               "(-5.000000,",
               "\t[]),",
               "(24.000000,",
               "\t[",
               "\t\t(try_begin),",
               "\t\t\t(eq,VAR+0,1),",
               "\t\t(try_end),",
               "\t]),")
        + CLOSE),
    # Line 7 is a blank line more than the two that end a record.
    "presentations.txt": SampleFile(
        [7],
        PRESENTATIONS_START
        + crlf('("game_credits",1,1,[',
               "(-60.000000,",
               "\t[",
               "\t\t(create_mesh_overlay,reg0,MESH+2),",
               "\t\t(start_presentation,PRESENTATION+2),",
               "\t\t(presentation_set_duration,999999),",
               "\t]),",
               "]),",
               '("game_profile",3,0,[]),',
               '("battle",0,0,[',
               "(-60.000000,",
               "\t[",
               "\t\t(presentation_set_duration,999999),",
               "\t]),",
               "(-61.000000,",
               "\t[]),",
               "]),")
        + CLOSE),
    # The old gate's flags hold no hit points, and it says 200 (line 13).
    "scene_props.txt": SampleFile(
        [13],
        SCENE_PROPS_START
        + crlf('("invalid_object",0,"question_mark","0",[]),',
               '("barrel",42041344,"barrel","bo_barrel",[',
               "(-43.000000,",
               "\t[",
               '\t\t(store_trigger_param_1,":local_0"),',
               '\t\t(prop_instance_play_sound,":local_0",SOUND+3),',
               "\t\t(spawn_scene_prop,SCENE_PROP+2),",
               "\t]),",
               "]),",
               '("barrel_debris",0,"barrel_debris","0",[]),',
               '("gate_old",98304,"gate_old","bo_gate_old",[',
               "(-40.000000,",
               "\t[]),",
               "(-42.000000,",
               "\t[",
               '\t\t(store_trigger_param_1,":local_0"),',
               '\t\t(prop_instance_play_sound,":local_0",SOUND+1),',
               "\t]),",
               "]),")
        + CLOSE),
    "item_kinds1.txt": SampleFile(
        [],
        ITEMS_START
        + crlf('["no_item","INVALID_ITEM",[("invalid_item",0)],0,0,1,'
               + stats("0.000000", 100, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       "0,cut", "0,cut") + ",0],",
               '["tutorial_sword","Sword",[("long_sword",0)],8454145,0,100,'
               + stats("1.500000", 100, 0, 0, 0, 0, 0, 103, 0, 95, 0,
                       "0,cut", "28,cut") + ",0],",
               '["round_shield","Round_Shield",[("shield_round_a",0)],'
               "8388616,0,120,"
               + stats("2.000000", 80, 0, 0, 0, 0, 360, 96, 0, 40, 0,
                       "0,cut", "0,cut") + ",0,[",
               "(-50.000000,",
               "\t[",
               '\t\t(store_trigger_param_1,":local_0"),',
               "\t]),",
               "],[1,3]],",
               '["arrows","Arrows",[("arrow",0),("arrow_b",16777216)],3,0,72,'
               + stats("3.000000", 100, 0, 0, 0, 0, 0, 0, 0, 95, 30,
                       "0,cut", "25,pierce") + ",0,[",
               "(-51.000000,",
               "\t[",
               '\t\t(store_trigger_param_1,":local_0"),',
               "\t]),",
               "],[]],")
        + CLOSE),
    "tableau_materials.txt": SampleFile(
        [],
        TABLEAU_MATERIALS_START
        + crlf('("troop_note_alpha_mask",0,"mat_troop_portrait_mask",1024,'
               "1024,0,0,400,400,",
               "\t[",
               '\t\t(store_script_param,":local_0",1),',
               "\t\t(cur_tableau_set_background_color,8947848),",
               "\t\t(cur_tableau_set_ambient_light,10,11,15),",
               "\t\t(cur_tableau_render_as_alpha_mask),",
               '\t\t(call_script,"script_get_troop_wealth",":local_0"),',
               "\t]),",
               '("party_window",0,"party_window_material",256,256,-1,-1,101,'
               "101,",
               "\t[]),",
               '("troop_note_color",0,"mat_troop_portrait_color",1024,1024,'
               "0,0,400,400,",
               "\t[",
               '\t\t(store_script_param_1,":local_0"),',
               '\t\t(cur_tableau_add_troop,"trp_swadian_recruit",":local_0",'
               "0,0),",
               '\t\t(cur_tableau_add_tableau_mesh,TABLEAU+0,":local_0",0),',
               '\t\t(call_script,"script_get_troop_wealth",":local_0"),',
               "\t]),")
        + CLOSE),
    "map_icons.txt": SampleFile(
        [],
        MAP_ICONS_START
        + crlf('("player",0,"player",0.150000,2,0.150000,0.173000,0.000000,'
               "[]),",
               '("town",1,"map_town_a",0.350000,0),',
               '("banner_01",0,"map_flag_01",0.300000,0,0.000000,0.000000,'
               "0.000000,[",
               "(-70.000000,",
               "\t[",
               '\t\t(store_trigger_param_1,":local_0"),',
               '\t\t(cur_map_icon_set_tableau_material,TABLEAU+0,":local_0"),',
               "\t]),",
               "]),")
        + CLOSE),
}


class SampleTest(AllFilesRunTest):
    """The sample holds all twenty files of the all-files mode."""

    def assertSevenAsEver(self):
        for name, data in expected.FILES.items():
            with self.subTest(file=name):
                self.assertEqual(self.read_output(name), data)

    def test_without_all_the_run_is_what_it_was(self):
        support.copy_sample(self.folder)
        run = support.run_morvane(self.folder)
        self.assertEqual(run.out, gbk(expected.TRANSCRIPT))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES)
        self.assertSevenAsEver()

    def test_with_all_the_twenty_follow_the_seven(self):
        # The seven's files, the constants module among them, are as
        # without --all: the sample uses no register above 63 but 65.
        support.copy_sample(self.folder)
        run = support.run_morvane(self.folder, ["--all"])
        warned = {e.input: [] for e in DATA_FILES}
        warned.update({name: f.warned for name, f in SAMPLE_FILES.items()})
        self.assertEqual(run.out, gbk(
            expected.LOADING + loading_part(ALL_INPUTS, warned)
            + expected.DECODING + "".join(expected.WRITING)
            + writing_part(ALL_INPUTS) + CLOSING))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES + ALL_MODULES)
        self.assertSevenAsEver()
        for entry in BLOCK_FILES:
            with self.subTest(module=entry.module):
                self.assertEqual(self.read_output(entry.module),
                                 SAMPLE_FILES[entry.input].written.encode())
        self.assertDataModules([e.module for e in DATA_FILES])


if __name__ == "__main__":
    support.main()
