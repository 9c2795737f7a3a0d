#include "KitWindowTest.h"

#include "disk/DiskTestSupport.h"
#include "ui/views/HeroReadout.h"
#include "ui/views/KitText.h"
#include "ui/views/ProgressPlate.h"
#include "ui/views/ShimmerText.h"
#include "ui/views/Spinner.h"
#include "ui/views/StaggeredAppear.h"
#include "ui/views/WorkingPlaceReadout.h"
#include "ui/views/WorkingProgressBar.h"
#include "ui/views/WorkingReadouts.h"
#include "ui/views/WorkingScreen.h"

#include <QAccessible>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantry {
namespace workingViewsTest {
namespace {

class WorkingViews : public test::KitWindowTest {
protected:
    void SetUp() override {
        KitWindowTest::SetUp();
        window->resize(600, 500);
    }
    static bool shown(const QWidget* widget) { return widget && widget->isVisible(); }

    test::ScopedIcuLocale locale{"en_US"};
};

WorkingPlace place(std::optional<std::string> leading, std::string trailing, std::optional<std::string> file,
                   double fraction) {
    return WorkingPlace{{std::move(leading), std::move(trailing)}, std::move(file), fraction, true};
}

TEST_F(WorkingViews, ATitleAloneShowsTheHeadingAndASpinner) {
    WorkingReadoutsModel model;
    model.title.emplace("Looking for leftovers");
    auto* readouts = new WorkingReadouts(model);
    box->addWidget(readouts);
    show();
    ASSERT_TRUE(shown(readouts->heading()));
    EXPECT_EQ(readouts->heading()->text(), "Looking for leftovers");
    EXPECT_TRUE(shown(readouts->spinner()));
    EXPECT_FALSE(shown(readouts->figure()));
    EXPECT_FALSE(shown(readouts->detail()));
    EXPECT_FALSE(shown(readouts->slot(4)));
    EXPECT_FALSE(shown(readouts->slot(5)));
    EXPECT_FALSE(readouts->stopButton());
}

TEST_F(WorkingViews, CountsChooseTheBarAndBadCountsLeaveIt) {
    const struct {
        const char* name;
        std::optional<double> completed;
        std::optional<double> working;
        std::optional<double> total;
        const char* heroValue;
        const char* expected;  // "parts", "linear", "spinner" or "none"
    } cases[] = {
        {"in flight", 90, 20, 100, nullptr, "parts"},
        {"nothing in flight", 40, 0, 100, nullptr, "linear"},
        {"a total of 0", 0, std::nullopt, 0, nullptr, "spinner"},
        {"a total of 0 beside a figure", 0, std::nullopt, 0, "12", "none"},
        {"negative done", -4, std::nullopt, 100, nullptr, "spinner"},
    };
    for (const auto& c : cases) {
        WorkingReadoutsModel model;
        model.completed = c.completed;
        model.working = c.working;
        model.total = c.total;
        if (c.heroValue) {
            model.heroValue.emplace(c.heroValue);
            model.heroUnit.emplace("GB");
        }
        auto* readouts = new WorkingReadouts(model);
        box->addWidget(readouts);
        show();
        const std::string expected = c.expected;
        EXPECT_EQ(shown(readouts->progressBar()), expected == "parts") << c.name;
        EXPECT_EQ(shown(readouts->linearProgress()), expected == "linear") << c.name;
        EXPECT_EQ(shown(readouts->spinner()), expected == "spinner") << c.name;
        EXPECT_EQ(shown(readouts->slot(2)), expected != "none") << c.name;
        delete readouts;
    }

    // 90 of 100 done with 20 in flight: 0.9 done and 0.1 in flight.
    WorkingReadoutsModel model;
    model.completed = 90;
    model.working = 20;
    model.total = 100;
    model.progressDescription.emplace("Folders read");
    auto* readouts = new WorkingReadouts(model);
    box->addWidget(readouts);
    show();
    ASSERT_TRUE(readouts->progressBar());
    EXPECT_DOUBLE_EQ(readouts->progressBar()->done(), 0.9);
    EXPECT_DOUBLE_EQ(readouts->progressBar()->working(), 0.1);
    EXPECT_EQ(readouts->progressBar()->accessibleName(), "Folders read");
    // At most 260 wide, centred in the column.
    EXPECT_EQ(readouts->progressBar()->width(), WorkingReadouts::kProgressWidth);
    EXPECT_NEAR(readouts->progressBar()->geometry().center().x(), readouts->slot(2)->width() / 2, 1);

    // More done than all: a full linear bar, labelled "Progress".
    model.completed = 150;
    model.working.reset();
    model.progressDescription.reset();
    readouts->setModel(model);
    ASSERT_TRUE(shown(readouts->linearProgress()));
    EXPECT_EQ(readouts->linearProgress()->value(), readouts->linearProgress()->maximum());
    EXPECT_EQ(readouts->linearProgress()->accessibleName(), "Progress");
    model.completed = 25;
    readouts->setModel(model);
    EXPECT_EQ(readouts->linearProgress()->value(), readouts->linearProgress()->maximum() / 4);
}

TEST_F(WorkingViews, FigureDetailPlaceFooterAndStop) {
    int stops = 0;
    WorkingReadoutsModel model;
    model.title.emplace("Scanning");
    model.heroValue.emplace("9.8");
    model.heroUnit.emplace("GB");
    model.heroNumber = 9.8;
    model.heroTrailing.emplace("so far");
    model.detail.emplace("1,204 files");
    model.place = place(std::string("Library"), "Caches", std::string("com.example/blob.db"), 0.42);
    model.placeFooterTrailing.emplace("12 MB/s");
    model.stopTitle = "Stop scan";
    model.onStop = [&stops] { ++stops; };
    auto* readouts = new WorkingReadouts(model);
    box->addWidget(readouts);
    show();
    ASSERT_TRUE(shown(readouts->figure()));
    EXPECT_EQ(readouts->figure()->shownValue(), "9.8");
    EXPECT_TRUE(readouts->figure()->holdsWidth());  // a trailing caption holds the width
    EXPECT_EQ(readouts->figure()->trailing(), "so far");
    EXPECT_FALSE(shown(readouts->spinner()));  // a figure without counts: no spinner
    EXPECT_FALSE(shown(readouts->slot(2)));
    ASSERT_TRUE(shown(readouts->detail()));
    EXPECT_EQ(readouts->detail()->text(), "1,204 files");

    ASSERT_TRUE(shown(readouts->placeReadout()));
    EXPECT_FALSE(shown(readouts->placeLabel()));
    EXPECT_FALSE(shown(readouts->footerLeading()));
    ASSERT_TRUE(shown(readouts->footerTrailing()));
    EXPECT_EQ(readouts->footerTrailing()->text(), "12 MB/s");
    // The trailing footer text sits at the right edge of the place column.
    const QWidget* placeColumn = readouts->placeReadout()->parentWidget();
    EXPECT_EQ(readouts->footerTrailing()->geometry().right(), placeColumn->width() - 1);
    EXPECT_LE(placeColumn->width(), WorkingReadouts::kPlaceWidth);
    EXPECT_FALSE(shown(readouts->ticker()));

    ASSERT_TRUE(shown(readouts->stopButton()));
    EXPECT_EQ(readouts->stopButton()->text(), "Stop scan");
    QTest::mouseClick(readouts->stopButton(), Qt::LeftButton);
    EXPECT_EQ(stops, 1);

    // A shorter figure keeps the widest figure's width.
    model.heroValue.emplace("10.5");
    model.heroNumber = 10.5;
    readouts->setModel(model);
    model.heroValue.emplace("9.9");
    model.heroNumber = 9.9;
    readouts->setModel(model);
    EXPECT_EQ(readouts->figure()->shownValue(), QString(QChar(0x2007)) + "9.9");

    // Without a stop action the button goes, whatever its title.
    model.onStop = nullptr;
    readouts->setModel(model);
    EXPECT_FALSE(shown(readouts->slot(5)));
}

TEST_F(WorkingViews, PartsThatArriveLaterStaggerInWhileTheOthersStay) {
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    WorkingReadoutsModel model;
    model.title.emplace("Looking");
    auto* readouts = new WorkingReadouts(model);
    box->addWidget(readouts);
    show();
    ShimmerText* heading = readouts->heading();
    EXPECT_TRUE(StaggeredAppear::hasArrived(readouts->slot(0)));
    EXPECT_FALSE(StaggeredAppear::hasArrived(readouts->slot(1)));
    model.heroValue.emplace("3");
    model.heroUnit.emplace("folders");
    model.ticker.emplace("~/Library/Caches/some/deep/folder/file.bin");
    readouts->setModel(model);
    EXPECT_EQ(readouts->heading(), heading);  // the same part, in place
    EXPECT_TRUE(StaggeredAppear::hasArrived(readouts->slot(1)));
    ASSERT_TRUE(shown(readouts->ticker()));
    EXPECT_EQ(readouts->ticker()->text(), "~/Library/Caches/some/deep/folder/file.bin");
    EXPECT_FALSE(shown(readouts->spinner()));  // the figure arrived: no spinner now
    QAccessibleInterface* ticker = QAccessible::queryAccessibleInterface(readouts->ticker());
    ASSERT_TRUE(ticker);
    EXPECT_TRUE(ticker->state().invisible);

    // An empty ticker shows nothing; under Reduce Motion the ticker is fixed.
    model.ticker.emplace("");
    readouts->setModel(model);
    EXPECT_FALSE(shown(readouts->slot(4)));
    model.ticker.emplace("~/Downloads");
    readouts->setModel(model);
    const test::ScopedAppOverrides still({.reduceMotion = true});
    EXPECT_EQ(readouts->ticker()->text(), "Reading files");
}

TEST_F(WorkingViews, TickerKeepsTheEndOfALongPath) {
    WorkingTicker ticker;
    ticker.setText("/very/long/path/with/many/folders/on/the/way/down/to/the/last/file-name.txt");
    ticker.resize(160, ticker.sizeHint().height());
    const QString shown = ticker.shownText();
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("file-name.txt"));
}

TEST_F(WorkingViews, PlaceReadoutShowsCrumbsFileAndPercent) {
    const test::ScopedAppOverrides still({.reduceMotion = false});
    auto* readout = new WorkingPlaceReadout(place(std::nullopt, "Downloads", std::nullopt, -0.2));
    box->addWidget(readout);
    show();
    EXPECT_EQ(readout->crumbsLeading(), "");
    EXPECT_EQ(readout->crumbsTrailing(), "Downloads");
    EXPECT_EQ(readout->fileText(), " ");  // a blank line keeps its height
    EXPECT_EQ(readout->percentText(), "0%");
    EXPECT_DOUBLE_EQ(readout->plate()->fraction(), -0.2);  // the plate gets the raw fraction
    EXPECT_TRUE(readout->plate()->isWorking());
    EXPECT_LE(readout->width(), WorkingPlaceReadout::kMaxWidth);
    EXPECT_EQ(readout->plate()->geometry(), readout->rect());

    readout->setPlace(place(std::string("Library"), "Caches", std::string("index.db"), 1.7));
    EXPECT_EQ(readout->crumbsLeading(), "Library");
    EXPECT_EQ(readout->crumbsTrailing(), "Caches");
    EXPECT_EQ(readout->fileText(), "index.db");
    EXPECT_EQ(readout->percentText(), "100%");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(readout);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Currently scanning: Library Caches, 100% done");
    EXPECT_EQ(accessible->childCount(), 0);

    readout->setPlace(
        place(std::string("Library"), "Caches", std::string("index.db"), std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(readout->percentText(), "0%");
    const test::ScopedAppOverrides reduced({.reduceMotion = true});
    EXPECT_EQ(readout->fileText(), "Reading files");
}

TEST_F(WorkingViews, ProgressBarPartsAndBreath) {
    const auto parts = WorkingProgressBar::segmentsFor(0.5, 0.7, 0.3);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].id, "done");
    EXPECT_EQ(parts[1].id, "working");
    EXPECT_EQ(parts[2].id, "toCome");
    EXPECT_EQ(parts[2].weight, 0);  // never negative
    EXPECT_EQ(parts[1].fill, Color(tokens::brand2).opacity(0.3));
    EXPECT_EQ(parts[2].fill, Color(tokens::clear));
    const auto undefined = WorkingProgressBar::segmentsFor(std::numeric_limits<double>::quiet_NaN(), -1, 0.8);
    EXPECT_EQ(undefined[0].weight, 0);
    EXPECT_EQ(undefined[1].weight, 0);
    EXPECT_EQ(undefined[2].weight, 1);

    {
        const test::ScopedAppOverrides motion({.reduceMotion = false});
        auto* bar = new WorkingProgressBar(0.4, 0.2);
        box->addWidget(bar);
        EXPECT_FALSE(bar->isBreathing());
        EXPECT_EQ(bar->workingOpacity(), 0.3);
        show();
        EXPECT_TRUE(bar->isBreathing());
        EXPECT_TRUE(bar->breathMoves());
        EXPECT_EQ(bar->height(), 6);
        EXPECT_EQ(bar->settings().minimumSegment, 3);
        EXPECT_TRUE(bar->drawsTrack());
        bar->setShares(0.8, 0.1);
        EXPECT_LT(bar->shownDone(), 0.8);  // the done part grows on a spring
        EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->shownDone() == 0.8; }, 5000));
        window->hide();
        EXPECT_FALSE(bar->breathMoves());  // rests while unseen
        EXPECT_TRUE(bar->isBreathing());
    }
    const test::ScopedAppOverrides still({.reduceMotion = true});
    auto* calm = new WorkingProgressBar(0.4, 0.2);
    box->addWidget(calm);
    show();
    EXPECT_TRUE(calm->isBreathing());
    EXPECT_FALSE(calm->breathMoves());
    EXPECT_EQ(calm->workingOpacity(), 0.8);
}

TEST_F(WorkingViews, ScreenCentresItsColumnAndScrollsOnlyAsADetailRoot) {
    WorkingScreenContent content;
    content.title = "Finding your documents";
    content.completed = 3;
    content.total = 12;
    auto* artwork = new QWidget;
    artwork->setFixedSize(80, 60);
    auto* screen = new WorkingScreen(artwork, content);
    box->addWidget(screen);
    show({500, 700});
    EXPECT_FALSE(screen->scrollArea());
    EXPECT_TRUE(screen->findChildren<QScrollArea*>().isEmpty());
    ASSERT_TRUE(shown(screen->readouts()->linearProgress()));  // never the three-part bar
    EXPECT_EQ(screen->readouts()->linearProgress()->accessibleName(), "Progress");
    // The artwork and readouts sit in the vertical middle, 24 in from the sides.
    const QRect art = artwork->geometry();
    const QRect readouts = screen->readouts()->geometry();
    const int above = art.top();
    const int below = screen->height() - readouts.bottom() - 1;
    EXPECT_GE(above, 24);
    EXPECT_NEAR(above, below, 2);
    EXPECT_EQ(readouts.left(), 24);
    EXPECT_EQ(readouts.width(), screen->width() - 48);

    content.isDetailRoot = true;
    auto* root = new WorkingScreen(nullptr, content);
    box->addWidget(root);
    window->resize(500, 900);
    QTest::qWait(1);
    ASSERT_TRUE(root->scrollArea());
    EXPECT_EQ(root->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    root->setContent(content);
    EXPECT_TRUE(root->scrollArea());
}

TEST(HeroReadoutRule, PadsTheFigureToTheWidestItShowed) {
    test::ensureApp();
    const QString space(QChar(0x2007));
    EXPECT_EQ(HeroReadout::shownValue("9.8", "10.5", true), space + "9.8");
    EXPECT_EQ(HeroReadout::shownValue("9.8", "10.5", false), "9.8");
    EXPECT_EQ(HeroReadout::shownValue("10.5", "9.8", true), "10.5");
    EXPECT_EQ(HeroReadout::shownValue("", "123", true), space + space + space);
    EXPECT_EQ(HeroReadout::characterCount(QString::fromUtf8("e\u0301\U0001F1E9\U0001F1EA")), 2);  // graphemes

    EXPECT_EQ(HeroReadout::figureSize(HeroReadout::Stop::display), 52);
    EXPECT_EQ(HeroReadout::unitSize(HeroReadout::Stop::display), 24);
    EXPECT_EQ(HeroReadout::figureSize(HeroReadout::Stop::centered), 46);
    EXPECT_EQ(HeroReadout::unitSize(HeroReadout::Stop::centered), 20);
    EXPECT_EQ(HeroReadout::figureSize(HeroReadout::Stop::page), 40);
    EXPECT_EQ(HeroReadout::unitSize(HeroReadout::Stop::page), 19);
}

TEST_F(WorkingViews, HeroReadoutHoldsItsWidthAndReadsWithoutPadding) {
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    auto* hero = new HeroReadout("9.8", "GB", HeroReadout::Stop::display, 9.8, true, QString(""));
    box->addWidget(hero, 0, Qt::AlignLeft);
    EXPECT_EQ(hero->widest(), "");  // until it comes on screen
    show();
    EXPECT_EQ(hero->widest(), "9.8");
    hero->setValue("10.5", 10.5);
    EXPECT_TRUE(hero->isRolling());
    EXPECT_EQ(hero->widest(), "10.5");
    EXPECT_EQ(hero->shownValue(), "10.5");
    const int width = hero->sizeHint().width();
    hero->setValue("10.4", 10.4);
    EXPECT_EQ(hero->widest(), "10.5");
    hero->setValue("9.1", 9.1);
    EXPECT_EQ(hero->shownValue(), QString(QChar(0x2007)) + "9.1");
    EXPECT_EQ(hero->sizeHint().width(), width);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(hero);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "9.1 GB ");  // an empty phrase still counts

    hero->setValue("7", std::nullopt);  // no number: no roll
    EXPECT_FALSE(hero->isRolling());
}

}  // namespace
}  // namespace workingViewsTest
}  // namespace vantry
