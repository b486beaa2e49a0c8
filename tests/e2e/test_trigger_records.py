"""With --all, presentations.txt, scene_props.txt and map_icons.txt become
module files after the seven; with --names as well, presentation meshes
and map-icon sounds are the bare names of meshes.txt and sounds.txt wherever
a module build gives the index back, 0 (none) and the rest staying numbers,
and flags and event intervals are words. Every module file compiles back to
the numbers it was read from."""

import sys
from pathlib import Path

import support
from support import (DONE, HEADERS_ONLY, MAP_ICONS_START, PRESENTATIONS_START,
                     SCENE_PROPS_START, MorvaneTest, crlf, loading, writing)

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
import module_build  # noqa: E402
import module_checker  # noqa: E402


def tagged(tag, index):
    return str(tag << 56 | index)


SCENE_PROP, SOUND, PRESENTATION = 15, 16, 21

MESH_FIELDS = "0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 " \
              "1.000000 1.000000 1.000000"

FILES = dict(HEADERS_ONLY)
FILES.update({
    # mesh_Window is named like mesh_window, which comes first.
    "meshes.txt": "4\n" + "".join(
        "%s 0 %s %s\n" % (id_, resource, MESH_FIELDS)
        for id_, resource in (("mesh_pic", "pic"), ("mesh_window", "window"),
                              ("mesh_Window", "window_2"),
                              ("mesh_3d", "three_d"))),
    # snd_x-y is no Python name.
    "sounds.txt": ("soundsfile version 3\n2\n click.wav 0\n gong.wav 0\n3\n"
                   "snd_click 0 1 0 0 \nsnd_gong 0 1 1 0 \nsnd_x-y 0 1 1 0 \n"),
    "presentations.txt": (
        "presentationsfile version 1\n 5\n"
        "prsnt_credits 1 1 1\n"
        "-60.000000  1 900 1 %s \n\n\n"
        "prsnt_menu 0 2 0\n\n\n"
        "prsnt_battle 2 0 0\n\n\n"
        "prsnt_map 0 7 0\n\n\n"
        "prsnt_loading 0 3 0\n\n\n" % tagged(PRESENTATION, 2)),
    "scene_props.txt": (
        "scene_propsfile version 1\n 2\n"
        "spr_a 0 0 a_mesh bo_a 1\n"
        "-43.000000  1 1974 1 %s \n\n\n"
        "spr_b 0 0 b_mesh 0 0\n\n\n" % tagged(SCENE_PROP, 1)),
    "map_icons.txt": (
        "map_icons_file version 1\n3\n"
        "player 0 player 0.150000 1 0.150000 0.173000 0.000000 0\n\n\n"
        "town 1 map_town 0.350000 0 0 0 0 0\n\n\n"
        "camp 0 map_camp 0.300000 2 0.000000 0.000000 0.000000 1\n"
        "-70.000000  1 600 2 %s 0 \n\n\n" % tagged(SOUND, 1)),
})

# The three files in the order --all converts them.
INPUTS = ["presentations.txt", "scene_props.txt", "map_icons.txt"]
MODULES = ["module_presentations.py", "module_scene_props.py",
           "module_map_icons.py"]


def presentations_file(credits_mesh, presentation, loading_mesh,
                       words=False):
    read_only, manual_end_only, load = (
        ("prsntf_read_only", "prsntf_manual_end_only",
         "ti_on_presentation_load") if words else ("1", "2", "-60.000000"))
    return (PRESENTATIONS_START
            + crlf('("credits",%s,%s,[' % (read_only, credits_mesh),
                   "(%s," % load,
                   "\t[",
                   "\t\t(start_presentation,%s)," % presentation,
                   "\t]),",
                   "]),",
                   '("menu",0,2,[]),',
                   '("battle",%s,0,[]),' % manual_end_only,
                   '("map",0,7,[]),',
                   '("loading",0,%s,[]),' % loading_mesh,
                   "]"))


def scene_props_file(scene_prop, words=False):
    destroy = "ti_on_scene_prop_destroy" if words else "-43.000000"
    return (SCENE_PROPS_START
            + crlf('("a",0,"a_mesh","bo_a",[',
                   "(%s," % destroy,
                   "\t[",
                   "\t\t(spawn_scene_prop,%s)," % scene_prop,
                   "\t]),",
                   "]),",
                   '("b",0,"b_mesh","0",[]),',
                   "]"))


def map_icons_file(player_sound, sound, words=False):
    no_shadow, init = (("mcn_no_shadow", "ti_on_init_map_icon") if words
                       else ("1", "-70.000000"))
    return (MAP_ICONS_START
            + crlf('("player",0,"player",0.150000,%s,0.150000,0.173000,'
                   "0.000000,[])," % player_sound,
                   '("town",%s,"map_town",0.350000,0),' % no_shadow,
                   '("camp",0,"map_camp",0.300000,2,0.000000,0.000000,'
                   "0.000000,[",
                   "(%s," % init,
                   "\t[",
                   "\t\t(play_sound,%s,0)," % sound,
                   "\t]),",
                   "]),",
                   "]"))


class TriggerRecordFilesTest(MorvaneTest):
    def setUp(self):
        super().setUp()
        support.write_mod(self.folder, FILES)

    def assertInOrder(self, text, parts):
        """Each part occurs in `text`, each after the one before it."""
        position = 0
        for part in parts:
            found = text.find(part, position)
            self.assertNotEqual(found, -1, part)
            position = found + len(part)

    def test_all_converts_the_three_after_the_seven(self):
        run = support.run_morvane(self.folder, ["--all"])
        self.assertEqual(run.status, 0)
        self.assertEqual(run.err, b"")
        out = run.out.decode("gbk")
        self.assertInOrder(
            out, [loading("strings.txt") + DONE]
            + [loading(name) + DONE for name in INPUTS]
            + [writing("module_strings.py") + DONE]
            + [writing(name) + DONE for name in MODULES])
        self.assertEqual(self.read_output("module_presentations.py"),
                         presentations_file(1, "PRESENTATION+2", 3).encode())
        self.assertEqual(self.read_output("module_scene_props.py"),
                         scene_props_file("SCENE_PROP+1").encode())
        self.assertEqual(self.read_output("module_map_icons.py"),
                         map_icons_file(1, "SOUND+1").encode())
        for name in MODULES:
            self.assertEqual(module_checker.check_source(
                self.read_output(name), name), [], name)

    def test_names_where_a_build_gives_the_index_back(self):
        run = support.run_morvane(self.folder, ["--all", "--names"])
        self.assertEqual(run.status, 0, support.shown(run))
        self.assertEqual(run.err, b"")
        expected = {
            # mesh_window shares its id ignoring case with mesh_Window: a
            # number, which every build generation gives back.
            "module_presentations.py": (
                presentations_file(1, '"prsnt_battle"', "mesh_3d", True),
                {"mesh_3d"}),
            "module_scene_props.py": (scene_props_file('"spr_b"', True),
                                      set()),
            "module_map_icons.py": (
                map_icons_file("snd_gong", '"snd_gong"', True), {"snd_gong"}),
        }
        for name, (text, bare_names) in expected.items():
            with self.subTest(file=name):
                data = self.read_output(name)
                self.assertEqual(data, text.encode())
                self.assertEqual(module_checker.check_source(
                    data, name, extra_names=bare_names), [])

    def test_both_modes_round_trip_to_the_numbers_read(self):
        for args in (["--all"], ["--all", "--names"]):
            with self.subTest(args=args):
                support.run_morvane(self.folder, args)
                self.assertEqual(module_build.compare_folder(self.folder), [])
                for name in MODULES:
                    line, ok = module_build.report_line(
                        self.folder, name, module_build.read_lists(self.folder))
                    self.assertTrue(ok and ": ok (" in line, line)

    def test_without_all_the_three_are_not_read(self):
        run = support.run_morvane(self.folder)
        self.assertEqual(run.status, 0)
        for name in INPUTS:
            self.assertNotIn(name.encode("gbk"), run.out)
        for name in MODULES:
            self.assertFalse((self.reserved() / name).exists(), name)


if __name__ == "__main__":
    support.main()
