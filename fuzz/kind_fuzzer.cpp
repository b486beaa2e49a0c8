// Fuzzes one module text file kind, the one that MORVANE_FUZZ_KIND names
// (its name in the kinds table): any bytes as the file, loaded, decoded and
// written as a run does it, and the written file checked. A kind whose
// records operands name is also named as the names mode names it, and what
// that mode would write for each record is checked.
#include "converters/file_kinds.h"
#include "converters/names_mode.h"
#include "fuzz_support.h"
#include "operations/dataprocess.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#ifndef MORVANE_FUZZ_KIND
#error "MORVANE_FUZZ_KIND names the kind that this target fuzzes"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace morvane;
  const FileKind* kind = fileKindNamed(MORVANE_FUZZ_KIND);
  if (kind == nullptr) {
    fuzz::finding("the kinds table has no kind of this target's name");
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Console console;
  ModuleSet records;
  // Records loaded before an early end are complete ones, so they are
  // decoded and written as well.
  const LoadStatus status = kind->load(text, console, records, 1);
  // Loaded in parts side by side, the kind gives the same records, so the
  // same count and console text.
  {
    const unsigned threads = 2 + size % 3;
    Console partsConsole;
    ModuleSet partsRecords;
    if (kind->load(text, partsConsole, partsRecords, threads) != status ||
        kind->count(partsRecords) != kind->count(records) ||
        partsConsole.outText() != console.outText()) {
      fuzz::finding("loading in parts differs from loading whole");
    }
  }
  if (kind->decode != nullptr) {
    const NameLists names = buildNameLists(records);
    Decoder decoder(names, console);
    kind->decode(records, decoder, {0, kind->count(records)});
  }
  if (kind->moduleIds != nullptr) {
    IdentifierList& list =
        records.identifiers[static_cast<std::size_t>(kind->tag)];
    const ModuleIds ids = kind->moduleIds(records);
    nameKindRecords(kind->tag, ids, list);
    const std::size_t count = kind->count(records);
    std::string quotedText;
    const std::vector<std::string_view> quotedIds =
        quotedNames(list, quotedText);
    // Bare names reach as far as the last record that has one.
    if (ids.count != count || list.operandNames.size() != count ||
        quotedIds.size() != count || list.bareNames.size() > count) {
      fuzz::finding("the names do not match the records one to one");
    }
    const std::string_view prefix = tagNaming(kind->tag).barePrefix;
    for (std::size_t i = 0; i < count; ++i) {
      fuzz::checkQuotable(list.operandNames[i], "an operand name");
      const std::string_view quoted = quotedIds[i];
      if (!quoted.empty()) {
        if (quoted.size() < 2 || quoted.front() != '"' ||
            quoted.back() != '"') {
          fuzz::finding("a quoted name is not in quotes");
        }
        fuzz::checkQuotable(quoted.substr(1, quoted.size() - 2),
                            "a quoted name");
      }
      const std::string_view bare =
          i < list.bareNames.size() ? list.bareNames[i] : std::string_view();
      fuzz::checkBareName(bare);
      if (!bare.empty() &&
          (!bare.starts_with(prefix) || bare.size() == prefix.size() ||
           bare.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") !=
               std::string_view::npos)) {
        fuzz::finding("a bare name is not its prefix and a lower-case id");
      }
    }
  }
  OutputFolder folder{fuzz::scratchFolder(), "reserved", {}, {}};
  if (!kind->write(folder, records, FlagWriter(), console)) {
    fuzz::finding("a write failed");
  }
  fuzz::checkGeneratedFile(folder.path / kind->frame->fileName);
  return 0;
}
