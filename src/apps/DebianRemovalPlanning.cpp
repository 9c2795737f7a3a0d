#include "apps/DebianRemovalPlanning.h"

#include "base/Text.h"

#include <algorithm>
#include <cmath>

namespace vantry::DebianRemovalPlanning {

namespace {

using Names = std::vector<std::string>;

bool holds(const Names& names, const std::string& name) { return std::ranges::find(names, name) != names.end(); }

// A name as dpkg-query and apt-get take it for the same package: apt writes
// the architecture only of a foreign one, dpkg-query -S of a shared one.
std::string bareName(const std::string& name) { return name.substr(0, name.find(':')); }

// What a simulation answered, or how its run ended.
std::expected<Names, Outcome> simulated(const Ask& ask, const Tools& tools, const ToolStep& words,
                                        const Names& arguments) {
    Names full{"-s"};
    full.insert(full.end(), arguments.begin(), arguments.end());
    const ShellResult result = ask(tools.aptGet, full, tools.seconds);
    Outcome ended = classifyEnding(words, result);
    if (!ended.isDone()) return std::unexpected(std::move(ended));
    auto removed = removedPackages(result.out);
    if (!removed) return std::unexpected(Outcome::unread("what apt-get would remove"));
    return *removed;
}

// The package of the program an entry starts, among `candidates`.
std::optional<std::string> programOwner(const Ask& ask, const Tools& tools, const std::string& program,
                                        const Names& candidates) {
    if (program.empty() || !program.starts_with('/') || tools.dpkgQuery.empty()) return std::nullopt;
    const ShellResult result = ask(tools.dpkgQuery, {"-S", program}, tools.seconds);
    if (!result.succeeded()) return std::nullopt;
    for (const auto& owner : pathOwners(result.out, program)) {
        for (const auto& candidate : candidates) {
            if (candidate == owner || bareName(candidate) == bareName(owner)) return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> removedPackages(std::string_view simulation) {
    Names packages;
    for (std::string_view line : splitLines(simulation)) {
        if (!line.starts_with("Remv ")) continue;
        const std::string_view rest = trimmedView(line.substr(5));
        const std::string_view name = rest.substr(0, rest.find_first_of(" \t["));
        if (name.empty()) return std::nullopt;
        packages.emplace_back(name);
    }
    return packages;
}

std::optional<std::int64_t> freedBytes(std::string_view output) {
    constexpr std::string_view kOpening = "After this operation, ";
    constexpr std::string_view kClosing = " disk space will be freed.";
    for (std::string_view line : splitLines(output)) {
        line = trimmedView(line);
        if (!line.starts_with(kOpening) || !line.ends_with(kClosing)) continue;
        std::string_view size = line.substr(kOpening.size(), line.size() - kOpening.size() - kClosing.size());
        const auto space = size.rfind(' ');
        if (space == std::string_view::npos) return std::nullopt;
        const std::string_view unit = size.substr(space + 1);
        const auto figure = decimalNumber(size.substr(0, space));
        if (!figure || *figure < 0) return std::nullopt;
        static constexpr std::pair<std::string_view, double> kUnits[] = {
            {"B", 1}, {"kB", 1e3}, {"MB", 1e6}, {"GB", 1e9}, {"TB", 1e12}};
        for (const auto& [name, scale] : kUnits) {
            if (unit == name) return static_cast<std::int64_t>(std::llround(*figure * scale));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> pathOwners(std::string_view output, std::string_view path) {
    // "vim: /usr/bin/vim.basic", "libc6:amd64, libc6:i386: /usr/share/x", and
    // "diversion by …" lines, which name no owner.
    for (std::string_view line : splitLines(output)) {
        const std::string suffix = ": " + std::string(path);
        if (!line.ends_with(suffix) || line.starts_with("diversion ")) continue;
        Names owners;
        for (std::string_view owner : splitNonEmpty(line.substr(0, line.size() - suffix.size()), ',')) {
            owner = trimmedView(owner);
            if (!owner.empty()) owners.emplace_back(owner);
        }
        return owners;
    }
    return {};
}

std::expected<DebianRemovalPlan, Outcome> plan(const Ask& ask, const Tools& tools, const std::string& package,
                                               const std::string& program, const ToolStep& words) {
    DebianRemovalPlan plan;
    // What is auto-removable already goes with no app.
    const auto before = simulated(ask, tools, words, {"autoremove"});
    if (!before) return std::unexpected(before.error());
    const auto withAutoremove = simulated(ask, tools, words, {"remove", "--autoremove", package});
    if (!withAutoremove) return std::unexpected(withAutoremove.error());
    const auto ownEntry = std::ranges::find_if(*withAutoremove, [&](const std::string& name) {
        return name == package || bareName(name) == package;
    });
    // Not installed: nothing goes.
    if (ownEntry == withAutoremove->end()) return plan;
    plan.packages.push_back(*ownEntry);
    plan.ownCount = 1;

    Names taken;  // what removing the package alone takes besides it
    Names going;  // what is left needed by nothing once those go
    for (const auto& name : *withAutoremove) {
        if (name != *ownEntry && !holds(*before, name)) going.push_back(name);
    }
    if (!going.empty()) {
        const auto alone = simulated(ask, tools, words, {"remove", package});
        if (!alone) return std::unexpected(alone.error());
        for (const auto& name : *alone) {
            if (name != *ownEntry) taken.push_back(name);
        }
        std::erase_if(going, [&](const std::string& name) { return holds(taken, name); });
    }
    if (!taken.empty()) {
        if (auto owner = programOwner(ask, tools, program, taken)) {
            plan.packages.push_back(*owner);
            plan.ownCount = 2;
            std::erase(taken, *owner);
        }
        if (!taken.empty()) {
            plan.others = std::move(taken);
            return plan;
        }
    }
    std::ranges::sort(going);
    plan.packages.insert(plan.packages.end(), going.begin(), going.end());
    return plan;
}

std::map<std::string, std::int64_t> statedBytes(std::string_view output, const Names& packages) {
    std::vector<std::pair<std::string, std::int64_t>> lines;
    for (std::string_view line : splitLines(output)) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const auto kib = wholeNumber<std::int64_t>(trimmedView(line.substr(tab + 1)));
        if (!kib || *kib < 0) continue;
        lines.emplace_back(std::string(trimmedView(line.substr(0, tab))), *kib * 1024);
    }
    std::map<std::string, std::int64_t> sizes;
    for (const auto& name : packages) {
        std::vector<std::int64_t> matches;
        for (const auto& [listed, bytes] : lines) {
            if (listed == name) {
                matches = {bytes};
                break;
            }
            // A bare name is its package's line that no qualified name takes.
            if (name.find(':') == std::string::npos && bareName(listed) == name && !holds(packages, listed))
                matches.push_back(bytes);
        }
        if (matches.size() == 1) sizes[name] = matches.front();
    }
    return sizes;
}

std::expected<std::map<std::string, std::int64_t>, Outcome> packageBytes(const Ask& ask, const Tools& tools,
                                                                         const Names& packages,
                                                                         const ToolStep& words) {
    if (packages.empty()) return std::map<std::string, std::int64_t>{};
    if (tools.dpkgQuery.empty()) return std::unexpected(Outcome::missing("the package tool dpkg-query"));
    Names arguments{"-W", "-f", "${binary:Package}\t${Installed-Size}\n"};
    arguments.insert(arguments.end(), packages.begin(), packages.end());
    const ShellResult result = ask(tools.dpkgQuery, arguments, tools.seconds);
    // dpkg-query exits 1 when it knows some of them not, and lists the rest.
    if (result.exit != 1 || result.out.empty()) {
        Outcome ended = classifyEnding(words, result);
        if (!ended.isDone()) return std::unexpected(std::move(ended));
    }
    return statedBytes(result.out, packages);
}

std::expected<std::int64_t, Outcome> removalFreedBytes(const Ask& ask, const Tools& tools, const Names& packages,
                                                       const ToolStep& words) {
    if (packages.empty()) return 0;
    if (tools.env.empty()) return std::unexpected(Outcome::missing("the program env"));
    Names arguments{"LC_ALL=C", tools.aptGet, "--print-uris", "remove"};
    arguments.insert(arguments.end(), packages.begin(), packages.end());
    const ShellResult sizing = ask(tools.env, arguments, tools.seconds);
    Outcome ended = classifyEnding(words, sizing);
    if (!ended.isDone()) return std::unexpected(std::move(ended));
    return freedBytes(sizing.out).value_or(0);
}

}  // namespace vantry::DebianRemovalPlanning
