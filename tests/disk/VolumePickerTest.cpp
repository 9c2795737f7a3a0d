#include "DiskViewFixture.h"

#include "disk/DiskLedger.h"
#include "disk/VolumePickerWording.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/VolumePickerContent.h"
#include "disk/views/DiskScanStage.h"
#include "disk/views/DiskSectionView.h"
#include "disk/views/VolumePickerGrid.h"
#include "disk/views/VolumePickerView.h"
#include "disk/views/VolumeTile.h"
#include "model/services/AppServices.h"
#include "platform/SystemRoot.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/ScanFrameArtwork.h"
#include "ui/views/ScanLaunch.h"
#include "ui/views/ScanStage.h"
#include "ui/views/VolumeIcon.h"
#include "ui/views/WorkingReadouts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace volumePickerTest {
namespace {

using namespace std::chrono_literals;

DiskVolume volume(std::string id, std::string name, VolumeRole role, VolumeStance stance = VolumeStance::scannable()) {
    DiskVolume made;
    made.id = std::move(id);
    made.name = std::move(name);
    made.mountPath = role == VolumeRole::startup ? "/" : "/media/" + made.id;
    made.role = role;
    made.stance = std::move(stance);
    made.capacityBytes = 500'000'000'000;
    made.availableBytes = 120'000'000'000;
    return made;
}

const VolumeStance kNetwork =
    VolumeStance::refused("On the network. Vantry can't tell when these files were last opened.");

void settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
}

// MARK: Words and layout

TEST(VolumePickerWords, HeadingSubheadingAndLaunchLabelFollowTheVolumes) {
    using namespace VolumePickerWording;
    struct Case {
        std::size_t count;
        std::optional<std::string> selected;
        bool finished;
        std::string heading, subheading, action;
    };
    const std::vector<Case> cases{
        {0, std::nullopt, false, "Look through this disk", "Vantry reads one disk at a time.", ""},
        {1, "Work", false, "Look through Work", "Vantry reads one disk at a time.", "Scan Work"},
        {1, "Work", true, "Look through Work", "Vantry reads one disk at a time.", "Show Work"},
        {3, "Stick", false, "Select a disk to scan", "3 disks are connected. Vantry looks at one at a time.",
         "Scan Stick"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heading(c.count, c.selected), c.heading);
        EXPECT_EQ(subheading(c.count), c.subheading);
        EXPECT_EQ(actionLabel(c.selected, c.finished), c.action);
    }
}

TEST(VolumePickerWords, ReassuranceNamesTheLastScanAndFiguresNeverGoBelowZero) {
    using namespace VolumePickerWording;
    const Date now = std::chrono::system_clock::now();
    EXPECT_EQ(reassurance(std::nullopt, now, "en"), explanation());
    EXPECT_EQ(reassurance(now - 24h, now, "en"), "Last scanned yesterday. " + explanation());
    EXPECT_EQ(reassurance(now - 3h, now, "en"), "Last scanned 3 hours ago. " + explanation());

    DiskVolume stick = volume("u1", "Stick", VolumeRole::removable);
    stick.availableBytes = -5;
    stick.capacityBytes = 64'000'000'000;
    EXPECT_EQ(tileAccessibilityLabel(stick), "Stick, 0 bytes available of 64 GB");
    EXPECT_EQ(availableLine(-5), availableLine(0));
    EXPECT_EQ(tileAccessibilityLabel(volume("n1", "Share", VolumeRole::external, kNetwork)),
              "Share, On the network. Vantry can't tell when these files were last opened., not available to scan");
    EXPECT_EQ(ejectLabel(stick), "Eject Stick");

    EXPECT_EQ(filesMeasured(0, "en"), "0 files measured");
    EXPECT_EQ(filesMeasured(1, "en"), "1 file measured");
    EXPECT_EQ(filesMeasured(12'345, "en"), "12,345 files measured");
    EXPECT_EQ(ticker("", "/home/ann"), " ");
    EXPECT_EQ(ticker("/home/ann", "/home/ann"), "~");
    EXPECT_EQ(ticker("/home/ann/Downloads", "/home/ann"), "~/Downloads");
    EXPECT_EQ(ticker("/home/anna", "/home/ann"), "/home/anna");
}

TEST(VolumePickerWords, TilesUpToEightInAtMostFourColumnsThenRows) {
    struct Case {
        std::size_t count;
        bool rows;
        int columns;
        int width;
    };
    for (const Case& c : std::vector<Case>{{0, false, 1, 176},
                                           {1, false, 1, 176},
                                           {2, false, 2, 368},
                                           {3, false, 3, 560},
                                           {4, false, 4, 752},
                                           {5, false, 4, 752},
                                           {8, false, 4, 752},
                                           {9, true, 1, 560},
                                           {10, true, 1, 560}}) {
        const auto layout = VolumePickerLayout::forCount(c.count);
        EXPECT_EQ(layout.rows, c.rows) << c.count;
        EXPECT_EQ(layout.columns, c.columns) << c.count;
        EXPECT_EQ(layout.gridWidth, c.width) << c.count;
    }
}

TEST(VolumePickerWords, DrivePicturesAreKeptPerKindMountAndWholePoint) {
    test::ensureApp();
    using Kind = VolumeIcon::DriveKind;
    EXPECT_EQ(VolumeIcon::renderingKey(Kind::startup, "/", 64), "startup|/|64");
    EXPECT_EQ(VolumeIcon::renderingKey(Kind::external, "/media/a", 64), "external||64");
    EXPECT_EQ(VolumeIcon::renderingKey(Kind::removable, "/media/a", 63.7), "removable||63");
    // Never an empty square: a picture for every kind, whatever the theme has.
    for (Kind kind : {Kind::startup, Kind::internalDrive, Kind::external, Kind::removable}) {
        const QIcon icon = VolumeIcon::image(kind, "/media/x", 40);
        EXPECT_FALSE(icon.pixmap(40, 40).isNull());
    }
    EXPECT_EQ(VolumeIcon::image(Kind::external, "/media/a", 63.7).cacheKey(),
              VolumeIcon::image(Kind::external, "/media/b", 63.2).cacheKey());
    EXPECT_NE(VolumeIcon::image(Kind::startup, "/", 64).cacheKey(),
              VolumeIcon::image(Kind::startup, "/srv", 64).cacheKey());
}

// MARK: The content over the state

class VolumePickerFixture : public test::DiskViewFixture {
protected:
    void mount(std::vector<DiskVolume> volumes) { scan.setVolumes(std::move(volumes)); }

    void finishScan(DiskScanState::Phase phase = DiskScanState::Phase::ready()) {
        scan.setLedger(DiskLedger{});
        scan.setPhase(std::move(phase));
    }

    template <typename View>
    View& show(std::unique_ptr<View>& view, bool reduceMotion = true) {
        present(*view, {1000, 800}, reduceMotion);
        settle();
        return *view;
    }
};

TEST_F(VolumePickerFixture, TheLaunchShowsFinishedResultsOrScansAndOnlyAScannableChoice) {
    const DiskVolume work = volume("w", "Work", VolumeRole::startup);
    const DiskVolume share = volume("s", "Share", VolumeRole::external, kNetwork);
    using Launch = VolumePickerContent::Launch;

    VolumePickerContent content(scan, &disk);
    EXPECT_EQ(content.launch(), Launch::nothing);  // nothing mounted
    EXPECT_EQ(content.actionLabel(), "");

    mount({work, share});
    // Without a choice the startup volume is the chosen one.
    EXPECT_EQ(content.actionLabel(), "Scan Work");
    EXPECT_EQ(content.launch(), Launch::startScan);
    EXPECT_FALSE(content.offersScanAgain());

    finishScan();
    EXPECT_EQ(content.actionLabel(), "Show Work");
    EXPECT_EQ(content.launch(), Launch::showResults);
    EXPECT_TRUE(content.offersScanAgain());
    content.primaryAction();
    content.scanAgain();
    EXPECT_EQ(calls, (std::vector<std::string>{"disk.dismissVolumePicker", "disk.startScan"}));

    // A stopped scan is not a finished one here.
    scan.setPhase(DiskScanState::Phase::stopped());
    EXPECT_EQ(content.actionLabel(), "Scan Work");
    EXPECT_EQ(content.launch(), Launch::startScan);

    // A refused choice launches nothing; nor does anything without a service.
    scan.setSelectedVolumeID("s");
    EXPECT_EQ(content.launch(), Launch::nothing);
    EXPECT_EQ(VolumePickerContent(scan, nullptr).launch(), Launch::nothing);
    scan.setSelectedVolumeID("w");
    calls.clear();
    VolumePickerContent(scan, nullptr).primaryAction();
    EXPECT_TRUE(calls.empty());
}

// MARK: Tiles, rows and the grid

TEST_F(VolumePickerFixture, ClickingTilesChoosesThroughTheServiceAndArrowsMoveTheFocus) {
    mount({volume("w", "Work", VolumeRole::startup), volume("s", "Share", VolumeRole::external, kNetwork),
           volume("u", "Stick", VolumeRole::removable)});
    auto grid = std::make_unique<VolumePickerGrid>(scan);
    show(grid);
    auto tiles = grid->tiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(grid->pickerLayout().columns, 3);
    EXPECT_EQ(grid->sizeHint(), QSize(560, 176));
    EXPECT_TRUE(tiles[0]->isSelected());  // the startup volume, before any choice

    test::click(tiles[2]);
    test::click(tiles[1]);  // a refused volume takes no clicks
    EXPECT_EQ(calls, (std::vector<std::string>{"disk.selectVolume u"}));
    scan.setSelectedVolumeID("u");
    EXPECT_FALSE(tiles[0]->isSelected());
    EXPECT_TRUE(tiles[2]->isSelected());

    // The focus passes over the refused tile; Space chooses the focused one.
    tiles[0]->setFocus();
    QTest::keyClick(tiles[0], Qt::Key_Right);
    EXPECT_TRUE(tiles[2]->hasFocus());
    QTest::keyClick(tiles[2], Qt::Key_Left);
    EXPECT_TRUE(tiles[0]->hasFocus());
    QTest::keyClick(tiles[0], Qt::Key_Space);
    EXPECT_EQ(calls.back(), "disk.selectVolume w");

    // Accessibility: one element with the volume's figures, selected when chosen.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(tiles[2]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(QAccessible::Name), "Stick, 120 GB available of 500 GB");
    EXPECT_TRUE(read->state().selected);
    EXPECT_EQ(read->childCount(), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tiles[1])->text(QAccessible::Name),
              QString::fromStdString(VolumePickerWording::tileAccessibilityLabel(volume("s", "Share",
                                                                                        VolumeRole::external,
                                                                                        kNetwork))));
}

TEST_F(VolumePickerFixture, OnlyARemovableVolumeOffersEjectOnHoverInItsMenuAndToAssistiveTechnology) {
    DiskVolume card = volume("c", "Card", VolumeRole::removable, VolumeStance::readOnly("Read-only. Nothing to remove."));
    DiskVolume liveStick = volume("r", "Live", VolumeRole::removable);
    liveStick.mountPath = "/";  // a system started from a stick: never ejected
    mount({volume("w", "Work", VolumeRole::startup), volume("e", "Backup Drive", VolumeRole::external),
           volume("u", "Stick", VolumeRole::removable), card, liveStick});
    auto grid = std::make_unique<VolumePickerGrid>(scan);
    show(grid);
    auto tiles = grid->tiles();
    ASSERT_EQ(tiles.size(), 5u);
    std::map<std::string, VolumeTile*> byID;
    for (VolumeTile* tile : tiles) byID[tile->volume().id] = tile;

    for (const char* id : {"w", "e", "r"}) {
        EXPECT_EQ(byID[id]->ejectButton(), nullptr) << id;
        EXPECT_EQ(byID[id]->makeContextMenu(grid.get()), nullptr) << id;
    }
    // The removable volume: the corner button shows only under the pointer.
    VolumeTile* stick = byID["u"];
    ASSERT_TRUE(stick->ejectButton());
    EXPECT_EQ(stick->cornerEjectOpacity(), 0);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(stick, &enter);
    EXPECT_EQ(stick->cornerEjectOpacity(), 1);
    test::click(stick->ejectButton());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(stick, &leave);
    EXPECT_EQ(stick->cornerEjectOpacity(), 0);

    std::unique_ptr<QMenu> menu(stick->makeContextMenu(grid.get()));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Eject Stick");
    menu->actions()[0]->trigger();

    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(stick);
    ASSERT_TRUE(read && read->actionInterface());
    EXPECT_TRUE(read->actionInterface()->actionNames().contains("Eject Stick"));
    read->actionInterface()->doAction("Eject Stick");

    // A read-only removable card takes no clicks but keeps the Eject capsule.
    VolumeTile* cardTile = byID["c"];
    ASSERT_TRUE(cardTile->ejectButton());
    EXPECT_EQ(cardTile->ejectButton()->shape(), VolumeEjectButton::Shape::capsule);
    EXPECT_EQ(cardTile->makeContextMenu(grid.get()), nullptr);
    test::click(cardTile);
    test::click(cardTile->ejectButton());
    EXPECT_EQ(calls, (std::vector<std::string>{"disk.ejectVolume u", "disk.ejectVolume u", "disk.ejectVolume u",
                                               "disk.ejectVolume c"}));
}

TEST_F(VolumePickerFixture, NineVolumesTurnTheTilesIntoRowsAndAnEjectedOneLeaves) {
    std::vector<DiskVolume> volumes{volume("w", "Work", VolumeRole::startup)};
    for (int index = 1; index <= 8; ++index)
        volumes.push_back(volume("d" + std::to_string(index), "Disk " + std::to_string(index), VolumeRole::removable));
    mount(std::vector<DiskVolume>(volumes.begin(), volumes.begin() + 8));
    auto grid = std::make_unique<VolumePickerGrid>(scan);
    show(grid);
    EXPECT_EQ(grid->tiles().size(), 8u);
    EXPECT_TRUE(grid->rows().empty());
    EXPECT_EQ(grid->sizeHint(), QSize(752, 2 * 176 + 16));  // four columns, wrapped onto a second row

    mount(volumes);
    settle();
    EXPECT_TRUE(grid->tiles().empty());
    auto rows = grid->rows();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_TRUE(grid->pickerLayout().rows);
    EXPECT_EQ(grid->sizeHint().width(), 560);
    EXPECT_LE(grid->sizeHint().height(), 340);
    // The chosen row: tinted, checkmarked, its name semibold; rows eject by their link.
    EXPECT_TRUE(rows[0]->isSelected());
    EXPECT_TRUE(rows[0]->checkmark()->isVisibleTo(grid.get()));
    EXPECT_FALSE(rows[1]->checkmark()->isVisibleTo(grid.get()));
    EXPECT_EQ(rows[0]->ejectLink(), nullptr);
    ASSERT_TRUE(rows[3]->ejectLink());
    EXPECT_EQ(rows[3]->ejectLink()->accessibleName(), "Eject Disk 3");
    test::click(rows[3]->ejectLink());
    test::click(rows[5]);
    EXPECT_EQ(calls, (std::vector<std::string>{"disk.ejectVolume d3", "disk.selectVolume d5"}));

    // Ejected: back to eight, as tiles again.
    volumes.erase(volumes.begin() + 3);
    mount(volumes);
    settle();
    EXPECT_EQ(grid->tiles().size(), 8u);
    EXPECT_TRUE(grid->rows().empty());
}

// MARK: The picker screen and the scan stage

TEST_F(VolumePickerFixture, ThePickerScreenReturnsToResultsScansAgainAndEscapes) {
    mount({volume("w", "Work", VolumeRole::startup), volume("u", "Stick", VolumeRole::removable)});
    scan.setLastScanned(std::chrono::system_clock::now() - 24h);
    auto picker = std::make_unique<VolumePickerView>(scan);
    show(picker);
    ScanLaunch* launch = picker->launch();
    EXPECT_EQ(launch->heading()->heading()->text(), "Select a disk to scan");
    EXPECT_EQ(launch->actions()->button()->text(), "Scan Work");
    EXPECT_TRUE(launch->actions()->reassurance()->text().startsWith("Last scanned yesterday. Looks through"));
    EXPECT_FALSE(picker->scanAgainButton()->isVisible());

    finishScan();
    settle();
    EXPECT_EQ(launch->actions()->button()->text(), "Show Work");
    EXPECT_TRUE(picker->scanAgainButton()->isVisible());
    // Return presses the launch button wherever the focus is.
    picker->grid()->tiles()[1]->setFocus();
    QTest::keyClick(picker->grid()->tiles()[1], Qt::Key_Return);
    test::click(picker->scanAgainButton());
    QTest::keyClick(picker.get(), Qt::Key_Escape);
    EXPECT_EQ(calls, (std::vector<std::string>{"disk.dismissVolumePicker", "disk.startScan",
                                               "disk.dismissVolumePicker"}));
}

TEST_F(VolumePickerFixture, TheScanStageHandsOverToTheFramedDiskAndItsReadouts) {
    mount({volume("w", "Work", VolumeRole::startup)});
    auto stage = std::make_unique<DiskScanStage>(scan);
    show(stage, false);
    EXPECT_EQ(stage->stage()->phase(), ScanStage::Phase::launch);
    EXPECT_EQ(stage->stage()->heading()->heading()->text(), "Look through Work");
    DiskScanSubject* subject = stage->subject();
    EXPECT_TRUE(subject->grid()->isVisible());
    ASSERT_TRUE(subject->frame());
    EXPECT_FALSE(subject->frame()->isVisible());

    QTest::keyClick(stage.get(), Qt::Key_Return);
    EXPECT_EQ(calls, std::vector<std::string>{"disk.startScan"});

    scan.setPhase(DiskScanState::Phase::scanning());
    ScanProgress progress;
    progress.filesSeen = 1;
    progress.bytesSeen = 2'500'000'000;
    progress.currentPath = homeFolder() + "/Downloads";
    scan.setProgress(progress);
    EXPECT_EQ(stage->stage()->phase(), ScanStage::Phase::working);
    // Clicks on the grid's place reach nothing while the disk is read.
    EXPECT_FALSE(subject->grid()->isVisible());
    EXPECT_TRUE(subject->grid()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(subject->frame()->framed());
    EXPECT_TRUE(subject->frame()->isVisible());

    // The readouts rise into place only after the hand-over's gap.
    WorkingReadouts* readouts = stage->stage()->readouts();
    MotionEffect* arriving = MotionEffect::on(readouts);
    ASSERT_TRUE(arriving);
    arriving->lookAnimation().setCurrentTime(150);
    EXPECT_EQ(arriving->look().opacity, 0);
    EXPECT_EQ(arriving->look().offset, QPointF(0, 8));
    arriving->lookAnimation().setCurrentTime(100000);
    EXPECT_EQ(arriving->look(), MotionEffect::Look{});

    const WorkingReadoutsModel model = DiskScanStage::workingModel(scan, {}, homeFolder());
    EXPECT_EQ(model.title, "Scanning Work");
    EXPECT_EQ(model.heroValue, "2.5");
    EXPECT_EQ(model.heroUnit, "GB");
    EXPECT_EQ(model.detail, "1 file measured");
    EXPECT_EQ(model.ticker, "~/Downloads");

    test::click(test::findButton(stage.get(), "Stop"));
    EXPECT_EQ(calls.back(), "disk.stopScan");

    // Ended: the launch layout again, the grid back.
    scan.setPhase(DiskScanState::Phase::stopped());
    EXPECT_EQ(stage->stage()->phase(), ScanStage::Phase::launch);
    EXPECT_TRUE(subject->grid()->isVisibleTo(stage.get()));
    EXPECT_FALSE(subject->frame()->framed());
}

// With motion the readouts rise from below while the artwork shrinks from
// its launch edge; under Reduce Motion they only fade in and the artwork
// takes its working edge at once.
TEST_F(VolumePickerFixture, UnderReduceMotionTheHandOverIsAPlainFade) {
    mount({volume("w", "Work", VolumeRole::startup)});
    const struct {
        bool reduceMotion;
        QPointF offset;
        double edge;
    } cases[] = {{true, QPointF(), DiskScanStage::kWorkingEdge}, {false, QPointF(0, 8), DiskScanStage::kLaunchEdge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reduceMotion ? "reduce motion" : "motion");
        scan.setPhase(DiskScanState::Phase::idle());
        auto stage = std::make_unique<DiskScanStage>(scan);
        show(stage, c.reduceMotion);
        scan.setPhase(DiskScanState::Phase::scanning());
        MotionEffect* arriving = MotionEffect::on(stage->stage()->readouts());
        ASSERT_TRUE(arriving);
        EXPECT_EQ(arriving->look().offset, c.offset);
        EXPECT_EQ(stage->stage()->artworkEdge(), c.edge);
    }
}

TEST_F(VolumePickerFixture, TheScanFrameTicksOnlyWhileScanningOnScreenWithMotionAndAnEffect) {
    mount({volume("w", "Work", VolumeRole::startup)});
    auto stage = std::make_unique<DiskScanStage>(scan);
    show(stage, false);
    ScanFrameArtwork* frame = stage->subject()->frame();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->clockRunning());  // not framed before the scan

    scan.setPhase(DiskScanState::Phase::scanning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->clockRunning(); }, 5000));
    EXPECT_TRUE(frame->drawsXRay());  // the automatic effect has a plate

    stage->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->clockRunning(); }, 5000));
    stage->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->clockRunning(); }, 5000));

    KitEnvironment::setOverrides(stage.get(), EnvironmentOverrides{.reduceMotion = true, .scanEffect = ScanEffect::off,
                                                                   .services = &services});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->clockRunning(); }, 5000));
    EXPECT_EQ(frame->sweepPosition(), 0.48);
    EXPECT_FALSE(frame->drawsXRay());  // "off": the picture keeps its colours
    EXPECT_TRUE(frame->framed());
}

TEST_F(VolumePickerFixture, TheDiskPageShowsThePickerTheStageOrWhatWasFound) {
    mount({volume("w", "Work", VolumeRole::startup), volume("u", "Stick", VolumeRole::removable)});
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    EXPECT_EQ(page->shownScreen(), DiskRootScreen::scan);
    EXPECT_TRUE(qobject_cast<DiskScanStage*>(page->rootContent()));

    scan.setShowingPicker(true);
    EXPECT_EQ(page->shownScreen(), DiskRootScreen::picker);
    EXPECT_TRUE(qobject_cast<VolumePickerView*>(page->rootContent()));

    scan.setShowingPicker(false);
    finishScan(DiskScanState::Phase::stopped());
    EXPECT_EQ(page->shownScreen(), DiskRootScreen::home);
    // A failed scan says so in its own words and tries again; the picker,
    // asked for, still comes first.
    scan.setLedger(std::nullopt);
    scan.setPhase(DiskScanState::Phase::failed("The disk went away."));
    EXPECT_EQ(page->shownScreen(), DiskRootScreen::failed);
    auto* failure = qobject_cast<DiskScanFailureView*>(page->rootContent());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message()->text(), "The disk went away.");
    EXPECT_TRUE(test::findText(page.get(), "The scan couldn't finish"));
    test::click(failure->retryButton());
    EXPECT_EQ(calls, std::vector<std::string>{"disk.startScan"});
    scan.setShowingPicker(true);
    EXPECT_EQ(page->shownScreen(), DiskRootScreen::picker);

    // The stage itself lays a failed phase out to launch again.
    auto stage = std::make_unique<DiskScanStage>(scan);
    EXPECT_EQ(stage->stage()->phase(), ScanStage::Phase::launch);
    EXPECT_FALSE(stage->subject()->grid()->isHidden());
}

}  // namespace
}  // namespace volumePickerTest
}  // namespace vantry

namespace vantry {
namespace volumePickerTest {
namespace {

TEST_F(VolumePickerFixture, APageOpenedDuringAScanShowsItsReadouts) {
    mount({volume("w", "Work", VolumeRole::startup)});
    scan.setPhase(DiskScanState::Phase::scanning());
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    auto* stage = qobject_cast<DiskScanStage*>(page->rootContent());
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->stage()->phase(), ScanStage::Phase::working);
    WorkingReadouts* readouts = stage->stage()->readouts();
    EXPECT_TRUE(readouts->isVisibleTo(page.get()));
    EXPECT_GT(readouts->height(), 40);
    EXPECT_TRUE(test::findText(page.get(), "Scanning Work"));
    EXPECT_LE(readouts->geometry().bottom(), page->height());
}

}  // namespace
}  // namespace volumePickerTest
}  // namespace vantry
