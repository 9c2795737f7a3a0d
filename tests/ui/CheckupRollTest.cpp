#include "KitWindowTest.h"

#include "disk/DiskTestSupport.h"
#include "ui/WorkingReadoutsModel.h"
#include "ui/views/HeroReadout.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/RollingDigits.h"
#include "ui/views/WorkingReadouts.h"

#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

namespace vantry {
namespace checkupRollTest {
namespace {

// A running checkup's readout told a new count of checks done, and the
// roll of its figure that the change starts, read frame by frame.
class CheckupRoll : public test::KitWindowTest {
protected:
    struct Roll {
        WorkingReadouts* readouts = nullptr;
        HeroReadout* figure = nullptr;
        RollingDigits* digits = nullptr;
        int length = 0;  // milliseconds
        QImage atRest;   // the figure before the change
    };

    // Shows `from` of `total` checks, then tells the readout `to`.
    Roll roll(int from, int to, int total) {
        Roll roll;
        roll.readouts = new WorkingReadouts(WorkingReadoutsModel::checkup(std::nullopt, from, total, [] {}, "this computer"));
        box->addWidget(roll.readouts);
        show(QSize(600, 500));
        roll.figure = roll.readouts->figure();
        if (!roll.figure || !roll.figure->isVisible()) return {};
        roll.atRest = roll.figure->grab().toImage();
        roll.readouts->setModel(WorkingReadoutsModel::checkup(std::nullopt, to, total, [] {}, "this computer"));
        roll.digits = roll.figure->findChild<RollingDigits*>();
        if (roll.digits && roll.digits->isRolling()) roll.length = roll.digits->animation().totalDuration();
        return roll;
    }

    void drop(const Roll& roll) {
        box->removeWidget(roll.readouts);
        delete roll.readouts;
    }

    test::ScopedAppOverrides motion{{.reduceMotion = false}};
    test::ScopedIcuLocale locale{"en_US"};
};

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
TEST_F(CheckupRoll, TheCheckupCountIsWholeAtEveryFrameOfItsRoll) {
    const struct {
        int from, to, total;
    } cases[] = {{18, 19, 26}, {1, 2, 26}, {9, 10, 26}, {7, 12, 26}, {99, 100, 118}, {19, 18, 26}, {0, 1, 1}};
    const QRegularExpression whole(QStringLiteral("^(\\d+) of (\\d+) checks?$"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const Roll roll = this->roll(c.from, c.to, c.total);
        ASSERT_GT(roll.length, 0) << "the figure does not roll";
        std::set<int> seen;
        for (int moment = 0; moment <= roll.length; moment += std::max(1, roll.length / 40)) {
            SCOPED_TRACE(moment);
            roll.digits->animation().setCurrentTime(moment);
            PaintedTexts frame(roll.figure->size());
            roll.figure->render(&frame);
            EXPECT_FALSE(frame.stacks()) << frame.reading().toStdString();
            const auto match = whole.match(frame.reading());
            ASSERT_TRUE(match.hasMatch()) << frame.reading().toStdString();
            const int done = match.captured(1).toInt();
            EXPECT_GE(done, std::min(c.from, c.to));
            EXPECT_LE(done, std::max(c.from, c.to));
            EXPECT_EQ(match.captured(2).toInt(), c.total);
            seen.insert(done);
        }
        EXPECT_EQ(seen, (std::set<int>{c.from, c.to})) << "the roll shows where it starts and where it ends";
        drop(roll);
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
TEST_F(CheckupRoll, ARollingCheckupDigitStaysOnTheFiguresLine) {
    const struct {
        int from, to, total;
    } cases[] = {{18, 19, 26}, {19, 18, 26}, {9, 10, 26}, {99, 100, 118}, {0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const Roll roll = this->roll(c.from, c.to, c.total);
        ASSERT_GT(roll.length, 0) << "the figure does not roll";
        // Every frame of the roll first: at its end the roll is over.
        std::vector<QImage> frames;
        for (int moment = 0; moment < roll.length; moment += std::max(1, roll.length / 40)) {
            roll.digits->animation().setCurrentTime(moment);
            ASSERT_TRUE(roll.digits->isRolling());
            frames.push_back(roll.figure->grab().toImage());
        }
        roll.digits->animation().setCurrentTime(roll.length);
        ASSERT_FALSE(roll.digits->isRolling());
        // The last place's columns, from the settled figure as it is painted.
        PaintedTexts settled(roll.figure->size());
        roll.figure->render(&settled);
        const QString to = QString::number(c.to);
        const auto piece = std::find_if(settled.pieces.begin(), settled.pieces.end(),
                                        [&](const PaintedTexts::Piece& p) { return p.text.trimmed() == to; });
        ASSERT_NE(piece, settled.pieces.end());
        const int right = static_cast<int>(piece->left + piece->width);
        const int left = static_cast<int>(piece->left + piece->width * (to.size() - 1) / to.size());
        const InkBand before = inkBand(roll.atRest, left, right);
        const InkBand after = inkBand(roll.figure->grab().toImage(), left, right);
        ASSERT_GT(after.height(), 10);
        const InkBand line = before.bottom < 0
                                 ? after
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
        drop(roll);
    }
}

// A running checkup's readout from 9 to 10 of 18 checks: the line is as
// wide as its text from the moment the figure gains its digit, through the
// roll, so no frame shows "10 of 18 chec".
TEST_F(CheckupRoll, TheCheckupReadoutStaysWholeWhileItsFigureRolls) {
    const Roll roll = this->roll(9, 9, 18);
    HeroReadout* figure = roll.figure;
    ASSERT_TRUE(figure);
    EXPECT_GE(figure->width(), figure->sizeHint().width());
    for (int done : {10, 11, 100}) {
        SCOPED_TRACE(done);
        roll.readouts->setModel(WorkingReadoutsModel::checkup(std::nullopt, done, 118, [] {}, "this computer"));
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
}  // namespace checkupRollTest
}  // namespace vantry
