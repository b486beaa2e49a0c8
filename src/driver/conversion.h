// One whole run of the program in its fixed phase order; covered by the
// end-to-end tests in tests/e2e.
#ifndef DRIVER_CONVERSION_H_
#define DRIVER_CONVERSION_H_

namespace morvane {

/// Converts the modification in the working folder into `reserved`, prints
/// the closing block and waits for a key. Returns the exit status: 1 when
/// the run ended early or an output file failed, 0 otherwise.
int runConversion();

} // namespace morvane

#endif // DRIVER_CONVERSION_H_
