#pragma once

#include "apps/UninstallReview.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry::RemovalPlanWording {

// Packages in a sentence: "vim", "vim and xxd", "vim, vim-runtime, and xxd".
std::string packages(const std::vector<std::string>& names);

// What the uninstall review says of an app's package removal beside its
// related files, from the plan the uninstall runs: "also removes
// vim-runtime, xxd, and libsodium23" (the packages after the app's own);
// that it stays, where the removal would take another app's packages; that
// it could not be read; "" for an app removed another way or alone.
std::string rowClause(const UninstallApp& app);

// The detail of the app's own row in its tree: "The app", with what apt-get
// does with it for a packaged app.
std::string bundleDetail(const UninstallApp& app);

// One package of the plan as its row in the app's tree lists it: its name
// as apt names it, why it goes ("Vim's package", "Only Vim needs it") and
// its size as apt frees it, where dpkg states one.
struct PackageLine {
    std::string package;
    std::string why;
    std::optional<std::int64_t> bytes;
    friend bool operator==(const PackageLine&, const PackageLine&) = default;
};
// Every package the uninstall removes with the app, in the plan's order;
// none for an app no package system removes so, an app gone already, a
// plan that could not be read or a removal that is refused (it stays).
std::vector<PackageLine> lines(const UninstallApp& app);

// Every fixed sentence, for the words check.
std::vector<std::string> sentences();

}  // namespace vantry::RemovalPlanWording
