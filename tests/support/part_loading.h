// A check for loaders that read their lines in parts: every prefix of a
// text loads to the same records, console texts and status whole, in parts
// one after the other, and in parts on threads.
#ifndef SUPPORT_PART_LOADING_H_
#define SUPPORT_PART_LOADING_H_

#include "driver/phase.h"
#include "modfile/line_parts.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <gtest/gtest.h>
#include <memory>
#include <string_view>
#include <vector>

namespace morvane {

/// `load(text, console, records, runner)` is a loader of records that are
/// runs of lines.
template <typename Record, typename Load>
void expectSameLoadingInParts(std::string_view text, Load load) {
  std::vector<PartRunner> runners;
  for (const std::size_t parts : {2, 3, 5, 16}) {
    PartRunner inOrder;
    inOrder.parts = parts;
    runners.push_back(inOrder);
  }
  runners.push_back(partsOnThreads(3));
  for (std::size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(testing::Message() << "prefix of " << size);
    // Exactly the prefix's bytes, with nothing after them.
    const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    std::copy_n(text.data(), size, bytes.get());
    const std::string_view prefix(bytes.get(), size);
    Console wholeConsole;
    std::vector<Record> whole;
    const LoadStatus status = load(prefix, wholeConsole, whole, PartRunner{});
    for (std::size_t r = 0; r < runners.size(); ++r) {
      SCOPED_TRACE(testing::Message() << "runner " << r);
      Console console;
      std::vector<Record> inParts;
      EXPECT_EQ(load(prefix, console, inParts, runners[r]), status);
      EXPECT_EQ(inParts, whole);
      EXPECT_EQ(console.outText(), wholeConsole.outText());
      EXPECT_EQ(console.errText(), wholeConsole.errText());
    }
  }
}

} // namespace morvane

#endif // SUPPORT_PART_LOADING_H_
