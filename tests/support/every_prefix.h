// A check for the loaders of the data-only files, which their kinds reach
// only through the kinds table: every prefix of a text loads and writes
// without reading past an end.
#ifndef SUPPORT_EVERY_PREFIX_H_
#define SUPPORT_EVERY_PREFIX_H_

#include "converters/line_fields.h"
#include "modfile/module_frame.h"
#include "platform/console.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>
#include <vector>

namespace morvane {

/// Loads every prefix of `text`, from the empty one to the whole, each held
/// in storage of exactly its size so that the sanitizers catch a read past
/// its end, with `load(prefix, console, records)` into the list that a run
/// keeps the records in, and writes the records
/// with `write(folder, records, console)` while the prefix lives. Records a
/// failure when a write fails, or when a prefix gives fewer records than a
/// shorter one but for the last, which the shorter may have cut in two.
template <typename Record, typename Load, typename Write>
void loadAndWriteEveryPrefix(std::string_view text, Load load, Write write) {
  const TempFolder folder;
  OutputFolder output{folder.path(), "reserved", {}, {}};
  std::size_t before = 0;
  for (std::size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(testing::Message() << "prefix of " << size);
    const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    std::copy_n(text.data(), size, bytes.get());
    RecordList<Record> records;
    Console console;
    (void)load(std::string_view(bytes.get(), size), console, records);
    EXPECT_GE(records.size() + 1, before);
    before = records.size();
    EXPECT_TRUE(write(output, records, console));
  }
}

} // namespace morvane

#endif // SUPPORT_EVERY_PREFIX_H_
