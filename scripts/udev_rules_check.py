#!/usr/bin/python3
"""Checks a udev rules file without udev: each rule's keys, operators and quoted
values as udev(7) takes them, and tells which rules a device would match.

Usage: udev_rules_check.py RULES_FILE [KEY=VALUE ...]
  With no KEY=VALUE: exits 0 when every rule parses, 1 (naming the line) otherwise.
  With a device's properties (SUBSYSTEM=usb 'ATTR{idVendor}=0403' ...): exits 0
  when a rule matches that device, 3 when none does."""

import fnmatch
import re
import sys

MATCH_OPERATORS = ("==", "!=")
ASSIGN_OPERATORS = ("=", "+=", "-=", ":=")

# The keys udev knows, whether they take an {attribute}, and which operators.
MATCH_KEYS = {"ACTION", "DEVPATH", "KERNEL", "KERNELS", "NAME", "SYMLINK", "SUBSYSTEM", "SUBSYSTEMS",
              "DRIVER", "DRIVERS", "TAG", "TAGS", "PROGRAM", "RESULT", "ATTR", "ATTRS", "SYSCTL", "ENV",
              "CONST", "TEST"}
ASSIGN_KEYS = {"NAME", "SYMLINK", "OWNER", "GROUP", "MODE", "TAG", "OPTIONS", "LABEL", "GOTO", "ATTR",
               "SYSCTL", "ENV", "RUN", "IMPORT", "SECLABEL"}
KEYS_WITH_ATTRIBUTE = {"ATTR", "ATTRS", "SYSCTL", "ENV", "CONST", "TEST", "RUN", "IMPORT", "SECLABEL"}
KEYS_NEEDING_ATTRIBUTE = {"ATTR", "ATTRS", "SYSCTL", "ENV", "CONST", "IMPORT", "SECLABEL"}

PAIR = re.compile(r'\s*([A-Z]+)(?:\{([^{}"]+)\})?(==|!=|\+=|-=|:=|=)"((?:[^"\\]|\\.)*)"\s*(?:,|$)')


class RuleError(Exception):
    pass


def parse_pair(text, position):
    """The key, attribute, operator and value at position, and where the next pair starts."""
    found = PAIR.match(text, position)
    if not found:
        raise RuleError(f"not a KEY==\"VALUE\" pair at column {position + 1}: {text[position:position + 40]!r}")
    key, attribute, operator, value = found.groups()
    takes = MATCH_KEYS if operator in MATCH_OPERATORS else ASSIGN_KEYS
    if key not in MATCH_KEYS | ASSIGN_KEYS:
        raise RuleError(f"unknown key {key}")
    if key not in takes:
        raise RuleError(f"{key} does not take {operator}")
    if attribute is not None and key not in KEYS_WITH_ATTRIBUTE:
        raise RuleError(f"{key} takes no {{attribute}}")
    if attribute is None and key in KEYS_NEEDING_ATTRIBUTE:
        raise RuleError(f"{key} needs an {{attribute}}")
    if key == "MODE" and not re.fullmatch(r"0?[0-7]{3,4}", value):
        raise RuleError(f"MODE needs an octal mode, got {value!r}")
    full_key = key if attribute is None else f"{key}{{{attribute}}}"
    return (full_key, operator, value), found.end()


def parse_rule(text):
    pairs = []
    position = 0
    while position < len(text.rstrip()):
        pair, position = parse_pair(text, position)
        pairs.append(pair)
    return pairs


def logical_lines(lines):
    """(line number, text) of each rule, continuation lines joined, comments and blank lines left out."""
    pending, start = "", 0
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\n")
        if not pending and (not line.strip() or line.lstrip().startswith("#")):
            continue
        start = start or number
        if line.endswith("\\"):
            pending += line[:-1]
            continue
        yield start, pending + line
        pending, start = "", 0
    if pending:
        raise RuleError(f"line {start}: the file ends in a continued line")


def parse_rules(lines):
    rules = []
    for number, text in logical_lines(lines):
        try:
            rules.append(parse_rule(text))
        except RuleError as error:
            raise RuleError(f"line {number}: {error}") from None
    return rules


def matches(pattern, value):
    """udev's patterns: shell globs, with | between alternatives."""
    return value is not None and any(fnmatch.fnmatchcase(value, one) for one in pattern.split("|"))


def rule_matches(rule, device):
    for key, operator, pattern in rule:
        if operator == "==" and not matches(pattern, device.get(key)):
            return False
        if operator == "!=" and matches(pattern, device.get(key)):
            return False
    return True


def main(arguments):
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    path, properties = arguments[0], arguments[1:]
    try:
        with open(path, encoding="utf-8") as rules_file:
            rules = parse_rules(rules_file)
    except RuleError as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 1
    if not properties:
        print(f"{path}: {len(rules)} rule(s) parse")
        return 0
    device = dict(item.split("=", 1) for item in properties)
    return 0 if any(rule_matches(rule, device) for rule in rules) else 3


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
