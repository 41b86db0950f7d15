#include "cli/JsonArrayPrinter.h"

namespace quillo::cli {

void JsonArrayPrinter::add(const nlohmann::ordered_json& value) {
    out_ << (empty_ ? "[\n  " : ",\n  ");
    empty_ = false;
    // One level deeper than on its own; JSON text holds no line break but between its tokens.
    const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        out_ << std::string_view(text).substr(start, end + 1 - start) << "  ";
        start = end + 1;
    }
    out_ << std::string_view(text).substr(start);
}

void JsonArrayPrinter::finish() { out_ << (empty_ ? "[]\n" : "\n]\n"); }

}  // namespace quillo::cli
