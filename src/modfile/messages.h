// Every fixed console text of the program: the GBK (code page 936) bytes that
// a Chinese-locale console shows, and beside them the same text in UTF-8.
#ifndef MODFILE_MESSAGES_H_
#define MODFILE_MESSAGES_H_

#include "platform/console.h"

namespace morvane {

// clang-format off

// Loading and writing progress, and the end of a step.
inline constexpr ConsoleText kLoadingPrefix = {"\xd5\xfd\xd4\xda\xd4\xd8\xc8\xeb", "正在载入"};
inline constexpr ConsoleText kWritingPrefix = {"\xd5\xfd\xd4\xda\xb7\xb4\xb1\xe0\xd2\xeb", "正在反编译"};
inline constexpr ConsoleText kProgressDots = {"............", "............"};
inline constexpr ConsoleText kDone = {"\xcd\xea\xb3\xc9", "完成"};

// An input file that cannot be opened.
inline constexpr ConsoleText kOpenFailedPrefix = {"\xb4\xed\xce\xf3\xa3\xba\xb4\xf2\xbf\xaa\xce\xc4\xbc\xfe ", "错误：打开文件 "};
inline constexpr ConsoleText kOpenFailedSuffix = {" \xca\xa7\xb0\xdc\xa1\xa3", " 失败。"};
inline constexpr ConsoleText kOpenFailedHint = {"\xc7\xeb\xb0\xd1\xb3\xcc\xd0\xf2\xb7\xc5\xd4\xdamod\xc4\xbf\xc2\xbc\xcf\xc2\xa1\xa3", "请把程序放在mod目录下。"};
inline constexpr ConsoleText kVariablesFailedSuffix = {" \xca\xa7\xb0\xdc", " 失败"};
inline constexpr ConsoleText kVariablesFailedHint = {
    "\xb3\xcc\xd0\xf2\xd4\xcb\xd0\xd0\xd0\xe8\xd2\xaa\xb8\xc3txt\xa3\xac\xc7\xeb\xb0\xd1\xb3\xcc\xd0\xf2\xb7\xc5"
    "\xd4\xdamod\xc4\xbf\xc2\xbc\xcf\xc2\xa3\xac\xbb\xf2\xbd\xabmod\xc4\xbf\xc2\xbc\xd6\xd0\xb5\xc4\xcb\xf9\xd3\xd0"
    "txt\xb8\xb4\xd6\xc6\xb5\xbd\xb3\xcc\xd0\xf2\xc4\xbf\xc2\xbc\xcf\xc2\xa1\xa3",
    "程序运行需要该txt，请把程序放在mod目录下，或将mod目录中的所有txt复制到程序目录下。"};

// A module text file too short for its header lines: the file name, then this.
inline constexpr ConsoleText kFormatErrorSuffix = {"\xb8\xf1\xca\xbd\xb2\xbb\xd5\xfd\xc8\xb7", "格式不正确"};

// A record line that is malformed and kept: prefix, file name, word, number, suffix.
inline constexpr ConsoleText kWarningPrefix = {"\xbe\xaf\xb8\xe6\xa3\xba", "警告："};
inline constexpr ConsoleText kWarningLineWord = {"\xb5\xda", "第"};
inline constexpr ConsoleText kWarningSuffix = {"\xd0\xd0\xb8\xf1\xca\xbd\xb2\xbb\xd5\xfd\xc8\xb7", "行格式不正确"};

// An output file that cannot be created or fully written: prefix, path, suffix.
inline constexpr ConsoleText kWriteFailedPrefix = {"\xb4\xed\xce\xf3\xa3\xba\xd0\xb4\xc8\xeb\xce\xc4\xbc\xfe ", "错误：写入文件 "};
inline constexpr ConsoleText kWriteFailedSuffix = {" \xca\xa7\xb0\xdc\xa1\xa3", " 失败。"};

// The run ran out of memory; on the error stream.
inline constexpr ConsoleText kOutOfMemory = {"\xb4\xed\xce\xf3\xa3\xba\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3\xa1\xa3", "错误：内存不足。"};

// Operand decoding reports.
inline constexpr ConsoleText kUnknownOpcode = {"ERROR: \xce\xb4\xb6\xa8\xd2\xe5\xb5\xc4OPCODE!    opcode:", "ERROR: 未定义的OPCODE!    opcode:"};
inline constexpr ConsoleText kIndexOutOfRange = {
    "Vector\xd4\xbd\xbd\xe7\xa3\xac\xd7\xd6\xb7\xfb\xb4\xae\xbb\xf2TroopID\xb5\xc8\xc4\xb3\xd6\xd6ID\xce\xde\xb7\xa8\xd5\xd2\xb5\xbd",
    "Vector越界，字符串或TroopID等某种ID无法找到"};
inline constexpr ConsoleText kSubscriptError = {"invalid vector<T> subscript", "invalid vector<T> subscript"};
inline constexpr ConsoleText kSubscriptLine = {" Line:", " Line:"};
inline constexpr ConsoleText kSubscriptFile = {" File:dataprocess", " File:dataprocess"};
inline constexpr ConsoleText kSubscriptValue = {"\xcf\xc2\xb1\xea\xd6\xb5:", "下标值:"};

// Converter notices and the stops of the mission-template and game-menu loaders.
inline constexpr ConsoleText kVoiceOverNotice = {"(\xa1\xd1o\xa1\xd1)\xa1\xad", "(⊙o⊙)…"};
inline constexpr ConsoleText kEmptyMenuOption = {"menuoption\xce\xaa\xbf\xd5\xa3\xac\xb4\xed\xce\xf3", "menuoption为空，错误"};
inline constexpr ConsoleText kMissionUnexpectedEnding = {
    "error in loading mission_templates.txt unexpected ending, there should be a line.",
    "error in loading mission_templates.txt unexpected ending, there should be a line."};
inline constexpr ConsoleText kMissionUnexpectedEmptyLine = {
    "error in loading mission_templates.txt unexpected empty line",
    "error in loading mission_templates.txt unexpected empty line"};

// The closing block.
inline constexpr ConsoleText kAllDoneBanner = {"  *********ALL DONE*********", "  *********ALL DONE*********"};
inline constexpr ConsoleText kFilesPlacedNote = {
    "\xb7\xb4\xb1\xe0\xd2\xeb\xba\xf3\xb5\xc4\xce\xc4\xbc\xfe\xb4\xe6\xb7\xc5\xd4\xdareserved\xce\xc4\xbc\xfe\xbc\xd0\xcf\xc2",
    "反编译后的文件存放在reserved文件夹下"};
inline constexpr ConsoleText kConstantsNote = {"morvane_constant.py\xc0\xef\xb6\xa8\xd2\xe5\xc1\xcb\xd2\xbb\xd0\xa9\xb3\xa3\xc1\xbf", "morvane_constant.py里定义了一些常量"};

// clang-format on

} // namespace morvane

#endif // MODFILE_MESSAGES_H_
