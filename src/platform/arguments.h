// The command line's arguments as the system gives them: a text of each for
// the options and the messages, and the path that each names; covered by
// the end-to-end tests, which name folders in Chinese.
#ifndef PLATFORM_ARGUMENTS_H_
#define PLATFORM_ARGUMENTS_H_

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The arguments after the program's name. POSIX: argv's bytes, both as
/// texts and as paths. Windows: the wide command line (GetCommandLineW, split
/// by CommandLineToArgvW; argv is not read); each path is made from its wide
/// text, never through a narrow code page, and each text is the UTF-8 of it.
/// Not copyable, not movable: the texts view strings that it keeps.
class CommandArguments {
public:
  CommandArguments(int argc, char** argv);
  CommandArguments(const CommandArguments&) = delete;
  CommandArguments& operator=(const CommandArguments&) = delete;

  std::span<const std::string_view> texts() const { return views_; }
  std::span<const std::filesystem::path> paths() const { return paths_; }

private:
  std::vector<std::string> texts_;
  std::vector<std::string_view> views_;
  std::vector<std::filesystem::path> paths_;
};

} // namespace morvane

#endif // PLATFORM_ARGUMENTS_H_
