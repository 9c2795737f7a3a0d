#include "apps/RemovalPlanWording.h"

#include "base/CountWording.h"
#include "ui/ConjunctionList.h"

#include <algorithm>

namespace vantry::RemovalPlanWording {

namespace {

constexpr const char* kUnread = "what apt-get removes with it couldn't be read";

// A plan whose packages the uninstall removes.
const DebianRemovalPlan* removing(const UninstallApp& app) {
    if (app.isDeparted || app.ownerRemovalUnread || !app.ownerRemoval) return nullptr;
    const DebianRemovalPlan& plan = *app.ownerRemoval;
    return plan.refused() || plan.packages.empty() ? nullptr : &plan;
}

}  // namespace

std::string packages(const std::vector<std::string>& names) { return formatConjunctionList(names, "en"); }

std::string rowClause(const UninstallApp& app) {
    if (app.isDeparted) return {};
    if (app.ownerRemovalUnread) return kUnread;
    if (!app.ownerRemoval) return {};
    const DebianRemovalPlan& plan = *app.ownerRemoval;
    if (plan.refused()) return "stays: removing it would also remove " + packages(plan.others);
    if (plan.packages.size() < 2) return {};
    return "also removes " + packages({plan.packages.begin() + 1, plan.packages.end()});
}

std::string bundleDetail(const UninstallApp& app) {
    if (!app.isDeparted && app.ownerRemoval && app.ownerRemoval->refused()) return "The app \u00b7 it stays";
    if (!removing(app)) return "The app";
    return formatCountMessage(
        "{count, plural, one {The app \u00b7 apt-get removes its package} other {The app \u00b7 apt-get removes these packages}}",
        static_cast<std::int64_t>(app.ownerRemoval->packages.size()));
}

std::vector<PackageLine> lines(const UninstallApp& app) {
    const DebianRemovalPlan* plan = removing(app);
    if (!plan) return {};
    std::vector<PackageLine> out;
    for (std::size_t index = 0; index < plan->packages.size(); ++index) {
        const std::string& name = plan->packages[index];
        PackageLine line{name, index < std::max<std::size_t>(plan->ownCount, 1) ? app.name + "\u2019s package"
                                                                                : "Only " + app.name + " needs it",
                         std::nullopt};
        if (const auto found = plan->bytes.find(name); found != plan->bytes.end()) line.bytes = found->second;
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<std::string> sentences() {
    UninstallApp app;
    app.name = "Vim";
    app.ownerRemoval = DebianRemovalPlan{{"vim-common", "vim", "vim-runtime"}, {}, 2, {}};
    std::vector<std::string> out{rowClause(app), bundleDetail(app)};
    for (const auto& line : lines(app)) out.push_back(line.why);
    app.ownerRemoval->packages.resize(1);
    out.push_back(bundleDetail(app));
    app.ownerRemoval->others = {"gimp"};
    out.push_back(rowClause(app));
    out.push_back(bundleDetail(app));
    app.ownerRemovalUnread = true;
    out.push_back(rowClause(app));
    return out;
}

}  // namespace vantry::RemovalPlanWording
