#!/usr/bin/env python3
"""Hostile input never becomes code.

Runs the built morvane on modifications whose every field holds hostile
bytes (quotes, backslashes, control bytes, CR in mid-line, NUL, non-ASCII
bytes, Python code, huge and negative numbers), on lines of a million tokens
and on lines of 100 MB, and checks every generated file with module_checker:
it must parse and hold nothing but data. A failure names the input.

Usage: hostile_corpus_test.py path/to/morvane
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
import module_checker  # noqa: E402

MORVANE = None  # set from the command line

OUTPUTS = [
    "module_troops.py", "module_game_menus.py", "module_dialogs.py",
    "module_triggers.py", "module_mission_templates.py", "module_scripts.py",
    "module_strings.py", "morvane_constant.py",
]

# A small modification in which every field is a slot @name=default@; the
# default is what the field holds when no payload is placed in it. Record
# numbers in operands point at records that exist (troop 0 and 1, script 0
# and 1, menu 1, mission template 0, string 0).
TEMPLATES = {
    "troops.txt": (
        "troopsfile version 2\n"
        "2\n"
        "trp_@t_id=player@ @t_name=Player@ @t_plural=Players@ @t_trail=0@"
        " @t_flags=136@ @t_scene=0@ @t_reserved=0@ @t_faction=3@ @t_up1=1@"
        " @t_up2=0@\n"
        "  @t_item1=12@ @t_iflags1=0@ @t_item2=45@ @t_iflags2=16777216@"
        " @t_item3=7@\n"
        "  @t_str=4@ @t_agi=5@ @t_int=6@ @t_cha=7@ @t_level=1@\n"
        "  @t_wp1=15@ @t_wp2=16@ @t_wp3=17@ @t_wp4=18@ @t_wp5=19@ @t_wp6=20@"
        " @t_wp7=21@\n"
        "  @t_sk1=0@ @t_sk2=1@ @t_sk3=2@ @t_sk4=3@ @t_sk5=4@ @t_sk6=5@\n"
        "  @t_f1=0@ @t_f2=0@ @t_f3=0@ @t_f4=1@ @t_f5=18446744073709551615@"
        " @t_f6=0@ @t_f7=0@ @t_f8=2@\n"
        "trp_second Second Seconds 0 0 0 0 0 0 0\n"
        "  -1 0\n"
        "  1 2 3 4 5\n"
        "  1 2 3 4 5 6 7\n"
        "  1 2 3 4 5 6\n"
        "  1 2 3 4 5 6 7 8\n"),
    "conversation.txt": (
        "dialogsfile version 2\n"
        "2\n"
        "dlga_@d_in=start@:@d_out=close_window.1@ @d_partner=69631@"
        " @d_skip1=0@ @d_ccount=1@ @d_cop=31@ @d_cn=1@"
        " @d_carg=1224979098644774916@ @d_text=Hello_{s1}@ @d_skip2=0@"
        " @d_qcount=1@ @d_qop=1@ @d_qn=2@ @d_qarg1=936748722493063168@"
        " @d_qarg2=72057594037927936@ @d_voice=vo_hello@\n"
        "dlga_start:close_window.2 4095 0 0 Bye 0 0 NO_VOICEOVER\n"),
    "scripts.txt": (
        "scriptsfile version 1\n"
        " 2\n"
        "@s_name=game_start@ -1\n"
        "@s_count=3@ @s_op1=2133@ @s_n1=2@ @s_a1=144115188075855874@"
        " @s_a2=-1@ @s_op2=4@ @s_n2=0@ @s_op3=3@ @s_n3=1@"
        " @s_a3=360287970189639680@\n"
        "second_script -1\n"
        "-1 2133 2 @s_raw1=7@ 1 @s_raw2=5@ 0\n"),
    "triggers.txt": (
        "triggersfile version 1\n"
        "1\n"
        "@g_check=0.000000@ @g_delay=1.5@ @g_rearm=100000000.000000@"
        "  @g_ccount=1@ @g_cop=31@ @g_cn=1@ @g_carg=144115188075855874@"
        "  @g_qcount=1@ @g_qop=1@ @g_qn=1@ @g_qarg=936748722493063169@\n"),
    "mission_templates.txt": (
        "missionsfile version 1\n"
        " 1\n"
        "mst_@m_id=town@ @m_name=town_default@ @m_flags=4@ @m_type=-1@\n"
        "@m_desc=Default_visit@\n"
        "@m_skip=4@\n"
        "@m_ecount=2@ @m_e1=0@ @m_e2=1@ @m_e3=0@ @m_e4=5@ @m_e5=0@ @m_e6=2@"
        " @m_ex1=7@ @m_ex2=8@\n"
        "1 0 0 0 8 0 1 2\n"
        "@m_tcount=1@\n"
        "@m_tcheck=1.000000@ @m_tdelay=0@ @m_trearm=0@  @m_tccount=1@"
        " @m_tcop=31@ @m_tcn=1@ @m_tcarg=1224979098644774916@"
        "  @m_tqcount=1@ @m_tqop=1@ @m_tqn=1@"
        " @m_tqarg=792633534417207296@\n"),
    "menus.txt": (
        "menusfile version 1\n"
        " 2\n"
        "menu_@n_id=start_game_0@ @n_number=0@ @n_text1=Welcome_{s1}@"
        " @n_text2=none@ @n_bcount=1@ @n_bop=2133@ @n_bn=1@"
        " @n_barg=144115188075855874@\n"
        " mno_@o_id=continue@ @o_ccount=1@ @o_cop=31@ @o_cn=1@ @o_carg=1@"
        " @o_text=Continue...@ @o_qcount=1@ @o_qop=1@ @o_qn=1@"
        " @o_qarg=864691128455135233@ @o_close=door_closing@"
        "  mno_second 0 Second 0 .\n"
        "menu_next 0 Next none 0\n"
        " mno_x 0 X 0 door\n"),
    "strings.txt": (
        "stringsfile version 1\n"
        "2\n"
        "str_@r_id=no_string@ @r_text=NO_STRING@\n"
        "str_second Second_text\n"),
    "variables.txt": "",
}
SLOT = re.compile(r"@([a-z_0-9]+)=([^@]*)@")


def slots_of(template):
    return [m.group(1) for m in SLOT.finditer(template)]


def fill(template, values):
    """The template's bytes with `values` in their slots, defaults elsewhere."""
    out = bytearray()
    position = 0
    for match in SLOT.finditer(template):
        out += template[position:match.start()].encode()
        name, default = match.group(1), match.group(2)
        out += values.get(name, default.encode())
        position = match.end()
    out += template[position:].encode()
    return bytes(out)


def clean_modification(**overrides):
    """Every file of the template with its defaults, or as given."""
    files = {name: fill(text, {}) for name, text in TEMPLATES.items()}
    files.update(overrides)
    return files


# Payloads placed, one at a time, in every field of every file.
PAYLOADS = [
    b'"', b'x"y', b'"),__import__(\'os\').system(\'x\'),("', b"\\", b"x\\",
    b'\\"', b'\\\\"', b"\\x41", b"\\n", b"a\x00b", b"\x00", b"\x01", b"\x7f",
    b"\x1b[31m", b"\x0b", b"\x0c", b"a\tb", b"a\rb", b"\r", b"\rx",
    b"\xff\xfe", b"\xd6\xd0\xce\xc4", "\u4e2d\u6587".encode(), b"\xc0\xaf",
    b"\xed\xa0\x80", b"\xe2\x80\xa8", b"\xc2\x85", b"\xef\xbb\xbf", b"\x85",
    b"__import__('os').system('x')", b"1;import os", b"0)#", b"0]#", b"(",
    b")", b"]", b"#", b"'''", b'"""', b"lambda:0", b"1+1", b"os", b"True",
    b"None", b"0x10", b"1e5", b"1_000", b"0o7", b".5", b"5.", b"1j", b"-",
    b"+", b"--1", b"-1+__import__('os').system('x')", b"007", b"-010", b"00",
    b"08", b"99999999999999999999999999999", b"-99999999999999999999999",
    b"18446744073709551616", b"-9223372036854775809", b"2147483648",
    b"-2147483649", b"4294967295", b"-1", b"+5", b"1.", b"-0.0", b"",
    b"a b", b"mno_x", b"menu_x", b"trp_x", b"mst_x", b"dlga_x:y", b":",
    b"NO_VOICEOVER", b"1224979098644774916", b"360287970189639780",
]


class Run:
    """One run of morvane in a fresh folder: its status, console and files."""

    def __init__(self, files, label):
        self.label = label
        folder = Path(tempfile.mkdtemp(prefix="morvane-hostile-"))
        try:
            for name, data in files.items():
                (folder / name).write_bytes(data)
            env = dict(os.environ)
            # A sanitizer report must not look like the program's own
            # exit status 1.
            env["ASAN_OPTIONS"] = "exitcode=99:" + env.get("ASAN_OPTIONS", "")
            env["UBSAN_OPTIONS"] = ("halt_on_error=1:exitcode=99:" +
                                    env.get("UBSAN_OPTIONS", ""))
            result = subprocess.run([MORVANE], cwd=folder,
                                    stdin=subprocess.DEVNULL,
                                    capture_output=True, env=env, timeout=600)
            self.status = result.returncode
            self.stderr = result.stderr
            self.outputs = {}
            for name in OUTPUTS:
                path = folder / "reserved" / name
                if path.is_file():
                    self.outputs[name] = path.read_bytes()
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def problems(self):
        """Everything wrong with this run, each naming the input."""
        found = []
        if self.status not in (0, 1):
            tail = self.stderr.decode("latin-1")[-2000:]
            found.append(f"{self.label}: exit status {self.status}\n{tail}")
        for name, data in self.outputs.items():
            for problem in module_checker.check_source(data, name)[:5]:
                found.append(f"{self.label}: {name}: {problem}")
        return found


def run_all(cases):
    """Runs (label, files) cases a few at a time; returns the runs."""
    with ThreadPoolExecutor(max_workers=4) as pool:
        return list(pool.map(lambda case: Run(case[1], case[0]), cases))


class HostileCorpus(unittest.TestCase):

    def assertNoProblems(self, runs):
        problems = [p for run in runs for p in run.problems()]
        if problems:
            self.fail("\n".join(problems[:40]) +
                      f"\n({len(problems)} problems in all)")

    def test_every_payload_in_every_field(self):
        # Run k places the payload in field k of every file at once; a run
        # that one file ends early is repeated file by file, so that every
        # field of every file is seen in a written module.
        slots = {name: slots_of(text) for name, text in TEMPLATES.items()}
        widest = max(len(s) for s in slots.values())
        cases = []
        for p, payload in enumerate(PAYLOADS):
            for k in range(widest):
                files = {}
                names = []
                for name, template in TEMPLATES.items():
                    values = {}
                    if k < len(slots[name]):
                        values[slots[name][k]] = payload
                        names.append(slots[name][k])
                    files[name] = fill(template, values)
                cases.append((f"payload {payload!r} in {', '.join(names)}",
                              files, p, k))
        runs = run_all([(label, files) for label, files, _, _ in cases])
        self.assertNoProblems(runs)

        retries = []
        for run, (_, _, p, k) in zip(runs, cases):
            if run.status == 0:
                continue
            for name, template in TEMPLATES.items():
                if k < len(slots[name]):
                    slot = slots[name][k]
                    files = clean_modification(
                        **{name: fill(template, {slot: PAYLOADS[p]})})
                    retries.append((f"payload {PAYLOADS[p]!r} in {slot}",
                                    files))
        retried = run_all(retries)
        self.assertNoProblems(retried)
        written = sum(len(r.outputs) for r in runs + retried)
        print(f"\n  {len(runs)} runs and {len(retried)} single-file runs, "
              f"{written} files checked", file=sys.stderr)
        # Most runs must get as far as writing, or the check saw nothing.
        self.assertGreater(sum(r.status == 0 for r in runs), len(runs) // 2)

    def test_clean_modification_writes_every_file(self):
        run = Run(clean_modification(), "the clean template")
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(sorted(run.outputs), sorted(OUTPUTS))
        self.assertNoProblems([run])


# Inputs that a literal reading of the format's rules would have turned into
# code or into a file that Python rejects, one or more per guarantee. Each
# gives the files that differ from the clean template, the output file that
# shows it, a text that the correct output must hold as one string literal,
# and what the literal reading would have written there instead, which the
# checker must reject.
CODE = b"__import__('os').system('x')"
GUARANTEES = [
    {
        "name": "a backslash is escaped, so it cannot escape the closing quote",
        "files": {"strings.txt": b"stringsfile version 1\n1\n"
                                 b"str_a\\ ,__import__('os').system('x'))#\n"},
        "output": "module_strings.py",
        "literal": "a\\",
        "literal_reading": b"strings = [\r\n"
                           b"\t(\"a\\\",\",__import__('os').system('x'))#\"),"
                           b"\r\n]",
    },
    {
        "name": "a NUL byte is escaped",
        "files": {"strings.txt": b"stringsfile version 1\n1\nstr_n a\x00b\n"},
        "output": "module_strings.py",
        "literal": "a\x00b",
        "literal_reading": b"strings = [\r\n\t(\"n\",\"a\x00b\"),\r\n]",
    },
    {
        "name": "a CR in mid-line is escaped",
        "files": {"conversation.txt":
                  b"dialogsfile version 2\n1\n"
                  b"dlga_start:close_window 4095 0 0 a\rb 0 0 NO_VOICEOVER\n"},
        "output": "module_dialogs.py",
        "literal": "a\rb",
        "literal_reading": b"dialogs = [\r\n[anyone,\"start\",\r\n\t[],\r\n"
                           b"    \"a\rb\",\"close_window\",\r\n\t[]],\r\n]",
    },
    {
        "name": "cutting a string's identifier takes an escaped quote whole",
        "files": {"strings.txt":
                  b"stringsfile version 1\n1\n"
                  b"abc\",__import__('os').system('x'))# text\n"},
        "output": "module_strings.py",
        "literal": ",__import__('os').system('x'))#",
        "literal_reading": b"strings = [\r\n"
                           b"\t(\"\",__import__('os').system('x'))#\","
                           b"\"text\"),\r\n]",
    },
    {
        "name": "cutting a dialog id takes an escaped quote whole",
        "files": {"conversation.txt":
                  b"dialogsfile version 2\n1\n"
                  b"dlga\",__import__('os').system('x'))#:close_window 4095"
                  b" 0 0 text 0 0 NO_VOICEOVER\n"},
        "output": "module_dialogs.py",
        "literal": ",__import__('os').system('x'))#",
        "literal_reading": b"dialogs = [\r\n"
                           b"[anyone,\"\",__import__('os').system('x'))#\",\r\n"
                           b"\t[],\r\n    \"text\",\"close_window\",\r\n"
                           b"\t[]],\r\n]",
    },
    {
        "name": "cutting a menu id takes an escaped quote whole",
        "files": {"menus.txt":
                  b"menusfile version 1\n1\n"
                  b"menu\"+__import__('os').system('x')+\" 0 a b 0\n"
                  b" mno_x 0 X 0 .\n"},
        "output": "module_game_menus.py",
        "literal": "+__import__('os').system('x')+\"",
        "literal_reading": b"game_menus = [\r\n"
                           b"(\"\"+__import__('os').system('x')+\\\"\",0,"
                           b"\r\n\"a\",\r\n\"b\",\r\n\t[],\r\n  [\r\n"
                           b"\t(\"x\",\r\n\t[],\r\n\t\"X\",\r\n\t[]),\r\n"
                           b"  ]),\r\n]\r\n",
    },
    {
        "name": "an interval that is not a number is quoted",
        "files": {"triggers.txt": b"triggersfile version 1\n1\n" + CODE +
                                  b" 0 0 0 0\n"},
        "output": "module_triggers.py",
        "literal": CODE.decode(),
        "literal_reading": b"triggers = [\r\n(" + CODE +
                           b",0,0,\r\n\t[],\r\n\t[]),\r\n]",
    },
    {
        "name": "a mission template's header value that is not a number is "
                "quoted",
        "files": {"mission_templates.txt":
                  b"missionsfile version 1\n1\n"
                  b"mst_a a 0)# 0\nd\n4\n0 0\n"},
        "output": "module_mission_templates.py",
        "literal": "0)#",
        "literal_reading": b"mission_templates = [\r\n(\r\n\"a\",0)#,0,"
                           b"\r\n\"d\",\r\n     [],\r\n     [\r\n    ]\r\n"
                           b"  ),\r\n]",
    },
    {
        "name": "a troop attribute that is not a number is quoted",
        "files": {"troops.txt":
                  b"troopsfile version 2\n1\n"
                  b"trp_a A As 0 0 0 0 0 0 0\n  -1 0\n"
                  b"  4 " + CODE + b" 6 7 1\n  1 2 3 4 5 6 7\n"
                  b"  1 2 3 4 5 6\n  1 2 3 4 5 6 7 8\n"},
        "output": "module_troops.py",
        "literal": CODE.decode(),
        "literal_reading": b"troops = [\r\n  [\"a\",\"A\",\"As\",0,0,0,0,"
                           b"\r\n  [],\r\n  (4)|(" + CODE + b"<<8)|(6<<16)|"
                           b"(7<<24)|level(1),0,\r\n  0,\r\n  0],\r\n]\r\n",
    },
    {
        "name": "an element of a block that is never decoded is quoted",
        "files": {"scripts.txt": b"scriptsfile version 1\n1\ns -1\n"
                                 b"-1 2133 2 " + CODE + b" 1\n"},
        "output": "module_scripts.py",
        "literal": CODE.decode(),
        "literal_reading": b"scripts = [\r\n  (\"s\",\r\n\t[\r\n\t\t(2133,2,"
                           + CODE + b",1),\r\n\t]),\r\n]\r\n",
    },
    {
        "name": "leading zeros are dropped, which Python 3 rejects",
        "files": {"triggers.txt": b"triggersfile version 1\n1\n"
                                  b"007 -010 00 0 0\n"},
        "output": "module_triggers.py",
        "literal": None,
        "literal_reading": b"triggers = [\r\n(007,-010,00,\r\n\t[],\r\n"
                           b"\t[]),\r\n]",
    },
    {
        "name": "a negative operand is written as its value, not as read",
        "files": {"scripts.txt": b"scriptsfile version 1\n1\ns -1\n"
                                 b"1 2133 2 -1+" + CODE + b" 5\n"},
        "output": "module_scripts.py",
        "literal": None,
        "literal_reading": b"scripts = [\r\n  (\"s\",\r\n\t[\r\n\t\t(assign,"
                           b"-1+" + CODE + b",5),\r\n\t]),\r\n]\r\n",
    },
    {
        "name": "an operand naming no troop keeps its value, not an empty "
                "operand",
        "files": {"scripts.txt": b"scriptsfile version 1\n1\ns -1\n"
                                 b"1 2133 2 360287970189639780 5\n"},
        "output": "module_scripts.py",
        "literal": None,
        "literal_reading": b"scripts = [\r\n  (\"s\",\r\n\t[\r\n\t\t(assign,"
                           b",5),\r\n\t]),\r\n]\r\n",
    },
    {
        "name": "text that is not UTF-8 gets a latin-1 declaration",
        "files": {"strings.txt": b"stringsfile version 1\n1\n"
                                 b"str_gbk \xd6\xd0\xce\xc4\n"},
        "output": "module_strings.py",
        "literal": b"\xd6\xd0\xce\xc4".decode("latin-1"),
        "literal_reading": b"strings = [\r\n\t(\"gbk\",\"\xd6\xd0\xce\xc4\"),"
                           b"\r\n]",
    },
]


class Guarantees(unittest.TestCase):

    def test_literal_readings_are_rejected(self):
        # Shows that the checker fails on what each input would have become.
        for case in GUARANTEES:
            with self.subTest(case["name"]):
                self.assertNotEqual(
                    module_checker.check_source(case["literal_reading"]), [],
                    "the checker passed the literal reading")

    def test_hostile_inputs_stay_data(self):
        cases = [(case["name"], clean_modification(**case["files"]))
                 for case in GUARANTEES]
        for case, run in zip(GUARANTEES, run_all(cases)):
            with self.subTest(case["name"]):
                self.assertEqual(run.status, 0, run.stderr)
                self.assertEqual(run.problems(), [])
                data = run.outputs[case["output"]]
                if case["literal"] is not None:
                    self.assertIn(case["literal"],
                                  module_checker.string_constants(data))

    def test_values_survive(self):
        files = clean_modification(**{
            "scripts.txt": b"scriptsfile version 1\n1\ns -1\n"
                           b"2 2133 2 -1+" + CODE + b" 360287970189639780"
                           b" 2133 1 0\n",
            "triggers.txt": b"triggersfile version 1\n1\n007 -010 00 0 0\n",
        })
        run = Run(files, "values")
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.problems(), [])
        scripts = run.outputs["module_scripts.py"]
        self.assertIn(b"(assign,-1,360287970189639780),", scripts)
        self.assertIn(b"(7,-10,0,", run.outputs["module_triggers.py"])


def million_token_modification():
    """Lines of a million tokens in a block, an inventory, a string line and
    an undecoded block of hostile elements."""
    ops = b" ".join([b"2133 1 007"] * 333333)
    inventory = b" ".join([b"1 2"] * 500000)
    hostile = b" ".join([b"31 1 x\"\\\x01"] * 333333)
    return clean_modification(**{
        "scripts.txt": b"scriptsfile version 1\n1\nbig -1\n333333 " + ops +
                       b"\n",
        "troops.txt": b"troopsfile version 2\n1\ntrp_a A As 0 0 0 0 0 0 0\n  " +
                      inventory + b"\n  1 2 3 4 5\n  1 2 3 4 5 6 7\n"
                      b"  1 2 3 4 5 6\n  1 2 3 4 5 6 7 8\n",
        "strings.txt": b"stringsfile version 1\n1\n" +
                       b" ".join([b"str_x"] * 1000000) + b"\n",
        "triggers.txt": b"triggersfile version 1\n1\n0 0 0 -1 " + hostile +
                        b"\n",
    })


class LargeInputs(unittest.TestCase):

    def test_lines_of_a_million_tokens(self):
        run = Run(million_token_modification(), "lines of a million tokens")
        self.assertEqual(run.status, 0, run.stderr[-2000:])
        self.assertEqual(run.problems(), [])
        self.assertEqual(sorted(run.outputs), sorted(OUTPUTS))
        self.assertEqual(run.outputs["module_scripts.py"].count(b"(assign,7)"),
                         333333)

    def test_lines_of_100_megabytes(self):
        # troops.txt is one line of 100 MB (read as a header line, so it
        # gives no troops); a string's text is a line of 100 MB of bytes that
        # all need care.
        size = 100 * 1024 * 1024
        unit = b"ab\"c\\d\x00e\rf\xffg\x7f" + CODE
        text = (unit * (size // len(unit) + 1))[:size]
        files = clean_modification(**{
            "troops.txt": (b"trp_x \"\\\x00" * (size // 8 + 1))[:size],
            "strings.txt": b"stringsfile version 1\n1\nstr_big " + text +
                           b"\n",
        })
        run = Run(files, "lines of 100 MB")
        self.assertEqual(run.status, 0, run.stderr[-2000:])
        self.assertEqual(run.problems(), [])
        strings = module_checker.string_constants(
            run.outputs["module_strings.py"])
        self.assertIn(text.decode("latin-1"), strings)


if __name__ == "__main__":
    MORVANE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
