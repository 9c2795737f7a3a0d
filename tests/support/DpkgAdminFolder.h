#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace vantry::test {

// A dpkg admin folder of made-up packages, changed the way dpkg changes
// it: each list file and the status file are written beside and renamed
// into place.
class DpkgAdminFolder {
public:
    struct Package {
        std::string name;
        std::string version = "1.0";
        std::string installedSize = "100";
        std::string maintainer = "Jane Doe <jane@example.org>";
        std::vector<std::string> files;
        std::string architecture;  // "" for a list named without one
        std::string status = "install ok installed";
    };

    explicit DpkgAdminFolder(std::string folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_ + "/info");
        writeStatus();
    }

    const std::string& path() const { return folder_; }

    void install(const Package& package) {
        std::string list = "/.\n";
        for (const auto& file : package.files) list += file + "\n";
        replace("info/" + listName(package), list);
        packages_[listName(package)] = package;
        writeStatus();
    }
    void remove(const Package& package) {
        std::filesystem::remove(folder_ + "/info/" + listName(package));
        packages_.erase(listName(package));
        writeStatus();
    }
    static std::string listName(const Package& package) {
        return package.name + (package.architecture.empty() ? "" : ":" + package.architecture) + ".list";
    }

private:
    void replace(const std::string& relative, const std::string& text) {
        const std::string target = folder_ + "/" + relative;
        std::ofstream(target + "-new") << text;
        std::rename((target + "-new").c_str(), target.c_str());
    }
    void writeStatus() {
        std::string status;
        for (const auto& [list, package] : packages_) {
            status += "Package: " + package.name + "\nStatus: " + package.status + "\nPriority: optional\n";
            status += "Installed-Size: " + package.installedSize + "\nMaintainer: " + package.maintainer + "\n";
            if (!package.architecture.empty()) status += "Architecture: " + package.architecture + "\n";
            status += "Version: " + package.version + "\nDescription: a package\n more of it\n .\n the end\n\n";
        }
        replace("status", status);
    }

    std::string folder_;
    std::map<std::string, Package> packages_;
};

}  // namespace vantry::test
