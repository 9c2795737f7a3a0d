/*
 * Checks the orbiting file icons at two levels: the arithmetic that places an icon at a given
 * time, and the widget that draws the icons around a subject. The plan tests ask place() where an
 * icon is in its life, then pose() turns that into an offset, side and opacity for a subject of a
 * given edge. The widget tests swap the icons' clock for a variable, so a frame can be compared
 * with what the plan gives for the same second. They also cover when the animation ticks, how much
 * room it takes and what reduced motion leaves.
 */
#include "KitTesting.h"

#include "ui/OrbitingFilesPlan.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/OrbitingFilesArtwork.h"

#include <QAccessible>
#include <QMimeDatabase>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace vantry {
namespace orbitingFilesTest {
namespace {

constexpr double kPi = std::numbers::pi;
// Const references into the plan's own table; a test that needs another period or lifetime copies
// a Ring and edits the copy.
const OrbitingFilesPlan::Ring& inner = OrbitingFilesPlan::rings[0];
const OrbitingFilesPlan::Ring& outer = OrbitingFilesPlan::rings[1];

TEST(OrbitingFilesPlan, TwentyKindsDealtToTheInnerRingThenTheOuter) {
    const auto& dealt = OrbitingFilesPlan::iconSlots();
    // The loop below indexes up to 19, so a wrong size has to stop the test here.
    ASSERT_EQ(dealt.size(), 20u);
    const char* kinds[] = {"inode/directory",
                           "image/jpeg",
                           "image/png",
                           "image/heic",
                           "image/gif",
                           "image/tiff",
                           "application/pdf",
                           "text/rtf",
                           "text/plain",
                           "text/csv",
                           "application/epub+zip",
                           "video/mp4",
                           "video/quicktime",
                           "audio/mpeg",
                           "audio/mp4",
                           "audio/x-wav",
                           "application/zip",
                           "application/gzip",
                           "application/x-apple-diskimage",
                           "font/ttf"};
    for (int id = 0; id < 20; ++id) {
        const auto& slot = dealt[id];
        EXPECT_EQ(slot.id, id);
        EXPECT_EQ(slot.kind, kinds[id]);
        // The index starts again on the outer ring: id 12 is index 3 there.
        EXPECT_EQ(slot.ring, id < 9 ? inner : outer) << id;
        EXPECT_EQ(slot.index, id < 9 ? id : id - 9);
    }
    EXPECT_EQ(inner, (OrbitingFilesPlan::Ring{9, 0.58, 0.25, 6.0, 16.0, true}));
    EXPECT_EQ(outer, (OrbitingFilesPlan::Ring{11, 0.92, 0.19, 8.0, 21.0, false}));
}

TEST(OrbitingFilesPlan, WobbleArrivalAndExtent) {
    const struct {
        OrbitingFilesPlan::Ring ring;
        int index;
        double wobble;
    } wobbles[] = {{inner, 0, 1.09},  {inner, 1, 0.955}, {inner, 2, 1.045}, {inner, 3, 0.91},
                   {outer, 0, 0.955}, {outer, 1, 1.045}, {outer, 3, 1.0},   {{0, 0.5, 0.2, 1, 1, true}, 3, 1.0}};
    // The ring with a count of 0 must still give a plain factor of 1.0.
    for (const auto& c : wobbles) {
        EXPECT_NEAR(OrbitingFilesPlan::radiusWobble(c.ring, c.index), c.wobble, 1e-12)
            << c.ring.count << "/" << c.index;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x, scale;
    } arrivals[] = {{0, 0.35},
                    {-2, 0.35},
                    {nan, 0.35},
                    {1, 1 - 0.65 * std::exp(-6.0) * std::cos(9.0)},
                    {5, 1 - 0.65 * std::exp(-6.0) * std::cos(9.0)},
                    {0.5, 1 - 0.65 * std::exp(-3.0) * std::cos(4.5)}};
    // Input is held to 0..1 and NaN counts as 0. The scale starts at 1 − 0.65 = 0.35, is about
    // 1.0068 at 0.5 and ends near 1.0015, so an arrival slightly overshoots and doesn't finish at
    // exactly 1.
    for (const auto& c : arrivals) EXPECT_NEAR(OrbitingFilesPlan::arrivalScale(c.x), c.scale, 1e-12) << c.x;
    // 2 × (0.92 × 1.09 + 0.19 / 2) = 2.1956: the outer radius at a wobble of 1.09 plus half an
    // icon's side, on both sides of the centre.
    EXPECT_NEAR(OrbitingFilesPlan::extentFactor(), 2.1956, 1e-9);
}

TEST(OrbitingFilesPlan, AnIconsLifeAtItsMoments) {
    // Index 0 of the inner ring: its life phase is t / 6.
    const struct {
        double f;
        double distance, scale, opacity;
    } moments[] = {
        {0.0, 0, 0.35, 0},
        {0.085, 0.5, OrbitingFilesPlan::arrivalScale(0.5), 1},
        {0.17, 1, OrbitingFilesPlan::arrivalScale(1), 1},
        {0.5, 1, OrbitingFilesPlan::arrivalScale(1), 1},
        {0.83, 1, OrbitingFilesPlan::arrivalScale(1), 1},
        {0.915, 0.5, 0.5 * 0.35 + 0.5 * OrbitingFilesPlan::arrivalScale(1), 0.5},
        {0.99999999, 0, 0.35, 0},
    };
    // The icon travels out over the first 0.17 of its life, stays out until 0.83 and returns over
    // the last 0.17. At 0.915 half of the return is done, so distance and opacity are 0.5 and the
    // scale is midway between 0.35 and the arrival's end value, about 0.676.
    for (const auto& m : moments) {
        const auto place = OrbitingFilesPlan::place(inner, 0, m.f * inner.lifetime);
        EXPECT_NEAR(place.distance, m.distance, 1e-6) << m.f;
        EXPECT_NEAR(place.scale, m.scale, 1e-6) << m.f;
        EXPECT_NEAR(place.opacity, m.opacity, 1e-6) << m.f;
        EXPECT_NEAR(place.radiusWobble, 1.09, 1e-12);
    }
    // The lives of a ring are staggered: index 3 of 9 is a third of a life ahead.
    EXPECT_EQ(OrbitingFilesPlan::place(inner, 3, 0).distance, OrbitingFilesPlan::place(inner, 0, 2.0).distance);

    // Slots 0 and 9 share base angle 0 and turn opposite ways.
    EXPECT_EQ(OrbitingFilesPlan::place(inner, 0, 0).angle, 0);
    EXPECT_EQ(OrbitingFilesPlan::place(outer, 0, 0).angle, 0);
    // Four seconds of a 16 second period is a quarter turn, π/2. The outer ring, whose last field
    // is false, gives a negative angle.
    EXPECT_NEAR(OrbitingFilesPlan::place(inner, 0, 4).angle, 2 * kPi * 4 / 16, 1e-12);
    EXPECT_NEAR(OrbitingFilesPlan::place(outer, 0, 4).angle, -2 * kPi * 4 / 21, 1e-12);
    EXPECT_NEAR(OrbitingFilesPlan::place(inner, 2, 0).angle, 2 * kPi * 2 / 9, 1e-12);

    // A period of 0 stops the spin; a lifetime of 0 keeps the icon at its start, unseen.
    OrbitingFilesPlan::Ring still = inner;
    still.period = 0;
    // Whatever the time, only the base angle of index 1 may remain, one ninth of a turn.
    EXPECT_NEAR(OrbitingFilesPlan::place(still, 1, 123).angle, 2 * kPi / 9, 1e-12);
    OrbitingFilesPlan::Ring unborn = inner;
    unborn.lifetime = 0;
    const auto place = OrbitingFilesPlan::place(unborn, 1, 123);
    EXPECT_EQ(place.distance, 0);
    EXPECT_EQ(place.opacity, 0);

    const auto resting = OrbitingFilesPlan::restingPlace(inner, 1);
    // At rest the scale is exactly 1, not the 1.0015 at which an arrival ends.
    EXPECT_EQ(resting, (OrbitingFilesPlan::Place{2 * kPi / 9, 1, 0.955, 1, 1}));
}

TEST(OrbitingFilesPlan, PosesStartInsideTheSubjectAndCircleTheCentre) {
    const auto& slot = OrbitingFilesPlan::iconSlots()[0];
    const auto start = OrbitingFilesPlan::pose(slot, 100, OrbitingFilesPlan::place(inner, 0, 0), true);
    EXPECT_NEAR(start.x, 0, 1e-9);
    EXPECT_NEAR(start.y, 22, 1e-9);  // 0.22 × edge below the centre
    EXPECT_NEAR(start.side, 25, 1e-9);
    const auto orbit = OrbitingFilesPlan::pose(slot, 100, OrbitingFilesPlan::restingPlace(inner, 0), true);
    // 100 × 1.09 × 0.58 = 63.22. The 22 px drop at the start is gone once the distance is 1.
    EXPECT_NEAR(orbit.x, 100 * 1.09 * 0.58, 1e-9);
    EXPECT_NEAR(orbit.y, 0, 1e-9);
    EXPECT_EQ(orbit.opacity, 1);
    // With the last argument false the opacity is 0, even for an icon resting on its orbit.
    EXPECT_EQ(OrbitingFilesPlan::pose(slot, 100, OrbitingFilesPlan::restingPlace(inner, 0), false).opacity, 0);
}

TEST(OrbitingFilesPlan, EveryKindHasAnIcon) {
    test::ensureApp();
    QMimeDatabase types;
    for (const auto& slot : OrbitingFilesPlan::iconSlots()) {
        EXPECT_TRUE(types.mimeTypeForName(QString::fromStdString(slot.kind)).isValid()) << slot.kind;
        EXPECT_FALSE(iconForContentType(slot.kind).isNull()) << slot.kind;
    }
}

class Orbits : public ::testing::Test {
protected:
    // Qt needs the application object before any QWidget. The layout gives the artwork to the
    // window, so the raw pointer is valid only while window lives.
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        subject = new QWidget;
        artwork = new OrbitingFilesArtwork(100, false, subject);
        artwork->icons().setClock([this] { return time; });
        layout->addWidget(artwork);
    }

    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Declared before window and so destroyed after it, because the icons' clock reads this field
    // through the captured this.
    double time = 1000;
    std::unique_ptr<QWidget> window;
    QWidget* subject = nullptr;
    OrbitingFilesArtwork* artwork = nullptr;
};

TEST_F(Orbits, TheOrbitsTakeRoomAndFramesOnlyWhileTheyRun) {
    show();
    EXPECT_EQ(artwork->size(), QSize(100, 100));
    EXPECT_EQ(subject->geometry(), QRect(0, 0, 100, 100));
    EXPECT_FALSE(artwork->icons().isTicking());
    for (const auto& pose : artwork->icons().poses()) EXPECT_EQ(pose.opacity, 0);

    artwork->setActive(true);
    // The layout takes up the new size hint through posted events, so they have to run before the
    // sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(artwork->sizeHint(), QSize(220, 220));  // 100 × 2.1956, rounded up
    EXPECT_EQ(artwork->size(), QSize(220, 220));
    // The subject keeps its size and is centred: (220 − 100) / 2 = 60.
    EXPECT_EQ(subject->geometry(), QRect(60, 60, 100, 100));
    EXPECT_TRUE(artwork->icons().isTicking());
    EXPECT_EQ(artwork->icons().geometry(), artwork->rect());

    time = 1002.5;
    artwork->icons().frame();
    EXPECT_EQ(artwork->icons().frameTime(), 1002.5);
    const auto poses = artwork->icons().poses();
    ASSERT_EQ(poses.size(), 20u);
    // Index 4 is then at 1002.5 / 6 + 4 / 9, a phase of about 0.53, so it is fully out and
    // visible.
    const auto expected = OrbitingFilesPlan::pose(OrbitingFilesPlan::iconSlots()[4], 100,
                                                  OrbitingFilesPlan::place(inner, 4, 1002.5), true);
    EXPECT_EQ(poses[4].x, expected.x);
    EXPECT_EQ(poses[4].opacity, expected.opacity);

    // Hidden: paused on its last frame.
    window->hide();
    EXPECT_FALSE(artwork->icons().isTicking());
    time = 2000;
    // The clock has moved on but no frame has sampled it. This has to be checked before the window
    // is shown again and ticking resumes.
    EXPECT_EQ(artwork->icons().frameTime(), 1002.5);
    window->show();
    EXPECT_TRUE(artwork->icons().isTicking());
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(artwork->icons().isTicking());
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(artwork->icons().isTicking());
}

TEST_F(Orbits, UnderReduceMotionEveryIconRestsOnItsOrbit) {
    artwork->setActive(true);
    show();
    // Applied once the orbits are already active and on screen, so a running animation has to
    // stop.
    test::ScopedAppOverrides reduce({.reduceMotion = true});
    EXPECT_FALSE(artwork->icons().isTicking());
    const auto poses = artwork->icons().poses();
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const auto& slot = OrbitingFilesPlan::iconSlots()[i];
        EXPECT_EQ(poses[i].opacity, 1);
        EXPECT_EQ(poses[i].scale, 1);
        const double reach = std::hypot(poses[i].x, poses[i].y);
        // The wobble applies at rest too: index 0 of the inner ring sits 63.22 px out, not 58.
        EXPECT_NEAR(reach, 100 * slot.ring.radius * OrbitingFilesPlan::radiusWobble(slot.ring, slot.index), 1e-9);
    }
    // Icons are drawn around the subject.
    const QImage image = test::snapshot(artwork, "orbiting-files-still");
    int drawn = 0;
    // Compares every fourth pixel of the middle row with the corner pixel, which lies beyond the
    // reach of the outermost icons and so stands for the background.
    for (int x = 0; x < image.width(); x += 4) drawn += image.pixel(x, image.height() / 2) != image.pixel(0, 0);
    EXPECT_GT(drawn, 4);
}

TEST_F(Orbits, AnEdgeOfZeroDrawsNothingAndTheArtworkIsDecoration) {
    artwork->setEdge(0);
    artwork->setActive(true);
    show();
    EXPECT_EQ(artwork->sizeHint(), QSize(0, 0));
    // The artwork is active and shown, so only the zero edge can keep it from ticking.
    EXPECT_FALSE(artwork->icons().isTicking());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(artwork);
    ASSERT_TRUE(accessible);
    EXPECT_TRUE(accessible->state().invisible);
    EXPECT_EQ(accessible->childCount(), 0);
}

}  // namespace
}  // namespace orbitingFilesTest
}  // namespace vantry
