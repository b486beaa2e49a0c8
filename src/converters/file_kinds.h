// The module text file kinds that a run converts, one row each, and the
// run's records; covered by tests/converters/file_kinds_test.cpp and the
// end-to-end tests. Adding a kind takes its line in file_kinds.def, its row
// of kFileKinds and the kind's own converter files.
#ifndef CONVERTERS_FILE_KINDS_H_
#define CONVERTERS_FILE_KINDS_H_

#include "converters/animations.h"
#include "converters/dialogs.h"
#include "converters/factions.h"
#include "converters/flag_words.h"
#include "converters/game_menus.h"
#include "converters/info_pages.h"
#include "converters/items.h"
#include "converters/line_fields.h"
#include "converters/map_icons.h"
#include "converters/meshes.h"
#include "converters/mission_templates.h"
#include "converters/music.h"
#include "converters/names_mode.h"
#include "converters/particle_systems.h"
#include "converters/parties.h"
#include "converters/party_templates.h"
#include "converters/postfx.h"
#include "converters/presentations.h"
#include "converters/quests.h"
#include "converters/scene_props.h"
#include "converters/scenes.h"
#include "converters/scripts.h"
#include "converters/simple_triggers.h"
#include "converters/skills.h"
#include "converters/skins.h"
#include "converters/sounds.h"
#include "converters/strings.h"
#include "converters/tableau_materials.h"
#include "converters/triggers.h"
#include "converters/troops.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "modfile/source_encoding.h"
#include "operations/dataprocess.h"
#include "operations/name_lists.h"
#include "operations/operand_kinds.h"
#include "platform/console.h"

#include <array>
#include <string_view>
#include <vector>

namespace morvane {

/// How many file kinds there are.
inline constexpr std::size_t kFileKindCount = 0
#define MORVANE_FILE_KIND(Id, name, Record, list, input, module, runs) +1
#include "converters/file_kinds.def"
#undef MORVANE_FILE_KIND
    ;

/// Every record of a run, one list per file kind, each in file order: a
/// record's position is the number by which operands name it. Lists are
/// filled by loading, changed by their kind's decoding, read by writing.
/// Not copyable, not movable: records view the texts it keeps.
struct ModuleSet {
  ModuleSet() = default;
  ModuleSet(const ModuleSet&) = delete;
  ModuleSet& operator=(const ModuleSet&) = delete;

#define MORVANE_FILE_KIND(Id, name, Record, list, input, module, runs)         \
  RecordList<Record> list;
#include "converters/file_kinds.def"
#undef MORVANE_FILE_KIND
  /// The list files' ids, read only in the names mode.
  IdentifierLists identifiers;
  /// Each kind's input file as read, by FileKindId: what its module file
  /// most likely holds.
  std::array<SourceEncoding, kFileKindCount> inputEncodings{};
  /// The input texts of the kinds whose records view them (keepsInput),
  /// by FileKindId, and the troops' copies of escaped lines.
  std::array<std::string, kFileKindCount> keptInputs;
  /// Set, by FileKindId, for each kind whose file was read.
  std::array<char, kFileKindCount> loaded{};
  TroopTexts troopTexts;
};

enum class FileKindId : unsigned char {
#define MORVANE_FILE_KIND(Id, name, Record, list, input, module, runs) Id,
#include "converters/file_kinds.def"
#undef MORVANE_FILE_KIND
};

/// Which runs convert a kind: every run, or only the all-files mode (the
/// data-only files among those, Data, hold no operation blocks).
enum class KindRuns : unsigned char { Every, AllFiles, Data };

/// A kind as its line in file_kinds.def declares it.
struct FileKindLine {
  FileKindId id = FileKindId::Troops;
  std::string_view name;
  std::string_view inputName;
  std::string_view moduleName;
  KindRuns runs = KindRuns::Every;
};

/// The lines of file_kinds.def, in their order.
inline constexpr std::array<FileKindLine, kFileKindCount> kFileKindLines = {{
#define MORVANE_FILE_KIND(Id, name, Record, list, input, module, runs)         \
  {FileKindId::Id, #name, input, module, KindRuns::runs},
#include "converters/file_kinds.def"
#undef MORVANE_FILE_KIND
}};

/// The records from `first` up to `last` of a list.
struct Range {
  std::size_t first = 0;
  std::size_t last = 0;
};

/// One module text file kind: where it is read from and written to, and its
/// steps over its list of a ModuleSet. A row names the kind's id, input
/// file and steps; its name and its runs come from the kind's line.
struct FileKind {
  FileKindId id = FileKindId::Troops;
  std::string_view name = {}; // the kind's name in fuzz targets: "scripts"
  std::string_view inputName; // the module text file: "scripts.txt"
  const ModuleFrame* frame = nullptr;
  /// Loads the kind's records from its file's text; a kind whose records
  /// can be read in parts reads them side by side on `threads` threads.
  LoadStatus (*load)(std::string_view text, Console& console,
                     ModuleSet& records, unsigned threads) = nullptr;
  /// How many records the kind's list holds.
  std::size_t (*count)(const ModuleSet& records) = nullptr;
  /// Decodes the records of `range` of the kind's list, which decoding may
  /// split into parts decoded side by side; nothing to decode when null.
  void (*decode)(ModuleSet& records, Decoder& decoder, Range range) = nullptr;
  /// Writes the kind's module file, its flag fields as `flags` says.
  bool (*write)(OutputFolder& folder, const ModuleSet& records,
                const FlagWriter& flags, Console& console) = nullptr;
  /// Fills the names by which operands give the kind's records; null when
  /// operands do not name them.
  void (*addNames)(const ModuleSet& records, NameLists& names) = nullptr;
  /// Checks, once every file is loaded, what the kind's records say of
  /// other kinds' records, warning at the lines of its file; null when they
  /// name none that loading cannot check.
  void (*check)(const ModuleSet& records, Console& console) = nullptr;
  /// Whether an operand of the kind's blocks carries an object tag (a
  /// modification compiled with tags); null for the kinds without blocks.
  bool (*hasObjectTags)(const ModuleSet& records) = nullptr;
  /// The tag of the operands that name the kind's records by position;
  /// Plain when none do.
  OperandTag tag = OperandTag::Plain;
  /// Each record's id as the kind's module file writes it, for the names
  /// mode; null when operands do not name them.
  ModuleIds (*moduleIds)(const ModuleSet& records) = nullptr;
  /// Read only in the all-files mode, after the seven that every run
  /// converts; a missing file is skipped, and none ends the run.
  bool allFilesOnly = false;
  /// The records view their input's text, which the run's records keep
  /// (keptInputs) as long as they live.
  bool keepsInput = false;
  /// The names mode reads the kind's records, also without the all-files
  /// mode, for the words of another kind's flags (the troops' skins).
  bool namesFlagContext = false;
};

/// Every kind: the seven that every run converts, then those that only the
/// all-files mode reads, in the order in which it converts them; a row for
/// each line of file_kinds.def, in its order.
extern const std::array<FileKind, kFileKindCount> kFileKinds;

/// The row of `id`.
const FileKind& fileKind(FileKindId id);

/// The row whose name is `name`, or null.
const FileKind* fileKindNamed(std::string_view name);

/// The flag writer of the names mode for `records` (words into `sink`,
/// the map icons', troops', party templates' and scenes' bare names and the
/// skins' ids as the words' lists); without the names mode, one that writes
/// every flag as read.
FlagWriter flagWriterFor(const ModuleSet& records, bool namesMode,
                         WordSink& sink,
                         std::vector<std::string_view>& skinNames);

/// Whether any operand of the blocks of the seven files that every run
/// reads carries an object tag.
bool anyObjectTags(const ModuleSet& records);

/// Works out, for the names mode, the names of every loaded kind's records
/// whose operands name them (records.identifiers, by tag).
void nameLoadedKinds(ModuleSet& records);

/// The names that operands give by position, from the loaded records and,
/// in the names mode, the names of the list files and of the loaded kinds'
/// records (nameLoadedKinds); there a name that a module build would not
/// turn back into its index keeps the numbered form. Valid while `records`
/// live unchanged.
NameLists buildNameLists(const ModuleSet& records, bool namesMode = false);

} // namespace morvane

#endif // CONVERTERS_FILE_KINDS_H_
