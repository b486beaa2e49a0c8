// A loader run on every prefix of a fixture, for the converters whose
// loaders the tests call directly.
#ifndef CONVERTERS_PREFIX_LOADS_H_
#define CONVERTERS_PREFIX_LOADS_H_

#include "modfile/module_text.h"
#include "platform/console.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>

namespace morvane {

/// Loads every prefix of `text`, from the empty one to the whole, each held
/// in storage of exactly its size, so that the sanitizers catch a read past
/// its end. Records a failure when a prefix ends the run, gives more
/// records than the whole text plus one, or gives other records than the
/// whole text but for its last (which the cut may have shortened).
template <typename List>
void loadEveryPrefix(std::string_view text,
                     LoadStatus (*load)(std::string_view, Console&, List&)) {
  Console wholeConsole;
  List whole;
  ASSERT_EQ(load(text, wholeConsole, whole), LoadStatus::Loaded);
  for (std::size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(testing::Message() << "prefix of " << size);
    const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    std::copy_n(text.data(), size, bytes.get());
    Console console;
    List records;
    EXPECT_EQ(load(std::string_view(bytes.get(), size), console, records),
              LoadStatus::Loaded);
    ASSERT_LE(records.size(), whole.size() + 1);
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
      EXPECT_TRUE(records[i] == whole[i]) << "record " << i;
    }
  }
}

} // namespace morvane

#endif // CONVERTERS_PREFIX_LOADS_H_
