"""Checks a table of console texts. In the program's message table every
constant holds two texts, the GBK bytes and the same text in UTF-8: the GBK
bytes, decoded, must be exactly the UTF-8 text. In the tests' table of
expected texts every constant holds GBK bytes, which decoded must be exactly
the Chinese text in the comment beside it; a constant without such a comment
must be plain ASCII.

Usage: messages_test.py path/to/messages.h
       (or tests/support/expected_console.h, the texts the tests expect)
"""

import re
import sys

DECLARATION = re.compile(r"inline constexpr std::string_view (k\w+) =")
TEXT_DECLARATION = re.compile(r"inline constexpr ConsoleText (k\w+) = \{")

SIMPLE_ESCAPES = {
    "n": 10, "t": 9, "r": 13, "a": 7, "b": 8, "f": 12, "v": 11,
    "\\": 92, '"': 34, "'": 39, "?": 63,
}


def parse_literal(text, start):
    """Reads the C string literal that opens at text[start]; returns its
    bytes and the position after its closing quote."""
    assert text[start] == '"'
    out = bytearray()
    i = start + 1
    while text[i] != '"':
        char = text[i]
        if char == "\n":
            raise ValueError("line break inside a string literal")
        if char != "\\":
            out += char.encode("ascii")
            i += 1
            continue
        escape = text[i + 1]
        if escape == "x":
            # C takes every hex digit that follows, not just two.
            digits = re.match(r"[0-9a-fA-F]+", text[i + 2:])
            if digits is None:
                raise ValueError("\\x without hex digits")
            value = int(digits.group(0), 16)
            if value > 0xFF:
                raise ValueError("hex escape \\x%s runs into the next "
                                 "characters" % digits.group(0))
            out.append(value)
            i += 2 + len(digits.group(0))
        elif escape in "01234567":
            digits = re.match(r"[0-7]{1,3}", text[i + 1:]).group(0)
            out.append(int(digits, 8))
            i += 1 + len(digits)
        elif escape in SIMPLE_ESCAPES:
            out.append(SIMPLE_ESCAPES[escape])
            i += 2
        else:
            raise ValueError("unknown escape \\" + escape)
    return bytes(out), i + 1


def parse_value(text, start, ends=";"):
    """Reads adjacent string literals up to one of `ends` (the ';' of the
    declaration by default); returns their joined bytes and the position
    after the end."""
    value = b""
    i = start
    while True:
        while text[i].isspace():
            i += 1
        if text[i] in ends:
            return value, i + 1
        if text[i] != '"':
            raise ValueError("unexpected %r in the value" % text[i])
        piece, i = parse_literal(text, i)
        value += piece


def parse_utf8_literals(text, start):
    """Reads adjacent string literals of UTF-8 text up to the closing brace;
    returns the text."""
    value = ""
    i = start
    while True:
        while text[i].isspace():
            i += 1
        if text[i] == "}":
            return value
        match = re.match(r'"((?:[^"\\\n]|\\.)*)"', text[i:])
        if match is None:
            raise ValueError("unexpected %r in the UTF-8 text" % text[i])
        value += re.sub(r"\\(.)", r"\1", match.group(1))
        i += match.end()


def check_text_constants(text, failures):
    """The message table's constants: GBK bytes, then their UTF-8 text."""
    declarations = list(TEXT_DECLARATION.finditer(text))
    for declaration in declarations:
        name = declaration.group(1)
        try:
            value, end = parse_value(text, declaration.end(), ",")
            utf8 = parse_utf8_literals(text, end)
            decoded = value.decode("gbk")
        except (ValueError, UnicodeDecodeError) as error:
            failures.append("%s: %s" % (name, error))
            continue
        if decoded != utf8:
            failures.append("%s: GBK bytes read %r, UTF-8 text is %r"
                            % (name, decoded, utf8))
    return len(declarations)


def comment_after(text, position):
    """The comment text ("// " left off, trailing blanks kept) on the rest of
    the declaration's line, or else on the comment line right below it."""
    line_end = text.find("\n", position)
    rest = text[position:line_end]
    if not rest.strip():
        next_end = text.find("\n", line_end + 1)
        rest = text[line_end + 1:next_end]
        if not rest.lstrip().startswith("//"):
            return None
    match = re.match(r"\s*// (.*)$", rest)
    if match is None:
        raise ValueError("text after the declaration is not a comment: %r"
                         % rest)
    return match.group(1)


def main():
    with open(sys.argv[1], encoding="utf-8") as header:
        text = header.read()
    failures = []
    text_count = check_text_constants(text, failures)
    declarations = list(DECLARATION.finditer(text))
    expected_count = text.count("constexpr std::string_view")
    if text_count != text.count("constexpr ConsoleText"):
        failures.append("found %d texts of %d declarations"
                        % (text_count, text.count("constexpr ConsoleText")))
    if (not declarations and not text_count) or len(declarations) != expected_count:
        failures.append("found %d constants of %d declarations"
                        % (len(declarations), expected_count))
    for declaration in declarations:
        name = declaration.group(1)
        try:
            value, end = parse_value(text, declaration.end())
            comment = comment_after(text, end)
        except ValueError as error:
            failures.append("%s: %s" % (name, error))
            continue
        if comment is None:
            if not value.isascii():
                failures.append("%s: non-ASCII bytes without their text "
                                "beside them" % name)
            continue
        try:
            decoded = value.decode("gbk")
        except UnicodeDecodeError as error:
            failures.append("%s: not GBK: %s" % (name, error))
            continue
        if decoded != comment:
            failures.append("%s: bytes read %r, comment says %r"
                            % (name, decoded, comment))
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print("%d constants checked" % (len(declarations) + text_count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
