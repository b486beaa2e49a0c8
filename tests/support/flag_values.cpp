/*
 * Runs a module's text in a Python process started afresh for each call and hands back what that
 * process printed. flagValues writes the script and its three inputs into a temporary folder, runs
 * Python through the shell and reads the output file before the folder is removed. The script runs
 * everything in one dictionary and in a fixed order: assignments, header functions, module,
 * expressions. A header function therefore replaces an assignment of the same name, and the module
 * sees both.
 */
#include "support/flag_values.h"

#include "support/temp_folder.h"

#include <cstdlib>

namespace morvane {

namespace {

// Runs the module with every import left out and its unknown names opaque,
// then prints the repr of each expression.
constexpr std::string_view kEvaluator = R"(import ast, sys

class Opaque:
    def __or__(self, other): return self
    __ror__ = __add__ = __radd__ = __sub__ = __rsub__ = __or__
    __lshift__ = __rlshift__ = __or__
    def __neg__(self): return self
    __pos__ = __neg__
    def __call__(self, *arguments): return self
    def __repr__(self): return '?'

class Names(dict):
    def __missing__(self, name): return Opaque()

names = Names()
exec(open(sys.argv[1], encoding='latin-1').read(), {}, names)
exec('def entry(n): return n << 16\n'
     'def carries_goods(n): return n << 48\n'
     'def max_player_rating(r): return (100 - r) << 8\n'
     'def menu_text_color(c): return c << 32\n'
     'def spr_use_time(n): return n << 28\n'
     'def spr_hit_points(n): return n << 20\n'
     'def acf_anim_length(n): return n << 24\n'
     'def other(t): return t << 20\n', {}, names)
tree = ast.parse(open(sys.argv[2], 'rb').read())
tree.body = [s for s in tree.body
             if not isinstance(s, (ast.Import, ast.ImportFrom))]
exec(compile(tree, 'module', 'exec'), {}, names)
for line in open(sys.argv[3], encoding='latin-1').read().splitlines():
    print(repr(eval(line, {}, names)))
)";

} // namespace

std::string flagValues(std::string_view moduleText,
                       const std::vector<Definition>& definitions,
                       std::string_view expressions,
                       const std::vector<Definition>& idNames) {
  TempFolder folder;
  std::string constants;
  // The ID names come second, so a name in both lists ends with its value from `idNames`, as the
  // later assignment wins in Python.
  for (const auto* list : {&definitions, &idNames}) {
    for (const Definition& definition : *list) {
      constants.append(definition.name).append(" = ");
      constants.append(definition.value).append("\n");
    }
  }
  // The quotes keep a folder path that holds a blank one argument for the shell.
  const auto path = [&](std::string_view name) {
    std::string quoted(1, '"');
    quoted.append((folder.path() / name).string()).push_back('"');
    return quoted;
  };
  putFile(folder.path() / "evaluate.py", kEvaluator);
  putFile(folder.path() / "constants.py", constants);
  putFile(folder.path() / "module.py", moduleText);
  putFile(folder.path() / "expressions.txt", expressions);
  // Errors go to the same file as the values, so a Python traceback comes back in the result and
  // shows up in the test's comparison.
  const std::string command =
      std::string(MORVANE_PYTHON) + " " + path("evaluate.py") + " " +
      path("constants.py") + " " + path("module.py") + " " +
      path("expressions.txt") + " > " + path("values.txt") + " 2>&1";
  const int status = std::system(command.c_str());
  return fileBytes(folder.path() / "values.txt") +
         (status == 0 ? "" : "(exit status not 0)\n");
}

FlagWriter namesModeFlags(WordSink& sink, const FlagContext& context) {
  FlagWriter flags;
  flags.words = true;
  flags.context = context;
  // Only the address is kept, so `sink` must outlive the returned writer.
  flags.sink = &sink;
  return flags;
}

} // namespace morvane
