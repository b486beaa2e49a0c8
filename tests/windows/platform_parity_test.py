#!/usr/bin/env python3
"""Runs the program on small modifications and checks, byte for byte, the
files left in the folder, both console streams and the exit status.

The same expectations hold for the Linux build and for morvane.exe under Wine
(run_e2e_under_wine.sh beside this file), except that a message naming an
output file names it with the program's own separator. With --reference, each
case is also run on a second, native program and the two runs are compared
directly.

Usage: platform_parity_test.py PROGRAM [--reference PROGRAM] [--folder DIR]...
       [unittest options]
"""

import argparse
import os
import pathlib
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

TESTS = pathlib.Path(__file__).resolve().parent.parent
FIXTURES = TESTS / "fixtures" / "windows"
RUN_TIMEOUT = 30  # seconds; a run that waits for a key never ends by itself

PROGRAM = None  # set by main()
REFERENCE = None
EXTRA_FOLDERS = []


class Program:
    """A program to run, and the separator its paths in messages use."""

    def __init__(self, path, windows):
        self.command = [str(pathlib.Path(path).resolve())]
        self.separator = b"\\" if windows else b"/"

    def output_path(self, name):
        return b"reserved" + self.separator + name

    def run(self, folder, merged=False, stdin=subprocess.DEVNULL):
        """Runs in `folder`; returns (status, stdout, stderr), stdout holding
        both streams in order when `merged`."""
        done = subprocess.run(
            self.command, cwd=folder, stdin=stdin, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT if merged else subprocess.PIPE,
            timeout=RUN_TIMEOUT)
        return done.returncode, done.stdout, done.stderr or b""


def runs_on_windows():
    # The Wine runner says so; on Windows itself every program is native.
    return os.name == "nt" or os.environ.get("MORVANE_TARGET") == "windows"


def gbk(text):
    return text.encode("gbk")


# --- Expected console texts, from the message rules -------------------------

DOTS = b"............"
DONE = gbk("完成") + b"\n"
LOADING = [b"troops.txt", b"conversation.txt", b"scripts.txt",
           b"triggers.txt", b"mission_templates.txt", b"menus.txt",
           b"strings.txt"]
# (progress name, file name) in writing order; the constants module between
# troops and menus prints nothing unless it fails.
WRITING = [(b"module_troops.py", b"module_troops.py"),
           (None, b"morvane_constant.py"),
           (b"module_menus.py", b"module_game_menus.py"),
           (b"module_dialogs.py", b"module_dialogs.py"),
           (b"module_triggers.py", b"module_triggers.py"),
           (b"module_mission_templates.py", b"module_mission_templates.py"),
           (b"module_scripts.py", b"module_scripts.py"),
           (b"module_strings.py", b"module_strings.py")]
OUTPUT_NAMES = [name for _, name in WRITING]
CLOSING = (b"\n  *********ALL DONE*********\n\n"
           + gbk("反编译后的文件存放在reserved文件夹下") + b"\n"
           + gbk("morvane_constant.py里定义了一些常量") + b"\n")


def loading(name):
    return gbk("正在载入") + name + DOTS


def write_failed(program, name):
    return (gbk("错误：写入文件 ") + program.output_path(name)
            + gbk(" 失败。") + b"\n")


def writing_lines(program, failing=()):
    text = b""
    for progress, name in WRITING:
        if progress is not None:
            text += gbk("正在反编译") + progress + DOTS
        if name in failing:
            text += write_failed(program, name)
        elif progress is not None:
            text += DONE
    return text


# --- Expected module files, from the frame rules ----------------------------

STAR = b"#" + b"*" * 50 + b"\r\n"


def star_banner(middle):
    return STAR + middle + b"\r\n" + STAR


def crlf(*lines):
    return b"".join(line + b"\r\n" for line in lines)


CONSTANTS = crlf(
    b"VAR             =  2<<56", b"STRING          =  3<<56",
    b"ITEM            =  4<<56", b"TROOP           =  5<<56",
    b"FACTION         =  6<<56", b"QUEST           =  7<<56",
    b"PARTY_TPL       =  8<<56", b"PARTY           =  9<<56",
    b"SCENE           = 10<<56", b"MISSION_TPL     = 11<<56",
    b"MENU            = 12<<56", b"SCRIPT          = 13<<56",
    b"PARTICLE_SYS    = 14<<56", b"SCENE_PROP      = 15<<56",
    b"SOUND           = 16<<56", b"MICON           = 18<<56",
    b"SKILL           = 19<<56", b"MESH            = 20<<56",
    b"PRESENTATION    = 21<<56", b"QSTR            = 22<<56",
    b"MUSIC\t       = 23<<56", b"TABLEAU         = 24<<56",
    b"ACTION          = 25<<56", b"", b"")

TROOPS_START = crlf(
    b"import random", b"", b"from header_common import *",
    b"from header_items import *", b"from header_troops import *",
    b"from header_skills import *", b"from ID_factions import *",
    b"from ID_items import *", b"from ID_scenes import *", b"", b"",
    b"troops = [")
MENUS_START = crlf(
    b"from header_game_menus import *", b"from header_parties import *",
    b"from header_items import *", b"from header_mission_templates import *",
    b"from header_music import *", b"from header_terrain_types import *", b"",
    b"from module_constants import *", b"", b"from morvane_constant import *",
    b"", b"", b"game_menus = [")
DIALOGS_START = crlf(
    b"from header_common import *", b"from header_dialogs import *",
    b"from header_operations import *", b"from header_parties import *",
    b"from header_item_modifiers import *", b"from header_skills import *",
    b"from header_triggers import *", b"from ID_troops import *",
    b"from ID_party_templates import *", b"",
    b"from morvane_constant import *", b"", b"", b"dialogs = [")
TRIGGERS_START = crlf(
    b"from header_common import *", b"from header_operations import *",
    b"from header_parties import *", b"from header_items import *",
    b"from header_skills import *", b"from header_triggers import *",
    b"from header_troops import *", b"from module_constants import *", b"",
    b"from morvane_constant import *", b"", b"", b"triggers = [")
MISSIONS_START = crlf(
    b"from header_common import *", b"from header_operations import *",
    b"from header_mission_templates import *",
    b"from header_animations import *",
    b"from header_sounds import *", b"from header_music import *",
    b"from header_items import *", b"from module_constants import *", b"",
    b"from morvane_constant import *", b"", b"", b"mission_templates = [")
SCRIPTS_START = crlf(
    b"from header_common import *", b"from header_operations import *",
    b"from module_constants import *", b"from module_constants import *",
    b"from header_parties import *", b"from header_skills import *",
    b"from header_mission_templates import *", b"from header_items import *",
    b"from header_triggers import *", b"from header_terrain_types import *",
    b"from header_music import *", b"from header_map_icons import *",
    b"from ID_animations import *", b"", b"from morvane_constant import *",
    b"", b"", b"scripts = [")
SCRIPT_BANNER = star_banner(
    b"#*               New Script Begin                 *")

EMPTY_OUTPUTS = {
    b"module_troops.py": TROOPS_START + b"]\r\n\r\n",
    b"morvane_constant.py": CONSTANTS,
    b"module_game_menus.py": MENUS_START + b"]\r\n",
    b"module_dialogs.py": DIALOGS_START + b"]\r\n",
    b"module_triggers.py": TRIGGERS_START + b"]",
    b"module_mission_templates.py": MISSIONS_START + b"]",
    b"module_scripts.py": SCRIPTS_START + b"]\r\n",
    b"module_strings.py": b"strings = [\r\n]",
}

# small_mod: two scripts, the first with a try block, a number with leading
# zeros, a local, a script index past the list and an unknown opcode with its
# this-or-next bit; four strings with GBK text, escapes and a control byte.
SMALL_OUTPUTS = dict(EMPTY_OUTPUTS)
SMALL_OUTPUTS[b"module_scripts.py"] = (
    SCRIPTS_START + SCRIPT_BANNER
    + b'  ("start",\r\n'
    + crlf(b"\t[",
           b"\t\t(try_begin),",
           b"\t\t\t(assign,reg0,7),",
           b'\t\t\t(neg|eq,":local_4",936748722493063170),',
           b"\t\t\t(1073744524),",
           b"\t\t(try_end),",
           b"\t]),")
    + SCRIPT_BANNER
    + b'  ("idle",\r\n'
    + crlf(b"\t[]),")
    + b"]\r\n")
SMALL_OUTPUTS[b"module_strings.py"] = crlf(
    b"# -*- coding: latin-1 -*-",
    b"strings = [",
    b'\t("hello","\xc4\xe3\xba\xc3"),',
    b'\t("quote","say_\\"hi\\"\\\\back"),',
    b'\t("three",""),',
    b'\t("ctrl","a\\x1ab\\x0dc"),') + b"]"


def small_console(program):
    """The small_mod run as (stream, bytes) pieces in the order written."""
    loaded = b"".join(loading(name) + DONE for name in LOADING[:-1])
    return [
        ("out", loaded + loading(b"strings.txt")
         + gbk("警告：strings.txt第6行格式不正确") + b"\n" + DONE
         + gbk("Vector越界，字符串或TroopID等某种ID无法找到") + b"\n"),
        ("err", b"invalid vector<T> subscript\n Line:597\n File:dataprocess\n"
         + gbk("下标值:") + b"2\n"),
        ("out", gbk("ERROR: 未定义的OPCODE!    opcode:") + b"1073744524"
         + writing_lines(program) + CLOSING),
    ]


def empty_mod_console(program, failing=()):
    loaded = b"".join(loading(name) + DONE for name in LOADING)
    return [("out", loaded + writing_lines(program, failing) + CLOSING)]


def empty_folder_console():
    return [("out",
             gbk("错误：打开文件 variables.txt 失败") + b"\n"
             + gbk("程序运行需要该txt，请把程序放在mod目录下，"
                   "或将mod目录中的所有txt复制到程序目录下。") + b"\n"
             + loading(b"troops.txt") + DONE
             + gbk("错误：打开文件 conversation.txt 失败。") + b"\n"
             + gbk("请把程序放在mod目录下。") + b"\n")]


# --- Folders ----------------------------------------------------------------

def read_tree(folder):
    """Every file and folder below `folder`: relative path to bytes, or to
    None for a folder."""
    tree = {}
    for path in sorted(pathlib.Path(folder).rglob("*")):
        key = path.relative_to(folder).as_posix()
        tree[key] = None if path.is_dir() else path.read_bytes()
    return tree


def fixture_tree(name):
    return read_tree(FIXTURES / name) if name else {}


def with_outputs(tree, outputs):
    tree = dict(tree)
    tree["reserved"] = None
    for name, data in outputs.items():
        tree["reserved/" + name.decode()] = data
    return tree


class Case:
    """One run: the folder's files before and after, console, exit status."""

    def __init__(self, before, after, console, status):
        self.before = before
        self.after = after
        self.console = console
        self.status = status


def cases(program):
    empty = fixture_tree("empty_mod")
    small = fixture_tree("small_mod")
    rerun = dict(small)
    rerun["reserved"] = None
    for name in OUTPUT_NAMES:
        # Longer than the new contents, so a file not emptied would show.
        rerun["reserved/" + name.decode()] = b"old contents\r\n" * 500
    rerun["reserved/module_strings.py.tmp"] = b"left by an interrupted run"
    not_a_folder = dict(empty)
    not_a_folder["reserved"] = b"a file where the folder should be\n"
    folder_in_way = dict(empty)
    folder_in_way["reserved"] = None
    folder_in_way["reserved/module_scripts.py"] = None
    folder_in_way["reserved/module_scripts.py/keep.txt"] = b"kept"
    in_way_outputs = dict(EMPTY_OUTPUTS)
    del in_way_outputs[b"module_scripts.py"]
    return {
        "empty_folder": Case(
            {}, with_outputs({}, {b"morvane_constant.py": b""}),
            empty_folder_console(), 1),
        "empty_mod": Case(
            empty, with_outputs(empty, EMPTY_OUTPUTS),
            empty_mod_console(program), 0),
        "small_mod": Case(
            small, with_outputs(small, SMALL_OUTPUTS),
            small_console(program), 0),
        "second_run_replaces_every_file": Case(
            rerun, with_outputs(small, SMALL_OUTPUTS),
            small_console(program), 0),
        "output_folder_is_a_file": Case(
            not_a_folder, not_a_folder,
            empty_mod_console(program, failing=OUTPUT_NAMES), 1),
        "output_file_is_a_folder": Case(
            folder_in_way, with_outputs(folder_in_way, in_way_outputs),
            empty_mod_console(program, failing=[b"module_scripts.py"]), 1),
    }


def lay_out(tree, folder):
    for key, data in sorted(tree.items()):
        path = pathlib.Path(folder) / key
        if data is None:
            path.mkdir(parents=True, exist_ok=True)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)


class ScratchFolders:
    """Fresh temporary folders, removed at the end of the test."""

    def setUp(self):
        self._scratch = tempfile.mkdtemp(prefix="morvane-parity-")
        self._count = 0

    def tearDown(self):
        shutil.rmtree(self._scratch, ignore_errors=True)

    def new_folder(self, tree):
        self._count += 1
        folder = os.path.join(self._scratch, str(self._count))
        os.mkdir(folder)
        lay_out(tree, folder)
        return folder


# --- Tests ------------------------------------------------------------------

class ExpectedResults(ScratchFolders, unittest.TestCase):
    """Each case against its hand-written files, console bytes and status."""

    def assertTree(self, folder, expected):
        tree = read_tree(folder)
        self.assertEqual(sorted(tree), sorted(expected))
        for key, data in expected.items():
            self.assertEqual(tree[key], data, key)
            if data is not None and key.startswith("reserved/") \
                    and key.endswith(".py"):
                compile(data.decode("latin-1"), key, "exec")

    def test_cases(self):
        for name, case in cases(PROGRAM).items():
            with self.subTest(name):
                out = b"".join(d for s, d in case.console if s == "out")
                err = b"".join(d for s, d in case.console if s == "err")
                folder = self.new_folder(case.before)
                status, got_out, got_err = PROGRAM.run(folder)
                self.assertEqual(got_out, out)
                self.assertEqual(got_err, err)
                self.assertEqual(status, case.status)
                self.assertTree(folder, case.after)

                folder = self.new_folder(case.before)
                status, both, _ = PROGRAM.run(folder, merged=True)
                self.assertEqual(both, b"".join(d for _, d in case.console))
                self.assertEqual(status, case.status)
                self.assertTree(folder, case.after)


class KeyWait(ScratchFolders, unittest.TestCase):
    """The two key waits of a run in an empty folder."""

    def test_no_wait_when_input_is_not_a_console(self):
        expected = empty_folder_console()[0][1]
        reader, writer = os.pipe()  # kept open and never written: a wait hangs
        try:
            for label, stdin in [("null device", subprocess.DEVNULL),
                                 ("open pipe", reader)]:
                with self.subTest(label):
                    status, out, err = PROGRAM.run(self.new_folder({}),
                                                   stdin=stdin)
                    self.assertEqual((status, out, err), (1, expected, b""))
        finally:
            os.close(reader)
            os.close(writer)

    @unittest.skipUnless(hasattr(os, "openpty"), "needs a pseudo-terminal")
    def test_no_wait_from_the_null_device_beside_a_console(self):
        # The error stream on a terminal gives the process a console, but
        # standard input is the null device, a character device that is not
        # that console.
        master, slave = os.openpty()
        try:
            done = subprocess.run(PROGRAM.command, cwd=self.new_folder({}),
                                  stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=slave,
                                  timeout=RUN_TIMEOUT)
            self.assertEqual((done.returncode, done.stdout),
                             (1, empty_folder_console()[0][1]))
        finally:
            os.close(slave)
            os.close(master)

    @unittest.skipUnless(hasattr(os, "openpty"), "needs a pseudo-terminal")
    def test_waits_for_each_key_on_a_console(self):
        master, slave = os.openpty()
        folder = self.new_folder({})
        process = subprocess.Popen(PROGRAM.command, cwd=folder, stdin=slave,
                                   stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
        os.close(slave)
        try:
            out = b""
            # The console is flushed before each wait, so the last line
            # before it shows when the program waits.
            for hint in [gbk("复制到程序目录下。") + b"\n",
                         gbk("请把程序放在mod目录下。") + b"\n"]:
                out += read_until(process.stdout, hint, RUN_TIMEOUT)
                time.sleep(1.0)
                self.assertIsNone(process.poll(), "ended without a key")
                drain(master)
                os.write(master, b"k")
            self.assertEqual(process.wait(RUN_TIMEOUT), 1)
            self.assertEqual(out + process.stdout.read(),
                             empty_folder_console()[0][1])
        finally:
            if process.poll() is None:
                process.kill()
            process.stdout.close()
            process.wait()
            os.close(master)


def read_until(stream, ending, timeout):
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(ending):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            raise AssertionError(f"no {ending!r} after {data!r}")
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            raise AssertionError(f"output ended after {data!r}")
        data += chunk
    return data


def drain(master):
    # What a console layer writes to the terminal is not the program's output.
    while select.select([master], [], [], 0)[0]:
        try:
            if not os.read(master, 4096):
                return
        except OSError:
            return


class SameAsReference(ScratchFolders, unittest.TestCase):
    """The program and the reference give the same bytes on the same input;
    only output paths in messages differ, by each one's separator."""

    def setUp(self):
        if REFERENCE is None:
            self.skipTest("no --reference program")
        super().setUp()

    def native_to_program(self, text):
        for name in OUTPUT_NAMES:
            text = text.replace(REFERENCE.output_path(name),
                                PROGRAM.output_path(name))
        return text

    def test_same_results(self):
        inputs = {name: case.before for name, case in cases(PROGRAM).items()}
        for folder in EXTRA_FOLDERS:
            inputs[str(folder)] = read_tree(folder)
        for name, before in inputs.items():
            for merged in (False, True):
                with self.subTest(name, merged=merged):
                    ours = self.new_folder(before)
                    theirs = self.new_folder(before)
                    got = PROGRAM.run(ours, merged=merged)
                    want = REFERENCE.run(theirs, merged=merged)
                    self.assertEqual(got[0], want[0])
                    self.assertEqual(got[1], self.native_to_program(want[1]))
                    self.assertEqual(got[2], self.native_to_program(want[2]))
                    self.assertEqual(read_tree(ours), read_tree(theirs))


def main():
    global PROGRAM, REFERENCE
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("program")
    parser.add_argument("--reference")
    parser.add_argument("--folder", action="append", default=[])
    args, rest = parser.parse_known_args()
    PROGRAM = Program(args.program, runs_on_windows())
    if args.reference:
        REFERENCE = Program(args.reference, os.name == "nt")
    EXTRA_FOLDERS.extend(pathlib.Path(f).resolve() for f in args.folder)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
