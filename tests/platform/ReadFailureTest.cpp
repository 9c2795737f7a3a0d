#include "platform/ReadFailure.h"
#include "platform/SystemRoot.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace vantry {
namespace readFailureTest {
namespace {

std::string me() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? entry->pw_name : std::to_string(::geteuid());
}

TEST(ReadFailureTest, TheSentenceSaysWhoseFolderItIsAndWhatMendsIt) {
    const std::string home = homeFolder();
    const struct {
        const char* name;
        ReadFailure failure;
        std::string expected;
    } cases[] = {
        {"another account's folder in the home",
         {home + "/.local/share/Trash/files", EACCES, "root"},
         "The Trash can't be read: ~/.local/share/Trash/files belongs to root. Run `sudo chown -R " + me() +
             " ~/.local/share/Trash/files` to make it yours again."},
        {"a name that needs quoting",
         {home + "/My Files/it's", EACCES, "nobody"},
         "The Trash can't be read: ~/My Files/it's belongs to nobody. Run `sudo chown -R " + me() +
             " ~/'My Files/it'\\''s'` to make it yours again."},
        {"outside the home",
         {"/srv/shared", EACCES, "4242"},
         "The Trash can't be read: /srv/shared belongs to 4242. Run `sudo chown -R " + me() +
             " /srv/shared` to make it yours again."},
        {"own folder, mode shut",
         {home + "/.cache", EACCES, std::nullopt},
         "The Trash can't be read: the permissions of ~/.cache shut you out. Run `chmod -R u+rwX ~/.cache` to open it "
         "again."},
        {"another error",
         {"/mnt/disk", EIO, std::nullopt},
         "The Trash can't be read: /mnt/disk answered \"Input/output error\"."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.failure.sentence("The Trash"), c.expected) << c.name;
}

TEST(ReadFailureTest, TheOwnerIsReadOnlyWhenItIsNotTheReader) {
    const auto folder = std::filesystem::temp_directory_path() / ("read-failure-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    EXPECT_EQ(ReadFailure::at(folder.string(), EACCES), (ReadFailure{folder.string(), EACCES, std::nullopt}));
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        EXPECT_EQ(ReadFailure::at(folder.string(), EACCES).owner, std::optional<std::string>("nobody"));
        ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
        EXPECT_EQ(ReadFailure::at(folder.string(), EACCES).owner, std::optional<std::string>("4242"))
            << "an owner with no account name reads as its number";
    }
    EXPECT_EQ(ReadFailure::at((folder / "gone").string(), ENOENT).owner, std::nullopt);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace readFailureTest
}  // namespace vantry
