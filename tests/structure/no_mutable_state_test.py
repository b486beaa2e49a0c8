#!/usr/bin/env python3
"""No code in src/ keeps data in a mutable variable of namespace scope or in a
function-level static: a run's state has one owner, the driver's records
object and the objects of each task, so runs, tests and fuzz inputs in one
process share nothing and nothing needs resetting by hand. Constant tables
(const, constexpr) are allowed.

The sources are laid out by clang-format with the project's settings, so a
declaration at namespace scope starts in column 0 and one inside a function
is indented.

One variable is process-wide by necessity and listed below by its file and
name: a signal handler reaches nothing but static storage, and the POSIX key
wait's handler must give the terminal its saved mode back before the signal
ends the process.

Usage: no_mutable_state_test.py [SOURCE_FOLDER]   (default: src/)
"""

import re
import sys
from pathlib import Path

SOURCES = Path(sys.argv[1]) if len(sys.argv) > 1 else \
    Path(__file__).resolve().parents[2] / "src"

# A function-level static that is not a constant.
FUNCTION_STATIC = re.compile(r"^\s+(?:static|thread_local)\s+(?!const\b|constexpr\b)")
# A declaration in column 0 that starts a variable: a type, then a name, then
# the end of the statement or an initializer. Functions (a parenthesis
# before any '=' or '{') and other declarations are told apart below.
NAMESPACE_VARIABLE = re.compile(
    r"^(?:static\s+|inline\s+|extern\s+|thread_local\s+)*"
    r"(?!const\b|constexpr\b)"
    r"[A-Za-z_][\w:]*(?:<[^()]*>)?[\s*&]+[A-Za-z_]\w*\s*(?:\[[^\]]*\])?\s*"
    r"(?:;|=|\{)")
NOT_VARIABLES = re.compile(
    r"^(?:struct|class|enum|union|using|typedef|namespace|template|return|"
    r"friend|case|default|public|private|protected|#|//|\}|extern \"C\")\b")


# (file below src/, variable name): state that a signal handler reads.
SIGNAL_HANDLER_STATE = {("platform/key_wait_posix.cpp", "interruptedWait")}
DECLARED_NAME = re.compile(r"([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*(?:;|=|\{)")


def is_signal_handler_state(relative, code):
    found = DECLARED_NAME.search(code)
    return found is not None and \
        (relative, found.group(1)) in SIGNAL_HANDLER_STATE


def declares_function(code):
    """A parenthesis before any initializer: a function, not a variable."""
    return "(" in code.split("=", 1)[0].split("{", 1)[0]


def faults_in_text(text):
    faults = []
    for number, line in enumerate(text.splitlines(), 1):
        code = line.split("//", 1)[0].rstrip()
        if not code or declares_function(code):
            continue
        if FUNCTION_STATIC.search(code):
            faults.append((number, "a function-level static", line))
        elif not NOT_VARIABLES.search(code) and NAMESPACE_VARIABLE.search(code):
            faults.append((number, "a mutable variable at namespace scope", line))
    return faults


# Declarations that the check must catch, and constants and functions that
# it must let pass: it is only as good as its patterns.
SELF_CHECK = """namespace morvane {
std::vector<ScriptRecord> scriptList;
extern std::vector<TroopRecord> troopList;
ConsoleCapture* capture = nullptr;
static int counter{};
const int kLimit = 2;
constexpr std::string_view kName = "x";
const std::array<TagForm, kTagCount> kTagForms = {{
std::string_view opcodeName(std::uint32_t number);
void f() {
  static TextBuilder scratch;
  static constexpr char kHex[] = "0123456789abcdef";
  static_assert(sizeof(int) == 4);
}
  static std::string_view formOf(const ConsoleText& text) {
}
"""
SELF_CHECK_FAULTS = [2, 3, 4, 5, 11]


def main():
    caught = [number for number, _, _ in faults_in_text(SELF_CHECK)]
    if caught != SELF_CHECK_FAULTS:
        print(f"the check itself is broken: it flags lines {caught} of its "
              f"sample, not {SELF_CHECK_FAULTS}")
        return 1
    allowed = [is_signal_handler_state(relative, code) for relative, code in [
        ("platform/key_wait_posix.cpp", "InterruptedWait interruptedWait{};"),
        ("platform/console.cpp", "InterruptedWait interruptedWait{};"),
        ("platform/key_wait_posix.cpp", "int interruptedWaits = 0;"),
    ]]
    if allowed != [True, False, False]:
        print(f"the check itself is broken: it lets {allowed} pass, not "
              f"only the handler's own variable in its own file")
        return 1
    found = []
    for path in sorted(SOURCES.rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        relative = path.relative_to(SOURCES).as_posix()
        for number, what, line in faults_in_text(path.read_text()):
            if is_signal_handler_state(relative, line.split("//", 1)[0]):
                continue
            found.append(f"{path.relative_to(SOURCES)}:{number}: {what}: "
                         f"{line.strip()}")
    print("\n".join(found) or "no mutable state outside the run's objects")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
