#include "overview/FocusAssertions.h"
#include "support/TestEnvironment.h"
#include "system/LogLines.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace focusAssertionsTest {
namespace {

std::string assertion(const std::string& id, const char* details = "{}") {
    return R"({"assertionUUID":")" + id + R"(","assertionDetails":)" + details + "}";
}

TEST(FocusAssertionsTest, OnOffOrNotInShape) {
    using enum FocusAssertions::Decoded;
    struct Case {
        const char* name;
        std::string json;
        FocusAssertions::Decoded decoded;
    };
    const std::vector<Case> cases{
        {"no assertions", R"({"data":[]})", off},
        {"one assertion", R"({"data":[{"storeAssertionRecords":[)" + assertion("A") + "]}]}", on},
        {"invalidated inside invalidationAssertion",
         R"({"data":[{"storeAssertionRecords":[)" + assertion("A") +
             R"(],"storeInvalidationRecords":[{"invalidationAssertion":{"assertionUUID":"A"}}]}]})",
         off},
        {"invalidated on the record itself",
         R"({"data":[{"storeAssertionRecords":[)" + assertion("A") +
             R"(],"storeInvalidationRecords":[{"assertionUUID":"A"}]}]})",
         off},
        {"the first invalidated, the second not",
         R"({"data":[{"storeAssertionRecords":[)" + assertion("A") + "," + assertion("B") +
             R"(],"storeInvalidationRecords":[{"invalidationAssertion":{"assertionUUID":"A"}}]}]})",
         on},
        {"invalidated from another element",
         R"({"data":[{"storeAssertionRecords":[)" + assertion("A") +
             R"(]},{"storeInvalidationRecords":[{"invalidationAssertion":{"assertionUUID":"A"}}]}]})",
         off},
        {"no details", R"({"data":[{"storeAssertionRecords":[{"assertionUUID":"A"}]}]})", off},
        {"details that are no object", R"({"data":[{"storeAssertionRecords":[)" + assertion("A", "\"on\"") + "]}]}", off},
        {"a text among the data", R"({"data":[{"storeAssertionRecords":[]},"text"]})", notInShape},
        {"a number among the data", R"({"data":[5]})", notInShape},
        {"no data", R"({"other":[]})", notInShape},
        {"data that is no list", R"({"data":{}})", notInShape},
        {"a list at the top", R"([{"data":[]}])", notInShape},
        {"cut short", R"({"data":[{"storeAssertionRecords":[)", notInShape},
        {"empty", "", notInShape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FocusAssertions::decode(std::vector<std::uint8_t>(c.json.begin(), c.json.end())), c.decoded);
    }
}

TEST(FocusAssertionsTest, TheFileItself) {
    test::TempFolder folder;
    Log::clearRecent();
    EXPECT_EQ(FocusAssertions::isOn(folder / "missing.json"), std::nullopt);
    EXPECT_EQ(test::logLinesContaining("Focus is unknown — the assertions file could not be read"), 1);

    const std::string on = R"({"data":[{"storeAssertionRecords":[)" + assertion("A") + "]}]}";
    EXPECT_EQ(FocusAssertions::isOn(folder.write("on.json", on)), std::optional<bool>(true));
    EXPECT_EQ(FocusAssertions::isOn(folder.write("off.json", R"({"data":[]})")), std::optional<bool>(false));

    EXPECT_EQ(FocusAssertions::isOn(folder.write("empty.json", "")), std::nullopt);
    EXPECT_EQ(test::logLinesContaining("Focus is unknown — the assertions file was not in a shape Vantry reads"), 1);

    // Padded with spaces to exactly the limit, the file is read; a byte more and it is not.
    std::string padded = R"({"data":[]})";
    padded.resize(FocusAssertions::kSizeLimit, ' ');
    EXPECT_EQ(FocusAssertions::isOn(folder.write("limit.json", padded)), std::optional<bool>(false));
    padded.push_back(' ');
    EXPECT_EQ(FocusAssertions::isOn(folder.write("over.json", padded)), std::nullopt);
    EXPECT_EQ(test::logLinesContaining("Focus is unknown — the assertions file is larger than Vantry will read"), 1);

    // A folder it may not read.
    if (::geteuid() != 0) {
        const std::string locked = folder.write("locked/Assertions.json", on);
        std::filesystem::permissions(folder / "locked", std::filesystem::perms::none);
        EXPECT_EQ(FocusAssertions::isOn(locked), std::nullopt);
        std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
    }
    EXPECT_EQ(FocusAssertions::path(), test::TestEnvironment::sandbox() + "/home/Library/DoNotDisturb/DB/Assertions.json");
}

}  // namespace
}  // namespace focusAssertionsTest
}  // namespace vantry
