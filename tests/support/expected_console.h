// The console texts that the tests expect, as GBK (code page 936) bytes with
// the Chinese beside each constant, and the lines built from them. They are
// written out here apart from the program's own message table, so that a
// wrong byte there fails the tests; the message_table test checks both
// tables' bytes against their comments.
#ifndef SUPPORT_EXPECTED_CONSOLE_H_
#define SUPPORT_EXPECTED_CONSOLE_H_

#include <string>
#include <string_view>

namespace morvane {

// clang-format off
inline constexpr std::string_view kLoadingText = "\xd5\xfd\xd4\xda\xd4\xd8\xc8\xeb";             // 正在载入
inline constexpr std::string_view kWritingText = "\xd5\xfd\xd4\xda\xb7\xb4\xb1\xe0\xd2\xeb";     // 正在反编译
inline constexpr std::string_view kDotsText = "............";
inline constexpr std::string_view kDoneText = "\xcd\xea\xb3\xc9";                                // 完成
inline constexpr std::string_view kFormatErrorText = "\xb8\xf1\xca\xbd\xb2\xbb\xd5\xfd\xc8\xb7"; // 格式不正确
inline constexpr std::string_view kWarningText = "\xbe\xaf\xb8\xe6\xa3\xba";                     // 警告：
inline constexpr std::string_view kLineWordText = "\xb5\xda";                                    // 第
inline constexpr std::string_view kMalformedLineText = "\xd0\xd0\xb8\xf1\xca\xbd\xb2\xbb\xd5\xfd\xc8\xb7";  // 行格式不正确
inline constexpr std::string_view kWriteFailedText = "\xb4\xed\xce\xf3\xa3\xba\xd0\xb4\xc8\xeb\xce\xc4\xbc\xfe ";  // 错误：写入文件 
inline constexpr std::string_view kOpenFailedText = "\xb4\xed\xce\xf3\xa3\xba\xb4\xf2\xbf\xaa\xce\xc4\xbc\xfe ";   // 错误：打开文件 
inline constexpr std::string_view kFailedText = " \xca\xa7\xb0\xdc\xa1\xa3";                     //  失败。
inline constexpr std::string_view kOpenFailedHintText =
    "\xc7\xeb\xb0\xd1\xb3\xcc\xd0\xf2\xb7\xc5\xd4\xdamod\xc4\xbf\xc2\xbc\xcf\xc2\xa1\xa3";  // 请把程序放在mod目录下。
inline constexpr std::string_view kVariablesFailedText = " \xca\xa7\xb0\xdc";                    //  失败
inline constexpr std::string_view kVariablesFailedHintText =
    "\xb3\xcc\xd0\xf2\xd4\xcb\xd0\xd0\xd0\xe8\xd2\xaa\xb8\xc3txt\xa3\xac\xc7\xeb\xb0\xd1\xb3\xcc\xd0\xf2\xb7\xc5"
    "\xd4\xdamod\xc4\xbf\xc2\xbc\xcf\xc2\xa3\xac\xbb\xf2\xbd\xabmod\xc4\xbf\xc2\xbc\xd6\xd0\xb5\xc4\xcb\xf9\xd3\xd0"
    "txt\xb8\xb4\xd6\xc6\xb5\xbd\xb3\xcc\xd0\xf2\xc4\xbf\xc2\xbc\xcf\xc2\xa1\xa3";
    // 程序运行需要该txt，请把程序放在mod目录下，或将mod目录中的所有txt复制到程序目录下。
inline constexpr std::string_view kUnknownOpcodeText = "ERROR: \xce\xb4\xb6\xa8\xd2\xe5\xb5\xc4OPCODE!    opcode:";  // ERROR: 未定义的OPCODE!    opcode:
inline constexpr std::string_view kOutOfRangeText =
    "Vector\xd4\xbd\xbd\xe7\xa3\xac\xd7\xd6\xb7\xfb\xb4\xae\xbb\xf2TroopID\xb5\xc8\xc4\xb3\xd6\xd6ID\xce\xde\xb7\xa8\xd5\xd2\xb5\xbd";
    // Vector越界，字符串或TroopID等某种ID无法找到
inline constexpr std::string_view kIndexValueText = "\xcf\xc2\xb1\xea\xd6\xb5:";                 // 下标值:
inline constexpr std::string_view kVoiceOverNoticeText = "(\xa1\xd1o\xa1\xd1)\xa1\xad";          // (⊙o⊙)…
inline constexpr std::string_view kEmptyMenuOptionText = "menuoption\xce\xaa\xbf\xd5\xa3\xac\xb4\xed\xce\xf3";  // menuoption为空，错误
inline constexpr std::string_view kUnexpectedEndingText =
    "error in loading mission_templates.txt unexpected ending, there should be a line.";
inline constexpr std::string_view kUnexpectedEmptyLineText =
    "error in loading mission_templates.txt unexpected empty line";

// clang-format on

/// How a loading line begins: "正在载入", the file's name and the dots.
inline std::string loadingStart(std::string_view fileName) {
  return std::string(kLoadingText).append(fileName).append(kDotsText);
}

/// How a writing line begins: "正在反编译", the name shown and the dots.
inline std::string writingStart(std::string_view progressName) {
  return std::string(kWritingText).append(progressName).append(kDotsText);
}

/// "完成" and the line break.
inline std::string doneLine() {
  return std::string(kDoneText).append("\n");
}

/// The warning on a malformed line of `fileName`.
inline std::string warningLine(std::string_view fileName,
                               std::string_view lineNumber) {
  return std::string(kWarningText)
      .append(fileName)
      .append(kLineWordText)
      .append(lineNumber)
      .append(kMalformedLineText)
      .append("\n");
}

/// The end of a loading line when the file is too short for its header.
inline std::string formatErrorLine(std::string_view fileName) {
  return std::string(fileName).append(kFormatErrorText).append("\n");
}

/// The write error that names the file at `path`.
inline std::string writeFailedLine(std::string_view path) {
  return std::string(kWriteFailedText)
      .append(path)
      .append(kFailedText)
      .append("\n");
}

/// The two lines printed when the input file `fileName` cannot be opened.
inline std::string openFailedLines(std::string_view fileName) {
  return std::string(kOpenFailedText)
      .append(fileName)
      .append(kFailedText)
      .append("\n")
      .append(kOpenFailedHintText)
      .append("\n");
}

/// The two lines printed when variables.txt cannot be opened.
inline std::string variablesFailedLines() {
  return std::string(kOpenFailedText)
      .append("variables.txt")
      .append(kVariablesFailedText)
      .append("\n")
      .append(kVariablesFailedHintText)
      .append("\n");
}

/// The standard output line of an index outside its names list.
inline std::string outOfRangeLine() {
  return std::string(kOutOfRangeText).append("\n");
}

/// The error stream's report of that index: the line it names, and the value.
inline std::string subscriptErrorText(std::string_view line,
                                      std::string_view index) {
  return std::string("invalid vector<T> subscript\n Line:")
      .append(line)
      .append("\n File:dataprocess\n")
      .append(kIndexValueText)
      .append(index)
      .append("\n");
}

} // namespace morvane

#endif // SUPPORT_EXPECTED_CONSOLE_H_
