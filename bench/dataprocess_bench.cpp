// decodeOperation over a script's operations, and decodeBlock of a whole
// block.
#include "bench_support.h"
#include "modfile/split_at.h"
#include "operations/dataprocess.h"

#include <benchmark/benchmark.h>

namespace morvane {
namespace {

OperationBlock readLine(const std::string& line) {
  std::vector<std::string_view> tokens;
  splitAt(line, " ", tokens);
  OperationBlock block;
  (void)readBlock(tokens, block);
  return block;
}

void BM_DecodeOperation(benchmark::State& state) {
  prepareDecoding();
  const std::string line = blockLine(200);
  const OperationBlock source = readLine(line);
  std::size_t elements = 0;
  OperationCursor counter(source.text);
  Operation counted;
  while (counter.next(counted)) {
    elements += 1 + counted.operandCount;
  }
  TextBuilder out;
  for (auto _ : state) {
    out.clear();
    std::string_view operations = source.text;
    while (!operations.empty()) {
      decodeOperation(operations, out);
    }
    benchmark::DoNotOptimize(out.text().data());
  }
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * elements));
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_DecodeOperation);

void BM_DecodeBlock(benchmark::State& state) {
  prepareDecoding();
  const std::string line = blockLine(200);
  const OperationBlock source = readLine(line);
  for (auto _ : state) {
    OperationBlock block = source;
    decodeBlock(block);
    benchmark::DoNotOptimize(block.text.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_DecodeBlock);

} // namespace
} // namespace morvane
