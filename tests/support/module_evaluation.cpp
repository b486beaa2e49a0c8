/*
 * Lays out a folder in which a module file finds the modules it imports, then has the shared
 * Python checker evaluate an expression there. A test writes its module through wordsWriter, which
 * notes words in a sink; constantsStandIn must be called after that writing, as it turns only the
 * definitions the sink then holds into Python assignments. evaluatedModule puts the module, the
 * header functions and the given modules side by side as files and returns the checker's answer.
 */
#include "support/module_evaluation.h"

#include "support/module_check.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {
namespace {

struct HeaderStandIn {
  std::string_view name;
  std::string_view text;
};

// The header functions that flag words call, as the headers define them.
constexpr HeaderStandIn kHeaderStandIns[] = {
    {"header_troops", "def entry(n): return n << 16\n"},
    {"header_parties", "def carries_goods(n): return n << 48\n"},
    {"header_factions", "def max_player_rating(r): return (100 - r) << 8\n"},
    {"header_game_menus", "def menu_text_color(c): return c << 32\n"},
    {"header_scene_props", "def spr_use_time(n): return n << 28\n"
                           "def spr_hit_points(n): return n << 20\n"},
    {"header_animations", "def acf_anim_length(n): return n << 24\n"},
    {"header_dialogs", "def other(t): return t << 20\n"},
};

} // namespace

FlagWriter wordsWriter(WordSink& sink, const FlagContext& context) {
  FlagWriter flags;
  flags.words = true;
  flags.context = context;
  flags.sink = &sink;
  return flags;
}

StandIn constantsStandIn(const WordSink& sink) {
  StandIn constants{"morvane_constant", ""};
  for (const Definition& definition : sink.definitions()) {
    constants.text += definition.name + " = " + definition.value + "\n";
  }
  return constants;
}

StandIn idFileStandIn(std::string_view idFile,
                      std::span<const std::string_view> names) {
  StandIn file{std::string(idFile), ""};
  // The position in `names` is the value, and an empty name still uses up its number: {"a", "",
  // "c"} gives "a = 0" and "c = 2".
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i].empty()) {
      file.text += std::string(names[i]) + " = " + std::to_string(i) + "\n";
    }
  }
  return file;
}

std::string evaluatedModule(std::string_view fileName,
                            std::string_view moduleText,
                            const std::vector<StandIn>& standIns,
                            std::string_view expression) {
  // The folder has to last until moduleEvaluation returns, since Python reads the files from it
  // during that call.
  const TempFolder folder;
  const std::filesystem::path path = folder.path() / fileName;
  putFile(path, moduleText);
  // Only the modules that the file imports are read; a stand-in given
  // replaces a header's.
  for (const HeaderStandIn& header : kHeaderStandIns) {
    putFile(folder.path() / (std::string(header.name) + ".py"), header.text);
  }
  // These must be written after the headers, because putFile replaces a file that is already
  // there. Of two entries with one name the later stays, and an entry named like the module file
  // itself would overwrite the module.
  for (const StandIn& standIn : standIns) {
    putFile(folder.path() / (standIn.name + ".py"), standIn.text);
  }
  return moduleEvaluation(path, expression);
}

} // namespace morvane
