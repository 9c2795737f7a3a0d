#include "clean/CleanOwnerPolicy.h"
#include "removal/CleanProtectionData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantry {
namespace cleanOwnerPolicyTest {
namespace {

TEST(CleanProtectionDataTest, ListsAreCompleteAndInOrder) {
    EXPECT_EQ(CleanProtectionData::systemOwnerIDs().size(), 84u);
    EXPECT_EQ(CleanProtectionData::protectedOwnerIDs().size(), 155u);
    const auto& systemPatterns = CleanProtectionData::systemOwnerPatterns();
    const auto& protectedPatterns = CleanProtectionData::protectedOwnerPatterns();
    EXPECT_EQ(systemPatterns.front(), "com.apple.Settings*");
    EXPECT_EQ(systemPatterns.back(), "KeyLayout*");
    EXPECT_EQ(protectedPatterns.front(), "com.sogou.inputmethod.*");
    EXPECT_EQ(protectedPatterns[195], "com.devmate.*");
    EXPECT_EQ(protectedPatterns.back(), "org.sparkle-project.Sparkle*");
    for (const auto* set : {&CleanProtectionData::systemOwnerIDs(), &CleanProtectionData::protectedOwnerIDs()}) {
        for (const auto& name : *set) EXPECT_TRUE(CleanOwnerPolicy::isProtected(name)) << name;
    }
    // Every pattern holds a star and protects a name that spells it out.
    auto spelledOut = [](const auto& patterns) {
        for (std::string_view pattern : patterns) {
            EXPECT_NE(pattern.find('*'), std::string_view::npos) << pattern;
            std::string spelled;
            for (char c : pattern) spelled += c == '*' ? std::string("x") : std::string(1, c);
            EXPECT_TRUE(CleanOwnerPolicy::isProtected(spelled)) << pattern;
        }
    };
    spelledOut(systemPatterns);
    spelledOut(protectedPatterns);
    EXPECT_EQ(CleanProtectionData::securityAgentPrefixes.size(), 9u);
    EXPECT_EQ(CleanProtectionData::securityAgentPrefixes.front(), "com.crowdstrike.");
    EXPECT_EQ(CleanProtectionData::securityAgentPrefixes.back(), "com.cisco.secureclient");
}

TEST(CleanOwnerPolicyTest, ProtectedOwners) {
    const std::pair<const char*, bool> cases[] = {
        {"com.apple.finder", true},     // exact system owner
        {"com.apple.Finder", false},    // exact names keep their case; no pattern takes it
        {"com.1password.agent", true},  // "com.1password.*"
        {"my.inputmethod", true},       // "*.inputmethod"
        {"FooIME", true},               // "*IME"
        {"FooIMEx", false},
        {"com.example.App", false},
        {"com.apple.SettingsExtension", true},  // system pattern
        {"keychain-helper", true},              // "keychain*"
        {"com.apple.Safari", true},
        {"Cursor", true},
        {"org.sparkle-project.Sparkle.Updater", true},
        {"com.microsoft.VSCode", true},
        {"com.microsoft.vscode", false},  // bundle identifiers are not folded
        {"dropbox-helper", true},         // "*dropbox*"
        {"org.mozilla.firefox", true},    // Firefox's flatpak desktop id, through "org.mozilla.*"
        {"com.slack.Slack", true},        // a desktop id equal to the bundle identifier
        {"org.gnome.Calculator", false},
        {"google-chrome", false},
        {"", false},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(CleanOwnerPolicy::isProtected(name), expected) << name;
}

TEST(CleanOwnerPolicyTest, LinuxProgramFoldersOfProtectedAppNames) {
    // A plain app name protects the lower-case program folder Linux uses.
    for (const char* name : {"cursor", "claude", "chatgpt", "ollama", "lm studio", "gemini", "izotope", "firefox",
                             "codex", "globalpreferences"}) {
        EXPECT_TRUE(CleanOwnerPolicy::isProtected(name)) << name;
    }
    // Only the lower-cased form: other spellings are not names of any owner.
    for (const char* name : {"CURSOR", "cUrsor", "Lm Studio", "lm-studio", "cursor2"}) {
        EXPECT_FALSE(CleanOwnerPolicy::isProtected(name)) << name;
    }
}

TEST(CleanOwnerPolicyTest, WildcardMatching) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"a*a", "a", false},  // the suffix may not reuse the prefix
        {"a*a", "aa", true},
        {"a*a", "aba", true},
        {"abc", "abc", true},
        {"abc", "abcd", false},
        {"*", "", true},
        {"*", "anything", true},
        {"**", "x", true},
        {"com.*", "com.", true},
        {"com.*", "org.com.x", false},
        {"*.x.*", "a.x.b", true},
        {"*.x.*", "a.y.b", false},
        {"a*b*c", "abc", true},
        {"a*b*c", "acb", false},
        {"a*b*c", "abbc", true},
        {"*cloudflare*warp*", "one.cloudflare.warp.app", true},
        {"*cloudflare*warp*", "warp.cloudflare", false},
        {"*IME", "ime", false},  // case-sensitive
        {"", "", true},
        {"", "x", false},
    };
    for (const auto& [pattern, name, expected] : cases) {
        EXPECT_EQ(CleanOwnerPolicy::matches(pattern, name), expected) << pattern << " ~ " << name;
    }
}

TEST(CleanOwnerPolicyTest, BundleShapeAndCandidates) {
    const std::pair<const char*, bool> shapes[] = {
        {".hidden", false},
        {"Cursor", false},
        {"com.example.App", true},
        {"com.example App", false},
        {"org.gnome.Calculator", true},
        {"google-chrome", false},
        {"a.", true},
        {".", false},
    };
    for (const auto& [name, expected] : shapes) EXPECT_EQ(CleanOwnerPolicy::looksLikeBundleID(name), expected) << name;

    EXPECT_EQ(CleanOwnerPolicy::ownerCandidates("group.com.example.shared"),
              (std::vector<std::string>{"group.com.example.shared", "com.example.shared"}));
    EXPECT_EQ(CleanOwnerPolicy::ownerCandidates("com.example.App"), (std::vector<std::string>{"com.example.App"}));
    EXPECT_EQ(CleanOwnerPolicy::ownerCandidates("Group.com.example"), (std::vector<std::string>{"Group.com.example"}));
}

}  // namespace
}  // namespace cleanOwnerPolicyTest
}  // namespace vantry
