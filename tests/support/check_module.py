"""Checks a generated module file: it compiles as Python 3, it uses no names
but the given ones and no attributes, and each given text is the whole value
of one of its string literals, so no input text became code.

Usage: check_module.py MODULE NAMES TEXTS
  NAMES  the names that the file may use, separated by commas
  TEXTS  a file with one expected literal value per line, written as the hex
         digits of its bytes
Exits with 0 when every check holds, 1 after printing the faults.
"""
import ast
import sys


def main():
    module_path, names_arg, texts_path = sys.argv[1:4]
    with open(module_path, "rb") as module:
        source = module.read().decode("latin-1")
    try:
        compile(source, module_path, "exec")
    except SyntaxError as error:
        print(f"{module_path}: does not compile: {error}", file=sys.stderr)
        return 1

    allowed = set(filter(None, names_arg.split(",")))
    literals = set()
    faults = []
    for node in ast.walk(ast.parse(source, module_path)):
        if isinstance(node, ast.Name) and node.id not in allowed:
            faults.append(f"line {node.lineno}: the name {node.id!r} is code")
        elif isinstance(node, ast.Attribute):
            faults.append(f"line {node.lineno}: the attribute {node.attr!r} is code")
        elif isinstance(node, ast.Constant) and isinstance(node.value, str):
            literals.add(node.value)

    with open(texts_path, "r", encoding="ascii") as texts:
        for line in texts:
            text = bytes.fromhex(line.strip()).decode("latin-1")
            if text not in literals:
                faults.append(f"no string literal holds exactly {text!r}")

    for fault in faults:
        print(f"{module_path}: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
