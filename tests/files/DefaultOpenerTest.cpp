/*
 * Checks which application DefaultOpener::resolve reports for a file, using an in-memory lookup in
 * place of the desktop's. The lookup gives the opener of a path, the display name of an
 * application and the application that is this program. The result is empty when no opener is
 * registered or when the opener is this program itself; a missing opener is also logged, with the
 * path masked.
 */
#include "files/DefaultOpener.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <map>

namespace vantry {
namespace defaultOpenerTest {
namespace {

class FakeWorkspace : public DefaultApplicationLookup {
public:
    // Maps a file path to the desktop file that opens it; a path not in the map has no opener.
    std::map<std::string, std::string> openers;
    std::optional<std::string> own;

    std::optional<std::string> applicationFor(const std::string& file) const override {
        auto found = openers.find(file);
        if (found == openers.end()) return std::nullopt;
        return found->second;
    }
    std::string displayName(const std::string& application) const override { return "Name of " + application; }
    std::optional<std::string> ownApplication() const override { return own; }
};

TEST(DefaultOpenerTest, NamesTheOpenerUnlessThereIsNoneOrItIsThisApp) {
    FakeWorkspace workspace;
    workspace.openers = {{"/home/ada/notes.txt", "/usr/share/applications/org.example.Editor.desktop"},
                         {"/home/ada/scan.vantryscan", "/usr/share/applications/com.dunmarrow.vantry.desktop"}};
    workspace.own = "/usr/share/applications/com.dunmarrow.vantry.desktop";

    EXPECT_EQ(DefaultOpener::resolve("/home/ada/notes.txt", workspace),
              (DefaultOpener{"/usr/share/applications/org.example.Editor.desktop",
                             "Name of /usr/share/applications/org.example.Editor.desktop"}));
    EXPECT_EQ(DefaultOpener::resolve("/home/ada/scan.vantryscan", workspace), std::nullopt);

    // Cleared here so that the single line expected below can only come from the blob.qqq lookup.
    Log::clearRecent();
    EXPECT_EQ(DefaultOpener::resolve("/home/ada/blob.qqq", workspace), std::nullopt);
    auto lines = Log::recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].category, "disk");
    EXPECT_EQ(lines[0].level, LogLevel::debug);
    EXPECT_EQ(lines[0].message, "no registered opener for <private>");

    // Without an installed copy of this app nothing is mistaken for it.
    workspace.own.reset();
    // The same file gave nothing above; with own empty, its opener is reported like another
    // program's.
    EXPECT_TRUE(DefaultOpener::resolve("/home/ada/scan.vantryscan", workspace));
}

}  // namespace
}  // namespace defaultOpenerTest
}  // namespace vantry
