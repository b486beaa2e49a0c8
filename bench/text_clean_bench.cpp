// cleanLine on a block line (nothing to escape) and on a text line with
// double quotes.
#include "bench_support.h"
#include "modfile/text_clean.h"

#include <benchmark/benchmark.h>

namespace morvane {
namespace {

void BM_CleanLineBlock(benchmark::State& state) {
  const std::string line = blockLine(200);
  std::string scratch;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cleanLine(line, scratch));
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_CleanLineBlock);

void BM_CleanLineText(benchmark::State& state) {
  const std::string line = textLine(120);
  std::string scratch;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cleanLine(line, scratch));
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_CleanLineText);

} // namespace
} // namespace morvane
