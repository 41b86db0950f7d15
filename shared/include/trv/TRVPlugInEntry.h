#pragma once

#include "platform/bundle/Bundle.h"
#include "trv/TRVOwner.h"
#include "trv/TRVRetrieving.h"

#include <exception>
#include <memory>
#include <string>

// What the host hands a bundle's entry point.
struct TRVPlugInArguments {
    std::shared_ptr<TRVOwner> owner;                 // receives every result; the plug-in keeps it
    std::shared_ptr<const platform::Bundle> bundle;  // the plug-in's own bundle, for its tables
};

// What the entry point hands back: the principal object, which the host now shares in, or null
// with the reason.
struct TRVPlugInCreation {
    std::shared_ptr<TRVRetrieving> plugIn;
    std::string error;
};

// The one symbol each bundle exports (through TRV_PLUGIN_PRINCIPAL_CLASS). Makes the principal
// object with the owner (initWithOwner:) when the bundle's manifest names the class it makes.
// Never throws.
extern "C" void TRVPlugInCreate(const TRVPlugInArguments& arguments, TRVPlugInCreation& creation) noexcept;

inline constexpr const char* TRVPlugInEntrySymbol = "TRVPlugInCreate";
using TRVPlugInEntry = decltype(&TRVPlugInCreate);

// Makes Class(owner, bundle) for the entry point; every failure becomes creation.error.
template <class Class>
void TRVCreatePrincipalObject(const char* className, const TRVPlugInArguments& arguments,
                              TRVPlugInCreation& creation) noexcept {
    try {
        creation.plugIn.reset();
        if (!arguments.owner || !arguments.bundle) {
            creation.error = "no owner or no bundle was given";
        } else if (arguments.bundle->principalClass() != className) {
            creation.error = "the bundle makes " + std::string(className) + ", not " + arguments.bundle->principalClass();
        } else {
            creation.plugIn = std::make_shared<Class>(arguments.owner, arguments.bundle);
        }
    } catch (const std::exception& exception) {
        creation.plugIn.reset();
        creation.error = std::string("creating ") + className + " failed: " + exception.what();
    } catch (...) {
        creation.plugIn.reset();
        creation.error = std::string("creating ") + className + " failed";
    }
}

// Defines the bundle's entry point for its principal class, made as Class(owner, bundle).
#define TRV_PLUGIN_PRINCIPAL_CLASS(Class)                                                                   \
    extern "C" void TRVPlugInCreate(const TRVPlugInArguments& arguments, TRVPlugInCreation& creation) noexcept { \
        TRVCreatePrincipalObject<Class>(#Class, arguments, creation);                                       \
    }
