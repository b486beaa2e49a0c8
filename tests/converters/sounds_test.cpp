#include "converters/sounds.h"
#include "support/every_prefix.h"
#include "support/expected_console.h"
#include "support/module_evaluation.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// What module_sounds.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_sounds import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "sounds = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("sounds.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("sounds.txt", line);
}

std::string warnings(const std::vector<std::string_view>& lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text.append(warning(line));
  }
  return text;
}

// Sounds as the build writes them: the sample table in the order of first
// use, each sample with the flags of its first sound; a parameter; an id
// that two sounds share.
constexpr std::string_view kSounds = "soundsfile version 3\n"
                                     "4\n"
                                     " click.wav 0\n"
                                     " drum_1.ogg 2\n"
                                     " drum_2.ogg 2\n"
                                     " bell.ogg 0\n"
                                     "4\n"
                                     "snd_click 0 1 0 0 \n"
                                     "snd_drums 2 2 1 0 2 5 \n"
                                     "snd_click 0 1 0 0 \n"
                                     "snd_bell 0 2 3 0 0 0 \n";

class Sounds : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadSoundsText(text, console, sounds), LoadStatus::Loaded);
  }

  std::string written(const std::vector<std::string>& texts = {},
                      std::string_view names = "sounds") {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeSounds(folder, sounds, flags, out);
        },
        console, "module_sounds.py", names, texts);
  }

  std::vector<SoundRecord> sounds;
  FlagWriter flags;
  Console console;
};

TEST_F(Sounds, WritesEachSoundWithItsSamplesByFileName) {
  load(kSounds);
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  EXPECT_EQ(written(),
            concat({kOpening,
                    "(\"click\",0,[\"click.wav\"]),\r\n"
                    "(\"drums\",2,[\"drum_1.ogg\",[\"drum_2.ogg\",5]]),\r\n"
                    "(\"click\",0,[\"click.wav\"]),\r\n"
                    "(\"bell\",0,[\"bell.ogg\",\"click.wav\"]),\r\n",
                    kClosing}));
}

TEST_F(Sounds, WritesFlagsAsWordsInTheNamesMode) {
  // The priority and volume fields (zero silent), bits, a bit no name
  // covers, zero. The sample lines repeat the flags; the build derives them.
  load("soundsfile version 3\n"
       "5\n"
       " a.wav 2177\n"
       " b.wav 3855\n"
       " c.wav 4097\n"
       " d.wav 0\n"
       " e.wav 1048576\n"
       "5\n"
       "snd_a 2177 1 0 0 \n"
       "snd_b 3855 1 1 0 \n"
       "snd_c 4097 1 2 0 \n"
       "snd_d 0 1 3 0 \n"
       "snd_e 1048576 1 4 0 \n");
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  WordSink sink;
  flags = wordsWriter(sink);
  const std::string module =
      written({}, "sounds,sf_2d,sf_priority_8,sf_vol_8,sf_looping,"
                  "sf_start_at_random_pos,sf_stream_from_hd,sf_vol_15,"
                  "sf_always_send_via_network");
  EXPECT_EQ(module,
            concat({kOpening,
                    "(\"a\",sf_2d|sf_priority_8|sf_vol_8,[\"a.wav\"]),\r\n"
                    "(\"b\",sf_2d|sf_looping|sf_start_at_random_pos|"
                    "sf_stream_from_hd|sf_vol_15,[\"b.wav\"]),\r\n"
                    "(\"c\",sf_2d|0x1000,[\"c.wav\"]),\r\n"
                    "(\"d\",0,[\"d.wav\"]),\r\n"
                    "(\"e\",sf_always_send_via_network,[\"e.wav\"]),\r\n",
                    kClosing}));
  EXPECT_EQ(evaluatedModule("module_sounds.py", module,
                            {constantsStandIn(sink)}, "[s[1] for s in sounds]"),
            "[2177, 3855, 4097, 0, 1048576]");
}

TEST_F(Sounds, BuildsRangesSideBySideAsInOrder) {
  // Enough sounds to be built in ranges, each with a sample of its own.
  constexpr std::size_t kCount = 300;
  const std::string count = std::to_string(kCount) + "\n";
  std::string samples;
  std::string records;
  std::string expected(kOpening);
  for (std::size_t k = 0; k < kCount; ++k) {
    const std::string id = std::to_string(k);
    samples += concat({" s", id, ".wav 0\n"});
    records += concat({"snd_s", id, " 0 1 ", id, " 0 \n"});
    expected += concat({"(\"s", id, "\",0,[\"s", id, ".wav\"]),\r\n"});
  }
  expected += kClosing;
  // The records view the text.
  const std::string text =
      concat({"soundsfile version 3\n", count, samples, count, records});
  load(text);
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(writtenOnThreads(
                  [&](OutputFolder& folder, Console& out) {
                    return writeSounds(folder, sounds, FlagWriter(), out);
                  },
                  console, "module_sounds.py", threads),
              expected);
  }
}

TEST_F(Sounds, VersionTwoIsReadAndWarnedAtItsHeader) {
  // The older generation writes no parameters; lines end in CR CR LF.
  load("soundsfile version 2\r\r\n"
       "2\r\r\n"
       " a.wav 0\r\r\n"
       " b.wav 1\r\r\n"
       "2\r\r\n"
       "snd_a 0 1 0\r\r\n"
       "snd_b 1 2 1 0\r\r\n");
  EXPECT_EQ(console.outText(), loaded(concat({warning("1"), doneLine()})));
  EXPECT_EQ(written(), concat({kOpening,
                               "(\"a\",0,[\"a.wav\"]),\r\n"
                               "(\"b\",1,[\"b.wav\",\"a.wav\"]),\r\n",
                               kClosing}));
}

TEST_F(Sounds, TableThatTheBuildWouldNotMakeIsWarnedAtItsSampleLines) {
  struct Case {
    std::string_view what;
    std::string_view text;
    std::vector<std::string_view> warned;
    std::string_view records;
  };
  const Case kCases[] = {
      {"a sample that no sound uses",
       "soundsfile version 3\n3\n a 0\n x 0\n b 0\n1\n"
       "snd_s 0 2 0 0 2 0 \n",
       {"4", "5"},
       "(\"s\",0,[\"a\",\"b\"]),\r\n"},
      {"another order",
       "soundsfile version 3\n2\n a 0\n b 0\n1\nsnd_s 0 2 1 0 0 0 \n",
       {"3", "4"},
       "(\"s\",0,[\"b\",\"a\"]),\r\n"},
      {"other flags than the first sound's",
       "soundsfile version 3\n1\n a 1\n2\nsnd_s 0 1 0 0 \nsnd_t 1 1 0 0 \n",
       {"3"},
       "(\"s\",0,[\"a\"]),\r\n(\"t\",1,[\"a\"]),\r\n"},
      {"the same flags spelled otherwise",
       "soundsfile version 3\n1\n a 0\n1\nsnd_s 00 1 0 0 \n",
       {},
       "(\"s\",0,[\"a\"]),\r\n"},
      {"a file name twice",
       "soundsfile version 3\n2\n a 0\n a 0\n2\nsnd_s 0 1 0 0 \n"
       "snd_t 0 1 1 0 \n",
       {"4"},
       "(\"s\",0,[\"a\"]),\r\n(\"t\",0,[\"a\"]),\r\n"},
      {"sample numbers outside the table, left out",
       "soundsfile version 3\n1\n a 0\n1\nsnd_s 0 3 1 0 0 0 -1 0 \n",
       {"5"},
       "(\"s\",0,[\"a\"]),\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    console = Console();
    sounds.clear();
    load(c.text);
    EXPECT_EQ(console.outText(),
              loaded(concat({warnings(c.warned), doneLine()})));
    EXPECT_EQ(written(), concat({kOpening, c.records, kClosing}));
  }
}

TEST_F(Sounds, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 3 has a third token, line 4 is blank inside the table, line 5's
  // flags are no integer; the sample count says 3 of 2. Line 7 ends in a
  // sample number without its parameter, line 8 lacks its prefix, line 9
  // names a sample by no number; the sound count says 2 of 3. The sample
  // lines already warned at are not warned again for the table.
  load("soundsfile version 3\n"
       "3\n"
       " a.wav 0 extra\n"
       " \r \r\n"
       " b.wav x\n"
       "2\n"
       "snd_a 0 2 0 0 1\n"
       "a 0 1 0 7\n"
       "snd_c 0 1 x 0\n");
  EXPECT_EQ(console.outText(),
            loaded(concat({warnings({"3", "4", "5", "2", "7", "8", "9", "6"}),
                           doneLine()})));
  EXPECT_EQ(written(), concat({kOpening,
                               "(\"a\",0,[\"a.wav\",\"b.wav\"]),\r\n"
                               "(\"a\",0,[[\"a.wav\",7]]),\r\n"
                               "(\"c\",0,[]),\r\n",
                               kClosing}));

  // A file that ends after its header line lacks both counts.
  console = Console();
  sounds.clear();
  load("soundsfile version 3\n");
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(console.outText(), loaded(concat({warning("2"), doneLine()})));
}

TEST(SoundsPrefixes, EveryPrefixLoadsAndWrites) {
  loadAndWriteEveryPrefix<SoundRecord>(
      kSounds, loadSoundsText,
      [](OutputFolder& folder, const std::vector<SoundRecord>& sounds,
         Console& console) {
        return writeSounds(folder, sounds, FlagWriter(), console);
      });
}

} // namespace
} // namespace morvane
