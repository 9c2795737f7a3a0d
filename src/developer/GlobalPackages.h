#pragma once

#include "developer/ToolCommands.h"
#include "model/GlobalPackage.h"
#include "platform/CommandRunner.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Where a command is on the runner's search path, "" when it is absent.
using LocateTool = std::function<std::string(std::string_view name)>;

namespace GlobalPackages {

// The packages npm, pnpm, yarn and bun installed globally, asked of each
// manager that is present (120 s each, standard output only), sorted by
// lower-cased name with equal names in manager order. npm, corepack and
// pnpm themselves are left out of npm's and pnpm's lists. A package whose
// name is not a plain package name is listed without an uninstall.
// Blocking; never throws.
std::vector<GlobalPackage> list(CommandRunner& runner, const LocateTool& locate);

// The packages of an `ls -g --depth=0 --json` answer (an array stands for
// its first element), appended; nothing from text that is not JSON.
void readJSON(const std::string& output, const std::string& manager, std::vector<GlobalPackage>& into);
// `yarn global list` lines: the first quoted text, split at its last "@".
void readYarn(const std::string& output, std::vector<GlobalPackage>& into);
// `bun pm ls -g` tree lines: the tree drawing dropped, split at the last "@".
void readBun(const std::string& output, std::vector<GlobalPackage>& into);
// By lower-cased name (plain byte order), stable.
void sort(std::vector<GlobalPackage>& packages);

// Package name -> newest version, from npm's then pnpm's outdated JSON
// (pnpm's answer wins for a name both give).
std::map<std::string, std::string> latestVersions(CommandRunner& runner, const LocateTool& locate);
// The members of one outdated answer with a text "latest" (pnpm: else
// "latestManifest"."version"), merged into the map.
void readOutdated(const std::string& output, bool manifestFallback, std::map<std::string, std::string>& into);

// The line that updates one package with its own manager.
ToolCommand upgradeCommand(const GlobalPackage& package);

}  // namespace GlobalPackages

}  // namespace vantry
