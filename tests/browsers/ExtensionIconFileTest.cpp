#include "browsers/ChromiumBrowserReader.h"
#include "browsers/views/BrowserIconViews.h"
#include "platform/DisplayFile.h"

#include "BrowserFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace vantry {
namespace extensionIconFileTest {
namespace {

using test::extensionID;
using test::kChrome;
using test::TempFolder;
using test::writeChromiumExtension;

void writePng(const std::string& path) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// An extension's icon comes from outside data: only a regular file of a
// sane size reached without a link is read, by the reader and by the view.
TEST(ExtensionIconFileTest, OnlyARegularIconReachedWithoutALinkIsEverOpened) {
    test::ensureApp();
    struct Case {
        const char* name;
        std::function<void(TempFolder&, const std::string& version, const std::string& outside)> place;
        bool shown;
    };
    const std::vector<Case> cases{
        {"a plain PNG",
         [](auto&, const auto& version, const auto&) {
             ::mkdir((version + "/icons").c_str(), 0755);
             writePng(version + "/icons/128.png");
         },
         true},
        {"a link to a picture elsewhere",
         [](auto&, const auto& version, const auto& outside) {
             ::mkdir((version + "/icons").c_str(), 0755);
             ASSERT_EQ(::symlink(outside.c_str(), (version + "/icons/128.png").c_str()), 0);
         },
         false},
        {"a folder on the way that is a link",
         [](auto&, const auto& version, const auto& outside) {
             ASSERT_EQ(::symlink(outside.substr(0, outside.rfind('/')).c_str(), (version + "/icons").c_str()), 0);
         },
         false},
        {"a FIFO",
         [](auto&, const auto& version, const auto&) {
             ::mkdir((version + "/icons").c_str(), 0755);
             ASSERT_EQ(::mkfifo((version + "/icons/128.png").c_str(), 0644), 0);
         },
         false},
        {"a folder",
         [](auto&, const auto& version, const auto&) { ::mkdir((version + "/icons").c_str(), 0755);
                                                        ::mkdir((version + "/icons/128.png").c_str(), 0755); },
         false},
        {"2 GB",
         [](auto&, const auto& version, const auto&) {
             ::mkdir((version + "/icons").c_str(), 0755);
             int fd = ::open((version + "/icons/128.png").c_str(), O_CREAT | O_WRONLY, 0644);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::ftruncate(fd, 2LL * 1024 * 1024 * 1024), 0);  // sparse
             ::close(fd);
         },
         false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        temp.write("Default/Preferences", "{}");
        const std::string outside = temp.mkdir("elsewhere/icons") + "/128.png";
        writePng(outside);
        const std::string id = extensionID(static_cast<char>('a' + index++));
        const std::string version = writeChromiumExtension(
            temp, "Default", id, "1.0_0", R"({"name": "Icon", "version": "1.0", "icons": {"128": "icons/128.png"}})");
        c.place(temp, version, outside);

        auto outcome = ChromiumBrowserReader::readBrowser(
            kChrome, temp.path(), [](std::string_view bytes) { return decodeChromiumPreferences(bytes); });
        ASSERT_TRUE(outcome.browser);
        ASSERT_EQ(outcome.browser->extensions.size(), 1u);
        EXPECT_EQ(outcome.browser->extensions[0].iconPath.has_value(), c.shown);
        // The view, handed the path anyway, shows nothing and never waits.
        EXPECT_EQ(ExtensionIconView::extensionIconImage(version + "/icons/128.png", version).has_value(), c.shown);
        EXPECT_EQ(DisplayFile::open(version, "icons/128.png").has_value(), c.shown);
    }
}

TEST(ExtensionIconFileTest, ADisplayFileNeverLeavesItsOwningFolder) {
    TempFolder temp;
    temp.write("owner/pictures/a.png", "png");
    temp.write("secret.txt", "secret");
    EXPECT_TRUE(DisplayFile::open(temp / "owner", "pictures/a.png"));
    EXPECT_TRUE(DisplayFile::open(temp / "owner/pictures/a.png"));
    EXPECT_FALSE(DisplayFile::open(temp / "owner", "../secret.txt"));
    EXPECT_FALSE(DisplayFile::open(temp / "owner", ""));
    temp.write("owner/empty.png", "");
    EXPECT_FALSE(DisplayFile::open(temp / "owner", "empty.png"));
    EXPECT_FALSE(DisplayFile::open(temp / "owner", "pictures/a.png", 2));  // over the cap
}

}  // namespace
}  // namespace extensionIconFileTest
}  // namespace vantry
