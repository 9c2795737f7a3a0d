// The callers that hand the removal a path without the look's identity (an
// app's uninstall and its leftovers, a developer tool's removal), each
// through its own code and the machine's own funnel and guard, over the
// sandbox's home: ~/.cache/app/sub/file and ~/Documents/sub/file, and after
// the look ~/.cache/app replaced by a link to ~/Documents. Nothing of the
// documents goes, for good or to the Trash.
#include "apps/AppRemoval.h"
#include "base/services/BackgroundLane.h"
#include "developer/services/ToolsService.h"
#include "developer/services/ToolsState.h"
#include "model/AuditLog.h"
#include "platform/Places.h"
#include "support/FakeCommandRunner.h"
#include "support/FileContents.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThreadPool>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace swapWithoutIdentityTest {
namespace {

namespace fs = std::filesystem;

bool present(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

void write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << bytes;
}

// What a caller told the user of its removal.
struct Said {
    bool went = false;
    bool refused = false;  // named the item as refused, or said it could not remove it
};

// One way a caller removes the item.
struct Caller {
    const char* name;
    bool trashLane;
    std::function<Said(const std::string& item)> remove;
};

// The developer tools service as the app builds it: its own removal parts,
// only the reads after a removal and the toasts recorded.
class ToolsRun {
public:
    explicit ToolsRun(const std::string& home) {
        test::ensureApp();
        ToolsServiceParts parts;
        parts.tools = &state_;
        parts.home = home;
        parts.commands = std::make_shared<test::FakeCommandRunner>();
        parts.audit = &audit_;
        parts.findCommand = [](std::string_view) { return std::string(); };
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts_.push_back({text, style, std::move(icon)});
        };
        parts.rescanDevSpace = [] {};
        parts.listToolPackages = [](const std::string&) { return std::vector<ToolPackage>{}; };
        service_ = std::make_unique<ToolsService>(std::move(parts));
    }
    ~ToolsRun() {
        service_.reset();
        QThreadPool::globalInstance()->waitForDone();
        BackgroundLane::shared().userInitiatedPool().waitForDone();
        BackgroundLane::shared().utilityPool().waitForDone();
    }
    ToolsRun(const ToolsRun&) = delete;
    ToolsRun& operator=(const ToolsRun&) = delete;

    // Removes a package lying at the path the way its kind is removed: a
    // reversible one through the Disk side's reclaim, another for good.
    Said remove(const std::string& path, bool reversible, bool permanent,
                std::optional<FileIdentity> seen = std::nullopt) {
        ToolPackage package;
        package.id = path;
        package.name = "swapped";
        package.path = path;
        package.reversible = reversible;
        package.identity = seen;
        QSignalSpy done(service_.get(), &ToolsService::actionFinished);
        service_->removeToolPackage(package, permanent);
        if (done.count() == 0 && !done.wait(10000)) {
            ADD_FAILURE() << "the removal never finished";
            return {};
        }
        if (toasts_.size() != 1) return {};
        return {toasts_.front().style == ToastStyle::success, toasts_.front().text == "Couldn't remove swapped"};
    }

private:
    test::TempFolder folder_;
    AuditLog audit_{folder_ / "audit.jsonl"};
    ToolsState state_;
    std::vector<test::RecordedToast> toasts_;
    std::unique_ptr<ToolsService> service_;
};

Said said(const AppDisposalOutcome& outcome, const std::string& item) {
    return {outcome.removedFiles > 0, std::find(outcome.refused.begin(), outcome.refused.end(), item) != outcome.refused.end()};
}

class SwapWithoutIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = Places::current().home();
        write(home + "/.cache/app/sub/file", "cache");
        write(home + "/Documents/sub/file", "document");
        write(home + "/Projects/sub/file", "project");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove(home + "/.cache/app", ignored);
        fs::remove_all(home + "/.cache/app.aside", ignored);
        fs::remove_all(home + "/.cache/app", ignored);
        for (const char* made : {"/Documents/sub", "/Projects", "/.local/share/Trash/files/file",
                                 "/.local/share/Trash/info/file.trashinfo"}) {
            fs::remove_all(home + made, ignored);
        }
    }

    // After the look: ~/.cache/app moved aside, a link to the folder in its place.
    void swapTo(const std::string& folder) {
        fs::rename(home + "/.cache/app", home + "/.cache/app.aside");
        fs::create_directory_symlink(home + "/" + folder, home + "/.cache/app");
    }

    std::vector<Caller> callers() const {
        AppRemovalTools tools = AppRemovalTools::standard(nullptr, nullptr);
        const std::string bundle = home + "/Applications/vantry-swap.app";
        auto uninstall = [tools, bundle](const std::string& item, bool permanent) {
            write(bundle + "/Contents/MacOS/tool", "tool");
            const auto app = InstalledApp("vantry-swap", "Swap", bundle, std::nullopt, "1", 4, 0, {}, std::nullopt,
                                          std::nullopt, false, false, "", false, std::nullopt);
            const auto outcome = AppRemoval::disposeAppFiles(app, {item}, permanent, tools);
            std::error_code ignored;
            fs::remove_all(bundle, ignored);
            return said(outcome, item);
        };
        auto leftovers = [tools](const std::string& item, bool permanent) {
            return said(AppRemoval::disposeLeftoverFiles({item}, permanent, tools), item);
        };
        const std::string where = home;
        auto tool = [where](const std::string& item, bool reversible, bool permanent) {
            ToolsRun run(where);
            return run.remove(item, reversible, permanent);
        };
        return {
            {"an app's uninstall, for good", false, [=](const std::string& i) { return uninstall(i, true); }},
            {"an app's uninstall, to the Trash", true, [=](const std::string& i) { return uninstall(i, false); }},
            {"an app's leftovers, for good", false, [=](const std::string& i) { return leftovers(i, true); }},
            {"an app's leftovers, to the Trash", true, [=](const std::string& i) { return leftovers(i, false); }},
            {"a reversible tool, for good", false, [=](const std::string& i) { return tool(i, true, true); }},
            {"a reversible tool, to the Trash", true, [=](const std::string& i) { return tool(i, true, false); }},
            {"a tool deleted for good", false, [=](const std::string& i) { return tool(i, false, true); }},
        };
    }

    std::string home;
};

// The row's setup, and the same swap into a folder no rule keeps (so only
// the link on the way can refuse it).
TEST_F(SwapWithoutIdentityTest, AnAncestorSwappedForALinkKeepsWhatItLeadsTo) {
    for (const char* folder : {"Documents", "Projects"}) {
        for (const auto& caller : callers()) {
            SCOPED_TRACE(std::string(caller.name) + ", the link to ~/" + folder);
            TearDown();
            SetUp();
            swapTo(folder);
            const std::string item = home + "/.cache/app/sub/file";
            const Said told = caller.remove(item);
            EXPECT_FALSE(told.went) << "said it went";
            EXPECT_TRUE(told.refused) << "the user does not read that it was refused";
            EXPECT_EQ(test::contentsOf(home + "/" + folder + "/sub/file"), folder == std::string("Documents")
                                                                                ? "document"
                                                                                : "project");
            EXPECT_FALSE(present(home + "/.local/share/Trash/files/file")) << "moved to the Trash";
            EXPECT_EQ(test::contentsOf(home + "/.cache/app.aside/sub/file"), "cache");
        }
    }
}

// Without the swap each caller takes the item, so the refusal above is the
// swap's and not the caller's.
TEST_F(SwapWithoutIdentityTest, WithoutTheSwapEachCallerTakesTheItem) {
    for (const auto& caller : callers()) {
        SCOPED_TRACE(caller.name);
        TearDown();
        SetUp();
        const std::string item = home + "/.cache/app/sub/file";
        const Said told = caller.remove(item);
        EXPECT_TRUE(told.went);
        EXPECT_FALSE(told.refused);
        EXPECT_FALSE(present(item));
        EXPECT_EQ(present(home + "/.local/share/Trash/files/file"), caller.trashLane);
        EXPECT_EQ(test::contentsOf(home + "/Documents/sub/file"), "document");
    }
}

// The callers that carry the look's reading of the item (an uninstall's and a
// removed app's leftovers from the footprint, a tool deleted for good from the
// survey): ~/.cache/app moved aside after the look and a folder of the
// documents moved into its place, no link anywhere. Only the identity can
// tell them apart, and it does: the documents stay.
TEST_F(SwapWithoutIdentityTest, WithTheLooksReadingAFolderMovedIntoTheItemsPlaceStays) {
    const std::string item = home + "/.cache/app";
    const std::string bundle = home + "/Applications/vantry-swap.app";
    auto toolsSeeing = [&](const FileIdentity& seen) {
        AppRemovalTools tools = AppRemovalTools::standard(nullptr, nullptr);
        tools.seenAtLook[item] = seen;
        return tools;
    };
    const std::vector<std::pair<const char*, std::function<Said(const FileIdentity&, bool)>>> callers{
        {"an app's uninstall",
         [&](const FileIdentity& seen, bool permanent) {
             write(bundle + "/Contents/MacOS/tool", "tool");
             const auto app = InstalledApp("vantry-swap", "Swap", bundle, std::nullopt, "1", 4, 0, {}, std::nullopt,
                                           std::nullopt, false, false, "", false, std::nullopt);
             const auto outcome = AppRemoval::disposeAppFiles(app, {item}, permanent, toolsSeeing(seen));
             std::error_code ignored;
             fs::remove_all(bundle, ignored);
             return said(outcome, item);
         }},
        {"an app's leftovers",
         [&](const FileIdentity& seen, bool permanent) {
             return said(AppRemoval::disposeLeftoverFiles({item}, permanent, toolsSeeing(seen)), item);
         }},
        {"a tool deleted for good",
         [&](const FileIdentity& seen, bool) {
             ToolsRun run(home);
             return run.remove(item, false, true, seen);
         }},
    };
    for (const auto& [name, remove] : callers) {
        for (const bool permanent : {true, false}) {
            SCOPED_TRACE(std::string(name) + (permanent ? ", for good" : ", to the Trash"));
            TearDown();
            SetUp();
            const auto seen = FileIdentity::read(item);
            ASSERT_TRUE(seen);
            fs::rename(item, item + ".aside");
            fs::rename(home + "/Documents/sub", item);
            const Said told = remove(*seen, permanent);
            EXPECT_FALSE(told.went) << "said it went";
            EXPECT_TRUE(told.refused) << "the user does not read that it was refused";
            EXPECT_EQ(test::contentsOf(item + "/file"), "document");
            EXPECT_EQ(test::contentsOf(item + ".aside/sub/file"), "cache");
            fs::rename(item, home + "/Documents/sub");
        }
    }
}

}  // namespace
}  // namespace swapWithoutIdentityTest
}  // namespace vantry
