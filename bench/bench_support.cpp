/*
 * Builds the benchmarks' synthetic inputs from fixed seeds, so that runs can be compared.
 * blockLine draws operations and operands from one generator, and blockOf parses such a line into
 * a block. fillDecodingRecords makes kListSize strings, scripts and troops, the same bound that
 * operand puts on the indexes of non-local tags.
 */
#include "bench_support.h"

#include "converters/game_menus.h"
#include "converters/mission_templates.h"
#include "converters/scripts.h"
#include "converters/strings.h"
#include "converters/troops.h"
#include "modfile/split_at.h"
#include "operations/opcode_table.h"

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

constexpr std::size_t kListSize = 2000;

std::string operand(std::mt19937_64& random) {
  // Tags: 17 local, 1 register, 2 global, 3 string, 5 troop, 13 script, and
  // plain numbers.
  static constexpr std::uint64_t kTags[] = {17, 17, 17, 1, 2, 2, 3, 5, 13, 0};
  const std::uint64_t tag = kTags[random() % std::size(kTags)];
  if (tag == 0) {
    return random() % 8 == 0 ? "-1" : std::to_string(random() % 300);
  }
  // The tag fills the top byte and the index the bits below: local 4 gives 17 * 2^56 + 4 =
  // 1224979098644774916.
  const std::uint64_t index = tag == 17 ? random() % 40 : random() % kListSize;
  return std::to_string(tag << 56 | index);
}

} // namespace

std::string blockLine(std::size_t operations) {
  static constexpr std::string_view kWords[] = {
      "2133", "31", "520", "500", "2105", "2120", "1", "2320", "32", "30"};
  // The C++ standard fixes this engine's sequence, while library distributions may differ between
  // implementations. Adding or dropping a draw changes the rest of the line.
  std::mt19937_64 random(7);
  std::string line = " ";
  line.append(std::to_string(operations)).push_back(' ');
  int depth = 0;
  for (std::size_t op = 0; op < operations; ++op) {
    const std::size_t left = operations - op;
    // The depth test comes first, so at depth 0 no number is drawn here. Once the operations left
    // are no more than the open blocks, say 2 left at depth 2, each becomes a try_end.
    if (depth > 0 &&
        (left <= static_cast<std::size_t>(depth) || random() % 8 == 0)) {
      line += "3 0 "; // try_end
      --depth;
      continue;
    }
    if (depth < 6 && random() % 8 == 0) {
      line += "4 0 "; // try_begin
      ++depth;
      continue;
    }
    const std::size_t operands = 1 + random() % 3;
    line.append(kWords[random() % std::size(kWords)]);
    line.push_back(' ');
    line.append(std::to_string(operands)).push_back(' ');
    for (std::size_t i = 0; i < operands; ++i) {
      line.append(operand(random)).push_back(' ');
    }
  }
  return line;
}

std::string textLine(std::size_t bytes) {
  static constexpr std::string_view kWords[] = {"the",    "lord", "of",
                                                "castle", "{s1}", "village",
                                                "army",   "gold", "sword"};
  std::mt19937_64 random(11);
  std::string line = "  str_some_text_";
  // The size is tested before a word is added, so past the 16-byte prefix the text can exceed
  // `bytes` by up to 8 ("village" with an underscore and a quote), plus the two closing blanks.
  while (line.size() < bytes) {
    line.append(kWords[random() % std::size(kWords)]);
    line += random() % 40 == 0 ? "_\"" : "_";
  }
  line.append("  ");
  return line;
}

void fillDecodingRecords(ModuleSet& records) {
  // The troops are loaded from a text of their own, which the records keep.
  std::string& troops =
      records.keptInputs[static_cast<std::size_t>(FileKindId::Troops)];
  troops = "troopsfile version 2\n";
  troops.append(std::to_string(kListSize)).append("\n");
  for (std::size_t i = 0; i < kListSize; ++i) {
    std::string name = "record_name_";
    name.append(std::to_string(i));
    records.strings.push_back(StringRecord{name, "a text"});
    troops.append("trp_").append(name).append(" T T 0 0 0 0 0 0 0\n 0\n");
    troops.append(" 1 1 1 1 1\n 0 0 0 0 0 0 0\n 0 0 0 0 0 0\n");
    troops.append(" 0 0 0 0 0 0 0 0\n");
    ScriptRecord script;
    script.name = name;
    records.scripts.push_back(std::move(script));
  }
  // Loading waits until the text is complete, since an append may move its bytes.
  Console console;
  (void)loadTroopsText(troops, console, records.troops, records.troopTexts);
}

OperationBlock blockOf(const std::string& line) {
  TokenWalker tokens(line);
  OperationBlock block;
  (void)readBlock(tokens, block);
  return block;
}

} // namespace morvane
