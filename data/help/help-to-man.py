"""Writes quillo(1) from the built program's help: help-to-man.py PROGRAM OUTPUT."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import quillohelp  # noqa: E402

FILES = [
    ("$XDG_CONFIG_HOME/quillo/defaults.json",
     "The settings file (~/.config/quillo/defaults.json), unless QUILLO_DEFAULTS names another; "
     "defaults.json.lock beside it is the lock its writers take."),
    ("$XDG_CACHE_HOME/quillo/lyrics/",
     "The lyrics cache (~/.cache/quillo/lyrics/), one ARTIST - TITLE.lrc a song."),
]


def escaped(text):
    text = text.replace("\\", "\\e").replace("-", "\\-").replace("'", "\\(aq")
    return "\\&" + text if text.startswith(".") else text


def paragraphs(lines):
    """Free help text as roff: its sentences filled, its indented lines (examples) kept as they are."""
    out, prose = [], []
    for line in lines:
        if line.startswith("  "):
            if prose:
                out += [".PP", escaped(" ".join(prose))]
                prose = []
            if not out or out[-1] != ".EE":
                out += [".PP", ".EX"]
            else:
                out.pop()
            out += [escaped(line[2:]), ".EE"]
        else:
            prose.append(line.strip())
    if prose:
        out += [".PP", escaped(" ".join(prose))]
    return out


def tagged(rows):
    return [x for left, right in rows for x in (".TP", "\\fB" + escaped(left) + "\\fR", escaped(right))]


def split_rows(lines):
    """A two-column list ("0      the command did its work") as rows: the left side ends at a gap
    of two spaces, or is the whole line when its text is on the lines below."""
    rows = []
    for line in lines:
        if line.startswith(" ") and rows:
            rows[-1][1] = (rows[-1][1] + " " + line.strip()).strip()
        else:
            rows.append((re.split(r"\s{2,}", line.strip(), maxsplit=1) + [""])[:2])
    return rows


def option_lines(options):
    out = []
    for o in options:
        names = ", ".join("\\fB" + escaped(n) + "\\fR" for n in o.names)
        value = " \\fI" + escaped(o.value) + "\\fR" if o.value else ""
        notes = " (" + escaped(o.notes) + ")" if o.notes else ""
        out += [".TP", names + value, escaped(o.text) + notes]
    return out


def exit_codes(block):
    return tagged(split_rows([line[2:] for line in block.lines]))


def command_section(name, help_):
    out = [".SH " + '"QUILLO ' + name.upper() + '"', escaped(help_.summary) + ".", ".PP",
           ".B " + escaped(help_.usage)]
    for left, right in help_.positionals:
        out += [".TP", "\\fI" + escaped(left.split()[0]) + "\\fR", escaped(right)]
    out += option_lines([o for o in help_.options if "--help" not in o.names])
    for block in help_.blocks:
        if block.title == "":
            if not block.lines[0].startswith("The global options"):
                out += paragraphs(block.lines)
        elif block.title == "Exit codes":
            out += [".PP", "Exit status:", ".RS"] + exit_codes(block) + [".RE"]
        elif block.title.startswith("Settings it reads"):
            keys = [k for left, _ in split_rows([line[2:] for line in block.lines]) for k in left.split(", ")]
            said = "none" if not keys else ", ".join("\\fB" + k + "\\fR" for k in keys)
            out += [".PP", "Settings it reads (see \\fBSETTINGS\\fR): " + said + "."]
        elif block.title != "Environment":
            out += paragraphs([block.title + ": " + block.lines[0]] + block.lines[1:])
    return out


def settings_section(block):
    out = [".SH SETTINGS", escaped("In the settings file (see FILES), or --defaults FILE; --set KEY=VALUE for one run.")]
    return out + tagged(split_rows([line[2:] for line in block.lines]))


def plug_in_folders(block, program):
    """The folders the plug-ins are looked for in, told for any prefix, not the build's own."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(program)))
    folders = [line.strip().replace(root, "PREFIX", 1) for line in block.lines if line.startswith("  ")]
    text = " ".join(line for line in block.lines if not line.startswith("  "))
    out = [".TP", "\\fBPREFIX/lib/quillo/plugins/\\fR", escaped("The plug-ins: " + text), ".RS", ".nf"]
    return out + [escaped(folder) for folder in folders] + [".fi", escaped("PREFIX being the folder that holds the program's bin/."), ".RE"]


def page(program):
    main, commands = quillohelp.program_help(program)
    version = quillohelp.run(program, "--version").split()[-1]
    name, _, what = main.summary.partition(": ")
    out = ['.TH QUILLO 1 "" "quillo ' + version + '" "User Commands"', ".SH NAME", "quillo \\- " + escaped(what),
           ".SH SYNOPSIS"]
    for command in commands.values():
        out += [".B " + escaped(command.usage), ".br"]
    greetings = main.block("Greetings")
    out += [".SH DESCRIPTION"] + paragraphs(main.blocks[0].lines)
    out += paragraphs(["Greetings: " + greetings.lines[0]] + greetings.lines[1:])
    out += [".SS Commands"] + tagged(main.commands)
    out += [".SH OPTIONS", "Before or after the command name:"] + option_lines(main.options)
    for command_name, command in commands.items():
        out += command_section(command_name, command)
    out += settings_section(main.block("Settings"))
    out += [".SH ENVIRONMENT"] + tagged(split_rows([line[2:] for line in main.block("Environment").lines]))
    out += [".SH FILES"] + tagged(FILES)
    out += plug_in_folders(main.block("Plug-ins"), program)
    out += [".SH EXIT STATUS"] + exit_codes(main.block("Exit codes"))
    out += [".SH SEE ALSO", "\\fBmpv\\fR(1), \\fBplayerctl\\fR(1)"]
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    text = page(sys.argv[1])
    os.makedirs(os.path.dirname(sys.argv[2]), exist_ok=True)
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write(text)
