// The constants module's fixed text and its writing step.
#include "modfile/constants_module.h"

#include "modfile/module_frame.h"
#include "modfile/number_text.h"
#include "platform/files.h"

namespace morvane {

// Builds the constants module as one string and hands it to the file writer in a single call. The
// fixed tag lines come first, then a line for each register, then the caller's definitions, so
// those may use the tags and registers named above them. Each tag lies in the bits from 56 up,
// which leaves the low 56 bits for an index added to it.
std::string_view constantsModuleText() {
  // The MUSIC line is aligned with a tab and blanks, unlike the others.
  return "VAR             =  2<<56\r\n"
         "STRING          =  3<<56\r\n"
         "ITEM            =  4<<56\r\n"
         "TROOP           =  5<<56\r\n"
         "FACTION         =  6<<56\r\n"
         "QUEST           =  7<<56\r\n"
         "PARTY_TPL       =  8<<56\r\n"
         "PARTY           =  9<<56\r\n"
         "SCENE           = 10<<56\r\n"
         "MISSION_TPL     = 11<<56\r\n"
         "MENU            = 12<<56\r\n"
         "SCRIPT          = 13<<56\r\n"
         "PARTICLE_SYS    = 14<<56\r\n"
         "SCENE_PROP      = 15<<56\r\n"
         "SOUND           = 16<<56\r\n"
         "MICON           = 18<<56\r\n"
         "SKILL           = 19<<56\r\n"
         "MESH            = 20<<56\r\n"
         "PRESENTATION    = 21<<56\r\n"
         "QSTR            = 22<<56\r\n"
         "MUSIC\t       = 23<<56\r\n"
         "TABLEAU         = 24<<56\r\n"
         "ACTION          = 25<<56\r\n"
         "\r\n"
         "\r\n";
}

bool writeConstants(const OutputFolder& folder, Console& console,
                    std::span<const std::int64_t> registers,
                    std::string_view definitions) {
  std::string text(constantsModuleText());
  // The number 5 gives "reg5 = 1<<56|5"; Python shifts before it ors, so the line needs no
  // parentheses. A repeated number would repeat its line.
  for (const std::int64_t number : registers) {
    text.append("reg");
    appendDecimal(text, number);
    text.append(" = 1<<56|");
    appendDecimal(text, number);
    text.append("\r\n");
  }
  text.append(definitions);
  if (!replaceFile(folder.path / kConstantsFileName, text)) {
    printWriteFailed(console, folder.shown(kConstantsFileName));
    return false;
  }
  return true;
}

} // namespace morvane
