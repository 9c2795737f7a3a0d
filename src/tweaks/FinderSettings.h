#pragma once

#include "tweaks/PipelineStep.h"

#include "tweaks/NativeExposure.h"

#include <array>
#include <optional>
#include <string>

namespace vantry {

// One file manager key the files page switches, by its domain and name.
struct FinderKey {
    std::string domain;
    std::string name;
    NativeExposure nativeUI;

    friend bool operator==(const FinderKey&, const FinderKey&) = default;

    static constexpr const char* kFinderDomain = "com.apple.finder";
    static constexpr const char* kStoresDomain = "com.apple.desktopservices";
    static FinderKey noStoresOnNetwork();
    static FinderKey noStoresOnUSB();
    static FinderKey quitMenuItem();
    static FinderKey posixPathInTitle();
    static FinderKey extensionChangeWarning();
    // The five, in the order of `FinderConfiguration`.
    static std::array<FinderKey, 5> all();
};

// What the five keys hold: absent when unset or unreadable; never a substituted default.
struct FinderConfiguration {
    std::optional<bool> noStoresOnNetwork;
    std::optional<bool> noStoresOnUSB;
    std::optional<bool> quitMenuItem;
    std::optional<bool> posixPathInTitle;
    std::optional<bool> extensionChangeWarning;

    friend bool operator==(const FinderConfiguration&, const FinderConfiguration&) = default;
};

}  // namespace vantry
