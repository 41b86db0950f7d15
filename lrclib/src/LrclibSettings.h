#pragma once

#include <string>

// The open lyrics database as the user defaults describe it. Read afresh on every call, so a
// change of the settings takes effect at the next search.
class LrclibSettings {
public:
    // The setting LrclibURLBase when it is a text, else the default; without a "/" at the end.
    static std::string urlBase();

    // "quillo VERSION", which the database asks its clients to name themselves with.
    static std::string clientName();
};
