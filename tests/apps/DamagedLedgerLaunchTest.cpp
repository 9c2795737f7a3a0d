// A launch that finds the app ledger damaged: the bytes are kept aside as
// they were, a new ledger is written from the apps installed now, and no
// app the damaged ledger named is offered as departed.
#include "apps/LedgerUpkeepFixture.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace vantry {
namespace damagedLedgerLaunchTest {
namespace {

namespace fs = std::filesystem;

class DamagedLedgerLaunchTest : public test::LedgerUpkeepFixture {};

TEST_F(DamagedLedgerLaunchTest, TheDamagedLedgerIsKeptAsideAndNoLeftoverIsOfferedAgain) {
    // The last run knew Gone, which has left its leftovers behind since.
    const std::string goneID = leaving("gone");
    const std::string damaged = R"([{"bundlePath":"\/Applications\/Gone.app","name":"Gone","bundleID":")" + goneID +
                                R"(","firstSeen":700000000,"lastSeen":7)";
    const std::string path = ledger->path();
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << damaged;

    const auto tool = app("/Applications/Tool.app", "org.Example.Tool", "1.0");
    scan({tool});
    EXPECT_TRUE(harness.apps.departed().empty());
    EXPECT_TRUE(announcer.offers.empty());

    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        if (entry.path().filename().string().starts_with("app-ledger.json.")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::contentsOf(aside[0]), damaged);

    // The new ledger, read as JSON: Tool alone.
    auto written = nlohmann::json::parse(test::contentsOf(path), nullptr, false);
    ASSERT_TRUE(written.is_array()) << test::contentsOf(path);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].value("bundlePath", ""), "/Applications/Tool.app");

    // A later scan with Tool still there offers nothing either.
    scan({tool});
    EXPECT_TRUE(harness.apps.departed().empty());
    EXPECT_TRUE(announcer.offers.empty());
}

}  // namespace
}  // namespace damagedLedgerLaunchTest
}  // namespace vantry
