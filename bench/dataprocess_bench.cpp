// decodeOperation over a script's operations, decodeBlock of a whole block,
// with and without positional naming, and the scan for object tags.
#include "bench_support.h"
#include "operations/dataprocess.h"
#include "operations/operand_kinds.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

void BM_DecodeOperation(benchmark::State& state) {
  ModuleSet records;
  fillDecodingRecords(records);
  const NameLists names = buildNameLists(records);
  Console console;
  Decoder decoder(names, console);
  const std::string line = blockLine(200);
  const OperationBlock source = blockOf(line);
  std::size_t elements = 0;
  OperationCursor counter(source.text);
  Operation counted;
  while (counter.next(counted)) {
    elements += 1 + counted.operandCount;
  }
  TextBuilder out;
  for (auto _ : state) {
    out.clear();
    TryNesting nesting;
    std::string_view operations = source.text;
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
  ModuleSet records;
  fillDecodingRecords(records);
  const NameLists names = buildNameLists(records);
  Console console;
  Decoder decoder(names, console);
  const std::string line = blockLine(200);
  const OperationBlock source = blockOf(line);
  for (auto _ : state) {
    OperationBlock block = source;
    decoder.decodeBlock(block);
    benchmark::DoNotOptimize(block.text.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_DecodeBlock);

// The same block with positional naming on and bare names for the troops
// and scripts, so that plain numbers at typed positions become names.
void BM_DecodeBlockByPosition(benchmark::State& state) {
  ModuleSet records;
  fillDecodingRecords(records);
  NameLists names = buildNameLists(records);
  std::vector<std::string> troops;
  std::vector<std::string> scripts;
  for (const std::string_view id : records.troops.ids()) {
    troops.push_back("trp_" + std::string(id));
  }
  for (const ScriptRecord& script : records.scripts) {
    scripts.push_back("script_" + std::string(script.name));
  }
  listOf(names, OperandTag::Troop)
      .bareNames.assign(troops.begin(), troops.end());
  listOf(names, OperandTag::Script)
      .bareNames.assign(scripts.begin(), scripts.end());
  const PositionalNaming naming =
      buildPositionalNaming(listOf(names, OperandTag::Script));
  Console console;
  Decoder decoder(names, console, &naming);
  const std::string line = blockLine(200);
  const OperationBlock source = blockOf(line);
  for (auto _ : state) {
    OperationBlock block = source;
    decoder.decodeBlock(block);
    benchmark::DoNotOptimize(block.text.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_DecodeBlockByPosition);

// The scan for object tags over a block that has none, so that it reads
// every operand: a local, a plain number and a register in each operation.
void BM_HasObjectTag(benchmark::State& state) {
  std::string line = " 200 ";
  for (int i = 0; i < 200; ++i) {
    line += "500 3 1224979098644774916 5 72057594037927937 ";
  }
  const OperationBlock source = blockOf(line);
  for (auto _ : state) {
    benchmark::DoNotOptimize(hasObjectTag(source));
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_HasObjectTag);

} // namespace
} // namespace morvane
