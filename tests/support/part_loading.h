// A check for loaders that read their lines in parts: every prefix of a
// text loads to the same records, console texts and status whole and in
// parts on threads.
#ifndef SUPPORT_PART_LOADING_H_
#define SUPPORT_PART_LOADING_H_

#include "modfile/line_parts.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <gtest/gtest.h>
#include <memory>
#include <string_view>
#include <vector>

namespace morvane {

/// `load(text, console, records, threads)` is a loader of records that are
/// runs of lines.
template <typename Record, typename Load>
void expectSameLoadingInParts(std::string_view text, Load load) {
  for (std::size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(testing::Message() << "prefix of " << size);
    // Exactly the prefix's bytes, with nothing after them.
    const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    std::copy_n(text.data(), size, bytes.get());
    const std::string_view prefix(bytes.get(), size);
    Console wholeConsole;
    std::vector<Record> whole;
    const LoadStatus status = load(prefix, wholeConsole, whole, 1u);
    for (const unsigned threads : {2u, 3u, 5u, 16u}) {
      SCOPED_TRACE(testing::Message() << threads << " threads");
      Console console;
      std::vector<Record> inParts;
      EXPECT_EQ(load(prefix, console, inParts, threads), status);
      EXPECT_EQ(inParts, whole);
      EXPECT_EQ(console.outText(), wholeConsole.outText());
      EXPECT_EQ(console.errText(), wholeConsole.errText());
    }
  }
}

} // namespace morvane

#endif // SUPPORT_PART_LOADING_H_
