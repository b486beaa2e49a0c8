// Helpers shared by the unit tests: a kind's decoding step run as the
// driver runs it, blocks built from and read back as plain lists of texts.
#ifndef SUPPORT_TEST_SUPPORT_H_
#define SUPPORT_TEST_SUPPORT_H_

#include "converters/file_kinds.h"
#include "operations/operation_block.h"
#include "platform/console.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

using Elements = std::vector<std::string>;

/// Runs the decoding step of kind `id` over `records` as the driver does:
/// with the names of every list of `records`, reporting on `console`.
void decodeKind(FileKindId id, ModuleSet& records, Console& console);

/// Loads and decodes, as kind `id`, every prefix of `text` from the empty one
/// to the whole, each held in storage of exactly its size so that the
/// sanitizers catch a read past its end; records a failure when a load
/// reads past an end or a record list ends up shorter than for a shorter
/// prefix. Returns how many records the whole text holds.
std::size_t loadEveryPrefix(FileKindId id, std::string_view text);

/// Loads troops of the given ids (no prefix) into `records`, each with
/// fields that read well, from a troops text that `records` keeps.
void loadTroops(ModuleSet& records,
                std::initializer_list<std::string_view> ids);

/// Makes `records` an empty ModuleSet again, as a test that loads a second
/// text into the same fixture needs (a ModuleSet cannot be assigned).
void resetRecords(ModuleSet& records);

/// The bytes of the sample modification's file `name`.
std::string sampleFile(std::string_view name);

/// A block with `count` and the given operations.
OperationBlock makeBlock(int count, const std::vector<Elements>& operations);

/// The block's operations as lists of texts; for a decoded block, the
/// elements of its written statements.
std::vector<Elements> operationsOf(const OperationBlock& block);

/// The text of a GBK message table entry followed by what comes after it,
/// for building expected console output.
std::string concat(std::initializer_list<std::string_view> parts);

} // namespace morvane

#endif // SUPPORT_TEST_SUPPORT_H_
