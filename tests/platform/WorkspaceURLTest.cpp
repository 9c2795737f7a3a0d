// Opening an address with nothing to open it: the app says so in its log and
// never hands the address to Qt, which would only print a warning.
#include "platform/Log.h"
#include "platform/qt/WorkspaceURL.h"

#include "support/TestEnvironment.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <mutex>

namespace vantry {
namespace workspaceURLTest {
namespace {

std::mutex& heardMutex() {
    static std::mutex mutex;
    return mutex;
}

QStringList& heard() {
    static QStringList messages;
    return messages;
}

bool logged(std::string_view text) {
    auto lines = Log::recent();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogRecord& record) { return record.message.find(text) != std::string::npos; });
}

TEST(WorkspaceURLTest, AnAddressNothingOpensIsLoggedAndNeverHandedToQt) {
    test::TempFolder bin;
    test::ScopedEnv path("PATH", bin.path());
    test::ScopedEnv browser("BROWSER", "");
    test::ScopedEnv defaultBrowser("DEFAULT_BROWSER", "");
    test::ScopedEnv snap("SNAP", "");
    const QUrl song = QUrl::fromLocalFile(QString::fromStdString(bin.write("song.ogg", "OggS")));
    const QUrl page(QStringLiteral("https://example.org/"));

    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        std::lock_guard lock(heardMutex());
        heard().append(message);
    });
    Log::clearRecent();
    EXPECT_FALSE(addressOpenerInstalled(song));
    EXPECT_FALSE(addressOpenerInstalled(page));
    EXPECT_FALSE(openWorkspaceURL(song));
    EXPECT_FALSE(openWorkspaceURL(page));
    EXPECT_FALSE(openWorkspaceURL(QUrl()));
    qInstallMessageHandler(previous);
    {
        std::lock_guard lock(heardMutex());
        EXPECT_TRUE(heard().isEmpty()) << heard().join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_TRUE(logged("nothing opens")) << "an open that did nothing is said";

    // A named browser opens web addresses only; an opener on the search path opens both.
    {
        test::ScopedEnv named("BROWSER", "firefox");
        EXPECT_TRUE(addressOpenerInstalled(page));
        EXPECT_FALSE(addressOpenerInstalled(song));
    }
    const std::string opener = bin.write("xdg-open", "#!/bin/sh\nexit 0\n");
    ::chmod(opener.c_str(), 0755);
    EXPECT_TRUE(addressOpenerInstalled(song));
    EXPECT_TRUE(addressOpenerInstalled(page));
}

}  // namespace
}  // namespace workspaceURLTest
}  // namespace vantry
