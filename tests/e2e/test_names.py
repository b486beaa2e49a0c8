"""The names mode: operands, troops' factions and items by the names that
the modification's own list files define, wherever a module build turns the
name back into the same index, and numbered everywhere else; flag fields as
words; the copy of variables.txt. Without --names the same folder converts
as ever."""

import sys
from pathlib import Path

import support
from support import (DIALOGS_START, HEADERS_ONLY, ITEMS_START, SCRIPT_BANNER,
                     SCRIPTS_START, TROOP_BANNER, TROOPS_START, MorvaneTest,
                     crlf)

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
import module_build  # noqa: E402
import module_checker  # noqa: E402


def tagged(tag, index):
    return str(tag << 56 | index)


VAR, ITEM, TROOP, FACTION, QUEST, SCRIPT = 2, 4, 5, 6, 7, 13
MICON, QSTR, MUSIC, TABLEAU, ACTION = 18, 22, 23, 24, 25

# Each operand with what it is written as, without and with --names.
OPERANDS = [
    (VAR, 0, "VAR+0", '"$g_a"'),
    (VAR, 1, "VAR+1", '"$g_b"'),
    (VAR, 2, "VAR+2", "VAR+2"),  # the same name as entry 0
    (VAR, 3, "VAR+3", "VAR+3"),  # an entry that a build appends itself
    (VAR, 9, "VAR+9", "VAR+9"),  # past the list
    (ITEM, 0, "ITEM+0", '"itm_sword"'),
    (ITEM, 1, "ITEM+1", "ITEM+1"),  # itm_Sword: the build would find 0
    # An id without its prefix: the module file writes it whole, and the
    # build gives it the prefix.
    (ITEM, 2, "ITEM+2", '"itm_sword_two"'),
    (ITEM, 3, "ITEM+3", '"itm_axe"'),
    (ITEM, 7, "ITEM+7", "ITEM+7"),  # past the list
    (FACTION, 1, "FACTION+1", '"fac_b"'),
    (QUEST, 0, "QUEST+0", "QUEST+0"),  # no quests.txt
    (QSTR, 0, "QSTR+0", '"@Hello there"'),
    (QSTR, 1, "QSTR+1", '"@say \\"hi\\""'),
    (QSTR, 2, "QSTR+2", "QSTR+2"),  # the same text as entry 0
    (MICON, 0, "MICON+0", '"icon_player"'),
    (ACTION, 0, "ACTION+0", '"anim_stand"'),
    (MUSIC, 0, "MUSIC+0", '"track_calm"'),  # the id its file name gives
    (TABLEAU, 0, "TABLEAU+0", '"tableau_banner"'),
    (SCRIPT, 0, '"script_names_test"', '"script_names_test"'),
    (TROOP, 0, '"trp_a"', '"trp_a"'),
    (TROOP, 1, '"trp_A"', "TROOP+1"),  # the build would find troop 0
]

SCRIPTS_TXT = (
    "scriptsfile version 1\n1\nnames_test -1\n %d %s \n"
    % (len(OPERANDS), " ".join("2133 2 %s 0" % tagged(tag, index)
                               for tag, index, _, _ in OPERANDS)))

TROOP_LINES = (
    "  0 0 3 16777216 1 0 \n"  # item 0, (itm_axe,1), item 1 as numbers
    "  1 2 3 4 5\n"
    "  1 2 3 4 5 6 7\n"
    "  0 0 0 0 0 0\n"
    "  0 0 0 0 0 0 0 0\n"
)
# trp_a: tf_hero, scene 1 at entry point 1; trp_A: skin 2.
TROOPS_TXT = (
    "troopsfile version 2\n2 \n"
    "trp_a A As 0 16 65537 0 1 0 0\n" + TROOP_LINES
    + "trp_A B Bs 0 2 0 0 2 0 0\n" + TROOP_LINES)

# A skin whose lists are empty, after its id.
PLAIN_SKIN = (" 0\n b c h\n hd 0 \n0\n\n 0\n\n 0 \n 0 \n 0 \n 0 \n"
              " sk 1.000000 \n0 0\n0\n\n")
SKINS_TXT = "skins_file version 1\n3\n" + "".join(
    id_ + PLAIN_SKIN for id_ in ("man", "woman", "orc"))

SCENES_TXT = "scenesfile version 1\n 2\n" + "".join(
    "scn_%s %s 0 none none 0.000000 0.000000 100.000000 100.000000 "
    "-0.500000 0 \n  0 \n  0 \n 0 \n" % (id_, id_)
    for id_ in ("random", "town"))

ITEM_FIELDS = "1 0 100 0 1.000000 100 0 0 0 0 0 95 0 0 0 0 0"
# The sword's factions: fac_a, fac_b, one whose id is no Python name, and
# one past the list.
ITEMS_TXT = "itemsfile version 3\n4\n" + "".join(
    " %s %s %s 1  mesh 0  %s\n%s0\n\n" % (id_, name, name, ITEM_FIELDS, factions)
    for id_, name, factions in (("itm_sword", "Sword", " 4\n 0 1 2 5\n"),
                                ("itm_Sword", "Sword2", " 0\n"),
                                ("sword_two", "Sword3", " 0\n"),
                                ("itm_axe", "Axe", " 0\n")))

FACTIONS_TXT = (
    "factionsfile version 1\n3\n"
    "fac_a A 0 11184810 \n0.000000 0.000000 0.000000 \n"
    "0 fac_b B 0 11184810 \n0.000000 0.000000 0.000000 \n"
    "0 fac_x);__import__('os') X 0 11184810 \n0.000000 0.000000 0.000000 \n0")

FILES = dict(HEADERS_ONLY)
FILES.update({
    "scripts.txt": SCRIPTS_TXT,
    "troops.txt": TROOPS_TXT,
    # A line of nothing but a vertical tab and a form feed, as a build
    # strips them, is no entry: g_b is entry 1.
    "variables.txt": "g_a\r\n\r\n\x0b\x0c\r\ng_b\r\n  g_a  \r\n$g_c\r\n",
    "item_kinds1.txt": ITEMS_TXT,
    "factions.txt": FACTIONS_TXT,
    "quick_strings.txt": ("3\nqstr_Hello_there Hello_there\n"
                          'qstr_say_hi say_"hi"\n'
                          "qstr_Hello_there2 Hello_there\n"),
    "map_icons.txt": ("map_icons_file version 1\n1\n"
                      "player 0 player 0.150000 0 0.000000 0.000000 0.000000 0"
                      "\n\n\n"),
    "actions.txt": "1\n stand 0 0  1\n  1.000000 stand 0 10 0 0 0.0 0.0 0.0 0.0\n",
    "music.txt": "1\ncalm.ogg 0 0\n",
    "tableau_materials.txt": "1\ntab_banner 0 mat 128 128 0 0 100 100  0 \n",
    "skins.txt": SKINS_TXT,
    "scenes.txt": SCENES_TXT,
})

# module_troops.py's imports with --names: the constants module's too.
NAMES_TROOPS_START = TROOPS_START.replace(
    crlf("from ID_scenes import *", "", ""),
    crlf("from ID_scenes import *", "", "from morvane_constant import *", "",
         ""))


def scripts_file(column):
    return (SCRIPTS_START + SCRIPT_BANNER + crlf('  ("names_test",', "\t[")
            + "".join(crlf("\t\t(assign,%s,0)," % operand[column])
                      for operand in OPERANDS)
            + crlf("\t]),", "]"))


def troops_file(first_faction, second_faction, items, names=False):
    troop = (
        crlf(items,
             "  (1)|(2<<8)|(3<<16)|(4<<24)|level(5),wp_one_handed(1)|"
             "wp_two_handed(2)|wp_polearm(3)|wp_archery(4)|wp_crossbow(5)|"
             "wp_throwing(6)|wp_firearm(7),",
             "  (0)|(0<<32)|(0<<64)|(0<<96)|(0<<128)|(0<<160),",
             "  0x" + "0" * 64 + "],"))
    # The flags and the site of each troop, as words with --names.
    first, second = (("tf_hero,scn_town|entry(1)", "tf_orc,0") if names
                     else ("16,65537", "2,0"))
    return ((NAMES_TROOPS_START if names else TROOPS_START)
            + TROOP_BANNER
            + crlf('  ["a","A","As",%s,0,%s,' % (first, first_faction))
            + troop
            + TROOP_BANNER
            + crlf('  ["A","B","Bs",%s,0,%s,' % (second, second_faction))
            + troop + crlf("]", ""))


def items_file(sword_factions, names=False):
    stats = ("weight(1.000000)|abundance(100)|head_armor(0)|body_armor(0)|"
             "leg_armor(0)|difficulty(0)|hit_points(0)|spd_rtng(95)|"
             "shoot_speed(0)|weapon_length(0)|max_ammo(0)|"
             "thrust_damage(0,cut)|swing_damage(0,cut)")
    # The flags and the modifiers, as words with --names.
    flags, modifiers = ("itp_type_horse", "imodbits_none") if names else (1, 0)
    item = ('["%%s","%%s",[("mesh",0)],%s,0,100,%s,%s%%s],'
            % (flags, stats, modifiers))
    return ITEMS_START + crlf(
        item % ("sword", "Sword", ",[],[%s]" % sword_factions),
        item % ("Sword", "Sword2", ""),
        item % ("sword_two", "Sword3", ""),
        item % ("axe", "Axe", ""),
        "]")


class NamesModeTest(MorvaneTest):
    def setUp(self):
        super().setUp()
        support.write_mod(self.folder, FILES)

    def test_without_names_every_operand_keeps_its_form(self):
        run = support.run_morvane(self.folder)
        self.assertEqual(run.status, 0)
        self.assertEqual(self.read_output("module_scripts.py"),
                         scripts_file(2).encode())
        self.assertEqual(self.read_output("module_troops.py"),
                         troops_file(1, 2, "  [0,(3,1),1],").encode())
        self.assertFalse((self.reserved() / "variables.txt").exists())

    def test_names_where_a_build_gives_the_index_back(self):
        run = support.run_morvane(self.folder, ["--names"])
        self.assertEqual(run.status, 0)
        self.assertEqual(run.err, b"")
        self.assertEqual(self.read_output("module_scripts.py"),
                         scripts_file(3).encode())
        # The third faction's id is not a Python name: its number stays.
        # Item 0, itm_sword, shares its id ignoring case with item 1: its
        # number stays, since build generations bind such a bare name apart.
        troops = self.read_output("module_troops.py")
        self.assertEqual(troops, troops_file(
            "fac_b", 2, "  [0,(itm_axe,imod_cracked),1],", True).encode())
        self.assertEqual(module_checker.check_source(
            troops, "module_troops.py",
            extra_names={"fac_b", "itm_axe", "scn_town", "tf_orc"}), [])
        self.assertEqual(self.read_output("variables.txt"),
                         FILES["variables.txt"].encode())
        # The dialogs file is the same in both modes.
        self.assertEqual(self.read_output("module_dialogs.py"),
                         (DIALOGS_START + crlf("]")).encode())

    def test_all_files_write_item_factions_by_their_names(self):
        run = support.run_morvane(self.folder, ["--all"])
        self.assertEqual(run.status, 0)
        self.assertEqual(self.read_output("module_items.py"),
                         items_file("0,1,2,5").encode())
        run = support.run_morvane(self.folder, ["--all", "--names"])
        self.assertEqual(run.status, 0)
        self.assertEqual(run.err, b"")
        # The third faction's id is not a Python name, the fourth is past
        # the list: their numbers stay.
        items = self.read_output("module_items.py")
        self.assertEqual(items, items_file("fac_a,fac_b,2,5", True).encode())
        self.assertEqual(module_checker.check_source(
            items, "module_items.py", extra_names={"fac_a", "fac_b"}), [])

    def test_names_round_trip_to_the_numbers_read(self):
        support.run_morvane(self.folder, ["--names"])
        self.assertEqual(module_build.compare_folder(self.folder), [])

    def test_a_variables_copy_that_cannot_be_written_fails_the_run(self):
        self.reserved().mkdir()
        (self.reserved() / "variables.txt").mkdir()
        (self.reserved() / "variables.txt" / "x").write_text("")
        run = support.run_morvane(self.folder, ["--names"])
        self.assertEqual(run.status, 1)
        self.assertTrue(run.out.endswith(
            support.gbk(support.write_failure("variables.txt")
                        + support.CLOSING)))


if __name__ == "__main__":
    support.main()
