// A flatpak removal stopped part way, on flatpak's own layout in a home of
// the test's own: a stand-in flatpak whose uninstall takes the app's ref and
// its files/ folder and is then killed, as flatpak can be, and whose info
// lists the app while its deploy is still active. What the result says is
// built here from the deploy folder as du measures it, never from the code
// that says it; the app's size on its page is read again, of what is left.
#include "apps/AppLedgerStore.h"
#include "apps/AppRemoval.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/OwnerRemoval.h"
#include "apps/UninstallFixtures.h"
#include "apps/UninstallReviewWording.h"
#include "apps/UninstallRun.h"
#include "base/Text.h"
#include "model/AuditLog.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

namespace vantry {
namespace flatpakReadBackTest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kID = "org.vantry_fixture.Tnine";
constexpr const char* kCommit = "9f3a1c0d2b4e6f8a0c1e3d5f7b9a2c4e6d8f0a1b3c5e7d9f1a3b5c7d9e1f3a5b";

// The user's installation, laid out as flatpak lays one out: the ref in the
// repo, the deploy folder with its metadata and files/, `active` and
// `current` pointing at it, and the exported desktop entry.
struct Installation {
    explicit Installation(const std::string& root) : root(root) {
        deploy = root + "/app/" + kID + "/x86_64/stable/" + kCommit;
        fs::create_directories(deploy + "/files/bin");
        fs::create_directories(deploy + "/export/share/applications");
        fs::create_directories(root + "/repo/refs/remotes/fixture/app/" + std::string(kID) + "/x86_64");
        std::ofstream(root + "/repo/refs/remotes/fixture/app/" + std::string(kID) + "/x86_64/stable") << kCommit << "\n";
        std::ofstream(deploy + "/metadata") << "[Application]\nname=" << kID << "\nruntime=org.fixture.Platform\n";
        std::ofstream(deploy + "/files/bin/tnine") << std::string(300'000, 't');
        std::ofstream(deploy + "/export/share/applications/" + std::string(kID) + ".desktop")
            << "[Desktop Entry]\nType=Application\nName=Tnine Fixture\nExec=tnine\n";
        fs::create_symlink(kCommit, root + "/app/" + kID + "/x86_64/stable/active");
        fs::create_symlink("x86_64/stable", root + "/app/" + kID + "/current");
        fs::create_directories(root + "/exports/share/applications");
        entry = root + "/exports/share/applications/" + std::string(kID) + ".desktop";
        fs::create_symlink(deploy + "/export/share/applications/" + std::string(kID) + ".desktop", entry);
    }
    std::string root;
    std::string deploy;
    std::string entry;
};

// What the stand-in does: `info` lists the app while its deploy is active;
// `uninstall` takes the ref and files/, then is killed by a signal.
std::string standIn(const std::string& root) {
    const std::string app = root + "/app/" + kID;
    return "#!/bin/sh\n"
           "case \"$1\" in\n"
           "  info)\n"
           "    if [ -e '" + app + "/x86_64/stable/active/metadata' ]; then\n"
           "      printf 'Tnine Fixture\\n\\n          ID: " + kID + "\\n         Ref: app/" + kID +
           "/x86_64/stable\\n      Commit: " + kCommit + "\\n'; exit 0\n"
           "    fi\n"
           "    echo 'error: " + kID + "/*unspecified*/*unspecified* not installed' >&2; exit 1 ;;\n"
           "  uninstall)\n"
           "    rm -f '" + root + "/repo/refs/remotes/fixture/app/" + kID + "/x86_64/stable'\n"
           "    rm -rf '" + app + "/x86_64/stable/" + kCommit + "/files'\n"
           "    kill -KILL $$ ;;\n"
           "esac\n"
           "exit 1\n";
}

// du's own figure for what is left in the deploy folder, in bytes.
std::int64_t duBytes(const std::string& folder) {
    const ShellResult du = runCommand("/usr/bin/du", {"-s", "--block-size=1", folder}, 30.0);
    return du.succeeded() ? std::stoll(du.out.substr(0, du.out.find('\t'))) : -1;
}

TEST(FlatpakReadBackTest, AnUninstallKilledPartWayIsPartlyRemovedWithWhatIsLeft) {
    if (::access("/usr/bin/du", X_OK) != 0) GTEST_SKIP() << "du is not installed here";
    test::TempFolder temp;
    const std::string data = temp.mkdir("home/.local/share");
    test::ScopedEnv dataHome("XDG_DATA_HOME", data);
    test::ScopedEnv userDir("FLATPAK_USER_DIR", data + "/flatpak");
    Installation installation(data + "/flatpak");
    const std::string bin = temp.mkdir("bin");
    {
        std::ofstream(bin + "/flatpak") << standIn(installation.root);
        ::chmod((bin + "/flatpak").c_str(), 0755);
    }
    const char* path = std::getenv("PATH");
    test::ScopedEnv searchPath("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));

    InstalledApp app = test::installedApp(installation.entry, 4'000'000);
    app.name = "Tnine Fixture";
    app.owner = AppOwner::flatpakUser;
    app.package = kID;
    app.contentPath = installation.deploy;

    test::TempFolder inside;
    test::AppsServiceHarness harness{inside};
    test::removeForReal(harness, inside);
    ASSERT_EQ(harness.parts.removal->owners->flatpak, bin + "/flatpak");
    harness.apps.setInstalled({app});
    harness.service().uninstallBatch({app}, {}, false, {}, {});
    ASSERT_TRUE(harness.waitFor([&] { return !harness.apps.uninstallRun().isRunning; }));
    const UninstallRun run = harness.apps.uninstallRun();

    // What flatpak's layout holds now, read here.
    ASSERT_TRUE(fs::is_directory(installation.deploy)) << "the deploy folder stays";
    ASSERT_FALSE(fs::exists(installation.deploy + "/files")) << "its files/ went";
    const std::int64_t left = duBytes(installation.deploy);
    ASSERT_GT(left, 0);

    const UninstallStage& row = run.stages.at(app.id);
    EXPECT_EQ(row.kind, UninstallStage::Kind::failed) << "not counted as uninstalled";
    const std::regex said("^flatpak was stopped, and org\\.vantry_fixture\\.Tnine was only partly removed: its files/ "
                          "folder is gone, ([0-9.]+) (bytes|kB|KB|MB) is left in its deploy folder, and flatpak still "
                          "lists it as installed\\.$");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(row.text, match, said)) << row.text;
    const double unit = match[2] == "kB" || match[2] == "KB" ? 1e3 : match[2] == "MB" ? 1e6 : 1;
    // The figure as written is du's to its last digit (binary or decimal thousands).
    EXPECT_NEAR(std::stod(match[1]) * unit, static_cast<double>(left), 0.05 * static_cast<double>(left) + unit)
        << "du says " << left << " bytes";
    EXPECT_NE(UninstallWording::resultSubtitle(run), "Nothing was removed");
    EXPECT_EQ(UninstallWording::resultCaption(run), "Tnine Fixture was only partly removed.");

    // Still listed, its size read anew: what is left, as du counts it.
    ASSERT_TRUE(harness.waitFor([&] {
        const auto& listed = harness.apps.installed();
        return !listed.empty() && listed.front().appBytes != 4'000'000;
    })) << "the app's size was not read again";
    // Read by the Installed list's own measure of an app (its files; du also
    // counts the folders' own blocks): no more than what du finds left.
    const std::int64_t read = harness.apps.installed().front().appBytes;
    EXPECT_GT(read, 0);
    EXPECT_LE(read, left);
    harness.release();
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace flatpakReadBackTest
}  // namespace vantry
