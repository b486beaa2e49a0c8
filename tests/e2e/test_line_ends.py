"""Line ends as real modifications have them: files converted twice end
every line in CR CR LF, a last line may end in CR without LF, and a line may
hold only a CR. Every CR before a line's end belongs to the line end, so such
a folder converts byte for byte like the same folder with LF line ends,
console included."""

import re

import sample_expected
import support
from support import HEADERS_ONLY, MorvaneTest, gbk
from test_platform_parity import folder_tree, lay_out, line_ends_mod


def sample_files():
    return {path.name: path.read_bytes()
            for path in sorted(support.SAMPLE_MOD.iterdir())}


def crcrlf(data):
    """Every line end, LF or CR LF, as CR CR LF."""
    return re.sub(rb"\r?\n", b"\r\r\n", data)


def lf(data):
    return data.replace(b"\r\n", b"\n")


def cr_only_blank_lines(data):
    """Every empty line as a line holding only a CR."""
    return re.sub(rb"(?m)^\n", b"\r\n", data)


def last_line_ending(data, ending):
    """The file without its final line break, then `ending`."""
    return re.sub(rb"\r*\n$", b"", data) + ending


class LineEndsTest(MorvaneTest):
    def run_folder(self, files):
        folder = self.new_folder()
        lay_out(folder, files)
        run = support.run_morvane(folder)
        outputs = {key: data for key, data in folder_tree(folder).items()
                   if key.startswith("reserved")}
        return run, outputs

    def assertConvertsAlike(self, files, reference_files):
        """Both folders give the same module files, console bytes and exit
        status; returns the run on `files`."""
        run, outputs = self.run_folder(files)
        reference_run, reference_outputs = self.run_folder(reference_files)
        self.assertEqual(run.out, reference_run.out)
        self.assertEqual(run.err, reference_run.err)
        self.assertEqual(run.status, reference_run.status)
        self.assertEqual(outputs, reference_outputs)
        return run, outputs

    def test_cr_cr_lf_sample_converts_like_the_sample(self):
        files = {name: crcrlf(data) for name, data in sample_files().items()}
        run, outputs = self.assertConvertsAlike(
            files, {name: lf(data) for name, data in sample_files().items()})
        # And both as the sample's rules say.
        self.assertEqual(run.out, gbk(sample_expected.TRANSCRIPT))
        self.assertEqual(run.status, 0)
        for name, data in sample_expected.FILES.items():
            self.assertEqual(outputs["reserved/" + name], data, name)

    def test_every_file_with_cr_lines_converts_like_its_lf_form(self):
        folders = {"sample": sample_files(), "line ends": line_ends_mod()}
        cases = {
            "CR CR LF line ends": (crcrlf, lf),
            "blank lines holding a CR": (cr_only_blank_lines, lf),
            "a last line ending in CR": (
                lambda data: last_line_ending(data, b"\r"),
                lambda data: last_line_ending(data, b"")),
            "a last line ending in CR CR": (
                lambda data: last_line_ending(data, b"\r\r"),
                lambda data: last_line_ending(data, b"")),
        }
        for folder_name, files in folders.items():
            for case, (with_cr, without_cr) in cases.items():
                with self.subTest(folder_name, case=case):
                    self.assertConvertsAlike(
                        {name: with_cr(data) for name, data in files.items()},
                        {name: without_cr(data)
                         for name, data in files.items()})

    def test_a_line_holding_only_a_cr_is_an_empty_line(self):
        # Between troop blocks, an empty line; where a menu's options line
        # is due, a menu without options; in the dialogs, the end of the
        # dialogs. A kept CR made each a record and shifted later indexes.
        def mod(blank):
            files = {name: text.encode() for name, text in HEADERS_ONLY.items()}
            files["troops.txt"] = (
                b"troopsfile version 2\n2\n"
                b"trp_a A As 0 0 0 0 1 1 0\n 1 0\n 5 5 5 5 1\n"
                b" 1 1 1 1 1 1 1\n0 0 0 0 0 0\n 0 0 0 0 0 0 0 0\n"
                + blank +
                b"trp_b B Bs 0 0 0 0 1 0 0\n 2 0\n 5 5 5 5 1\n"
                b" 1 1 1 1 1 1 1\n0 0 0 0 0 0\n 0 0 0 0 0 0 0 0\n")
            files["menus.txt"] = (b"menusfile version 1\n 2\n"
                                  b"menu_a 0 A none 0\n" + blank
                                  + b"menu_b 0 B none 0\n"
                                  b" mno_go 0 Go 0 .\n")
            files["conversation.txt"] = (
                b"dialogsfile version 2\n2\n"
                b"dlga_start:talk 4095 0 0 Hi 0 0 NO_VOICEOVER\n" + blank
                + b"dlga_talk:end 4095 0 0 Bye 0 0 NO_VOICEOVER\n")
            return files

        run, _ = self.assertConvertsAlike(mod(b"\r\n"), mod(b"\n"))
        self.assertEqual(run.status, 0)
        self.assertNotIn(gbk("警告"), run.out)


if __name__ == "__main__":
    support.main()
