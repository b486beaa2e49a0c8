/*
 * Gives the unit tests their records, blocks and sample bytes, and turns results back into lists
 * that are easy to compare. Loading goes through the FileKind table, so loadEveryPrefix works for
 * whichever kind it is given and hands each loaded set to decodeKind. makeBlock and operationsOf
 * work in opposite directions on a block's text, with the opcode as the first element of each
 * operation. Failures inside the helpers are mostly recorded as gtest expectations, so the calling
 * test carries on.
 */
#include "support/test_support.h"

#include "operations/dataprocess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace morvane {

void decodeKind(FileKindId id, ModuleSet& records, Console& console) {
  const NameLists names = buildNameLists(records);
  Decoder decoder(names, console);
  const FileKind& kind = fileKind(id);
  // A kind may have no decoding step; its records are then left as loaded.
  if (kind.decode != nullptr) {
    kind.decode(records, decoder, {0, kind.count(records)});
  }
}

std::size_t loadEveryPrefix(FileKindId id, std::string_view text) {
  const FileKind& kind = fileKind(id);
  std::size_t before = 0;
  for (std::size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(testing::Message() << kind.name << " prefix of " << size);
    // Exactly the prefix's bytes, with nothing after them.
    const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    std::copy_n(text.data(), size, bytes.get());
    // Fresh records and a fresh console for each prefix, so nothing carries over from a shorter
    // one.
    ModuleSet records;
    Console console;
    (void)kind.load(std::string_view(bytes.get(), size), console, records, 1);
    if (kind.decode != nullptr) {
      decodeKind(id, records, console);
    }
    // A loader that stops early keeps its records, so a longer prefix
    // never gives fewer, but for the last record, which a shorter prefix
    // may have cut into two.
    const std::size_t count = kind.count(records);
    // One record fewer is allowed: after a prefix that gave 3 records, 2 pass and 1 fails.
    EXPECT_GE(count + 1, before);
    before = count;
  }
  return before;
}

void loadTroops(ModuleSet& records,
                std::initializer_list<std::string_view> ids) {
  // A reference, so the text is built inside `records` and lasts as long as they do; a local
  // string would be gone on return.
  std::string& text =
      records.keptInputs[static_cast<std::size_t>(FileKindId::Troops)];
  text = "troopsfile version 2\n";
  text.append(std::to_string(ids.size())).append("\n");
  for (const std::string_view id : ids) {
    text.append("trp_").append(id).append(" T T 0 0 0 0 0 0 0\n 0\n");
    text.append(" 1 1 1 1 1\n 0 0 0 0 0 0 0\n 0 0 0 0 0 0\n");
    text.append(" 0 0 0 0 0 0 0 0\n");
  }
  Console console;
  (void)loadTroopsText(text, console, records.troops, records.troopTexts);
}

void resetRecords(ModuleSet& records) {
  // Rebuilt at the same address, so references to `records` itself stay usable, while pointers or
  // views into its former contents do not.
  std::destroy_at(&records);
  std::construct_at(&records);
}

std::string sampleFile(std::string_view name) {
  std::ifstream file(std::string(MORVANE_SAMPLE_MOD "/").append(name),
                     std::ios::binary);
  // A file that cannot be opened fails the test here, and the function then returns an empty
  // string.
  EXPECT_TRUE(file.is_open()) << name;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

OperationBlock makeBlock(int count, const std::vector<Elements>& operations) {
  OperationBlock block;
  // Stored as given and not compared with `operations`, so a test can build a block whose count
  // disagrees with its text.
  block.count = count;
  for (const Elements& operation : operations) {
    if (!block.text.empty()) {
      block.text.push_back(' ');
    }
    // Each operation is its opcode, its number of operands, then the operands: {{"1", "7", "8"},
    // {"3"}} becomes "1 2 7 8 3 0". An operation without an opcode makes at() throw.
    block.text.append(operation.at(0)).push_back(' ');
    block.text.append(std::to_string(operation.size() - 1));
    for (std::size_t e = 1; e < operation.size(); ++e) {
      block.text.push_back(' ');
      block.text.append(operation[e]);
    }
  }
  return block;
}

namespace {

// The elements of a decoded block's statements: each line is tabs, "(",
// the elements separated by commas, "),", CR and LF.
std::vector<Elements> statementsOf(std::string_view text) {
  std::vector<Elements> operations;
  while (!text.empty()) {
    const std::size_t lineEnd = text.find("),\r\n");
    EXPECT_NE(lineEnd, std::string_view::npos) << text;
    // Without this break the loop would not end, as nothing more would be taken off `text`.
    if (lineEnd == std::string_view::npos) {
      break;
    }
    std::string_view line = text.substr(0, lineEnd);
    text.remove_prefix(lineEnd + 4);
    const std::size_t open = line.find_first_not_of('\t');
    EXPECT_GE(open, 2u);
    EXPECT_EQ(line.substr(open, 1), "(");
    line.remove_prefix(open + 1);
    Elements elements;
    for (;;) {
      // Every comma splits, even one inside a quoted string or a nested call. "\t\t(a,b" gives "a"
      // and "b"; the last element is the one with no comma after it.
      const std::size_t comma = line.find(',');
      elements.emplace_back(line.substr(0, comma));
      if (comma == std::string_view::npos) {
        break;
      }
      line.remove_prefix(comma + 1);
    }
    operations.push_back(std::move(elements));
  }
  return operations;
}

} // namespace

std::vector<Elements> operationsOf(const OperationBlock& block) {
  // A decoded block's text holds written statements instead of opcodes and operand counts, so it
  // needs the other reader.
  if (block.decoded) {
    return statementsOf(block.text);
  }
  std::vector<Elements> operations;
  OperationCursor cursor(block.text);
  Operation operation;
  while (cursor.next(operation)) {
    Elements elements{std::string(operation.opcode)};
    std::string_view operands = operation.operands;
    for (std::size_t i = 0; i < operation.operandCount; ++i) {
      elements.emplace_back(takeElement(operands));
    }
    operations.push_back(std::move(elements));
  }
  return operations;
}

std::string concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) {
    text.append(part);
  }
  return text;
}

} // namespace morvane
