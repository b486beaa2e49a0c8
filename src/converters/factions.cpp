// The factions converter. After the header and count lines the file is read
// as a stream of tokens: per faction its id, name, flags and color, which
// end their line; the relations line, one token per faction as the count
// line says; then the rank count and the ranks, which the standard build
// writes at the start of the next faction's line (another writer ends them
// with a line break). The game takes the relations as that many tokens, so
// a relations line of another count leaves open where the next faction
// begins, and the reading ends there, as it does at a faction line with
// more tokens and at a rank count that cannot be read.
//
// The build keeps one symmetric matrix of relations: each faction's
// coherence on the diagonal, and each pair that a faction's list names set
// on both sides. So each pair that is not 0 is written once, in the list of
// the earlier faction when the later one is the last with its id (the build
// finds a relation's partner as the last faction with that id), else in the
// list of the later one when the earlier is the last with its id.
#include "converters/factions.h"

#include "converters/record_fields.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace morvane {

// clang-format off
const ModuleFrame kFactionsFrame = {
    "module_factions.py", "module_factions.py",
    "from header_common import *\r\n"
    "from header_factions import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "factions = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "fac_";

// Walks the relation matrix a faction at a time: for faction k, each
// faction m with the token of k's line for m and the token of m's line for
// k (empty where a line holds no such token). Keeping a walker on each
// line, one token further each step, reads every line once in all when the
// steps go in list order; a step elsewhere moves the walkers there first.
class RelationWalk {
public:
  explicit RelationWalk(const std::vector<FactionRecord>& factions)
      : factions_(factions) {
    for (const FactionRecord& faction : factions_) {
      columns_.emplace_back(faction.relations);
      widest_ = std::max(widest_, countTokens(faction.relations));
    }
  }

  /// Calls `take(m, kToM, mToK)` for faction k for each m that either token
  /// exists for, m counting up from 0; an m at or past the number of
  /// factions has only the first.
  template <typename Take> void step(std::size_t k, Take&& take) {
    if (k != next_) {
      moveTo(k);
    }
    next_ = k + 1;
    TokenWalker row(factions_[k].relations);
    // No line holds a token for a faction past the longest line.
    const bool column = k < widest_;
    for (std::size_t m = 0;; ++m) {
      std::string_view kToM;
      std::string_view mToK;
      const bool inRow = row.next(kToM);
      const bool inColumn = column && m < columns_.size();
      if (inColumn) {
        (void)columns_[m].next(mToK);
      }
      if (!inRow && !inColumn) {
        return;
      }
      take(m, kToM, mToK);
    }
  }

private:
  // Sets each line's walker to its token for faction k, as the steps before
  // k would have: each step up to the longest line takes one token.
  void moveTo(std::size_t k) {
    const std::size_t taken = std::min(k, widest_);
    for (std::size_t m = 0; m < columns_.size(); ++m) {
      columns_[m] = TokenWalker(factions_[m].relations);
      std::string_view skipped;
      for (std::size_t i = 0; i < taken; ++i) {
        (void)columns_[m].next(skipped);
      }
    }
  }

  const std::vector<FactionRecord>& factions_;
  std::vector<TokenWalker> columns_;
  std::size_t widest_ = 0;
  std::size_t next_ = 0; // the faction whose tokens the walkers are at
};

// Whether each faction is the last of the list with its id, the one that a
// relation naming that id reaches.
std::vector<bool> lastWithTheirIds(const std::vector<FactionRecord>& factions) {
  std::unordered_map<std::string_view, std::size_t> lastIndex;
  for (std::size_t i = 0; i < factions.size(); ++i) {
    lastIndex[factions[i].id] = i;
  }
  std::vector<bool> last(factions.size());
  for (std::size_t i = 0; i < factions.size(); ++i) {
    last[i] = lastIndex[factions[i].id] == i;
  }
  return last;
}

// Sets `value` to a relation token as the module file writes it.
void relationValue(std::string& value, std::string_view token) {
  value.clear();
  appendFloat(value, token);
}

// Whether a relation written as `value` is the matrix's start value: a zero
// (not a negative one), or a token that is missing.
bool isNoRelation(std::string_view value) {
  return value == "0.0" || value == "0";
}

// Where a faction's relations line stands and whether it was warned at.
struct RelationsLine {
  std::size_t number = 0;
  bool warned = false;
};

// Reads the rest of the faction whose id `record` holds, from its name on;
// false, warned, where the reading ends.
bool readFaction(ListCursor& cursor, TokenStream& stream, Warnings& warnings,
                 const CountLine& count, FactionRecord& record,
                 RelationsLine& relationsLine) {
  for (std::string_view* field : {&record.name, &record.flags, &record.color}) {
    if (!stream.next(*field)) {
      warnings.at(cursor.lineNumber());
      return false;
    }
    if (field == &record.name ? !isBuildName(*field) : !isInteger(*field)) {
      warnings.at(cursor.lineNumber());
    }
  }
  std::string_view rest;
  if (cursor.nextLine(rest) && countTokens(rest) != 0) {
    warnings.at(cursor.lineNumber());
    return false;
  }
  std::string_view relations;
  if (!cursor.nextFilledLine(relations, warnings)) {
    warnings.at(cursor.lineNumber());
    return false;
  }
  stream.linesRead();
  record.relations = relations;
  relationsLine.number = cursor.lineNumber();
  const auto warnRelations = [&] {
    warnings.at(relationsLine.number);
    relationsLine.warned = true;
  };
  TokenWalker walker(relations);
  std::size_t tokens = 0;
  bool numbers = true;
  for (std::string_view token; walker.next(token); ++tokens) {
    numbers = numbers && isPlainNumber(token);
  }
  if (!count.says(tokens)) {
    if (count.counts()) {
      warnRelations();
    }
    return false;
  }
  if (!numbers) {
    warnRelations();
  }
  std::string_view token;
  if (!stream.next(token)) {
    warnRelations(); // the text ended after the relations line
    return false;
  }
  std::size_t ranks = 0;
  if (!readCount(token, ranks)) {
    warnings.at(cursor.lineNumber());
    return false;
  }
  // The ranks' text begins right after the count, with the blank or line
  // end that parts them.
  const char* const ranksStart = token.data() + token.size();
  const char* ranksEnd = ranksStart;
  for (std::size_t i = 0; i < ranks; ++i) {
    if (!stream.next(token)) {
      record.ranks = std::string_view(ranksStart, ranksEnd - ranksStart);
      warnings.at(cursor.lineNumber());
      return false;
    }
    ranksEnd = token.data() + token.size();
    if (!isBuildName(token)) {
      warnings.at(cursor.lineNumber());
    }
  }
  record.ranks = std::string_view(ranksStart, ranksEnd - ranksStart);
  return true;
}

// Warns at the relations line of each faction that holds a pair no module
// value gives back: its token differs from the other faction's, neither
// faction is the last with its id, or it names a faction past the list.
void checkRelations(const std::vector<FactionRecord>& factions,
                    const std::vector<RelationsLine>& lines,
                    Warnings& warnings) {
  const std::vector<bool> last = lastWithTheirIds(factions);
  RelationWalk walk(factions);
  std::string own;
  std::string other;
  for (std::size_t j = 0; j < factions.size(); ++j) {
    bool fault = false;
    walk.step(j,
              [&](std::size_t m, std::string_view jToM, std::string_view mToJ) {
                // Pairs with a later faction are checked at that faction's
                // line.
                if (fault || m == j || (m > j && m < factions.size())) {
                  return;
                }
                relationValue(own, jToM);
                if (m >= factions.size()) {
                  fault = !isNoRelation(own);
                  return;
                }
                relationValue(other, mToJ);
                if (isNoRelation(own) && isNoRelation(other)) {
                  return;
                }
                fault = own != other || (!last[j] && !last[m]);
              });
    // A faction whose relations line was never reached has none to warn at.
    if (fault && lines[j].number != 0 && !lines[j].warned) {
      warnings.at(lines[j].number);
    }
  }
}

void appendRanks(std::string& out, std::string_view ranks) {
  out.push_back('[');
  ListCursor cursor(ranks);
  bool first = true;
  for (std::string_view rank; cursor.nextToken(rank); first = false) {
    if (!first) {
      out.push_back(',');
    }
    appendQuoted(out, rank);
  }
  out.push_back(']');
}

// Builds the faction records of module_factions.py, fastest one after
// another in list order; each range of records built side by side builds
// with a copy of its own.
class FactionWriter {
public:
  FactionWriter(const std::vector<FactionRecord>& factions,
                const FlagWriter& flags)
      : factions_(factions), flags_(flags), last_(lastWithTheirIds(factions)),
        walk_(factions) {}

  void append(std::string& out, std::size_t i) {
    const FactionRecord& record = factions_[i];
    std::string_view coherence;
    pairs_.clear();
    walk_.step(
        i, [&](std::size_t m, std::string_view iToM, std::string_view mToI) {
          if (m == i) {
            coherence = iToM;
            return;
          }
          if (m >= factions_.size()) {
            return; // no faction to name
          }
          relationValue(own_, iToM);
          relationValue(other_, mToI);
          if (isNoRelation(own_) && isNoRelation(other_)) {
            return;
          }
          const std::size_t earlier = std::min(i, m);
          const std::size_t later = std::max(i, m);
          const bool here =
              last_[later] ? i == earlier : last_[earlier] && i == later;
          if (!here) {
            return;
          }
          if (!pairs_.empty()) {
            pairs_.push_back(',');
          }
          pairs_.push_back('(');
          appendQuoted(pairs_, factions_[m].id);
          pairs_.push_back(',');
          // Where the two sides differ, the faction's own value unless it is
          // none.
          pairs_.append(isNoRelation(own_) ? other_ : own_);
          pairs_.push_back(')');
        });
    out.push_back('(');
    appendQuoted(out, record.id);
    out.push_back(',');
    appendQuoted(out, record.name);
    out.push_back(',');
    flags_.append(out, FlagGroup::FactionFlags, record.flags);
    out.push_back(',');
    appendFloat(out, coherence);
    out.append(",[").append(pairs_).append("],");
    appendRanks(out, record.ranks);
    out.push_back(',');
    appendUnquoted(out, record.color);
    out.append("),\r\n");
  }

private:
  const std::vector<FactionRecord>& factions_;
  const FlagWriter& flags_;
  std::vector<bool> last_;
  RelationWalk walk_;
  std::string pairs_;
  std::string own_;
  std::string other_;
};

} // namespace

LoadStatus loadFactionsText(std::string_view text, Console& console,
                            std::vector<FactionRecord>& factions) {
  printLoading(console, kFactionsFile);
  ListCursor cursor(text);
  Warnings warnings(console, kFactionsFile);
  const ListHead head = readListHead(cursor, Header::Present, warnings);
  TokenStream stream(cursor, warnings);
  std::vector<RelationsLine> relationsLines;
  std::string_view token;
  while (stream.next(token)) {
    FactionRecord record;
    record.id = recordId(token, kIdPrefix, IdField::Converted,
                         cursor.lineNumber(), warnings);
    RelationsLine relationsLine;
    const bool whole = readFaction(cursor, stream, warnings, head.count, record,
                                   relationsLine);
    factions.push_back(record);
    relationsLines.push_back(relationsLine);
    if (!whole) {
      break;
    }
  }
  checkCount(head.count, factions.size(), warnings);
  checkRelations(factions, relationsLines, warnings);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeFactions(OutputFolder& folder,
                   const std::vector<FactionRecord>& factions,
                   const FlagWriter& flags, Console& console) {
  return writeModuleFile(
      folder, kFactionsFrame, console, factions.size(),
      [writer = FactionWriter(factions, flags)](
          std::string& out, std::size_t i) mutable { writer.append(out, i); });
}

} // namespace morvane
