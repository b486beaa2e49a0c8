"""The all-files mode: with --all the files that hold operation blocks
besides the seven are loaded, decoded and written after them, each in the
order of the kinds table; a missing one is skipped with a line of its own
and changes nothing else. Without --all a run is what it always was."""

from collections import namedtuple

import sample_expected as expected
import support
from support import (CLOSING, DONE, HEADERS_ONLY, ITEMS_START, LOADING_ORDER,
                     MAP_ICONS_START, OUTPUT_FILES, PRESENTATIONS_START,
                     SCENE_PROPS_START, SIMPLE_TRIGGERS_START,
                     TABLEAU_MATERIALS_START, WRITING_LINES, MorvaneTest, crlf,
                     gbk, loading, loading_lines, warning, write_failure,
                     writing)

CLOSE = crlf("]")


def stats(*fields):
    """An item's stats: the 13 calls, in the order of the item's line, with
    the damages already split into damage and type."""
    calls = ("weight", "abundance", "head_armor", "body_armor", "leg_armor",
             "difficulty", "hit_points", "spd_rtng", "shoot_speed",
             "weapon_length", "max_ammo", "thrust_damage", "swing_damage")
    assert len(fields) == len(calls)
    return "|".join("%s(%s)" % pair for pair in zip(calls, fields))


# One file of the all-files mode: its name, the name that its writing
# progress shows, the module file, a small input, the lines of that input
# that get the malformed-line warning, and the module file written from it
# without and with --names.
AllFile = namedtuple(
    "AllFile", "input progress module text warned written named")

MESH_FIELDS = ("0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 "
               "1.000000 1.000000 1.000000")

# The list files that give the bare names of the names mode: meshes for
# presentations, factions for items, sounds for map icons. mesh_x-y is no
# Python name, so its index stays a number.
LIST_FILES = {
    "meshes.txt": ("3\n"
                   "mesh_pic 0 pic " + MESH_FIELDS + "\n"
                   "mesh_load_window 0 load_window " + MESH_FIELDS + "\n"
                   "mesh_x-y 0 x_y " + MESH_FIELDS + "\n"),
    "sounds.txt": ("soundsfile version 3\n2\n click.wav 0\n gong.wav 0\n2\n"
                   "snd_click 0 1 0 0 \nsnd_gong 0 1 1 0 \n"),
    "factions.txt": ("factionsfile version 1\n3\n"
                     "fac_commoners Commoners 0 11184810 \n"
                     "0.000000 0.000000 0.000000 \n"
                     "0 fac_outlaws Outlaws 0 8947848 \n"
                     "0.000000 0.000000 0.000000 \n"
                     "0 fac_kingdom_1 Kingdom_1 0 14540253 \n"
                     "0.000000 0.000000 0.000000 \n"
                     "0"),
}

# Every file of the all-files mode that the program converts, in the order
# of the kinds table. Their inputs refer to each other's records (the names
# mode then names them), and each other's lists are all there. Operand
# words: reg0 is 1<<56, a local 17<<56, an item 4<<56, a scene prop 15<<56,
# a presentation 21<<56, a tableau 24<<56, each plus the index.
ALL_FILES = [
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
    # snd_gong; the banner's trigger sets the cut tableau.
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
               '("banner",0,"map_flag",0.300000,0,0,0,0,[',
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


def skipped(file_name):
    return "未找到" + file_name + "，已跳过\n"


def module_file(entry, names=False):
    """The module file of `entry` as bytes, with the operands that the names
    mode names replaced when `names` is set."""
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
        """The seven with their header lines only, the list files of the
        bare names, and the given files of ALL_FILES."""
        folder = folder or self.folder
        support.write_mod(folder, HEADERS_ONLY)
        support.write_mod(folder, LIST_FILES)
        support.write_mod(folder, {e.input: e.text for e in ALL_FILES
                                   if e.input in inputs})

    def assertModules(self, present, folder=None, names=False):
        for entry in ALL_FILES:
            if entry.input in present:
                with self.subTest(module=entry.module):
                    self.assertEqual(self.read_output(entry.module, folder),
                                     module_file(entry, names))


class AllFilesTest(AllFilesRunTest):
    def test_converts_every_file_after_the_seven(self):
        present = [e.input for e in ALL_FILES]
        self.write_folder(present)
        run = support.run_morvane(self.folder, ["--all"])
        self.assertEqual(run.out, gbk(transcript(present)))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES + [e.module for e in ALL_FILES])
        self.assertModules(present)

    def test_a_missing_file_is_skipped_and_its_module_left_alone(self):
        stale = b"stale = 1\r\n"
        cases = [[e.input] for e in ALL_FILES] + [[e.input for e in ALL_FILES]]
        for missing in cases:
            with self.subTest(missing=missing):
                folder = self.new_folder()
                present = [e.input for e in ALL_FILES
                           if e.input not in missing]
                self.write_folder(present, folder)
                self.reserved(folder).mkdir()
                old = {e.module for e in ALL_FILES if e.input in missing}
                for name in old:
                    (self.reserved(folder) / name).write_bytes(stale)
                run = support.run_morvane(folder, ["--all"])
                self.assertEqual(run.out, gbk(transcript(present)))
                self.assertEqual(run.err, b"")
                self.assertEqual(run.status, 0)
                self.assertReservedHolds(
                    OUTPUT_FILES + [e.module for e in ALL_FILES], folder)
                for name in old:
                    self.assertEqual(self.read_output(name, folder), stale)
                self.assertModules(present, folder)

    def test_a_file_that_cannot_be_written_fails_the_run(self):
        present = [e.input for e in ALL_FILES]
        for entry in ALL_FILES:
            with self.subTest(module=entry.module):
                folder = self.new_folder()
                self.write_folder(present, folder)
                # A folder that is not empty cannot be replaced by a file.
                blocker = self.reserved(folder) / entry.module
                blocker.mkdir(parents=True)
                (blocker / "x").write_bytes(b"")
                run = support.run_morvane(folder, ["--all"])
                self.assertEqual(run.out,
                                 gbk(transcript(present, [entry.module])))
                self.assertEqual(run.status, 1)
                self.assertTrue(blocker.is_dir())
                self.assertModules(
                    [e.input for e in ALL_FILES if e is not entry], folder)

    def test_with_names_operands_name_the_records_of_each_file(self):
        # Each file is warned about once: the list of the names mode that
        # reads it again stays quiet.
        present = [e.input for e in ALL_FILES]
        self.write_folder(present)
        run = support.run_morvane(self.folder, ["--all", "--names"])
        self.assertEqual(run.out, gbk(transcript(present)))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES + ["variables.txt"]
                                 + [e.module for e in ALL_FILES])
        self.assertModules(present, names=True)
        # The options in the other order, with the folder between them.
        other = self.new_folder()
        self.write_folder(present, other)
        run = support.run_morvane(self.folder,
                                  ["--names", str(other), "--all"])
        self.assertEqual(run.out, gbk(transcript(present)))
        self.assertModules(present, other, names=True)


# The six files of examples/sample_mod, by input file: the lines that get
# the warning, and the module file that --all writes. Scripts 0 and 2 are
# game_start and get_troop_wealth, troop 1 the Swadian recruit; operand
# words as in ALL_FILES, and a variable 2<<56, a script 13<<56, a troop
# 5<<56, a sound 16<<56, a mesh 20<<56, each plus the index.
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
               '("town",1,"map_town_a",0.350000,0,0,0,0,[]),',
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
    """The sample holds all six files of the all-files mode."""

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

    def test_with_all_the_six_follow_the_seven(self):
        support.copy_sample(self.folder)
        run = support.run_morvane(self.folder, ["--all"])
        present = [e.input for e in ALL_FILES]
        warned = {name: f.warned for name, f in SAMPLE_FILES.items()}
        self.assertEqual(run.out, gbk(
            expected.LOADING + loading_part(present, warned)
            + expected.DECODING + "".join(expected.WRITING)
            + writing_part(present) + CLOSING))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES + [e.module for e in ALL_FILES])
        self.assertSevenAsEver()
        for entry in ALL_FILES:
            with self.subTest(module=entry.module):
                self.assertEqual(self.read_output(entry.module),
                                 SAMPLE_FILES[entry.input].written.encode())


if __name__ == "__main__":
    support.main()
