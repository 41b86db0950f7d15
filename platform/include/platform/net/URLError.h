#pragma once

#include <string>

namespace platform {

// Why a load failed: libcurl's result code and a readable message.
struct URLError {
    int code = 0;  // a CURLcode
    std::string message;
};

}  // namespace platform
