// The five record lists that operands name by position, as the operand
// decoder sees them; the converters that own the lists define these.
#ifndef OPERATIONS_NAME_LISTS_H_
#define OPERATIONS_NAME_LISTS_H_

#include <cstddef>
#include <string_view>

namespace morvane {

std::size_t stringCount();
/// The `id` of string `index`; the caller checks the range.
std::string_view stringId(std::size_t index);

std::size_t troopCount();
std::string_view troopId(std::size_t index);

std::size_t missionTemplateCount();
std::string_view missionTemplateName(std::size_t index);

std::size_t menuCount();
std::string_view menuId(std::size_t index);

std::size_t scriptCount();
std::string_view scriptName(std::size_t index);

} // namespace morvane

#endif // OPERATIONS_NAME_LISTS_H_
