// The quests converter. After the header and count lines, one quest a line:
// `qst_<id> <name> <flags> <description> `. The name and the description
// are texts in which the build replaced only blanks, so a line break in one
// stays; the records are therefore read as a stream of four tokens, each
// quest's id at the start of a line. A token due as an id that does not
// begin its line shows a quest line of other than four tokens: the line is
// warned about and the reading goes on at the next one.
#include "converters/quests.h"

#include "converters/record_fields.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

namespace morvane {

// clang-format off
const ModuleFrame kQuestsFrame = {
    "module_quests.py", "module_quests.py",
    "from header_common import *\r\n"
    "from header_quests import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "quests = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "qst_";

// Reads the quest whose id token is `id`: its name, flags and description;
// false, warned, when the text ends first.
bool readQuest(ListCursor& cursor, TokenStream& stream, std::string_view id,
               Warnings& warnings, QuestRecord& record) {
  record.id =
      recordId(id, kIdPrefix, IdField::AsGiven, cursor.lineNumber(), warnings);
  for (std::string_view* field :
       {&record.name, &record.flags, &record.description}) {
    if (!stream.next(*field)) {
      warnings.at(cursor.lineNumber());
      return false;
    }
    if (field == &record.flags && !isInteger(record.flags)) {
      warnings.at(cursor.lineNumber());
    }
  }
  return true;
}

QuestRecord readQuestAgain(std::string_view text, std::size_t start,
                           std::size_t) {
  ListCursor cursor(text, start);
  Warnings none;
  TokenStream stream(cursor, none);
  std::string_view id;
  (void)stream.next(id); // the quest's id, found before
  QuestRecord record;
  (void)readQuest(cursor, stream, id, none, record);
  return record;
}

void appendQuest(std::string& out, const QuestRecord& record,
                 const FlagWriter& flags) {
  out.push_back('(');
  appendQuoted(out, record.id);
  out.push_back(',');
  appendQuoted(out, record.name);
  out.push_back(',');
  flags.append(out, FlagGroup::QuestFlags, record.flags);
  out.push_back(',');
  appendQuoted(out, record.description);
  out.append("),\r\n");
}

} // namespace

LoadStatus loadQuestsText(std::string_view text, Console& console,
                          KeptRecords<QuestRecord>& quests) {
  printLoading(console, kQuestsFile);
  ListCursor cursor(text);
  Warnings warnings(console, kQuestsFile);
  const ListHead head = readListHead(cursor, Header::Present, warnings);
  TokenStream stream(cursor, warnings);
  quests.reset(text, readQuestAgain);
  std::string_view token;
  while (stream.next(token)) {
    if (!cursor.tokenBeganLine()) {
      warnings.at(cursor.lineNumber());
      std::string_view rest;
      (void)cursor.nextLine(rest);
      stream.linesRead();
      continue;
    }
    quests.add(offsetIn(text, token));
    QuestRecord record;
    if (!readQuest(cursor, stream, token, warnings, record)) {
      break;
    }
  }
  checkCount(head.count, quests.size(), warnings);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeQuests(OutputFolder& folder, const KeptRecords<QuestRecord>& quests,
                 const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kQuestsFrame, console, quests.size(),
                         [&](std::string& out, std::size_t i) {
                           appendQuest(out, quests[i], flags);
                         });
}

} // namespace morvane
