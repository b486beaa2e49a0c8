// Conversions between the wide text of the Windows calls, UTF-8 and GBK
// (code page 936), for the Windows sources of the platform layer only;
// covered by the end-to-end tests under Wine.
#ifndef PLATFORM_TEXT_WINDOWS_H_
#define PLATFORM_TEXT_WINDOWS_H_

#include <string>
#include <string_view>

namespace morvane {

/// The UTF-8 of a wide text; a lone surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide);

/// The wide text of UTF-8 bytes; a byte that starts no character becomes
/// U+FFFD.
std::wstring wideFromUtf8(std::string_view utf8);

/// The wide text of GBK bytes.
std::wstring wideFromGbk(std::string_view gbk);

/// The GBK bytes of a wide text; each character that GBK lacks is written
/// `?`, never a look-alike.
std::string gbkFromWide(std::wstring_view wide);

} // namespace morvane

#endif // PLATFORM_TEXT_WINDOWS_H_
