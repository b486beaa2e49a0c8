// Inputs for the hot-path benchmarks: block lines and text lines as the
// largest modifications hold them, the same on every run.
#ifndef BENCH_SUPPORT_H_
#define BENCH_SUPPORT_H_

#include "converters/file_kinds.h"
#include "operations/operation_block.h"

#include <cstddef>
#include <string>

namespace morvane {

/// A script's block line: a blank, the count, then `operations` operations
/// (try blocks nested a few levels deep, operands of every common kind), each
/// token followed by a blank.
std::string blockLine(std::size_t operations);

/// The block that readBlock takes from a block line.
OperationBlock blockOf(const std::string& line);

/// A dialog or string text line of about `bytes` bytes: words joined by
/// underscores, a double quote now and then, blanks around it.
std::string textLine(std::size_t bytes);

/// Fills an empty `records` with records of the five lists that operands
/// name, so that every operand of blockLine() decodes to a name.
void fillDecodingRecords(ModuleSet& records);

} // namespace morvane

#endif // BENCH_SUPPORT_H_
