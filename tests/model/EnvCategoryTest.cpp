#include "model/EnvCategory.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace envCategoryTest {
namespace {

TEST(EnvCategoryTest, ClassifiesByTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        const char* value;
        EnvCategory category;
    } cases[] = {
        {"ANTHROPIC_API_KEY", "x", EnvCategory::secret},
        {"NPM_TOKEN", "x", EnvCategory::secret},
        {"MY_API_URL", "https://api.example.com", EnvCategory::secret},
        {"DATABASE_URL", "postgres://u:pw@h/db", EnvCategory::secret},  // a URL password, whatever the name
        {"CLAUDE_CODE_ENTRYPOINT", "cli", EnvCategory::ai},
        {"claude_thing", "1", EnvCategory::ai},  // rules 2-4 compare upper-cased
        {"AI_AGENT", "x", EnvCategory::ai},
        {"ENABLE_LSP_TOOL", "1", EnvCategory::ai},
        {"HOMEBREW_NO_ANALYTICS", "1", EnvCategory::homebrew},
        {"LC_TIME", "en_GB.UTF-8", EnvCategory::locale},
        {"TZ", "Europe/Berlin", EnvCategory::locale},
        {"LANGUAGE", "en", EnvCategory::locale},
        {"SHELL", "/bin/zsh", EnvCategory::shell},
        {"__CFBundleIdentifier", "com.apple.Terminal", EnvCategory::shell},
        {"shell", "zsh", EnvCategory::other},  // the lists compare exactly
        {"EDITOR", "vim", EnvCategory::toolchain},
        {"GOPATH", "/home/u/go", EnvCategory::toolchain},
        {"PATH", "/usr/bin", EnvCategory::path},
        {"MANPATH", "/usr/share/man", EnvCategory::path},
        {"FOO", "/a:/b", EnvCategory::other},
        {"FOO", "/a:/b:/c", EnvCategory::path},
        {"FOO", "plain", EnvCategory::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classifyEnvVariable(c.name, c.value), c.category) << c.name << "=" << c.value;
    }
}

TEST(EnvCategoryTest, SecretNamesOutrankTheirOtherSections) {
    // Session and auth names carry credentials, so they move to Secrets.
    for (const char* name : {"CLAUDE_CODE_SESSION_ID", "TERM_SESSION_ID", "SSH_AUTH_SOCK", "GH_AUTH", "MY_COOKIE"}) {
        EXPECT_EQ(classifyEnvVariable(name, "v"), EnvCategory::secret) << name;
    }
}

TEST(EnvCategoryTest, PathShapes) {
    EXPECT_FALSE(looksLikePath("PATH", "nothing"));
    EXPECT_TRUE(looksLikePath("PYTHONPATH", "/x"));
    EXPECT_FALSE(looksLikePath("FOO", "/a::/b"));  // empty pieces are dropped
    EXPECT_TRUE(looksLikePath("FOO", "/a::/b::c"));
    EXPECT_FALSE(looksLikePath("FOO", "a:b:c"));  // no slash
    EXPECT_FALSE(looksLikePath("FOO", "/a/b/c"));  // no colon
}

TEST(EnvCategoryTest, SectionTitlesAndExplanations) {
    EXPECT_EQ(rawValue(EnvCategory::toolchain), "Toolchains & dev");
    EXPECT_EQ(rawValue(EnvCategory::ai), "AI & Claude");
    EXPECT_EQ(allCases<EnvCategory>().size(), 8u);

    EXPECT_EQ(envExplanation("PATH"), "Directories searched for commands you type.");
    EXPECT_EQ(envExplanation("TERM"), "Terminal type — how programs draw colors and cursors.");
    EXPECT_EQ(envExplanation("LC_MONETARY"), "A locale category (formatting, sorting, messages).");
    EXPECT_EQ(envExplanation("LC_ALL"), "Overrides every locale setting at once.");  // the table first
    EXPECT_EQ(envExplanation("HOMEBREW_NO_ENV_HINTS"), "A Homebrew setting.");
    EXPECT_EQ(envExplanation("CLAUDE_X"), "A Claude Code / Anthropic setting.");
    EXPECT_FALSE(envExplanation("claude_x"));  // prefixes compare as given
    EXPECT_FALSE(envExplanation("FOO"));
}

TEST(EnvCategoryTest, StartupFilesInOrder) {
    EXPECT_EQ(shellStartupFiles("/home/ann"),
              (std::vector<std::string>{"/home/ann/.zshenv", "/home/ann/.zprofile", "/home/ann/.zshrc",
                                        "/home/ann/.bash_profile", "/home/ann/.bashrc", "/home/ann/.profile"}));
}

TEST(EnvCategoryTest, ExportOriginsFollowTheLastAssignment) {
    test::TempFolder home;
    home.write(".zshrc",
               "# FOO=commented\n"
               "\n"
               "FOO=1\n"
               "export  FOO_TWO=2\n"
               "\texport BAR=\"x y\"\n"
               "FOO-BAR=1\n"
               "=nothing\n"
               "alias ll='ls -l=x'\n"
               "export ONLY_NAME\n"
               "ÉTÉ_1=été\n"
               "NAME WITH SPACE=1\n"
               "FOO=again\n");
    home.write(".bashrc", "BAR=from-bash\r\n");
    home.write(".profile", "\n\n\n\n\n\n\n\n\nFOO=last\n");
    auto origins = exportOrigins(home.path());

    EXPECT_EQ(origins.at("FOO"), (EnvOrigin{home / ".profile", 10}));
    EXPECT_EQ(origins.at("FOO_TWO"), (EnvOrigin{home / ".zshrc", 4}));
    EXPECT_EQ(origins.at("BAR"), (EnvOrigin{home / ".bashrc", 1}));
    EXPECT_EQ(origins.at("ÉTÉ_1"), (EnvOrigin{home / ".zshrc", 10}));
    EXPECT_EQ(origins.size(), 4u);
}

TEST(EnvCategoryTest, UnreadableOrNonTextFilesAreSkipped) {
    test::TempFolder home;
    EXPECT_TRUE(exportOrigins(home.path()).empty());
    home.write(".zshenv", std::string("GOOD=1\nBAD=\xff\xfe\n"));  // not UTF-8: the whole file is skipped
    home.mkdir(".zprofile");                                       // a folder cannot be read
    home.write(".zshrc", "FINE=1\n");
    auto origins = exportOrigins(home.path());
    EXPECT_EQ(origins.size(), 1u);
    EXPECT_TRUE(origins.contains("FINE"));
}

}  // namespace
}  // namespace envCategoryTest
}  // namespace vantry
