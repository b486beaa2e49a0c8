// The troops' decoding step: attribute, proficiency and skill expressions,
// hexadecimal face codes and upgrade statements.
#include "converters/troops.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"

#include <cstdint>

namespace morvane {
namespace {

using Entries = std::vector<std::string_view>;

// Appends `before`, the list's entry `index` as an unquoted number, `after`.
void appendPiece(std::string& out, std::string_view before, const Entries& list,
                 std::size_t index, std::string_view after) {
  out.append(before);
  appendUnquoted(out, tokenAt(list, index));
  out.append(after);
}

std::string proficienciesExpression(const Entries& values) {
  std::string text;
  appendPiece(text, "wp_one_handed(", values, 0, ")");
  appendPiece(text, "|wp_two_handed(", values, 1, ")");
  appendPiece(text, "|wp_polearm(", values, 2, ")");
  appendPiece(text, "|wp_archery(", values, 3, ")");
  appendPiece(text, "|wp_crossbow(", values, 4, ")");
  appendPiece(text, "|wp_throwing(", values, 5, ")");
  appendPiece(text, "|wp_firearm(", values, 6, ")");
  return text;
}

std::string attributesExpression(const Entries& values) {
  std::string text;
  appendPiece(text, "(", values, 0, ")");
  appendPiece(text, "|(", values, 1, "<<8)");
  appendPiece(text, "|(", values, 2, "<<16)");
  appendPiece(text, "|(", values, 3, "<<24)");
  appendPiece(text, "|level(", values, 4, ")");
  return text;
}

std::string skillsExpression(const Entries& values) {
  std::string text;
  appendPiece(text, "(", values, 0, ")");
  appendPiece(text, "|(", values, 1, "<<32)");
  appendPiece(text, "|(", values, 2, "<<64)");
  appendPiece(text, "|(", values, 3, "<<96)");
  appendPiece(text, "|(", values, 4, "<<128)");
  appendPiece(text, "|(", values, 5, "<<160)");
  return text;
}

// "0x" and four face words from `first` on, 16 upper-case hex digits each.
std::string faceCode(const Entries& words, std::size_t first) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string code = "0x";
  for (std::size_t w = first; w < first + 4; ++w) {
    const auto bits = static_cast<std::uint64_t>(parseInt64(tokenAt(words, w)));
    for (int shift = 60; shift >= 0; shift -= 4) {
      code.push_back(kHex[(bits >> shift) & 15]);
    }
  }
  return code;
}

bool isNoUpgrade(std::string_view token) {
  return token.empty() || token == "0";
}

// The id of the troop that an upgrade token numbers; a number that names no
// troop is kept as read.
std::string upgradeId(const std::string& token,
                      std::span<const TroopRecord> troops) {
  const std::int64_t target = upgradeTarget(token, troops.size());
  return target < 0 ? token : troops[static_cast<std::size_t>(target)].id;
}

void decodeUpgrades(TroopRecord& record, std::span<const TroopRecord> troops) {
  if (isNoUpgrade(record.upgrade1)) {
    return;
  }
  record.upgrade1 = upgradeId(record.upgrade1, troops);
  if (isNoUpgrade(record.upgrade2)) {
    record.upgradeLine =
        "upgrade(troops,\"" + record.id + "\",\"" + record.upgrade1 + "\")";
    return;
  }
  record.upgrade2 = upgradeId(record.upgrade2, troops);
  record.upgradeLine = "upgrade2(troops,\"" + record.id + "\",\"" +
                       record.upgrade1 + "\",\"" + record.upgrade2 + "\")";
}

} // namespace

void decodeTroops(std::span<TroopRecord> range,
                  std::span<const TroopRecord> troops) {
  Entries entries;
  for (TroopRecord& record : range) {
    splitAt(record.proficiencies, " ", entries);
    record.proficienciesText = proficienciesExpression(entries);
    splitAt(record.attributes, " ", entries);
    record.attributesText = attributesExpression(entries);
    splitAt(record.skills, " ", entries);
    record.skillsText = skillsExpression(entries);
    splitAt(record.faceWords, " ", entries);
    record.faceCode1 = faceCode(entries, 0);
    record.faceCode2 = faceCode(entries, 4);
    decodeUpgrades(record, troops);
  }
}

} // namespace morvane
