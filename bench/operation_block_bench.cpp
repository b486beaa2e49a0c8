// readBlock from a script's block line, and appendBlock of the block
// decoded and as read.
#include "bench_support.h"
#include "modfile/list_cursor.h"
#include "operations/dataprocess.h"
#include "operations/operation_block.h"

#include <benchmark/benchmark.h>

namespace morvane {
namespace {

void BM_ReadBlock(benchmark::State& state) {
  const std::string line = blockLine(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    TokenWalker tokens(line);
    OperationBlock block;
    benchmark::DoNotOptimize(readBlock(tokens, block));
    benchmark::DoNotOptimize(block.text.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_ReadBlock)->Arg(10)->Arg(200)->Arg(5000);

// Writes `block` once per iteration; bytes counted are the bytes written.
void appendBlockRepeatedly(benchmark::State& state,
                           const OperationBlock& block) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    appendBlock(out, block);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * out.size()));
}

void BM_AppendBlockDecoded(benchmark::State& state) {
  ModuleSet records;
  fillDecodingRecords(records);
  const NameLists names = buildNameLists(records);
  Console console;
  Decoder decoder(names, console);
  OperationBlock block = blockOf(blockLine(200));
  decoder.decodeBlock(block);
  appendBlockRepeatedly(state, block);
}
BENCHMARK(BM_AppendBlockDecoded);

void BM_AppendBlockUndecoded(benchmark::State& state) {
  OperationBlock block = blockOf(blockLine(200));
  block.count = -1; // a negative count leaves the numbers as read
  appendBlockRepeatedly(state, block);
}
BENCHMARK(BM_AppendBlockUndecoded);

} // namespace
} // namespace morvane
