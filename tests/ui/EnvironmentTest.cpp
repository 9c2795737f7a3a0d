/*
 * Feeds made-up desktop settings through DesktopAppearance into KitEnvironment and checks what
 * widgets then read and hear. A fake source plays the desktop, noting what is asked for and
 * emitting answers on command. KitEnvironment lays app-wide overrides and then per-widget ones
 * over the desktop's reading, and tells widgets of a change with an event of its own type. The
 * shared KitEnvironment outlives a test, so app overrides are scoped objects, and a test that
 * makes it follow a local appearance points it back before that appearance dies.
 */
#include "KitTesting.h"

#include "platform/qt/DesktopAppearance.h"
#include "platform/qt/PortalSettingsSource.h"
#include "ui/MotionTransaction.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QDBusConnection>
#include <QDialog>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace environmentTest {
namespace {

// Answers what the test hands it, when the test says so.
class FakeSettings final : public DesktopSettingsSource {
public:
    bool isAvailable() const override { return true; }
    void requestAll(const QStringList& namespaces) override { asked = namespaces; }

    void answer(const Values& values) { emit valuesRead(values); }
    void change(const QString& space, const QString& key, const QVariant& value) {
        emit valueChanged(space, key, value);
    }

    QStringList asked;
};

// The appearance owns the source through the unique_ptr, and `source` is a borrowed pointer for
// driving it, not to be deleted. The order of the members matters: `source` has to be set before
// `appearance` is built from it.
struct Reader {
    FakeSettings* source = new FakeSettings;
    DesktopAppearance appearance{std::unique_ptr<DesktopSettingsSource>(source)};
};

TEST(DesktopAppearance, AsksOnceAndAnswersTheDefaultsMeanwhile) {
    test::ensureApp();
    Reader reader;
    EXPECT_EQ(reader.source->asked, DesktopAppearance::namespaces());
    EXPECT_TRUE(reader.source->asked.contains("org.freedesktop.appearance"));
    const DesktopAppearanceReading& reading = reader.appearance.reading();
    EXPECT_FALSE(reading.prefersDark);
    EXPECT_FALSE(reading.reduceMotion());
    EXPECT_FALSE(reading.increaseContrast());
}

TEST(DesktopAppearance, ReadsTheAnswerAndSignalsOnlyChanges) {
    test::ensureApp();
    Reader reader;
    QSignalSpy changed(&reader.appearance, &DesktopAppearance::changed);
    DesktopSettingsSource::Values values;
    values["org.freedesktop.appearance"] = {{"color-scheme", 1u}, {"accent-color", "ignored"}};
    values["org.gnome.desktop.interface"] = {{"enable-animations", false}};
    reader.source->answer(values);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reader.appearance.reading().prefersDark, true);
    EXPECT_TRUE(reader.appearance.reading().reduceMotion());

    reader.source->answer(values);  // the same again
    EXPECT_EQ(changed.count(), 1);

    reader.source->change("org.freedesktop.appearance", "color-scheme", 2u);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(reader.appearance.reading().prefersDark, false);
    reader.source->change("org.freedesktop.appearance", "color-scheme", 0u);  // no preference
    EXPECT_FALSE(reader.appearance.reading().prefersDark);
    reader.source->change("org.gnome.desktop.interface", "enable-animations", true);
    EXPECT_FALSE(reader.appearance.reading().reduceMotion());
    // Two more changes, two more signals: going from 2 to 0 counts as a change though prefersDark
    // tests false after both.
    EXPECT_EQ(changed.count(), 4);
}

TEST(DesktopAppearance, ParsesEachSetting) {
    const struct {
        const char* space;
        const char* key;
        QVariant value;
        // What apply returns, which is apart from the two flags below: a factor of 0.5 on a new
        // reading gives true while both flags stay false. Values it can't use, such as "fast" or a
        // color-scheme of 7, give false, as does a known key under the unknown space org.example.
        bool changes;
        bool reduceMotion;
        bool increaseContrast;
    } cases[] = {
        {"org.kde.kdeglobals.KDE", "AnimationDurationFactor", 0.0, true, true, false},
        {"org.kde.kdeglobals.KDE", "AnimationDurationFactor", "0", true, true, false},  // KDE may hand text
        {"org.kde.kdeglobals.KDE", "AnimationDurationFactor", 0.5, true, false, false},
        {"org.kde.kdeglobals.KDE", "AnimationDurationFactor", "fast", false, false, false},
        {"org.gnome.desktop.interface", "enable-animations", "false", true, true, false},
        {"org.gnome.desktop.interface", "enable-animations", 3.5, false, false, false},
        {"org.freedesktop.appearance", "contrast", 1u, true, false, true},
        {"org.freedesktop.appearance", "contrast", 0u, true, false, false},
        {"org.gnome.desktop.a11y.interface", "high-contrast", true, true, false, true},
        {"org.freedesktop.appearance", "color-scheme", 7u, false, false, false},
        {"org.freedesktop.appearance", "color-scheme", "dark", false, false, false},
        {"org.example", "contrast", 1u, false, false, false},
    };
    for (const auto& c : cases) {
        DesktopAppearanceReading reading;
        EXPECT_EQ(reading.apply(c.space, c.key, c.value), c.changes) << c.space << " " << c.key;
        EXPECT_EQ(reading.reduceMotion(), c.reduceMotion) << c.space << " " << c.key;
        EXPECT_EQ(reading.increaseContrast(), c.increaseContrast) << c.space << " " << c.key;
    }
    // The portal's contrast wins over GNOME's where both answer.
    DesktopAppearanceReading both;
    // GNOME says true and the portal then says 0. The result is false, so a stated 0 counts as an
    // answer; joining the two with an or would give true.
    both.apply("org.gnome.desktop.a11y.interface", "high-contrast", true);
    both.apply("org.freedesktop.appearance", "contrast", 0u);
    EXPECT_FALSE(both.increaseContrast());
}

TEST(DesktopAppearance, WithoutASessionBusThePortalIsAbsent) {
    test::ensureApp();
    if (QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "a session bus is running here";
    DesktopAppearance appearance(std::make_unique<PortalSettingsSource>());
    EXPECT_FALSE(appearance.isAvailable());
    EXPECT_EQ(appearance.reading(), DesktopAppearanceReading{});
}

// Counts the environment changes a widget is told about.
class Listener : public QWidget {
public:
    using QWidget::QWidget;
    int changes = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == KitEnvironment::changeEventType()) ++changes;
        return QWidget::event(event);
    }
};

TEST(KitEnvironment, FollowsTheDesktopAndTellsEveryWindow) {
    test::ensureApp();
    Reader reader;
    // The shared environment now points at an appearance that lives on this test's stack, which is
    // why a call near the end hands it back to the shared appearance.
    KitEnvironment::shared().followDesktop(&reader.appearance);
    Listener window;
    auto* inside = new Listener(&window);
    window.show();
    // Setting up and showing may already have brought change events, so only the growth from here
    // is checked.
    const int before = inside->changes;

    reader.source->change("org.freedesktop.appearance", "color-scheme", 1u);
    EXPECT_EQ(KitEnvironment::of(inside).colorScheme, ColorScheme::dark);
    EXPECT_GT(inside->changes, before);
    reader.source->change("org.kde.kdeglobals.KDE", "AnimationDurationFactor", 0.0);
    EXPECT_TRUE(KitEnvironment::systemReduceMotion());
    EXPECT_FALSE(KitEnvironment::of(inside).reduceTransparency);
    {
        // The app's own choice sits on top of the desktop's.
        test::ScopedAppOverrides light({.colorScheme = ColorScheme::light, .cardStyle = CardStyle::liquid});
        EXPECT_EQ(KitEnvironment::of(inside).colorScheme, ColorScheme::light);
        EXPECT_EQ(KitEnvironment::of(inside).cardStyle, CardStyle::liquid);
    }
    KitEnvironment::shared().followDesktop(&DesktopAppearance::shared());
    // The factor of 0 went to the fake source alone, so it no longer counts once the shared
    // appearance is followed. This presumes that the machine's own settings don't ask for reduced
    // motion.
    EXPECT_FALSE(KitEnvironment::systemReduceMotion());
}

// A page that rebuilds its rows when the environment changes.
class Rebuilder : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* row = nullptr;

protected:
    bool event(QEvent* event) override {
        // The pointer is cleared before the row dies, so a second change event finds null and
        // deletes nothing.
        if (event->type() == KitEnvironment::changeEventType() && row) delete std::exchange(row, nullptr);
        return QWidget::event(event);
    }
};

// The row is deleted while its parent page handles the broadcast. A broadcast that kept plain
// pointers to the widgets it had gathered could go on to a dead one; it has to pass over the row
// and still reach `after`, exactly once.
TEST(KitEnvironment, ABroadcastGoesOnPastWidgetsAnEarlierOneDeleted) {
    test::ensureApp();
    QWidget root;
    auto* page = new Rebuilder(&root);
    page->row = new Listener(page);
    auto* after = new Listener(&root);
    KitEnvironment::broadcast(&root);
    EXPECT_EQ(page->row, nullptr);
    EXPECT_EQ(after->changes, 1);
}

// The motion object is taken once, before the override exists, and used on both sides of it. An
// answer remembered at creation would leave the second call animated.
TEST(KitEnvironment, TheAnimatedMotionAsksReduceMotionAtEveryCall) {
    test::ensureApp();
    const auto motion = KitEnvironment::animatedMotion();
    std::optional<AnimationSpec> seen;
    motion->animate(MotionKind::standard, [&seen] { seen = MotionTransaction::current(); });
    EXPECT_EQ(seen, tokens::snapSpring);
    test::ScopedAppOverrides reduce({.reduceMotion = true});
    motion->animate(MotionKind::standard, [&seen] { seen = MotionTransaction::current(); });
    // Empty also proves that the action ran: had it been skipped, `seen` would still hold the
    // spring from the first call.
    EXPECT_FALSE(seen);
}

TEST(KitEnvironment, OverridesApplyFromTheOutermostIn) {
    test::ensureApp();
    Listener root;
    auto* middle = new Listener(&root);
    auto* leaf = new Listener(middle);
    Listener elsewhere;
    KitEnvironment::setOverrides(&root, {.colorScheme = ColorScheme::dark, .cardGround = Rgba{1, 0, 0}});
    KitEnvironment::setOverrides(middle, {.reduceMotion = true, .cardGround = Rgba{0, 1, 0}});

    const ViewEnvironment environment = KitEnvironment::of(leaf);
    EXPECT_EQ(environment.colorScheme, ColorScheme::dark);
    EXPECT_TRUE(environment.reduceMotion);
    EXPECT_EQ(environment.ground(), (Rgba{0, 1, 0}));  // the inner one wins
    EXPECT_EQ(KitEnvironment::of(&root).ground(), (Rgba{1, 0, 0}));
    EXPECT_EQ(KitEnvironment::of(&elsewhere).ground(), KitEnvironment::of(&elsewhere).color(tokens::surfaceCard));

    const int leafBefore = leaf->changes;
    const int rootBefore = root.changes;
    // This replaces the middle's whole set rather than adding to it: reduceMotion, given above and
    // left out here, is off again for the leaf.
    KitEnvironment::setOverrides(middle, {.increaseContrast = true});
    EXPECT_EQ(leaf->changes, leafBefore + 1);  // the subtree hears of it
    EXPECT_EQ(root.changes, rootBefore);       // the outside does not
    EXPECT_FALSE(KitEnvironment::of(leaf).reduceMotion);
    EXPECT_TRUE(KitEnvironment::of(leaf).increaseContrast);

    leaf->setParent(&elsewhere);  // moving a widget moves it into another environment
    EXPECT_FALSE(KitEnvironment::of(leaf).increaseContrast);
}

TEST(KitEnvironment, QtPaletteFollowsTheScheme) {
    ViewEnvironment dark;
    dark.colorScheme = ColorScheme::dark;
    const QPalette palette = qtPalette(dark);
    EXPECT_EQ(palette.color(QPalette::Window), toQColor(paletteColor("surface-floor", ColorScheme::dark)));
    EXPECT_EQ(palette.color(QPalette::Text), toQColor(paletteColor("ink-body", ColorScheme::dark)));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text),
              toQColor(paletteColor("ink-muted", ColorScheme::dark)));
    // An 8-bit alpha would come back as 128/255, about 0.502, and miss the tolerance; the round
    // trip has to keep more precision than that.
    EXPECT_NEAR(toRgba(toQColor(Rgba{0.25, 0.5, 0.75, 0.5})).alpha, 0.5, 1e-4);
}

}  // namespace
}  // namespace environmentTest
}  // namespace vantry

namespace vantry {
namespace environmentTest {
namespace {

// Every top-level takes its environment's palette when it shows and at each
// change: a window pinned dark on a light desktop, a dialog inside it, a
// hidden window not yet shown; a view dressed while it stood alone drops
// that palette once placed in a window.
TEST(KitWindows, TopLevelsTakeTheirEnvironmentsPaletteOnShowAndOnEachChange) {
    test::ensureApp();
    const test::ScopedAppOverrides lightDesktop({.colorScheme = ColorScheme::light});
    const auto floor = [](ColorScheme scheme) { return toQColor(paletteColor("surface-floor", scheme)); };
    const auto ground = [](const QWidget* w) { return w->palette().color(QPalette::Window); };
    QWidget window;
    KitEnvironment::setOverrides(&window, {.colorScheme = ColorScheme::dark});
    auto* inside = new QWidget(&window);
    window.show();
    EXPECT_EQ(ground(&window), floor(ColorScheme::dark));
    EXPECT_EQ(ground(inside), floor(ColorScheme::dark));
    // A dialog is a window of its own, but its parent chain leads through `inside` to the window,
    // and that is where its overrides come from.
    auto* dialog = new QDialog(inside);
    dialog->show();
    EXPECT_EQ(ground(dialog), floor(ColorScheme::dark));

    // The scheme flips with the dialog open: both follow.
    KitEnvironment::setOverrides(&window, {.colorScheme = ColorScheme::light});
    EXPECT_EQ(ground(&window), floor(ColorScheme::light));
    EXPECT_EQ(ground(dialog), floor(ColorScheme::light));
    {
        const test::ScopedAppOverrides darkDesktop({.colorScheme = ColorScheme::dark});
        // Empty overrides clear the window's light, and the inner app override, dark, shows
        // through. It lies over the light one from the start of the test until this block ends.
        KitEnvironment::setOverrides(&window, {});
        EXPECT_EQ(ground(&window), floor(ColorScheme::dark));
        EXPECT_EQ(ground(dialog), floor(ColorScheme::dark));

        // A view that stood alone when it was dressed takes its window's once placed.
        QWidget loose;
        loose.show();
        EXPECT_EQ(ground(&loose), floor(ColorScheme::dark));
        loose.hide();
        auto* view = new QWidget;
        // Shown without a parent, the view is a top-level and is dressed dark like `loose`. A
        // palette set on a widget itself wins over its parent's in Qt, so a leftover dark one
        // would hide the window's light one.
        view->show();
        view->hide();
        view->setParent(&window);
        KitEnvironment::setOverrides(&window, {.colorScheme = ColorScheme::light});
        // The view is never shown again after it is placed, so the light palette has to arrive
        // with the change and not with a show.
        EXPECT_EQ(ground(view), floor(ColorScheme::light));
    }
}

}  // namespace
}  // namespace environmentTest
}  // namespace vantry
