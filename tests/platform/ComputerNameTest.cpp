/*
 * Checks where the computer's name comes from: PRETTY_HOSTNAME in etc/machine-info under a given
 * root, then a host name function, then an empty string. Value syntax is tested alone before whole
 * files are read. Because root and host name lookup are passed in, most results do not depend on
 * the machine running the tests.
 */
#include "platform/ComputerName.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantry {
namespace computerNameTest {
namespace {

TEST(ShellAssignmentValue, UnquotesTheWaySystemdWritesAndReads) {
    // Outside quotes a backslash is dropped and the character after it kept, while single quotes
    // keep the backslash too. A quote that is never closed runs to the end of the text.
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"Studio", "Studio"},
        {"  Studio  ", "Studio"},
        {"\"Ada's Studio\"", "Ada's Studio"},
        {"'Say \"hi\"'", "Say \"hi\""},
        {"\"a \\\"b\\\" \\\\ \\$c \\`d\\`\"", "a \"b\" \\ $c `d`"},
        {"\"keep \\n as written\"", "keep \\n as written"},  // only " \ ` $ are escaped in double quotes
        {"'single \\ stays'", "single \\ stays"},
        {"plain\\ words", "plain words"},
        {"\"half\"'s'", "halfs"},  // quoted runs join
        {"Zoë’s Mac", "Zoë’s Mac"},
        {"\"\"", ""},
        {"\"never closed", "never closed"},
    };
    for (const auto& c : cases) EXPECT_EQ(shellAssignmentValue(c.text), c.value) << c.text;
}

TEST(ComputerName, ThePrettyHostNameUnderTheSystemRoot) {
    test::TempFolder root;
    root.write("etc/machine-info",
               "# written by hostnamed\n"
               "CHASSIS=laptop\n"
               "PRETTY_HOSTNAME=\"Ada's MacBook Pro\"\n"
               "DEPLOYMENT=production\n");
    EXPECT_EQ(readPrettyHostname(root.path()), "Ada's MacBook Pro");
    // This answer appears in no file, so a lookup that wrongly preferred the host name would show
    // up in the comparison.
    auto never = []() -> std::optional<std::string> { return std::string("never-asked"); };
    EXPECT_EQ(computerName(root.path(), never), "Ada's MacBook Pro");
    {
        test::ScopedSystemRoot scoped(root.path());
        EXPECT_EQ(computerName(), "Ada's MacBook Pro");
    }

    // The last assignment wins, as in the shell.
    root.write("etc/machine-info", "PRETTY_HOSTNAME=First\n  PRETTY_HOSTNAME = 'Second'\n");
    // Blanks before the key and around the equals sign are accepted here, though a shell would not
    // read that line as an assignment.
    EXPECT_EQ(readPrettyHostname(root.path()), "Second");
}

TEST(ComputerName, FallsBackToTheHostNameThenToNothing) {
    test::TempFolder root;
    auto host = []() -> std::optional<std::string> { return std::string("studio"); };
    auto none = []() -> std::optional<std::string> { return std::nullopt; };

    EXPECT_FALSE(readPrettyHostname(root.path()));  // no file
    EXPECT_EQ(computerName(root.path(), host), "studio");
    root.write("etc/machine-info", "PRETTY_HOSTNAME=\"\"\nCHASSIS=desktop\n");
    EXPECT_FALSE(readPrettyHostname(root.path()));  // empty
    EXPECT_EQ(computerName(root.path(), host), "studio");
    // Keys are compared whole: PRETTY_HOSTNAMES merely begins with the wanted key and must not
    // match.
    root.write("etc/machine-info", "# PRETTY_HOSTNAME=Commented\nPRETTY_HOSTNAMES=Other\n");
    EXPECT_EQ(computerName(root.path(), host), "studio");
    EXPECT_EQ(computerName(root.path(), none), "");

    // The machine's own host name is what the kernel answers.
    const auto own = systemHostName();
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->empty());
}

}  // namespace
}  // namespace computerNameTest
}  // namespace vantry
