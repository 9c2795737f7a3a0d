#include "tweaks/ScreenshotFinding.h"
#include "tweaks/ScreenshotPipeline.h"
#include "tweaks/ScreenshotSettingsReader.h"

#include "support/FakeCommandRunner.h"
#include "support/GenLocales.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <ctime>

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace vantry {
namespace screenshotFindingTest {
namespace {

using enum ScreenshotFindingKind;

// The inputs as a desktop that keeps a window-shadow setting gives them.
std::vector<ScreenshotFinding> diagnose(const ScreenshotConfiguration& configuration, bool synced,
                                        std::optional<double> milliseconds, std::optional<long long> items,
                                        bool shadowSettingExists = true) {
    return ScreenshotFinding::diagnose({configuration, synced, milliseconds, items, shadowSettingExists});
}

std::vector<ScreenshotFindingKind> kindsOf(const std::vector<ScreenshotFinding>& findings) {
    std::vector<ScreenshotFindingKind> kinds;
    for (const auto& finding : findings) kinds.push_back(finding.kind);
    return kinds;
}

TEST(ScreenshotFindingTest, FindingsAndTheirOrder) {
    struct Case {
        const char* what;
        ScreenshotConfiguration configuration;
        bool synced;
        std::optional<double> milliseconds;
        std::optional<long long> items;
        std::vector<ScreenshotFindingKind> kinds;
    };
    ScreenshotConfiguration quiet;
    quiet.disableShadow = true;
    ScreenshotConfiguration everything;
    everything.showThumbnail = false;
    everything.disableShadow = false;
    const std::vector<Case> cases{
        {"nothing set", {}, false, std::nullopt, std::nullopt, {windowShadows}},
        {"shadow off", quiet, false, std::nullopt, std::nullopt, {}},
        {"250 ms is not slow, 300 items not crowded", quiet, false, 250.0, 300, {}},
        {"250.1 ms is slow", quiet, false, 250.1, std::nullopt, {slowWrites}},
        {"301 items are crowded", quiet, false, std::nullopt, 301, {crowdedDestination}},
        {"every condition", everything, true, 900, 5000,
         {syncedDestination, slowWrites, crowdedDestination, windowShadows, thumbnailDisabled}},
    };
    for (const auto& c : cases) {
        auto findings = diagnose(c.configuration, c.synced, c.milliseconds, c.items);
        EXPECT_EQ(kindsOf(findings), c.kinds) << c.what;
    }

    auto all = diagnose(everything, true, 900, 5000);
    std::vector<FindingSeverity> severities;
    for (const auto& finding : all) severities.push_back(finding.severity);
    EXPECT_EQ(severities, (std::vector{FindingSeverity::high, FindingSeverity::high, FindingSeverity::medium,
                                       FindingSeverity::low, FindingSeverity::info}));

    ScreenshotConfiguration noPreview;
    noPreview.disableShadow = true;
    noPreview.showThumbnail = false;
    auto preview = diagnose(noPreview, false, std::nullopt, std::nullopt);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0], (ScreenshotFinding{thumbnailDisabled, FindingSeverity::info,
                                             "The floating preview after a capture is switched off."}));
}

// Where the desktop keeps no shadow setting, an absent one is no finding;
// the others still stand.
TEST(ScreenshotFindingTest, NoFindingRestsOnASettingTheDesktopLacks) {
    EXPECT_EQ(kindsOf(diagnose({}, false, std::nullopt, std::nullopt, false)), std::vector<ScreenshotFindingKind>{});
    ScreenshotConfiguration shadowOn;
    shadowOn.disableShadow = false;
    EXPECT_EQ(kindsOf(diagnose(shadowOn, false, 900, 301, false)), (std::vector{slowWrites, crowdedDestination}));
}

TEST(ScreenshotFindingTest, EvidenceSentences) {
    auto findings = diagnose({}, true, 250.1, 301);
    ASSERT_EQ(findings.size(), 4u);
    EXPECT_EQ(findings[0].evidence,
              "~/Desktop is in a cloud-synced folder, so every capture is queued for upload as it's written.");
    EXPECT_EQ(findings[1].evidence,
              "Writing a 2 MB file here took 250 ms \u2014 local disks land in the tens of milliseconds.");
    EXPECT_EQ(findings[2].evidence,
              "301 items here. Each new file makes the file manager re-read the whole folder.");
    EXPECT_EQ(findings[3].evidence,
              "Window captures include a large transparent shadow border, which inflates the PNG and lengthens the "
              "write.");

    ScreenshotConfiguration located;
    located.location = "~/Pictures/Shots";
    EXPECT_TRUE(diagnose(located, true, {}, {})[0].evidence.starts_with("~/Pictures/Shots is in"));
}

TEST(ScreenshotFindingTest, MillisecondsAndSampleNames) {
    struct Case {
        double milliseconds;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{{9.94, "9.9 ms"}, {9.96, "10.0 ms"}, {0.04, "0.0 ms"}, {10.0, "10 ms"},
                                           {10.4, "10 ms"}, {10.5, "11 ms"}, {312.5, "313 ms"}, {250.6, "251 ms"}}) {
        EXPECT_EQ(formatMilliseconds(c.milliseconds), c.text) << c.milliseconds;
    }
    // The tenth in the user's number format, never the C library's: a German
    // desktop's LANG alone keeps the English sentence's point.
    if (auto compiled = test::compiledLocales(); compiled) {
        for (const auto& [setting, text] : std::vector<std::pair<test::LocaleSetting, std::string>>{
                 {{"de_DE.UTF-8", std::nullopt, std::nullopt}, "7.3 ms"},
                 {{"C", "de_DE.UTF-8", std::nullopt}, "7,3 ms"}}) {
            test::ScopedLocale locale(setting);
            ASSERT_TRUE(locale.problem().empty()) << locale.problem();
            EXPECT_EQ(formatMilliseconds(7.26), text) << setting;
        }
    }
    // The tools' own name forms, written here with strftime from the forms
    // they document: GNOME Shell's and gnome-screenshot's "Screenshot from
    // %Y-%m-%d %H-%M-%S", Spectacle's "Screenshot_%Y%m%d_%H%M%S".
    std::tm moment{};
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 6;
    moment.tm_mday = 26;
    moment.tm_hour = 11;
    moment.tm_min = 33;
    moment.tm_sec = 25;
    auto formatted = [&](const char* form) {
        char text[128];
        return std::string(text, std::strftime(text, sizeof text, form, &moment));
    };
    EXPECT_EQ(ScreenshotConfiguration::sampleName(ScreenshotTool::gnome, ""),
              formatted("Screenshot from %Y-%m-%d %H-%M-%S") + ".png");
    EXPECT_EQ(ScreenshotConfiguration::sampleName(ScreenshotTool::gnome, "JPG"),
              formatted("Screenshot from %Y-%m-%d %H-%M-%S") + ".jpg");
    EXPECT_EQ(ScreenshotConfiguration::sampleName(ScreenshotTool::spectacle, "png"),
              formatted("Screenshot_%Y%m%d_%H%M%S") + ".png");
    EXPECT_EQ(ScreenshotConfiguration::sampleName(std::nullopt, "png"), std::nullopt) << "no tool, no example";
}

const std::string kGsettings = ScreenshotSettingsReader::kGsettings;

std::vector<std::string> gnomeKey(const char* key) { return {"get", ScreenshotSettingsReader::kSchema, key}; }

TEST(ScreenshotSettingsReaderTest, GnomeScreenshotSettings) {
    test::TempFolder config;
    auto runner = std::make_shared<test::FakeCommandRunner>();
    runner->answer(kGsettings, gnomeKey("auto-save-directory"), {"'file:///home/a/My%20Shots'\n", "", 0});
    runner->answer(kGsettings, gnomeKey("default-file-type"), {"'jpg'\n", "", 0});
    ScreenshotSettingsReader reader(runner, {config.path(), false});
    ScreenshotConfiguration expected;
    expected.location = "/home/a/My Shots";
    expected.format = "jpg";
    expected.tool = ScreenshotTool::gnome;
    EXPECT_EQ(reader.configuration(), expected);
    for (const auto& call : runner->calls()) {
        EXPECT_TRUE(call.executable == kGsettings || call.executable == ScreenshotSettingsReader::kDconf)
            << call.executable;
        EXPECT_TRUE(call.timeoutSeconds.has_value());
    }

    runner->answer(kGsettings, gnomeKey("auto-save-directory"), {"''\n", "", 0});
    runner->answer(kGsettings, gnomeKey("default-file-type"), {"'png'\n", "", 0});
    EXPECT_EQ(reader.configuration().location, std::nullopt) << "an empty folder is no setting";

    runner->answer(kGsettings, gnomeKey("auto-save-directory"), {"\"/home/a/Bob's shots\"\n", "", 0});
    EXPECT_EQ(reader.configuration().location, "/home/a/Bob's shots");
}

TEST(ScreenshotSettingsReaderTest, SpectacleSettingsAndWhichToolComesFirst) {
    test::TempFolder config;
    config.write("spectaclerc",
                 "[General]\nautoSaveImage=true\n\n[Save]\ndefaultSaveImageFormat=PNG\n"
                 "defaultSaveLocation=file:///home/a/Pictures/Screenshots/\n");
    auto runner = std::make_shared<test::FakeCommandRunner>();
    runner->answer(kGsettings, gnomeKey("auto-save-directory"), {"'file:///home/a/Gnome'\n", "", 0});
    runner->answer(kGsettings, gnomeKey("default-file-type"), {"'jpg'\n", "", 0});

    auto plasma = ScreenshotSettingsReader(runner, {config.path(), true}).configuration();
    EXPECT_EQ(plasma.location, "/home/a/Pictures/Screenshots/");
    EXPECT_EQ(plasma.format, "png") << "one spelling for the picker";
    EXPECT_EQ(plasma.tool, ScreenshotTool::spectacle);
    auto gnome = ScreenshotSettingsReader(runner, {config.path(), false}).configuration();
    EXPECT_EQ(gnome.location, "/home/a/Gnome");
    EXPECT_EQ(gnome.tool, ScreenshotTool::gnome);

    // A field one tool leaves unset comes from the other.
    config.write("spectaclerc", "[Save]\ndefaultSaveLocation=file:///home/a/K\n");
    runner->answer(kGsettings, gnomeKey("auto-save-directory"), {"''\n", "", 0});
    auto mixed = ScreenshotSettingsReader(runner, {config.path(), false}).configuration();
    EXPECT_EQ(mixed.location, "/home/a/K");
    EXPECT_EQ(mixed.format, "jpg");
    EXPECT_EQ(mixed.disableShadow, std::nullopt);
    EXPECT_EQ(mixed.showThumbnail, std::nullopt);
}

TEST(ScreenshotSettingsReaderTest, NeitherToolLeavesEverythingUnset) {
    test::TempFolder config;
    auto missingTool = std::make_shared<test::FakeCommandRunner>();
    EXPECT_EQ(ScreenshotSettingsReader(missingTool, {config.path(), false}).configuration(), ScreenshotConfiguration{});
    EXPECT_EQ(missingTool->calls().size(), 1u) << "no second question of a tool that is not there";

    auto noSchema = std::make_shared<test::FakeCommandRunner>();
    noSchema->answerAny(kGsettings, {"", "No such schema \u201corg.gnome.gnome-screenshot\u201d\n", 1});
    EXPECT_EQ(ScreenshotSettingsReader(noSchema, {config.path(), false}).configuration(), ScreenshotConfiguration{})
        << "no tool known: no example name either";
    // Spectacle's file with no folder or format: only the tool is known.
    config.write("spectaclerc", "[General]\nlaunchAction=1\n");
    const ScreenshotConfiguration spectacle{.tool = ScreenshotTool::spectacle};
    EXPECT_EQ(ScreenshotSettingsReader(noSchema, {config.path(), true}).configuration(), spectacle);
    EXPECT_EQ(ScreenshotSettingsReader(nullptr, {config.path(), false}).configuration(), spectacle);

    test::TempFolder odd;
    ASSERT_EQ(::mkfifo((odd / "spectaclerc").c_str(), 0600), 0);
    EXPECT_EQ(ScreenshotSettingsReader(nullptr, {odd.path(), false}).configuration(), ScreenshotConfiguration{})
        << "a pipe in place of the settings is not waited on";
}

// GNOME Shell saves its captures itself: gnome-screenshot's keys are not
// asked there, however they are set.
TEST(ScreenshotSettingsReaderTest, GnomeShellKeepsNoCaptureSettings) {
    test::TempFolder config;
    auto runner = std::make_shared<test::FakeCommandRunner>();
    runner->answer(kGsettings, gnomeKey("auto-save-directory"), {"'/home/a/Elsewhere'\n", "", 0});
    runner->answer(kGsettings, gnomeKey("default-file-type"), {"'jpg'\n", "", 0});
    ScreenshotSettingsReader::Sources shell{config.path(), false, true};
    EXPECT_EQ(ScreenshotSettingsReader(runner, shell).configuration(),
              (ScreenshotConfiguration{.tool = ScreenshotTool::gnome}));
    EXPECT_TRUE(runner->calls().empty());
}

TEST(ScreenshotSettingsReaderTest, AFormatNeverSetIsTheSystemDefault) {
    // gsettings prints the schema's default for a key the user never set; dconf prints nothing then.
    const std::vector<std::string> typePath{"read", "/org/gnome/gnome-screenshot/default-file-type"};
    struct Case {
        const char* name;
        std::optional<ShellResult> dconf;
        std::optional<std::string> format;
    };
    const std::vector<Case> cases{
        {"never set", ShellResult{"\n", "", 0}, std::nullopt},
        {"set by the user", ShellResult{"'jpg'\n", "", 0}, "jpg"},
        {"set to png on purpose", ShellResult{"'png'\n", "", 0}, "png"},
        {"no dconf: what gsettings says", std::nullopt, "png"},
    };
    test::TempFolder config;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto runner = std::make_shared<test::FakeCommandRunner>();
        runner->answer(kGsettings, gnomeKey("auto-save-directory"), {"''\n", "", 0});
        runner->answer(kGsettings, gnomeKey("default-file-type"), {"'png'\n", "", 0});
        if (c.dconf) runner->answer(ScreenshotSettingsReader::kDconf, typePath, *c.dconf);
        EXPECT_EQ(ScreenshotSettingsReader(runner, {config.path(), false}).configuration().format, c.format);
    }
}

TEST(ScreenshotSettingsReaderTest, OddValuesReadAsAbsent) {
    struct Case {
        const char* folder;
        const char* type;
        std::optional<std::string> location;
        std::optional<std::string> format;
    };
    const std::vector<Case> cases{
        {"'sftp://host/shots'", "'gif'", std::nullopt, std::nullopt},
        {"'~/Shots'", "'JPEG'", "~/Shots", "jpg"},
        {"'file:///home/a/T%C3%BCr'", "'tiff'", "/home/a/T\u00fcr", "tiff"},
        {"'relative/path'", "'webp'", std::nullopt, std::nullopt},
    };
    test::TempFolder config;
    for (const auto& c : cases) {
        auto runner = std::make_shared<test::FakeCommandRunner>();
        runner->answer(kGsettings, gnomeKey("auto-save-directory"), {std::string(c.folder) + "\n", "", 0});
        runner->answer(kGsettings, gnomeKey("default-file-type"), {std::string(c.type) + "\n", "", 0});
        auto read = ScreenshotSettingsReader(runner, {config.path(), false}).configuration();
        EXPECT_EQ(read.location, c.location) << c.folder;
        EXPECT_EQ(read.format, c.format) << c.type;
    }
}

TEST(ScreenshotPipelineTest, FoldersOfAConfiguration) {
    ScreenshotConfiguration unset;
    EXPECT_EQ(screenshotFolderOf(unset, "/home/a", "/home/a/Pictures/Screenshots"), "/home/a/Pictures/Screenshots");
    ScreenshotConfiguration tilde;
    tilde.location = "~/Shots";
    EXPECT_EQ(screenshotFolderOf(tilde, "/home/a", "/d"), "/home/a/Shots");
    tilde.location = "~";
    EXPECT_EQ(screenshotFolderOf(tilde, "/home/a", "/d"), "/home/a");
    tilde.location = "~bob/x";
    EXPECT_EQ(screenshotFolderOf(tilde, "/home/a", "/d"), "~bob/x") << "another user's home is not guessed";
    EXPECT_EQ(defaultScreenshotFolder("/home/a/Pictures"), "/home/a/Pictures/Screenshots");
}

TEST(ScreenshotPipelineTest, ProbeOutcomesAndTheImprovedRule) {
    using Failure = WriteProbeFailure;
    EXPECT_EQ(ProbeOutcome::of(WriteProbeMeasurement::from({std::chrono::microseconds(4260)})),
              ProbeOutcome::measured(4.26));
    EXPECT_EQ(ProbeOutcome::of(std::unexpected(Failure::directoryMissing("/x"))),
              ProbeOutcome::unavailable({ProbeUnavailableReason::Case::directoryMissing, {}}));
    EXPECT_EQ(ProbeOutcome::of(std::unexpected(Failure::notPermitted("/x"))),
              ProbeOutcome::unavailable({ProbeUnavailableReason::Case::notPermitted, {}}));
    EXPECT_EQ(ProbeOutcome::of(std::unexpected(Failure::writeFailed("/x/p", "No space left on device"))),
              ProbeOutcome::failed("No space left on device"));
    EXPECT_NE(ProbeOutcome::failed("a"), ProbeOutcome::failed("b"));

    struct Case {
        ProbeOutcome before, after;
        bool improved;
    };
    const auto ms = ProbeOutcome::measured;
    const std::vector<Case> cases{
        {ms(900), ms(240), true},          {ms(900), ms(260), false}, {ms(8), ms(10), false},
        {ms(400), ms(250.0), true},        {ms(400), ms(250.5), false},
        {ProbeOutcome::failed("not measured"), ms(5), false},
        {ms(900), ProbeOutcome::failed("disk gone"), false},
    };
    for (const auto& c : cases) {
        auto verdict = ScreenshotVerification::judge(c.before, c.after);
        EXPECT_EQ(verdict.improved, c.improved) << c.before.milliseconds.value_or(-1) << " -> "
                                                << c.after.milliseconds.value_or(-1);
        EXPECT_EQ(verdict.after, c.after);
    }
}

}  // namespace
}  // namespace screenshotFindingTest
}  // namespace vantry
