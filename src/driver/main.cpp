// The program's entry point: no arguments are read.
#include "driver/conversion.h"
#include "platform/console.h"

int main() {
  morvane::initConsole();
  const int status = morvane::runConversion();
  morvane::flushConsole();
  return status;
}
