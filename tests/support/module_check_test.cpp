#include "support/module_check.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <string_view>

namespace morvane {
namespace {

// Every module test relies on this check, so it must be able to fail.
TEST(PassesModuleCheck, RejectsBrokenSourceNamesAndLostTexts) {
  struct Case {
    std::string_view source;
    std::string_view text;
    bool passes;
  };
  constexpr Case kCases[] = {
      {"x = [\r\n(\"a\\\"b\",y),\r\n]", "a\"b", true},
      {"# -*- coding: utf-8 -*-\r\nx = \"\xe4\xb8\xad\"\r\n", "\xe4\xb8\xad",
       true},
      {"x = [\r\n(\"a\"b\",1),\r\n]", "a", false},
      {"x = [\r\n(\"a\",1),\r\n", "a", false},
      {"x = [(\"a\",z)]", "a", false},
      {"x = [(\"a\",y.z)]", "a", false},
      {"x = [(\"ab\",1)]", "a", false},
  };
  const TempFolder folder;
  const std::filesystem::path path = folder.path() / "module_check.py";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.source);
    putFile(path, c.source);
    EXPECT_EQ(passesModuleCheck(path, "x,y", {std::string(c.text)}), c.passes);
  }
}

} // namespace
} // namespace morvane
