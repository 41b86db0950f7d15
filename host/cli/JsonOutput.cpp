#include "cli/JsonOutput.h"

#include <cmath>

namespace quillo::cli {

void JsonOutput::print(const nlohmann::ordered_json& value, std::ostream& out) {
    out << value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

double JsonOutput::seconds(double value) {
    if (!std::isfinite(value)) return value;
    const double rounded = std::round(value * 1000.0) / 1000.0;
    return rounded == 0.0 ? 0.0 : rounded;  // no -0
}

}  // namespace quillo::cli
