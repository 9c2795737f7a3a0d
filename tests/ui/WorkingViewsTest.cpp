#include "KitWindowTest.h"

#include "disk/DiskTestSupport.h"
#include "ui/views/HeroReadout.h"
#include "ui/views/KitText.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/RollingDigits.h"
#include "ui/views/ProgressPlate.h"
#include "ui/views/ShimmerText.h"
#include "ui/views/Spinner.h"
#include "ui/views/StaggeredAppear.h"
#include "ui/views/WorkingPlaceReadout.h"
#include "ui/views/WorkingProgressBar.h"
#include "ui/views/WorkingReadouts.h"
#include "ui/views/WorkingScreen.h"

#include <QAccessible>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <vector>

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

// Every piece of text a widget paints, with where it starts and how wide it
// is, read from the painter's own calls rather than from the widget.
class PaintedTexts : public QPaintDevice, public QPaintEngine {
public:
    struct Piece {
        QString text;
        qreal left = 0;
        qreal width = 0;
        qreal opacity = 1;
    };

    explicit PaintedTexts(QSize size) : QPaintEngine(QPaintEngine::AllFeatures), size_(size) {}

    QPaintEngine* paintEngine() const override { return const_cast<PaintedTexts*>(this); }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
        if (state.state() & QPaintEngine::DirtyOpacity) opacity_ = state.opacity();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QPointF start = transform_.map(at);
        pieces.push_back({item.text(), start.x(), item.width(), opacity_});
    }

    // The pieces left to right, a space where they stand apart: what a
    // reader of the frame sees, as long as no two share a place.
    QString reading() const {
        auto ordered = pieces;
        std::stable_sort(ordered.begin(), ordered.end(), [](const Piece& a, const Piece& b) { return a.left < b.left; });
        QString line;
        qreal right = -1e9;
        for (const auto& piece : ordered) {
            if (piece.text.trimmed().isEmpty() || piece.opacity <= 0) continue;
            if (!line.isEmpty() && piece.left > right + 2) line += QLatin1Char(' ');
            line += piece.text;
            right = std::max(right, piece.left + piece.width);
        }
        return line;
    }
    // Two visible characters drawn over one another.
    bool stacks() const {
        for (std::size_t a = 0; a < pieces.size(); ++a)
            for (std::size_t b = a + 1; b < pieces.size(); ++b) {
                const Piece& one = pieces[a];
                const Piece& two = pieces[b];
                if (one.opacity <= 0 || two.opacity <= 0) continue;
                const qreal overlap = std::min(one.left + one.width, two.left + two.width) - std::max(one.left, two.left);
                if (overlap > std::min(one.width, two.width) / 2) return true;
            }
        return false;
    }

    std::vector<Piece> pieces;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmNumColors: return INT_MAX;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    QSize size_;
    QTransform transform_;
    qreal opacity_ = 1;
};

// The count of checks done is a whole number at every frame of its roll:
// each frame reads "<done> of <total> checks" with done between the counts
// the roll goes from and to, never two digits stacked like a fraction.
TEST_F(WorkingViews, TheCheckupCountIsWholeAtEveryFrameOfItsRoll) {
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    const struct {
        int from, to, total;
    } rolls[] = {{18, 19, 26}, {1, 2, 26}, {9, 10, 26}, {7, 12, 26}, {99, 100, 118}, {19, 18, 26}, {0, 1, 1}};
    const QRegularExpression whole(QStringLiteral("^(\\d+) of (\\d+) checks?$"));
    for (const auto& roll : rolls) {
        SCOPED_TRACE(testing::Message() << roll.from << " to " << roll.to);
        auto* readouts = new WorkingReadouts(WorkingReadoutsModel::checkup(std::nullopt, roll.from, roll.total, [] {},
                                                                           "this computer"));
        box->addWidget(readouts);
        show();
        HeroReadout* figure = readouts->figure();
        ASSERT_TRUE(shown(figure));
        readouts->setModel(WorkingReadoutsModel::checkup(std::nullopt, roll.to, roll.total, [] {}, "this computer"));
        auto* digits = figure->findChild<RollingDigits*>();
        ASSERT_TRUE(digits && digits->isRolling());
        const int length = digits->animation().totalDuration();
        ASSERT_GT(length, 0);
        std::set<int> seen;
        for (int moment = 0; moment <= length; moment += std::max(1, length / 40)) {
            SCOPED_TRACE(moment);
            digits->animation().setCurrentTime(moment);
            PaintedTexts frame(figure->size());
            figure->render(&frame);
            EXPECT_FALSE(frame.stacks()) << frame.reading().toStdString();
            const auto match = whole.match(frame.reading());
            ASSERT_TRUE(match.hasMatch()) << frame.reading().toStdString();
            const int done = match.captured(1).toInt();
            EXPECT_GE(done, std::min(roll.from, roll.to));
            EXPECT_LE(done, std::max(roll.from, roll.to));
            EXPECT_EQ(match.captured(2).toInt(), roll.total);
            seen.insert(done);
        }
        EXPECT_EQ(seen, (std::set<int>{roll.from, roll.to})) << "the roll shows where it starts and where it ends";
        box->removeWidget(readouts);
        delete readouts;
    }
}

// The rows of a frame that hold ink within columns [left, right): pixels
// that stand apart from the ground, which is the frame's commonest colour.
struct InkBand {
    int top = INT_MAX;
    int bottom = -1;
    int height() const { return bottom - top + 1; }
};

InkBand inkBand(const QImage& frame, int left, int right) {
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), ground = it.key();
    InkBand band;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int apart = std::abs(qRed(pixel) - qRed(ground)) + std::abs(qGreen(pixel) - qGreen(ground)) +
                              std::abs(qBlue(pixel) - qBlue(ground));
            if (apart <= 40) continue;
            band.top = std::min(band.top, y);
            band.bottom = std::max(band.bottom, y);
        }
    return band;
}

// Mid-roll the changing digit stays on the figure's line: read from the
// pixels of every frame, the last place of the figure is neither raised nor
// lowered against where its digits stand at rest, the way a numerator and a
// denominator are ("1⁸⁄₉ of 26 checks"). A quarter of a digit's height is the
// most a frame may move its edges off that line.
TEST_F(WorkingViews, ARollingCheckupDigitStaysOnTheFiguresLine) {
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    const struct {
        int from, to, total;
    } rolls[] = {{18, 19, 26}, {19, 18, 26}, {9, 10, 26}, {99, 100, 118}, {0, 1, 1}};
    for (const auto& roll : rolls) {
        SCOPED_TRACE(testing::Message() << roll.from << " to " << roll.to);
        auto* readouts = new WorkingReadouts(WorkingReadoutsModel::checkup(std::nullopt, roll.from, roll.total, [] {},
                                                                           "this computer"));
        box->addWidget(readouts);
        show();
        HeroReadout* figure = readouts->figure();
        ASSERT_TRUE(shown(figure));
        const QImage start = figure->grab().toImage();
        readouts->setModel(WorkingReadoutsModel::checkup(std::nullopt, roll.to, roll.total, [] {}, "this computer"));
        auto* digits = figure->findChild<RollingDigits*>();
        ASSERT_TRUE(digits && digits->isRolling());
        const int length = digits->animation().totalDuration();
        ASSERT_GT(length, 0);
        // Every frame of the roll first: at its end the roll is over.
        std::vector<QImage> frames;
        for (int moment = 0; moment < length; moment += std::max(1, length / 40)) {
            digits->animation().setCurrentTime(moment);
            ASSERT_TRUE(digits->isRolling());
            frames.push_back(figure->grab().toImage());
        }
        digits->animation().setCurrentTime(length);
        ASSERT_FALSE(digits->isRolling());
        // The last place's columns, from the settled figure as it is painted.
        PaintedTexts settled(figure->size());
        figure->render(&settled);
        const QString to = QString::number(roll.to);
        const auto piece = std::find_if(settled.pieces.begin(), settled.pieces.end(),
                                        [&](const PaintedTexts::Piece& p) { return p.text.trimmed() == to; });
        ASSERT_NE(piece, settled.pieces.end());
        const int right = static_cast<int>(piece->left + piece->width);
        const int left = static_cast<int>(piece->left + piece->width * (to.size() - 1) / to.size());
        const InkBand before = inkBand(start, left, right);
        const InkBand after = inkBand(figure->grab().toImage(), left, right);
        ASSERT_GT(after.height(), 10);
        const InkBand line = before.bottom < 0 ? after
                                               : InkBand{std::min(before.top, after.top), std::max(before.bottom, after.bottom)};
        const int slack = line.height() / 4;
        for (std::size_t index = 0; index < frames.size(); ++index) {
            SCOPED_TRACE(testing::Message() << "frame " << index << " of " << frames.size());
            const InkBand frame = inkBand(frames[index], left, right);
            ASSERT_GE(frame.bottom, 0) << "the last place stands empty";
            EXPECT_GE(frame.top, line.top - slack) << "the digit rises above the figure";
            EXPECT_LE(frame.bottom, line.bottom + slack) << "the digit sinks below the figure";
            EXPECT_LE(frame.top, line.top + slack) << "the digit stands low, as a denominator";
            EXPECT_GE(frame.bottom, line.bottom - slack) << "the digit stands high, as a numerator";
        }
        box->removeWidget(readouts);
        delete readouts;
    }
}

// A running checkup's readout from 9 to 10 of 18 checks: the line is as
// wide as its text from the moment the figure gains its digit, through the
// roll, so no frame shows "10 of 18 chec".
TEST_F(WorkingViews, TheCheckupReadoutStaysWholeWhileItsFigureRolls) {
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    auto* readouts = new WorkingReadouts(WorkingReadoutsModel::checkup(std::nullopt, 9, 18, [] {}, "this computer"));
    box->addWidget(readouts);
    show();
    HeroReadout* figure = readouts->figure();
    ASSERT_TRUE(shown(figure));
    EXPECT_GE(figure->width(), figure->sizeHint().width());
    for (int done : {10, 11, 100}) {
        SCOPED_TRACE(done);
        readouts->setModel(WorkingReadoutsModel::checkup(std::nullopt, done, 118, [] {}, "this computer"));
        // Before the event loop has laid anything out again.
        EXPECT_TRUE(figure->isRolling());
        EXPECT_GE(figure->width(), figure->sizeHint().width()) << "the unit is cut while the figure rolls";
        const QRect line(figure->mapTo(window.get(), QPoint(0, 0)), figure->size());
        EXPECT_TRUE(window->rect().contains(line));
        QTest::qWait(30);
        EXPECT_GE(figure->width(), figure->sizeHint().width());
    }
}

}  // namespace
}  // namespace workingViewsTest
}  // namespace vantry
