// Show in Files is offered only where a file manager answers: with neither
// one on the session bus nor an application that opens folders, the menu
// item and the button stay, held, and say why; with a folder opener they
// act. Each runs in a child of its own, whose session and desktop folders
// are empty or the test's.
#include "ui/views/RevealOffer.h"

#include "platform/qt/FileManagerReveal.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vantry {
namespace revealOfferTest {
namespace {

// A desktop with no bus and the given data folder; the rest empty.
void useDesktop(const std::string& root, const std::string& data) {
    std::filesystem::create_directories(root + "/empty");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root + "/empty").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (root + "/empty").c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + root + "/no-bus").c_str(), 1);
}

// What the menu item and the button came to, on one line.
void reportOffer() {
    test::ensureApp();
    // The desktop set up here answers, not the one every test is given.
    setFileManagerProbe({});
    QMenu menu;
    bool ran = false;
    QAction* item = addRevealAction(menu, [&] { ran = true; });
    item->trigger();
    QPushButton button(QStringLiteral("Show in Files"));
    offerReveal(button);
    std::fprintf(stderr, "[%s] item %d, ran %d; button \"%s\" %d [%s]", item->text().toUtf8().constData(),
                 item->isEnabled(), ran, button.text().toUtf8().constData(), button.isEnabled(),
                 button.toolTip().toUtf8().constData());
}

TEST(RevealOffer, WithoutAFileManagerShowInFilesStaysAndSaysWhyNot) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string root = test::TestEnvironment::sandbox() + "/no-file-manager";
            useDesktop(root, root + "/empty");
            reportOffer();
            test::TestEnvironment::exitChild(0);
        },
        ::testing::ExitedWithCode(0),
        "\\[Show in Files \u2014 no file manager is installed\\] item 0, ran 0; button \"Show in Files \u2014 no file "
        "manager is installed\" 0 \\[No file manager is installed, so Files can't show it\\.\\]");
}

TEST(RevealOffer, WithAnApplicationThatOpensFoldersShowInFilesActs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string root = test::TestEnvironment::sandbox() + "/a-folder-opener";
            const std::string data = root + "/data";
            std::filesystem::create_directories(data + "/applications");
            std::ofstream(data + "/applications/folders.desktop")
                << "[Desktop Entry]\nType=Application\nName=Folders\nExec=/bin/true %U\nMimeType=inode/directory;\n";
            std::ofstream(data + "/mimeapps.list") << "[Default Applications]\ninode/directory=folders.desktop\n";
            useDesktop(root, data);
            reportOffer();
            test::TestEnvironment::exitChild(0);
        },
        ::testing::ExitedWithCode(0), "\\[Show in Files\\] item 1, ran 1; button \"Show in Files\" 1 \\[\\]");
}

}  // namespace
}  // namespace revealOfferTest
}  // namespace vantry
