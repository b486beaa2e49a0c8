// splitAt at " " on a block line, and at " 0" as troop inventories are.
#include "bench_support.h"
#include "modfile/split_at.h"

#include <benchmark/benchmark.h>

namespace morvane {
namespace {

void BM_SplitAtBlank(benchmark::State& state) {
  const std::string line = blockLine(200);
  std::vector<std::string_view> tokens;
  for (auto _ : state) {
    // The vector lives outside the loop, so later passes can reuse the storage that the first one
    // grew.
    splitAt(line, " ", tokens);
    benchmark::DoNotOptimize(tokens.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_SplitAtBlank);

void BM_SplitAtLongSeparator(benchmark::State& state) {
  std::string line;
  // Each entry is a number followed by " 0 ". The blank after the zero is not part of the
  // separator, so it stays in the text between two cuts.
  for (int i = 0; i < 64; ++i) {
    line += i % 3 == 0 ? "-1 0 " : "345 0 ";
  }
  std::vector<std::string_view> tokens;
  for (auto _ : state) {
    splitAt(line, " 0", tokens);
    benchmark::DoNotOptimize(tokens.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_SplitAtLongSeparator);

} // namespace
} // namespace morvane
