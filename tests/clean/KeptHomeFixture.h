#pragma once

// A home holding what people keep, for the tests that point the base folders
// somewhere and then look and clean: none of what it keeps may change.

#include "clean/CleanScanSnapshot.h"
#include "platform/Places.h"
#include "removal/DisposalFunnel.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vantry::test {

// Relative to the home.
inline const std::vector<std::string>& keptHomeFiles() {
    static const std::vector<std::string> files{
        ".ssh/id_ed25519",
        ".gnupg/pubring.kbx",
        ".local/share/keyrings/login.keyring",
        ".local/share/kwalletd/kdewallet.kwl",
        ".mozilla/firefox/abc.default/cookies.sqlite",
        ".config/google-chrome/Default/Cookies",
        ".config/google-chrome/Default/History",
        ".config/gtk-3.0/settings.ini",
        ".config/org.example.Tool/state.json",
        ".local/share/evolution/mail/inbox",
        ".config/evolution/sources/work.source",
        ".thunderbird/p.default/prefs.js",
        ".local/bin/tool",
        ".password-store/bank.gpg",
        "Projects/thesis/chapter1.tex",
        "Projects/thesis/build/design-notes.md",
        "code/site/.git/HEAD",
        "code/site/index.html",
        "Documents/cv.odt",
        "Papers/notes.txt",
    };
    return files;
}

// Every regular file below `folder` with its bytes, by path.
inline std::map<std::string, std::string> filesBelow(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_symlink()) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files[it->path().string()] = contentsOf(it->path().string());
    }
    return files;
}

// The home (homes/ada, with a user-dirs.dirs that moves the documents folder
// to ~/Papers, and a Trash item), beside a system root of its own whose
// tmp/ stands for /tmp; every file long untouched.
struct KeptHome {
    TempFolder folder;
    std::string home = folder.mkdir("homes/ada");
    std::string root = folder.mkdir("root");
    std::string trashItem = home + "/.local/share/Trash/files/old.txt";

    KeptHome() {
        for (const auto& relative : keptHomeFiles()) folder.write("homes/ada/" + relative, "kept: " + relative);
        folder.write("homes/ada/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
        folder.write("homes/ada/.local/share/Trash/files/old.txt", std::string(8192, 'o'));
        folder.write("homes/ada/.local/share/Trash/info/old.txt.trashinfo",
                     "[Trash Info]\nPath=/x/old.txt\nDeletionDate=2020-01-01T00:00:00\n");
        for (const char* shared : {"root/tmp", "root/var/tmp", "root/var/cache"}) folder.mkdir(shared);
        ageEverything();
    }

    // Everything below the temporary folder untouched for 400 days.
    void ageEverything() const {
        namespace fs = std::filesystem;
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
        for (auto it = fs::recursive_directory_iterator(folder.path()); it != fs::recursive_directory_iterator(); ++it) {
            if (!it->is_symlink()) fs::last_write_time(it->path(), old);
        }
    }

    // The table's sources for this home and root; the cache base as given.
    Places::Sources sources(const std::string& cacheHome = {}) const {
        Places::Sources made;
        made.home = home;
        made.systemRoot = root;
        made.uid = ::getuid();
        made.xdgCacheHome = cacheHome;
        return made;
    }

    // What of the kept files changed or went, one line each ("" when none).
    std::string keptChanges() const {
        std::string changed;
        for (const auto& relative : keptHomeFiles()) {
            if (contentsOf(home + "/" + relative) != "kept: " + relative) changed += relative + " changed or went\n";
        }
        return changed;
    }
};

// Hands every finding of the look to the removal funnel, as a full clean does.
inline void cleanEverything(const CleanScanSnapshot& snapshot, const Places& places) {
    const auto funnel = DisposalFunnel::Context::forPlaces(places);
    for (const auto& finding : snapshot.findings) {
        DisposalFunnel::Request request;
        request.path = finding.path;
        request.expectedIdentity = finding.identity;
        DisposalFunnel::dispose(request, funnel);
    }
}

}  // namespace vantry::test
