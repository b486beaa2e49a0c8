"""Shared helpers of the end-to-end tests: running the built program in a
fresh folder, the console texts and module file frames that every run
shows, and a pseudo-terminal runner for the key waits.

Each test file is started as `python3 test_x.py PATH_TO_MORVANE`.
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from header_lines import HEADER_LINES  # noqa: E402

MORVANE = None  # set by main() from the command line

SAMPLE_MOD = Path(__file__).resolve().parents[2] / "examples" / "sample_mod"

RUN_TIMEOUT = 30

# The seven module text files in loading order.
LOADING_ORDER = [
    "troops.txt",
    "conversation.txt",
    "scripts.txt",
    "triggers.txt",
    "mission_templates.txt",
    "menus.txt",
    "strings.txt",
]

# Writers in writing order: (name in the progress text, file in reserved).
# The constants module's writer prints nothing and stands between the first
# two.
WRITING_ORDER = [
    ("module_troops.py", "module_troops.py"),
    ("module_menus.py", "module_game_menus.py"),
    ("module_dialogs.py", "module_dialogs.py"),
    ("module_triggers.py", "module_triggers.py"),
    ("module_mission_templates.py", "module_mission_templates.py"),
    ("module_scripts.py", "module_scripts.py"),
    ("module_strings.py", "module_strings.py"),
]

CONSTANTS_FILE = "morvane_constant.py"
OUTPUT_FILES = sorted([CONSTANTS_FILE] + [name for _, name in WRITING_ORDER])


def gbk(text):
    """Console bytes of a text: the program writes its messages as GBK."""
    return text.encode("gbk")


def crlf(*lines):
    """The lines, each ended by CR LF, as one text."""
    return "".join(line + "\r\n" for line in lines)


DONE = "完成\n"
CLOSING = (
    "\n"
    "  *********ALL DONE*********\n"
    "\n"
    "反编译后的文件存放在reserved文件夹下\n"
    "morvane_constant.py里定义了一些常量\n"
)
VARIABLES_MISSING = (
    "错误：打开文件 variables.txt 失败\n"
    "程序运行需要该txt，请把程序放在mod目录下，或将mod目录中的所有txt复制到程序目录下。\n"
)


def loading(file_name):
    return "正在载入" + file_name + "............"


def writing(progress_name):
    return "正在反编译" + progress_name + "............"


def open_failure(file_name):
    return "错误：打开文件 " + file_name + " 失败。\n请把程序放在mod目录下。\n"


def output_path(file_name):
    """An output file's path as the program's messages name it, with the
    separator of the platform it was built for: "\\" for a Windows build,
    on Windows or under Wine (run_e2e_under_wine.sh sets MORVANE_TARGET),
    "/" otherwise."""
    windows = os.name == "nt" or os.environ.get("MORVANE_TARGET") == "windows"
    return "reserved" + ("\\" if windows else "/") + file_name


def write_failure(file_name):
    return "错误：写入文件 " + output_path(file_name) + " 失败。\n"


def warning(file_name, line_number):
    return "警告：" + file_name + "第" + str(line_number) + "行格式不正确\n"


def unknown_opcode(value):
    return "ERROR: 未定义的OPCODE!    opcode:" + str(value)


def loading_lines(file_names):
    """Loading progress and "完成" for files that load without a message."""
    return "".join(loading(name) + DONE for name in file_names)


WRITING_LINES = "".join(writing(progress) + DONE for progress, _ in WRITING_ORDER)

# A run over files that hold their header lines only.
HEADERS_ONLY_TRANSCRIPT = loading_lines(LOADING_ORDER) + WRITING_LINES + CLOSING

# Header lines of each module text file, with no record after them.
HEADERS_ONLY = {"variables.txt": "",
                **{name: HEADER_LINES[name] for name in LOADING_ORDER}}

CONSTANTS_MODULE = crlf(
    "VAR             =  2<<56",
    "STRING          =  3<<56",
    "ITEM            =  4<<56",
    "TROOP           =  5<<56",
    "FACTION         =  6<<56",
    "QUEST           =  7<<56",
    "PARTY_TPL       =  8<<56",
    "PARTY           =  9<<56",
    "SCENE           = 10<<56",
    "MISSION_TPL     = 11<<56",
    "MENU            = 12<<56",
    "SCRIPT          = 13<<56",
    "PARTICLE_SYS    = 14<<56",
    "SCENE_PROP      = 15<<56",
    "SOUND           = 16<<56",
    "MICON           = 18<<56",
    "SKILL           = 19<<56",
    "MESH            = 20<<56",
    "PRESENTATION    = 21<<56",
    "QSTR            = 22<<56",
    "MUSIC\t       = 23<<56",
    "TABLEAU         = 24<<56",
    "ACTION          = 25<<56",
    "",
    "",
)

# The start of each module file: its import lines and the list's opening.
TROOPS_START = crlf(
    "import random",
    "",
    "from header_common import *",
    "from header_items import *",
    "from header_troops import *",
    "from header_skills import *",
    "from ID_factions import *",
    "from ID_items import *",
    "from ID_scenes import *",
    "",
    "",
    "troops = [",
)
GAME_MENUS_START = crlf(
    "from header_game_menus import *",
    "from header_parties import *",
    "from header_items import *",
    "from header_mission_templates import *",
    "from header_music import *",
    "from header_terrain_types import *",
    "",
    "from module_constants import *",
    "",
    "from morvane_constant import *",
    "",
    "",
    "game_menus = [",
)
DIALOGS_START = crlf(
    "from header_common import *",
    "from header_dialogs import *",
    "from header_operations import *",
    "from header_parties import *",
    "from header_item_modifiers import *",
    "from header_skills import *",
    "from header_triggers import *",
    "from ID_troops import *",
    "from ID_party_templates import *",
    "",
    "from morvane_constant import *",
    "",
    "",
    "dialogs = [",
)
TRIGGERS_START = crlf(
    "from header_common import *",
    "from header_operations import *",
    "from header_parties import *",
    "from header_items import *",
    "from header_skills import *",
    "from header_triggers import *",
    "from header_troops import *",
    "from module_constants import *",
    "",
    "from morvane_constant import *",
    "",
    "",
    "triggers = [",
)
MISSION_TEMPLATES_START = crlf(
    "from header_common import *",
    "from header_operations import *",
    "from header_mission_templates import *",
    "from header_animations import *",
    "from header_sounds import *",
    "from header_music import *",
    "from header_items import *",
    "from module_constants import *",
    "",
    "from morvane_constant import *",
    "",
    "",
    "mission_templates = [",
)
SCRIPTS_START = crlf(
    "from header_common import *",
    "from header_operations import *",
    "from module_constants import *",
    "from module_constants import *",
    "from header_parties import *",
    "from header_skills import *",
    "from header_mission_templates import *",
    "from header_items import *",
    "from header_triggers import *",
    "from header_terrain_types import *",
    "from header_music import *",
    "from header_map_icons import *",
    "from ID_animations import *",
    "",
    "from morvane_constant import *",
    "",
    "",
    "scripts = [",
)
STRINGS_START = crlf("strings = [")
SIMPLE_TRIGGERS_START = crlf(
    "from header_common import *",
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
)
PRESENTATIONS_START = crlf(
    "from header_common import *",
    "from header_presentations import *",
    "from header_mission_templates import *",
    "from ID_meshes import *",
    "from header_operations import *",
    "from header_triggers import *",
    "from module_constants import *",
    "",
    "from morvane_constant import *",
    "",
    "",
    "presentations = [",
)
SCENE_PROPS_START = crlf(
    "from header_common import *",
    "from header_scene_props import *",
    "from header_operations import *",
    "from header_triggers import *",
    "from header_sounds import *",
    "from module_constants import *",
    "",
    "from morvane_constant import *",
    "",
    "",
    "scene_props = [",
)
ITEMS_START = crlf(
    "from module_constants import *",
    "from ID_factions import *",
    "from header_items import *",
    "from header_operations import *",
    "from header_triggers import *",
    "",
    "from morvane_constant import *",
    "",
    "",
    "items = [",
)
TABLEAU_MATERIALS_START = crlf(
    "from header_common import *",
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
)
MAP_ICONS_START = crlf(
    "from header_map_icons import *",
    "from module_constants import *",
    "from header_operations import *",
    "from header_triggers import *",
    "from ID_sounds import *",
    "",
    "from morvane_constant import *",
    "",
    "",
    "map_icons = [",
)

TROOP_BANNER = crlf("#=====================New Troop Begin=====================")
MENU_BANNER = crlf(
    "#**************************************************",
    "#*                New Menu Begin                  *",
    "#**************************************************",
)
DIALOG_BANNER = crlf(
    "#**************************************************",
    "#*               New Dialog Begin                 *",
    "#**************************************************",
)
TRIGGER_BANNER = crlf(
    "#**************************************************",
    "#*              New Trigger Begin                 *",
    "#**************************************************",
)
MISSION_TEMPLATE_BANNER = crlf(
    "#**************************************************",
    "#*          New Mission Templates Begin           *",
    "#**************************************************",
)
SCRIPT_BANNER = crlf(
    "#**************************************************",
    "#*               New Script Begin                 *",
    "#**************************************************",
)


class Run:
    """What one run left: exit status, both console streams as bytes."""

    def __init__(self, status, out, err):
        self.status = status
        self.out = out
        self.err = err


def run_morvane(folder, args=(), stdin=subprocess.DEVNULL, merge_streams=False):
    """Runs the program in `folder` with stdin not a terminal, then checks
    that every module file it left in `reserved` compiles as Python 3."""
    completed = subprocess.run(
        [MORVANE, *args],
        cwd=folder,
        stdin=stdin,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT if merge_streams else subprocess.PIPE,
        timeout=RUN_TIMEOUT,
    )
    compile_module_files(folder)
    return Run(completed.returncode, completed.stdout, completed.stderr or b"")


def shown(run):
    """The end of a run's console and error stream, as text: the message of
    an assertion on its status, so that a failure says why the run failed."""
    return "console: %s\nerror stream: %s" % (
        run.out[-2000:].decode("gbk", "replace"),
        run.err[-2000:].decode("gbk", "replace"))


def compile_module_files(folder):
    """Compiles every generated file as Python 3 source, whatever encoding
    its texts are in; raises SyntaxError on the first that fails."""
    reserved = Path(folder) / "reserved"
    if not reserved.is_dir():
        return
    for path in sorted(reserved.glob("*.py")):
        if not path.is_file():
            continue  # a folder in an output file's place
        data = path.read_bytes()
        compile(data.decode("latin-1"), str(path), "exec")


def write_mod(folder, files):
    """Writes module text files into `folder`: name to text (written as
    UTF-8) or bytes."""
    for name, content in files.items():
        data = content.encode("utf-8") if isinstance(content, str) else content
        (Path(folder) / name).write_bytes(data)


def copy_sample(folder):
    for path in SAMPLE_MOD.iterdir():
        shutil.copy(path, Path(folder) / path.name)


class MorvaneTest(unittest.TestCase):
    """A test with a fresh, empty working folder per test."""

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="morvane-e2e-")
        self.folder = Path(self._folder.name)

    def tearDown(self):
        self._folder.cleanup()

    def new_folder(self):
        """Another fresh folder, removed with the test's own."""
        path = self.folder / ("run%d" % len(list(self.folder.glob("run*"))))
        path.mkdir()
        return path

    def reserved(self, folder=None):
        return (folder or self.folder) / "reserved"

    def read_output(self, name, folder=None):
        return (self.reserved(folder) / name).read_bytes()

    def assertReservedHolds(self, names, folder=None):
        self.assertEqual(sorted(os.listdir(self.reserved(folder))), sorted(names))

    def assertEarlyEnd(self, run, expected_console, folder=None):
        """A run that ended while loading: exit status 1, the console exactly
        as expected, and nothing written into `reserved`."""
        self.assertEqual(run.out, gbk(expected_console))
        self.assertEqual(run.err, b"")
        self.assertEqual(run.status, 1)
        self.assertReservedHolds([], folder)


class TerminalRun:
    """The program started with stdin on a pseudo-terminal and stdout and
    stderr on pipes, so everything read from the terminal's side is echo."""

    def __init__(self, test, folder, controlling=False, args=(),
                 program=None):
        """With `controlling`, the terminal is the process's controlling
        terminal, in a session of its own, so that a Ctrl-C typed there
        sends it SIGINT. `program` starts the program in another way than
        MORVANE."""
        import fcntl
        import pty  # POSIX only; the callers skip elsewhere
        import termios

        self._termios = termios
        self.test = test
        self.master, self.slave = pty.openpty()
        self.initial_mode = termios.tcgetattr(self.slave)

        def take_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen(
            [program or MORVANE, *args], cwd=folder, stdin=self.slave,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            start_new_session=controlling,
            preexec_fn=take_terminal if controlling else None)
        self.out = b""

    def read_until(self, expected, timeout=RUN_TIMEOUT):
        """Reads stdout until it is `expected` (bytes); fails on any other
        output or when the time runs out."""
        deadline = time.monotonic() + timeout
        stdout = self.process.stdout.fileno()
        while self.out != expected:
            self.test.assertTrue(expected.startswith(self.out),
                                 "unexpected output: %r" % self.out)
            left = deadline - time.monotonic()
            self.test.assertGreater(left, 0, "timed out at %r" % self.out)
            ready, _, _ = select.select([stdout], [], [], left)
            if ready:
                chunk = os.read(stdout, 65536)
                self.test.assertTrue(chunk, "output ended at %r" % self.out)
                self.out += chunk

    def assert_waiting(self, pause=0.5):
        """The process neither ends nor prints more during `pause`."""
        time.sleep(pause)
        self.test.assertIsNone(self.process.poll(), "ended without a key")
        stdout = self.process.stdout.fileno()
        ready, _, _ = select.select([stdout], [], [], 0)
        self.test.assertEqual(ready, [], "printed more without a key")

    def press_key(self, key=b"k"):
        os.write(self.master, key)

    def finish(self):
        """Waits for the end; returns (status, rest of stdout, stderr)."""
        rest, err = self.process.communicate(timeout=RUN_TIMEOUT)
        return self.process.returncode, rest, err

    def echoed(self):
        """Whatever the terminal echoed back."""
        ready, _, _ = select.select([self.master], [], [], 0.2)
        return os.read(self.master, 1024) if ready else b""

    def mode(self):
        return self._termios.tcgetattr(self.slave)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for stream in (self.process.stdout, self.process.stderr):
            stream.close()
        os.close(self.master)
        os.close(self.slave)


def main():
    """Takes the program's path from the command line and runs the tests of
    the calling file."""
    global MORVANE
    if len(sys.argv) < 2:
        sys.exit("usage: %s PATH_TO_MORVANE [unittest options]" % sys.argv[0])
    MORVANE = os.path.abspath(sys.argv.pop(1))
    unittest.main(module="__main__")
