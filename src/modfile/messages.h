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
// Any other fault that reached the program's end; on the error stream.
inline constexpr ConsoleText kInternalError = {"\xb4\xed\xce\xf3\xa3\xba\xd2\xe2\xcd\xe2\xb5\xc4\xc4\xda\xb2\xbf\xb4\xed\xce\xf3\xa1\xa3", "错误：意外的内部错误。"};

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

// The command line: its faults (each followed by its argument), the usage
// line and the help.
inline constexpr ConsoleText kUnknownOption = {"\xce\xb4\xd6\xaa\xd1\xa1\xcf\xee\xa3\xba", "未知选项："};
inline constexpr ConsoleText kSecondFolder = {"\xb6\xe0\xd3\xe0\xb5\xc4\xce\xc4\xbc\xfe\xbc\xd0\xb2\xce\xca\xfd\xa3\xba", "多余的文件夹参数："};
inline constexpr ConsoleText kMissingOptionValue = {"\xd1\xa1\xcf\xee\xc8\xb1\xc9\xd9\xb2\xce\xca\xfd\xa3\xba", "选项缺少参数："};
inline constexpr ConsoleText kBadOptionValue = {"\xd1\xa1\xcf\xee\xb2\xce\xca\xfd\xce\xde\xd0\xa7\xa3\xba", "选项参数无效："};
inline constexpr ConsoleText kFolderNotFound = {"\xb4\xed\xce\xf3\xa3\xba\xd5\xd2\xb2\xbb\xb5\xbd\xce\xc4\xbc\xfe\xbc\xd0 ", "错误：找不到文件夹 "};
inline constexpr ConsoleText kFolderNotOpened = {"\xb4\xed\xce\xf3\xa3\xba\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xce\xc4\xbc\xfe\xbc\xd0 ", "错误：无法打开文件夹 "};
inline constexpr ConsoleText kUsage = {"\xd3\xc3\xb7\xa8\xa3\xbamorvane [\xd1\xa1\xcf\xee] [\xce\xc4\xbc\xfe\xbc\xd0]", "用法：morvane [选项] [文件夹]"};
inline constexpr ConsoleText kHelpSummary = {
    "\xb0\xd1\xc4\xa3\xd7\xe9\xce\xc4\xbc\xfe\xbc\xd0\xa3\xa8\xc4\xac\xc8\xcf\xce\xaa\xb5\xb1\xc7\xb0\xce\xc4\xbc\xfe\xbc\xd0\xa3\xa9\xc0\xef\xb1\xe0\xd2\xeb\xba\xf3\xb5\xc4\xc4\xa3\xd7\xe9\xce\xc4\xb1\xbe\xce\xc4\xbc\xfe\xb7\xb4\xb1\xe0\xd2\xeb\xce\xaa Python \xc4\xa3\xbf\xe9\xce\xc4\xbc\xfe\xa3\xac\xd0\xb4\xc8\xeb\xb8\xc3\xce\xc4\xbc\xfe\xbc\xd0\xcf\xc2\xb5\xc4 reserved \xce\xc4\xbc\xfe\xbc\xd0\xa1\xa3",
    "把模组文件夹（默认为当前文件夹）里编译后的模组文本文件反编译为 Python 模块文件，写入该文件夹下的 reserved 文件夹。"};
inline constexpr ConsoleText kHelpOptions = {"\xd1\xa1\xcf\xee\xa3\xba", "选项："};
inline constexpr ConsoleText kHelpNames = {
    "  --names      \xb0\xd1\xb2\xd9\xd7\xf7\xca\xfd\xd6\xd0\xb5\xc4\xb1\xe0\xba\xc5\xd0\xb4\xb3\xc9\xc4\xa3\xd7\xe9\xd7\xd4\xc9\xed\xce\xc4\xbc\xfe\xb6\xa8\xd2\xe5\xb5\xc4\xc3\xfb\xb3\xc6\xa3\xac\xb2\xa2\xb0\xd1 variables.txt \xb8\xb4\xd6\xc6\xb5\xbd reserved \xce\xc4\xbc\xfe\xbc\xd0",
    "  --names      把操作数中的编号写成模组自身文件定义的名称，并把 variables.txt 复制到 reserved 文件夹"};
// The --all line goes on with the input files of the kinds that only that
// mode converts, separated by kListSeparator.
inline constexpr ConsoleText kHelpAll = {
    "  --all        \xcd\xac\xca\xb1\xb7\xb4\xb1\xe0\xd2\xeb\xc6\xe4\xd3\xe0\xb5\xc4\xc4\xa3\xd7\xe9\xce\xc4\xb1\xbe\xce\xc4\xbc\xfe\xa3\xba",
    "  --all        同时反编译其余的模组文本文件："};
inline constexpr ConsoleText kListSeparator = {"\xa1\xa2", "、"};
inline constexpr ConsoleText kHelpJobs = {
    "  -j, --jobs N \xd3\xc3 N \xb8\xf6\xcf\xdf\xb3\xcc\xa3\xa8\xc4\xac\xc8\xcf\xce\xaa\xc8\xab\xb2\xbf\xd3\xb2\xbc\xfe\xcf\xdf\xb3\xcc\xa3\xa9",
    "  -j, --jobs N 用 N 个线程（默认为全部硬件线程）"};
inline constexpr ConsoleText kHelpHelp = {
    "  -h, --help   \xcf\xd4\xca\xbe\xb1\xbe\xcb\xb5\xc3\xf7\xba\xf3\xcd\xcb\xb3\xf6",
    "  -h, --help   显示本说明后退出"};
inline constexpr ConsoleText kHelpVersion = {
    "  --version    \xcf\xd4\xca\xbe\xb0\xe6\xb1\xbe\xba\xc5\xba\xf3\xcd\xcb\xb3\xf6",
    "  --version    显示版本号后退出"};
inline constexpr ConsoleText kHelpEndOfOptions = {
    "  --           \xc6\xe4\xba\xf3\xb5\xc4\xb2\xce\xca\xfd\xb6\xbc\xca\xc7\xce\xc4\xbc\xfe\xbc\xd0\xc3\xfb",
    "  --           其后的参数都是文件夹名"};
inline constexpr ConsoleText kHelpKeyWait = {
    "\xb2\xbb\xb4\xf8\xb2\xce\xca\xfd\xd4\xcb\xd0\xd0\xca\xb1\xa3\xac\xb3\xcc\xd0\xf2\xd4\xda\xbd\xe1\xca\xf8\xc7\xb0\xb5\xc8\xb4\xfd\xb0\xb4\xc8\xce\xd2\xe2\xbc\xfc\xa1\xa3",
    "不带参数运行时，程序在结束前等待按任意键。"};

// A file that only the all-files mode reads, missing: prefix, file name, suffix.
inline constexpr ConsoleText kNotFoundPrefix = {"\xce\xb4\xd5\xd2\xb5\xbd", "未找到"};
inline constexpr ConsoleText kSkippedSuffix = {"\xa3\xac\xd2\xd1\xcc\xf8\xb9\xfd", "，已跳过"};

// The closing block.
inline constexpr ConsoleText kAllDoneBanner = {"  *********ALL DONE*********", "  *********ALL DONE*********"};
inline constexpr ConsoleText kFilesPlacedNote = {
    "\xb7\xb4\xb1\xe0\xd2\xeb\xba\xf3\xb5\xc4\xce\xc4\xbc\xfe\xb4\xe6\xb7\xc5\xd4\xdareserved\xce\xc4\xbc\xfe\xbc\xd0\xcf\xc2",
    "反编译后的文件存放在reserved文件夹下"};
inline constexpr ConsoleText kConstantsNote = {"morvane_constant.py\xc0\xef\xb6\xa8\xd2\xe5\xc1\xcb\xd2\xbb\xd0\xa9\xb3\xa3\xc1\xbf", "morvane_constant.py里定义了一些常量"};

// clang-format on

} // namespace morvane

#endif // MODFILE_MESSAGES_H_
