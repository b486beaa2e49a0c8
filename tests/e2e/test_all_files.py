"""The all-files mode: with --all the files that hold operation blocks
besides the seven are loaded, decoded and written after them, each in the
order of the kinds table; a missing one is skipped with a line of its own
and changes nothing else. Without --all a run is what it always was."""

from collections import namedtuple

import sample_expected as expected
import support
from support import (CLOSING, DONE, HEADERS_ONLY, LOADING_ORDER, OUTPUT_FILES,
                     WRITING_LINES, MorvaneTest, crlf, gbk, loading,
                     loading_lines, warning, write_failure, writing)

# One file of the all-files mode: its name, the name that its writing
# progress shows, the module file, a small input, the lines of that input
# that get the malformed-line warning, and the module file written from it
# without and with --names.
AllFile = namedtuple(
    "AllFile", "input progress module text warned written named")

# Every file of the all-files mode that the program converts, in the order
# of the kinds table. Their inputs may refer to each other's records (the
# names mode then names them), and each other's lists are all there.
ALL_FILES = [
    AllFile(
        "simple_triggers.txt", "module_simple_triggers.py",
        "module_simple_triggers.py",
        "simple_triggers_file version 1\n2\n"
        "1.000000  1 2133 2 72057594037927936 1729382256910270465 \n"
        "-5.000000  0 \n",
        [],
        crlf("from header_common import *",
             "from header_operations import *",
             "from header_parties import *",
             "from header_items import *",
             "from header_skills import *",
             "from header_triggers import *",
             "from header_troops import *",
             "from header_music import *",
             "from module_constants import *",
             "",
             "from morvane_constant import *",
             "",
             "",
             "simple_triggers = [",
             "(1.000000,",
             "\t[",
             "\t\t(assign,reg0,TABLEAU+1),",
             "\t]),",
             "(-5.000000,",
             "\t[]),",
             "]"),
        {"TABLEAU+1": '"tableau_party_window"'}),
    AllFile(
        "tableau_materials.txt", "module_tableau_materials.py",
        "module_tableau_materials.py",
        "3\n"
        "tab_note 0 mat_note 1024 1024 0 0 400 400 "
        "1 1980 3 1729382256910270464 72057594037927936 0 \n"
        "tab_party_window 0 party_window 256 256 -1 -1 101 101 0 \n"
        "tab_cut 0 mat_cut 64 64\n",
        [4],
        crlf("from header_common import *",
             "from ID_animations import *",
             "from header_mission_templates import *",
             "from header_tableau_materials import *",
             "from header_items import *",
             "from module_constants import *",
             "",
             "from morvane_constant import *",
             "",
             "",
             "tableaus = [",
             '("note",0,"mat_note",1024,1024,0,0,400,400,',
             "\t[",
             "\t\t(cur_tableau_add_tableau_mesh,TABLEAU+0,reg0,0),",
             "\t]),",
             '("party_window",0,"party_window",256,256,-1,-1,101,101,',
             "\t[]),",
             '("cut",0,"mat_cut",64,64,0,0,0,0,',
             "\t[]),",
             "]"),
        {"TABLEAU+0": '"tableau_note"'}),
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


def loading_part(present):
    """The lines of the all-files mode's loading: for each file, its
    loading line with its warnings, or its skip line."""
    parts = []
    for entry in ALL_FILES:
        if entry.input in present:
            parts.append(loading(entry.input)
                         + "".join(warning(entry.input, n)
                                   for n in entry.warned)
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
        """The seven with their header lines only, and the given files of
        ALL_FILES."""
        folder = folder or self.folder
        support.write_mod(folder, HEADERS_ONLY)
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


class SampleTest(AllFilesRunTest):
    def sample_with_all_files(self):
        support.copy_sample(self.folder)
        support.write_mod(self.folder, {e.input: e.text for e in ALL_FILES})

    def assertSevenAsEver(self):
        for name, data in expected.FILES.items():
            with self.subTest(file=name):
                self.assertEqual(self.read_output(name), data)

    def test_without_all_the_run_is_what_it_was(self):
        self.sample_with_all_files()
        run = support.run_morvane(self.folder)
        self.assertEqual(run.out, gbk(expected.TRANSCRIPT))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES)
        self.assertSevenAsEver()

    def test_with_all_the_seven_are_what_they_were(self):
        self.sample_with_all_files()
        run = support.run_morvane(self.folder, ["--all"])
        present = [e.input for e in ALL_FILES]
        self.assertEqual(run.out, gbk(
            expected.LOADING + loading_part(present) + expected.DECODING
            + "".join(expected.WRITING) + writing_part(present) + CLOSING))
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES + [e.module for e in ALL_FILES])
        self.assertSevenAsEver()
        self.assertModules(present)


if __name__ == "__main__":
    support.main()
