"""Inputs where a Windows build and a POSIX build could part ways: CR LF and
a lone CR, a byte that text-mode reading takes for the end of a file, GBK
text, both console streams in one pipe, an output name taken by a folder,
and the null device as standard input beside a console.

With MORVANE_REFERENCE naming a native build (run_e2e_under_wine.sh passes
the Linux one), these cases and the sample also run on it, and the two runs
must leave the same bytes: files, both streams and the exit status. Only the
paths in write-failure messages differ, each with its program's separator.
"""

import os
import pathlib
import subprocess
import unittest

import support
from support import (
    CLOSING, CONSTANTS_FILE, CONSTANTS_MODULE, DIALOGS_START, DONE,
    GAME_MENUS_START, HEADERS_ONLY, HEADERS_ONLY_TRANSCRIPT, LOADING_ORDER,
    MISSION_TEMPLATES_START, SCRIPT_BANNER, SCRIPTS_START, STRINGS_START,
    TRIGGERS_START, TROOPS_START, VARIABLES_MISSING, WRITING_LINES,
    WRITING_ORDER, MorvaneTest, crlf, gbk, loading, loading_lines,
    open_failure, output_path, unknown_opcode, warning, write_failure,
    writing)

HEADERS_ONLY_FILES = {
    CONSTANTS_FILE: CONSTANTS_MODULE,
    "module_troops.py": TROOPS_START + "]\r\n\r\n",
    "module_game_menus.py": GAME_MENUS_START + "]\r\n",
    "module_dialogs.py": DIALOGS_START + "]\r\n",
    "module_triggers.py": TRIGGERS_START + "]",
    "module_mission_templates.py": MISSION_TEMPLATES_START + "]",
    "module_scripts.py": SCRIPTS_START + "]\r\n",
    "module_strings.py": STRINGS_START + "]",
}

# Two scripts: a try block, a number with leading zeros, a local, a script
# index past the list and an engine-extension opcode with its this-or-next
# bit; a byte-order mark and CR LF line ends.
LINE_ENDS_SCRIPTS = (
    b"\xef\xbb\xbfscriptsfile version 1\r\n"
    b" 2\r\n"
    b"start -1\r\n"
    b"5 4 0 2133 2 72057594037927936 007 2147483679 2 1224979098644774916 "
    b"936748722493063170 1073744524 0 3 0\r\n"
    b"idle -1\r\n"
    b"0\r\n")
# GBK text, a blank line, quotes and a backslash, three tokens on a line,
# and in the last line the byte 26, which text-mode reading on Windows takes
# for the end of the file, and a CR that does not end the line.
LINE_ENDS_STRINGS = (
    b"stringsfile version 1\n"
    b"4\n"
    b"str_hello \xc4\xe3\xba\xc3\n"
    b"\n"
    b"str_quote say_\"hi\"\\back\n"
    b"str_three a b\n"
    b"str_ctrl a\x1ab\rc\n")

LINE_ENDS_FILES = dict(HEADERS_ONLY_FILES)
LINE_ENDS_FILES["module_scripts.py"] = (
    SCRIPTS_START + SCRIPT_BANNER
    + crlf('  ("start",',
           "\t[",
           "\t\t(try_begin),",
           "\t\t\t(assign,reg0,7),",
           '\t\t\t(neg|eq,":local_4",936748722493063170),',
           "\t\t\t(1073744524),",
           "\t\t(try_end),",
           "\t]),")
    + SCRIPT_BANNER
    + crlf('  ("idle",', "\t[]),")
    + "]\r\n")
LINE_ENDS_STRINGS_MODULE = (
    b"# -*- coding: latin-1 -*-\r\n"
    + STRINGS_START.encode()
    + b'\t("hello","\xc4\xe3\xba\xc3"),\r\n'
    + crlf('\t("quote","say_\\"hi\\"\\\\back"),',
           '\t("three",""),',
           '\t("ctrl","a\\x1ab\\x0dc"),').encode()
    + b"]")

# The run's two streams, in the order written: the out-of-range report puts
# its second part on the error stream.
LINE_ENDS_OUT_BEFORE = (
    loading_lines(LOADING_ORDER[:-1])
    + loading("strings.txt") + warning("strings.txt", 6) + DONE
    + "Vector越界，字符串或TroopID等某种ID无法找到\n")
LINE_ENDS_ERR = ("invalid vector<T> subscript\n Line:597\n File:dataprocess\n"
                 "下标值:2\n")
LINE_ENDS_OUT_AFTER = unknown_opcode(1073744524) + WRITING_LINES + CLOSING

EMPTY_FOLDER_CONSOLE = VARIABLES_MISSING + open_failure("troops.txt")


def headers_only():
    return {name: text.encode() for name, text in HEADERS_ONLY.items()}


def line_ends_mod():
    files = headers_only()
    files["scripts.txt"] = LINE_ENDS_SCRIPTS
    files["strings.txt"] = LINE_ENDS_STRINGS
    return files


def folder_tree(folder):
    """Every file and folder below `folder`: relative path to its bytes, or
    to None for a folder."""
    tree = {}
    for path in sorted(pathlib.Path(folder).rglob("*")):
        key = path.relative_to(folder).as_posix()
        tree[key] = None if path.is_dir() else path.read_bytes()
    return tree


def lay_out(folder, tree):
    for key, data in sorted(tree.items()):
        path = pathlib.Path(folder) / key
        if data is None:
            path.mkdir(parents=True, exist_ok=True)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)


def with_outputs(tree, outputs):
    tree = dict(tree, reserved=None)
    for name, data in outputs.items():
        if isinstance(data, str):
            data = data.encode()
        tree["reserved/" + name] = data
    return tree


class PlatformParityTest(MorvaneTest):
    def assertTree(self, folder, expected):
        tree = folder_tree(folder)
        self.assertEqual(sorted(tree), sorted(expected))
        for key, data in expected.items():
            self.assertEqual(tree[key], data, key)

    def test_line_ends_control_bytes_and_gbk(self):
        before = line_ends_mod()
        outputs = dict(LINE_ENDS_FILES)
        outputs["module_strings.py"] = LINE_ENDS_STRINGS_MODULE
        after = with_outputs(before, outputs)
        lay_out(self.folder, before)
        run = support.run_morvane(self.folder)
        self.assertEqual(run.out,
                         gbk(LINE_ENDS_OUT_BEFORE + LINE_ENDS_OUT_AFTER))
        self.assertEqual(run.err, gbk(LINE_ENDS_ERR))
        self.assertEqual(run.status, 0)
        self.assertTree(self.folder, after)

        folder = self.new_folder()
        lay_out(folder, before)
        run = support.run_morvane(folder, merge_streams=True)
        self.assertEqual(run.out, gbk(LINE_ENDS_OUT_BEFORE + LINE_ENDS_ERR
                                      + LINE_ENDS_OUT_AFTER))
        self.assertEqual(run.status, 0)
        self.assertTree(folder, after)

    def test_output_name_taken_by_a_folder_fails_that_writer_only(self):
        before = dict(headers_only(), reserved=None)
        before["reserved/module_scripts.py"] = None
        before["reserved/module_scripts.py/keep.txt"] = b"kept"
        outputs = dict(HEADERS_ONLY_FILES)
        del outputs["module_scripts.py"]
        lay_out(self.folder, before)
        run = support.run_morvane(self.folder)
        scripts = writing("module_scripts.py")
        self.assertEqual(run.out, gbk(HEADERS_ONLY_TRANSCRIPT.replace(
            scripts + DONE, scripts + write_failure("module_scripts.py"))))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 1)
        # Nothing left behind: no temporary file, the folder as it was.
        self.assertTree(self.folder, with_outputs(before, outputs))

    @unittest.skipUnless(hasattr(os, "openpty"), "needs a terminal")
    def test_no_wait_from_the_null_device_beside_a_console(self):
        # The error stream on a terminal gives the process a console, but
        # standard input is the null device, a character device that is not
        # that console.
        master, slave = os.openpty()
        try:
            done = subprocess.run([support.MORVANE], cwd=self.folder,
                                  stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=slave,
                                  timeout=support.RUN_TIMEOUT)
        finally:
            os.close(slave)
            os.close(master)
        self.assertEqual(done.stdout, gbk(EMPTY_FOLDER_CONSOLE))
        self.assertEqual(done.returncode, 1)


class SameAsReferenceTest(MorvaneTest):
    """The program and a native build on the same inputs."""

    def setUp(self):
        self.reference = os.environ.get("MORVANE_REFERENCE")
        if not self.reference:
            self.skipTest("MORVANE_REFERENCE names no native build")
        self.reference = os.path.abspath(self.reference)
        super().setUp()

    def in_program_paths(self, console):
        """The reference's console bytes with each output path written as
        the program under test writes it."""
        separator = "\\" if os.name == "nt" else "/"
        for name in [CONSTANTS_FILE] + [file for _, file in WRITING_ORDER]:
            native = ("reserved" + separator + name).encode()
            console = console.replace(native, output_path(name).encode())
        return console

    def run_both(self, tree, merged):
        results = []
        for program in (support.MORVANE, self.reference):
            folder = self.new_folder()
            lay_out(folder, tree)
            done = subprocess.run(
                [program], cwd=folder, stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE,
                stderr=subprocess.STDOUT if merged else subprocess.PIPE,
                timeout=support.RUN_TIMEOUT)
            results.append((done.returncode, done.stdout, done.stderr or b"",
                            folder_tree(folder)))
        return results

    def test_same_bytes_as_the_native_build(self):
        sample = folder_tree(support.SAMPLE_MOD)
        in_the_way = dict(headers_only(), reserved=None)
        in_the_way["reserved/module_scripts.py"] = None
        cases = {
            "empty folder": {},
            "header lines only": headers_only(),
            "line ends": line_ends_mod(),
            "sample": sample,
            "sample, reserved a file": dict(sample, reserved=b"a file\n"),
            "output name taken by a folder": in_the_way,
        }
        for name, tree in cases.items():
            for merged in (False, True):
                with self.subTest(name, merged=merged):
                    ours, theirs = self.run_both(tree, merged)
                    self.assertEqual(ours[0], theirs[0])
                    self.assertEqual(ours[1], self.in_program_paths(theirs[1]))
                    self.assertEqual(ours[2], self.in_program_paths(theirs[2]))
                    self.assertEqual(ours[3], theirs[3])


if __name__ == "__main__":
    support.main()
