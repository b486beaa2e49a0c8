"""Runs that end while loading because an input file cannot be opened."""

import support
from support import (CONSTANTS_FILE, HEADERS_ONLY, LOADING_ORDER,
                     VARIABLES_MISSING, MorvaneTest, gbk, loading_lines,
                     open_failure)


class EarlyEndTest(MorvaneTest):
    def test_empty_folder(self):
        run = support.run_morvane(self.folder)
        self.assertEarlyEnd(run,
                            VARIABLES_MISSING + open_failure("troops.txt"))

    def test_missing_file_ends_the_run_after_the_files_before_it(self):
        for missing in LOADING_ORDER:
            with self.subTest(missing=missing):
                folder = self.new_folder()
                support.write_mod(folder, {name: text
                                           for name, text in HEADERS_ONLY.items()
                                           if name != missing})
                before = LOADING_ORDER[:LOADING_ORDER.index(missing)]
                self.assertEarlyEnd(
                    support.run_morvane(folder),
                    loading_lines(before) + open_failure(missing), folder)

    def test_early_end_leaves_an_earlier_constants_module_as_it_was(self):
        # Module files of an earlier run import the constants module: it is
        # written at its step only, never emptied at start-up.
        support.write_mod(self.folder, {name: text
                                        for name, text in HEADERS_ONLY.items()
                                        if name != "scripts.txt"})
        self.reserved().mkdir()
        earlier = {CONSTANTS_FILE: b"VAR = 2<<56\r\n",
                   "module_scripts.py": b"scripts = []\r\n"}
        for name, data in earlier.items():
            (self.reserved() / name).write_bytes(data)
        run = support.run_morvane(self.folder)
        self.assertEqual(run.out, gbk(loading_lines(LOADING_ORDER[:2])
                                      + open_failure("scripts.txt")))
        self.assertEqual(run.status, 1)
        self.assertReservedHolds(list(earlier))
        for name, data in earlier.items():
            self.assertEqual(self.read_output(name), data)


if __name__ == "__main__":
    support.main()
