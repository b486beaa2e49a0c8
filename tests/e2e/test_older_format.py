"""Troops and dialogs files of the older module system, "version 1" in
their first header line: a troop's first line lacks the trailing value (read
as 0), a dialog line ends after its consequence block (no voice-over). They
convert without a warning into the module files of the same records in
version 2."""

import support
from support import (DIALOG_BANNER, DIALOGS_START, HEADERS_ONLY,
                     HEADERS_ONLY_TRANSCRIPT, TROOP_BANNER, TROOPS_START,
                     MorvaneTest, crlf, gbk)

TROOP_LINES = (
    "  10 0 -1 0 \n"
    "  5 5 5 5 1\n"
    " 20 20 20 20 20 20 20\n"
    "0 0 0 0 0 0 \n"
    "  0 0 0 0 0 0 0 0 \n"
    "\n")
CAPTAIN_LINES = (
    "  14 16777216 \n"
    "  9 9 9 9 5\n"
    " 50 50 50 50 50 50 50\n"
    "3 0 0 0 0 0 \n"
    "  1 2 0 0 0 0 0 0 \n")

TROOPS_V1 = ("troopsfile version 1\n2\n"
             "trp_guard Guard Guards 0 0 0 2 1 0\n" + TROOP_LINES
             + "trp_captain Captain Captains 16 0 0 2 0 0\n" + CAPTAIN_LINES)
TROOPS_V2 = ("troopsfile version 2\n2\n"
             "trp_guard Guard Guards 0 0 0 0 2 1 0\n" + TROOP_LINES
             + "trp_captain Captain Captains 0 16 0 0 2 0 0\n" + CAPTAIN_LINES)

# Version-1 lines end in a blank after the consequence block.
DIALOGS_V1 = ("dialogsfile version 1\n2\n"
              "dlga_start:talk 4095 0 0 Hello 0 1 2133 2 72057594037927937 5 \n"
              "dlga_talk:close_window.1 69631 0 0 Bye 0 0 \n")
DIALOGS_V2 = ("dialogsfile version 2\n2\n"
              "dlga_start:talk 4095 0 0 Hello 0 1 2133 2 72057594037927937 5"
              " NO_VOICEOVER \n"
              "dlga_talk:close_window.1 69631 0 0 Bye 0 0 NO_VOICEOVER \n")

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
        '  ["captain","Captain","Captains",16,0,0,2,',
        "  [(14,1)],",
        "  (9)|(9<<8)|(9<<16)|(9<<24)|level(5),"
        "wp_one_handed(50)|wp_two_handed(50)|wp_polearm(50)|wp_archery(50)|"
        "wp_crossbow(50)|wp_throwing(50)|wp_firearm(50),",
        "  (3)" + NO_SKILLS_BUT + ",",
        "  0x" + "0000000000000001" + "0000000000000002" + "0" * 32 + "],")
    + crlf("]", "", 'upgrade(troops,"guard","captain")')
).encode("ascii")

MODULE_DIALOGS = (
    DIALOGS_START
    + DIALOG_BANNER + crlf(
        '[anyone,"start",',
        "\t[],",
        '    "Hello","talk",',
        "\t[",
        "\t\t(assign,reg1,5),",
        "\t]],")
    + DIALOG_BANNER + crlf(
        '[anyone|plyr,"talk",',
        "\t[],",
        '    "Bye","close_window",',
        "\t[]],")
    + crlf("]")
).encode("ascii")


class OlderFormatTest(MorvaneTest):
    def convert(self, troops, dialogs):
        folder = self.new_folder()
        support.write_mod(folder, {**HEADERS_ONLY, "troops.txt": troops,
                                   "conversation.txt": dialogs})
        run = support.run_morvane(folder)
        self.assertEqual(run.out, gbk(HEADERS_ONLY_TRANSCRIPT))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        return {name: self.read_output(name, folder)
                for name in ("module_troops.py", "module_dialogs.py")}

    def test_version_1_converts_like_the_same_records_in_version_2(self):
        expected = {"module_troops.py": MODULE_TROOPS,
                    "module_dialogs.py": MODULE_DIALOGS}
        self.assertEqual(self.convert(TROOPS_V1, DIALOGS_V1), expected)
        self.assertEqual(self.convert(TROOPS_V2, DIALOGS_V2), expected)

    def test_byte_order_mark_and_cr_lf_header(self):
        self.assertEqual(
            self.convert("\ufeff" + TROOPS_V1.replace("\n", "\r\n"),
                         "\ufeff" + DIALOGS_V1.replace("\n", "\r\r\n")),
            {"module_troops.py": MODULE_TROOPS,
             "module_dialogs.py": MODULE_DIALOGS})


if __name__ == "__main__":
    support.main()
