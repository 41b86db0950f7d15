/*
 * Sends each line to syslog and also to the captures alive at that moment, which register on
 * construction and leave on destruction under one shared mutex.
 */
#include "platform/log/SystemLog.h"

#include <syslog.h>

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

std::mutex& captureMutex() {
    // Never destroyed, so code running while statics die can still lock it.
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

std::vector<SystemLog::Capture*>& liveCaptures() {
    static auto* const captures = new std::vector<SystemLog::Capture*>;
    return *captures;
}

void openSystemLog() {
    static std::once_flag opened;
    std::call_once(opened, [] { ::openlog("quillo", LOG_PID, LOG_USER); });
}

}  // namespace

void SystemLog::write(std::string_view line) {
    openSystemLog();
    // syslog needs a terminated string, which a view may not be.
    const std::string text(line);
    ::syslog(LOG_NOTICE, "%s", text.c_str());
    std::lock_guard lock(captureMutex());
    for (Capture* capture : liveCaptures()) capture->add(line);
}

SystemLog::Capture::Capture() {
    std::lock_guard lock(captureMutex());
    liveCaptures().push_back(this);
}

SystemLog::Capture::~Capture() {
    std::lock_guard lock(captureMutex());
    auto& captures = liveCaptures();
    captures.erase(std::find(captures.begin(), captures.end(), this));
}

std::vector<std::string> SystemLog::Capture::lines() const {
    std::lock_guard lock(captureMutex());
    return lines_;
}

// Called by write with the mutex already held; locking it again here would deadlock.
void SystemLog::Capture::add(std::string_view line) {
    lines_.emplace_back(line);
}

}  // namespace platform
