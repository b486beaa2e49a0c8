/*
 * Checks which coding line is chosen for a text from its bytes alone. Text of nothing but ASCII,
 * or no text, needs no line; well-formed UTF-8 gets the utf-8 line; one malformed sequence
 * anywhere turns the whole text over to latin-1, in which every byte stands for a character. The
 * cases sit in pairs on either side of the limits of well-formed UTF-8.
 */
#include "modfile/source_encoding.h"

#include <gtest/gtest.h>
#include <string_view>

namespace morvane {
namespace {

constexpr std::string_view kUtf8Line = "# -*- coding: utf-8 -*-\r\n";
constexpr std::string_view kLatin1Line = "# -*- coding: latin-1 -*-\r\n";

struct EncodingCase {
  std::string_view what;
  std::string_view text;
  std::string_view line;
};

// E0 A0 80 is U+0800, the first code point that needs three bytes; E0 9F BF would be U+07FF, which
// fits in two, so it counts as overlong and malformed.
TEST(EncodingLineFor, DeclaresUtf8OnlyForWellFormedText) {
  constexpr EncodingCase kCases[] = {
      {"empty", "", ""},
      {"ASCII with control bytes", "a = 1\r\n\x01\x7f", ""},
      {"two-byte", "\"\xc3\xa9\"", kUtf8Line},
      {"three-byte", "\"\xe4\xb8\xad\xe6\x96\x87\"", kUtf8Line},
      {"four-byte", "\xf0\x9f\x98\x80", kUtf8Line},
      {"lowest three-byte", "\xe0\xa0\x80", kUtf8Line},
      {"last before surrogates", "\xed\x9f\xbf", kUtf8Line},
      {"highest code point", "\xf4\x8f\xbf\xbf", kUtf8Line},
      {"GBK", "\"\xd5\xfd\xd4\xda\"", kLatin1Line},
      {"UTF-8 then GBK", "\xe4\xb8\xad \xd5\xfd", kLatin1Line},
      {"overlong two-byte", "\xc0\xaf", kLatin1Line},
      {"overlong two-byte C1", "\xc1\xbf", kLatin1Line},
      {"overlong three-byte", "\xe0\x9f\xbf", kLatin1Line},
      {"overlong four-byte", "\xf0\x8f\xbf\xbf", kLatin1Line},
      {"first surrogate", "\xed\xa0\x80", kLatin1Line},
      {"last surrogate", "\xed\xbf\xbf", kLatin1Line},
      {"above U+10FFFF", "\xf4\x90\x80\x80", kLatin1Line},
      {"lead F5", "\xf5\x80\x80\x80", kLatin1Line},
      {"lone continuation", "a\x80", kLatin1Line},
      {"byte FF", "\xff", kLatin1Line},
      {"truncated at end", "ok \xe4\xb8", kLatin1Line},
      {"truncated four-byte", "\xf0\x9f\x98", kLatin1Line},
      {"lead then ASCII", "\xe4\xb8x", kLatin1Line},
      {"two-byte lead at end", "\xc3", kLatin1Line},
  };
  for (const EncodingCase& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(encodingLineFor(c.text), c.line);
  }
}

} // namespace
} // namespace morvane
