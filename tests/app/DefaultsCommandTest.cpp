// The "--defaults" command line: in process for its answers, and as the real
// program beside a running copy of the app.
#include "DelegateHarness.h"

#include "app/DefaultsCommand.h"
#include "model/AppDefaults.h"
#include "model/DesktopSectionGroup.h"
#include "model/FeatureFlag.h"
#include "model/services/SettingsState.h"
#include "platform/AtomicFile.h"
#include "platform/OwnFolders.h"
#include "platform/PreferenceDomain.h"
#include "platform/PropertyList.h"
#include "support/OnboardedPreferences.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

namespace vantry {
namespace defaultsCommandTest {
namespace {

std::vector<std::string> words(std::initializer_list<const char*> given) { return {given.begin(), given.end()}; }

// What is on disk now, read by a fresh store.
std::optional<PropertyValue> onDisk(const std::string& key) {
    auto bytes = readWholeFile(PreferenceDomain::standard()->filePath());
    if (!bytes) return std::nullopt;
    auto parsed = parsePropertyList(*bytes);
    if (!parsed || !parsed->isDictionary()) return std::nullopt;
    auto found = parsed->asDictionary()->find(key);
    if (found == parsed->asDictionary()->end()) return std::nullopt;
    return found->second;
}

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// The real program, as a user runs it from a terminal: no display.
Ran runProgram(const QStringList& arguments, const QString& configHome = {}) {
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    if (!configHome.isEmpty()) environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VANTRY_APP_PROGRAM), QStringList{QStringLiteral("--defaults")} + arguments);
    if (!process.waitForFinished(30'000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

TEST(DefaultsCommandTest, EachCommandAnswersAndChangesOnlyWhatItNames) {
    auto standard = PreferenceDomain::standard();
    standard->removeAll();
    standard->set("vantry.other", "kept");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;           // exactly
        std::string errContains;   // "" : nothing on err
        std::optional<PropertyValue> flagAfter;  // Feature.network on disk afterwards
    };
    const std::vector<Case> cases = {
        {words({"--defaults", "read", "Feature.network"}), DefaultsCommand::kNoValue, "", "is not set", std::nullopt},
        {words({"--defaults", "write", "Feature.network", "true"}), DefaultsCommand::kDone, "", "", PropertyValue(true)},
        {words({"--defaults", "read", "Feature.network"}), DefaultsCommand::kDone, "true\n", "", PropertyValue(true)},
        {words({"--defaults", "write", "Feature.network", "NO"}), DefaultsCommand::kDone, "", "", PropertyValue(false)},
        {words({"--defaults", "read", "Feature.network"}), DefaultsCommand::kDone, "false\n", "", PropertyValue(false)},
        {words({"--defaults", "write", "Feature.network", "maybe"}), DefaultsCommand::kUsage, "", "is not a boolean",
         PropertyValue(false)},
        {words({"--defaults", "write", "Feature.netwrok", "true"}), DefaultsCommand::kUsage, "",
         "unknown key \"Feature.netwrok\"; the keys are Feature.aiTab, Feature.network, Feature.developer, "
         "Feature.unsourcedWidgets",
         PropertyValue(false)},
        {words({"--defaults", "write", "vantry.other", "true"}), DefaultsCommand::kUsage, "", "unknown key",
         PropertyValue(false)},
        {words({"--defaults", "write", "Feature.network"}), DefaultsCommand::kUsage, "", "one value",
         PropertyValue(false)},
        {words({"--defaults", "read", "Feature.network", "extra"}), DefaultsCommand::kUsage, "", "takes a key only",
         PropertyValue(false)},
        {words({"--defaults", "toggle", "Feature.network"}), DefaultsCommand::kUsage, "", "unknown verb",
         PropertyValue(false)},
        {words({"--defaults"}), DefaultsCommand::kUsage, "", "Usage:", PropertyValue(false)},
        {words({"--defaults", "delete", "Feature.network"}), DefaultsCommand::kDone, "", "", std::nullopt},
        {words({"--defaults", "delete", "Feature.network"}), DefaultsCommand::kDone, "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        int status = DefaultsCommand::run(c.arguments, out, err);
        std::string shown = fmt::format("{}", fmt::join(c.arguments, " "));
        EXPECT_EQ(status, c.status) << shown;
        EXPECT_EQ(out.str(), c.out) << shown;
        if (c.errContains.empty()) {
            EXPECT_EQ(err.str(), "") << shown;
        } else {
            EXPECT_NE(err.str().find(c.errContains), std::string::npos) << shown << ": " << err.str();
        }
        EXPECT_EQ(onDisk("Feature.network"), c.flagAfter) << shown;
        EXPECT_EQ(onDisk("vantry.other"), PropertyValue("kept")) << shown;
    }
    EXPECT_FALSE(DefaultsCommand::isRequested(words({"vantry://dashboard", "--defaults"})));
    standard->removeAll();
}

TEST(DefaultsCommandTest, TheProgramWritesWithoutADisplayAtModeSixHundred) {
    PreferenceDomain::standard()->removeAll();
    Ran ran = runProgram({QStringLiteral("write"), QStringLiteral("Feature.developer"), QStringLiteral("yes")});
    EXPECT_EQ(ran.status, DefaultsCommand::kDone) << ran.err;
    EXPECT_EQ(onDisk("Feature.developer"), PropertyValue(true));
    struct stat info {};
    ASSERT_EQ(::stat(PreferenceDomain::standard()->filePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    Ran read = runProgram({QStringLiteral("read"), QStringLiteral("Feature.developer")});
    EXPECT_EQ(read.status, DefaultsCommand::kDone);
    EXPECT_EQ(read.out, "true\n");
    PreferenceDomain::standard()->reloadForTesting();
    PreferenceDomain::standard()->removeAll();
}

TEST(DefaultsCommandTest, ADamagedFileIsKeptAsideAndTheWriteLands) {
    auto standard = PreferenceDomain::standard();
    standard->removeAll();
    std::string path = standard->filePath();
    ASSERT_TRUE(writeFileAtomically(path, "<plist><dict><key>Feature.aiTab</key>"));  // cut short
    Ran ran = runProgram({QStringLiteral("write"), QStringLiteral("Feature.aiTab"), QStringLiteral("true")});
    EXPECT_EQ(ran.status, DefaultsCommand::kDone) << ran.err;
    EXPECT_EQ(onDisk("Feature.aiTab"), PropertyValue(true));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(preferencesFolder())) {
        if (entry.path().filename().string().starts_with(std::filesystem::path(path).filename().string() + ".corrupt-")) {
            EXPECT_EQ(readWholeFile(entry.path().string()).value_or(""), "<plist><dict><key>Feature.aiTab</key>");
            std::filesystem::remove(entry.path());
            ++aside;
        }
    }
    EXPECT_EQ(aside, 1);
    standard->reloadForTesting();
    standard->removeAll();
}

TEST(DefaultsCommandTest, AFolderThatCannotBeWrittenIsSaidAndNothingChanges) {
    PreferenceDomain::standard()->removeAll();
    test::TempFolder elsewhere;
    // A configuration folder below a plain file cannot be made, even by root.
    elsewhere.write("plain-file", "not a folder");
    struct Case {
        const char* what;
        bool needsOrdinaryUser;
        std::function<QString()> prepare;  // the configuration folder given to the program; "" keeps the test's
        std::function<void()> restore;
        std::string expectedPath;
        std::string because;
    };
    const std::string folder = preferencesFolder();
    const std::vector<Case> cases{
        {"a read-only folder", true, [&] { ::chmod(folder.c_str(), 0500); return QString(); },
         [&] { ::chmod(folder.c_str(), 0700); }, PreferenceDomain::standard()->filePath(), "Permission denied"},
        {"a folder under a file", false, [&] { return QString::fromStdString(elsewhere / "plain-file/config"); }, [] {},
         elsewhere / "plain-file/config/vantry/com.dunmarrow.vantry.plist", "Not a directory"},
    };
    for (const auto& c : cases) {
        if (c.needsOrdinaryUser && ::geteuid() == 0) continue;  // root writes into read-only folders
        QString configHome = c.prepare();
        Ran ran = runProgram({QStringLiteral("write"), QStringLiteral("Feature.network"), QStringLiteral("true")},
                             configHome);
        c.restore();
        EXPECT_EQ(ran.status, DefaultsCommand::kNotWritten) << c.what << ": " << ran.err;
        EXPECT_NE(ran.err.find("could not write " + c.expectedPath + ": " + c.because), std::string::npos)
            << c.what << ": " << ran.err;
        EXPECT_FALSE(onDisk("Feature.network").has_value()) << c.what;
    }
}

TEST(DefaultsCommandTest, AWriteBesideARunningCopyKeepsBothAndThePageAppears) {
    auto standard = test::onboardedPreferences();
    test::DelegateHarness harness;
    harness.launch();
    auto sections = [&] { return sidebarSections(harness.model().settings().features()); };
    ASSERT_EQ(std::ranges::count(sections(), DesktopSection::network), 0);

    // The running copy writes before and after the command, the second time
    // before it has seen the command's write.
    standard->set("vantry.before", 1);
    Ran ran = runProgram({QStringLiteral("write"), QStringLiteral("Feature.network"), QStringLiteral("true")});
    ASSERT_EQ(ran.status, DefaultsCommand::kDone) << ran.err;
    standard->set("vantry.after", 2);
    EXPECT_EQ(onDisk("vantry.before"), PropertyValue(1));
    EXPECT_EQ(onDisk("vantry.after"), PropertyValue(2));
    EXPECT_EQ(onDisk("Feature.network"), PropertyValue(true));

    EXPECT_TRUE(QTest::qWaitFor([&] { return std::ranges::count(sections(), DesktopSection::network) == 1; }, 10'000));
    EXPECT_EQ(standard->object("Feature.network"), PropertyValue(true));

    ran = runProgram({QStringLiteral("delete"), QStringLiteral("Feature.network")});
    ASSERT_EQ(ran.status, DefaultsCommand::kDone) << ran.err;
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::ranges::count(sections(), DesktopSection::network) == 0; }, 10'000));
    EXPECT_EQ(onDisk("vantry.after"), PropertyValue(2));
    standard->removeAll();
}

}  // namespace
}  // namespace defaultsCommandTest
}  // namespace vantry
