#pragma once

#include "model/BrewItem.h"
#include "platform/CommandRunner.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry::AppsScanner {

// Package name -> the version Homebrew would upgrade to, from
// `brew outdated --json=v2` ("formulae" and "casks", one map for both).
std::map<std::string, std::string> parseBrewOutdated(const std::string& json);

// Everything Homebrew installed, formulae then casks, outdated first (a
// stable sort by `BrewItem::precedes`). Without brew on the search path
// nothing at all is run; failing runs only shrink the list.
std::vector<BrewItem> listBrewItems(CommandRunner& runner);

// The items of one `brew list --versions` output, in output order.
std::vector<BrewItem> parseBrewListing(const std::string& output, bool isCask,
                                       const std::map<std::string, std::string>& outdated);

// One listing line ("name 1.0 1.1"): name, then the rest as the version.
std::optional<BrewItem> parseBrewLine(const std::string& line, bool isCask,
                                      const std::map<std::string, std::string>& outdated);

}  // namespace vantry::AppsScanner
