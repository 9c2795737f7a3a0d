#include "UninstallReviewFixture.h"
#include "apps/OwnerRemoval.h"
#include "platform/Places.h"
#include "platform/ToolEnding.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"

#include <QAccessible>

#include <unistd.h>

namespace vantry {
namespace uninstallReviewModalTest {
namespace {

using namespace uninstallreviewtest;

// MARK: - The modal, driven

struct ModalFixture {
    bool app = (test::ensureApp(), true);
    AppsState apps;
    SettingsState settings;
    PowerState power;
    test::RecordingApps appsService;
    std::vector<std::string> diskCalls;
    test::FakeDiskService diskService{diskCalls};
    AppServices services;
    QWidget window;
    UninstallReviewOverlay* overlay = nullptr;

    ModalFixture() {
        services.apps = &appsService;
        services.disk = &diskService;
        services.fileActions = &diskService;
        KitEnvironment::setOverrides(&window, {.reduceMotion = true, .services = &services});
        window.resize(1100, 800);
        UninstallReviewContext context;
        context.apps = &apps;
        context.settings = &settings;
        context.power = &power;
        context.setRemovalPermanent = [this](bool permanent) { settings.set(&SettingsValues::appRemovalPermanent, permanent); };
        context.readDrive = [] { return AppsState::Drive{500'000'000'000, 100'000'000'000}; };
        context.unreadablePlaces = [] { return std::vector<std::string>{}; };
        overlay = new UninstallReviewOverlay(std::move(context), &window);
        window.show();

        apps.setInstalled({test::installedApp("/Apps/Alpha.app", 4'000'000), test::installedApp("/Apps/Beta.app", 1'000'000)});
        AppFootprint alpha;
        alpha.paths = {test::attributed("/h/Library/Caches/com.alpha", 300'000, AttributionEvidence::bundleIDAnchored, false,
                                        "Caches"),
                       test::attributed("/h/Library/Alpha Notes", 200'000, AttributionEvidence::normalizedName)};
        AppFootprint beta;
        beta.paths = {test::attributed("/h/Library/Preferences/com.beta.plist", 10'000,
                                       AttributionEvidence::bundleIDAnchored, false, "Preferences")};
        apps.setFootprints({{"/Apps/Alpha.app", alpha}, {"/Apps/Beta.app", beta}});
    }
    UninstallReviewModal& modal() { return *overlay->modal(); }
    void open() {
        apps.setReviewIDs(std::set<std::string>{"/Apps/Alpha.app", "/Apps/Beta.app"});
        overlay->place(window.rect());
        settle();
    }
    void settle() {
        QApplication::processEvents();
        modal().refresh();
    }
    UninstallAppRow* row(const std::string& id) {
        for (auto* row : modal().reviewBody()->appRows()) {
            if (row->figures().app.id == id) return row;
        }
        return nullptr;
    }
};

TEST(UninstallReviewModal, OpensSeededAndSelectAllCycles) {
    ModalFixture f;
    EXPECT_FALSE(f.overlay->isVisible());
    f.open();
    EXPECT_TRUE(f.overlay->isVisible());
    EXPECT_EQ(f.appsService.surveyedMissing, (std::vector<std::size_t>{2}));
    EXPECT_EQ(f.apps.reviewDrive().total, 500'000'000'000);
    // Both apps chosen, with their strongly tied files; the name match is held back.
    EXPECT_EQ(f.apps.reviewSelection().paths,
              (std::set<std::string>{"/h/Library/Caches/com.alpha", "/h/Library/Preferences/com.beta.plist"}));
    ASSERT_TRUE(f.modal().reviewBody());
    EXPECT_EQ(f.modal().title()->text(), "Uninstall 2 Apps");
    EXPECT_EQ(f.modal().reviewBody()->selectAll()->state(), CheckState::on);
    EXPECT_EQ(f.modal().reviewBody()->headerButton()->caption(), "Review 1 Item");
    EXPECT_EQ(f.modal().commitButton()->label(), "Move 2 Apps to Trash");

    // One default file off: Alpha partly covered, Select All mixed.
    UninstallSelection selection = f.apps.reviewSelection();
    selection.setPath("/h/Library/Caches/com.alpha", false, f.modal().plan().items);
    f.apps.setReviewSelection(selection);
    f.settle();
    EXPECT_EQ(f.row("/Apps/Alpha.app")->checkbox()->state(), CheckState::off);
    EXPECT_EQ(f.modal().reviewBody()->selectAll()->state(), CheckState::mixed);

    QTest::mouseClick(f.modal().reviewBody()->selectAll(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.modal().reviewBody()->selectAll()->state(), CheckState::on);
    QTest::mouseClick(f.modal().reviewBody()->selectAll(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.modal().reviewBody()->selectAll()->state(), CheckState::off);
    EXPECT_TRUE(f.apps.reviewSelection().appIDs.empty());
    EXPECT_FALSE(f.modal().commitButton()->isEnabled());
    EXPECT_EQ(f.modal().summary()->text(), "Select at least one app to uninstall.");
}

TEST(UninstallReviewModal, AGroupIsTakenWithRemoveAnywayAndLeftWithKeep) {
    ModalFixture f;
    f.open();
    QTest::mouseClick(f.modal().reviewBody()->headerButton(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.apps.reviewExpanded(), (std::set<std::string>{"/Apps/Alpha.app"}));
    const std::string key = "/Apps/Alpha.app|weakMatch";
    ASSERT_TRUE(f.modal().reviewBody()->groupButtons().contains(key));
    auto* button = f.modal().reviewBody()->groupButtons().at(key);
    EXPECT_EQ(button->caption(), "Remove Anyway");
    QTest::mouseClick(button, Qt::LeftButton);
    f.settle();
    EXPECT_TRUE(f.apps.reviewSelection().paths.contains("/h/Library/Alpha Notes"));
    button = f.modal().reviewBody()->groupButtons().at(key);
    EXPECT_EQ(button->caption(), "Keep");
    EXPECT_EQ(f.modal().reviewBody()->groupBoxes().at(key)->state(), CheckState::on);
    QTest::mouseClick(button, Qt::LeftButton);
    f.settle();
    EXPECT_FALSE(f.apps.reviewSelection().paths.contains("/h/Library/Alpha Notes"));
}

TEST(UninstallReviewModal, TheSegmentWritesTheSettingAndTheHoldCommits) {
    ModalFixture f;
    f.open();
    auto* permanent = f.modal().removalChoice()->segments().at(1);
    QTest::mouseClick(permanent, Qt::LeftButton);
    f.settle();
    EXPECT_TRUE(f.settings.values().appRemovalPermanent);
    EXPECT_EQ(f.modal().commitButton()->label(), "Delete 2 Apps Permanently");
    EXPECT_TRUE(f.modal().noteTexts().empty());

    // A short press does nothing; a held one commits the chosen apps and files.
    auto* hold = f.modal().commitButton();
    QTest::mousePress(hold, Qt::LeftButton, {}, hold->rect().center());
    QTest::qWait(150);
    QTest::mouseRelease(hold, Qt::LeftButton, {}, hold->rect().center());
    QTest::qWait(50);
    EXPECT_TRUE(f.appsService.calls.empty());
    hold = f.modal().commitButton();
    QTest::mousePress(hold, Qt::LeftButton, {}, hold->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.appsService.calls.empty(); }, 5'000));
    EXPECT_EQ(f.appsService.calls.front(),
              "uninstall /Apps/Alpha.app[/h/Library/Caches/com.alpha] /Apps/Beta.app[/h/Library/Preferences/com.beta.plist] "
              "permanent");
}

TEST(UninstallReviewModal, EscapeIsRefusedWhileRunningAndRetryOffersOnlyAfter) {
    ModalFixture f;
    f.open();
    const auto alpha = f.modal().plan().app("/Apps/Alpha.app").value();
    const auto beta = f.modal().plan().app("/Apps/Beta.app").value();
    f.apps.setUninstallRun(runOf({alpha, beta}, {UninstallStage::failed("Couldn't be removed"), UninstallStage::working("Moving")}, true));
    f.settle();
    ASSERT_TRUE(f.modal().runBody());
    EXPECT_TRUE(f.modal().closingNote());
    EXPECT_FALSE(f.modal().cancelButton());
    ASSERT_TRUE(f.modal().stopButton());
    const auto& rows = f.modal().runBody()->stageRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0]->retryButton());  // no retry while a run goes
    EXPECT_TRUE(rows[0]->revealButton());
    EXPECT_EQ(rows[1]->accessibleLabel(), "Beta, Moving");
    f.modal().setFocus();
    QTest::keyClick(&f.modal(), Qt::Key_Escape);
    f.settle();
    EXPECT_TRUE(f.apps.reviewIDs());

    QTest::mouseClick(f.modal().stopButton(), Qt::LeftButton);
    EXPECT_EQ(f.appsService.calls, (std::vector<std::string>{"stop"}));

    f.apps.setUninstallRun(runOf({alpha, beta}, {UninstallStage::failed("Couldn't be removed"), UninstallStage::done("Moved")}, false));
    f.settle();
    EXPECT_EQ(f.modal().title()->text(), "1 of 2 Apps Uninstalled");
    ASSERT_TRUE(f.modal().doneButton());
    EXPECT_TRUE(f.modal().reviewRemainingButton());
    auto* failed = f.modal().runBody()->stageRows().front();
    ASSERT_TRUE(failed->retryButton());
    QTest::mouseClick(failed->retryButton(), Qt::LeftButton);
    EXPECT_EQ(f.appsService.calls.back(), "retry /Apps/Alpha.app[/h/Library/Caches/com.alpha] trash");

    QTest::keyClick(&f.modal(), Qt::Key_Escape);
    EXPECT_FALSE(f.apps.reviewIDs());
    EXPECT_EQ(f.appsService.calls.back(), "dismissRun");
    EXPECT_TRUE(f.apps.reviewSelection().appIDs.empty());
    EXPECT_EQ(f.apps.reviewDrive().total, 0);
}

TEST(UninstallReviewModal, ReviewRemainingFilesReturnsToTheSameReview) {
    ModalFixture f;
    f.open();
    const auto alpha = f.modal().plan().app("/Apps/Alpha.app").value();
    f.apps.setUninstallRun(runOf({alpha}, {UninstallStage::done("Moved")}, false));
    f.settle();
    ASSERT_TRUE(f.modal().reviewRemainingButton());
    const auto before = f.apps.reviewSelection();
    QTest::mouseClick(f.modal().reviewRemainingButton(), Qt::LeftButton);
    f.settle();
    EXPECT_TRUE(f.modal().reviewBody());
    EXPECT_EQ(f.apps.reviewSelection(), before);
}

TEST(UninstallReviewModal, ALongTreeMakesOnlyTheRowsInView) {
    ModalFixture f;
    AppFootprint many;
    for (int i = 0; i < 2000; ++i) {
        many.paths.push_back(test::attributed("/h/Library/Caches/com.alpha/" + std::to_string(10000 + i), 1000,
                                              AttributionEvidence::bundleIDAnchored, false, "Caches"));
    }
    f.apps.setFootprints({{"/Apps/Alpha.app", many}});
    f.open();
    f.apps.setReviewExpanded({"/Apps/Alpha.app"});
    f.settle();
    QApplication::processEvents();
    auto* body = f.modal().reviewBody();
    const auto columns = body->leftoverColumns("/Apps/Alpha.app");
    ASSERT_EQ(columns.size(), 1u);
    WindowedRowColumn* column = columns.front();
    EXPECT_EQ(column->count(), 2000);
    EXPECT_EQ(column->height(), 2000 * FileTreeRow::kHeight);
    // A window's worth of rows, from the top.
    const auto live = body->card("/Apps/Alpha.app")->findChildren<FileTreeRow*>();
    EXPECT_GT(live.size(), 5u);
    EXPECT_LT(live.size(), 60u);
    ASSERT_TRUE(column->liveRows().contains(0));
    EXPECT_FALSE(column->liveRows().contains(1999));

    // Scrolled to the end, the last rows are made and the first ones gone.
    QScrollArea* scroll = nullptr;
    for (QWidget* up = body->parentWidget(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_TRUE(column->liveRows().contains(1999));
    EXPECT_FALSE(column->liveRows().contains(0));
    const auto* last = column->liveRows().at(1999)->findChild<FileTreeRow*>();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->item().path, "/h/Library/Caches/com.alpha/11999");
    EXPECT_TRUE(last->item().selected);
    EXPECT_LT(body->card("/Apps/Alpha.app")->findChildren<FileTreeRow*>().size(), 60u);
}

TEST(UninstallReviewModal, ATickChangesTheOpenCardInPlace) {
    ModalFixture f;
    f.open();
    f.apps.setReviewExpanded({"/Apps/Alpha.app"});
    f.settle();
    QApplication::processEvents();
    auto* body = f.modal().reviewBody();
    QWidget* card = body->card("/Apps/Alpha.app");
    const auto columns = body->leftoverColumns("/Apps/Alpha.app");
    ASSERT_EQ(columns.size(), 2u);  // the weak match's group, then the default items
    auto fileRow = [&](const std::string& path) -> FileTreeRow* {
        for (auto* column : body->leftoverColumns("/Apps/Alpha.app")) {
            for (const auto& [index, row] : column->liveRows()) {
                auto* file = row->findChild<FileTreeRow*>();
                if (file && file->item().path == path) return file;
            }
        }
        return nullptr;
    };
    FileTreeRow* caches = fileRow("/h/Library/Caches/com.alpha");
    FileTreeRow* notes = fileRow("/h/Library/Alpha Notes");
    ASSERT_TRUE(caches && notes);
    EXPECT_TRUE(caches->item().selected);
    QPointer<FileTreeRow> untouched = notes;

    QTest::mouseClick(caches, Qt::LeftButton, {}, caches->rect().center());
    f.settle();
    QApplication::processEvents();
    EXPECT_FALSE(f.apps.reviewSelection().paths.contains("/h/Library/Caches/com.alpha"));
    // The same card and columns; the ticked row is made again, the other stays as it was.
    EXPECT_EQ(f.modal().reviewBody(), body);
    EXPECT_EQ(body->card("/Apps/Alpha.app"), card);
    EXPECT_EQ(body->leftoverColumns("/Apps/Alpha.app"), columns);
    ASSERT_TRUE(fileRow("/h/Library/Caches/com.alpha"));
    EXPECT_FALSE(fileRow("/h/Library/Caches/com.alpha")->item().selected);
    EXPECT_EQ(fileRow("/h/Library/Alpha Notes"), untouched.data());
    EXPECT_EQ(f.row("/Apps/Alpha.app")->checkbox()->state(), CheckState::off);
    EXPECT_TRUE(f.row("/Apps/Alpha.app")->detailText()->text().startsWith("0 of 2 related files"));
    EXPECT_EQ(body->selectAll()->state(), CheckState::mixed);
}

// What goes to the Trash is still on the disk: the hero says it goes there,
// and says "freed" only of what leaves for good.
TEST(UninstallReviewModal, TheHeroSaysWhereTheSelectionGoes) {
    ModalFixture f;
    f.open();
    auto heroWords = [&] {
        std::vector<std::string> words;
        for (auto* text : f.modal().reviewBody()->reclaimFigure()->parentWidget()->findChildren<KitText*>()) {
            words.push_back(text->text().toStdString());
        }
        return words;
    };
    auto heroLabel = [&] { return f.modal().reviewBody()->reclaimFigure()->parentWidget()->accessibleName().toStdString(); };
    const std::string size = formatByteCount(5'310'000);
    EXPECT_FALSE(f.settings.values().appRemovalPermanent);
    EXPECT_EQ(heroWords(), (std::vector<std::string>{size, "will be moved to the Trash"}));
    EXPECT_EQ(heroLabel(), size + " will be moved to the Trash");
    // The Trash keeps it on the disk: the free space after is the free space now.
    EXPECT_EQ(f.modal().reviewBody()->freeLine()->text().toStdString(), "100 GB free now \u2192 100 GB after");
    EXPECT_EQ(f.modal().reviewBody()->driveBar()->segments().at(1).label, "To the Trash");

    QTest::mouseClick(f.modal().removalChoice()->segments().at(1), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(heroWords(), (std::vector<std::string>{size, "will be freed"}));
    EXPECT_EQ(f.modal().reviewBody()->freeLine()->text().toStdString(), "100 GB free now \u2192 100.01 GB after");
    EXPECT_EQ(heroLabel(), size + " will be freed");
    EXPECT_EQ(f.modal().reviewBody()->driveBar()->segments().at(1).label, "Will be freed");
}

// The hold commits while a card is open and scrolled into: the run body
// takes the review body's place, and the card's windowed column, on its way
// out, no longer maps itself from the scroll area it has left.
TEST(UninstallReviewModal, CommittingWithACardOpenSwapsInTheRunBody) {
    ModalFixture f;
    AppFootprint many;
    for (int i = 0; i < 300; ++i) {
        many.paths.push_back(test::attributed("/h/Library/Caches/com.alpha/" + std::to_string(10000 + i), 1000,
                                              AttributionEvidence::bundleIDAnchored, false, "Caches"));
    }
    f.apps.setFootprints({{"/Apps/Alpha.app", many}, {"/Apps/Beta.app", {}}});
    f.open();
    QTest::mouseClick(f.row("/Apps/Alpha.app"), Qt::LeftButton);
    f.settle();
    QApplication::processEvents();
    ASSERT_EQ(f.apps.reviewExpanded(), (std::set<std::string>{"/Apps/Alpha.app"}));
    QPointer<WindowedRowColumn> column = f.modal().reviewBody()->leftoverColumns("/Apps/Alpha.app").front();
    ASSERT_FALSE(column->liveRows().empty());
    QScrollArea* scroll = nullptr;
    for (QWidget* up = column->parentWidget(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();

    auto* hold = f.modal().commitButton();
    QTest::mousePress(hold, Qt::LeftButton, {}, hold->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.appsService.calls.empty(); }, 5'000));
    QTest::mouseRelease(hold, Qt::LeftButton, {}, hold->rect().center());
    // What the service does as the batch starts.
    const auto alpha = f.modal().plan().app("/Apps/Alpha.app").value();
    const auto beta = f.modal().plan().app("/Apps/Beta.app").value();
    f.apps.setUninstallRun(runOf({alpha, beta}, {UninstallStage::working("Moving"), UninstallStage::waiting()}, true));
    f.settle();
    QApplication::processEvents();
    ASSERT_TRUE(f.modal().runBody());
    EXPECT_FALSE(f.modal().reviewBody());
    // The run body is scrolled and resized in the same area; the old column is gone.
    scroll->verticalScrollBar()->setValue(0);
    f.window.resize(1000, 700);
    f.overlay->place(f.window.rect());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(column);
    EXPECT_EQ(f.modal().title()->text(), "Uninstalling 2 Apps");
}

// One app under review, its card opened (by Expand All, or a click on the
// card), held to commit: the service starts the run inside the press, as the
// real one does, and the run body takes the review's place while the hold's
// button and the card's rows are still on their way out.
TEST(UninstallReviewModal, HoldingWithOneOpenCardStartsTheRunWhateverOpenedIt) {
    for (const bool byExpandAll : {true, false}) {
        SCOPED_TRACE(byExpandAll ? "Expand All" : "a click on the card");
        ModalFixture f;
        f.apps.setReviewIDs(std::set<std::string>{"/Apps/Alpha.app"});
        f.overlay->place(f.window.rect());
        f.settle();
        ASSERT_EQ(f.modal().commitButton()->label(), "Move 1 App to Trash");
        if (byExpandAll) {
            ASSERT_TRUE(f.modal().reviewBody()->headerButton());
            QTest::mouseClick(f.modal().reviewBody()->headerButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(f.row("/Apps/Alpha.app"), Qt::LeftButton);
        }
        f.settle();
        QApplication::processEvents();
        ASSERT_EQ(f.apps.reviewExpanded(), (std::set<std::string>{"/Apps/Alpha.app"}));
        QPointer<WindowedRowColumn> column = f.modal().reviewBody()->leftoverColumns("/Apps/Alpha.app").front();
        ASSERT_FALSE(column->liveRows().empty());

        f.appsService.onUninstall = [&](const std::vector<InstalledApp>& apps) {
            UninstallRun run;
            run.begin(apps, 0, 500'000'000'000, 100'000'000'000, DisposalPreference::trash);
            f.apps.setUninstallRun(run);
            f.apps.setBusy(apps.front().id, "Removing");
        };
        auto* hold = f.modal().commitButton();
        QTest::mousePress(hold, Qt::LeftButton, {}, hold->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.appsService.calls.empty(); }, 5'000));
        QTest::qWait(100);
        if (QWidget* grabbed = QWidget::mouseGrabber()) QTest::mouseRelease(grabbed, Qt::LeftButton);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(f.modal().runBody());
        EXPECT_FALSE(f.modal().reviewBody());
        EXPECT_FALSE(column);
        EXPECT_EQ(f.modal().title()->text().toStdString(), "Uninstalling 1 App");
    }
}

// The review judges paths by the place table it is given: a browser profile
// in that table's home is the guard's, and the process's own table does not
// know that home.
TEST(UninstallReviewModal, TheGuardKeepsWhatTheGivenPlacesProtect) {
    test::ensureApp();
    test::TempFolder folder;
    Places::Sources sources;
    sources.home = folder.mkdir("homes/ada");
    sources.systemRoot = folder.mkdir("root");
    sources.uid = ::getuid();
    folder.mkdir("homes/ada/.mozilla/firefox/x1.default");
    const Places places(sources);
    const std::string profile = sources.home + "/.mozilla/firefox/x1.default";
    for (const Places* given : {&places, static_cast<const Places*>(nullptr)}) {
        SCOPED_TRACE(given ? "its places" : "the process's places");
        AppsState apps;
        QWidget window;
        UninstallReviewContext context;
        context.apps = &apps;
        context.readDrive = [] { return AppsState::Drive{500'000'000'000, 100'000'000'000}; };
        context.unreadablePlaces = [] { return std::vector<std::string>{}; };
        context.places = given;
        auto* overlay = new UninstallReviewOverlay(std::move(context), &window);
        apps.setInstalled({test::installedApp("/Apps/Firefox.app")});
        AppFootprint footprint;
        footprint.paths = {test::attributed(profile, 10, AttributionEvidence::appPrivateName)};
        apps.setFootprints({{"/Apps/Firefox.app", footprint}});
        apps.setReviewIDs(std::set<std::string>{"/Apps/Firefox.app"});
        overlay->modal()->refresh();
        const auto& items = overlay->modal()->plan().items;
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items.front().guardReason, given ? "It's inside .mozilla, which Vantry never removes" : "");
    }
}

// A packaged app's card lists every package its removal takes, each with
// what removing it frees, before anything is confirmed; a removal that would
// take another app's package lists none and says the app stays.
TEST(UninstallReviewModal, APackagedAppsCardListsEachPackageItsRemovalTakes) {
    ModalFixture f;
    const std::string entry = "/usr/share/applications/vim.desktop";
    const std::string other = "/usr/share/applications/gvim.desktop";
    std::vector<InstalledApp> installed;
    for (const auto& [path, package] : {std::pair{entry, "vim-common"}, std::pair{other, "vim-gtk3"}}) {
        InstalledApp app = test::installedApp(path, 41'000'000);
        app.name = path == entry ? "Vim" : "GVim";
        app.owner = AppOwner::dpkg;
        app.package = package;
        installed.push_back(std::move(app));
    }
    f.apps.setInstalled(installed);
    AppFootprint vim;
    vim.ownerRemoval = DebianRemovalPlan{{"vim-common", "vim", "vim-runtime"},
                                         {},
                                         2,
                                         {{"vim-common", 245 * 1024}, {"vim", 3650 * 1024}, {"vim-runtime", 36406 * 1024}}};
    AppFootprint gvim;
    gvim.ownerRemoval = DebianRemovalPlan{{"vim-gtk3"}, {"vim-gtk3-extras"}, 1, {}};
    f.apps.setFootprints({{entry, vim}, {other, gvim}});
    f.apps.setReviewIDs(std::set<std::string>{entry, other});
    f.overlay->place(f.window.rect());
    f.settle();

    // Named on the row already, the card closed; and there is something to open.
    ASSERT_TRUE(f.row(entry));
    EXPECT_EQ(f.row(entry)->detailText()->text(), "No related files \u00b7 also removes vim and vim-runtime");
    EXPECT_EQ(f.row(entry)->metrics()->chevron().kind(), RowChevron::Kind::disclosure);
    EXPECT_EQ(f.row(other)->detailText()->text(),
              "No related files \u00b7 stays: removing it would also remove vim-gtk3-extras");

    f.apps.setReviewExpanded({entry, other});
    f.settle();
    QApplication::processEvents();
    auto* body = f.modal().reviewBody();
    std::vector<std::pair<QString, QString>> listed;
    for (const auto* row : body->card(entry)->findChildren<PackagePlanRow*>())
        listed.emplace_back(row->accessibleLabel(), row->accessibleValue());
    auto size = [](std::int64_t bytes) { return QString::fromStdString(formatByteCount(bytes)); };
    EXPECT_EQ(listed, (std::vector<std::pair<QString, QString>>{
                          {"vim-common, " + size(245 * 1024), "Vim\u2019s package"},
                          {"vim, " + size(3650 * 1024), "Vim\u2019s package"},
                          {"vim-runtime, " + size(36406 * 1024), "Only Vim needs it"}}));
    const auto* bundle = body->card(entry)->findChild<FileTreeRow*>();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->item().detail, "The app \u00b7 apt-get removes these packages");

    EXPECT_TRUE(body->card(other)->findChildren<PackagePlanRow*>().empty());
    const auto* stays = body->card(other)->findChild<FileTreeRow*>();
    ASSERT_TRUE(stays);
    EXPECT_EQ(stays->item().detail, "The app \u00b7 it stays");
}

TEST(UninstallRows, AccessibleLabelsAndChips) {
    test::ensureApp();
    UninstallAppRow::Figures figures;
    figures.app = uapp("/A.app", "Alpha");
    figures.state = CheckState::on;
    figures.bytes = 2'000'000;
    figures.found = 3;
    figures.removing = 1;
    figures.held = {2, 500};
    std::vector<std::string> acts;
    UninstallAppRow row(figures, [&] { acts.push_back("toggle"); }, [&] { acts.push_back("expand"); });
    // Ticked and closed are its states, not words in its name.
    EXPECT_EQ(row.accessibleLabel(), "Alpha, " + QString::fromStdString(formatByteCount(2'000'000)));
    EXPECT_EQ(row.accessibleValue(), "Collapsed");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(spoken, nullptr);
    EXPECT_TRUE(spoken->state().checked);
    EXPECT_FALSE(spoken->state().checkStateMixed);
    EXPECT_TRUE(spoken->state().collapsed);
    EXPECT_FALSE(spoken->state().expanded);
    row.doAccessibleAction("Select");
    EXPECT_EQ(acts, (std::vector<std::string>{"toggle"}));
    ASSERT_TRUE(row.chip()->reviewButton());
    EXPECT_EQ(row.chip()->text()->text(), "Keeping 2 files (" + QString::fromStdString(formatByteCount(500)) + ")");
    EXPECT_EQ(row.detailText()->text(), "1 of 3 related files");

    figures.state = CheckState::mixed;
    figures.expanded = true;
    UninstallAppRow partly(figures, {}, {});
    QAccessibleInterface* partlySpoken = QAccessible::queryAccessibleInterface(&partly);
    EXPECT_FALSE(partlySpoken->state().checked);
    EXPECT_TRUE(partlySpoken->state().checkStateMixed);
    EXPECT_TRUE(partlySpoken->state().expanded);

    figures.scanning = true;
    UninstallAppRow scanning(figures, {}, {});
    EXPECT_EQ(scanning.accessibleValue(), "Scanning");
    EXPECT_FALSE(scanning.chip());
    EXPECT_TRUE(scanning.metrics()->bytesText().isEmpty());
    EXPECT_EQ(scanning.metrics()->chevron().kind(), RowChevron::Kind::none);

    UninstallStageRow waiting(uapp("/B.app", "Beta"), UninstallStage::waiting(), 10, {}, {});
    EXPECT_EQ(waiting.accessibleLabel(), "Beta, Waiting");
    EXPECT_FALSE(waiting.retryButton());
    EXPECT_FALSE(waiting.detailsButton());
}

// A failed row says the outcome's sentence; what the tool printed is kept
// under Details, folded until pressed, and never in the sentence.
TEST(UninstallRowsDetails, WhatTheToolPrintedStandsUnderDetailsOnly) {
    test::ensureApp();
    const std::string printed = "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 77 (apt-get)";
    ShellResult ended;
    ended.exit = 100;
    ended.err = printed + "\n";
    const Outcome busy = classifyEnding(OwnerRemoval::debianRemovalStep("Beta"), ended);
    UninstallStageRow row(uapp("/B.app", "Beta"), UninstallStage::failed(busy), 10, {}, {});
    row.resize(720, 80);
    row.show();
    EXPECT_EQ(row.message()->text(), "Another install is running, so nothing was removed.");
    EXPECT_EQ(row.message()->text().indexOf(QStringLiteral("lock-frontend")), -1);
    ASSERT_TRUE(row.detailsButton());
    ASSERT_TRUE(row.details());
    EXPECT_FALSE(row.details()->isVisible());
    EXPECT_EQ(row.details()->text().toStdString(), printed);
    QTest::mouseClick(row.detailsButton(), Qt::LeftButton);
    EXPECT_TRUE(row.details()->isVisible());
    // An ending with nothing printed has no Details.
    UninstallStageRow plain(uapp("/C.app", "Gamma"), UninstallStage::failed(Outcome::refusedBy(Refusal::dismissed)), 10,
                            {}, {});
    EXPECT_FALSE(plain.detailsButton());
}

}  // namespace
}  // namespace uninstallReviewModalTest
}  // namespace vantry
