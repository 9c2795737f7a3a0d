#include "tweaks/services/SystemServices.h"

#include "FakePreferenceStore.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "platform/Trash.h"
#include "tweaks/DesktopSettingsStore.h"

#include <QCoro/QCoroTask>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace vantry {
namespace screenshotPipelineServiceTest {
namespace {

using test::ScopedEnv;
using test::TempFolder;
using Case = StepOutcome::Case;

constexpr const char* kSchemaFixture = R"(<schemalist>
  <enum id="org.gnome.gnome-screenshot.file-types">
    <value nick="png" value="0"/><value nick="jpg" value="1"/><value nick="tiff" value="2"/>
  </enum>
  <schema id="org.gnome.gnome-screenshot" path="/org/gnome/gnome-screenshot/">
    <key name="auto-save-directory" type="s"><default>''</default></key>
    <key name="default-file-type" enum="org.gnome.gnome-screenshot.file-types"><default>'png'</default></key>
  </schema>
</schemalist>
)";

std::string dconfRead(const std::string& key) {
    auto result = runCommand("/usr/bin/dconf", {"read", "/org/gnome/gnome-screenshot/" + key});
    while (!result.out.empty() && result.out.back() == '\n') result.out.pop_back();
    return result.out;
}

// gnome-screenshot's keys from a fixture schema, read and written by the
// real gsettings and dconf on a private bus, under a temporary home, on a
// desktop other than GNOME Shell.
struct ScreenshotSession : ::testing::Test {
    TempFolder folder;
    std::vector<std::unique_ptr<ScopedEnv>> environment;
    std::unique_ptr<test::PrivateBus> bus;
    std::unique_ptr<SystemServices> system;
    std::string home;

    void SetUp() override {
        test::ensureApp();
        for (const char* tool : {"gsettings", "dconf", "dbus-daemon", "glib-compile-schemas"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
        const std::string run = folder.mkdir("run");
        std::filesystem::permissions(run, std::filesystem::perms::owner_all);
        const std::string schemas = folder.mkdir("schemas");
        folder.write("schemas/org.gnome.gnome-screenshot.gschema.xml", kSchemaFixture);
        ASSERT_TRUE(runCommand("/usr/bin/glib-compile-schemas", {schemas}).succeeded());
        home = folder.mkdir("home");
        environment.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", folder.mkdir("config")));
        environment.push_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", run));
        environment.push_back(std::make_unique<ScopedEnv>("GSETTINGS_SCHEMA_DIR", schemas));
        bus = std::make_unique<test::PrivateBus>(std::vector{test::dconfBusService()});
        ASSERT_FALSE(bus->address().isEmpty());
        environment.push_back(std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", bus->address().toStdString()));
        system = std::make_unique<SystemServices>(servicesParts(DesktopFamily::other));
    }
    void TearDown() override {
        system.reset();
        bus.reset();
        environment.clear();
    }

    SystemServices::Parts servicesParts(DesktopFamily family) {
        SystemServices::Parts parts;
        parts.ledgerPath = folder / "ledger.json";
        parts.family = family;
        ScreenshotPipelineService::Parts shots;
        shots.reader = std::make_shared<ScreenshotSettingsReader>(
            systemCommandRunner(), ScreenshotSettingsReader::Sources{folder / "config", false, false});
        shots.probe = std::make_shared<DirectoryWriteProbe>(Log("write-probe"), 64 * 1024);
        shots.directory = std::make_shared<FileManagerDirectoryInspector>();
        shots.ubiquity = std::make_shared<FileManagerUbiquityInspector>();
        shots.home = home;
        shots.defaultFolder = defaultScreenshotFolder(home + "/Pictures");
        parts.screenshots = shots;
        return parts;
    }
    ScreenshotPipelineService& shots() { return system->screenshots(); }
};

TEST_F(ScreenshotSession, TheFixPreparesTheFolderMovesCapturesAndRecordsTheChange) {
    struct Fixture {
        const char* what;
        std::function<void(TempFolder&)> before;
        Case prepared;
        std::string preparedSentence;  // "<path>" stands for the target
    };
    const std::vector<Fixture> fixtures{
        {"exists", [](TempFolder& f) { f.mkdir("home/Pictures/Screenshots"); }, Case::skipped, "<path> already exists"},
        {"created with its parents", [](TempFolder&) {}, Case::succeeded, "Created <path>"},
    };
    for (const auto& fixture : fixtures) {
        std::filesystem::remove_all(home + "/Pictures");
        runCommand("/usr/bin/gsettings", {"reset", "org.gnome.gnome-screenshot", "auto-save-directory"});
        fixture.before(folder);
        const std::string target = home + "/Pictures/Screenshots";
        ScreenshotFixRequest request;  // no shadow finding: the desktop keeps no such setting
        auto steps = QCoro::waitFor(shots().fix(request, "~/Pictures/Screenshots"));
        std::string expectedPrepared = fixture.preparedSentence;
        expectedPrepared.replace(expectedPrepared.find("<path>"), 6, target);
        ASSERT_EQ(steps.size(), 4u) << fixture.what;
        EXPECT_EQ(steps[0], (PipelineStep{"Prepare destination", {fixture.prepared, expectedPrepared}})) << fixture.what;
        EXPECT_EQ(steps[1], (PipelineStep{"Set destination", StepOutcome::succeeded("Screenshots now save to " + target)}));
        EXPECT_EQ(steps[2], (PipelineStep{"Window shadows", StepOutcome::skipped("Already off \u2014 left alone")}));
        EXPECT_EQ(steps[3], (PipelineStep{"Restart screenshot agent", StepOutcome::skipped("No restart needed.")}));
        EXPECT_TRUE(std::filesystem::is_directory(target));
        EXPECT_EQ(dconfRead("auto-save-directory"), "'file://" + Trash::percentEncoded(target) + "'");
        EXPECT_EQ(QCoro::waitFor(shots().configuration()).location, target) << "read back as a path";
    }
    auto entries = system->tweaks().entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().domain, "gsettings:org.gnome.gnome-screenshot");
    EXPECT_EQ(entries.back().key, "auto-save-directory");
}

TEST_F(ScreenshotSession, AFileInTheWayEndsTheFixBeforeAnythingIsWritten) {
    folder.write("home/Pictures/Screenshots", "not a folder");
    auto steps = QCoro::waitFor(shots().fix({}, "~/Pictures/Screenshots"));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].name, "Prepare destination");
    EXPECT_EQ(steps[0].outcome.value, Case::failed);
    EXPECT_FALSE(steps[0].outcome.sentence.empty());
    EXPECT_EQ(dconfRead("auto-save-directory"), "");
    EXPECT_TRUE(system->tweaks().entries().empty());
}

TEST_F(ScreenshotSession, SettingsKeysFormatsAndTheFolderTheyName) {
    EXPECT_EQ(QCoro::waitFor(shots().availableSettings()), (ScreenshotSettingKeys{.location = true, .format = true}));
    // Nothing set: gsettings would answer the schema's png, but the format is the system default (absent);
    // gnome-screenshot's schema is there, so its names are the example's.
    EXPECT_EQ(QCoro::waitFor(shots().configuration()), (ScreenshotConfiguration{.tool = ScreenshotTool::gnome}));

    EXPECT_EQ(QCoro::waitFor(shots().setFormat("JPEG")), TweakOutcome::applied);
    EXPECT_EQ(dconfRead("default-file-type"), "'jpg'");
    EXPECT_EQ(QCoro::waitFor(shots().setFormat("heic")), TweakOutcome::notWritten);
    EXPECT_EQ(QCoro::waitFor(shots().configuration()).format, "jpg");
    EXPECT_EQ(QCoro::waitFor(shots().setFormat(std::nullopt)), TweakOutcome::applied);
    EXPECT_EQ(dconfRead("default-file-type"), "") << "the default is a reset, not a pinned png";
    EXPECT_EQ(QCoro::waitFor(shots().configuration()).format, std::nullopt) << "and it reads back as the default";

    // Unset: the desktop's capture folder, not yet made.
    auto unset = QCoro::waitFor(shots().destination({}));
    EXPECT_EQ(unset.path, home + "/Pictures/Screenshots");
    EXPECT_EQ(unset.fileCount, std::nullopt);
    EXPECT_FALSE(unset.isUbiquitous);
    EXPECT_EQ(QCoro::waitFor(shots().measure(1)),
              ProbeOutcome::unavailable({ProbeUnavailableReason::Case::directoryMissing, {}}));

    folder.write("home/Shots/a.png");
    folder.write("home/Shots/.b");
    folder.symlink("home/Linked", home + "/Shots");
    ASSERT_EQ(QCoro::waitFor(shots().setLocation("~/Linked")), TweakOutcome::applied);
    auto configuration = QCoro::waitFor(shots().configuration());
    auto linked = QCoro::waitFor(shots().destination(configuration));
    EXPECT_EQ(linked.path, home + "/Shots");
    EXPECT_EQ(linked.fileCount, 2);
    EXPECT_TRUE(QCoro::waitFor(shots().measure(2)).isMeasured());
    auto verification = QCoro::waitFor(shots().verify(ProbeOutcome::failed("not measured"), 1));
    EXPECT_TRUE(verification.after.isMeasured());
    EXPECT_FALSE(verification.improved) << "nothing to compare with";
}

// GNOME Shell keeps no capture key: nothing to show, and a fix that cannot
// set the folder says so rather than reporting success.
TEST(ScreenshotPipelineServiceTest, WithoutADestinationKeySetDestinationFails) {
    test::ensureApp();
    TempFolder folder;
    auto prefs = std::make_shared<test::FakePreferenceStore>();
    SystemServices::Parts parts;
    parts.prefs = prefs;
    parts.ledgerPath = folder / "ledger.json";
    parts.family = DesktopFamily::gnome;
    ScreenshotPipelineService::Parts shots;
    shots.directory = std::make_shared<FileManagerDirectoryInspector>();
    shots.home = folder.mkdir("home");
    shots.defaultFolder = shots.home + "/Pictures/Screenshots";
    parts.screenshots = shots;
    SystemServices system(parts);
    EXPECT_EQ(QCoro::waitFor(system.screenshots().availableSettings()), ScreenshotSettingKeys{});
    auto steps = QCoro::waitFor(system.screenshots().fix({}, "~/Pictures/Screenshots"));
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1].name, "Set destination");
    EXPECT_EQ(steps[1].outcome.value, Case::failed);
    EXPECT_TRUE(prefs->log.empty());
}

}  // namespace
}  // namespace screenshotPipelineServiceTest
}  // namespace vantry
