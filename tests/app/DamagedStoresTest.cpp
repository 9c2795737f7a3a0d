#include "disk/FileScanStore.h"
#include "disk/ScanBookWriter.h"
#include "disk/ScanPoolFixture.h"
#include "model/AppDefaults.h"
#include "model/SettingsPersistence.h"
#include "platform/PreferenceDomain.h"
#include "processes/SuspensionManager.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"
#include "support/TinyFileSystem.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

// The app's stores as a launch finds them damaged: what was there is kept
// aside byte for byte (or left where it is), never written over, and the
// store starts afresh beside it; and as a quit leaves them after a burst of
// changes.
namespace vantry {
namespace damagedStoresTest {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

void put(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file beside `path` whose name starts with its name and a dot: the
// copies kept aside, in name order.
std::vector<std::string> keptBeside(const std::string& path) {
    std::vector<std::string> found;
    const fs::path file(path);
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(file.filename().string() + ".")) found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The bytes of every file in the folder but the disk's filler, sorted.
std::vector<std::string> everyFilesBytes(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename() != "filler") found.push_back(test::contentsOf(entry.path()));
    }
    std::sort(found.begin(), found.end());
    return found;
}

class DamagedStoresTest : public ::testing::Test {
protected:
    DamagedStoresTest() { PreferenceDomain::resetAllForTesting(); }
    // The suite's defaults go back to the run's own folder, not this test's.
    ~DamagedStoresTest() override {
        config_.reset();
        PreferenceDomain::resetAllForTesting();
        AppDefaults::useTestSuite();
    }

    TempFolder temp_;
    std::optional<test::ScopedEnv> config_{std::in_place, "XDG_CONFIG_HOME", temp_ / "config"};
};

TEST_F(DamagedStoresTest, ADamagedSettingsFileGivesEveryDefaultAndALaterWriteIsReadBack) {
    const std::string damaged[] = {
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>vantry.sensitivity</key><string>ea)",
        std::string("bplist00\x01\x02\x03\xff", 12),
    };
    for (const auto& bytes : damaged) {
        PreferenceDomain::resetAllForTesting();
        AppDefaults::useTestSuite();
        const std::string path = AppDefaults::store().filePath();
        put(path, bytes);
        AppDefaults::store().reloadForTesting();

        auto launched = SettingsPersistence::load();
        EXPECT_EQ(launched.settings, SettingsValues{});
        EXPECT_EQ(launched.autopilot, AutopilotValues{});
        EXPECT_TRUE(launched.needsOnboarding);
        auto aside = keptBeside(path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(test::contentsOf(aside[0]), bytes);

        SettingsPersistence::setSensitivity(launched.settings, Sensitivity::eager);
        AppDefaults::store().reloadForTesting();  // the next launch
        EXPECT_EQ(SettingsPersistence::load().settings.sensitivity, Sensitivity::eager);
        EXPECT_EQ(test::contentsOf(aside[0]), bytes) << "the write touched the kept copy";
        fs::remove(aside[0]);
    }
}

// A launch of one store on the folder it keeps its file in.
struct Launched {
    const char* name;
    std::function<std::string(const TempFolder&)> file;
    std::function<void(const TempFolder&)> launch;
};

const Launched kLaunches[] = {
    {"settings", [](const TempFolder& temp) { return temp / "config/vantry/com.example.settings.plist"; },
     [](const TempFolder&) {
         PreferenceDomain::resetAllForTesting();
         auto domain = PreferenceDomain::named("com.example.settings");
         domain->dictionaryRepresentation();
         domain->set("launched", PropertyValue(true));
     }},
    {"suspension registry", [](const TempFolder& temp) { return temp / "config/vantry/suspended.json"; },
     [](const TempFolder& temp) {
         SuspensionManager registry(temp / "config/vantry/suspended.json");
         registry.reconcileAtLaunch();
     }},
};

TEST_F(DamagedStoresTest, TwoDamagedVersionsWithinOneSecondAreBothKeptAside) {
    for (const auto& store : kLaunches) {
        const std::string path = store.file(temp_);
        put(path, "{first damage");
        store.launch(temp_);
        auto first = keptBeside(path);
        ASSERT_EQ(first.size(), 1u) << store.name;
        put(path, "{second damage");
        store.launch(temp_);
        auto both = keptBeside(path);
        ASSERT_EQ(both.size(), 2u) << store.name;
        EXPECT_EQ(test::contentsOf(first[0]), "{first damage") << store.name << ": the first copy was overwritten";
        std::vector<std::string> kept{test::contentsOf(both[0]), test::contentsOf(both[1])};
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, (std::vector<std::string>{"{first damage", "{second damage"})) << store.name;
        for (const auto& aside : both) fs::remove(aside);
    }
}

TEST_F(DamagedStoresTest, OnAFullDiskEveryDamagedVersionIsKeptAsideOrLeftAlone) {
    test::TinyFileSystem disk(temp_ / "config/vantry");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    for (const auto& store : kLaunches) {
        const std::string path = store.file(temp_);
        put(path, "{first damage");
        disk.fill();
        store.launch(temp_);
        const auto first = keptBeside(path);
        fs::remove(disk.folder() + "/filler");
        put(path, "{second damage");
        disk.fill();
        store.launch(temp_);
        std::vector<std::string> kept = everyFilesBytes(disk.folder());
        for (const char* bytes : {"{first damage", "{second damage"}) {
            EXPECT_NE(std::find(kept.begin(), kept.end(), bytes), kept.end()) << store.name << " lost " << bytes;
        }
        for (const auto& aside : first) {
            EXPECT_EQ(test::contentsOf(aside), "{first damage") << store.name << ": the first copy was overwritten";
        }
        fs::remove(disk.folder() + "/filler");
        for (const auto& entry : fs::directory_iterator(disk.folder())) fs::remove_all(entry.path());
    }
}

TEST_F(DamagedStoresTest, ABadRegistryIsKeptAsideAndTheNextPauseWritesAGoodOne) {
    const std::string path = temp_ / "Vantry/suspended-processes.json";
    for (const std::string bytes : {"{not json", "[1,2]", R"({"123":-7})", R"({"5":1.5})"}) {
        put(path, bytes);
        SuspensionManager registry(path);
        test::SleepingChild child;
        ASSERT_TRUE(registry.suspend(child.pid())) << bytes;
        auto aside = keptBeside(path);
        ASSERT_EQ(aside.size(), 1u) << bytes;
        EXPECT_EQ(test::contentsOf(aside[0]), bytes);
        // It counted as empty: only the new pause is in the file.
        auto written = nlohmann::json::parse(test::contentsOf(path), nullptr, false);
        EXPECT_EQ(written, (nlohmann::json{{std::to_string(child.pid()), child.token().startTime}})) << bytes;
        EXPECT_EQ(registry.reconcileAtLaunch(), (SuspensionManager::ReconcileSummary{})) << bytes;
        registry.resumeAll();
        fs::remove(aside[0]);
    }
}

// Changes made in quick succession, each handed to the writer as the app
// hands them, then the app quits: the file holds the last book.
TEST_F(DamagedStoresTest, TheLastOfManyQuickScanBookChangesIsTheOneOnDisk) {
    const std::string path = temp_ / "Vantry/scans.json";
    ScanBook last;
    std::vector<std::thread> lane;
    std::mutex laneMutex;
    {
        ScanBookWriter writer(std::make_shared<FileScanStore>(path), [&](std::function<void()> job) {
            std::lock_guard lock(laneMutex);
            lane.emplace_back(std::move(job));
        });
        for (int change = 0; change < 200; ++change) {
            ScanBook book;
            Scan scan = test::scanOf({test::rule(ScanAttribute::size, ScanComparator::over,
                                                 ScanValue::bytes(1000 + change))});
            scan.name = "change " + std::to_string(change);
            book.save(scan);
            writer.request(book);
            last = book;
        }
    }  // the quit
    for (auto& thread : lane) thread.join();
    EXPECT_EQ(FileScanStore(path).load(), last);
}

}  // namespace
}  // namespace damagedStoresTest
}  // namespace vantry
