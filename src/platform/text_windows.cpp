// Wide text, UTF-8 and GBK through MultiByteToWideChar and
// WideCharToMultiByte.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN

#include "platform/text_windows.h"

#include <windows.h>

namespace morvane {
namespace {

// Code page 936: the console texts' GBK form.
constexpr UINT kGbkCodePage = 936;

// The calls take an int count: a longer text (never a name or a console
// text) converts to nothing.
constexpr std::size_t kLargestText = std::size_t{1} << 30;

std::wstring wideFrom(UINT codePage, std::string_view bytes) {
  std::wstring wide;
  if (bytes.empty() || bytes.size() > kLargestText) {
    return wide;
  }
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) {
    return wide;
  }
  wide.resize(static_cast<std::size_t>(length));
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

std::string bytesFrom(UINT codePage, DWORD flags, const char* defaultChar,
                      std::wstring_view wide) {
  std::string bytes;
  if (wide.empty() || wide.size() > kLargestText) {
    return bytes;
  }
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(codePage, flags, wide.data(), size,
                                         nullptr, 0, defaultChar, nullptr);
  if (length <= 0) {
    return bytes;
  }
  bytes.resize(static_cast<std::size_t>(length));
  WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length,
                      defaultChar, nullptr);
  return bytes;
}

} // namespace

std::string utf8FromWide(std::wstring_view wide) {
  return bytesFrom(CP_UTF8, 0, nullptr, wide);
}

std::wstring wideFromUtf8(std::string_view utf8) {
  return wideFrom(CP_UTF8, utf8);
}

std::wstring wideFromGbk(std::string_view gbk) {
  return wideFrom(kGbkCodePage, gbk);
}

std::string gbkFromWide(std::wstring_view wide) {
  return bytesFrom(kGbkCodePage, WC_NO_BEST_FIT_CHARS, "?", wide);
}

} // namespace morvane
