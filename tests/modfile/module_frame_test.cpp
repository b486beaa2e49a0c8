#include "modfile/messages.h"
#include "modfile/module_frame.h"
#include "support/temp_folder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>
#endif

namespace morvane {
namespace {

constexpr std::string_view kStarLine =
    "#**************************************************\r\n";

struct FrameCase {
  const ModuleFrame* frame;
  std::string_view fileName;
  std::string_view progressName;
  std::string_view emptyFile; // the whole file for an empty list
  std::string_view bannerMiddle;
};

const FrameCase kFrames[] = {
    {&kTroopsFrame, "module_troops.py", "module_troops.py",
     "import random\r\n\r\n"
     "from header_common import *\r\n"
     "from header_items import *\r\n"
     "from header_troops import *\r\n"
     "from header_skills import *\r\n"
     "from ID_factions import *\r\n"
     "from ID_items import *\r\n"
     "from ID_scenes import *\r\n\r\n\r\n"
     "troops = [\r\n"
     "]\r\n\r\n",
     ""},
    {&kGameMenusFrame, "module_game_menus.py", "module_menus.py",
     "from header_game_menus import *\r\n"
     "from header_parties import *\r\n"
     "from header_items import *\r\n"
     "from header_mission_templates import *\r\n"
     "from header_music import *\r\n"
     "from header_terrain_types import *\r\n\r\n"
     "from module_constants import *\r\n\r\n"
     "from morvane_constant import *\r\n\r\n\r\n"
     "game_menus = [\r\n"
     "]\r\n",
     "#*                New Menu Begin                  *\r\n"},
    {&kDialogsFrame, "module_dialogs.py", "module_dialogs.py",
     "from header_common import *\r\n"
     "from header_dialogs import *\r\n"
     "from header_operations import *\r\n"
     "from header_parties import *\r\n"
     "from header_item_modifiers import *\r\n"
     "from header_skills import *\r\n"
     "from header_triggers import *\r\n"
     "from ID_troops import *\r\n"
     "from ID_party_templates import *\r\n\r\n"
     "from morvane_constant import *\r\n\r\n\r\n"
     "dialogs = [\r\n"
     "]\r\n",
     "#*               New Dialog Begin                 *\r\n"},
    {&kTriggersFrame, "module_triggers.py", "module_triggers.py",
     "from header_common import *\r\n"
     "from header_operations import *\r\n"
     "from header_parties import *\r\n"
     "from header_items import *\r\n"
     "from header_skills import *\r\n"
     "from header_triggers import *\r\n"
     "from header_troops import *\r\n"
     "from module_constants import *\r\n\r\n"
     "from morvane_constant import *\r\n\r\n\r\n"
     "triggers = [\r\n"
     "]",
     "#*              New Trigger Begin                 *\r\n"},
    {&kMissionTemplatesFrame, "module_mission_templates.py",
     "module_mission_templates.py",
     "from header_common import *\r\n"
     "from header_operations import *\r\n"
     "from header_mission_templates import *\r\n"
     "from header_animations import *\r\n"
     "from header_sounds import *\r\n"
     "from header_music import *\r\n"
     "from header_items import *\r\n"
     "from module_constants import *\r\n\r\n"
     "from morvane_constant import *\r\n\r\n\r\n"
     "mission_templates = [\r\n"
     "]",
     "#*          New Mission Templates Begin           *\r\n"},
    {&kScriptsFrame, "module_scripts.py", "module_scripts.py",
     "from header_common import *\r\n"
     "from header_operations import *\r\n"
     "from module_constants import *\r\n"
     "from module_constants import *\r\n"
     "from header_parties import *\r\n"
     "from header_skills import *\r\n"
     "from header_mission_templates import *\r\n"
     "from header_items import *\r\n"
     "from header_triggers import *\r\n"
     "from header_terrain_types import *\r\n"
     "from header_music import *\r\n"
     "from header_map_icons import *\r\n"
     "from ID_animations import *\r\n\r\n"
     "from morvane_constant import *\r\n\r\n\r\n"
     "scripts = [\r\n"
     "]\r\n",
     "#*               New Script Begin                 *\r\n"},
    {&kStringsFrame, "module_strings.py", "module_strings.py",
     "strings = [\r\n"
     "]",
     ""},
};

std::string writingLine(std::string_view progressName,
                        std::string_view outcome) {
  return concat({kWritingPrefix, progressName, kProgressDots, outcome});
}

std::string writeFailedLine(const std::filesystem::path& path) {
  return concat({kWriteFailedPrefix, path.string(), kWriteFailedSuffix, "\n"});
}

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

TEST(WriteModuleFile, WritesTheBareFrameOfEachFileForAnEmptyList) {
  for (const FrameCase& c : kFrames) {
    SCOPED_TRACE(c.fileName);
    TempFolder folder;
    CapturedConsole console;
    EXPECT_TRUE(writeModuleFile(folder.path(), *c.frame, [](std::string&) {}));
    const std::string written = fileBytes(folder.path() / c.fileName);
    EXPECT_EQ(written, c.emptyFile);
    EXPECT_TRUE(hasOnlyCrLfBreaks(written));
    EXPECT_EQ(folder.entries(), std::set<std::string>{std::string(c.fileName)});
    EXPECT_EQ(console.out(),
              writingLine(c.progressName, concat({kDone, "\n"})));
    EXPECT_EQ(console.err(), "");
  }
}

TEST(ModuleFrame, BannersAreThreeStarLinesOrTheTroopLine) {
  for (const FrameCase& c : kFrames) {
    SCOPED_TRACE(c.fileName);
    if (c.bannerMiddle.empty()) {
      continue;
    }
    EXPECT_EQ(c.frame->banner, concat({kStarLine, c.bannerMiddle, kStarLine}));
  }
  EXPECT_EQ(kTroopsFrame.banner,
            "#=====================New Troop Begin=====================\r\n");
  EXPECT_EQ(kStringsFrame.banner, "");
}

TEST(WriteModuleFile, PutsRecordsAndTailInOrderAndDeclaresTheEncoding) {
  TempFolder folder;
  CapturedConsole console;
  const auto records = [](std::string& out) {
    out.append(kTroopsFrame.banner).append("  [\"trp_a\",\"\xd5\xfd\"],\r\n");
  };
  const auto tail = [](std::string& out) { out.append("upgrade(x)\r\n"); };
  ASSERT_TRUE(writeModuleFile(folder.path(), kTroopsFrame, records, tail));
  // The record stands between the opening literal and the closing.
  const std::string_view bare = kFrames[0].emptyFile;
  const std::size_t closing = bare.rfind("]\r\n\r\n");
  EXPECT_EQ(
      fileBytes(folder.path() / "module_troops.py"),
      concat({"# -*- coding: latin-1 -*-\r\n", bare.substr(0, closing),
              "#=====================New Troop Begin=====================\r\n",
              "  [\"trp_a\",\"\xd5\xfd\"],\r\n", bare.substr(closing),
              "upgrade(x)\r\n"}));

  const auto utf8Records = [](std::string& out) {
    out.append("  (\"s\", \"\xe4\xb8\xad\"),\r\n");
  };
  ASSERT_TRUE(writeModuleFile(folder.path(), kStringsFrame, utf8Records));
  EXPECT_EQ(fileBytes(folder.path() / "module_strings.py"),
            "# -*- coding: utf-8 -*-\r\n"
            "strings = [\r\n"
            "  (\"s\", \"\xe4\xb8\xad\"),\r\n"
            "]");
}

TEST(WriteModuleFile, ReportsTheWriteErrorInPlaceOfDone) {
  TempFolder folder;
  const std::filesystem::path reserved = folder.path() / "reserved";
  putFile(reserved, "not a folder");
  CapturedConsole console;
  EXPECT_FALSE(writeModuleFile(reserved, kScriptsFrame, [](std::string&) {}));
  EXPECT_EQ(console.out(),
            writingLine("module_scripts.py",
                        writeFailedLine(reserved / "module_scripts.py")));
  EXPECT_EQ(fileBytes(reserved), "not a folder");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"reserved"});
}

#if !defined(_WIN32)
// Lowers the size limit on files that the process writes, so that a write
// fails part way (ignoring the signal that would otherwise end the process).
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    savedHandler_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedHandler_);
  }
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
  CapturedConsole console;
  bool written = true;
  {
    FileSizeLimit limit(64);
    written =
        writeModuleFile(folder.path(), kScriptsFrame, [](std::string&) {});
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(console.out(),
            writingLine("module_scripts.py", writeFailedLine(target)));
  EXPECT_EQ(fileBytes(target), "old run\r\n");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"module_scripts.py"});
#endif
}

} // namespace
} // namespace morvane
