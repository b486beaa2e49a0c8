"""Scripts that name their own scripts and strings by index, with indexes
outside both lists: the reports on both streams and the module file. And
registers beyond those that every common header names, which the constants
module then defines."""

import support
from support import (CLOSING, CONSTANTS_FILE, CONSTANTS_MODULE, HEADERS_ONLY,
                     LOADING_ORDER, SCRIPT_BANNER, SCRIPTS_START,
                     WRITING_LINES, MorvaneTest, crlf, gbk, loading_lines)

# Operands: 936748726788030465 is script 1 with bit 32 set (a look-up uses
# the low 32 bits only); 216172786408751106 is string 2 of 2 with bit 32
# set; 936748722493063171 is script 3 of 3.
SCRIPTS_TXT = (
    "scriptsfile version 1\n"
    "3\n"
    "first -1\n"
    " 2 1 1 936748726788030465 2320 2 0 216172782113783809 \n"
    "second -1\n"
    " 2 1 1 936748722493063170 2320 2 1 216172786408751106 \n"
    "third 0\n"
    " 2 1 1 936748722493063168 1 1 936748722493063171 \n"
)
STRINGS_TXT = (
    "stringsfile version 1\n"
    "2\n"
    "str_hello Hello!\n"
    "str_bye Goodbye!\n"
)

MODULE_SCRIPTS = (
    SCRIPTS_START
    + SCRIPT_BANNER + crlf(
        '  ("first",',
        "\t[",
        '\t\t(call_script,"script_second"),',
        '\t\t(str_store_string,0,"str_bye"),',
        "\t]),")
    + SCRIPT_BANNER + crlf(
        '  ("second",',
        "\t[",
        '\t\t(call_script,"script_third"),',
        "\t\t(str_store_string,1,216172786408751106),",
        "\t]),")
    + SCRIPT_BANNER + crlf(
        '  ("third",',
        "\t[",
        '\t\t(call_script,"script_first"),',
        "\t\t(call_script,936748722493063171),",
        "\t]),",
        "]")
).encode("ascii")

OUT_OF_RANGE = "Vector越界，字符串或TroopID等某种ID无法找到\n"
STRING_REPORT = ("invalid vector<T> subscript\n Line:561\n File:dataprocess\n"
                 "下标值:4294967298\n")
SCRIPT_REPORT = ("invalid vector<T> subscript\n Line:597\n File:dataprocess\n"
                 "下标值:3\n")


class ScriptIndexTest(MorvaneTest):
    def setUp(self):
        super().setUp()
        support.write_mod(self.folder, {**HEADERS_ONLY, "scripts.txt": SCRIPTS_TXT,
                                        "strings.txt": STRINGS_TXT})

    def test_reports_each_index_outside_its_list_and_goes_on(self):
        run = support.run_morvane(self.folder)
        self.assertEqual(run.out, gbk(loading_lines(LOADING_ORDER) + OUT_OF_RANGE
                                      + OUT_OF_RANGE + WRITING_LINES + CLOSING))
        self.assertEqual(run.err, gbk(STRING_REPORT + SCRIPT_REPORT))
        self.assertEqual(run.status, 0)
        self.assertEqual(self.read_output("module_scripts.py"), MODULE_SCRIPTS)

    def test_report_lines_follow_their_console_line(self):
        run = support.run_morvane(self.folder, merge_streams=True)
        self.assertEqual(run.out, gbk(loading_lines(LOADING_ORDER)
                                      + OUT_OF_RANGE + STRING_REPORT
                                      + OUT_OF_RANGE + SCRIPT_REPORT
                                      + WRITING_LINES + CLOSING))
        self.assertEqual(run.status, 0)



def register(number):
    """The compiled word of register `number`: tag 1."""
    return str(1 << 56 | number)


# Registers 63 and 65 are named by every common header, 64 and 127 are not;
# the simple trigger, which only --all writes, uses register 100.
HIGH_REGISTERS = {
    "scripts.txt": ("scriptsfile version 1\n1\nhigh -1\n"
                    " 2 2133 2 %s %s 2133 2 %s %s \n"
                    % (register(63), register(64), register(65),
                       register(127))),
    "simple_triggers.txt": ("simple_triggers_file version 1\n1\n"
                            "1.000000  1 2133 2 %s 0 \n" % register(100)),
}
HIGH_REGISTER_SCRIPTS = (
    SCRIPTS_START
    + SCRIPT_BANNER + crlf(
        '  ("high",',
        "\t[",
        "\t\t(assign,reg63,reg64),",
        "\t\t(assign,reg65,reg127),",
        "\t]),",
        "]")
).encode("ascii")


class HighRegisterTest(MorvaneTest):
    def setUp(self):
        super().setUp()
        support.write_mod(self.folder, {**HEADERS_ONLY, **HIGH_REGISTERS})

    def test_the_constants_module_defines_the_registers_that_files_use(self):
        # With names, the sorted definitions of the other names the files
        # use follow: the operation, and the registers the header names.
        names = crlf("assign = 2133", "reg63 = 1<<56|63", "reg65 = 1<<56|65")
        for args, numbers, defined in (
                ((), [64, 127], ""), (("--all",), [64, 100, 127], ""),
                (("--all", "--names"), [64, 100, 127], names)):
            with self.subTest(args=args):
                run = support.run_morvane(self.folder, args)
                self.assertEqual(run.status, 0)
                self.assertEqual(self.read_output("module_scripts.py"),
                                 HIGH_REGISTER_SCRIPTS)
                self.assertEqual(
                    self.read_output(CONSTANTS_FILE).decode("ascii"),
                    CONSTANTS_MODULE + crlf(*("reg%d = 1<<56|%d" % (n, n)
                                              for n in numbers)) + defined)

    def test_without_such_registers_the_constants_module_is_as_ever(self):
        support.write_mod(self.folder, {
            "scripts.txt": ("scriptsfile version 1\n1\nlow -1\n"
                            " 1 2133 2 %s %s \n" % (register(63), register(65))),
            "simple_triggers.txt": ("simple_triggers_file version 1\n1\n"
                                    "1.000000  1 2133 2 %s 0 \n" % register(0))})
        run = support.run_morvane(self.folder, ["--all"])
        self.assertEqual(run.status, 0)
        self.assertEqual(self.read_output(CONSTANTS_FILE),
                         CONSTANTS_MODULE.encode("ascii"))


if __name__ == "__main__":
    support.main()
