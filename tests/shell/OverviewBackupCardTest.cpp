// The backup card where the desktop has a backup tool: Déjà Dup's
// "last-backup" key read by the real reader through gsettings (a schema of
// the tool's keys and the keyfile backend in a temporary folder), the card
// on the real board, and the backup sheet it opens.
#include "app/services/VantryModel.h"
#include "model/AppDefaults.h"
#include "overview/BackupReading.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewRefresh.h"
#include "overview/services/OverviewState.h"
#include "overview/views/MetricSheet.h"
#include "platform/CommandRunner.h"
#include "platform/RepeatingFailure.h"
#include "platform/SettingsPane.h"
#include "app/views/OverviewGrid.h"
#include "app/views/OverviewSheets.h"
#include "support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace vantry {
namespace overviewBackupCardTest {
namespace {

using W = BentoWidget;

constexpr const char* kSchema = R"(<schemalist>
  <schema id="org.gnome.DejaDup" path="/org/gnome/deja-dup/">
    <key name="last-backup" type="s"><default>''</default></key>
    <key name="last-run" type="s"><default>''</default></key>
  </schema>
</schemalist>
)";

// The environment gsettings reads, set for one read and put back after.
class ScopedEnvironment {
public:
    void set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first, it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first);
            }
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// What the real reader answers for a desktop with the tool's schema (or
// none) and, in its settings, `lastBackup` as GVariant text.
std::optional<BackupStatus> readDesktop(bool toolInstalled, const std::string& lastBackup) {
    test::TempFolder folder;
    folder.mkdir("schemas");
    if (toolInstalled) {
        folder.write("schemas/org.gnome.DejaDup.gschema.xml", kSchema);
        const std::string compile = "glib-compile-schemas '" + (folder / "schemas") + "'";
        EXPECT_EQ(std::system(compile.c_str()), 0) << "glib-compile-schemas (libglib2.0-bin)";
    }
    if (!lastBackup.empty())
        folder.write("config/glib-2.0/settings/keyfile", "[org/gnome/deja-dup]\nlast-backup=" + lastBackup + "\n");
    ScopedEnvironment environment;
    environment.set("GSETTINGS_SCHEMA_DIR", folder / "schemas");
    environment.set("GSETTINGS_BACKEND", "keyfile");
    environment.set("XDG_CONFIG_HOME", folder / "config");
    RepeatingFailure failures;
    // The folder stands for the system root too: no Timeshift there.
    auto facts = BackupReading::read(*systemCommandRunner(), failures, folder.path());
    if (!facts) return std::nullopt;
    return facts->status;
}

std::string isoDaysAgo(Date now, int days) {
    const auto seconds = std::chrono::system_clock::to_time_t(now - std::chrono::hours(24 * days));
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "'%Y-%m-%dT%H:%M:%S.000000Z'", &utc);
    return text;
}

TEST(OverviewBackupCardTest, TheBackupToolsReadingStandsOnTheBoardAndOpensTheBackupSheet) {
    test::ensureApp();
    AppDefaults::useTestSuite();
    if (::access("/usr/bin/gsettings", X_OK) != 0) GTEST_SKIP() << "gsettings (libglib2.0-bin) is not installed";
    const Date now = std::chrono::system_clock::now();
    struct Case {
        const char* what;
        bool toolInstalled;
        std::string lastBackup;
        bool card;
        std::string value;  // the card's figure
        std::string cause;  // the sheet's first line
    };
    const std::vector<Case> cases{
        {"no backup tool on this desktop", false, "", false, "", ""},
        {"the tool, never backed up", true, "''", true, "Never", "There is no backup of this computer"},
        {"backed up two days ago", true, isoDaysAgo(now, 2), true, "2", "This computer is backed up"},
        {"backed up ten days ago", true, isoDaysAgo(now, 10), true, "10", "The last backup is getting old"},
    };
    for (const auto& c : cases) {
        const std::optional<BackupStatus> status = readDesktop(c.toolInstalled, c.lastBackup);
        EXPECT_EQ(status.has_value(), c.toolInstalled) << c.what;

        VantryModel model;
        model.overview().setReadAt(now);
        model.overview().setBackup(status);
        OverviewGrid grid(model);
        grid.resize(1000, 800);
        grid.refresher().refreshNow();
        QApplication::processEvents();
        const auto& cards = grid.boardState().board().cards;
        const auto card = std::ranges::find(cards, W::backup, &BentoCard::widget);
        ASSERT_EQ(card != cards.end(), c.card) << c.what;
        if (!c.card) {
            grid.openCard(W::backup);
            EXPECT_FALSE(model.overviewSheet()) << c.what << ": a sheet opened with no backup tool";
            continue;
        }
        ASSERT_TRUE(card->content) << c.what;
        const auto* split = card->content->as<SplitContent>();
        ASSERT_TRUE(split) << c.what;
        EXPECT_EQ(split->value, c.value) << c.what;

        grid.openCard(W::backup);
        ASSERT_TRUE(model.overviewSheet() && model.overviewSheet()->tile) << c.what;
        EXPECT_EQ(model.overviewSheet()->tile->domain, MetricDomain::backup) << c.what;
        std::unique_ptr<QWidget> sheetCard(makeOverviewSheetCard(model, *model.overviewSheet(), [] {}));
        auto* sheet = sheetCard->findChild<MetricSheet*>();
        ASSERT_TRUE(sheet) << c.what;
        EXPECT_EQ(sheet->content().cause, c.cause) << c.what;
        // The tool's own window is offered only where it can be opened.
        if (c.value == "Never") {
            EXPECT_EQ(sheet->content().subject.has_value(),
                      SettingsPaneOpener::shared().canOpen(SettingsPane::timeMachine))
                << c.what;
        }
        model.setOverviewSheet(std::nullopt);
    }
}

}  // namespace
}  // namespace overviewBackupCardTest
}  // namespace vantry
