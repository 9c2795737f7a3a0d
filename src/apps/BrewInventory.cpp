/*
 * Builds one list of Homebrew packages by joining three command outputs: the JSON of outdated
 * packages and the plain listings of formulae and casks. The outdated map must be ready first,
 * since each listing line is looked up in it while it is parsed. The parsing functions work on
 * text alone; only listBrewItems runs commands.
 */
#include "apps/BrewInventory.h"

#include "base/Text.h"
#include "processes/CommandPresence.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace vantry::AppsScanner {

std::map<std::string, std::string> parseBrewOutdated(const std::string& json) {
    std::map<std::string, std::string> latest;
    // With exceptions turned off, malformed output yields a discarded document and thus an empty
    // map, so packages are still listed, just not as outdated.
    auto document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return latest;
    for (const char* group : {"formulae", "casks"}) {
        auto found = document.find(group);
        if (found == document.end() || !found->is_array()) continue;
        for (const auto& element : *found) {
            if (!element.is_object() || element.empty()) continue;
            auto name = element.find("name");
            if (name == element.end() || !name->is_string()) continue;
            std::string version;
            // The first key holding a string wins. With neither, the package is still entered with
            // an empty version, because its presence in the map is what marks it outdated.
            for (const char* key : {"current_version", "current_formula_version"}) {
                auto value = element.find(key);
                if (value != element.end() && value->is_string()) {
                    version = value->get<std::string>();
                    break;
                }
            }
            latest[name->get<std::string>()] = std::move(version);
        }
    }
    return latest;
}

std::optional<BrewItem> parseBrewLine(const std::string& line, bool isCask,
                                      const std::map<std::string, std::string>& outdated) {
    // Split at spaces at most once, dropping empty parts.
    std::string_view text = line;
    auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    auto space = text.find(' ');
    // "wget 1.0 1.1" gives the name "wget" and the version "1.0 1.1". Without a space the whole
    // text is the name and the version stays empty.
    std::string name(text.substr(0, space));
    std::string version;
    if (space != std::string_view::npos) version = trimmed(text.substr(space + 1), " \t");

    BrewItem item;
    // The prefix keeps a formula and a cask of the same name apart, as "formula:x" and "cask:x".
    item.id = std::string(isCask ? "cask" : "formula") + ":" + name;
    item.name = name;
    item.version = version;
    item.isCask = isCask;
    auto found = outdated.find(name);
    item.outdated = found != outdated.end();
    item.latest = item.outdated ? found->second : version;
    return item;
}

std::vector<BrewItem> parseBrewListing(const std::string& output, bool isCask,
                                       const std::map<std::string, std::string>& outdated) {
    std::vector<BrewItem> items;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        if (auto item = parseBrewLine(line, isCask, outdated)) items.push_back(std::move(*item));
    }
    return items;
}

std::vector<BrewItem> listBrewItems(CommandRunner& runner) {
    const std::string brew = locateCommand(runner, "brew");
    if (!brew.starts_with('/')) return {};
    const auto outdated = parseBrewOutdated(runner.runToRead(brew, {"outdated", "--json=v2"}, 120.0).out);
    auto items = parseBrewListing(runner.runToRead(brew, {"list", "--formula", "--versions"}, 120.0).out, false, outdated);
    auto casks = parseBrewListing(runner.runToRead(brew, {"list", "--cask", "--versions"}, 120.0).out, true, outdated);
    items.insert(items.end(), std::make_move_iterator(casks.begin()), std::make_move_iterator(casks.end()));
    // Stability keeps formulae ahead of casks, and each listing's own order, wherever precedes
    // ranks two items equally.
    std::stable_sort(items.begin(), items.end(), &BrewItem::precedes);
    return items;
}

}  // namespace vantry::AppsScanner
