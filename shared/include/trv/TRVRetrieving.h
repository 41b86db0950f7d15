#pragma once

#include <string>

// What the host sees of every plug-in's principal object. The host makes the object through the
// bundle's entry point (TRVPlugInEntry.h), with itself as the owner, and calls it on its main
// thread only.
class TRVRetrieving {
public:
    virtual ~TRVRetrieving() = default;

    // Stops the lookup in flight; no callback follows for it. Idle: nothing happens.
    virtual void cancel() = 0;
    // The plug-in's fixed identifier, e.g. "Mercury".
    virtual std::string identifier() const = 0;
    // Display name and one-line description, in the user's language (the bundle's table).
    virtual std::string name() const = 0;
    virtual std::string description() const = 0;
    // Eight digits, year-month-day.
    virtual std::string version() const = 0;
};
