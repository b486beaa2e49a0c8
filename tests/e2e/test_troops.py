"""Where troop blocks begin in troops.txt, and a missing troops.txt."""

import support
from support import (HEADERS_ONLY, HEADERS_ONLY_TRANSCRIPT, TROOP_BANNER,
                     TROOPS_START, MorvaneTest, crlf, gbk, open_failure)

# Blocks indented by 0 to 3 blanks; the one indented by 4 is no block, and
# neither are its five lines. The archer's upgrade, troop 3, is then the
# captain.
TROOPS_TXT = (
    "troopsfile version 2\n"
    "5 \n"
    "trp_guard Guard Guards 0 0 0 0 2 0 0\n"
    "  10 0 -1 0 \n"
    "  5 5 5 5 1\n"
    " 20 20 20 20 20 20 20\n"
    "0 0 0 0 0 0 \n"
    "  0 0 0 0 0 0 0 0 \n"
    "\n"
    " trp_archer Archer Archers 0 0 0 0 2 3 0\n"
    "  11 0 -1 0 \n"
    "  6 6 6 6 2\n"
    " 30 30 30 30 30 30 30\n"
    "1 0 0 0 0 0 \n"
    "  0 0 0 0 0 0 0 0 \n"
    "\n"
    "  trp_scout Scout Scouts 0 0 0 0 2 0 0\n"
    "  12 0 \n"
    "  7 7 7 7 3\n"
    " 40 40 40 40 40 40 40\n"
    "2 0 0 0 0 0 \n"
    "  0 0 0 0 0 0 0 0 \n"
    "\n"
    "    trp_ghost Ghost Ghosts 0 0 0 0 2 0 0\n"
    "  13 0 \n"
    "  8 8 8 8 4\n"
    " 45 45 45 45 45 45 45\n"
    "4 0 0 0 0 0 \n"
    "  0 0 0 0 0 0 0 0 \n"
    "\n"
    "   trp_captain Captain Captains 0 16 0 0 2 0 0\n"
    "  14 16777216 \n"
    "  9 9 9 9 5\n"
    " 50 50 50 50 50 50 50\n"
    "3 0 0 0 0 0 \n"
    "  1 2 0 0 0 0 0 0 \n"
)

ZERO_FACE = "0x" + "0" * 64
NO_SKILLS_BUT = "|(0<<32)|(0<<64)|(0<<96)|(0<<128)|(0<<160)"

MODULE_TROOPS = (
    TROOPS_START
    + TROOP_BANNER + crlf(
        '  ["guard","Guard","Guards",0,0,0,2,',
        "  [10,],",
        "  (5)|(5<<8)|(5<<16)|(5<<24)|level(1),"
        "wp_one_handed(20)|wp_two_handed(20)|wp_polearm(20)|wp_archery(20)|"
        "wp_crossbow(20)|wp_throwing(20)|wp_firearm(20),",
        "  (0)" + NO_SKILLS_BUT + ",",
        "  " + ZERO_FACE + "],")
    + TROOP_BANNER + crlf(
        '  ["archer","Archer","Archers",0,0,0,2,',
        "  [11,],",
        "  (6)|(6<<8)|(6<<16)|(6<<24)|level(2),"
        "wp_one_handed(30)|wp_two_handed(30)|wp_polearm(30)|wp_archery(30)|"
        "wp_crossbow(30)|wp_throwing(30)|wp_firearm(30),",
        "  (1)" + NO_SKILLS_BUT + ",",
        "  " + ZERO_FACE + "],")
    + TROOP_BANNER + crlf(
        '  ["scout","Scout","Scouts",0,0,0,2,',
        "  [12],",
        "  (7)|(7<<8)|(7<<16)|(7<<24)|level(3),"
        "wp_one_handed(40)|wp_two_handed(40)|wp_polearm(40)|wp_archery(40)|"
        "wp_crossbow(40)|wp_throwing(40)|wp_firearm(40),",
        "  (2)" + NO_SKILLS_BUT + ",",
        "  " + ZERO_FACE + "],")
    + TROOP_BANNER + crlf(
        '  ["captain","Captain","Captains",16,0,0,2,',
        "  [(14,1)],",
        "  (9)|(9<<8)|(9<<16)|(9<<24)|level(5),"
        "wp_one_handed(50)|wp_two_handed(50)|wp_polearm(50)|wp_archery(50)|"
        "wp_crossbow(50)|wp_throwing(50)|wp_firearm(50),",
        "  (3)" + NO_SKILLS_BUT + ",",
        "  0x" + "0000000000000001" + "0000000000000002" + "0" * 32 + "],")
    + crlf(
        "]",
        "",
        'upgrade(troops,"archer","captain")')
).encode("ascii")


class TroopsFileTest(MorvaneTest):
    def test_blocks_begin_within_the_first_four_positions(self):
        support.write_mod(self.folder, {**HEADERS_ONLY, "troops.txt": TROOPS_TXT})
        run = support.run_morvane(self.folder)
        self.assertEqual(run.out, gbk(HEADERS_ONLY_TRANSCRIPT))
        self.assertEqual(run.status, 0)
        self.assertEqual(self.read_output("module_troops.py"), MODULE_TROOPS)

    def test_missing_troops_file_ends_the_run_and_keeps_the_old_module(self):
        # Without the check the run would replace a good module_troops.py
        # with an empty list and report success.
        support.write_mod(self.folder, {name: text
                                        for name, text in HEADERS_ONLY.items()
                                        if name != "troops.txt"})
        self.reserved().mkdir()
        (self.reserved() / "module_troops.py").write_bytes(MODULE_TROOPS)
        run = support.run_morvane(self.folder)
        self.assertEqual(run.out, gbk(open_failure("troops.txt")))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 1)
        self.assertReservedHolds(["module_troops.py"])
        self.assertEqual(self.read_output("module_troops.py"), MODULE_TROOPS)

if __name__ == "__main__":
    support.main()
