"""Runs that end while loading because an input file cannot be opened."""

import support
from support import (HEADERS_ONLY, LOADING_ORDER, VARIABLES_MISSING,
                     MorvaneTest, loading_lines, open_failure)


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


if __name__ == "__main__":
    support.main()
