#!/usr/bin/env python3
"""Checks a generated modification folder against the module file layouts.

For every file it reads the records as the layout says and checks that the
count line matches the records found, that every record line holds exactly
the tokens its layout asks for, and that every operation block reads to its
end exactly: the count, then per operation the opcode word, the operand
count and that many operands, ending where the record says the block ends.
It then checks every tagged operand against the size of the list that its
tag names, and the plain record numbers (inventory items, template troops,
icon sounds, ...) against theirs, and reports the id quirks each list has.

    bench/check_generated.py build/bench-data/10mb

Exit status 0 when every check passes, 1 otherwise.
"""

import argparse
import collections
import os
import sys

TAG_LISTS = {
    1: "registers", 2: "variables.txt", 3: "strings.txt", 4: "item_kinds1.txt",
    5: "troops.txt", 6: "factions.txt", 7: "quests.txt", 8: "party_templates.txt",
    9: "parties.txt", 10: "scenes.txt", 11: "mission_templates.txt", 12: "menus.txt",
    13: "scripts.txt", 14: "particle_systems.txt", 15: "scene_props.txt",
    16: "sounds.txt", 17: "locals", 18: "map_icons.txt", 19: "skills.txt",
    20: "meshes.txt", 21: "presentations.txt", 22: "quick_strings.txt",
    23: "music.txt", 24: "tableau_materials.txt", 25: "actions.txt",
}
# Registers and locals have no list: the engine's sizes stand in.
FIXED_SIZES = {"registers": 128, "locals": 1024}

INDEX_MASK = (1 << 56) - 1


class Fault(Exception):
    pass


class Lines:
    """A file's lines (LF ends a line, CRs before it belong to the line
    end), read one at a time with their 1-based numbers."""

    def __init__(self, folder, name):
        with open(os.path.join(folder, name), "rb") as f:
            self.data = f.read()
        self.lines = self.data.split(b"\n")
        if self.lines and self.lines[-1] == b"":
            self.lines.pop()  # the file ends with a line break
        self.lines = [line.rstrip(b"\r") for line in self.lines]
        self.at = 0

    def number(self):
        return self.at

    def next(self, what):
        if self.at >= len(self.lines):
            raise Fault("the file ends where %s is due" % what)
        self.at += 1
        return self.lines[self.at - 1]

    def tokens(self, what, count=None):
        tokens = self.next(what).split()
        if count is not None and len(tokens) != count:
            raise Fault("line %d: %s has %d tokens, not %d" % (
                self.at, what, len(tokens), count))
        return tokens

    def blank(self, what):
        line = self.next(what)
        if line.strip():
            raise Fault("line %d: %s is not empty" % (self.at, what))

    def count_line(self, form=b"%d"):
        """The count, from a line that must read exactly `form`."""
        line = self.next("the count line")
        count = int(line.split()[0])
        if line != form % count:
            raise Fault("line %d: count line %r, expected %r" % (self.at, line, form % count))
        return count

    def header(self, text):
        line = self.next("the header")
        if line.lstrip(b"\xef\xbb\xbf") != text:
            raise Fault("line %d: header %r, expected %r" % (self.at, line, text))

    def end(self):
        if self.at != len(self.lines):
            raise Fault("line %d: %d lines after the last record" % (
                self.at + 1, len(self.lines) - self.at))


class Checker:
    def __init__(self, folder):
        self.folder = folder
        self.sizes = {}          # list file -> number of records
        self.tags = collections.defaultdict(int)   # tag -> largest index
        self.tag_uses = collections.defaultdict(int)
        self.references = []     # (file, what, largest number, list file)
        self.ids = {}            # list file -> (ids, prefix)
        self.failures = 0

    # -- blocks -------------------------------------------------------------

    def block(self, tokens, at, where):
        """Reads the block at tokens[at]; returns the position after it."""
        if at >= len(tokens):
            raise Fault("%s: the block is missing" % where)
        count = int(tokens[at])
        if count < 0:
            raise Fault("%s: negative block count %d" % (where, count))
        p = at + 1
        for _ in range(count):
            if p + 1 >= len(tokens):
                raise Fault("%s: the block ends inside an operation" % where)
            int(tokens[p])
            operands = int(tokens[p + 1])
            if operands < 0 or p + 2 + operands > len(tokens):
                raise Fault("%s: an operation of %d operands runs past the line"
                            % (where, operands))
            for value in tokens[p + 2:p + 2 + operands]:
                v = int(value)
                if v > INDEX_MASK:
                    tag = v >> 56
                    self.tag_uses[tag] += 1
                    if (v & INDEX_MASK) > self.tags.get(tag, -1):
                        self.tags[tag] = v & INDEX_MASK
            p += 2 + operands
        return p

    def whole_block(self, tokens, at, where):
        end = self.block(tokens, at, where)
        if end != len(tokens):
            raise Fault("%s: %d tokens after the block" % (where, len(tokens) - end))

    def trigger_lines(self, lines, count, what):
        for _ in range(count):
            tokens = lines.tokens(what)
            float(tokens[0])
            self.whole_block(tokens, 1, "line %d" % lines.number())

    def reference(self, name, what, numbers, target):
        numbers = [int(n) for n in numbers]
        if numbers:
            self.references.append((name, what, max(numbers), target))

    # -- the seven module files ----------------------------------------------

    def scripts(self, lines):
        lines.header(b"scriptsfile version 1")
        count = lines.count_line()
        for _ in range(count):
            lines.tokens("a script's name line", 2)
            self.whole_block(lines.tokens("a script's block"), 0, "line %d" % lines.number())
        return count, ""

    def conversation(self, lines):
        lines.header(b"dialogsfile version 2")
        count = lines.count_line()
        for _ in range(count):
            tokens = lines.tokens("a dialog line")
            where = "line %d" % lines.number()
            if b":" not in tokens[0]:
                raise Fault("%s: dialog id without ':'" % where)
            p = self.block(tokens, 3, where)
            p = self.block(tokens, p + 2, where)
            if p != len(tokens) - 1:
                raise Fault("%s: the voice-over is not the last token" % where)
        return count, ""

    def triggers(self, lines):
        lines.header(b"triggersfile version 1")
        count = lines.count_line()
        blanks = 0
        for _ in range(count):
            tokens = lines.tokens("a trigger")
            while not tokens:
                blanks += 1
                tokens = lines.tokens("a trigger")
            where = "line %d" % lines.number()
            self.whole_block(tokens, self.block(tokens, 3, where), where)
        return count, "%d blank lines between triggers" % blanks

    def mission_templates(self, lines):
        lines.header(b"missionsfile version 1")
        count = lines.count_line(b" %d")
        items = []
        for t in range(count):
            head = lines.tokens("a template's header", 4)
            if not head[0].startswith(b"mst_"):
                raise Fault("line %d: not a template header" % lines.number())
            lines.tokens("the description", 1)
            lines.next("the line after the description")
            tokens = lines.tokens("the entry count")
            entries = int(tokens[0])
            if entries == 0:
                if len(tokens) != 2:
                    raise Fault("line %d: no entries, then not one trigger count"
                                % lines.number())
                triggers = int(tokens[1])
            else:
                entry = tokens[1:]
                for e in range(entries):
                    if e:
                        entry = lines.tokens("an entry")
                    if len(entry) < 6 or len(entry) != 6 + int(entry[5]):
                        raise Fault("line %d: entry of %d tokens"
                                    % (lines.number(), len(entry)))
                    items.extend(int(v) & INDEX_MASK for v in entry[6:])
                triggers = int(lines.tokens("the trigger count", 1)[0])
            for _ in range(triggers):
                tokens = lines.tokens("a trigger")
                where = "line %d" % lines.number()
                self.whole_block(tokens, self.block(tokens, 3, where), where)
            lines.blank("the line after a template")
        self.reference("mission_templates.txt", "entry items", items, "item_kinds1.txt")
        return count, ""

    def menus(self, lines):
        lines.header(b"menusfile version 1")
        count = lines.count_line(b" %d")
        options = 0
        for _ in range(count):
            tokens = lines.tokens("a menu line")
            if not tokens[0].startswith(b"menu_"):
                raise Fault("line %d: not a menu line" % lines.number())
            self.whole_block(tokens, 4, "line %d" % lines.number())
            line = lines.next("an options line")
            where = "line %d" % lines.number()
            for piece in line.split(b" mno_")[1:]:
                tokens = piece.split()
                p = self.block(tokens, 1, where)
                p = self.block(tokens, p + 1, where)
                if p != len(tokens) - 1:
                    raise Fault("%s: an option does not end with its closing text" % where)
                options += 1
        return count, "%d options" % options

    def strings(self, lines):
        lines.header(b"stringsfile version 1")
        count = lines.count_line()
        for _ in range(count):
            tokens = lines.tokens("a string")
            while not tokens:
                tokens = lines.tokens("a string")
            if len(tokens) != 2 or not tokens[0].startswith(b"str_"):
                raise Fault("line %d: not a string line" % lines.number())
        return count, ""

    def troops(self, lines):
        lines.header(b"troopsfile version 2")
        count = lines.count_line(b"%d ")
        items, upgrades = [], []
        for _ in range(count):
            first = lines.tokens("a troop's first line", 10)
            upgrades += first[8:10]
            inventory = lines.tokens("an inventory line")
            if len(inventory) % 2:
                raise Fault("line %d: odd inventory" % lines.number())
            items += [i for i in inventory[0::2] if i != b"-1"]
            lines.tokens("the attributes", 5)
            lines.tokens("the proficiencies", 7)
            lines.tokens("the skills", 6)
            lines.tokens("the face words", 8)
        self.reference("troops.txt", "inventory items", items, "item_kinds1.txt")
        self.reference("troops.txt", "upgrade troops", upgrades, "troops.txt")
        return count, ""

    # -- the six further block files -------------------------------------------

    def simple_triggers(self, lines):
        lines.header(b"simple_triggers_file version 1")
        count = lines.count_line()
        self.trigger_lines(lines, count, "a simple trigger")
        return count, ""

    def presentations(self, lines):
        lines.header(b"presentationsfile version 1")
        count = lines.count_line(b" %d")
        ids, meshes = [], []
        for _ in range(count):
            tokens = lines.tokens("a presentation", 4)
            ids.append(tokens[0])
            meshes.append(tokens[2])
            self.trigger_lines(lines, int(tokens[3]), "a trigger")
            lines.blank("the first line after a presentation")
            lines.blank("the second line after a presentation")
        self.ids["presentations.txt"] = (ids, b"prsnt_")
        self.reference("presentations.txt", "meshes", meshes, "meshes.txt")
        return count, ""

    def scene_props(self, lines):
        lines.header(b"scene_propsfile version 1")
        count = lines.count_line(b" %d")
        ids, disagree = [], 0
        for _ in range(count):
            tokens = lines.tokens("a scene prop", 6)
            ids.append(tokens[0])
            if (int(tokens[1]) >> 20) & 0xFF != int(tokens[2]):
                disagree += 1
            self.trigger_lines(lines, int(tokens[5]), "a trigger")
            lines.blank("the first line after a scene prop")
            lines.blank("the second line after a scene prop")
        self.ids["scene_props.txt"] = (ids, b"spr_")
        return count, "%d hit-point fields not derived from the flags" % disagree

    def item_kinds1(self, lines):
        version = lines.next("the header")
        if version not in (b"itemsfile version 2", b"itemsfile version 3"):
            raise Fault("line 1: header %r" % version)
        count = lines.count_line()
        ids, factions, empty = [], [], 0
        for _ in range(count):
            if not lines.lines[lines.at].startswith(b" "):
                raise Fault("line %d: an item line starts without a blank" % (lines.at + 1))
            tokens = lines.tokens("an item")
            if len(tokens) < 4 or len(tokens) != 4 + 2 * int(tokens[3]) + 17:
                raise Fault("line %d: item of %d tokens" % (lines.number(), len(tokens)))
            ids.append(tokens[0])
            if version.endswith(b"3"):
                listed = int(lines.tokens("the faction count", 1)[0])
                if listed:
                    factions += lines.tokens("the faction line", listed)
                elif not lines.lines[lines.at].strip():
                    lines.blank("an empty faction line")
                    empty += 1
            self.trigger_lines(lines, int(lines.tokens("the trigger count", 1)[0]), "a trigger")
            lines.blank("the line after an item")
        self.ids["item_kinds1.txt"] = (ids, b"itm_")
        self.reference("item_kinds1.txt", "factions", factions, "factions.txt")
        return count, "%s, %d empty faction elements" % (version.decode(), empty)

    def tableau_materials(self, lines):
        count = lines.count_line()
        ids = []
        for _ in range(count):
            tokens = lines.tokens("a tableau")
            ids.append(tokens[0])
            self.whole_block(tokens, 9, "line %d" % lines.number())
        self.ids["tableau_materials.txt"] = (ids, b"tab_")
        return count, ""

    def map_icons(self, lines):
        lines.header(b"map_icons_file version 1")
        count = lines.count_line()
        ids, sounds, short = [], [], 0
        for _ in range(count):
            tokens = lines.tokens("a map icon", 9)
            ids.append(tokens[0])
            sounds.append(tokens[4])
            short += tokens[5:8] == [b"0", b"0", b"0"]
            self.trigger_lines(lines, int(tokens[8]), "a trigger")
            lines.blank("the first line after a map icon")
            lines.blank("the second line after a map icon")
        self.ids["map_icons.txt"] = (ids, b"")
        self.reference("map_icons.txt", "sounds", sounds, "sounds.txt")
        return count, "%d with offsets 0 0 0" % short

    # -- the data-only lists ------------------------------------------------------

    def factions(self, lines):
        """Read as a token stream: the rank count opens the next line."""
        if lines.data.endswith(b"\n"):
            raise Fault("the file ends with a line break")
        tokens = lines.data.split()
        if tokens[:3] != [b"factionsfile", b"version", b"1"]:
            raise Fault("line 1: header")
        count = int(tokens[3])
        p, ids = 4, []
        for _ in range(count):
            ids.append(tokens[p])
            [float(v) for v in tokens[p + 4:p + 4 + count]]
            p += 4 + count
            p += 1 + int(tokens[p])
        if p != len(tokens):
            raise Fault("%d tokens after the last faction" % (len(tokens) - p))
        lines.at = len(lines.lines)
        self.ids["factions.txt"] = (ids, b"fac_")
        return count, ""

    def simple_list(self, lines, key, tokens_per_line, prefix, header=None):
        if header:
            lines.header(header)
        count = lines.count_line()
        ids = [lines.tokens("a record", tokens_per_line)[0] for _ in range(count)]
        self.ids[key] = (ids, prefix)
        return count, ""

    def quests(self, lines):
        return self.simple_list(lines, "quests.txt", 4, b"qst_", b"questsfile version 1")

    def party_templates(self, lines):
        lines.header(b"partytemplatesfile version 1")
        count = lines.count_line()
        ids, troops, factions, icons = [], [], [], []
        for _ in range(count):
            tokens = lines.tokens("a party template")
            ids.append(tokens[0])
            icons.append(int(tokens[2]) & 0xFF)
            factions.append(tokens[4])
            p = 6
            for _ in range(6):
                if p < len(tokens) and tokens[p] == b"-1":
                    p += 1
                else:
                    troops.append(tokens[p])
                    p += 4
            if p != len(tokens):
                raise Fault("line %d: not six stack slots" % lines.number())
        self.ids["party_templates.txt"] = (ids, b"pt_")
        self.reference("party_templates.txt", "troops", troops, "troops.txt")
        self.reference("party_templates.txt", "factions", factions, "factions.txt")
        self.reference("party_templates.txt", "map icons", icons, "map_icons.txt")
        return count, ""

    def parties(self, lines):
        lines.header(b"partiesfile version 1")
        both = lines.next("the count line").split()
        if len(both) != 2 or both[0] != both[1]:
            raise Fault("line 2: count line %r" % both)
        count = int(both[0])
        ids, troops = [], []
        for i in range(count):
            if not lines.lines[lines.at].startswith(b" "):
                raise Fault("line %d: a party line starts without a blank" % (lines.at + 1))
            tokens = lines.tokens("a party")
            if tokens[:3] != [b"1", b"%d" % i, b"%d" % i]:
                raise Fault("line %d: tokens 0 to 2 are %r" % (lines.number(), tokens[:3]))
            if len(tokens) < 22 or len(tokens) != 22 + 4 * int(tokens[21]):
                raise Fault("line %d: party of %d tokens" % (lines.number(), len(tokens)))
            ids.append(tokens[3])
            troops += tokens[22::4]
            float(lines.tokens("a bearing", 1)[0])
        self.ids["parties.txt"] = (ids, b"p_")
        self.reference("parties.txt", "troops", troops, "troops.txt")
        return count, ""

    def scenes(self, lines):
        lines.header(b"scenesfile version 1")
        count = lines.count_line(b" %d")
        ids, passages, chests = [], [], []
        for _ in range(count):
            tokens = lines.tokens("a scene", 11)
            ids.append(tokens[0])
            if tokens[0].startswith(b"scn_") and tokens[1] != tokens[0][4:]:
                raise Fault("line %d: name is not the id without scn_" % lines.number())
            for found in (passages, chests):
                tokens = lines.tokens("a scene's list")
                if len(tokens) != 1 + int(tokens[0]):
                    raise Fault("line %d: list of %d tokens" % (lines.number(), len(tokens)))
                found += tokens[1:]
            lines.tokens("the outer terrain", 1)
        self.ids["scenes.txt"] = (ids, b"scn_")
        self.reference("scenes.txt", "passages", [p for p in passages if p != b"100000"],
                       "scenes.txt")
        self.reference("scenes.txt", "chest troops", chests, "troops.txt")
        return count, ""

    def particle_systems(self, lines):
        lines.header(b"particle_systemsfile version 1")
        count = lines.count_line()
        ids = []
        for _ in range(count):
            ids.append(lines.tokens("a particle system", 9)[0])
            for _ in range(5):
                lines.tokens("a key line", 4)
            lines.tokens("the emit box and velocity", 7)
            lines.tokens("the angular speed and damping", 2)
        self.ids["particle_systems.txt"] = (ids, b"psys_")
        return count, ""

    def sounds(self, lines):
        lines.header(b"soundsfile version 3")
        samples = lines.count_line()
        for _ in range(samples):
            if not lines.lines[lines.at].startswith(b" "):
                raise Fault("line %d: a sample line starts without a blank" % (lines.at + 1))
            lines.tokens("a sample", 2)
        table = [lines.lines[lines.at - samples + i].split() for i in range(samples)]
        count = lines.count_line()
        ids, used, first_use = [], [], []
        for _ in range(count):
            tokens = lines.tokens("a sound")
            if len(tokens) < 3 or len(tokens) != 3 + 2 * int(tokens[2]):
                raise Fault("line %d: sound of %d tokens" % (lines.number(), len(tokens)))
            ids.append(tokens[0])
            used += tokens[3::2]
            for sample in tokens[3::2]:
                if int(sample) < samples and table[int(sample)][0] not in [
                        f for f, _ in first_use]:
                    first_use.append((table[int(sample)][0], tokens[1]))
        if used and max(int(u) for u in used) >= samples:
            raise Fault("a sound uses sample %d of %d" % (max(int(u) for u in used), samples))
        # The build writes every file once, in the order of first use, with
        # the flags of the first sound that uses it.
        if [tuple(t) for t in table] != first_use:
            raise Fault("the sample table is not the one of first use")
        self.ids["sounds.txt"] = (ids, b"snd_")
        return count, "%d samples" % samples

    def music(self, lines):
        count = lines.count_line()
        for _ in range(count):
            lines.tokens("a track", 3)
        return count, ""

    def skills(self, lines):
        return self.simple_list(lines, "skills.txt", 5, b"skl_")

    def meshes(self, lines):
        return self.simple_list(lines, "meshes.txt", 12, b"mesh_")

    def actions(self, lines):
        count = lines.count_line()
        ids = []
        for _ in range(count):
            tokens = lines.tokens("an action", 4)
            ids.append(tokens[0])
            for _ in range(int(tokens[3])):
                lines.tokens("a sequence", 10)
        self.ids["actions.txt"] = (ids, b"")
        return count, ""

    def skins(self, lines):
        """Read as a token stream: the layout's line breaks fall inside its
        lists. Each list is a count and that many items."""
        lines.header(b"skins_file version 1")
        count = lines.count_line()
        tokens = b" ".join(lines.lines[lines.at:]).split()
        lines.at = len(lines.lines)
        p, blood, keys = 0, [], 0

        def items(width):
            """Passes a count and its items of `width` tokens each."""
            nonlocal p
            n = int(tokens[p])
            p += 1 + width * n
            return n

        for _ in range(count):
            p += 6  # name, flags, body, calf, hand, head mesh
            for key in range(int(tokens[p])):
                at = p + 1 + 6 * key
                if tokens[at] != b"skinkey_" + tokens[at + 5].lower():
                    raise Fault("face key %r is not made from its name" % tokens[at])
            keys += items(6)
            for _ in range(4):  # hair and beard meshes, hair and beard textures
                items(1)
            faces = int(tokens[p])
            p += 1
            for _ in range(faces):  # texture, colour, M, C, M materials, C colours
                p += 4 + int(tokens[p + 2]) + int(tokens[p + 3])
            items(2)  # voices
            float(tokens[p + 1])  # after the skeleton, the scale
            blood += tokens[p + 2:p + 4]
            p += 4
            constraints = int(tokens[p])
            p += 1
            for _ in range(constraints):  # number, integer, P pairs
                p += 3 + 2 * int(tokens[p + 2])
        if p != len(tokens):
            raise Fault("%d tokens after the last skin" % (len(tokens) - p))
        if count > 16:
            raise Fault("%d skins; the build writes at most 16" % count)
        self.reference("skins.txt", "blood particles", blood, "particle_systems.txt")
        return count, "%d face keys" % keys

    def info_pages(self, lines):
        """Three tokens a page; a text that begins on the next line makes
        the record two lines."""
        lines.header(b"infopagesfile version 1")
        count = lines.count_line()
        tokens = b" ".join(lines.lines[lines.at:]).split()
        lines.at = len(lines.lines)
        if len(tokens) != 3 * count:
            raise Fault("%d tokens for %d pages" % (len(tokens), count))
        self.ids["info_pages.txt"] = (tokens[0::3], b"ip_")
        return count, ""

    def postfx(self, lines):
        return self.simple_list(lines, "postfx.txt", 15, b"pfx_",
                                b"postfx_paramsfile version 1")

    def variables(self, lines):
        entries = [line.strip() for line in lines.lines if line.strip()]
        lines.at = len(lines.lines)
        dollars = [i for i, e in enumerate(entries) if e.startswith(b"$")]
        if dollars and dollars != list(range(len(entries) - len(dollars), len(entries))):
            raise Fault("$-entries stand before the end")
        spellings = collections.defaultdict(set)
        for e in entries:
            spellings[e.lower()].add(e)
        return len(entries), "%d $-entries at the end, %d names spelt in two cases" % (
            len(dollars), sum(1 for s in spellings.values() if len(s) > 1))

    def quick_strings(self, lines):
        count = lines.count_line()
        keys, texts, long_keys = collections.Counter(), collections.Counter(), 0
        for _ in range(count):
            key, stored = lines.tokens("a quick string", 2)
            keys[key] += 1
            texts[stored] += 1
            long_keys += len(key) > len(b"qstr_") + 20
        return count, "%d keys longer than 20 characters, %d texts that repeat" % (
            long_keys, sum(n - 1 for n in texts.values()))

    # -- running ------------------------------------------------------------------

    FILES = [
        ("scripts.txt", scripts), ("conversation.txt", conversation),
        ("mission_templates.txt", mission_templates), ("troops.txt", troops),
        ("menus.txt", menus), ("strings.txt", strings), ("triggers.txt", triggers),
        ("variables.txt", variables), ("quick_strings.txt", quick_strings),
        ("simple_triggers.txt", simple_triggers), ("presentations.txt", presentations),
        ("scene_props.txt", scene_props), ("item_kinds1.txt", item_kinds1),
        ("tableau_materials.txt", tableau_materials), ("map_icons.txt", map_icons),
        ("factions.txt", factions), ("quests.txt", quests),
        ("party_templates.txt", party_templates), ("parties.txt", parties),
        ("scenes.txt", scenes), ("particle_systems.txt", particle_systems),
        ("sounds.txt", sounds), ("music.txt", music), ("skills.txt", skills),
        ("meshes.txt", meshes), ("actions.txt", actions),
        ("skins.txt", skins), ("info_pages.txt", info_pages), ("postfx.txt", postfx),
    ]

    def fail(self, message):
        self.failures += 1
        print("FAIL " + message)

    def run(self):
        for name, check in self.FILES:
            if not os.path.exists(os.path.join(self.folder, name)):
                self.fail("%s: missing" % name)
                continue
            lines = Lines(self.folder, name)
            try:
                count, note = check(self, lines)
                lines.end()
            except (Fault, ValueError, IndexError) as e:
                self.fail("%s: %s" % (name, e))
                continue
            self.sizes[name] = count
            print("ok   %-22s %8d records%s" % (name, count, "; " + note if note else ""))
        self.check_ranges()
        self.report_ids()
        return self.failures == 0

    def size_of(self, target):
        return FIXED_SIZES.get(target, self.sizes.get(target))

    def check_ranges(self):
        print("operand tags (largest index / list size, uses):")
        unused = [t for t in TAG_LISTS if t not in self.tags]
        for tag in sorted(self.tags):
            target = TAG_LISTS.get(tag)
            size = self.size_of(target) if target else None
            line = "  tag %2d %-22s %7d / %-7s %9d uses" % (
                tag, target or "?", self.tags[tag], size, self.tag_uses[tag])
            if size is None or self.tags[tag] >= size:
                self.fail(line.strip() + ": index outside the list")
            else:
                print(line)
        if unused:
            self.fail("tags never used: %s" % ", ".join(str(t) for t in unused))
        for name, what, largest, target in self.references:
            size = self.size_of(target)
            if size is None or largest >= size:
                self.fail("%s %s: number %d outside %s (%s)"
                          % (name, what, largest, target, size))
            else:
                print("  %s %s: largest %d of %d in %s" % (name, what, largest, size, target))

    def report_ids(self):
        print("id quirks (repeats ignoring case, of them in other case, "
              "ids without the prefix, ids with punctuation):")
        for name, (ids, prefix) in sorted(self.ids.items()):
            seen = {}
            repeats = other_case = 0
            for i in ids:
                folded = i.lower()
                if folded in seen:
                    repeats += 1
                    other_case += seen[folded] != i
                else:
                    seen[folded] = i
            bare = sum(1 for i in ids if prefix and not i.startswith(prefix))
            punctuation = sum(1 for i in ids if any(c in i for c in b".-'"))
            print("  %-22s %d, %d, %d, %d" % (name, repeats, other_case, bare, punctuation))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", help="a folder written by bench/generate_mod.py")
    args = parser.parse_args()
    checker = Checker(args.folder)
    passed = checker.run()
    print("all checks passed" if passed else "%d checks failed" % checker.failures)
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
