#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A part of the program built as a shared library of its own (libquillo-NAME.so, beside
// libquillo-platform.so), loaded the first time something needs it: a command then loads only
// the libraries it uses. A part that is already loaded, because a program links it, is the same
// copy, and so is the part that a library or bundle loaded later links.
class SharedPart {
public:
    // The part NAME, loaded once; throws SharedPartError when it cannot be loaded.
    static const SharedPart& named(std::string_view name);

    // The part's function with C linkage SYMBOL; throws SharedPartError when it has none.
    template <class Function>
    Function* function(const std::string& symbol) const {
        return reinterpret_cast<Function*>(address(symbol));
    }

private:
    SharedPart(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}
    void* address(const std::string& symbol) const;

    std::string path_;
    void* handle_;
};

// Why a part or one of its functions could not be had, naming the file.
class SharedPartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
