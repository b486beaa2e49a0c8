// The troops' decoding step: attribute, proficiency and skill expressions,
// hexadecimal face codes and upgrade statements.
#include <cstdint>

#include "converters/troops.h"
#include "modfile/number_text.h"

namespace morvane {
namespace {

std::string_view entryAt(const std::vector<std::string>& list,
                         std::size_t index) {
  return index < list.size() ? std::string_view(list[index])
                             : std::string_view();
}

// Appends `before`, the list's entry `index` as an unquoted number, `after`.
void appendPiece(std::string& out, std::string_view before,
                 const std::vector<std::string>& list, std::size_t index,
                 std::string_view after) {
  out.append(before);
  appendUnquoted(out, entryAt(list, index));
  out.append(after);
}

std::string proficienciesExpression(const std::vector<std::string>& values) {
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

std::string attributesExpression(const std::vector<std::string>& values) {
  std::string text;
  appendPiece(text, "(", values, 0, ")");
  appendPiece(text, "|(", values, 1, "<<8)");
  appendPiece(text, "|(", values, 2, "<<16)");
  appendPiece(text, "|(", values, 3, "<<24)");
  appendPiece(text, "|level(", values, 4, ")");
  return text;
}

std::string skillsExpression(const std::vector<std::string>& values) {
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
std::string faceCode(const std::vector<std::string>& words, std::size_t first) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string code = "0x";
  for (std::size_t w = first; w < first + 4; ++w) {
    const auto bits = static_cast<std::uint64_t>(parseInt64(entryAt(words, w)));
    for (int shift = 60; shift >= 0; shift -= 4) {
      code.push_back(kHex[(bits >> shift) & 15]);
    }
  }
  return code;
}

bool isNoUpgrade(std::string_view token) { return token.empty() || token == "0"; }

// The id of the troop that an upgrade token numbers; a number that names no
// troop is kept as read.
std::string upgradeId(const std::string& token) {
  const std::int64_t target = upgradeTarget(token);
  return target < 0 ? token : troopList[static_cast<std::size_t>(target)].id;
}

void decodeUpgrades(TroopRecord& record) {
  if (isNoUpgrade(record.upgrade1)) {
    return;
  }
  record.upgrade1 = upgradeId(record.upgrade1);
  if (isNoUpgrade(record.upgrade2)) {
    record.upgradeLine = "upgrade(troops,\"" + record.id + "\",\"" +
                         record.upgrade1 + "\")";
    return;
  }
  record.upgrade2 = upgradeId(record.upgrade2);
  record.upgradeLine = "upgrade2(troops,\"" + record.id + "\",\"" +
                       record.upgrade1 + "\",\"" + record.upgrade2 + "\")";
}

} // namespace

void decodeTroops() {
  for (TroopRecord& record : troopList) {
    record.proficienciesText = proficienciesExpression(record.proficiencies);
    record.attributesText = attributesExpression(record.attributes);
    record.skillsText = skillsExpression(record.skills);
    record.faceCode1 = faceCode(record.faceWords, 0);
    record.faceCode2 = faceCode(record.faceWords, 4);
    decodeUpgrades(record);
  }
}

} // namespace morvane
