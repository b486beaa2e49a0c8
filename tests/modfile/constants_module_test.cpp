/*
 * Calls writeConstants on a temporary folder and compares the morvane_constant.py it leaves, byte
 * for byte, with one expected text. That text is checked first alone, then with register lines and
 * further definitions after it; a last test makes the write fail and looks at the message instead.
 * Each test has a folder and a console of its own, so none depends on what another left.
 */
#include "modfile/constants_module.h"
#include "support/expected_console.h"
#include "support/temp_folder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// Has to match the output down to the CR LF breaks, the padding, the tab after MUSIC and the two
// empty lines at the end. The shifted numbers run from 2 to 25 without 17, which gives the 23
// assignments.
constexpr std::string_view kConstantsText = "VAR             =  2<<56\r\n"
                                            "STRING          =  3<<56\r\n"
                                            "ITEM            =  4<<56\r\n"
                                            "TROOP           =  5<<56\r\n"
                                            "FACTION         =  6<<56\r\n"
                                            "QUEST           =  7<<56\r\n"
                                            "PARTY_TPL       =  8<<56\r\n"
                                            "PARTY           =  9<<56\r\n"
                                            "SCENE           = 10<<56\r\n"
                                            "MISSION_TPL     = 11<<56\r\n"
                                            "MENU            = 12<<56\r\n"
                                            "SCRIPT          = 13<<56\r\n"
                                            "PARTICLE_SYS    = 14<<56\r\n"
                                            "SCENE_PROP      = 15<<56\r\n"
                                            "SOUND           = 16<<56\r\n"
                                            "MICON           = 18<<56\r\n"
                                            "SKILL           = 19<<56\r\n"
                                            "MESH            = 20<<56\r\n"
                                            "PRESENTATION    = 21<<56\r\n"
                                            "QSTR            = 22<<56\r\n"
                                            "MUSIC\t       = 23<<56\r\n"
                                            "TABLEAU         = 24<<56\r\n"
                                            "ACTION          = 25<<56\r\n"
                                            "\r\n"
                                            "\r\n";

TEST(WriteConstants, WritesTheFixedModuleOverAnOlderOne) {
  TempFolder folder;
  const std::filesystem::path path = folder.path() / "morvane_constant.py";
  putFile(path, "VAR = 1\r\n");

  Console console;
  // With no registers or definitions passed, the fixed text is the whole file, and the older VAR =
  // 1 must be gone.
  ASSERT_TRUE(writeConstants(OutputFolder{folder.path(), folder.path(), {}, {}},
                             console));
  const std::string text = fileBytes(path);
  EXPECT_EQ(text, kConstantsText);
  EXPECT_EQ(console.outText(), "");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"morvane_constant.py"});

  // 23 assignments, each 24 bytes before its CR LF but the MUSIC line's 21,
  // then two empty lines.
  std::vector<std::size_t> lengths;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lengths.push_back(end - start);
  }
  // start stands just past the last CR LF, so this shows that no unfinished line follows it.
  EXPECT_EQ(start, text.size());
  std::vector<std::size_t> expected(23, 24);
  // MUSIC is the 21st assignment, hence index 20: five letters, a tab, seven spaces and the eight
  // bytes from the equals sign on make 21.
  expected[20] = 21;
  expected.insert(expected.end(), {0, 0});
  EXPECT_EQ(lengths, expected);
}

// After the fixed text, a line for each register the header lacks, then
// the names mode's definitions as given.
TEST(WriteConstants, EndsWithTheRegistersAndTheDefinitionsGiven) {
  TempFolder folder;
  Console console;
  // Each number is or-ed under 1<<56 and the lines keep the order given, so 64 becomes reg64 =
  // 1<<56|64.
  const std::int64_t registers[] = {64, 80, 127};
  ASSERT_TRUE(writeConstants(OutputFolder{folder.path(), folder.path(), {}, {}},
                             console, registers, "assign = 2133\r\n"));
  EXPECT_EQ(
      fileBytes(folder.path() / "morvane_constant.py"),
      concat({kConstantsText, "reg64 = 1<<56|64\r\n", "reg80 = 1<<56|80\r\n",
              "reg127 = 1<<56|127\r\n", "assign = 2133\r\n"}));
}

TEST(WriteConstants, ReportsTheWriteErrorOnALineOfItsOwn) {
  TempFolder folder;
  // An ordinary file stands where the folder should be, so no file can be created below it and the
  // write has to fail.
  const std::filesystem::path reserved = folder.path() / "reserved";
  putFile(reserved, "");
  Console console;
  EXPECT_FALSE(
      writeConstants(OutputFolder{reserved, reserved, {}, {}}, console));
  EXPECT_EQ(console.outText(),
            writeFailedLine((reserved / "morvane_constant.py").string()));
  EXPECT_EQ(folder.entries(), std::set<std::string>{"reserved"});
}

} // namespace
} // namespace morvane
