// The Developer page and its Config sub-page driven offscreen over a disk
// state and recording services: sub-tabs, loading, filters, masking,
// copying, opening and clearing.
#include "developer/views/ConfigRows.h"
#include "developer/views/DesktopConfigView.h"
#include "developer/views/DesktopDeveloperView.h"
#include "developer/RecordingTools.h"
#include "disk/services/DiskState.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "support/FakeDiskService.h"
#include "support/MappedParts.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/PageChrome.h"
#include "ui/views/RowMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace vantry {
namespace configPagesTest {
namespace {

using std::chrono::hours;
using test::TempFolder;

using test::RecordingTools;

EnvVar variable(const std::string& key, const std::string& value) { return {key, key, value}; }

template <class Row>
std::vector<Row*> rowsOf(QWidget* root) {
    const QList<Row*> found = root->findChildren<Row*>();
    return {found.begin(), found.end()};
}

// Every text the page shows, painted or selectable.
QStringList everyText(QWidget* root) {
    QStringList texts = test::shownTexts(root);
    for (auto* label : root->findChildren<QLabel*>()) texts << label->text();
    return texts;
}

class ConfigPagesTest : public ::testing::Test {
protected:
    ConfigPagesTest() {
        test::ensureApp();
        services.disk = &diskService;
        services.tools = &tools;
        SettingsValues values = settings.values();
        values.cacheRemovalPermanent = false;
        settings.setValues(values);
    }

    std::unique_ptr<DesktopConfigView> page(bool withServices = true) {
        auto view = std::make_unique<DesktopConfigView>(disk, settings, "/home/dev");
        if (withServices) KitEnvironment::setOverrides(view.get(), {.reduceMotion = true, .services = &services});
        view->resize(1000, 700);
        return view;
    }

    DotfileEntry entry(const std::string& name, bool isDir, bool isConfig, double sizeGB = 0) {
        DotfileEntry e;
        e.name = name;
        e.path = home.path() + "/" + name;
        e.id = e.path;
        e.isDir = isDir;
        e.isConfig = isConfig;
        e.sizeGB = sizeGB;
        e.owner = "Owner of " + name;
        return e;
    }

    TempFolder home;
    DiskState disk;
    SettingsState settings;
    std::vector<std::string> diskCalls;
    test::FakeDiskService diskService{diskCalls};
    RecordingTools tools;
    AppServices services;
};

TEST_F(ConfigPagesTest, TheDeveloperPageOpensOnToolsAndEachSwitchMakesTheSubPageAnew) {
    DesktopDeveloperView developer({&disk, &settings, "/home/dev"});
    EXPECT_EQ(developer.tab(), DevSubTab::tools);
    EXPECT_FALSE(qobject_cast<DesktopConfigView*>(developer.content()));
    developer.setTab(DevSubTab::config);
    auto* config = qobject_cast<DesktopConfigView*>(developer.content());
    ASSERT_TRUE(config);
    config->setTab(ConfigSubTab::cron);
    developer.setTab(DevSubTab::tools);
    developer.setTab(DevSubTab::config);
    auto* again = qobject_cast<DesktopConfigView*>(developer.content());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->tab(), ConfigSubTab::dotfiles);
    EXPECT_EQ(devSubTabFromRaw("Config"), DevSubTab::config);
    EXPECT_EQ(configSubTabFromRaw("Env vars"), ConfigSubTab::env);
    EXPECT_FALSE(configSubTabFromRaw("env"));
}

// The page's Tools and Config switch shows each area to the screen map as a
// part pressable by its name.
TEST_F(ConfigPagesTest, TheAreaSwitchShowsToolsAndConfigToTheScreenMapByName) {
    DesktopDeveloperView developer({&disk, &settings, "/home/dev"});
    QWidget toolbar;
    QWidget* areas = PageChrome::of(&developer)->modifier().subtabs;
    ASSERT_TRUE(areas);
    areas->setParent(&toolbar);
    toolbar.resize(400, 60);
    toolbar.show();
    QApplication::processEvents();
    const auto tools = test::mappedPart(QStringLiteral("Tools"));
    const auto config = test::mappedPart(QStringLiteral("Config"));
    ASSERT_TRUE(tools && config);
    EXPECT_TRUE(tools->value("selected").toBool());
    EXPECT_FALSE(config->value("selected").toBool());
    EXPECT_TRUE(config->value("pressable").toBool());
    QTest::mouseClick(areas, Qt::LeftButton, {}, areas->mapFromGlobal(test::mappedRect(*config).center()));
    EXPECT_EQ(developer.tab(), DevSubTab::config);
}

TEST_F(ConfigPagesTest, ComingOnScreenLoadsOnlyWhatIsEmptyAndTheRescanButtonDoesTheSame) {
    {
        auto view = page();
        view->show();
        EXPECT_EQ(diskCalls, (std::vector<std::string>{"disk.scanConfig", "disk.scanEnvironment"}));
    }
    diskCalls.clear();
    disk.setDotfiles({entry(".zshrc", false, true)});
    auto view = page();
    view->show();
    EXPECT_EQ(diskCalls, (std::vector<std::string>{"disk.scanEnvironment"}));
    disk.setEnvVars({variable("HOME", "/home/dev")});
    diskCalls.clear();
    view->rescanButton()->click();
    EXPECT_TRUE(diskCalls.empty());
    disk.setEnvScanning(true);
    EXPECT_TRUE(view->rescanButton()->isScanning());
    disk.setEnvScanning(false);
    EXPECT_FALSE(view->rescanButton()->isScanning());
    // Without services nothing is asked.
    diskCalls.clear();
    disk.setDotfiles({});
    auto bare = page(false);
    bare->show();
    EXPECT_TRUE(diskCalls.empty());
}

TEST_F(ConfigPagesTest, TheFilterFieldBelongsToTheEnvTabAndKeepsItsTextAcrossTabs) {
    disk.setEnvVars({variable("PATH", "/usr/bin:/bin::/usr/sbin"), variable("MANPATH", "/usr/share/man"),
                     variable("TOOLS", "/usr/local/pathtools"), variable("EDITOR", "vim")});
    auto view = page();
    view->show();
    EXPECT_FALSE(view->filterField());
    view->setTab(ConfigSubTab::env);
    ASSERT_TRUE(view->filterField());
    EXPECT_FALSE(view->filterField()->isOpen());
    view->filterField()->setText("  Path ");
    auto keys = [&] {
        std::vector<std::string> found;
        for (auto* row : rowsOf<EnvVarRow>(view->content())) found.push_back(row->variable().key);
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(keys(), (std::vector<std::string>{"MANPATH", "PATH", "TOOLS"}));
    view->setTab(ConfigSubTab::cron);
    EXPECT_FALSE(view->filterField());
    view->setTab(ConfigSubTab::env);
    ASSERT_TRUE(view->filterField());
    EXPECT_EQ(view->filterField()->text(), "  Path ");
    EXPECT_EQ(keys(), (std::vector<std::string>{"MANPATH", "PATH", "TOOLS"}));
    // Matching nothing: the total stays in the title, no section, the caption still there.
    view->setEnvQuery("zzz");
    EXPECT_TRUE(keys().empty());
    const QStringList texts = everyText(view->content());
    EXPECT_TRUE(texts.contains("4 variables loaded by your login shell"));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith("Loaded by "); }));
}

TEST_F(ConfigPagesTest, SecretsStayMaskedUntilRevealedAndCopyAsSecrets) {
    disk.setEnvVars({variable("NPM_TOKEN", "npm_s3cr3t"), variable("API_PATH", "/opt/api:/opt/b:/opt/c"),
                     variable("DATABASE_URL", "postgres://me:hunter2@db/app"), variable("PATH", "/usr/bin:/bin::/usr/sbin"),
                     variable("b", "small"), variable("B", "big")});
    auto view = page();
    view->setTab(ConfigSubTab::env);
    view->show();
    diskCalls.clear();
    auto row = [&](const std::string& key) -> EnvVarRow* {
        for (auto* candidate : rowsOf<EnvVarRow>(view->content()))
            if (candidate->variable().key == key) return candidate;
        return nullptr;
    };
    for (const char* key : {"NPM_TOKEN", "API_PATH", "DATABASE_URL"}) {
        ASSERT_TRUE(row(key)) << key;
        EXPECT_TRUE(row(key)->masked()) << key;
        EXPECT_EQ(row(key)->shownValue(), QString::fromUtf8("••••••••")) << key;
    }
    EXPECT_EQ(row("PATH")->shownValue(), "3 dirs");
    for (const QString& text : everyText(view->content())) {
        EXPECT_FALSE(text.contains("s3cr3t") || text.contains("hunter2")) << text.toStdString();
    }
    row("NPM_TOKEN")->action("Copy value")->trigger();
    row("b")->action("Copy KEY=VALUE")->trigger();
    EXPECT_EQ(diskCalls, (std::vector<std::string>{"disk.copySecretToPasteboard npm_s3cr3t",
                                                   "disk.copyToPasteboard b=small"}));
    // The secrets section lists B before b's section has them in plain order too.
    std::vector<std::string> other;
    for (auto* r : rowsOf<EnvVarRow>(view->content()))
        if (classifyEnvVariable(r->variable().key, r->variable().value) == EnvCategory::other) other.push_back(r->variable().key);
    EXPECT_EQ(other, (std::vector<std::string>{"B", "b"}));

    test::click(row("NPM_TOKEN")->revealButton());
    ASSERT_TRUE(row("NPM_TOKEN"));
    EXPECT_FALSE(row("NPM_TOKEN")->masked());
    EXPECT_EQ(row("NPM_TOKEN")->shownValue(), "npm_s3cr3t");
    // A new scan keeps it revealed; a new page masks it again.
    disk.setEnvVars(disk.envVars());
    EXPECT_FALSE(row("NPM_TOKEN")->masked());
    auto fresh = page();
    fresh->setTab(ConfigSubTab::env);
    for (auto* r : rowsOf<EnvVarRow>(fresh->content()))
        if (r->variable().key == "NPM_TOKEN") {
            EXPECT_TRUE(r->masked());
        }
}

TEST_F(ConfigPagesTest, AVariableWithAKnownOriginSaysWhereAndOpensThereAtItsLine) {
    disk.setEnvVars({variable("GOPATH", "/home/dev/go"), variable("LANG", "C.UTF-8")});
    disk.setEnvOrigins({{"GOPATH", EnvOrigin{"/home/dev/.zprofile", 12}}});
    auto view = page();
    view->setTab(ConfigSubTab::env);
    EnvVarRow* gopath = nullptr;
    EnvVarRow* lang = nullptr;
    for (auto* r : rowsOf<EnvVarRow>(view->content())) (r->variable().key == "GOPATH" ? gopath : lang) = r;
    ASSERT_TRUE(gopath && lang);
    EXPECT_TRUE(test::findText(gopath, "set in ~/.zprofile:12"));
    ASSERT_TRUE(gopath->action("Open .zprofile in editor"));
    gopath->action("Open .zprofile in editor")->trigger();
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"open /home/dev/.zprofile:12"}));
    EXPECT_EQ(lang->menu()->rowMenu()->actions().size(), 2);
}

TEST_F(ConfigPagesTest, DotfileRowsOfferWhatTheirKindAllowsAndClearingForGoodAsksFirst) {
    home.write(".npm/_cacache/x", "x");
    disk.setDotfiles({entry(".npm", true, false, 1.5), entry(".zshrc", false, true, 0.005), entry(".viminfo", false, false),
                      entry(".config-dir", true, true)});
    auto view = page();
    view->show();
    std::map<std::string, DotfileRow*> rows;
    for (auto* row : rowsOf<DotfileRow>(view->content())) rows[row->entry().name] = row;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[".zshrc"]->action("Open in editor"));
    EXPECT_FALSE(rows[".viminfo"]->action("Open in editor"));
    EXPECT_FALSE(rows[".config-dir"]->action("Open in editor"));
    auto chip = [](QWidget* row) {
        const auto chips = row->findChildren<MiniChip*>();
        return std::any_of(chips.begin(), chips.end(), [](MiniChip* c) { return c->content() == "cache clearable"; });
    };
    EXPECT_TRUE(chip(rows[".npm"]));
    EXPECT_FALSE(chip(rows[".zshrc"]));
    rows[".zshrc"]->action("Open in editor")->trigger();
    rows[".zshrc"]->action("Show in Files")->trigger();
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"open " + home.path() + "/.zshrc"}));
    EXPECT_EQ(diskCalls.back(), "disk.revealInFinder " + home.path() + "/.zshrc");

    // To the Trash: at once.
    ASSERT_TRUE(rows[".npm"]->action("Clear package cache"));
    rows[".npm"]->action("Clear package cache")->trigger();
    EXPECT_EQ(diskCalls.back(), "disk.clearDotfileCache .npm " + home.path() + "/.npm/_cacache");
    EXPECT_FALSE(view->findChild<ConfirmationDialog*>());

    // For good: only once confirmed.
    SettingsValues values = settings.values();
    values.cacheRemovalPermanent = true;
    settings.setValues(values);
    diskCalls.clear();
    rows[".npm"]->action("Clear package cache")->trigger();
    auto* confirm = view->findChild<ConfirmationDialog*>();
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(diskCalls.empty());
    confirm->cancel();
    EXPECT_TRUE(diskCalls.empty());
    rows[".npm"]->action("Clear package cache")->trigger();
    view->findChildren<ConfirmationDialog*>().back()->confirm();
    EXPECT_EQ(diskCalls, (std::vector<std::string>{"disk.clearDotfileCache .npm " + home.path() + "/.npm/_cacache"}));
    EXPECT_TRUE(view->profileData(entry(".npm", true, false)).actions.front().destructive);
}

TEST_F(ConfigPagesTest, ActivityLabelsAndProfilesFollowTheirRules) {
    const Date now = std::chrono::system_clock::now();
    struct Case {
        long days;
        std::optional<std::string> label;
    };
    const Case cases[] = {{13, std::nullopt},         {14, "active 14d ago"}, {59, "active 59d ago"},
                          {60, "active 2mo ago"},     {364, "active 12mo ago"}, {365, "active 1y ago"},
                          {800, "active 2y ago"}};
    for (const auto& c : cases) {
        DotfileEntry e = entry(".x", false, true);
        e.lastActive = now - hours(24 * c.days) - std::chrono::minutes(1);
        EXPECT_EQ(DotfileRow::lastActiveLabel(e, now), c.label) << c.days;
    }
    DotfileEntry undated = entry(".x", false, true);
    undated.lastModified = now - hours(24 * 500);
    EXPECT_FALSE(DotfileRow::lastActiveLabel(undated, now));

    auto view = page();
    auto rowValue = [](const ProfileData& data, const std::string& label) -> std::optional<std::string> {
        for (const auto& row : data.rows)
            if (row.label == label) return row.value;
        return std::nullopt;
    };
    const ProfileData ssh = view->profileData(entry(".ssh", true, true, 0.0005));
    EXPECT_EQ(rowValue(ssh, "Keep"), "Credentials \u2014 never delete. Back these up.");
    EXPECT_FALSE(rowValue(ssh, "If you delete it"));
    EXPECT_EQ(rowValue(ssh, "Size"), "\u2014");
    EXPECT_EQ(rowValue(ssh, "Path"), home.path() + "/.ssh");
    EXPECT_EQ(ssh.actions.size(), 1u);
    EXPECT_EQ(ssh.actions.back().label, "Show in Files");
    const ProfileData zshrc = view->profileData(entry(".zshrc", false, true, 0.005));
    EXPECT_NE(rowValue(zshrc, "Size"), "\u2014");
    EXPECT_EQ(zshrc.actions.front().label, "Open in editor");
    EXPECT_EQ(view->abbreviated("/home/dev/.zprofile"), "~/.zprofile");
}

TEST_F(ConfigPagesTest, ADoubleClickOpensTheProfileAndEmptyListsSayWhy) {
    auto view = page();
    view->show();
    EXPECT_TRUE(test::findText(view->content(), "No dotfiles found."));
    disk.setConfigScanning(true);
    EXPECT_TRUE(test::findText(view->content(), "Scanning dotfiles\u2026"));
    disk.setConfigScanning(false);
    disk.setDotfiles({entry(".zshrc", false, true)});
    EXPECT_TRUE(test::findText(view->content(), "No dot-folders."));
    auto* row = view->content()->findChild<DotfileRow*>();
    ASSERT_TRUE(row);
    QTest::mouseDClick(row, Qt::LeftButton, {}, row->rect().center());
    ASSERT_TRUE(view->profileSheet());
    view->closeProfile();
    EXPECT_FALSE(view->profileSheet());

    view->setTab(ConfigSubTab::env);
    EXPECT_TRUE(test::findText(view->content(), "Couldn't read the shell environment."));
    view->setTab(ConfigSubTab::cron);
    EXPECT_TRUE(test::findText(view->content(), "No cron jobs (crontab -l is empty)."));
    EXPECT_TRUE(test::findText(view->content(), "0 scheduled jobs"));
    disk.setCronJobs({{"1", "", "MAILTO=me", "MAILTO=me"}, {"2", "0 1 * * *", "backup", "0 1 * * * backup"}});
    auto jobs = rowsOf<CronJobRow>(view->content());
    ASSERT_EQ(jobs.size(), 2u);
    jobs[1]->action("Copy line")->trigger();
    EXPECT_EQ(diskCalls.back(), "disk.copyToPasteboard 0 1 * * * backup");
}

}  // namespace
}  // namespace configPagesTest
}  // namespace vantry
