#include "support/module_evaluation.h"

#include "support/module_check.h"
#include "support/temp_folder.h"

#include <filesystem>

namespace morvane {
namespace {

// The header functions that flag words call, as the headers define them.
const StandIn kHeaderStandIns[] = {
    {"header_troops", "def entry(n): return n << 16\n"},
    {"header_parties", "def carries_goods(n): return n << 48\n"},
    {"header_factions", "def max_player_rating(r): return (100 - r) << 8\n"},
    {"header_game_menus", "def menu_text_color(c): return c << 32\n"},
    {"header_scene_props", "def spr_use_time(n): return n << 28\n"
                           "def spr_hit_points(n): return n << 20\n"},
    {"header_animations", "def acf_anim_length(n): return n << 24\n"},
    {"header_dialogs", "def other(t): return t << 20\n"},
};

constexpr std::string_view kFrom = "from ";
constexpr std::string_view kImportAll = " import *";

// The modules that `text` imports, one "from <name> import *" a line.
std::vector<std::string> importedModules(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    if (line.starts_with(kFrom) && line.ends_with(kImportAll)) {
      names.emplace_back(line.substr(kFrom.size(), line.size() - kFrom.size() -
                                                       kImportAll.size()));
    }
  }
  return names;
}

const StandIn* findStandIn(std::span<const StandIn> standIns,
                           std::string_view name) {
  for (const StandIn& standIn : standIns) {
    if (standIn.name == name) {
      return &standIn;
    }
  }
  return nullptr;
}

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
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i].empty()) {
      file.text += std::string(names[i]) + " = " + std::to_string(i) + "\n";
    }
  }
  return file;
}

std::string namesWithWords(std::string_view first, const WordSink& sink) {
  std::string names(first);
  for (const Definition& definition : sink.definitions()) {
    names += ',';
    names += definition.name;
  }
  return names;
}

std::string evaluatedModule(std::string_view fileName,
                            std::string_view moduleText,
                            const std::vector<StandIn>& standIns,
                            std::string_view expression) {
  const TempFolder folder;
  const std::filesystem::path path = folder.path() / fileName;
  putFile(path, moduleText);
  for (const std::string& name : importedModules(moduleText)) {
    const StandIn* standIn = findStandIn(kHeaderStandIns, name);
    if (standIn == nullptr) {
      standIn = findStandIn(standIns, name);
    }
    if (standIn != nullptr) {
      putFile(folder.path() / (name + ".py"), standIn->text);
    }
  }
  return moduleEvaluation(path, expression);
}

} // namespace morvane
