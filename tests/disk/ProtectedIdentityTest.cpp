#include "files/DeletionGuard.h"
#include "removal/DisposalFunnel.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"
#include "support/SandboxMachine.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace protectedIdentityTest {
namespace {

using test::TempFolder;
using Funnel = DisposalFunnel;
using test::exists;

Funnel::Request request(std::string path) {
    Funnel::Request made;
    made.path = std::move(path);
    return made;
}

// A home holding what the guard protects as a whole, browser profiles with
// their own caches, and a Trash item.
class ProtectedIdentityTest : public ::testing::Test, protected test::SandboxMachine {
protected:
    void SetUp() override {
        for (const char* relative :
             {".ssh/id_ed25519", ".local/share/keyrings/login.keyring", ".local/share/kwalletd/kdewallet.kwl",
              ".local/share/evolution/mail/inbox", ".config/evolution/sources/work.source",
              ".thunderbird/p.default/prefs.js", ".local/bin/tool", ".password-store/bank.gpg",
              ".mozilla/firefox/p.default/cookies.sqlite", ".mozilla/firefox/p.default/cache2/entries/E1",
              ".config/google-chrome/Default/Cookies", ".config/google-chrome/Default/Cache/data_0",
              ".config/google-chrome/Default/Extensions/x/1.0/manifest.json",
              ".var/app/com.google.Chrome/config/google-chrome/Default/History",
              "snap/firefox/common/.mozilla/firefox/q/places.sqlite", "Library/Caches/app/blob",
              ".local/share/Trash/files/old.txt"}) {
            folder.write(std::string("homes/ada/") + relative, "x");
        }
        folder.write("homes/ada/.local/share/Trash/info/old.txt.trashinfo", "[Trash Info]\n");
    }
};

// Wallets, keyrings, mail, ~/.local/bin, the password store and browser
// profiles are protected as a whole by both the guard and the funnel, but a
// profile's own caches may still go.
TEST_F(ProtectedIdentityTest, TheProtectedListKeepsWhatPeopleNeedButAProfilesCaches) {
    struct Case {
        const char* relative;
        bool allowed;
        const char* name;  // the guard's protected entry when refused
    };
    const std::vector<Case> cases{
        {".local/share/kwalletd/kdewallet.kwl", false, "kwalletd"},
        {".local/share/keyrings/login.keyring", false, "keyrings"},
        {".local/share/evolution/mail/inbox", false, "evolution"},
        {".config/evolution/sources/work.source", false, "evolution"},
        {".thunderbird/p.default/prefs.js", false, ".thunderbird"},
        {".local/bin/tool", false, "bin"},
        {".password-store/bank.gpg", false, ".password-store"},
        {".mozilla/firefox/p.default/cookies.sqlite", false, ".mozilla"},
        {".mozilla", false, ".mozilla"},
        {".config/google-chrome/Default/Cookies", false, "google-chrome"},
        {".config/google-chrome/Default/Extensions/x", false, "google-chrome"},
        {".config/google-chrome", false, "google-chrome"},
        {".var/app/com.google.Chrome/config/google-chrome/Default/History", false, "google-chrome"},
        {"snap/firefox/common/.mozilla/firefox/q/places.sqlite", false, ".mozilla"},
        {".mozilla/firefox/p.default/cache2", true, ""},
        {".mozilla/firefox/p.default/cache2/entries/E1", true, ""},
        {".config/google-chrome/Default/Cache", true, ""},
        {".config/google-chrome/Default/Cache/data_0", true, ""},
        {"Library/Caches/app/blob", true, ""},
    };
    Places places(sources(folder / "table"));
    const auto lists = DeletionGuard::Lists::build(places);
    const auto context = Funnel::Context::forPlaces(places);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        const std::string path = home + "/" + c.relative;
        auto screening = DeletionGuard::screen(RemovalTarget::resolveAll({path}, nullptr), {home}, lists);
        ASSERT_EQ(screening.allowed.size(), c.allowed ? 1u : 0u);
        if (!c.allowed) {
            ASSERT_EQ(screening.refused.size(), 1u);
            EXPECT_EQ(screening.refused[0].kind, DeletionGuard::Refusal::Kind::insideProtected(c.name));
        }
        EXPECT_EQ(Funnel::alwaysProtected(path, context).has_value(), !c.allowed);
    }
    // A profile cache folder spelled in another letter case is no cache.
    EXPECT_TRUE(Funnel::alwaysProtected(home + "/.config/google-chrome/Default/cache", context));
    // The funnel removes an allowed cache and refuses the rest, files untouched.
    EXPECT_TRUE(Funnel::dispose(request(home + "/.config/google-chrome/Default/Cache"), context).removed());
    EXPECT_FALSE(Funnel::dispose(request(home + "/.config/google-chrome/Default/Cookies"), context).removed());
    EXPECT_TRUE(exists(home + "/.config/google-chrome/Default/Cookies"));
}

// A bind mount shows a protected folder under a path the text rules do not
// know: the funnel compares the identities of every folder its descent opens,
// and of the item, with the protected ones.
TEST_F(ProtectedIdentityTest, ABindMountOfAProtectedFolderIsRefusedAsTheFolder) {
    folder.mkdir("disk");
    folder.mkdir("homes/ada/Library/Caches/keys");
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        test::SandboxChecks check;
        if (!test::bindMount(home, folder / "disk")) throw test::SandboxSkip{"bind mounts are refused here"};
        if (!test::bindMount(home + "/.ssh", home + "/Library/Caches/keys")) {
            throw test::SandboxSkip{"bind mounts are refused here"};
        }
        Places places(sources(""));
        const auto context = Funnel::Context::forPlaces(places);
        struct Case {
            std::string path;
            bool removed;
        };
        const std::string disk = folder / "disk";
        const std::vector<Case> cases{
            {disk + "/.ssh/id_ed25519", false},
            {disk + "/.ssh", false},
            {disk + "/.password-store/bank.gpg", false},
            {disk + "/.local/bin/tool", false},
            {disk + "/.mozilla/firefox/p.default/cookies.sqlite", false},
            {disk + "/.config/google-chrome/Default/Cookies", false},
            {home + "/Library/Caches/keys", false},  // the item itself is ~/.ssh
            // A profile's caches and the Trash's items keep their exceptions.
            {disk + "/.mozilla/firefox/p.default/cache2", true},
            {disk + "/.local/share/Trash/files/old.txt", true},
            {disk + "/Library/Caches/app/blob", true},
        };
        for (const auto& c : cases) {
            auto disposal = Funnel::dispose(request(c.path), context);
            check(disposal.removed() == c.removed, c.path + (c.removed ? " stayed" : " went"));
            if (!c.removed) {
                check(disposal.outcome == Funnel::Outcome(Funnel::Refused{Funnel::Refusal::protectedStructure}),
                      c.path + " was not refused as protected");
            }
        }
        check(exists(home + "/.ssh/id_ed25519"), "the key went");
        check(exists(home + "/.password-store/bank.gpg"), "the password store went");
        check(exists(home + "/.mozilla/firefox/p.default/cookies.sqlite"), "the cookies went");
        check(!exists(home + "/.mozilla/firefox/p.default/cache2"), "the profile cache stayed");
        check(!exists(home + "/.local/share/Trash/files/old.txt"), "the Trash item stayed");
        return check.failures();
    });
}

// A link is judged where it stands and where it leads: the guard refuses one
// in a cache folder that leads to a protected folder or into one. The funnel
// never removes through a link: whatever it does with the link, what the
// link leads to stays.
TEST_F(ProtectedIdentityTest, ALinkToAProtectedFolderOrIntoOneIsRefusedAndWhatItLeadsToStays) {
    struct Case {
        const char* link;    // below ~/Library/Caches
        const char* target;  // below the home
        bool allowed;        // by the guard
    };
    const std::vector<Case> cases{
        {"keys", ".ssh", false},
        {"key", ".ssh/id_ed25519", false},
        {"wallet", ".local/share/kwalletd", false},
        {"passwords", ".password-store/bank.gpg", false},
        {"bin", ".local/bin", false},
        {"cookies", ".config/google-chrome/Default/Cookies", false},
        {"profile-cache", ".config/google-chrome/Default/Cache", true},
        {"blob", "Library/Caches/app/blob", true},
        {"nowhere", "no/such/file", true},
    };
    for (const auto& c : cases) folder.symlink(std::string("homes/ada/Library/Caches/") + c.link, home + "/" + c.target);
    Places places(sources(folder / "table"));
    const auto lists = DeletionGuard::Lists::build(places);
    const auto context = Funnel::Context::forPlaces(places);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = home + "/Library/Caches/" + c.link;
        const std::string target = home + "/" + c.target;
        const auto before = test::exists(target) ? std::optional(std::filesystem::is_directory(target)) : std::nullopt;
        const auto screening = DeletionGuard::screen(RemovalTarget::resolveAll({link}, nullptr), {home}, lists);
        EXPECT_EQ(screening.allowed.size(), c.allowed ? 1u : 0u);
        if (!c.allowed) {
            ASSERT_EQ(screening.refused.size(), 1u);
            EXPECT_EQ(screening.refused[0].kind.value, DeletionGuard::Refusal::Kind::Case::insideProtected);
        }
        Funnel::dispose(request(link), context);
        EXPECT_EQ(test::exists(target) ? std::optional(std::filesystem::is_directory(target)) : std::nullopt, before);
    }
    EXPECT_TRUE(exists(home + "/.ssh/id_ed25519"));
    EXPECT_TRUE(exists(home + "/.password-store/bank.gpg"));
    EXPECT_TRUE(exists(home + "/.config/google-chrome/Default/Cookies"));
}

}  // namespace
}  // namespace protectedIdentityTest
}  // namespace vantry
