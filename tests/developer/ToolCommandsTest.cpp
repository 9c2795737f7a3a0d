// Developer-tool commands: what runs as an argument list, and the quoted
// line a person reads for it.
#include "base/ShellQuote.h"
#include "developer/ToolCommands.h"

#include <gtest/gtest.h>

namespace vantry {
namespace toolCommandsTest {
namespace {

using Args = std::vector<std::string>;

// Single quotes cannot be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and opens the string again: it's becomes 'it'\''s'. The empty value must still
// give '', or the argument would vanish from the line. Two quotes alone give 1 + 4 + 4 + 1 = 10
// characters.
TEST(ToolCommandsTest, ShellQuoteWrapsTheValueAndWritesEachQuoteAsFourCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"wget", "'wget'"},
        {"it's", "'it'\\''s'"},
        {"", "''"},
        {"a b;c $(x)", "'a b;c $(x)'"},
        {"''", "''\\'''\\'''"},
    };
    for (const auto& [value, quoted] : cases) EXPECT_EQ(shellQuote(value), quoted) << value;
}

// Each command carries two forms that must agree: the argument list, where the value stays raw,
// and the text, where it is quoted for a shell. For an npm upgrade only the name is quoted, and
// the shell joins 'eslint'@latest back into the single argument eslint@latest. Managers without a
// case of their own, here "cargo", "deno" and the empty name, fall back to npm.
TEST(ToolCommandsTest, EachOperationRunsItsWordsWithTheValueAsOneArgumentAndShowsTheQuotedLine) {
    struct Case {
        ToolCommand command;
        Args arguments;
        std::string text;
    };
    // The starred rows dereference an optional while the table is built, so they may only name
    // managers that have such a command; those without one are checked in a separate test.
    const Case cases[] = {
        {ToolCommands::brewInstall("it's", false), {"brew", "install", "it's"}, "brew install 'it'\\''s'"},
        {ToolCommands::brewInstall("firefox", true), {"brew", "install", "--cask", "firefox"},
         "brew install --cask 'firefox'"},
        {ToolCommands::brewUninstall("foo", false), {"brew", "uninstall", "foo"}, "brew uninstall 'foo'"},
        {ToolCommands::brewUpgrade("app", true), {"brew", "upgrade", "--cask", "app"}, "brew upgrade --cask 'app'"},
        {ToolCommands::globalInstall("yarn", "prettier"), {"yarn", "global", "add", "prettier"},
         "yarn global add 'prettier'"},
        {ToolCommands::globalInstall("pnpm", "x"), {"pnpm", "add", "-g", "x"}, "pnpm add -g 'x'"},
        {ToolCommands::globalInstall("bun", "x"), {"bun", "add", "-g", "x"}, "bun add -g 'x'"},
        {ToolCommands::globalInstall("cargo", "x"), {"npm", "install", "-g", "x"}, "npm install -g 'x'"},
        {ToolCommands::globalInstall("", "x"), {"npm", "install", "-g", "x"}, "npm install -g 'x'"},
        {ToolCommands::globalUpgrade("npm", "eslint"), {"npm", "i", "-g", "eslint@latest"}, "npm i -g 'eslint'@latest"},
        {ToolCommands::globalUpgrade("pnpm", "eslint"), {"pnpm", "add", "-g", "eslint@latest"},
         "pnpm add -g 'eslint'@latest"},
        {ToolCommands::globalUpgrade("yarn", "eslint"), {"yarn", "global", "upgrade", "eslint"},
         "yarn global upgrade 'eslint'"},
        {ToolCommands::globalUpgrade("bun", "eslint"), {"bun", "update", "-g", "eslint"}, "bun update -g 'eslint'"},
        {ToolCommands::globalUpgrade("deno", "x"), {"npm", "i", "-g", "x@latest"}, "npm i -g 'x'@latest"},
        {*ToolCommands::versionInstall("pyenv", "3.12.2"), {"pyenv", "install", "-s", "3.12.2"},
         "pyenv install -s '3.12.2'"},
        {*ToolCommands::versionInstall("rbenv", "3.3.0"), {"rbenv", "install", "-s", "3.3.0"},
         "rbenv install -s '3.3.0'"},
        {*ToolCommands::versionInstall("rustup", "stable"), {"rustup", "toolchain", "install", "stable"},
         "rustup toolchain install 'stable'"},
        {*ToolCommands::versionRemove("conda", "my env"), {"conda", "env", "remove", "-y", "-n", "my env"},
         "conda env remove -y -n 'my env'"},
        {*ToolCommands::versionRemove("pyenv", "3.11;rm"), {"pyenv", "uninstall", "-f", "3.11;rm"},
         "pyenv uninstall -f '3.11;rm'"},
    };
    for (const auto& [command, arguments, text] : cases) {
        // The text is printed on failure because the loop goes on after a mismatch, and it tells
        // which row failed.
        EXPECT_EQ(command.arguments, arguments) << text;
        EXPECT_EQ(command.text, text);
    }
}

// nvm is a shell function, so its script has to be sourced in the same bash that calls it. The
// version is kept out of the script: after bash -c the word "bash" fills $0 and the version
// becomes $1, so "20.11.1; rm -rf ~" reaches nvm as one odd version and its semicolon starts
// nothing.
TEST(ToolCommandsTest, NvmRunsAFixedScriptWithTheVersionAsItsPositionalArgument) {
    const auto install = ToolCommands::versionInstall("nvm", "20.11.1; rm -rf ~");
    ASSERT_TRUE(install);
    EXPECT_EQ(install->arguments,
              (Args{"bash", "-c", "export NVM_DIR=\"$HOME/.nvm\"; . \"$NVM_DIR/nvm.sh\"; nvm install \"$1\"", "bash",
                    "20.11.1; rm -rf ~"}));
    // The readable line has no positional argument, so the quoted version stands where the script
    // has "$1".
    EXPECT_EQ(install->text, "export NVM_DIR=\"$HOME/.nvm\"; . \"$NVM_DIR/nvm.sh\"; nvm install '20.11.1; rm -rf ~'");
    // The Part's line is 62 characters before the version.
    EXPECT_EQ(install->text.find('\''), 62u);
    const auto remove = ToolCommands::versionRemove("nvm", "v20.1.0");
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->arguments.back(), "v20.1.0");
    // Index 2 is the script, after "bash" and "-c"; it must not contain the version.
    EXPECT_EQ(remove->arguments[2], "export NVM_DIR=\"$HOME/.nvm\"; . \"$NVM_DIR/nvm.sh\"; nvm uninstall \"$1\"");
}

// Install and remove support different managers: conda has a remove command but no install. Names
// are matched with their case, so "Nvm" finds nothing.
TEST(ToolCommandsTest, UnknownManagersHaveNoVersionCommand) {
    EXPECT_FALSE(ToolCommands::versionInstall("conda", "3.12"));
    EXPECT_FALSE(ToolCommands::versionInstall("Nvm", "20"));
    EXPECT_FALSE(ToolCommands::versionRemove("homebrew", "wget"));
}

// Unlike install, uninstall returns an optional and is empty for a name that is not plain. A scope
// needs text on both sides of a single slash, so "@vue/cli" passes while "@scope", "@/x", "@s/"
// and "@s/x/y" fail. Letters outside ASCII fail too, and so does a trailing newline, which a loose
// end-of-line match would let through.
TEST(ToolCommandsTest, OnlyPlainPackageNamesGetAnUninstall) {
    const std::pair<std::string, bool> cases[] = {
        {"eslint", true},         {"@vue/cli", true},     {"lodash.merge", true}, {"a_b~c-d", true},
        {"", false},              {"@scope", false},      {"@/x", false},         {"@s/", false},
        {"a b", false},           {"x;rm -rf ~", false},  {"@s/x/y", false},      {"caf\u00e9", false},
        {"$(touch p)", false},    {"name\n", false},
    };
    for (const auto& [name, plain] : cases) {
        EXPECT_EQ(ToolCommands::isPlainPackageName(name), plain) << name;
        // Both functions are checked against the same flag, so the name check and the command
        // cannot drift apart.
        EXPECT_EQ(ToolCommands::globalUninstall("npm", name).has_value(), plain) << name;
    }
    const auto yarn = ToolCommands::globalUninstall("yarn", "@vue/cli");
    ASSERT_TRUE(yarn);
    EXPECT_EQ(yarn->arguments, (Args{"yarn", "global", "remove", "@vue/cli"}));
    EXPECT_EQ(yarn->text, "yarn global remove '@vue/cli'");
    // These dereference the optional directly, which holds because "x" is a plain name.
    EXPECT_EQ(ToolCommands::globalUninstall("bun", "x")->text, "bun rm -g 'x'");
    EXPECT_EQ(ToolCommands::globalUninstall("pnpm", "x")->text, "pnpm rm -g 'x'");
    EXPECT_EQ(ToolCommands::globalUninstall("npm", "x")->text, "npm rm -g 'x'");
}

}  // namespace
}  // namespace toolCommandsTest
}  // namespace vantry
