// The offset list keeps every offset, narrow ones and, once one does not
// fit in 32 bits, all of them wide.
#include "modfile/offset_list.h"

#include <gtest/gtest.h>
#include <vector>

namespace morvane {
namespace {

TEST(OffsetList, KeepsEveryOffsetAcrossTheWidening) {
  const std::vector<std::size_t> offsets = {
      0, 7, 4294967295u, std::size_t{1} << 32, 12, (std::size_t{1} << 40) + 3};
  OffsetList list;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    list.add(offsets[i]);
    ASSERT_EQ(list.size(), i + 1);
    for (std::size_t k = 0; k <= i; ++k) {
      EXPECT_EQ(list[k], offsets[k]) << "after " << i << ", offset " << k;
    }
  }
  list.clear();
  EXPECT_EQ(list.size(), 0u);
}

} // namespace
} // namespace morvane
