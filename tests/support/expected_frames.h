// The fixed texts that each generated module file must hold around its
// records, written out by hand for the tests: the imports with the list's
// opening literal, the closing, and the banner before each record.
#ifndef SUPPORT_EXPECTED_FRAMES_H_
#define SUPPORT_EXPECTED_FRAMES_H_

#include <string_view>

namespace morvane {

/// What a module file holds besides its records; every line break is CR LF.
struct ExpectedFrame {
  // Ends with CR LF after the bracket in each frame below, so the first record starts on its own
  // line.
  std::string_view opening; // the imports and the list's opening literal
  // Has no line break before the bracket, so the text ahead of it must end its own line. What
  // follows the bracket differs by frame: nothing, one CR LF or two.
  std::string_view closing; // from the list's "]" to the end of the frame
  // Empty where records follow each other without a heading; otherwise it ends with CR LF so that
  // the record starts on the next line.
  std::string_view banner;  // before each record
};

// The three members are set by position, and neighbouring literals join until a comma. Losing the
// comma before the closing would still compile, with the closing glued to the opening and the
// banner left empty. This is the only frame whose closing ends in a blank line and whose banner is
// a single line.
inline constexpr ExpectedFrame kExpectedTroopsFrame = {
    "import random\r\n\r\n"
    "from header_common import *\r\n"
    "from header_items import *\r\n"
    "from header_troops import *\r\n"
    "from header_skills import *\r\n"
    "from ID_factions import *\r\n"
    "from ID_items import *\r\n"
    "from ID_scenes import *\r\n\r\n\r\n"
    "troops = [\r\n",
    "]\r\n\r\n",
    "#=====================New Troop Begin=====================\r\n"};

// The import of morvane_constant comes last, and in Python a later star import wins when two
// modules define the same name, so the order of these lines carries meaning as well as bytes.
inline constexpr ExpectedFrame kExpectedGameMenusFrame = {
    "from header_game_menus import *\r\n"
    "from header_parties import *\r\n"
    "from header_items import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_music import *\r\n"
    "from header_terrain_types import *\r\n\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n"
    "game_menus = [\r\n",
    "]\r\n",
    "#**************************************************\r\n"
    "#*                New Menu Begin                  *\r\n"
    "#**************************************************\r\n"};

// Unlike the menus frame, this one has no import of module_constants. The spaces around the
// banner's title are part of the expected bytes, so a changed title needs its padding checked too.
inline constexpr ExpectedFrame kExpectedDialogsFrame = {
    "from header_common import *\r\n"
    "from header_dialogs import *\r\n"
    "from header_operations import *\r\n"
    "from header_parties import *\r\n"
    "from header_item_modifiers import *\r\n"
    "from header_skills import *\r\n"
    "from header_triggers import *\r\n"
    "from ID_troops import *\r\n"
    "from ID_party_templates import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n"
    "dialogs = [\r\n",
    "]\r\n",
    "#**************************************************\r\n"
    "#*               New Dialog Begin                 *\r\n"
    "#**************************************************\r\n"};

// The file ends right at the bracket, without a line break; the simple triggers frame does have
// one there, so the two closings cannot be shared.
inline constexpr ExpectedFrame kExpectedTriggersFrame = {
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from header_parties import *\r\n"
    "from header_items import *\r\n"
    "from header_skills import *\r\n"
    "from header_triggers import *\r\n"
    "from header_troops import *\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n"
    "triggers = [\r\n",
    "]",
    "#**************************************************\r\n"
    "#*              New Trigger Begin                 *\r\n"
    "#**************************************************\r\n"};

// Also ends at the bare bracket. The three CR LF after the last import make two blank lines before
// the list, since the first of them only ends the import line.
inline constexpr ExpectedFrame kExpectedMissionTemplatesFrame = {
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_animations import *\r\n"
    "from header_sounds import *\r\n"
    "from header_music import *\r\n"
    "from header_items import *\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n"
    "mission_templates = [\r\n",
    "]",
    "#**************************************************\r\n"
    "#*          New Mission Templates Begin           *\r\n"
    "#**************************************************\r\n"};

// module_constants is imported twice in a row, and both lines belong to the expected text:
// dropping one would make a byte comparison fail, though Python would merely bind the same names
// again.
inline constexpr ExpectedFrame kExpectedScriptsFrame = {
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from module_constants import *\r\n"
    "from module_constants import *\r\n"
    "from header_parties import *\r\n"
    "from header_skills import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_items import *\r\n"
    "from header_triggers import *\r\n"
    "from header_terrain_types import *\r\n"
    "from header_music import *\r\n"
    "from header_map_icons import *\r\n"
    "from ID_animations import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n"
    "scripts = [\r\n",
    "]\r\n",
    "#**************************************************\r\n"
    "#*               New Script Begin                 *\r\n"
    "#**************************************************\r\n"};

// No imports and no banner, so a file without records is just the opening and the closing:
// "strings = [", CR LF, "]".
inline constexpr ExpectedFrame kExpectedStringsFrame = {"strings = [\r\n", "]",
                                                        ""};

// Here module_constants comes first instead of near the end, so names from the header modules
// after it win over equal ones of its own.
inline constexpr ExpectedFrame kExpectedItemsFrame = {
    "from module_constants import *\r\n"
    "from ID_factions import *\r\n"
    "from header_items import *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n"
    "items = [\r\n",
    "]\r\n", ""};

// Differs from the triggers frame in three places besides the list's name: the extra header_music
// import, the line break after the bracket and the empty banner.
inline constexpr ExpectedFrame kExpectedSimpleTriggersFrame = {
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from header_parties import *\r\n"
    "from header_items import *\r\n"
    "from header_skills import *\r\n"
    "from header_triggers import *\r\n"
    "from header_troops import *\r\n"
    "from header_music import *\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n"
    "simple_triggers = [\r\n",
    "]\r\n", ""};

// The Python list is called tableaus, shorter than the constant's name suggests; the opening must
// keep that spelling.
inline constexpr ExpectedFrame kExpectedTableauMaterialsFrame = {
    "from header_common import *\r\n"
    "from ID_animations import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_tableau_materials import *\r\n"
    "from header_items import *\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n"
    "tableaus = [\r\n",
    "]\r\n", ""};

} // namespace morvane

#endif // SUPPORT_EXPECTED_FRAMES_H_
