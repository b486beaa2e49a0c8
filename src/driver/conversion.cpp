// The phase order: start-up, loading, decoding, writing, closing.
#include "driver/conversion.h"

#include "converters/file_kinds.h"
#include "converters/identifier_lists.h"
#include "converters/names_mode.h"
#include "modfile/constants_module.h"
#include "modfile/messages.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "modfile/number_text.h"
#include "modfile/phase.h"
#include "operations/dataprocess.h"
#include "operations/opcode_table.h"
#include "platform/allocator.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// Decoding splits a list into parts of at least this many records.
constexpr std::size_t kSmallestDecodingPart = 64;

using enum FileKindId;

// The orders that the console transcript shows.
constexpr FileKindId kLoadingOrder[] = {
    Troops, Dialogs, Scripts, Triggers, MissionTemplates, GameMenus, Strings};
constexpr FileKindId kDecodingOrder[] = {Troops,           Triggers, Scripts,
                                         MissionTemplates, Dialogs,  GameMenus};
// The constants module is written right after the troops.
constexpr FileKindId kWritingOrderAfterConstants[] = {
    GameMenus, Dialogs, Triggers, MissionTemplates, Scripts, Strings};

void printSkipped(Console& console, std::string_view fileName) {
  console.out(kNotFoundPrefix);
  console.out(fileName);
  console.out(kSkippedSuffix);
  console.out("\n");
}

// Keeps what the kind's input holds, less a byte-order mark before its
// first line, which its module file does not take.
void noteEncoding(const FileKind& kind, std::string_view text,
                  ModuleSet& records) {
  records.inputEncodings[static_cast<std::size_t>(kind.id)] =
      sourceEncodingOf(withoutByteOrderMark(text));
}

// Where the input of a kind whose records view it is read, to be kept.
std::string& keptInput(const FileKind& kind, ModuleSet& records) {
  return records.keptInputs[static_cast<std::size_t>(kind.id)];
}

// What loading found: whether a loader ended the run, and which of the
// kinds that only the all-files mode reads were there.
struct Loaded {
  bool ended = false;
  std::vector<const FileKind*> allFilesKinds;
  std::size_t bytesRead = 0; // of every file read
};

// Loads the seven in their order, then, as the options say, the all-files
// kinds in table order and the list files, each a task of its own. Each
// worker has a file buffer, whose pages serve every file it reads; a kind
// whose records view its text reads into a buffer that the records object
// keeps. Each of the seven may end the run; the tasks after it then have
// nothing to do.
Loaded loadAll(const InputFiles& inputs, const RunOptions& options,
               ModuleSet& records, Console& console) {
  std::vector<PhaseTask> tasks;
  std::vector<std::string> buffers; // one a worker, made once tasks are known
  std::atomic<std::size_t> bytesRead{0};
  const auto bufferFor = [&](const FileKind& kind,
                             std::size_t worker) -> std::string& {
    return kind.keepsInput ? keptInput(kind, records) : buffers[worker];
  };
  for (const FileKindId id : kLoadingOrder) {
    tasks.emplace_back([&, id](std::size_t worker, Console& out) {
      const FileKind& kind = fileKind(id);
      std::string& buffer = bufferFor(kind, worker);
      if (!readModuleText(inputs, kind.inputName, buffer, out)) {
        return true;
      }
      bytesRead += buffer.size();
      noteEncoding(kind, buffer, records);
      records.loaded[static_cast<std::size_t>(id)] = 1;
      return kind.load(buffer, out, records, options.threads) ==
             LoadStatus::Ended;
    });
  }
  std::vector<char> present(kFileKinds.size(), 0);
  for (std::size_t k = 0; k < kFileKinds.size(); ++k) {
    const FileKind& kind = kFileKinds[k];
    // The all-files mode converts these; the names mode reads those whose
    // records operands or flag words name, for their names only, showing no
    // progress.
    const bool converted = kind.allFilesOnly && options.allFiles;
    const bool named = kind.allFilesOnly && options.names &&
                       (kind.moduleIds != nullptr || kind.namesFlagContext);
    if (!converted && !named) {
      continue;
    }
    tasks.emplace_back([&, k, converted](std::size_t worker, Console& out) {
      const FileKind& row = kFileKinds[k];
      std::string& buffer = bufferFor(row, worker);
      if (!inputs.read(row.inputName, buffer)) {
        if (converted) {
          printSkipped(out, row.inputName);
        }
        return false;
      }
      // These files never end the run: whatever they hold is read.
      bytesRead += buffer.size();
      noteEncoding(row, buffer, records);
      if (converted) {
        (void)row.load(buffer, out, records, options.threads);
        present[k] = 1;
      } else {
        out.hideProgress();
        (void)row.load(buffer, out, records, options.threads);
        out.showProgress();
      }
      records.loaded[k] = 1;
      return false;
    });
  }
  if (options.names) {
    for (const ListFile& file : kListFiles) {
      tasks.emplace_back([&](std::size_t, Console& out) {
        IdentifierList& list =
            records.identifiers[static_cast<std::size_t>(file.tag)];
        loadIdentifierList(inputs, file, out, false, list);
        bytesRead += list.text.size();
        return false;
      });
    }
  }
  buffers.resize(workerCount(options.threads, tasks.size()));
  // The memory pools grow in steps sized to the seven files, which hold
  // nearly all of a run's input, before the threads begin to allocate.
  std::uintmax_t expectedBytes = 0;
  for (const FileKindId id : kLoadingOrder) {
    expectedBytes += inputs.sizeOf(fileKind(id).inputName);
  }
  growPoolsFor(static_cast<std::size_t>(expectedBytes));
  Loaded loaded;
  loaded.ended = runPhase(console, options.threads, tasks) < tasks.size();
  loaded.bytesRead = bytesRead.load();
  if (loaded.ended) {
    return loaded;
  }
  for (std::size_t k = 0; k < kFileKinds.size(); ++k) {
    if (present[k] != 0) {
      loaded.allFilesKinds.push_back(&kFileKinds[k]);
    }
  }
  // What a converted kind's records say of another kind's, which its own
  // loading could not see, is checked once every file is loaded.
  for (const FileKind* kind : loaded.allFilesKinds) {
    if (kind->check != nullptr) {
      kind->check(records, console);
    }
  }
  return loaded;
}

// What decoding found that the constants module defines: the registers
// above those the common header names, in increasing order.
struct Decoded {
  std::vector<std::int64_t> highRegisters;
  /// By FileKindId, the lists whose bare names the kind's decoded operands
  /// use (a modification compiled without object tags, named by position):
  /// their ID files are imported too.
  std::array<std::bitset<kTagCount>, kFileKindCount> bareNamed{};
  /// For the names mode: every operation name and register name that the
  /// decoded statements use, with its value.
  std::vector<Definition> names;
};

// The definitions of the operation and register names that `decoders` wrote.
std::vector<Definition>
usedNames(std::span<const std::unique_ptr<Decoder>> decoders) {
  std::vector<bool> opcodes;
  std::bitset<kHighestNamedRegister + 3> registers;
  bool negate = false;
  bool thisOrNext = false;
  for (const std::unique_ptr<Decoder>& decoder : decoders) {
    const std::vector<bool>& used = decoder->usedOpcodes();
    opcodes.resize(std::max(opcodes.size(), used.size()));
    for (std::size_t i = 0; i < used.size(); ++i) {
      opcodes[i] = opcodes[i] || used[i];
    }
    registers |= decoder->namedRegisters();
    negate = negate || decoder->usedNegate();
    thisOrNext = thisOrNext || decoder->usedThisOrNext();
  }
  std::vector<Definition> names;
  for (std::size_t number = 0; number < opcodes.size(); ++number) {
    if (opcodes[number]) {
      std::string value;
      appendUnsigned(value, number);
      names.push_back(
          {std::string(opcodeName(static_cast<std::uint32_t>(number))), value});
    }
  }
  if (negate) {
    names.push_back({"neg", "0x80000000"});
  }
  if (thisOrNext) {
    names.push_back({"this_or_next", "0x40000000"});
  }
  for (std::size_t i = 0; i < registers.size(); ++i) {
    if (registers[i]) {
      const std::size_t number =
          i <= kHighestNamedRegister
              ? i
              : static_cast<std::size_t>(kRegisterNamedToo);
      std::string name = "reg";
      appendUnsigned(name, number);
      std::string value = "1<<56|";
      appendUnsigned(value, number);
      names.push_back({name, value});
    }
  }
  return names;
}

// A modification compiled without object tags names its records by plain
// numbers, which the names mode names by their positions.
std::optional<PositionalNaming> positionalNamingFor(const ModuleSet& records,
                                                    const RunOptions& options,
                                                    const NameLists& names) {
  if (!options.names || anyObjectTags(records)) {
    return std::nullopt;
  }
  return buildPositionalNaming(
      names[static_cast<std::size_t>(OperandTag::Script)]);
}

// The names that blocks are decoded with, which live until the module
// files are written: past the input's size in decoded statements, blocks
// are decoded again as they are written, so that the run never holds the
// statements of a modification whose output is many times its input.
struct Naming {
  Naming(const ModuleSet& records, const RunOptions& options,
         std::size_t inputBytes)
      : names(buildNameLists(records, options.names)),
        positional(positionalNamingFor(records, options, names)),
        decoding(names, positional ? &*positional : nullptr, inputBytes) {}

  const NameLists names;
  const std::optional<PositionalNaming> positional;
  BlockDecoding decoding;
};

// Each kind's list in parts, decoded side by side; with one thread whole.
// Each worker has a decoder of its own, whose scratch serves every part it
// decodes.
Decoded decodeAll(ModuleSet& records, const RunOptions& options,
                  std::span<const FileKind* const> allFilesKinds,
                  Naming& naming, Console& console) {
  const NameLists& names = naming.names;
  const std::optional<PositionalNaming>& positional = naming.positional;
  std::vector<const FileKind*> kinds;
  for (const FileKindId id : kDecodingOrder) {
    kinds.push_back(&fileKind(id));
  }
  kinds.insert(kinds.end(), allFilesKinds.begin(), allFilesKinds.end());
  const std::size_t parts = options.threads <= 1 ? 1 : 8 * options.threads;
  std::vector<std::unique_ptr<Decoder>> decoders; // one a worker
  std::vector<PhaseTask> tasks;
  std::vector<FileKindId> taskKinds;
  std::vector<std::bitset<kTagCount>> taskBareNamed; // one a task
  for (const FileKind* kind : kinds) {
    if (kind->decode == nullptr) {
      continue; // the kind writes its records as they were read
    }
    const std::size_t count = kind->count(records);
    const std::size_t step = std::max<std::size_t>(kSmallestDecodingPart,
                                                   (count + parts - 1) / parts);
    for (std::size_t first = 0; first < count || first == 0; first += step) {
      const Range range{first, std::min(count, first + step)};
      const std::size_t task = tasks.size();
      taskKinds.push_back(kind->id);
      tasks.emplace_back(
          [&, kind, range, task](std::size_t worker, Console& out) {
            Decoder& decoder = *decoders[worker];
            decoder.reportTo(out);
            kind->decode(records, decoder, range);
            taskBareNamed[task] = decoder.takeBareNamedTags();
            return false;
          });
    }
  }
  for (std::size_t i = 0; i < workerCount(options.threads, tasks.size()); ++i) {
    decoders.push_back(std::make_unique<Decoder>(
        names, console, positional ? &*positional : nullptr));
    decoders.back()->keepDecodedWithin(naming.decoding);
  }
  taskBareNamed.resize(tasks.size());
  (void)runPhase(console, options.threads, tasks);
  std::set<std::int64_t> registers;
  for (const std::unique_ptr<Decoder>& decoder : decoders) {
    registers.insert(decoder->highRegisters().begin(),
                     decoder->highRegisters().end());
  }
  Decoded decoded;
  decoded.highRegisters.assign(registers.begin(), registers.end());
  for (std::size_t task = 0; task < tasks.size(); ++task) {
    decoded.bareNamed[static_cast<std::size_t>(taskKinds[task])] |=
        taskBareNamed[task];
  }
  if (options.names) {
    decoded.names = usedNames(decoders);
  }
  return decoded;
}

// The constants module's definitions in the names mode: every name that the
// written files use that is no Python literal, not defined by its fixed
// lines or register lines and no bare name of an ID file, sorted by name in
// byte order, each once.
std::string namesModeDefinitions(const Decoded& decoded, const WordSink& sink) {
  std::vector<Definition> all = decoded.names;
  std::vector<Definition> words = sink.definitions();
  all.insert(all.end(), words.begin(), words.end());
  std::sort(all.begin(), all.end(),
            [](const Definition& left, const Definition& right) {
              return left.name < right.name;
            });
  std::string text;
  std::string_view last;
  for (const Definition& definition : all) {
    if (definition.name == last) {
      continue;
    }
    last = definition.name;
    text.append(definition.name).append(" = ").append(definition.value);
    text.append("\r\n");
  }
  return text;
}

// Every module file is a task of its own, also after one has failed. Each
// worker builds the files it writes in an output buffer of its own.
bool writeAll(const ModuleSet& records, const RunOptions& options,
              std::span<const FileKind* const> allFilesKinds,
              const Decoded& decoded, std::size_t bytesRead,
              OutputFolder& folder, Console& console) {
  WordSink words;
  std::vector<std::string_view> skinNames;
  const FlagWriter flags =
      flagWriterFor(records, options.names, words, skinNames);
  std::vector<std::function<bool(OutputFolder&, Console&)>> writers;
  // With names, every module file imports the constants module last, and
  // the ID files whose bare names its operands use.
  std::array<std::vector<std::string_view>, kFileKindCount> idImports;
  for (const FileKind& kind : kFileKinds) {
    const std::bitset<kTagCount>& named =
        decoded.bareNamed[static_cast<std::size_t>(kind.id)];
    for (std::size_t tag = 0; tag < kTagCount; ++tag) {
      if (named[tag]) {
        idImports[static_cast<std::size_t>(kind.id)].push_back(
            kTagNamings[tag].idFile);
      }
    }
  }
  const auto addKind = [&](const FileKind& kind) {
    writers.emplace_back([&records, &kind, &flags, &idImports,
                          &options](OutputFolder& out, Console& c) {
      out.expectedEncoding =
          records.inputEncodings[static_cast<std::size_t>(kind.id)];
      out.idImports = idImports[static_cast<std::size_t>(kind.id)];
      out.importsConstants = options.names;
      return kind.write(out, records, flags, c);
    });
  };
  addKind(fileKind(Troops));
  // With names, the constants module defines the names that every other
  // file writes, so it is written once they are.
  const auto writeConstantsModule = [&](OutputFolder& out, Console& c) {
    return writeConstants(out, c, decoded.highRegisters,
                          options.names ? namesModeDefinitions(decoded, words)
                                        : std::string());
  };
  if (!options.names) {
    writers.emplace_back(writeConstantsModule);
  }
  for (const FileKindId id : kWritingOrderAfterConstants) {
    addKind(fileKind(id));
  }
  for (const FileKind* kind : allFilesKinds) {
    addKind(*kind);
  }
  if (options.names) {
    writers.emplace_back([&records](OutputFolder& out, Console& c) {
      return writeVariablesCopy(out, records.identifiers, c);
    });
    // The ID files that the module files written import, of the lists the
    // run read, so that a build in a fresh module system folder finds each.
    std::vector<std::string_view> idFiles;
    const auto addIdFiles = [&](const FileKind& kind) {
      std::vector<std::string_view> imported =
          idFilesImported(kind.frame->imports);
      const std::vector<std::string_view>& added =
          idImports[static_cast<std::size_t>(kind.id)];
      imported.insert(imported.end(), added.begin(), added.end());
      for (const std::string_view idFile : imported) {
        const OperandTag tag = tagOfIdFile(idFile);
        if (tag != OperandTag::Plain &&
            listOf(records.identifiers, tag).present &&
            std::find(idFiles.begin(), idFiles.end(), idFile) ==
                idFiles.end()) {
          idFiles.push_back(idFile);
        }
      }
    };
    for (const FileKindId id : kLoadingOrder) {
      addIdFiles(fileKind(id));
    }
    for (const FileKind* kind : allFilesKinds) {
      addIdFiles(*kind);
    }
    for (const std::string_view idFile : idFiles) {
      writers.emplace_back([&records, idFile](OutputFolder& out, Console& c) {
        return writeIdFile(out, idFile,
                           listOf(records.identifiers, tagOfIdFile(idFile)), c);
      });
    }
  }
  // A worker that finds no file left gives its thread to a file still being
  // built, whose records are then built in ranges side by side.
  ThreadBudget budget(options.threads);
  std::vector<OutputFolder> folders(
      workerCount(options.threads, writers.size()));
  // Pieces of a 256th of the input, so that the folders and ranges of a
  // small run hold little of its output at once.
  constexpr std::size_t kSmallestPiece = std::size_t{1} << 14;
  const std::size_t pieceBytes =
      std::clamp(bytesRead / 256, kSmallestPiece, kModulePieceSize);
  for (OutputFolder& own : folders) {
    own.path = folder.path;
    own.shownPath = folder.shownPath;
    own.budget = &budget;
    own.threads = options.threads;
    own.pieceBytes = pieceBytes;
  }
  std::vector<char> written(writers.size(), 0);
  std::vector<PhaseTask> tasks;
  for (std::size_t i = 0; i < writers.size(); ++i) {
    tasks.emplace_back([&, i](std::size_t worker, Console& out) {
      written[i] = writers[i](folders[worker], out) ? 1 : 0;
      return false;
    });
  }
  (void)runPhase(console, options.threads, tasks, &budget);
  bool ok = std::all_of(written.begin(), written.end(),
                        [](char each) { return each != 0; });
  if (options.names) {
    ok = writeConstantsModule(folders[0], console) && ok;
  }
  return ok;
}

void printClosingBlock(Console& console) {
  console.out("\n");
  console.out(kAllDoneBanner);
  console.out("\n\n");
  console.out(kFilesPlacedNote);
  console.out("\n");
  console.out(kConstantsNote);
  console.out("\n");
}

} // namespace

int runConversion(const InputFiles& inputs, const std::filesystem::path& folder,
                  const RunOptions& options, ModuleSet& records,
                  Console& console) {
  OutputFolder output{folder, "reserved", {}, {}};
  createFolder(output.path);
  checkVariablesFile(inputs, console);

  // Each file read takes the room it needs, each module file a piece's
  // room; nothing is reserved ahead.
  const Loaded loaded = loadAll(inputs, options, records, console);
  if (loaded.ended) {
    console.flush();
    return kExitFailure;
  }
  if (options.names) {
    nameLoadedKinds(records);
  }
  Naming naming(records, options, loaded.bytesRead);
  const Decoded decoded =
      decodeAll(records, options, loaded.allFilesKinds, naming, console);
  releaseFreeMemory();
  const bool written = writeAll(records, options, loaded.allFilesKinds, decoded,
                                loaded.bytesRead, output, console);
  printClosingBlock(console);
  console.waitForKey();
  return written ? kExitSuccess : kExitFailure;
}

} // namespace morvane
