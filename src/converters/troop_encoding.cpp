// What a troop's module record writes beyond its fields as read: attribute,
// proficiency and skill expressions, hexadecimal face codes and upgrade
// statements.
#include "converters/troops.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"

#include <array>
#include <cstdint>

namespace morvane {
namespace {

// The first entries of a line, as many as any expression reads; the ones
// that the line lacks are empty.
using Entries = std::array<std::string_view, 8>;

Entries firstEntries(std::string_view line) {
  Entries entries;
  TokenWalker tokens(line);
  for (std::string_view& entry : entries) {
    (void)tokens.next(entry);
  }
  return entries;
}

// Appends `before`, the list's entry `index` as an unquoted number, `after`.
void appendPiece(std::string& out, std::string_view before, const Entries& list,
                 std::size_t index, std::string_view after) {
  out.append(before);
  appendUnquoted(out, list[index]);
  out.append(after);
}

void proficienciesExpression(std::string& text, const Entries& values) {
  text.clear();
  appendPiece(text, "wp_one_handed(", values, 0, ")");
  appendPiece(text, "|wp_two_handed(", values, 1, ")");
  appendPiece(text, "|wp_polearm(", values, 2, ")");
  appendPiece(text, "|wp_archery(", values, 3, ")");
  appendPiece(text, "|wp_crossbow(", values, 4, ")");
  appendPiece(text, "|wp_throwing(", values, 5, ")");
  appendPiece(text, "|wp_firearm(", values, 6, ")");
}

// Packs the first four values 8 bits apart, lowest first, and leaves the arithmetic to the Python
// module: "7 5 4 4 1" becomes (7)|(5<<8)|(4<<16)|(4<<24)|level(1).
void attributesExpression(std::string& text, const Entries& values) {
  text.clear();
  appendPiece(text, "(", values, 0, ")");
  appendPiece(text, "|(", values, 1, "<<8)");
  appendPiece(text, "|(", values, 2, "<<16)");
  appendPiece(text, "|(", values, 3, "<<24)");
  appendPiece(text, "|level(", values, 4, ")");
}

// Six 32-bit steps reach bit 160 and beyond, too wide for a C++ integer here, so the shifts are
// written as text for Python, whose integers have no fixed width.
void skillsExpression(std::string& text, const Entries& values) {
  text.clear();
  appendPiece(text, "(", values, 0, ")");
  appendPiece(text, "|(", values, 1, "<<32)");
  appendPiece(text, "|(", values, 2, "<<64)");
  appendPiece(text, "|(", values, 3, "<<96)");
  appendPiece(text, "|(", values, 4, "<<128)");
  appendPiece(text, "|(", values, 5, "<<160)");
}

// "0x" and four face words from `first` on, 16 upper-case hex digits each.
void faceCode(std::string& code, const Entries& words, std::size_t first) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  code.assign("0x");
  for (std::size_t w = first; w < first + 4; ++w) {
    const auto bits = static_cast<std::uint64_t>(parseInt64(words[w]));
    for (int shift = 60; shift >= 0; shift -= 4) {
      code.push_back(kHex[(bits >> shift) & 15]);
    }
  }
}

// The same test on the text stands in appendUpgradeLine and warnUnknownUpgrades in troops.cpp; the
// three must agree on what counts as no upgrade.
bool isNoUpgrade(std::string_view token) {
  return token.empty() || token == "0";
}

// The id of the troop that an upgrade token numbers; a number that names no
// troop is kept as read.
std::string_view upgradeId(std::string_view token,
                           std::span<const std::string_view> troopIds) {
  const std::int64_t target = upgradeTarget(token, troopIds.size());
  return target < 0 ? token : troopIds[static_cast<std::size_t>(target)];
}

} // namespace

void buildTroopUpgrades(const TroopRecord& record,
                        std::span<const std::string_view> troopIds,
                        TroopExpressions& expressions) {
  expressions.upgrade1 = record.upgrade1;
  expressions.upgrade2 = record.upgrade2;
  std::string& line = expressions.upgradeLine;
  line.clear();
  if (isNoUpgrade(record.upgrade1)) {
    return;
  }
  expressions.upgrade1 = upgradeId(record.upgrade1, troopIds);
  if (isNoUpgrade(record.upgrade2)) {
    line.append("upgrade(troops,\"").append(record.id).append("\",\"");
    line.append(expressions.upgrade1).append("\")");
    return;
  }
  expressions.upgrade2 = upgradeId(record.upgrade2, troopIds);
  line.append("upgrade2(troops,\"").append(record.id).append("\",\"");
  line.append(expressions.upgrade1).append("\",\"");
  line.append(expressions.upgrade2).append("\")");
}

void buildTroopFieldExpressions(const TroopRecord& record,
                                TroopExpressions& expressions) {
  proficienciesExpression(expressions.proficiencies,
                          firstEntries(record.proficiencies));
  attributesExpression(expressions.attributes, firstEntries(record.attributes));
  skillsExpression(expressions.skills, firstEntries(record.skills));
  const Entries faceWords = firstEntries(record.faceWords);
  faceCode(expressions.faceCode1, faceWords, 0);
  faceCode(expressions.faceCode2, faceWords, 4);
}

void buildTroopExpressions(const TroopRecord& record,
                           std::span<const std::string_view> troopIds,
                           TroopExpressions& expressions) {
  buildTroopFieldExpressions(record, expressions);
  buildTroopUpgrades(record, troopIds, expressions);
}

} // namespace morvane
