// Fuzzes the list readers and the names rules: the input's first byte
// chooses a list file of kListFiles (modulo their count), the rest is that
// file's text. Its ids are read and named as the names mode does it, and
// what the mode would write is checked: every operand name can stand inside
// a quoted literal, every bare name is one plain Python name, and every id
// is a view into the text.
#include "converters/identifier_lists.h"
#include "converters/names_mode.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace morvane;
  if (size == 0) {
    return 0;
  }
  const ListFile& file = kListFiles[data[0] % kListFileCount];
  // The text alone, so that a reader that reads past its end reads past
  // the input.
  const std::string_view text(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  Console console;
  IdentifierList list;
  list.present = true;
  std::size_t count = 0;
  const IdWalk walk = [&](const IdSink& each) {
    count = 0;
    file.read(text, console, [&](std::string_view id) {
      // An id that could not be read is an empty view.
      fuzz::checkViewInto(id, text, "an id");
      ++count;
      each(id);
    });
  };
  nameRecords(file, walk, list);
  if (list.operandNames.size() != count || list.bareNames.size() > count) {
    fuzz::finding("the names do not match the records one to one");
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view name;
    if (list.operandNames.find(i, name)) {
      fuzz::checkQuotable(name, "an operand name");
    }
  }
  for (const std::string_view bareName : list.bareNames) {
    fuzz::checkViewInto(bareName, text, "a bare name");
    fuzz::checkBareName(bareName);
  }
  return 0;
}
