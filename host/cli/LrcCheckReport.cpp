/*
 * Turns the findings of a lyrics check into one line of text each, then closes with a summary
 * line. A refused text ends with a plain statement instead of the counts, and a finding without a
 * line number or an item gets a shorter form.
 */
#include "cli/LrcCheckReport.h"

#include "terminal/TerminalText.h"

namespace quillo::cli {
namespace {

const char* verb(LrcCheck::Finding::Kind kind) {
    switch (kind) {
        case LrcCheck::Finding::Kind::dropped: return "dropped";
        case LrcCheck::Finding::Kind::ended: return "the parse ends at";
        case LrcCheck::Finding::Kind::refused: return "refused at";
    }
    return "";
}

}  // namespace

void LrcCheckReport::print(const LrcCheck& check, const std::string& name, std::ostream& out) {
    for (const auto& finding : check.findings) {
        out << name;
        if (finding.line > 0) out << ':' << finding.line;
        out << ": ";
        // With no item to name, the verb would have no object, so the line says that the whole
        // text was refused or gave nothing.
        if (finding.item.empty()) {
            out << (finding.kind == LrcCheck::Finding::Kind::refused ? "refused" : "nothing read") << ": ";
        } else {
            out << verb(finding.kind) << ' ' << TerminalText::shown(finding.item) << ": ";
        }
        out << TerminalText::shown(finding.why) << '\n';
    }
    if (!check.accepted) {
        out << name << ": not read as lyrics\n";
        return;
    }
    out << name << ": " << check.lines << (check.lines == 1 ? " line" : " lines") << " read, "
        << check.findings.size() << (check.findings.size() == 1 ? " item" : " items") << " lost\n";
}

}  // namespace quillo::cli
