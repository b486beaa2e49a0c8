// The list readers. Records of one line, and records whose parts each
// stand on lines of their own, are read line by line: blank lines take no
// place, a malformed line costs only what it holds, and the reading goes on
// with the next line as the layout says. Factions and quests are read as a
// stream of tokens: a faction's rank count opens the next faction's line,
// and a quest's description, in which only blanks were replaced, may begin
// on a line of its own. Counts are read as 32-bit counts. One that says how
// many lines follow, or how a faction goes on, stops the reading when it
// cannot be read, since nothing then says where the next record begins; one
// inside a line that disagrees with the line only makes the line malformed.
// No count sizes anything, and every loop that a count bounds takes a token
// or a line each time round, so a huge count ends at the end of the text.
#include "converters/identifier_lists.h"

#include "modfile/byte_scan.h"
#include "modfile/line_reader.h"
#include "modfile/list_cursor.h"
#include "modfile/module_text.h"
#include "modfile/number_text.h"

#include <cstdint>
#include <span>

namespace morvane {
namespace {

constexpr std::string_view kVariablesFile = "variables.txt";
constexpr std::string_view kFactionsFile = "factions.txt";
constexpr std::string_view kQuestsFile = "quests.txt";
constexpr std::string_view kPartyTemplatesFile = "party_templates.txt";
constexpr std::string_view kPartiesFile = "parties.txt";
constexpr std::string_view kScenesFile = "scenes.txt";
constexpr std::string_view kParticleSystemsFile = "particle_systems.txt";
constexpr std::string_view kQuickStringsFile = "quick_strings.txt";
constexpr std::string_view kActionsFile = "actions.txt";

// Reads a list file: its header line when it has one, its count line, then
// the records, which `readRecords(cursor, warnings, head)` reads into `ids`.
// Warns at a count line that says other than the records found.
template <typename ReadRecords>
void readCountedList(std::string_view text, Console& console,
                     std::string_view fileName, Header header, Tokens& ids,
                     ReadRecords readRecords) {
  ListCursor cursor(text);
  Warnings warnings(console, fileName);
  const ListHead head = readListHead(cursor, header, warnings);
  const std::size_t before = ids.size();
  readRecords(cursor, warnings, head);
  checkCount(head.count, ids.size() - before, warnings);
}

// A list of records whose first line (the id first, as many tokens as
// `firstLineFits` takes) ends with the count of the lines that follow it,
// each of which `check` accepts. A first line whose last token is no count
// ends the reading there, since nothing then says where the next record
// begins.
template <typename FirstLineFits>
void readCountedRecords(std::string_view text, Console& console,
                        std::string_view fileName, Header header, Tokens& ids,
                        FirstLineFits firstLineFits, LineCheck check) {
  readCountedList(
      text, console, fileName, header, ids,
      [&](ListCursor& cursor, Warnings& warnings, const ListHead&) {
        Tokens tokens;
        while (cursor.nextTokenLine(tokens)) {
          ids.push_back(tokens[0]);
          const std::size_t line = cursor.lineNumber();
          if (!firstLineFits(tokens.size())) {
            warnings.at(line);
          }
          std::size_t lines = 0;
          if (tokens.size() < 2 || !readCount(tokens.back(), lines)) {
            warnings.at(line);
            break;
          }
          if (!readCountedLines(cursor, lines, line, check, warnings, tokens,
                                [](auto, std::size_t) {})) {
            break;
          }
        }
      });
}

// --- the readers ----------------------------------------------------------

void readVariables(std::string_view text, Console&, Tokens& ids) {
  // Every byte of an entry counts, a byte-order mark too: the compiler
  // keeps it as part of the first name.
  LineReader lines(text);
  std::string_view line;
  while (lines.next(line)) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string_view::npos) {
      const std::size_t last = line.find_last_not_of(" \t\r");
      ids.push_back(line.substr(first, last - first + 1));
    }
  }
}

// Six fields, then six stack slots, each `troop min max flags` or -1.
bool isPartyTemplateLine(std::span<const std::string_view> tokens) {
  std::size_t position = 6;
  for (int slot = 0; slot < 6; ++slot) {
    if (position >= tokens.size()) {
      return false;
    }
    position += tokens[position] == "-1" ? 1 : 4;
  }
  return position == tokens.size();
}

void readPartyTemplates(std::string_view text, Console& console, Tokens& ids) {
  readCountedList(text, console, kPartyTemplatesFile, Header::Present, ids,
                  [&](ListCursor& cursor, Warnings& warnings, const ListHead&) {
                    Tokens tokens;
                    while (cursor.nextTokenLine(tokens)) {
                      ids.push_back(tokens[0]);
                      if (!isPartyTemplateLine(tokens)) {
                        warnings.at(cursor.lineNumber());
                      }
                    }
                  });
}

// Two lines per party: 22 fields and the stack count S, S stacks of four;
// then the bearing. The id is token 3; the count line holds the count
// twice, and the first is read.
void readParties(std::string_view text, Console& console, Tokens& ids) {
  readCountedList(
      text, console, kPartiesFile, Header::Present, ids,
      [&](ListCursor& cursor, Warnings& warnings, const ListHead&) {
        Tokens tokens;
        while (cursor.nextTokenLine(tokens)) {
          ids.push_back(tokens.size() > 3 ? tokens[3] : std::string_view());
          std::size_t stacks = 0;
          if (tokens.size() < 22 || !readCount(tokens[21], stacks) ||
              tokens.size() != 22 + 4 * std::uint64_t{stacks}) {
            warnings.at(cursor.lineNumber());
          }
          if (!readRecordLine(cursor, 1, warnings, tokens)) {
            break;
          }
        }
      });
}

// Four lines per scene: 11 fields; the passage count and passages; the
// chest count and chest troops; the outer terrain.
void readScenes(std::string_view text, Console& console, Tokens& ids) {
  readCountedList(text, console, kScenesFile, Header::Present, ids,
                  [&](ListCursor& cursor, Warnings& warnings, const ListHead&) {
                    Tokens tokens;
                    while (cursor.nextTokenLine(tokens)) {
                      ids.push_back(tokens[0]);
                      if (tokens.size() != 11) {
                        warnings.at(cursor.lineNumber());
                      }
                      if (!readListLine(cursor, warnings, tokens) ||
                          !readListLine(cursor, warnings, tokens) ||
                          !readRecordLine(cursor, 1, warnings, tokens)) {
                        break;
                      }
                    }
                  });
}

// Eight lines per system, of 9, five times 4, 7 and 2 tokens.
void readParticleSystems(std::string_view text, Console& console, Tokens& ids) {
  constexpr std::size_t kLaterLines[] = {4, 4, 4, 4, 4, 7, 2};
  readCountedList(
      text, console, kParticleSystemsFile, Header::Present, ids,
      [&](ListCursor& cursor, Warnings& warnings, const ListHead&) {
        Tokens tokens;
        while (cursor.nextTokenLine(tokens)) {
          ids.push_back(tokens[0]);
          if (tokens.size() != 9) {
            warnings.at(cursor.lineNumber());
          }
          for (const std::size_t expected : kLaterLines) {
            if (!readRecordLine(cursor, expected, warnings, tokens)) {
              return; // the text ended inside the system
            }
          }
        }
      });
}

// A sequence line: ten fields.
bool isSequenceLine(std::span<const std::string_view> tokens) {
  return tokens.size() == 10;
}

// Per action: ` id flags master_flags F` (the older generation has no
// master flags), then F sequence lines.
void readActions(std::string_view text, Console& console, Tokens& ids) {
  readCountedRecords(
      text, console, kActionsFile, Header::Absent, ids,
      [](std::size_t tokens) { return tokens == 3 || tokens == 4; },
      isSequenceLine);
}

// Line 1 the count; each entry `key text`. The id of an entry is its text;
// a line of other than two tokens keeps its place without one.
void readQuickStrings(std::string_view text, Console& console, Tokens& ids) {
  readCountedList(text, console, kQuickStringsFile, Header::Absent, ids,
                  [&](ListCursor& cursor, Warnings& warnings, const ListHead&) {
                    Tokens tokens;
                    while (cursor.nextTokenLine(tokens)) {
                      if (tokens.size() == 2) {
                        ids.push_back(tokens[1]);
                      } else {
                        ids.emplace_back();
                        warnings.at(cursor.lineNumber());
                      }
                    }
                  });
}

// As a stream: per faction the id, name, flags and color, which end their
// line; the relations, which are the next line, one per faction as the
// count line says; the rank count R and R ranks, which the standard
// compiler writes at the start of the next faction's line. The game takes
// the relations as that many tokens of the stream, so a faction line with
// more tokens, a relations line with another number of them, or a count
// line without a count (warned at already) leaves open where the next
// faction begins, and the reading ends there.
void readFactions(std::string_view text, Console& console, Tokens& ids) {
  readCountedList(
      text, console, kFactionsFile, Header::Present, ids,
      [&](ListCursor& cursor, Warnings& warnings, const ListHead& head) {
        Tokens tokens;
        std::string_view token;
        while (cursor.nextToken(token)) {
          ids.push_back(token);
          bool whole = cursor.nextToken(token) && cursor.nextToken(token) &&
                       cursor.nextToken(token);
          if (whole) {
            std::string_view rest;
            if (cursor.nextLine(rest)) {
              splitTokens(rest, tokens);
              if (!tokens.empty()) {
                warnings.at(cursor.lineNumber());
                break;
              }
            }
            whole = cursor.nextTokenLine(tokens);
            if (whole && !head.count.says(tokens.size())) {
              if (head.count.counts()) {
                warnings.at(cursor.lineNumber());
              }
              break;
            }
            whole = whole && cursor.nextToken(token);
          }
          std::size_t ranks = 0;
          if (whole && !readCount(token, ranks)) {
            warnings.at(cursor.lineNumber());
            break;
          }
          for (std::size_t i = 0; whole && i < ranks; ++i) {
            whole = cursor.nextToken(token);
          }
          if (!whole) {
            warnings.at(cursor.lineNumber());
            break;
          }
        }
      });
}

// As a stream of four tokens per quest: id, name, flags, description. An
// id begins its line; a token due as an id that does not shows a quest line
// of other than four tokens, and the reading goes on at the next line.
void readQuests(std::string_view text, Console& console, Tokens& ids) {
  readCountedList(text, console, kQuestsFile, Header::Present, ids,
                  [&](ListCursor& cursor, Warnings& warnings, const ListHead&) {
                    std::string_view token;
                    while (cursor.nextToken(token)) {
                      if (!cursor.tokenBeganLine()) {
                        warnings.at(cursor.lineNumber());
                        std::string_view rest;
                        (void)cursor.nextLine(rest);
                        continue;
                      }
                      ids.push_back(token);
                      if (!(cursor.nextToken(token) &&
                            cursor.nextToken(token) &&
                            cursor.nextToken(token))) {
                        warnings.at(cursor.lineNumber());
                        break;
                      }
                    }
                  });
}

} // namespace

const std::array<ListFile, kListFileCount> kListFiles = {{
    {kVariablesFile, OperandTag::Variable, "", readVariables},
    {kFactionsFile, OperandTag::Faction, "fac_", readFactions},
    {kQuestsFile, OperandTag::Quest, "qst_", readQuests},
    {kPartyTemplatesFile, OperandTag::PartyTemplate, "pt_", readPartyTemplates},
    {kPartiesFile, OperandTag::Party, "p_", readParties},
    {kScenesFile, OperandTag::Scene, "scn_", readScenes},
    {kParticleSystemsFile, OperandTag::ParticleSystem, "psys_",
     readParticleSystems},
    {kQuickStringsFile, OperandTag::QuickString, "", readQuickStrings},
    {kActionsFile, OperandTag::Action, "", readActions},
}};

const ListFile* listFileFor(OperandTag tag) {
  for (const ListFile& file : kListFiles) {
    if (file.tag == tag) {
      return &file;
    }
  }
  return nullptr;
}

} // namespace morvane
