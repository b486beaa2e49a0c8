// Fuzzes one module text file kind, the one that MORVANE_FUZZ_KIND names
// (its name in the kinds table): any bytes as the file, loaded, decoded and
// written as a run does it, and the written file checked.
#include "converters/file_kinds.h"
#include "fuzz_support.h"
#include "operations/dataprocess.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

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
  OutputFolder folder{fuzz::scratchFolder(), "reserved", {}, {}};
  if (!kind->write(folder, records, FlagWriter(), console)) {
    fuzz::finding("a write failed");
  }
  fuzz::checkGeneratedFile(folder.path / kind->frame->fileName);
  return 0;
}
