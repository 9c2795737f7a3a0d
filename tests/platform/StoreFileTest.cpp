#include "platform/StoreFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace vantry {
namespace storeFileTest {
namespace {

bool logged(std::string_view category, std::string_view text) {
    for (const auto& record : Log::recent()) {
        if (record.category == category && record.message.find(text) != std::string::npos) return true;
    }
    return false;
}

// Every keepAside of the scope fails as a rename on a read-only disk would.
struct KeepAsideFails {
    KeepAsideFails() { failKeepAsideForTesting(std::make_error_code(std::errc::read_only_file_system)); }
    ~KeepAsideFails() { failKeepAsideForTesting({}); }
};

TEST(StoreFileTest, KeptAsideFilesNeverShareANameOrReplaceOne) {
    test::TempFolder temp;
    const std::string path = temp / "ledger.json";
    std::vector<std::string> kept;
    // Three damaged versions well within one second.
    for (const char* bytes : {"{first", "{second", "{third"}) {
        temp.write("ledger.json", bytes);
        auto aside = keepAside(path, AsideReason::damaged);
        ASSERT_TRUE(aside) << aside.error().message();
        EXPECT_TRUE(aside->starts_with(path + ".corrupt-")) << *aside;
        kept.push_back(*aside);
    }
    EXPECT_EQ(readWholeFile(kept[0]).value_or(""), "{first");
    EXPECT_EQ(readWholeFile(kept[1]).value_or(""), "{second");
    EXPECT_EQ(readWholeFile(kept[2]).value_or(""), "{third");
    EXPECT_FALSE(std::filesystem::exists(path));

    auto missing = keepAside(path, AsideReason::unreadable);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
}

TEST(StoreFileTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    test::TempFolder temp;
    const std::string path = temp / "store.json";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    StoreFile file(path, Log("store-test"));
    EXPECT_EQ(file.load(), std::nullopt);
    EXPECT_FALSE(file.keepsOff());
    ASSERT_TRUE(file.lastAside().starts_with(path + ".unreadable-"));
    struct stat info {};
    ASSERT_EQ(::lstat(file.lastAside().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(logged("store-test", "store.json could not be read (It is not a regular file.); kept aside as "));

    ASSERT_TRUE(file.write("{}"));
    EXPECT_EQ(readWholeFile(path).value_or(""), "{}");
}

TEST(StoreFileTest, WhenKeepingAsideFailsTheStoreKeepsOffItsFile) {
    test::TempFolder temp;
    const std::string path = temp.write("store.json", "{damaged");
    StoreFile file(path, Log("store-test"));
    ASSERT_EQ(file.load(), "{damaged");
    {
        KeepAsideFails failing;
        EXPECT_FALSE(file.setAside(AsideReason::damaged, "could not be decoded"));
    }
    EXPECT_TRUE(file.keepsOff());
    EXPECT_TRUE(logged("store-test", "store.json could not be decoded and could not be kept aside (Read-only file "
                                     "system); it is left as it is and nothing is written to it"));
    // It reads as empty and writes nothing for the rest of the run.
    EXPECT_EQ(file.load(), std::nullopt);
    auto written = file.write("{}");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), FileError::keptOff);
    EXPECT_EQ(readWholeFile(path).value_or(""), "{damaged");
}

}  // namespace
}  // namespace storeFileTest
}  // namespace vantry
