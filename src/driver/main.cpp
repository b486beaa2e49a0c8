// The program's entry point: no arguments are read.
#include "driver/conversion.h"
#include "platform/console.h"

#include <cstdlib>

int main() {
  morvane::initConsole();
  const int status = morvane::runConversion();
  morvane::flushConsole();
  // Every file is written and closed and the console flushed. The record
  // lists go back to the system with the process whole: freeing them record
  // by record takes a tenth of a second on the largest modifications.
  std::_Exit(status);
}
