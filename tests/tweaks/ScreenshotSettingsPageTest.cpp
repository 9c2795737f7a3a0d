#include "tweaks/views/ScreenshotSettingsPage.h"

#include "tweaks/views/DesktopSystemView.h"
#include "tweaks/views/SystemAttentionStrip.h"
#include "ui/views/KitText.h"

#include "model/services/AppServices.h"
#include "support/TestEnvironment.h"
#include "tweaks/services/ScreenshotPipelineServicing.h"
#include "ui/views/KitChoiceButton.h"
#include "ui/views/KitEnvironment.h"

#include <QAbstractButton>
#include <QCoro/QCoroTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vantry {
namespace screenshotSettingsPageTest {
namespace {

// Answers from fields; each read may be held back to let a later one overtake it.
class FakeScreenshots final : public ScreenshotPipelineServicing {
public:
    ScreenshotSettingKeys keys{.location = true, .format = true};
    ScreenshotConfiguration stored;
    std::vector<int> readDelays;  // milliseconds, one per configuration read
    ProbeOutcome nextProbe = ProbeOutcome::measured(900);
    ProbeOutcome afterFix = ProbeOutcome::measured(12);
    std::vector<std::string> calls;
    std::optional<long long> fileCount = 4;

    QCoro::Task<ScreenshotSettingKeys> availableSettings() override { co_return keys; }
    QCoro::Task<ScreenshotConfiguration> configuration() override {
        const auto snapshot = stored;
        const int delay = reads_ < readDelays.size() ? readDelays[reads_] : 0;
        ++reads_;
        if (delay) {
            QTimer timer;
            timer.start(delay);
            co_await timer;
        }
        co_return snapshot;
    }
    QCoro::Task<ScreenshotDestination> destination(ScreenshotConfiguration configuration) override {
        co_return ScreenshotDestination{configuration.location.value_or("/home/a/Pictures/Screenshots"), false,
                                        fileCount};
    }
    QCoro::Task<ProbeOutcome> measure(int) override {
        calls.push_back("measure");
        QTimer timer;
        timer.start(10);
        co_await timer;  // still running when the second press comes
        co_return nextProbe;
    }
    QCoro::Task<ProbeOutcome> measureFolder(std::string, int) override { co_return nextProbe; }
    QCoro::Task<std::vector<PipelineStep>> fix(ScreenshotFixRequest, std::string target) override {
        calls.push_back("fix " + target);
        QTimer timer;
        timer.start(10);
        co_await timer;
        stored.location = target;
        co_return std::vector<PipelineStep>{{"Set destination", StepOutcome::succeeded("moved")}};
    }
    QCoro::Task<ScreenshotVerification> verify(ProbeOutcome before, int) override {
        calls.push_back("verify");
        co_return ScreenshotVerification::judge(before, afterFix);
    }
    QCoro::Task<TweakOutcome> setLocation(std::optional<std::string> folder) override {
        calls.push_back("location " + folder.value_or("-"));
        stored.location = folder;
        co_return TweakOutcome::applied;
    }
    QCoro::Task<TweakOutcome> setFormat(std::optional<std::string> format) override {
        calls.push_back("format " + format.value_or("-"));
        stored.format = format;
        co_return TweakOutcome::applied;
    }
    std::string defaultFolder() const override { return "/home/a/Pictures/Screenshots"; }

private:
    std::size_t reads_ = 0;
};

struct PageTest : ::testing::Test {
    FakeScreenshots fake;
    AppServices services;
    std::unique_ptr<ScreenshotSettingsPage> page;

    void SetUp() override {
        test::ensureApp();
        services.screenshots = &fake;
        page = std::make_unique<ScreenshotSettingsPage>();
        KitEnvironment::setOverrides(page.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
    }
    void settle(std::function<bool()> done) {
        for (int i = 0; i < 200 && !done(); ++i) QTest::qWait(5);
    }
    void refreshed(std::function<void()> start) {
        bool seen = false;
        page->onRefreshed = [&] { seen = true; };
        start();
        settle([&] { return seen; });
        page->onRefreshed = {};
    }
};

TEST_F(PageTest, CheckFixAndVerifyKeepTheBeforeMeasurement) {
    refreshed([&] { page->refresh(); });
    EXPECT_EQ(page->group()->folderText(), "/home/a/Pictures/Screenshots");
    EXPECT_EQ(page->verdict()->title(), "No problems found in your settings");
    page->startCheck();
    page->startCheck();  // a second press while measuring is ignored
    settle([&] { return page->probe().has_value(); });
    EXPECT_EQ(std::ranges::count(fake.calls, std::string("measure")), 1);
    EXPECT_EQ(page->verdict()->title(), "Screenshots need attention");
    EXPECT_EQ(page->group()->measurementText(), "900 ms");

    page->startFix();
    page->startFix();
    settle([&] { return page->verification().has_value() && page->steps().size() == 1; });
    QTest::qWait(20);
    EXPECT_EQ(std::ranges::count(fake.calls, std::string("fix /home/a/Pictures/Screenshots")), 1);
    ASSERT_TRUE(page->verification());
    EXPECT_TRUE(page->verification()->improved);
    EXPECT_EQ(page->probe(), ProbeOutcome::measured(900)) << "the verdict keeps the before time";
}

TEST_F(PageTest, ASettingChangeClearsTheMeasurementAndTheNewestReadWins) {
    refreshed([&] { page->refresh(); });
    page->startCheck();
    settle([&] { return page->probe().has_value(); });
    ASSERT_TRUE(page->probe());
    KitChoiceButton* picker = page->group()->formatPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentIndex(), 0);
    refreshed([&] { page->setFormat("jpg"); });
    EXPECT_EQ(fake.calls.back(), "format jpg");
    EXPECT_EQ(page->configuration().format, "jpg");
    EXPECT_FALSE(page->probe()) << "a re-read asks for a new measurement";
    EXPECT_EQ(page->group()->formatPicker()->currentData().toString(), "jpg");

    // The first read is slow and answers the old folder; the second, newer one wins.
    fake.readDelays = {0, 0, 0, 80, 0};
    fake.stored.location = "/old";
    page->refresh();
    QTest::qWait(10);
    fake.stored.location = "/new";
    page->refresh();
    QTest::qWait(200);
    EXPECT_EQ(page->configuration().location, "/new");
}

TEST_F(PageTest, WithoutKeysThePickerAndTheFixAreAbsent) {
    fake.keys = {};
    refreshed([&] { page->refresh(); });
    EXPECT_EQ(page->group()->formatPicker(), nullptr);
    page->startCheck();
    settle([&] { return page->probe().has_value(); });
    EXPECT_EQ(page->verdict()->title(), "Screenshots need attention");
    EXPECT_EQ(page->verdict()->action(), nullptr) << "no destination key, no Fix";
}

TEST_F(PageTest, SearchKeepsTheRowsWhoseTitleOrKeyHoldsIt) {
    refreshed([&] { page->refresh(); });
    struct Case {
        const char* query;
        bool section;
        bool picker;
        std::vector<QString> keyLines;
    };
    const std::vector<Case> cases{
        {"", true, true, {"Screenshot folder \u00B7 unset (the desktop's default)", "Screenshot format"}},
        {"DEST", true, false, {"Screenshot folder \u00B7 unset (the desktop's default)"}},
        {"type", false, true, {"Screenshot format"}},
        {"location", true, false, {"Screenshot folder \u00B7 unset (the desktop's default)"}},
        // The domain, the folder and the option labels are not searched.
        {"com.apple", false, false, {}},
        {"Pictures", false, false, {}},
        {"jpeg", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        page->setQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(page->group()->section() != nullptr, c.section || c.picker);
        EXPECT_EQ(page->group()->formatPicker() != nullptr, c.picker);
        std::vector<QString> lines;
        for (auto* line : page->group()->keyLines()) lines.push_back(line->text());
        EXPECT_EQ(lines, c.keyLines);
    }
    // A folder set drops the "unset" note.
    page->setQuery({});
    refreshed([&] { page->setLocation(std::string("/home/a/Shots")); });
    ASSERT_FALSE(page->group()->keyLines().empty());
    EXPECT_EQ(page->group()->keyLines().front()->text(), "Screenshot folder");
}

// The example under the folder and format is the name the capture tool
// here writes: GNOME's in a GNOME session, nothing where no tool is known.
// GNOME's own form, as a capture in a GNOME user's folder is named
// ("Screenshot from 2026-01-15 10-21-00.png"), matched by its shape.
TEST_F(PageTest, TheExampleNameIsTheCaptureToolsOwn) {
    const QRegularExpression gnomeName(
        QStringLiteral("^Example: Screenshot from \\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2}\\.(png|jpg)$"));
    ASSERT_TRUE(gnomeName.match(QStringLiteral("Example: Screenshot from 2026-01-15 10-21-00.png")).hasMatch());
    fake.stored.tool = ScreenshotTool::gnome;
    refreshed([&] { page->refresh(); });
    ASSERT_NE(page->group()->section(), nullptr);
    ASSERT_NE(page->group()->section()->footerText(), nullptr);
    EXPECT_TRUE(gnomeName.match(page->group()->section()->footerText()->text()).hasMatch())
        << page->group()->section()->footerText()->text().toStdString();
    refreshed([&] { page->setFormat("jpg"); });
    EXPECT_TRUE(page->group()->section()->footerText()->text().endsWith(QStringLiteral(".jpg")));

    fake.stored.tool.reset();
    refreshed([&] { page->refresh(); });
    ASSERT_NE(page->group()->section(), nullptr);
    EXPECT_EQ(page->group()->section()->footerText(), nullptr) << "no tool known here: no example";
}

TEST_F(PageTest, TheSystemPageCountsTheScreenshotFindings) {
    fake.fileCount = 301;
    std::vector<std::optional<SystemGroup>> opened;
    DesktopSystemView system([&](std::optional<SystemGroup> group) { opened.push_back(group); });
    KitEnvironment::setOverrides(&system, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    bool refreshedOnce = false;
    QObject::connect(&system, &DesktopSystemView::refreshed, [&] { refreshedOnce = true; });
    system.refresh();
    settle([&] { return refreshedOnce; });
    ASSERT_EQ(system.findings().size(), 1u);
    EXPECT_EQ(system.findings()[0].group, SystemGroup::screenshots);
    EXPECT_EQ(system.findings()[0].summary, "The screenshot folder is crowded");
    EXPECT_EQ(system.findings()[0].severity, FindingSeverity::medium);
    ASSERT_TRUE(system.groupRow(SystemGroup::screenshots));
    // The finding's row in the attention strip opens the screenshots page.
    ASSERT_EQ(system.strip()->rows().size(), 1u);
    system.strip()->rows().front()->click();
    EXPECT_EQ(opened, (std::vector<std::optional<SystemGroup>>{SystemGroup::screenshots}));

    // Fewer files: no finding.
    fake.fileCount = 300;
    refreshedOnce = false;
    system.refresh();
    settle([&] { return refreshedOnce; });
    EXPECT_TRUE(system.findings().empty());
}

}  // namespace
}  // namespace screenshotSettingsPageTest
}  // namespace vantry
