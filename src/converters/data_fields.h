// What the converters of the data-only files share about the fields that
// the module system's build writes: which identifiers it gives back as
// read; covered by tests/converters/data_fields_test.cpp.
#ifndef CONVERTERS_DATA_FIELDS_H_
#define CONVERTERS_DATA_FIELDS_H_

#include <string_view>

namespace morvane {

/// Whether the build's identifier conversion leaves `id` as it is: it
/// lower-cases, turns blanks, tabs, "'", "`", "(", ")" and "-" into "_" and
/// drops "," and "|", so an id that holds none of these comes back.
bool isBuildIdentifier(std::string_view id);

/// Whether `token` is an integer (isInteger) of value zero: "0", "-00".
bool isZeroInteger(std::string_view token);

} // namespace morvane

#endif // CONVERTERS_DATA_FIELDS_H_
