/*
 * Writes module files through writeModuleFile and compares bytes, console text and folder contents
 * with what each frame calls for. A table of frames drives the checks on empty lists and banners;
 * further tests add records and a tail, build files of several pieces on one and four threads, and
 * make the write fail before or during the output. On failure the folder must hold just what it
 * held before. The import lines of a frame are checked apart from this, through moduleImports on
 * plain text.
 */
#include "converters/file_kinds.h"
#include "modfile/module_frame.h"
#include "support/expected_console.h"
#include "support/expected_frames.h"
#include "support/temp_folder.h"
#include "support/test_support.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>
#endif

namespace morvane {
namespace {

// The name on disk and the name shown in the progress line are held apart because they can differ:
// the game menus are written to module_game_menus.py but announced as module_menus.py. expected is
// a reference, so the frame it names has to outlive the table.
struct FrameCase {
  const ModuleFrame* frame;
  std::string_view fileName;
  std::string_view progressName;
  const ExpectedFrame& expected;
};

const FrameCase kFrames[] = {
    {&kTroopsFrame, "module_troops.py", "module_troops.py",
     kExpectedTroopsFrame},
    {&kGameMenusFrame, "module_game_menus.py", "module_menus.py",
     kExpectedGameMenusFrame},
    {&kDialogsFrame, "module_dialogs.py", "module_dialogs.py",
     kExpectedDialogsFrame},
    {&kTriggersFrame, "module_triggers.py", "module_triggers.py",
     kExpectedTriggersFrame},
    {&kMissionTemplatesFrame, "module_mission_templates.py",
     "module_mission_templates.py", kExpectedMissionTemplatesFrame},
    {&kScriptsFrame, "module_scripts.py", "module_scripts.py",
     kExpectedScriptsFrame},
    {&kStringsFrame, "module_strings.py", "module_strings.py",
     kExpectedStringsFrame},
};

// The start of the line and its outcome, done or an error, are one piece of console text.
std::string writingLine(std::string_view progressName,
                        std::string_view outcome) {
  return concat({writingStart(progressName), outcome});
}

// Looks at a break from both sides: a LF needs a CR before it and a CR needs a LF after it, so a
// lone CR as the last byte fails as well. A text without breaks passes.
bool hasOnlyCrLfBreaks(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lf = text[i] == '\n';
    const bool cr = text[i] == '\r';
    if ((lf && (i == 0 || text[i - 1] != '\r')) ||
        (cr && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      return false;
    }
  }
  return true;
}

// Writes into `path`, naming it so in messages.
OutputFolder outputFolder(const std::filesystem::path& path) {
  return OutputFolder{path, path, {}, {}};
}

TEST(WriteModuleFile, WritesTheBareFrameOfEachFileForAnEmptyList) {
  for (const FrameCase& c : kFrames) {
    SCOPED_TRACE(c.fileName);
    TempFolder folder;
    Console console;
    OutputFolder output = outputFolder(folder.path());
    // With a count of 0 there is no record to append, so an empty appender will do. The banner is
    // not expected either: it comes with the records.
    EXPECT_TRUE(writeModuleFile(output, *c.frame, console, 0, {}));
    const std::string written = fileBytes(folder.path() / c.fileName);
    EXPECT_EQ(written, concat({c.expected.opening, c.expected.closing}));
    EXPECT_TRUE(hasOnlyCrLfBreaks(written));
    EXPECT_EQ(folder.entries(), std::set<std::string>{std::string(c.fileName)});
    EXPECT_EQ(console.outText(), writingLine(c.progressName, doneLine()));
    EXPECT_EQ(console.errText(), "");
  }
}

TEST(ModuleFrame, BannersAreThreeStarLinesOrTheTroopLine) {
  for (const FrameCase& c : kFrames) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(c.frame->banner, c.expected.banner);
  }
}

TEST(WriteModuleFile, PutsRecordsAndTailInOrderAndDeclaresTheEncoding) {
  TempFolder folder;
  Console console;
  OutputFolder output = outputFolder(folder.path());
  // The two high bytes are not valid UTF-8, since \xd5 opens a sequence that \xfd cannot continue.
  // The file must therefore be declared as latin-1, and the bytes themselves go out unchanged.
  const auto records = [](std::string& out, std::size_t) {
    out.append("  [\"trp_a\",\"\xd5\xfd\"],\r\n");
  };
  const auto tail = [](std::string& out, std::size_t) {
    out.append("upgrade(x)\r\n");
  };
  // The tail comes as a count with its appender, like the records, but lands after the closing
  // text. The whole order is encoding line, opening, banner, records, closing, tail.
  ASSERT_TRUE(
      writeModuleFile(output, kTroopsFrame, console, 1, records, {1, tail}));
  // The record stands between the opening literal and the closing.
  EXPECT_EQ(
      fileBytes(folder.path() / "module_troops.py"),
      concat({"# -*- coding: latin-1 -*-\r\n", kExpectedTroopsFrame.opening,
              kExpectedTroopsFrame.banner, "  [\"trp_a\",\"\xd5\xfd\"],\r\n",
              kExpectedTroopsFrame.closing, "upgrade(x)\r\n"}));

  // These three bytes form one valid UTF-8 character, so the same output folder now gets a file
  // declared as utf-8: the encoding follows the text of each file, not the file written before.
  const auto utf8Records = [](std::string& out, std::size_t) {
    out.append("  (\"s\", \"\xe4\xb8\xad\"),\r\n");
  };
  ASSERT_TRUE(writeModuleFile(output, kStringsFrame, console, 1, utf8Records));
  EXPECT_EQ(fileBytes(folder.path() / "module_strings.py"),
            "# -*- coding: utf-8 -*-\r\n"
            "strings = [\r\n"
            "  (\"s\", \"\xe4\xb8\xad\"),\r\n"
            "]");
}

// A file of many pieces, its records of a few hundred bytes each; the text
// of record `i` holds `highByte` when `i` is `highRecord`.
std::string pieceRecord(std::size_t i, std::size_t highRecord, char highByte) {
  // A record has 318 bytes plus the digits of i, so 319 for record 0. The high byte stands right
  // before the closing quote, which cannot continue a UTF-8 sequence; a \xd5 there makes the text
  // latin-1.
  std::string record = "  (\"record_" + std::to_string(i) + "\",";
  record.append(300, 'x');
  if (i == highRecord) {
    record.push_back(highByte);
  }
  return record.append("\"),\r\n");
}

TEST(WriteModuleFile, WritesALargeFileInPiecesWithTheLineItsTextNeeds) {
  struct Case {
    std::optional<SourceEncoding> expected;
    std::size_t highRecord; // a record past the count: none
    char highByte;
    std::string_view line;
  };
  // Records are longer than the 300 bytes divided by here, so the file takes up more than three
  // pieces. A highRecord equal to count matches no index, as these end at count - 1.
  const std::size_t count = 3 * kModulePieceSize / 300;
  const Case kCases[] = {
      {std::nullopt, count, 0, ""},
      {SourceEncoding::Ascii, count, 0, ""},
      // The first piece has no high byte; a later one has.
      {std::nullopt, count - 5, '\xd5', "# -*- coding: latin-1 -*-\r\n"},
      {SourceEncoding::Ascii, count - 5, '\xd5',
       "# -*- coding: latin-1 -*-\r\n"},
      {SourceEncoding::Latin1, count - 5, '\xd5',
       "# -*- coding: latin-1 -*-\r\n"},
      // Expected otherwise than the text turns out.
      {SourceEncoding::Utf8, count, 0, ""},
      {SourceEncoding::Latin1, 3, '\x7f', ""},
  };
  // In order on one thread, and in ranges built side by side on four.
  for (const unsigned threads : {1u, 4u})
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message()
                   << threads << " threads, " << c.highRecord << " " << c.line);
      TempFolder folder;
      Console console;
      OutputFolder output = outputFolder(folder.path());
      // output keeps only a pointer to the budget, so the budget must live until writeModuleFile
      // returns.
      ThreadBudget budget(threads);
      output.budget = &budget;
      output.threads = threads;
      output.expectedEncoding = c.expected;
      // Scratch kept in the appender: each range calls a copy of its own.
      ASSERT_TRUE(writeModuleFile(output, kStringsFrame, console, count,
                                  [&, scratch = std::string()](
                                      std::string& out, std::size_t i) mutable {
                                    // The text depends on the index alone, which lets ranges be
                                    // built in any order and still join up to the file that the
                                    // plain loop below expects. What is captured by reference is
                                    // only read.
                                    scratch = pieceRecord(i, c.highRecord,
                                                          c.highByte);
                                    out.append(scratch);
                                  }));
      std::string expected(c.line);
      expected.append("strings = [\r\n");
      for (std::size_t i = 0; i < count; ++i) {
        expected.append(pieceRecord(i, c.highRecord, c.highByte));
      }
      expected.append("]");
      EXPECT_EQ(fileBytes(folder.path() / "module_strings.py"), expected);
      EXPECT_EQ(folder.entries(), std::set<std::string>{"module_strings.py"});
      // The file is longer than three pieces, so a buffer that had gathered all of it would break
      // this bound.
      EXPECT_LE(output.buffer.capacity(), 2 * kModulePieceSize);
    }
}

TEST(WriteModuleFile, ReportsTheWriteErrorInPlaceOfDone) {
  TempFolder folder;
  const std::filesystem::path reserved = folder.path() / "reserved";
  // A file in place of the folder makes the write fail. Its content is compared afterwards to show
  // that the attempt did not replace it.
  putFile(reserved, "not a folder");
  Console console;
  OutputFolder output = outputFolder(reserved);
  EXPECT_FALSE(writeModuleFile(output, kScriptsFrame, console, 0, {}));
  EXPECT_EQ(
      console.outText(),
      writingLine("module_scripts.py",
                  writeFailedLine((reserved / "module_scripts.py").string())));
  EXPECT_EQ(fileBytes(reserved), "not a folder");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"reserved"});
}

#if !defined(_WIN32)
// Lowers the size limit on files that the process writes, so that a write
// fails part way (ignoring the signal that would otherwise end the process).
class FileSizeLimit {
public:
  // Only the soft limit is lowered, because a process may raise that again up to its hard limit.
  // With SIGXFSZ ignored, a write past the limit returns an error. Both settings hold for the
  // whole process, so an object of this class should live no longer than the call it is meant for.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    savedHandler_ = signal(SIGXFSZ, SIG_IGN);
  }
  // The limit goes back before the signal handler does, so that no write can meet the low limit
  // while the default action, which ends the process, is in force.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedHandler_);
  }
  // A copy would restore the settings a second time, perhaps while another object still needs its
  // own.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit saved_{};
  void (*savedHandler_)(int) = SIG_DFL;
};
#endif

TEST(WriteModuleFile, KeepsTheOldFileWhenTheWriteFailsPartWay) {
#if defined(_WIN32)
  GTEST_SKIP() << "needs a limit on the size of written files";
#else
  TempFolder folder;
  const std::filesystem::path target = folder.path() / "module_scripts.py";
  putFile(target, "old run\r\n");
  Console console;
  OutputFolder output = outputFolder(folder.path());
  // Starts as true so that the check below can pass only through the result of the call.
  bool written = true;
  {
    // The bare scripts frame must be longer than 64 bytes for this to fail. The block ends before
    // the checks, so they run under the old limit again.
    FileSizeLimit limit(64);
    written = writeModuleFile(output, kScriptsFrame, console, 0, {});
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(console.outText(),
            writingLine("module_scripts.py", writeFailedLine(target.string())));
  EXPECT_EQ(fileBytes(target), "old run\r\n");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"module_scripts.py"});

  // A limit past the first pieces of a large file: some pieces are
  // written, then one fails; the old file stays, and no piece is left.
  console = Console();
  {
    // Records of more than 300 bytes, 6 * kModulePieceSize / 300 of them, come to over six pieces,
    // so the limit is met about half way. SIZE_MAX as highRecord matches no index, which keeps the
    // text ASCII. The output folder is the one that has just failed, so it must still be usable
    // after an error.
    FileSizeLimit limit(3 * kModulePieceSize);
    written = writeModuleFile(output, kScriptsFrame, console,
                              6 * kModulePieceSize / 300,
                              [](std::string& out, std::size_t i) {
                                out.append(pieceRecord(i, SIZE_MAX, 0));
                              });
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(console.outText(),
            writingLine("module_scripts.py", writeFailedLine(target.string())));
  EXPECT_EQ(fileBytes(target), "old run\r\n");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"module_scripts.py"});
#endif
}

TEST(ModuleImports, AddsIdFilesBeforeTheConstantsModuleAndItWhereAsked) {
  // constants can add the import but not take one away: with false, a frame that has the line
  // keeps it. idFiles may repeat a name or hold one the frame already imports; ID_troops,
  // ID_items, ID_troops adds a single line where ID_items is there.
  struct Case {
    std::string_view frame;
    std::vector<std::string_view> idFiles;
    bool constants;
    std::string_view imports;
  };
  const Case kCases[] = {
      // Nothing added: the frame's imports as they stand.
      {"from a import *\r\n\r\nfrom morvane_constant import *\r\n\r\n\r\n",
       {},
       true,
       "from a import *\r\n\r\nfrom morvane_constant import *\r\n\r\n\r\n"},
      {"import random\r\n\r\nfrom a import *\r\n\r\n\r\n",
       {},
       false,
       "import random\r\n\r\nfrom a import *\r\n\r\n\r\n"},
      // An ID file after the others, one the frame has not twice.
      {"from a import *\r\nfrom ID_items import *\r\n\r\n"
       "from morvane_constant import *\r\n\r\n\r\n",
       {"ID_troops", "ID_items", "ID_troops"},
       false,
       "from a import *\r\nfrom ID_items import *\r\nfrom ID_troops import "
       "*\r\n"
       "\r\nfrom morvane_constant import *\r\n\r\n\r\n"},
      // The constants module last where the frame lacks it.
      {"import random\r\n\r\nfrom a import *\r\n\r\n\r\n",
       {"ID_scenes"},
       true,
       "import random\r\n\r\nfrom a import *\r\nfrom ID_scenes import *\r\n"
       "\r\nfrom morvane_constant import *\r\n\r\n\r\n"},
      {"", {}, true, "from morvane_constant import *\r\n\r\n\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(moduleImports(c.frame, c.idFiles, c.constants), c.imports);
  }
}

} // namespace
} // namespace morvane
