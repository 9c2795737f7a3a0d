#include "DiskQuickLookFixture.h"
#include "ui/views/FileThumbnail.h"

#include <QImage>

#include <map>

namespace vantry {
namespace diskQuickLookModalTest {
namespace {

using namespace quicklooktest;

// MARK: The walk-through over a real disk service

class QuickLookModalTest : public test::DiskServiceFixture {
protected:
    QuickLookModalTest() {
        window.resize(1000, 800);
        services.disk = &make();
        EnvironmentOverrides overrides;
        overrides.services = &services;
        overrides.reduceMotion = false;
        KitEnvironment::setOverrides(&window, overrides);
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            files.push_back(folder.write(std::string("homes/ada/Downloads/") + name, "some bytes"));
        }
        std::vector<EvidencedFile> safe;
        for (const auto& path : files) {
            safe.push_back({candidate(path, 1'000, DiskCategoryID::downloads), EvidenceKind::inTrash});
        }
        scan().setSafeFiles(shareList(safe));
    }

    ~QuickLookModalTest() override {
        overlay.reset();
        drain();
    }

    DiskQuickLookModal& open(std::vector<std::string> walk, std::optional<DiskCategoryID> category = DiskCategoryID::downloads,
                             std::optional<std::string> start = std::nullopt) {
        scan().setQuickLook(DiskQuickLook{FileReviewWalk(std::move(walk), start), category});
        if (!overlay) {
            overlay = std::make_unique<DiskQuickLookOverlay>(
                scan(), &window, [this](std::chrono::milliseconds delay, QObject* context, std::function<void()> job) {
                    // The flash's end is the test's to call: on a slow machine
                    // its timer would clear it before it is read.
                    if (delay == DiskQuickLookMoves::kFlashHold) {
                        flashEnds.push_back(std::move(job));
                        return;
                    }
                    QTimer::singleShot(delay, context, std::move(job));
                });
            overlay->place(window.rect());
            window.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        EXPECT_NE(overlay->modal(), nullptr);
        overlay->modal()->resize(window.size());
        QCoreApplication::processEvents();
        return *overlay->modal();
    }

    DiskQuickLookModal& modal() { return *overlay->modal(); }
    std::ptrdiff_t index() { return scan().quickLook()->walk.index; }
    std::set<std::string> selected() { return scan().selection().paths; }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.windowHandle(), key, modifiers);
        QCoreApplication::processEvents();
    }

    QWidget window;
    AppServices services;
    std::unique_ptr<DiskQuickLookOverlay> overlay;
    std::vector<std::string> files;
    std::vector<std::function<void()>> flashEnds;
};

TEST_F(QuickLookModalTest, ArrowKeysStepAndFlashWithoutRecordingAnything) {
    open(files);
    struct Step {
        Qt::Key key;
        std::ptrdiff_t index;
        Direction flash;
    };
    int token = modal().moves().flashToken();
    for (const Step& step : {Step{Qt::Key_Left, 0, Direction::left}, Step{Qt::Key_Right, 1, Direction::right},
                             Step{Qt::Key_Right, 2, Direction::right}, Step{Qt::Key_Right, 2, Direction::right},
                             Step{Qt::Key_Left, 1, Direction::left}}) {
        press(step.key);
        EXPECT_EQ(index(), step.index);
        EXPECT_EQ(modal().moves().flash(), step.flash);
        EXPECT_EQ(modal().moves().flashToken(), ++token);
    }
    ASSERT_EQ(flashEnds.size(), 5u);
    for (auto& end : flashEnds) end();
    EXPECT_FALSE(modal().moves().flash());
    EXPECT_TRUE(scan().quickLook()->walk.history.empty());
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(modal().moves().pendingVoice());
}

TEST_F(QuickLookModalTest, UpKeepsDownAndBackspaceSelectAndEachIsAnnouncedAfterTheTrayCountsIt) {
    test::ScopedIcuLocale english("en_US");
    open(files);
    press(Qt::Key_Down);
    EXPECT_EQ(modal().moves().flash(), Direction::down);
    EXPECT_EQ(selected(), std::set<std::string>{files[0]});
    EXPECT_EQ(modal().trayFiles().size(), 1u);
    EXPECT_EQ(modal().moves().lastAnnouncement(), QStringLiteral("Selected a.txt. 1 file selected, 1 kB."));
    press(Qt::Key_Backspace);
    EXPECT_EQ(modal().moves().flash(), Direction::down);
    EXPECT_EQ(selected(), (std::set<std::string>{files[0], files[1]}));
    EXPECT_EQ(paths(modal().trayFiles()), (std::vector<std::string>{files[1], files[0]}));
    EXPECT_EQ(modal().moves().lastAnnouncement(), QStringLiteral("Selected b.txt. 2 files selected, 2 kB."));
    press(Qt::Key_Up);
    EXPECT_EQ(modal().moves().flash(), Direction::up);
    EXPECT_EQ(modal().moves().lastAnnouncement(), QStringLiteral("Kept c.txt."));
    // A verdict on the last file stays there.
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(scan().quickLook()->walk.history.size(), 3u);
    EXPECT_FALSE(modal().moves().pendingVoice());
    EXPECT_EQ(modal().utilityBar()->reviewButton()->text(), QStringLiteral("Review 2 Files"));
}

TEST_F(QuickLookModalTest, SpaceAndEscapeCloseOrFoldTheOpenSelection) {
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Escape}) {
        open(files);
        press(Qt::Key_Down);
        modal().setTrayExpanded(true);
        ASSERT_TRUE(modal().selectionPanelShown());
        press(key);
        ASSERT_TRUE(scan().quickLook());
        EXPECT_FALSE(modal().trayExpanded());
        EXPECT_FALSE(modal().selectionPanelShown());
        // Steps and verdicts work the same with the panel open.
        modal().setTrayExpanded(true);
        press(Qt::Key_Left);
        EXPECT_EQ(index(), 0);
        modal().collapseTray();
        press(key);
        EXPECT_FALSE(scan().quickLook());
        EXPECT_EQ(overlay->modal(), nullptr);
        EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isVisible(); }, 5'000));
        // The verdicts stay in the selection.
        EXPECT_TRUE(selected().contains(files[0]));
        scan().setSelection({});
    }
}

TEST_F(QuickLookModalTest, KeysWithAModifierOrWithoutServicesDoNothing) {
    open(files);
    for (Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Backspace, Qt::Key_Space,
                            Qt::Key_Escape}) {
            press(key, modifier);
        }
    }
    ASSERT_TRUE(scan().quickLook());
    EXPECT_EQ(index(), 0);
    EXPECT_TRUE(scan().quickLook()->walk.history.empty());
    EXPECT_EQ(modal().moves().flashToken(), 0);

    EnvironmentOverrides none;
    none.services = nullptr;
    KitEnvironment::setOverrides(&window, none);
    EXPECT_FALSE(modal().handleKey(KeyCommand::right));
    // A button still flashes, and records nothing.
    modal().selectButton()->click();
    EXPECT_EQ(modal().moves().flash(), Direction::down);
    EXPECT_EQ(modal().moves().flashToken(), 1);
    EXPECT_TRUE(selected().empty());
    modal().endWalk();
    EXPECT_TRUE(scan().quickLook());
}

TEST_F(QuickLookModalTest, EditUndoTakesVerdictsBackNewestFirstAndNothingAfterClosing) {
    scan().setSelection(DiskSelection{{files[1]}, {}});
    open(files);
    std::unique_ptr<QAction> undo(WindowUndo::group().createUndoAction(nullptr, QStringLiteral("Undo")));
    press(Qt::Key_Down);  // a: selected
    press(Qt::Key_Up);    // b: was selected, now kept out
    press(Qt::Key_Down);  // c: selected
    EXPECT_EQ(selected(), (std::set<std::string>{files[0], files[2]}));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Select File"));
    undo->trigger();
    EXPECT_EQ(index(), 2);
    EXPECT_FALSE(selected().contains(files[2]));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Keep File"));
    undo->trigger();
    EXPECT_EQ(index(), 1);
    EXPECT_TRUE(selected().contains(files[1]));  // selected again, as before its keep
    undo->trigger();
    EXPECT_EQ(index(), 0);
    EXPECT_EQ(selected(), std::set<std::string>{files[1]});
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(scan().quickLook()->walk.history.empty());

    press(Qt::Key_Down);
    EXPECT_TRUE(undo->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(selected().contains(files[0]));
}

TEST_F(QuickLookModalTest, SelectingAStructuralPathIsRecordedButNeverSelectedOrTrayed) {
    test::ScopedIcuLocale english("en_US");
    const std::string top = Places::current().home();
    std::vector<FileCandidate> all{candidate(top, 10)};
    scan().setEverything(shareCandidates(all));
    open({top}, std::nullopt);
    press(Qt::Key_Down);
    EXPECT_EQ(scan().quickLook()->walk.history.size(), 1u);
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(modal().trayFiles().empty());
    EXPECT_EQ(modal().moves().lastAnnouncement(), QString::fromStdString(lastPathComponent(top) + " can't be selected"));
}

TEST_F(QuickLookModalTest, TheFlashClearsOnlyAfterTheLastMoveOfASeries) {
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> jobs;
    scan().setQuickLook(DiskQuickLook{FileReviewWalk(files), DiskCategoryID::downloads});
    DiskQuickLookModal direct(scan(), &window, [&](std::chrono::milliseconds delay, QObject*, std::function<void()> job) {
        jobs.emplace_back(delay, std::move(job));
    });
    direct.moves().move(1, std::nullopt, [] {});
    direct.moves().move(1, std::nullopt, [] {});
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].first, std::chrono::milliseconds(200));
    jobs[0].second();
    EXPECT_EQ(direct.moves().flash(), Direction::right);
    jobs[1].second();
    EXPECT_FALSE(direct.moves().flash());
    EXPECT_EQ(direct.moves().flashToken(), 2);
}

TEST_F(QuickLookModalTest, ANewerFlightReplacesTheOlderWhoseTimerLeavesItAlone) {
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> jobs;
    scan().setQuickLook(DiskQuickLook{FileReviewWalk(files), DiskCategoryID::downloads});
    window.show();
    DiskQuickLookModal direct(scan(), &window, [&](std::chrono::milliseconds delay, QObject*, std::function<void()> job) {
        jobs.emplace_back(delay, std::move(job));
    });
    direct.resize(window.size());
    direct.show();
    QCoreApplication::processEvents();
    ASSERT_GT(direct.previewFrame().height(), 1);
    ASSERT_GT(direct.trayFrame().height(), 1);
    direct.handleKey(KeyCommand::down);
    ASSERT_TRUE(direct.moves().flight());
    const QUuid first = direct.moves().flight()->id;
    EXPECT_EQ(direct.moves().flight()->stage, direct.previewFrame());
    EXPECT_EQ(direct.moves().flight()->target,
              QPointF(direct.trayFrame().left() + 62, direct.trayFrame().top() + 44));
    direct.handleKey(KeyCommand::down);
    ASSERT_TRUE(direct.moves().flight());
    EXPECT_NE(direct.moves().flight()->id, first);
    // Jobs: flash, flight, flash, flight.
    std::vector<std::function<void()>> flights;
    for (auto& [delay, job] : jobs) {
        if (delay == std::chrono::milliseconds(420)) flights.push_back(job);
    }
    ASSERT_EQ(flights.size(), 2u);
    flights[0]();
    EXPECT_TRUE(direct.moves().flight());
    flights[1]();
    EXPECT_FALSE(direct.moves().flight());
    EXPECT_EQ(selected(), (std::set<std::string>{files[0], files[1]}));

    // Under Reduce Motion the select happens without a flight.
    EnvironmentOverrides still;
    still.services = &services;
    still.reduceMotion = true;
    KitEnvironment::setOverrides(&window, still);
    direct.handleKey(KeyCommand::down);
    EXPECT_FALSE(direct.moves().flight());
    EXPECT_TRUE(selected().contains(files[2]));
}

TEST_F(QuickLookModalTest, TheStageFollowsTheWalkAndAnEmptyWalkOffersNothing) {
    open({}, std::nullopt);
    EXPECT_FALSE(modal().progressBar()->isVisible());
    EXPECT_FALSE(modal().statusLine()->positionText()->isVisible());
    EXPECT_FALSE(modal().previousArrow()->isEnabled());
    EXPECT_FALSE(modal().nextArrow()->isEnabled());
    EXPECT_FALSE(modal().pathBar()->isVisible());
    EXPECT_FALSE(modal().plate()->row());

    std::vector<std::string> walk = files;
    walk.push_back("/unknown/elsewhere.txt");
    open(walk);
    struct Place {
        std::ptrdiff_t at;
        bool previous, next, pathBar;
    };
    for (const Place& p : {Place{0, false, true, true}, Place{2, true, true, true}, Place{3, true, false, false}}) {
        make().jumpQuickLook(walk[static_cast<std::size_t>(p.at)]);
        EXPECT_EQ(modal().previousArrow()->isEnabled(), p.previous) << p.at;
        EXPECT_EQ(modal().nextArrow()->isEnabled(), p.next) << p.at;
        EXPECT_EQ(modal().pathBar()->isVisibleTo(&modal()), p.pathBar) << p.at;
        EXPECT_EQ(modal().statusLine()->positionText()->text(),
                  QString::fromStdString(W::positionText(p.at + 1, 4)));
    }
    EXPECT_EQ(modal().header()->nameText()->text(), QString());
    EXPECT_EQ(modal().plate()->accessibleName(), QStringLiteral("Preview of this file"));
    // Clicking Previous steps like the key.
    modal().previousArrow()->click();
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(modal().moves().flash(), Direction::left);
    EXPECT_EQ(modal().header()->nameText()->text(), QStringLiteral("c.txt"));
}

// The four buttons that float over the preview stand beside it, never on
// it: a text's first line once ran under the Keep pill. At sizes from a
// small window's to a large one's.
TEST_F(QuickLookModalTest, TheButtonsOverThePreviewCoverNoneOfIt) {
    open(files);
    for (const QSize size : {QSize(700, 560), QSize(1080, 860), QSize(1440, 900)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        overlay->place(window.rect());
        QCoreApplication::processEvents();
        modal().resize(window.size());
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
        const QRect plate(modal().plate()->mapTo(&modal(), QPoint(0, 0)), modal().plate()->size());
        ASSERT_FALSE(plate.isEmpty());
        for (QWidget* button : {static_cast<QWidget*>(modal().keepButton()), static_cast<QWidget*>(modal().selectButton()),
                                static_cast<QWidget*>(modal().previousArrow()),
                                static_cast<QWidget*>(modal().nextArrow())}) {
            ASSERT_TRUE(button->isVisible());
            const QRect place(button->mapTo(&modal(), QPoint(0, 0)), button->size());
            EXPECT_FALSE(place.intersects(plate)) << button->accessibleName().toStdString() << " lies on the preview";
        }
    }
}

TEST_F(QuickLookModalTest, TheTrayJumpsAndItsPanelCoversTheStageUntilDone) {
    open(files);
    modal().setTrayExpanded(true);
    EXPECT_FALSE(modal().selectionPanelShown());  // nothing picked yet
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_TRUE(modal().selectionPanelShown());
    EXPECT_EQ(QRectF(modal().selectionPanel()->geometry()), modal().previewFrame());
    const auto& tiles = modal().selectionPanel()->tiles();
    ASSERT_EQ(tiles.size(), 2u);
    tiles[1]->click();  // a.txt, the older pick
    EXPECT_EQ(index(), 0);
    EXPECT_TRUE(modal().selectionPanelShown());
    EXPECT_TRUE(modal().selectionPanel()->tiles()[1]->isCurrent());
    modal().selectionPanel()->doneButton()->click();
    EXPECT_FALSE(modal().trayExpanded());
    EXPECT_FALSE(modal().selectionPanelShown());
    modal().tray()->tiles()[0]->click();
    EXPECT_EQ(index(), 1);
    EXPECT_TRUE(modal().tray()->tiles()[0]->isCurrent());
}

TEST_F(QuickLookModalTest, AFinishedScanRebuildsTheLookupsWithoutMovingTheWalk) {
    open(files);
    make().stepQuickLook(1);
    EXPECT_FALSE(modal().elsewhere(files[1]));
    std::vector<EvidencedFile> safe{{candidate(files[1], 2'000, DiskCategoryID::downloads), EvidenceKind::copyElsewhere}};
    scan().setSafeFiles(shareList(safe));
    scan().setLastScanned(std::chrono::system_clock::now());
    EXPECT_EQ(modal().elsewhere(files[1]), QuickLookElsewhere::anotherCopyExists);
    EXPECT_EQ(modal().reason(files[1]), std::optional<std::string>("Kept somewhere else too"));
    EXPECT_EQ(index(), 1);
    EXPECT_TRUE(modal().header()->elsewhereColumn()->isVisibleTo(&modal()));
}

TEST_F(QuickLookModalTest, ReviewEndsTheWalkAndReviewsItsPicksWithoutTouchingTheDisk) {
    open(files);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Down);
    modal().utilityBar()->reviewButton()->click();
    EXPECT_FALSE(scan().quickLook());
    ASSERT_TRUE(scan().reviewPlan());
    EXPECT_EQ(scan().reviewCategory(), DiskCategoryID::downloads);
    EXPECT_EQ(selected(), (std::set<std::string>{files[0], files[2]}));
    for (const auto& path : files) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(runner->calls().empty());
}

TEST_F(QuickLookModalTest, SettingTheWalkFromAnywhereBringsTheModalAndReplacingItKeepsIt) {
    open(files);
    DiskQuickLookModal* first = overlay->modal();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_EQ(first->accessibleRole(), QAccessible::Dialog);
    open({files[2]});
    EXPECT_EQ(overlay->modal(), first);
    scan().setQuickLook(std::nullopt);
    EXPECT_EQ(overlay->modal(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isVisible(); }, 5'000));
}

TEST_F(QuickLookModalTest, SpaceInACategoryBrowserOpensTheWalkOverItsRowsAtTheChosenOne) {
    DiskCategoryBrowser page(scan(), DiskCategoryID::downloads, {}, &window);
    page.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.browser()->hasResolved() && page.browser()->list(); }, 60'000));
    scan().setSelection(DiskSelection{{files[1]}, {}});
    ASSERT_TRUE(page.browser()->list()->handleKey(Qt::Key_Space, Qt::NoModifier));
    ASSERT_TRUE(scan().quickLook());
    EXPECT_EQ(scan().quickLook()->category, DiskCategoryID::downloads);
    const auto& walk = scan().quickLook()->walk;
    ASSERT_EQ(walk.paths.size(), 3u);
    EXPECT_EQ(walk.paths[static_cast<std::size_t>(walk.index)], files[1]);
}

// Looking through files in Quick Look (a zip's listing on the plate, a
// picture and a disc image drawn) and asking whether each opens with its app
// (a sniff of its first bytes) leaves every access time where it was, though
// each is older than its file's contents, so relatime would move it.
TEST_F(QuickLookModalTest, LookingAtFilesLeavesTheirAccessTimes) {
    const std::string zip = folder / "homes/ada/Downloads/pack.zip";
    ASSERT_TRUE(test::writeZip(zip, {{"notes/", ""}, {"notes/a.txt", "hello"}}));
    // What makes an ISO 9660 image one: "CD001" in the first volume descriptor.
    const std::string iso =
        folder.write("homes/ada/Downloads/disc.iso", std::string(32769, '\0') + "CD001" + std::string(4096, '\0'));
    const std::string picture = folder / "homes/ada/Downloads/shot.png";
    QImage drawn(16, 16, QImage::Format_RGB32);
    drawn.fill(Qt::red);
    ASSERT_TRUE(drawn.save(QString::fromStdString(picture)));
    if (auto why = test::accessTimesUnwatchable(folder.path())) GTEST_SKIP() << *why;
    const std::vector<std::string> looked{zip, iso, picture};
    std::map<std::string, long long> before;
    for (const auto& path : looked) {
        ASSERT_TRUE(test::backdateAccess(path)) << path;
        before[path] = test::accessNanos(path);
    }

    open(looked);
    DiskQuickLookInside* inside = modal().plate()->inside();
    ASSERT_NE(inside, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inside->loading(); }, 20'000));
    ASSERT_TRUE(inside->listing()) << "the zip is listed";
    for (int step = 1; step < 3; ++step) {
        press(Qt::Key_Right);
        FileThumbnail* thumbnail = modal().plate()->thumbnail();
        ASSERT_NE(thumbnail, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail->shown().has_value(); }, 20'000)) << looked[step];
    }
    for (const auto& path : looked) (void)DiskQuickLookModal::opensWithItsApp(path);
    for (const auto& path : looked) EXPECT_EQ(test::accessNanos(path), before[path]) << path;
}

TEST(QuickLookOpenTest, OpenHandsOnDocumentsAndRevealsWhatWouldRun) {
    test::TempFolder folder;
    const std::string notes = folder.write("notes.txt", "plain words\n");
    const std::string script = folder.write("run.sh", "#!/bin/sh\necho hi\n");
    ::chmod(script.c_str(), 0755);
    const std::string entry = folder.write("tool.desktop", "[Desktop Entry]\nType=Application\nExec=true\n");
    const std::string image = folder.write("Tool.AppImage", "not really");
    struct Case {
        std::string path;
        bool opens;
    };
    for (const Case& c : {Case{notes, true}, Case{script, false}, Case{entry, false}, Case{image, false}}) {
        EXPECT_EQ(DiskQuickLookModal::opensWithItsApp(c.path), c.opens) << c.path;
    }
}

}  // namespace
}  // namespace diskQuickLookModalTest
}  // namespace vantry
