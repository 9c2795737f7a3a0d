#pragma once

#include "tweaks/SystemGroup.h"

#include <string>
#include <variant>

namespace vantry {

// A screen pushed on top of a page of the main window's detail column. The
// page that pushes a route also says what it shows; the path is emptied
// whenever the page changes, so a route never outlives its page.
class SectionRoute {
public:
    // An app's profile, by the identifier the apps page lists it under.
    static SectionRoute appProfile(std::string identifier) { return SectionRoute(AppProfile{std::move(identifier)}); }
    static SectionRoute systemGroup(SystemGroup group) { return SectionRoute(Group{group}); }
    // "Changed by Vantry".
    static SectionRoute systemLedger() { return SectionRoute(Ledger{}); }

    bool isAppProfile() const { return std::holds_alternative<AppProfile>(value_); }
    bool isSystemGroup() const { return std::holds_alternative<Group>(value_); }
    bool isSystemLedger() const { return std::holds_alternative<Ledger>(value_); }
    // The payload; empty / screenshots for routes of another case.
    std::string appIdentifier() const;
    SystemGroup group() const;

    friend bool operator==(const SectionRoute&, const SectionRoute&) = default;

private:
    struct AppProfile {
        std::string identifier;
        friend bool operator==(const AppProfile&, const AppProfile&) = default;
    };
    struct Group {
        SystemGroup group;
        friend bool operator==(const Group&, const Group&) = default;
    };
    struct Ledger {
        friend bool operator==(const Ledger&, const Ledger&) = default;
    };
    using Value = std::variant<AppProfile, Group, Ledger>;
    explicit SectionRoute(Value value) : value_(std::move(value)) {}

    Value value_;
};

}  // namespace vantry
