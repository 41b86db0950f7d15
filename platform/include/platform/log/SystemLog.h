#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The system log (syslog, ident "quillo").
class SystemLog {
public:
    // Writes one line to the system log and to every live Capture.
    static void write(std::string_view line);

    // While alive, receives a copy of every line written (for tests). Thread-safe.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        // The lines written since this capture began, oldest first.
        std::vector<std::string> lines() const;

    private:
        friend class SystemLog;
        void add(std::string_view line);
        std::vector<std::string> lines_;
    };
};

}  // namespace platform
