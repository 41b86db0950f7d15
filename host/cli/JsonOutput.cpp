#include "cli/JsonOutput.h"

namespace quillo::cli {

void JsonOutput::print(const nlohmann::ordered_json& value, std::ostream& out) {
    out << value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace quillo::cli
