// Encoding detection for generated files: one scan for high bytes, a strict
// UTF-8 check only when there is one.
#include "modfile/source_encoding.h"

#include <cstdint>

namespace morvane {
namespace {

std::size_t firstHighByte(std::string_view text) {
  // Whole blocks are or-ed together first, in a loop that compilers turn
  // into vector instructions; only a block with a high byte is searched.
  constexpr std::size_t kBlock = 64;
  std::size_t i = 0;
  for (; text.size() - i >= kBlock; i += kBlock) {
    unsigned char bits = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
      bits |= static_cast<unsigned char>(text[i + k]);
    }
    if (bits >= 0x80) {
      break;
    }
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      return i;
    }
  }
  return text.size();
}

// Whether `text` is valid UTF-8, where every byte before `i` is ASCII.
bool isValidUtf8From(std::string_view text, std::size_t i) {
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      i += firstHighByte(text.substr(i));
      continue;
    }
    std::size_t length = 0;
    std::uint32_t low = 0x80; // allowed range of the second byte
    std::uint32_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) {
        low = 0xA0; // no overlong three-byte forms
      } else if (lead == 0xED) {
        high = 0x9F; // no surrogates
      }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) {
        low = 0x90;
      } else if (lead == 0xF4) {
        high = 0x8F; // nothing above U+10FFFF
      }
    } else {
      return false;
    }
    if (text.size() - i < length) {
      return false;
    }
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) {
      return false;
    }
    for (std::size_t k = 2; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < 0x80 || next > 0xBF) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

} // namespace

bool isValidUtf8(std::string_view text) {
  return isValidUtf8From(text, firstHighByte(text));
}

SourceEncoding sourceEncodingOf(std::string_view text) {
  const std::size_t firstHigh = firstHighByte(text);
  if (firstHigh == text.size()) {
    return SourceEncoding::Ascii;
  }
  return isValidUtf8From(text, firstHigh) ? SourceEncoding::Utf8
                                          : SourceEncoding::Latin1;
}

std::string_view encodingLine(SourceEncoding encoding) {
  switch (encoding) {
  case SourceEncoding::Ascii:
    break;
  case SourceEncoding::Utf8:
    return "# -*- coding: utf-8 -*-\r\n";
  case SourceEncoding::Latin1:
    return "# -*- coding: latin-1 -*-\r\n";
  }
  return {};
}

void EncodingScan::add(std::string_view piece) {
  if (!utf8_) {
    return; // latin-1 whatever follows
  }
  const SourceEncoding encoding = sourceEncodingOf(piece);
  high_ = high_ || encoding != SourceEncoding::Ascii;
  utf8_ = encoding != SourceEncoding::Latin1;
}

SourceEncoding EncodingScan::encoding() const {
  if (!high_) {
    return SourceEncoding::Ascii;
  }
  return utf8_ ? SourceEncoding::Utf8 : SourceEncoding::Latin1;
}

} // namespace morvane
