"""Writes quillo's bash, zsh and fish completions from the built program's help:
help-to-completions.py PROGRAM BASH_FILE ZSH_FILE FISH_FILE."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import quillohelp  # noqa: E402

# The MPRIS players on the session bus, by the name --player takes (mpv, mpv.instance42).
PLAYERS = ("dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus "
           "org.freedesktop.DBus.ListNames 2>/dev/null | tr -s ' ' '\\n' | sed -n 's/^org\\.mpris\\.MediaPlayer2\\.//p'")


def choices(option):
    """The values an option's help lists: "...: player,file,tags" or "light or dark (...)"."""
    listed = re.search(r": ([a-z]+(?:,[a-z]+)+)$", option.text)
    if listed:
        return "list", listed[1].split(",")
    alternatives = re.match(r"([a-z]+(?: or [a-z]+)+)\b", option.text)
    return ("words", alternatives[1].split(" or ")) if alternatives else ("", [])


def kind(option, keys):
    """What completes an option's value: files, folders, players, a list, words, setting keys."""
    value = option.value.strip("[]")
    if value in ("FILE", "PNG"):
        return "files", []
    if value == "DIR":
        return "dirs", []
    if value == "NAME" and "player" in option.text:
        return "players", []
    if value.startswith("KEY="):
        return "keys", keys
    return choices(option)


def positional_kind(help_):
    """What the command's positionals are: "FILE", "DIR" or "" for neither."""
    return next((left.split()[0] for left, _ in help_.positionals if left.split()[0] in ("FILE", "DIR")), "")


def model(program):
    main, commands = quillohelp.program_help(program)
    keys = [k for line in main.block("Settings").lines if line.startswith("  ") and line[2] != " "
            for k in re.split(r"\s{2,}", line.strip())[0].split(", ")]
    return main, commands, main.options, keys


# bash ---------------------------------------------------------------------------------------

BASH_ACTIONS = {
    "files": "_filedir",
    "dirs": "_filedir -d",
    "players": 'COMPREPLY=($(compgen -W "$(_quillo_players)" -- "$cur"))',
    "list": '_quillo_list "{}"',
    "words": 'COMPREPLY=($(compgen -W "{}" -- "$cur"))',
    "keys": 'COMPREPLY=($(compgen -S = -W "{}" -- "$cur")); compopt -o nospace',
    "": ":",
}


def bash_cases(commands, globals_, keys):
    """The value cases, "COMMAND:OPTION" patterns grouped by what completes them."""
    grouped = {}
    for command, options in [("*", globals_)] + [(n, h.options) for n, h in commands.items()]:
        for o in options:
            if o.value:
                how, values = kind(o, keys)
                action = BASH_ACTIONS[how].format(" ".join(values))
                if o.value.startswith("["):  # only as --option=VALUE
                    action = "$split && {{ {}; return; }}".format(action)
                grouped.setdefault(action, []).extend(command + ":" + n for n in o.names)
    return "\n".join("        {}) {} ;;".format("|".join(p), a if a.startswith("$split") else a + "; return")
                     for a, p in grouped.items())


def bash(main, commands, globals_, keys):
    takes_value = "|".join(n for o in globals_ if o.value for n in o.names)
    options = "\n".join('        {}) options="{}" ;;'.format(name, " ".join(n for o in h.options for n in o.names))
                        for name, h in commands.items())
    positional = "\n".join("        {}) {} ;;".format(name, BASH_ACTIONS["dirs" if positional_kind(h) == "DIR" else "files"])
                           for name, h in commands.items() if positional_kind(h))
    return f"""# bash completion for quillo, written from its help by help-to-completions.py

_quillo_players()
{{
    {PLAYERS}
}}

# The last item of a comma-separated list.
_quillo_list()
{{
    local done="" word
    [[ $cur == *,* ]] && done=${{cur%,*}},
    COMPREPLY=()
    for word in $1; do
        [[ $done$word == "$cur"* && ,$done, != *,$word,* ]] && COMPREPLY+=("$done$word")
    done
    [[ ${{#COMPREPLY[@]}} -gt 0 ]] && compopt -o nospace
}}

_quillo()
{{
    local cur prev words cword split
    _init_completion -s || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${{words[i]}} in
            {takes_value}) ((i++)) ;;
            -*) ;;
            *) command=${{words[i]}}; break ;;
        esac
    done

    case ${{command:-none}}:$prev in
{bash_cases(commands, globals_, keys)}
    esac
    $split && return

    local options=""
    case $command in
{options}
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options {" ".join(n for o in globals_ for n in o.names)}" -- "$cur"))
        return
    fi
    case $command in
        "") COMPREPLY=($(compgen -W "{" ".join(n for n, _ in main.commands)} help" -- "$cur")) ;;
        help) COMPREPLY=($(compgen -W "{" ".join(n for n, _ in main.commands)}" -- "$cur")) ;;
{positional}
    esac
}} &&
    complete -F _quillo quillo
"""


# zsh ----------------------------------------------------------------------------------------

ZSH_ACTIONS = {
    "files": "_files",
    "dirs": "_files -/",
    "players": "_quillo_players",
    "list": "_sequence compadd - {}",
    "words": "({})",
    "keys": "{{compadd -S = - {}}}",
    "": " ",
}


def said(text):
    """An option's help, short and safe inside the brackets and single quotes of a zsh _arguments entry."""
    text = re.split(r"[;(]", text)[0].strip().rstrip(":,")
    return text.replace("'", "'\\''").replace("[", "\\[").replace("]", "\\]")


def zsh_argument(option, keys):
    names = option.names
    exclusive = "(" + " ".join(names) + ")" if len(names) > 1 else ""
    head = "{" + ",".join(names) + "}" if len(names) > 1 else names[0]
    described = "[" + said(option.text) + "]"
    if option.value and option.value.startswith("["):
        head += "=-" if len(names) == 1 else ""
    if option.value:
        how, values = kind(option, keys)
        described += ":" + option.value.strip("[]").replace(":", "") + ":" + ZSH_ACTIONS[how].format(" ".join(values))
    if len(names) > 1:
        return "'" + exclusive + "'" + head + "'" + described + "'"
    return "'" + head + described + "'"


def zsh(main, commands, globals_, keys):
    global_arguments = "\n".join("    " + zsh_argument(o, keys) for o in globals_)
    listed = "\n".join("    '{}:{}'".format(n, said(s)) for n, s in main.commands)
    per_command = []
    for name, h in commands.items():
        arguments = [zsh_argument(o, keys) for o in h.options]
        arguments += {"FILE": ["'*:FILE:_files'"], "DIR": ["'*:DIR:_files -/'"]}.get(positional_kind(h), [])
        per_command.append("        {}) _arguments -s $global {} ;;".format(name, " ".join(arguments)))
    cases = "\n".join(per_command)
    return f"""#compdef quillo
# zsh completion for quillo, written from its help by help-to-completions.py

_quillo_players() {{
  local -a players
  players=(${{(f)"$({PLAYERS})"}})
  compadd -a players
}}

_quillo() {{
  local curcontext=$curcontext state line
  local -a global commands
  global=(
{global_arguments}
  )
  commands=(
{listed}
  )
  _arguments -C $global '1:command:->command' '*::argument:->argument'
  case $state in
    command) _describe -t commands 'quillo command' commands ;;
    argument)
      case $words[1] in
{cases}
        help) _describe -t commands 'quillo command' commands ;;
      esac ;;
  esac
}}

_quillo "$@"
"""


# fish ---------------------------------------------------------------------------------------

def fish_quoted(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def fish_line(condition, option, keys):
    parts = ["complete -c quillo"]
    if condition:
        parts.append("-n " + fish_quoted(condition))
    for name in option.names:
        parts.append(("-l " + name[2:]) if name.startswith("--") else ("-s " + name[1:]))
    parts.append("-d " + fish_quoted(re.split(r"[;(]", option.text)[0].strip().rstrip(":,")))
    if option.value:
        how, values = kind(option, keys)
        if how == "files" or how == "dirs":
            parts.append("-r -F")
        elif how == "players":
            parts.append("-x -a " + fish_quoted("(" + PLAYERS + ")"))
        elif values:
            parts.append("-x -a " + fish_quoted(" ".join(v + ("=" if how == "keys" else "") for v in values)))
        else:
            parts.append("-x")
    return " ".join(parts)


def fish(main, commands, globals_, keys):
    names = " ".join(n for n, _ in main.commands)
    lines = ["# fish completion for quillo, written from its help by help-to-completions.py",
             "complete -c quillo -f"]
    lines += [fish_line("", o, keys) for o in globals_]
    lines += ["complete -c quillo -n {} -a {} -d {}".format(fish_quoted("not __fish_seen_subcommand_from " + names + " help"),
                                                            n, fish_quoted(s)) for n, s in main.commands]
    lines.append("complete -c quillo -n {} -a help -d {}".format(
        fish_quoted("not __fish_seen_subcommand_from " + names + " help"), fish_quoted("Print a command's help")))
    lines.append("complete -c quillo -n {} -a {}".format(fish_quoted("__fish_seen_subcommand_from help"), fish_quoted(names)))
    for name, h in commands.items():
        condition = "__fish_seen_subcommand_from " + name
        lines += [fish_line(condition, o, keys) for o in h.options if "--help" not in o.names]
        if positional_kind(h) == "FILE":
            lines.append("complete -c quillo -n {} -F".format(fish_quoted(condition)))
        if positional_kind(h) == "DIR":
            lines.append("complete -c quillo -n {} -a {}".format(fish_quoted(condition),
                                                                 fish_quoted("(__fish_complete_directories)")))
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    parts = model(sys.argv[1])
    for write, path in zip((bash, zsh, fish), sys.argv[2:5]):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(write(*parts))
