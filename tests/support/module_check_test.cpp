/*
 * Writes small Python sources one after another to a single temporary file and runs
 * moduleCheckFaults on each. Only whether the answer is empty is compared with the case's
 * `passes`, not the wording of the faults.
 */
#include "support/module_check.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <string_view>

namespace morvane {
namespace {

// Every module test relies on this check, so it must be able to fail.
TEST(ModuleCheckFaults, RejectsBrokenSourceNamesAndLostTexts) {
  struct Case {
    std::string_view source;
    std::string_view text;
    bool passes;
  };
  // `assign` is the only name allowed, so `eq` fails, and `assign.z` fails for its attribute. "ab"
  // fails because `a` must be a whole literal. D5 FD is not UTF-8, since FD cannot continue a
  // sequence.
  constexpr Case kCases[] = {
      {"scripts = [\r\n(\"a\\\"b\",assign),\r\n]", "a\"b", true},
      {"# -*- coding: utf-8 -*-\r\nscripts = \"\xe4\xb8\xad\"\r\n",
       "\xe4\xb8\xad", true},
      {"scripts = [\r\n(\"a\"b\",1),\r\n]", "a", false},
      {"scripts = [\r\n(\"a\",1),\r\n", "a", false},
      {"scripts = [(\"a\",eq)]", "a", false},
      {"scripts = [(\"a\",assign.z)]", "a", false},
      {"scripts = [(\"ab\",1)]", "a", false},
      {"scripts = [(\"a\",1)]\r\nimport os\r\n", "a", false},
      {"# -*- coding: utf-8 -*-\r\nscripts = \"\xd5\xfd\"\r\n", "\xd5\xfd",
       false},
  };
  const TempFolder folder;
  const std::filesystem::path path = folder.path() / "module_check.py";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.source);
    putFile(path, c.source);
    EXPECT_EQ(moduleCheckFaults(path, "assign", {std::string(c.text)}).empty(),
              c.passes);
  }
}

} // namespace
} // namespace morvane
