#include "KitTesting.h"

#include "ui/views/ControlPillButton.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/HoverHighlight.h"
#include "ui/views/KitFonts.h"
#include "ui/views/LinkButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/ToggleSwitch.h"
#include "ui/views/VantryButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace vantry {
namespace buttonsTest {
namespace {

void hover(QWidget* widget, bool inside) {
    QHoverEvent event(inside ? QEvent::HoverEnter : QEvent::HoverLeave, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1));
    QCoreApplication::sendEvent(widget, &event);
}

TEST(VantryButtonStyle, WashAndScaleRules) {
    const VantryButtonStyle style{12, true, true, 0};
    const VantryButtonStyle quiet{12, false, false, 2};
    const struct {
        const VantryButtonStyle& style;
        bool pressed, hovering, enabled, contrast;
        double wash;
    } cases[] = {
        {style, false, false, true, false, 0},  {style, false, true, true, false, 0.06},
        {style, false, true, true, true, 0.10}, {style, true, false, true, false, 0.10},
        {style, true, true, true, true, 0.10},  {style, false, true, false, false, 0},  // disabled: no hover wash
        {quiet, false, true, true, false, 0},   {quiet, true, false, true, false, 0.10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.style.washOpacity(c.pressed, c.hovering, c.enabled, c.contrast), c.wash)
            << c.pressed << c.hovering << c.enabled << c.contrast;
    }
    EXPECT_EQ(style.scale(true, false), 0.97);
    EXPECT_EQ(style.scale(true, true), 1.0);
    EXPECT_EQ(style.scale(false, false), 1.0);
    EXPECT_EQ(quiet.scale(true, false), 1.0);
}

class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        row = new QHBoxLayout(window.get());
    }
    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<QWidget> window;
    QHBoxLayout* row = nullptr;
};

TEST_F(Buttons, HoverFadesInUnlessTheDesktopReducesMotion) {
    auto* button = new VantryButton({12, true, true, 0});
    button->setText("Not now");
    row->addWidget(button);
    show();
    hover(button, true);
    EXPECT_TRUE(button->isHovering());
    EXPECT_LT(button->washOpacity(), 0.06);  // fading in over the hover ease
    EXPECT_TRUE(QTest::qWaitFor([button] { return std::abs(button->washOpacity() - 0.06) < 1e-9; }, 5000));
    hover(button, false);

    test::ScopedAppOverrides reduce({.reduceMotion = true, .increaseContrast = true});
    hover(button, true);
    EXPECT_NEAR(button->washOpacity(), 0.10, 1e-9);  // at once, stronger
}

TEST_F(Buttons, PressWashesAndShrinksAndClicks) {
    auto* button = new VantryButton({999, true, true, 0});
    button->setText("Clean");
    row->addWidget(button);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    show();
    {
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_NEAR(button->washOpacity(), 0.10, 1e-9);  // the wash still shows
        EXPECT_EQ(button->pressScale(), 1.0);            // but nothing shrinks
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_EQ(button->washOpacity(), 0);
    }
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([button] { return std::abs(button->pressScale() - 0.97) < 1e-9; }, 5000));
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(button->sizeHint().height(), QFontMetrics(kitFont(TextStyle::callout, ViewEnvironment{})).height() + 8);
}

TEST_F(Buttons, AClickThatRemovesItsButtonEndsCleanly) {
    // Each kind of kit button, made with the action its click runs.
    using Make = std::function<QAbstractButton*(std::function<void()>)>;
    const Make kinds[] = {
        [](std::function<void()> action) {
            auto* button = new VantryButton;
            QObject::connect(button, &QAbstractButton::clicked, button, std::move(action));
            return button;
        },
        [](std::function<void()> action) {
            return new PrimaryPillButton("Done", PrimaryPillStyle::Size::row, tokens::brand2, tokens::white,
                                         std::nullopt, false, std::move(action));
        },
        [](std::function<void()> action) { return new ControlPillButton("Done", std::move(action)); },
    };
    show();
    for (const Make& make : kinds) {
        // The holder goes with the button from inside its click (a sheet
        // that closes at once); nothing reaches the button afterwards.
        auto* holder = new QWidget(window.get());
        int clicks = 0;
        QAbstractButton* button = make([holder, &clicks] {
            ++clicks;
            delete holder;
        });
        (new QHBoxLayout(holder))->addWidget(button);
        holder->show();
        QPointer<QAbstractButton> alive(button);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(alive);
    }
}

TEST_F(Buttons, AContentLabelLiesUnderTheWash) {
    auto* button = new VantryButton({14, true, true, 2});
    auto* content = new QLabel("Open settings");
    content->setFixedSize(140, 30);
    button->setContent(content);
    row->addWidget(button);
    show();
    EXPECT_EQ(button->sizeHint(), content->sizeHint());
    EXPECT_TRUE(content->testAttribute(Qt::WA_TransparentForMouseEvents));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(70, 15));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(Buttons, HoverHighlightWashesBehindItsRow) {
    auto* highlight = new HoverHighlight(12);
    highlight->setFixedSize(200, 40);
    row->addWidget(highlight);
    show();
    EXPECT_EQ(HoverHighlight::targetOpacity(false, true), 0);
    EXPECT_EQ(HoverHighlight::targetOpacity(true, false), 0.06);
    EXPECT_EQ(HoverHighlight::targetOpacity(true, true), 0.10);
    test::ScopedAppOverrides reduce({.reduceMotion = true});
    hover(highlight, true);
    EXPECT_NEAR(highlight->washOpacity(), 0.06, 1e-9);
    const QImage image = highlight->grab().toImage();
    const QColor behind = highlight->palette().color(QPalette::Window);
    EXPECT_EQ(QColor(image.pixel(0, 20)), behind);  // 2 pixels in from the edges
    EXPECT_NE(QColor(image.pixel(100, 20)), behind);
    hover(highlight, false);
    EXPECT_EQ(highlight->washOpacity(), 0);
}

TEST_F(Buttons, LinkDimsWhilePressedAndReadsAsALink) {
    auto* link = new LinkButton("Show processes", 12, FontWeight::regular);
    row->addWidget(link);
    QSignalSpy clicks(link, &QAbstractButton::clicked);
    show();
    EXPECT_EQ(link->textOpacity(), 1.0);
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(1, 1));  // the frame's corner counts
    EXPECT_EQ(link->textOpacity(), 0.6);
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(link->textOpacity(), 1.0);
    EXPECT_EQ(clicks.count(), 1);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Link);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Show processes");
    ASSERT_TRUE(accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 2);
}

// A link and a switch that cannot be pressed are drawn so: the link's text
// in the muted ink, not the link colour; the switch faded. Each is drawn
// beside a twin that can be pressed, in the same state.
TEST_F(Buttons, ALinkAndASwitchThatCannotBePressedLookIt) {
    auto* link = new LinkButton("Show in Files", 12, FontWeight::regular);
    auto* twin = new LinkButton("Show in Files", 12, FontWeight::regular);
    auto* held = new ToggleSwitch({[] { return false; }, [](bool) {}});
    auto* free = new ToggleSwitch({[] { return false; }, [](bool) {}});
    for (QWidget* widget : std::initializer_list<QWidget*>{link, twin, held, free}) row->addWidget(widget);
    link->setEnabled(false);
    held->setEnabled(false);
    show();
    // The darkest ink of the text, against the window's ground.
    auto inkOf = [](QWidget* widget) {
        const QImage drawn = widget->grab().toImage();
        QColor darkest = Qt::white;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qGray(drawn.pixel(x, y)) < qGray(darkest.rgb())) darkest = drawn.pixelColor(x, y);
        return darkest;
    };
    const QColor muted = inkOf(link);
    const QColor accent = inkOf(twin);
    EXPECT_LT(muted.saturationF(), accent.saturationF()) << "the held link keeps the link colour";
    EXPECT_NE(held->grab().toImage(), free->grab().toImage()) << "the held switch is drawn as the free one";
}

TEST_F(Buttons, ReturnPressesOnlyTheDefaultAction) {
    auto* primary = new VantryButton;
    primary->setText("Continue");
    auto* other = new VantryButton;
    other->setText("Later");
    auto* field = new QLabel("text");
    row->addWidget(primary);
    row->addWidget(other);
    row->addWidget(field);
    DefaultActionShortcut defaultAction(primary, true);
    DefaultActionShortcut notDefault(other, false);
    QSignalSpy primaryClicks(primary, &QAbstractButton::clicked);
    QSignalSpy otherClicks(other, &QAbstractButton::clicked);
    show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Enter);
    EXPECT_EQ(primaryClicks.count(), 2);
    EXPECT_EQ(otherClicks.count(), 0);

    primary->setEnabled(false);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(primaryClicks.count(), 2);
    primary->setEnabled(true);

    defaultAction.setDefault(false);
    EXPECT_TRUE(primary->findChildren<QShortcut*>().isEmpty());  // no shortcut at all
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(primaryClicks.count(), 2);
}

}  // namespace
}  // namespace buttonsTest
}  // namespace vantry
