// Escaping by a byte table: one scan, mostly in vector instructions,
// decides whether a line needs a copy.
#include "modfile/text_clean.h"

#include <array>

namespace morvane {
namespace {

// Bytes that cannot stand for themselves inside a double-quoted literal.
constexpr std::array<bool, 256> kNeedsEscape = [] {
  std::array<bool, 256> table{};
  for (int byte = 0; byte < 32; ++byte) {
    table[byte] = byte != '\t';
  }
  table['"'] = true;
  table['\\'] = true;
  table[127] = true;
  return table;
}();

bool needsEscape(char byte) {
  return kNeedsEscape[static_cast<unsigned char>(byte)];
}

// True when no byte of `text` needs an escape. Nearly every line is plain:
// whole blocks are tested in a loop without early exit, which compilers turn
// into vector instructions, and only the rest byte by byte.
bool isPlain(std::string_view text) {
  constexpr std::size_t kBlock = 64;
  std::size_t i = 0;
  for (; text.size() - i >= kBlock; i += kBlock) {
    unsigned char escaped = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      escaped |= static_cast<unsigned char>(((byte < 32) & (byte != '\t')) |
                                            (byte == '"') | (byte == '\\') |
                                            (byte == 127));
    }
    if (escaped != 0) {
      return false;
    }
  }
  for (; i < text.size(); ++i) {
    if (needsEscape(text[i])) {
      return false;
    }
  }
  return true;
}

std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void appendEscapedByte(std::string& out, char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto value = static_cast<unsigned char>(byte);
  if (byte == '"' || byte == '\\') {
    out.push_back('\\');
    out.push_back(byte);
  } else {
    out.push_back('\\');
    out.push_back('x');
    out.push_back(kHex[value >> 4]);
    out.push_back(kHex[value & 15]);
  }
}

} // namespace

void appendEscaped(std::string& out, std::string_view text) {
  std::size_t plainStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (needsEscape(text[i])) {
      out.append(text.data() + plainStart, i - plainStart);
      appendEscapedByte(out, text[i]);
      plainStart = i + 1;
    }
  }
  out.append(text.data() + plainStart, text.size() - plainStart);
}

std::string_view cleanLine(std::string_view line, std::string& scratch) {
  // Escapes hold no blank, so trimming first gives the same result as
  // escaping first.
  const std::string_view trimmed = trimBlanks(line);
  if (isPlain(trimmed)) {
    return trimmed;
  }
  scratch.clear();
  appendEscaped(scratch, trimmed);
  return scratch;
}

void appendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  appendEscaped(out, text);
  out.push_back('"');
}

std::string_view dropLeadingBytes(std::string_view cleaned, std::size_t count) {
  std::size_t position = 0;
  for (std::size_t dropped = 0; dropped < count; ++dropped) {
    if (position >= cleaned.size()) {
      return {};
    }
    if (cleaned[position] != '\\' || position + 1 >= cleaned.size()) {
      position += 1;
    } else if (cleaned[position + 1] == 'x') {
      position += 4;
    } else {
      position += 2;
    }
  }
  return position >= cleaned.size() ? std::string_view()
                                    : cleaned.substr(position);
}

std::string_view withoutFilePrefix(std::string_view token,
                                   std::string_view prefix) {
  return token.starts_with(prefix) ? dropLeadingBytes(token, prefix.size())
                                   : token;
}

} // namespace morvane
