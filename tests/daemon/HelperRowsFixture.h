#pragma once

#include "DaemonHarness.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What the helper's rows share: a daemon's system root in a temporary folder,
// requests named by system paths ("/Library/Caches/x"), and the caller's
// password database (the test's own user in /home/caller, user 4242 in
// /home/other).
namespace vantry::test::helperRows {

class RootFiles {
public:
    explicit RootFiles(TempFolder& folder) : folder_(folder) {}

    std::string make(const std::string& systemPath) { return folder_.mkdir("root" + systemPath); }
    std::string file(const std::string& systemPath, const std::string& contents = "x") {
        return folder_.write("root" + systemPath, contents);
    }
    std::string link(const std::string& systemPath, const std::string& target) {
        return folder_.symlink("root" + systemPath, target);
    }
    std::string real(const std::string& systemPath) const { return folder_ / ("root" + systemPath); }
    // Present as itself, a link not followed.
    bool exists(const std::string& systemPath) const {
        struct stat facts {};
        return ::lstat(real(systemPath).c_str(), &facts) == 0;
    }
    void writePasswd() {
        file("/etc/passwd", "caller:x:" + std::to_string(::geteuid()) + ":0::/home/caller:/bin/sh\n" +
                                "other:x:4242:4242::/home/other:/bin/sh\n");
    }

private:
    TempFolder& folder_;
};

// Every file below a folder with its bytes (links as "-> target"), so a
// comparison before and after shows anything removed or changed.
inline std::map<std::string, std::string> treeOf(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string relative = fs::relative(it->path(), folder).string();
        if (it->is_symlink()) {
            found[relative] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            found[relative] = readFile(it->path().string());
        } else {
            found[relative] = "/";
        }
    }
    return found;
}

// One removal request; its records by path ("" answers: no reply).
inline std::map<std::string, nlohmann::json> removeByPath(ProbeClient& client, DaemonOperation operation,
                                                          const std::vector<std::string>& paths,
                                                          std::optional<bool> permanent = {}) {
    nlohmann::json args{{"paths", paths}};
    if (permanent) args["permanent"] = *permanent;
    std::map<std::string, nlohmann::json> records;
    auto reply = client.call(operation, args);
    if (!reply || !(*reply)["data"].is_array()) return records;
    for (const auto& record : (*reply)["data"]) records[record.value("path", "")] = record;
    return records;
}

// Refused: not removed, with a problem the user can read.
inline bool refusedWithWords(const nlohmann::json& record) {
    return record.is_object() && record.value("removed", true) == false &&
           !record.value("problem", std::string()).empty();
}

inline bool removedWithoutProblem(const nlohmann::json& record) {
    return record.is_object() && record.value("removed", false) == true && !record.contains("problem");
}

}  // namespace vantry::test::helperRows
