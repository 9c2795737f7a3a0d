#include "tweaks/FileSystemLedgerStore.h"

#include "model/InternetDateTime.h"
#include "platform/Log.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace vantry {
namespace ledgerFileTest {
namespace {

using test::TempFolder;

Date at(const char* text) { return *parseInternetDateTime(text); }

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool logged(std::string_view text) {
    for (const auto& record : Log::recent())
        if (record.message.find(text) != std::string::npos) return true;
    return false;
}

TEST(LedgerFileTest, EntriesWriteAbsentValuesAsMissingMembers) {
    struct Case {
        std::optional<PreferenceValue> previous;
        std::optional<PreferenceValue> applied;
        nlohmann::json expected;
    };
    const nlohmann::json base{{"changedAt", "2026-03-01T09:30:00Z"}, {"domain", "gsettings:org.gnome.x"}, {"key", "k"}};
    auto with = [&](nlohmann::json extra) {
        auto json = base;
        json.update(extra);
        return json;
    };
    const Case cases[] = {
        {PreferenceValue::integer(500), PreferenceValue::integer(210),
         with({{"previousValue", {{"int", {{"_0", 500}}}}}, {"appliedValue", {{"int", {{"_0", 210}}}}}})},
        {std::nullopt, PreferenceValue::boolean(false), with({{"appliedValue", {{"bool", {{"_0", false}}}}}})},
        {PreferenceValue::string("a'b"), std::nullopt, with({{"previousValue", {{"string", {{"_0", "a'b"}}}}}})},
        {std::nullopt, std::nullopt, base},
    };
    for (const auto& c : cases) {
        PreferenceLedgerEntry entry{"gsettings:org.gnome.x", "k", c.previous, c.applied, at("2026-03-01T09:30:00Z")};
        nlohmann::json json = entry;
        EXPECT_EQ(json, c.expected) << json.dump();
        EXPECT_EQ(json.get<PreferenceLedgerEntry>(), entry);
    }
    // Null is read as absent too.
    auto nulls = with({{"previousValue", nullptr}, {"appliedValue", nullptr}});
    auto read = nulls.get<PreferenceLedgerEntry>();
    EXPECT_FALSE(read.previousValue);
    EXPECT_FALSE(read.appliedValue);
}

TEST(LedgerFileTest, SavesASortedPrettyArrayAndReadsItBack) {
    TempFolder folder;
    FileSystemLedgerStore store(folder / "Vantry/system-ledger.json");
    EXPECT_TRUE(store.load().empty());  // no file yet
    std::vector<PreferenceLedgerEntry> entries{
        {"gsettings:a", "delay", std::nullopt, PreferenceValue::integer(210), at("2026-01-02T03:04:05Z")},
        {"kde:kcminputrc#Keyboard", "RepeatRate", PreferenceValue::string("25"), PreferenceValue::real(0.5),
         at("2026-01-02T03:04:06Z")},
        // Put back by the desktop since.
        {"gsettings:b", "enable-animations", std::nullopt, PreferenceValue::boolean(false), at("2026-01-02T03:04:07Z"),
         at("2026-01-02T03:05:00Z")},
    };
    ASSERT_TRUE(store.save(entries));  // the "Vantry" folder is made
    const std::string text = readFile(store.path());
    EXPECT_EQ(nlohmann::json::parse(text)[2]["putBackAt"], "2026-01-02T03:05:00Z");
    EXPECT_FALSE(nlohmann::json::parse(text)[0].contains("putBackAt")) << "left out while it is Vantry's";
    EXPECT_LT(text.find("\"appliedValue\""), text.find("\"changedAt\""));
    EXPECT_LT(text.find("\"changedAt\""), text.find("\"domain\""));
    EXPECT_LT(text.find("\"domain\""), text.find("\"key\""));
    EXPECT_NE(text.find("\n  "), std::string::npos);  // pretty-printed
    EXPECT_EQ(store.load(), entries);

    ASSERT_TRUE(store.save({}));
    EXPECT_EQ(nlohmann::json::parse(readFile(store.path())), nlohmann::json::array());
    EXPECT_TRUE(store.load().empty());
}

// Any bad element makes the whole file unreadable; it is kept aside, not overwritten.
TEST(LedgerFileTest, AnUndecodableFileIsKeptAsideBeforeTheNextSave) {
    const std::string good = R"({"domain":"d","key":"k","changedAt":"2026-01-02T03:04:05Z"})";
    const std::string cases[] = {
        "not json",
        R"({"domain":"d"})",
        "[" + good + R"(,{"domain":"d","key":"k","changedAt":"2026-01-02T03:04:05.250Z"}])",
        "[" + good + R"(,{"domain":"d","key":"k","changedAt":1767323045}])",
        "[" + good + R"(,{"domain":"d","key":"k","changedAt":"2026-01-02T04:04:05+01:00"}])",
        "[" + good + R"(,{"key":"k","changedAt":"2026-01-02T03:04:05Z"}])",
        "[" + good + R"(,{"domain":"d","changedAt":"2026-01-02T03:04:05Z"}])",
        "[" + good + R"(,{"domain":"d","key":"k"}])",
        "[" + good + R"(,{"domain":"d","key":"k","changedAt":"2026-01-02T03:04:05Z","previousValue":{"float":{"_0":1}}}])",
        "[" + good + R"(,{"domain":"d","key":"k","changedAt":"2026-01-02T03:04:05Z","appliedValue":{"int":{"_0":1.5}}}])",
        "[" + good + R"(,{"domain":"d","key":"k","changedAt":"2026-01-02T03:04:05Z","appliedValue":{"int":{"_0":1},"bool":{"_0":true}}}])",
    };
    for (const auto& bytes : cases) {
        TempFolder folder;
        const std::string path = folder.write("system-ledger.json", bytes);
        FileSystemLedgerStore store(path);
        Log::clearRecent();
        EXPECT_TRUE(store.load().empty()) << bytes;
        EXPECT_TRUE(logged("could not be decoded — treating it as empty")) << bytes;
        ASSERT_FALSE(store.lastAside().empty()) << bytes;
        EXPECT_EQ(readFile(store.lastAside()), bytes);
        ASSERT_TRUE(store.save({}));
        EXPECT_EQ(readFile(store.lastAside()), bytes);
    }
}

TEST(LedgerFileTest, AFailedSaveLeavesTheFileAsItWas) {
    TempFolder folder;
    {
        // A file where the folder should be.
        folder.write("Vantry", "occupied");
        FileSystemLedgerStore store(folder / "Vantry/system-ledger.json");
        Log::clearRecent();
        EXPECT_FALSE(store.save({}));
        EXPECT_TRUE(logged("could not write the system ledger"));
    }
    FileSystemLedgerStore store(folder / "ledger/system-ledger.json");
    std::vector<PreferenceLedgerEntry> kept{{"d", "k", PreferenceValue::integer(1), std::nullopt, at("2026-01-02T03:04:05Z")}};
    ASSERT_TRUE(store.save(kept));
    Log::clearRecent();
    EXPECT_FALSE(store.save({{"d", "k", PreferenceValue::real(std::numeric_limits<double>::infinity()), std::nullopt,
                              at("2026-01-02T03:04:05Z")}}));
    EXPECT_TRUE(logged("could not write the system ledger"));
    EXPECT_EQ(store.load(), kept);
}

}  // namespace
}  // namespace ledgerFileTest
}  // namespace vantry
