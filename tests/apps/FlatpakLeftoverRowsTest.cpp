// A flatpak installed for the user, with its sandbox ~/.var/app/<id> (its
// settings, data and cache): the uninstall takes the sandbox only when the
// user ticked it, the leftovers of the app once gone take it when picked,
// and every other removal refuses it whole by every spelling. The flatpak
// is a stand-in program that keeps its installations in a folder of the
// test's, as flatpak keeps them; the home is the test program's own.
#include "apps/AppRemoval.h"
#include "apps/UninstallFixtures.h"
#include "disk/DiskRemover.h"
#include "files/DeletionGuard.h"
#include "model/AuditLog.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "removal/DisposalFunnel.h"
#include "support/FileContents.h"
#include "support/RowHome.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace vantry {
namespace flatpakLeftoverRowsTest {
namespace {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;

void write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << bytes;
}

// What the user keeps in the sandbox, by path below it, as written.
const std::map<std::string, std::string> kSandboxFiles{
    {"config/settings.ini", "[Window]\nwidth=900\n"},
    {"data/notes.db", std::string(3000, 'n')},
    {"cache/blob", std::string(4096, 'c')},
};

class FlatpakLeftoverRowsTest : public ::testing::Test {
protected:
    FlatpakLeftoverRowsTest() {
        id = "org.example.Tiny" + std::to_string(::getpid()) + "x" + std::to_string(counter++);
        sandbox = home + "/.var/app/" + id;
        entry = home + "/.local/share/flatpak/exports/share/applications/" + id + ".desktop";
        for (const auto& [relative, bytes] : kSandboxFiles) write(sandbox + "/" + relative, bytes);
        install();
        // `flatpak uninstall --user --noninteractive <id>` and `flatpak info --user <id>`.
        flatpak = temp.write("bin/flatpak",
                             "#!/bin/sh\n"
                             "state='" + temp / "installed" + "'\n"
                             "case \"$1\" in\n"
                             "  uninstall) rm -f \"$state/$4\" '" + entry + "'; exit 0 ;;\n"
                             "  info) test -e \"$state/$3\" ;;\n"
                             "  *) exit 2 ;;\n"
                             "esac\n");
        ::chmod(flatpak.c_str(), 0755);
    }
    ~FlatpakLeftoverRowsTest() override {
        std::error_code ignored;
        fs::remove_all(sandbox, ignored);
        fs::remove(entry, ignored);
        fs::remove(home + "/apps", ignored);
    }

    void install() {
        temp.write("installed/" + id, "");
        write(entry, "[Desktop Entry]\nType=Application\nName=Tiny\nExec=tiny\n");
    }
    InstalledApp app() const {
        InstalledApp made = test::installedApp(entry, 8192);
        made.owner = AppOwner::flatpakUser;
        made.package = id;
        made.bundleId = id;
        return made;
    }
    AppRemovalTools tools() const {
        auto made = AppRemovalTools::standard(std::make_shared<SystemCommandRunner>(),
                                              [](const std::string&, double) { return true; });
        OwnerRemoval::Tools owners;
        owners.flatpak = flatpak;
        made.owners = owners;
        return made;
    }
    // "" when every file of the sandbox is there with its bytes.
    std::string sandboxChanges() const {
        std::string changed;
        for (const auto& [relative, bytes] : kSandboxFiles) {
            if (test::contentsOf(sandbox + "/" + relative) != bytes) changed += relative + " changed or went\n";
        }
        return changed;
    }
    // The sandbox lies in the home's Trash under its own name, with its info.
    std::string inTheTrash() const {
        const std::string trash = home + "/.local/share/Trash";
        std::string missing;
        for (const auto& [relative, bytes] : kSandboxFiles) {
            if (test::contentsOf(trash + "/files/" + id + "/" + relative) != bytes) missing += relative + " is not in the Trash\n";
        }
        const std::string info = test::contentsOf(trash + "/info/" + id + ".trashinfo");
        if (info.find("Path=" + sandbox) == std::string::npos) missing += "no info file names " + sandbox + "\n";
        return missing;
    }
    bool installed() const { return test::present(temp / ("installed/" + id)); }

    static inline int counter = 0;
    test::TempFolder temp;
    const std::string home = Places::current().home();
    std::string id;
    std::string sandbox;
    std::string entry;
    std::string flatpak;
};

TEST_F(FlatpakLeftoverRowsTest, TheUninstallTakesTheSandboxOnlyWhenTheUserTickedIt) {
    // Unticked: the app goes, its sandbox stays byte for byte.
    const auto kept = AppRemoval::disposeAppFiles(app(), {}, false, tools());
    EXPECT_TRUE(kept.removedBundle) << kept.problem.value_or("");
    EXPECT_FALSE(installed()) << "flatpak was asked to uninstall it";
    EXPECT_EQ(sandboxChanges(), "");

    // Installed again, and this time the sandbox ticked: it goes to the Trash whole.
    install();
    const auto taken = AppRemoval::disposeAppFiles(app(), {sandbox}, false, tools());
    EXPECT_TRUE(taken.removedBundle) << taken.problem.value_or("");
    EXPECT_TRUE(taken.refused.empty());
    EXPECT_EQ(taken.removedFiles, 1);
    EXPECT_FALSE(test::present(sandbox));
    EXPECT_EQ(inTheTrash(), "");
}

TEST_F(FlatpakLeftoverRowsTest, ThePickedLeftoversOfTheRemovedAppTakeIt) {
    AuditLog audit(temp / "audit.jsonl");
    const auto scope = DeletionGuard::defaultScope(home);
    // The same paths reclaimed as a finding are refused, and nothing moves.
    const auto asFinding = DiskRemover::reclaim({sandbox}, "Tiny", audit, false, scope);
    EXPECT_TRUE(std::holds_alternative<ReclaimOutcome::Failed>(asFinding.status));
    EXPECT_EQ(sandboxChanges(), "");
    const auto picked = DiskRemover::reclaim({sandbox}, "Tiny (leftovers)", audit, false, scope,
                                             Funnel::Provenance::appLeftover);
    EXPECT_TRUE(std::holds_alternative<ReclaimOutcome::Freed>(picked.status));
    EXPECT_FALSE(test::present(sandbox));
    EXPECT_EQ(inTheTrash(), "");
}

// Whoever else chose it, by whatever spelling, for good or to the Trash:
// refused whole. What lies inside it is judged as anything else.
TEST_F(FlatpakLeftoverRowsTest, EveryOtherRemovalRefusesTheSandboxWhole) {
    ASSERT_EQ(::symlink((home + "/.var/app").c_str(), (home + "/apps").c_str()), 0);
    const std::vector<std::string> spellings{sandbox, sandbox + "/", "~/.var/app/" + id, home + "/apps/" + id,
                                             home + "/.var/app/./" + id};
    const auto& context = Funnel::processContext();
    for (const auto provenance : {Funnel::Provenance::handNavigated, Funnel::Provenance::vantryFinding,
                                  Funnel::Provenance::chosenOnDiskPage, Funnel::Provenance::yourFilesFinding}) {
        for (const auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
            for (const auto& spelling : spellings) {
                const auto request = test::requestFor(spelling, lane, provenance, true);
                const auto disposal = Funnel::dispose(request, context);
                EXPECT_TRUE(disposal.refusal()) << spelling << " by provenance " << static_cast<int>(provenance);
            }
        }
    }
    const auto onTheDiskPage = test::deleteOnTheDiskPage({sandbox}, Places::current());
    EXPECT_EQ(onTheDiskPage.removed, 0);
    EXPECT_EQ(sandboxChanges(), "");

    // Its cache, a finding of the look, may go.
    const auto cache = Funnel::dispose(test::requestFor(sandbox + "/cache", CleanDisposal::permanent,
                                                        Funnel::Provenance::vantryFinding, true),
                                       context);
    EXPECT_TRUE(cache.removed());
    EXPECT_FALSE(test::present(sandbox + "/cache"));
    EXPECT_EQ(test::contentsOf(sandbox + "/data/notes.db"), kSandboxFiles.at("data/notes.db"));
}

}  // namespace
}  // namespace flatpakLeftoverRowsTest
}  // namespace vantry
