/*
 * Stands in for the tools service in page tests: each override appends one string to a shared list
 * and does nothing else, so no command runs and no state object changes. A test acts on a page,
 * then compares the list with the lines it expects, which checks the calls, their arguments and
 * their order together. The wording of these strings is therefore a contract with the tests.
 */
#pragma once

#include "developer/services/ToolsServicing.h"

#include <string>
#include <vector>

namespace vantry::test {

// A tools service that only writes down what the pages asked of it, one
// line per call ("open ~/.zshrc", "installGlobal npm eslint").
class RecordingTools final : public ToolsServicing {
public:
    void openInEditor(const std::string& path) override { calls.push_back("open " + path); }
    // Path and line are joined with a colon, so ("a.txt", 3) records "open a.txt:3". The verb is
    // the same as for openInEditor.
    void openInEditorAtLine(const std::string& path, long line) override {
        calls.push_back("open " + path + ":" + std::to_string(line));
    }
    void refreshBrew() override { calls.push_back("refreshBrew"); }
    void searchBrew(const std::string& query) override { calls.push_back("searchBrew " + query); }
    // The cask flag shows only as an extra word: "installBrew cask firefox" against "installBrew
    // wget".
    void installBrew(const std::string& name, bool cask) override {
        calls.push_back(std::string("installBrew ") + (cask ? "cask " : "") + name);
    }
    // Items are recorded by id alone, so an item with id "formula:jq" gives "uninstallBrew
    // formula:jq"; its other fields leave no trace.
    void uninstallBrew(const BrewItem& item) override { calls.push_back("uninstallBrew " + item.id); }
    void upgradeBrew(const BrewItem& item) override { calls.push_back("upgradeBrew " + item.id); }
    void upgradeAllBrew() override { calls.push_back("upgradeAllBrew"); }
    void installGlobal(const std::string& manager, const std::string& name) override {
        calls.push_back("installGlobal " + manager + " " + name);
    }
    void checkGlobalUpdates() override { calls.push_back("checkGlobalUpdates"); }
    void upgradeGlobal(const GlobalPackage& package) override { calls.push_back("upgradeGlobal " + package.id); }
    void uninstallGlobal(const GlobalPackage& package) override { calls.push_back("uninstallGlobal " + package.id); }
    void installVersion(const std::string& manager, const std::string& version) override {
        calls.push_back("installVersion " + manager + " " + version);
    }
    void loadToolPackages(const std::string& toolchain) override { calls.push_back("loadToolPackages " + toolchain); }
    // The word "permanent" comes before the id when the flag is set; without it the line is just
    // the verb and the id.
    void removeToolPackage(const ToolPackage& package, bool permanent) override {
        calls.push_back(std::string("removeToolPackage ") + (permanent ? "permanent " : "") + package.id);
    }
    void upgradeToolPackage(const ToolPackage& package) override { calls.push_back("upgradeToolPackage " + package.id); }
    void refreshContainers() override { calls.push_back("refreshContainers"); }
    void removeImage(const ContainerImage& image) override { calls.push_back("removeImage " + image.id); }
    void removeContainer(const ContainerInstance& container) override { calls.push_back("removeContainer " + container.id); }
    void toggleContainer(const ContainerInstance& container) override { calls.push_back("toggleContainer " + container.id); }
    void pruneDocker() override { calls.push_back("pruneDocker"); }

    // Public so that tests can read and empty it. It grows until a test clears it.
    std::vector<std::string> calls;
};

}  // namespace vantry::test
