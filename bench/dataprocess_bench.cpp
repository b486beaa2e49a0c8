// decodeOperation over a script's operations, and decodeBlock of a whole
// block.
#include "bench_support.h"
#include "operations/dataprocess.h"

#include <benchmark/benchmark.h>

namespace morvane {
namespace {

void BM_DecodeOperation(benchmark::State& state) {
  const ModuleSet records = decodingRecords();
  const NameLists names = buildNameLists(records);
  Console console;
  Decoder decoder(names, console);
  const std::string line = blockLine(200);
  const OperationBlock source = blockOf(line);
  std::size_t elements = 0;
  // Counts the numbers in the block once, outside the timed loop: an operation with three operands
  // adds 4, one for the opcode and one for each operand.
  OperationCursor counter(source.text);
  Operation counted;
  while (counter.next(counted)) {
    elements += 1 + counted.operandCount;
  }
  TextBuilder out;
  for (auto _ : state) {
    out.clear();
    // The nesting starts afresh on each pass, because every pass decodes the block from its first
    // operation again.
    TryNesting nesting;
    std::string_view operations = source.text;
    // decodeOperation takes the view by reference and must shorten it, since nothing else here
    // moves the loop towards its end.
    while (!operations.empty()) {
      decoder.decodeOperation(operations, nesting, out);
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
  const ModuleSet records = decodingRecords();
  const NameLists names = buildNameLists(records);
  Console console;
  Decoder decoder(names, console);
  const std::string line = blockLine(200);
  const OperationBlock source = blockOf(line);
  for (auto _ : state) {
    // decodeBlock changes the block it is given, so each pass needs an undecoded copy; the cost of
    // copying is part of the measured time.
    OperationBlock block = source;
    decoder.decodeBlock(block);
    benchmark::DoNotOptimize(block.text.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_DecodeBlock);

} // namespace
} // namespace morvane
