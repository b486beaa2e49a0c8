"""The sample modification converted whole: its console transcript, the
eight files it writes, a second run over them, the folder given or not, and
a `reserved` that cannot be made."""

import os

import sample_expected as expected
import support
from support import (CONSTANTS_FILE, OUTPUT_FILES, SAMPLE_MOD, MorvaneTest,
                     gbk, write_failure, writing)


class SampleRunTest(MorvaneTest):
    def assertSampleConverted(self, run, folder):
        self.assertEqual(run.out, gbk(expected.TRANSCRIPT))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 0)
        self.assertReservedHolds(OUTPUT_FILES, folder)
        for name, data in expected.FILES.items():
            with self.subTest(file=name):
                self.assertEqual(self.read_output(name, folder), data)

    def test_converts_every_file_of_the_folder_given_or_the_current_one(self):
        for args in [(), (".",), ("--", ".")]:
            with self.subTest(args=args):
                folder = self.new_folder()
                support.copy_sample(folder)
                self.assertSampleConverted(support.run_morvane(folder, args), folder)

    def test_second_run_replaces_all_eight_files(self):
        support.copy_sample(self.folder)
        self.assertSampleConverted(support.run_morvane(self.folder), self.folder)
        for name in OUTPUT_FILES:
            (self.reserved() / name).write_bytes(b"stale = 1\r\n")
        self.assertSampleConverted(support.run_morvane(self.folder), self.folder)

    def test_reserved_that_is_a_file_fails_every_writer(self):
        support.copy_sample(self.folder)
        (self.folder / "reserved").write_bytes(b"not a folder\n")
        run = support.run_morvane(self.folder)
        writers = [writing(progress) + write_failure(name)
                   for progress, name in support.WRITING_ORDER]
        writers.insert(1, write_failure(CONSTANTS_FILE))
        self.assertEqual(run.out, gbk(expected.transcript(writers)))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 1)
        self.assertEqual((self.folder / "reserved").read_bytes(), b"not a folder\n")
        self.assertEqual(sorted(os.listdir(self.folder)),
                         sorted(os.listdir(SAMPLE_MOD) + ["reserved"]))


if __name__ == "__main__":
    support.main()
