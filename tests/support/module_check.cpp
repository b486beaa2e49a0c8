// One Python 3 process, started on the first check and kept for the whole
// test program, answers every check: starting Python once per file would
// cost more than all the unit tests together.
#include "support/module_check.h"

#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace morvane {
namespace {

class CheckerProcess {
public:
  CheckerProcess() {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    char python[] = MORVANE_PYTHON;
    char script[] = MORVANE_MODULE_CHECKER;
    char serve[] = "--serve";
    char* argv[] = {python, script, serve, nullptr};
    const bool started =
        posix_spawn(&pid_, python, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (!started) {
      close(toChild[1]);
      close(fromChild[0]);
      return;
    }
    requests_ = fdopen(toChild[1], "w");
    answers_ = fdopen(fromChild[0], "r");
  }
  ~CheckerProcess() {
    if (requests_ != nullptr) {
      std::fclose(requests_); // the checker ends at the end of its input
    }
    if (answers_ != nullptr) {
      std::fclose(answers_);
    }
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  CheckerProcess(const CheckerProcess&) = delete;
  CheckerProcess& operator=(const CheckerProcess&) = delete;

  /// Sends one request; returns the faults, or a line saying the checker is
  /// not there. Empty when the file passed.
  std::string check(const std::string& request) {
    if (!started()) {
      return kNotStarted;
    }
    const std::string answer = send(request);
    if (answer == "ok") {
      return {};
    }
    return faultsAfter(answer);
  }

  /// Sends one evaluation request; returns the value's repr, or "error: "
  /// and the faults.
  std::string evaluate(const std::string& request) {
    if (!started()) {
      return "error: " + std::string(kNotStarted);
    }
    const std::string answer = send(request);
    if (answer.rfind("value ", 0) == 0) {
      return answer.substr(6);
    }
    return "error: " + faultsAfter(answer);
  }

private:
  static constexpr const char* kNotStarted =
      "the Python module checker could not be started\n";

  bool started() const { return requests_ != nullptr && answers_ != nullptr; }

  std::string send(const std::string& request) {
    std::fputs(request.c_str(), requests_);
    std::fflush(requests_);
    return readLine();
  }

  // The fault lines that follow an answer "faults N", or the answer itself
  // where it is none.
  std::string faultsAfter(const std::string& answer) {
    if (answer.rfind("faults ", 0) != 0) {
      return "the Python module checker stopped: " + answer + "\n";
    }
    std::string faults;
    for (int count = std::atoi(answer.c_str() + 7); count > 0; --count) {
      faults.append(readLine()).push_back('\n');
    }
    return faults;
  }

  std::string readLine() {
    std::string line;
    for (int c; (c = std::fgetc(answers_)) != EOF && c != '\n';) {
      line.push_back(static_cast<char>(c));
    }
    return line;
  }

  pid_t pid_ = 0;
  std::FILE* requests_ = nullptr;
  std::FILE* answers_ = nullptr;
};

void appendHex(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    out.push_back(kHex[value >> 4]);
    out.push_back(kHex[value & 15]);
  }
}

CheckerProcess& checkerProcess() {
  static CheckerProcess checker;
  return checker;
}

} // namespace

std::string moduleCheckFaults(const std::filesystem::path& module,
                              std::string_view names,
                              const std::vector<std::string>& texts) {
  // The texts go as hex digits, so that no byte of them can end a field.
  std::string request = module.string();
  request.append("\t").append(names).append("\t");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) {
      request.push_back(',');
    }
    appendHex(request, texts[i]);
  }
  request.push_back('\n');
  return checkerProcess().check(request);
}

std::string moduleEvaluation(const std::filesystem::path& module,
                             std::string_view expression) {
  std::string request = "evaluate\t" + module.string() + "\t";
  request.append(expression).push_back('\n');
  return checkerProcess().evaluate(request);
}

} // namespace morvane
