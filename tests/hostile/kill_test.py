#!/usr/bin/env python3
"""A run killed while it writes leaves no half-written module file.

Converts a large modification A, then, many times over, starts a conversion
of a different modification B over A's complete output and kills it with
SIGKILL at a random point: mostly while one of the module files (picked at
random) is being written, sometimes at a random moment of the whole run.
Afterwards every module_*.py in reserved must be byte for byte A's complete
file or B's complete file. The constants module, planted complete in every
other trial, must be complete afterwards, or absent where there was none:
never empty or partial. A run that ends early leaves it as it was, too.

The kill points come from a random seed, printed at the start; set
MORVANE_KILL_SEED to it to replay them (the kills land as the machine's
timing lets them, so a replay comes close to the run it repeats).

Usage: [MORVANE_KILL_SEED=N] kill_test.py path/to/morvane
"""

import itertools
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

MORVANE = None  # set from the command line

MODULES = [
    "module_troops.py", "module_game_menus.py", "module_dialogs.py",
    "module_triggers.py", "module_mission_templates.py", "module_scripts.py",
    "module_strings.py",
]
CONSTANTS = "morvane_constant.py"
TRIALS = 40
# Kills that must land inside the writing. On a loaded machine fewer of
# them do, so trials go on past TRIALS until enough have, up to MAX_TRIALS.
INSIDE_NEEDED = 10
MAX_TRIALS = 400
# How long to wait on the running program between two looks at its folder.
LOOK_INTERVAL = 0.001


def modification(tag, scale):
    """A large, well-formed modification whose names all carry `tag`."""
    t = tag.encode()
    troops = [b"troopsfile version 2\n%d\n" % (2000 * scale)]
    for i in range(2000 * scale):
        troops.append(
            b"trp_t%d%s T%d%s Ts 0 0 0 0 0 1 0\n  12 0 45 16777216\n"
            b"  4 5 6 7 %d\n  1 2 3 4 5 6 7\n  1 2 3 4 5 6\n"
            b"  0 0 0 %d 0 0 0 0\n" % (i, t, i, t, i % 60, i))
    dialogs = [b"dialogsfile version 2\n%d\n" % (5000 * scale)]
    for i in range(5000 * scale):
        dialogs.append(
            b"dlga_s%d%s:s%d.%d 69631 0 1 31 2 1 %d Line_%d%s 0 1 1 1"
            b" 936748722493063168 NO_VOICEOVER\n" % (i, t, i + 1, i, i, i, t))
    scripts = [b"scriptsfile version 1\n %d\n" % (6000 * scale)]
    for i in range(6000 * scale):
        scripts.append(
            b"script_%d%s -1\n5 2133 2 144115188075855874 %d 4 0 31 2 1 2"
            b" 3 0 1 1 936748722493063168\n" % (i, t, i))
    triggers = [b"triggersfile version 1\n%d\n" % (5000 * scale)]
    for i in range(5000 * scale):
        triggers.append(b"%d.000000 0 0  1 31 2 1 %d  1 1 1 %d\n" %
                        (i, i, 936748722493063168 + i % 100))
    missions = [b"missionsfile version 1\n %d\n" % (500 * scale)]
    for i in range(500 * scale):
        missions.append(
            b"mst_m%d%s m%d%s 4 -1\nVisit_%d\n4\n2 0 1 0 5 0 0\n"
            b"1 1 0 0 8 0 1 2\n1\n1.0 0 0  1 31 2 1 %d  0\n" %
            (i, t, i, t, i, i))
    menus = [b"menusfile version 1\n %d\n" % (1000 * scale)]
    for i in range(1000 * scale):
        menus.append(
            b"menu_m%d%s 0 Text_%d none 1 2133 2 144115188075855874 %d\n"
            b" mno_a 0 A_%d%s 0 .  mno_b 1 31 2 1 %d B 0 done\n" %
            (i, t, i, i, i, t, i))
    strings = [b"stringsfile version 1\n%d\n" % (20000 * scale)]
    for i in range(20000 * scale):
        strings.append(b"str_s%d%s Text_%d%s\n" % (i, t, i, t))
    return {
        "troops.txt": b"".join(troops),
        "conversation.txt": b"".join(dialogs),
        "scripts.txt": b"".join(scripts),
        "triggers.txt": b"".join(triggers),
        "mission_templates.txt": b"".join(missions),
        "menus.txt": b"".join(menus),
        "strings.txt": b"".join(strings),
        "variables.txt": b"",
    }


def lay_out(folder, files):
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (folder / name).write_bytes(data)


def start(folder):
    return subprocess.Popen([MORVANE], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def ended_within(process, seconds):
    """Whether `process` ends within `seconds`, waiting on it meanwhile."""
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return False
    return True


def signature(path):
    """What changes when a file is rewritten in place or replaced."""
    try:
        info = path.stat()
    except FileNotFoundError:
        return None
    return (info.st_ino, info.st_size, info.st_mtime_ns)


def convert(folder):
    """A complete run: the module files it wrote, the constants module
    among them; how long it took; and how long its writing took, from the
    first temporary file seen to the end."""
    reserved = folder / "reserved"
    began = time.monotonic()
    process = start(folder)
    writing_began = None
    while not ended_within(process, LOOK_INTERVAL):
        if any(reserved.glob("*.tmp")):
            writing_began = time.monotonic()
            break
    status = process.wait()
    ended = time.monotonic()
    assert status == 0, f"the conversion in {folder} exited {status}"
    writing = ended - (writing_began or began)
    return {m: (reserved / m).read_bytes()
            for m in MODULES + [CONSTANTS]}, ended - began, writing


def temporary_exists(path):
    """A temporary file of the run beside `path`: its name, a process
    number and an attempt, then .tmp."""
    return any(path.parent.glob(path.name + ".*.tmp"))


class KillWhileWriting(unittest.TestCase):

    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="morvane-kill-"))

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def test_each_module_file_is_old_or_new(self):
        old_files, new_files = modification("a", 3), modification("b", 3)
        lay_out(self.work / "a", old_files)
        lay_out(self.work / "b", new_files)
        old, _, _ = convert(self.work / "a")
        new, run_time, writing_time = convert(self.work / "b")
        for m in MODULES:
            self.assertNotEqual(old[m], new[m], m)

        seed = int(os.environ.get("MORVANE_KILL_SEED", time.time_ns()))
        print(f"\n  seed {seed} (MORVANE_KILL_SEED={seed} replays it)",
              file=sys.stderr, flush=True)
        rng = random.Random(seed)
        mixed = leftovers = inside = 0
        for trial in itertools.count():
            if trial == MAX_TRIALS or (trial >= TRIALS
                                       and inside >= INSIDE_NEEDED):
                break
            folder = self.work / f"trial{trial}"
            lay_out(folder, new_files)
            (folder / "reserved").mkdir()
            for m in MODULES:
                (folder / "reserved" / m).write_bytes(old[m])
            earlier_constants = trial % 2 == 0
            if earlier_constants:
                (folder / "reserved" / CONSTANTS).write_bytes(old[CONSTANTS])
            process = start(folder)
            if trial % 4 == 3:
                # Anywhere in the run.
                time.sleep(rng.uniform(0, run_time))
                point = "at a random moment"
            else:
                # Once one file, picked at random, begins to be written:
                # a temporary beside it appears, or the file itself changes.
                target = rng.choice(MODULES + [CONSTANTS])
                path = folder / "reserved" / target
                before = signature(path)
                while (not temporary_exists(path)
                       and signature(path) == before
                       and not ended_within(process, LOOK_INTERVAL)):
                    pass
                # Up to as long as writing took in a whole run, measured
                # on this machine as it is loaded now and with this build,
                # a release build or one many times slower.
                time.sleep(rng.uniform(0, writing_time))
                point = f"while {target} was written"
            process.send_signal(signal.SIGKILL)
            process.wait()
            where = f"seed {seed}, trial {trial}, killed {point}"
            states = []
            for m in MODULES:
                data = (folder / "reserved" / m).read_bytes()
                if data not in (old[m], new[m]):
                    self.fail(f"{where}: {m} ({len(data)} bytes) is neither "
                              f"the old ({len(old[m])}) nor the new "
                              f"({len(new[m])}) file")
                states.append(data == new[m])
            constants = folder / "reserved" / CONSTANTS
            if constants.exists() or earlier_constants:
                self.assertEqual(
                    constants.read_bytes(), new[CONSTANTS],
                    f"{where}: the constants module is not complete")
            side_by_side = any(states) and not all(states)
            left_temporary = any(
                p.suffix == ".tmp" for p in (folder / "reserved").iterdir())
            mixed += side_by_side
            leftovers += left_temporary
            inside += side_by_side or left_temporary
            shutil.rmtree(folder)
        print(f"\n  {trial} kills: {mixed} left old and new files side by "
              f"side, {leftovers} left a temporary file behind, {inside} "
              f"either", file=sys.stderr)
        # The kills must land inside the writing phase, or nothing was shown.
        # Either trace says a kill did: files were renamed on both sides of
        # it, or one was being written when it came. How often each shows
        # depends on how the writing tasks overlap, so they count together.
        self.assertGreaterEqual(inside, INSIDE_NEEDED, f"seed {seed}")

    def test_early_end_leaves_the_constants_module_as_it_was(self):
        files = modification("a", 1)
        complete, _, _ = convert_in(self.work / "a", files)
        del files["strings.txt"]  # the last file loaded: the run ends there
        for earlier in (True, False):
            with self.subTest(earlier=earlier):
                folder = self.work / f"early{earlier}"
                lay_out(folder, files)
                (folder / "reserved").mkdir()
                if earlier:
                    (folder / "reserved" / CONSTANTS).write_bytes(
                        complete[CONSTANTS])
                self.assertEqual(start(folder).wait(), 1)
                self.assertEqual(
                    sorted(os.listdir(folder / "reserved")),
                    [CONSTANTS] if earlier else [])
                if earlier:
                    self.assertEqual(
                        (folder / "reserved" / CONSTANTS).read_bytes(),
                        complete[CONSTANTS])


def convert_in(folder, files):
    lay_out(folder, files)
    return convert(folder)


if __name__ == "__main__":
    MORVANE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
