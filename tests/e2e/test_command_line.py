"""The command line: morvane [options] [FOLDER]. Each option, a folder given
by name, the faults with their exit statuses, and no key wait once any
argument is given."""

import os
import unittest

import sample_expected
import support
from support import MorvaneTest, TerminalRun, gbk

USAGE = "用法：morvane [选项] [文件夹]\n"
HELP = (
    USAGE
    + "把模组文件夹（默认为当前文件夹）里编译后的模组文本文件反编译为 Python "
    "模块文件，写入该文件夹下的 reserved 文件夹。\n"
    "选项：\n"
    "  --names      把操作数中的编号写成模组自身文件定义的名称，并把 "
    "variables.txt 复制到 reserved 文件夹\n"
    "  --all        同时反编译其余的模组文本文件：simple_triggers.txt、"
    "presentations.txt、scene_props.txt、item_kinds1.txt、"
    "tableau_materials.txt、map_icons.txt、factions.txt、quests.txt、"
    "party_templates.txt、parties.txt、sounds.txt、music.txt、skills.txt、"
    "meshes.txt、particle_systems.txt、skins.txt、actions.txt、"
    "info_pages.txt、postfx.txt、scenes.txt\n"
    "  -j, --jobs N 用 N 个线程（默认为全部硬件线程）\n"
    "  -h, --help   显示本说明后退出\n"
    "  --version    显示版本号后退出\n"
    "  --           其后的参数都是文件夹名\n"
    "不带参数运行时，程序在结束前等待按任意键。\n"
)


class CommandLineTest(MorvaneTest):
    def test_runs_that_read_and_write_nothing(self):
        support.copy_sample(self.folder)
        # (arguments, exit status, standard output, error stream)
        cases = [
            (["--help"], 0, HELP, ""),
            (["-h", "--bogus"], 0, HELP, ""),
            (["--version"], 0, "morvane 1.0.0\n", ""),
            (["--bogus"], 2, "", "未知选项：--bogus\n" + USAGE),
            (["-j"], 2, "", "选项缺少参数：-j\n" + USAGE),
            (["--jobs"], 2, "", "选项缺少参数：--jobs\n" + USAGE),
            (["-j", "0"], 2, "", "选项参数无效：0\n" + USAGE),
            (["-jx"], 2, "", "选项参数无效：x\n" + USAGE),
            (["--jobs=-1"], 2, "", "选项参数无效：-1\n" + USAGE),
            (["-j", "--help"], 2, "", "选项参数无效：--help\n" + USAGE),
            (["--jobs=2", "--help"], 0, HELP, ""),
            (["-j", "3", "-h"], 0, HELP, ""),
            (["--names", "--NAMES"], 2, "", "未知选项：--NAMES\n" + USAGE),
            ([".", "other"], 2, "", "多余的文件夹参数：other\n" + USAGE),
            (["no_such_folder"], 1, "", "错误：找不到文件夹 no_such_folder\n"),
            (["scripts.txt"], 1, "", "错误：找不到文件夹 scripts.txt\n"),
        ]
        for args, status, out, err in cases:
            with self.subTest(args=args):
                run = support.run_morvane(self.folder, args)
                self.assertEqual(run.status, status)
                self.assertEqual(run.out, gbk(out))
                self.assertEqual(run.err, gbk(err))
                self.assertFalse(self.reserved().exists())

    def test_a_folder_by_name_is_converted_there(self):
        mod = self.new_folder()
        support.copy_sample(mod)
        elsewhere = self.new_folder()
        for args in ([str(mod)], ["--", str(mod)]):
            with self.subTest(args=args):
                run = support.run_morvane(elsewhere, args)
                self.assertEqual(run.status, 0)
                self.assertEqual(run.out, gbk(sample_expected.TRANSCRIPT))
                self.assertEqual(run.err, b"")
                for name, expected in sample_expected.FILES.items():
                    self.assertEqual(self.read_output(name, mod), expected,
                                     name)
                self.assertEqual(os.listdir(elsewhere), [])


@unittest.skipUnless(os.name == "posix", "pseudo-terminals are POSIX only")
class NoKeyWaitWithArgumentsTest(MorvaneTest):
    def test_any_argument_means_no_key_wait(self):
        support.copy_sample(self.folder)
        for args in (["."], ["--names"], ["--version"], ["--bogus"]):
            with self.subTest(args=args):
                terminal = TerminalRun(self, self.folder, args=args)
                self.addCleanup(terminal.close)
                status, _, _ = terminal.finish()
                self.assertEqual(status, {"--bogus": 2}.get(args[0], 0))
                self.assertEqual(terminal.mode(), terminal.initial_mode)

    def test_a_missing_input_ends_at_once_with_an_argument(self):
        terminal = TerminalRun(self, self.folder, args=["."])
        self.addCleanup(terminal.close)
        status, _, _ = terminal.finish()
        self.assertEqual(status, 1)


if __name__ == "__main__":
    support.main()
