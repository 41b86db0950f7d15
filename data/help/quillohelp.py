"""The help of the built quillo, read into commands, options and blocks of text.

The manual page and the shell completions are written from it, so neither can tell another
story than `quillo --help` and `quillo help COMMAND`.
"""
import re
import subprocess
from dataclasses import dataclass, field

COLUMN = 30  # CLI11's descriptions start here


@dataclass
class Option:
    names: list  # ["-h", "--help"]
    value: str  # "SECONDS", "[FILE]", "" for a flag
    notes: str  # what CLI11 adds: "FLOAT in [0 - 86400]", "Excludes: --check"
    text: str


@dataclass
class Block:
    title: str  # "Exit codes", "" for free text
    lines: list


@dataclass
class Help:
    summary: str
    usage: str
    positionals: list = field(default_factory=list)
    options: list = field(default_factory=list)
    commands: list = field(default_factory=list)  # (name, summary)
    blocks: list = field(default_factory=list)

    def block(self, title):
        return next((b for b in self.blocks if b.title.startswith(title)), None)


def run(program, *arguments):
    done = subprocess.run([program, "--no-greetings", "--lang", "en", *arguments],
                          capture_output=True, text=True, check=True)
    return done.stdout


def rows(lines):
    """The two-column rows of a CLI11 list: (left, right); a long left side stands alone on its
    line, its right side on the next lines."""
    found = []
    for at, line in enumerate(lines):
        # A gap of two spaces or more parts the columns; without one, a row whose text follows
        # on the next line is a long left side alone.
        gap = re.search(r"\S  +\S", line.strip())
        alone = not gap and at + 1 < len(lines) and lines[at + 1].startswith(" " * COLUMN)
        if line.startswith(" " * COLUMN) and found:
            left, right = found[-1]
            found[-1] = (left, (right + " " + line.strip()).strip())
        elif not alone and len(line) > COLUMN and line[COLUMN - 1] == " " and line[2:COLUMN].strip():
            found.append((line[2:COLUMN].strip(), line[COLUMN:].strip()))
        else:
            found.append((line.strip(), ""))
    return found


OPTION = re.compile(r"(?P<names>\S+)(?: (?P<value>(?!Excludes|Needs)[^\s:]+(?: \.\.\.)?))?"
                    r"(?::(?P<kind>\S+(?: in \[[^]]*\])?))?(?: (?P<required>REQUIRED))?"
                    r"(?: (?P<rule>(?:Excludes|Needs): .*))?$")


def option(left, text):
    """An option's row: "--at SECONDS:FLOAT in [0 - 86400] Needs: --window" and its text."""
    found = OPTION.match(left)
    notes = " ".join(x for x in (found["kind"], found["required"], found["rule"]) if x)
    return Option(found["names"].split(","), found["value"] or "", notes, text)


def sections(text):
    """The help cut at its blank lines into (first line, lines)."""
    parts, current = [], []
    for line in text.rstrip("\n").split("\n"):
        if line.strip():
            current.append(line)
        elif current:
            parts.append(current)
            current = []
    if current:
        parts.append(current)
    return parts


HEADING = re.compile(r"[A-Z][a-z-]+(?: [a-z]+)*(?: \([^)]*\))?:(?: |$)")


def parse(text):
    parts = sections(text)
    head = parts.pop(0)
    summary, usage = head[0], head[1].removeprefix("Usage: ")
    help_ = Help(summary, usage)
    for part in parts:
        title = part[0]
        if title == "Positionals:":
            help_.positionals = rows(part[1:])
        elif title == "Options:":
            help_.options = [option(left, right) for left, right in rows(part[1:])]
        elif title == "Subcommands:":
            help_.commands = rows(part[1:])
        elif HEADING.match(title):
            name, _, rest = title.partition(":")
            help_.blocks.append(Block(name, ([rest.strip()] if rest.strip() else []) + part[1:]))
        else:
            help_.blocks.append(Block("", part))
    return help_


def program_help(program):
    """The program's help and each command's, in the order `quillo --help` lists them."""
    main = parse(run(program, "--help"))
    return main, {name: parse(run(program, "help", name)) for name, _ in main.commands}
