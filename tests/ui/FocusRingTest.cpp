// The kit's one focus ring: seen at 3:1 on whatever ground the control
// stands on (read from the pixels drawn, by WCAG's formula written here),
// shown after a key and gone at a pointer press, following its control as
// it scrolls and cut where a scroll area cuts; and the panes F6 and Tab move
// between, with a default button answering Return only in its own pane.
#include "KitTesting.h"
#include "support/GenProperty.h"

#include "ui/FocusRingInk.h"
#include "ui/views/CardGround.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/FocusPanes.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/FocusRing.h"
#include "ui/views/KeyboardFocus.h"
#include "ui/views/VantryButton.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vantry {
namespace focusRingTest {
namespace {

// WCAG 2, from the sRGB bytes.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminanceOf(QColor c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
double contrastOf(QColor a, QColor b) {
    const double x = luminanceOf(a), y = luminanceOf(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
QColor qt(const Rgba& c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue)); }

TEST(FocusRingInk, TheAccentWhereItStandsOffElseTheInkThatDoes) {
    const struct {
        const char* ground;
        Rgba color;
        ColorScheme scheme;
        Rgba expected;
    } cases[] = {
        {"white card, light", Rgba::hex(0xFFFFFF), ColorScheme::light, Rgba::hex(0x3B5BDB)},
        {"the accent's own plate, light", Rgba::hex(0x3B5BDB), ColorScheme::light, Rgba::hex(0x111827)},
        {"dark card, dark", Rgba::hex(0x1D2127), ColorScheme::dark, Rgba::hex(0x91A7FF)},
        {"a white panel in the dark scheme", Rgba::hex(0xFFFFFF), ColorScheme::dark, Rgba::hex(0x111827)},
        {"a deep indigo plate, light", Rgba::hex(0x2B3A8F), ColorScheme::light, Rgba::hex(0xF3F4F6)},
    };
    for (const auto& c : cases) EXPECT_EQ(focusRingInk(c.color, c.scheme), c.expected) << c.ground;
}

// A ring that crosses a gradient (the commit bar's) stands off both its ends.
TEST(FocusRingInk, OnAGradientItStandsOffBothEnds) {
    const Rgba ends[] = {Rgba::hex(0x5C7CFA), Rgba::hex(0x2B3A8F)};
    EXPECT_EQ(focusRingInk(ends, ColorScheme::light), Rgba::hex(0xF3F4F6));
    EXPECT_EQ(focusRingInk(std::span<const Rgba>(ends, 1), ColorScheme::light), Rgba::hex(0x111827));
}

VANTRY_PROPERTY(FocusRingInk, StandsOffEveryGroundByThreeToOne, ()) {
    const auto byte = rc::gen::inRange(0, 256);
    const QColor ground(*byte, *byte, *byte);
    const ColorScheme scheme = *rc::gen::element(ColorScheme::light, ColorScheme::dark);
    const Rgba ink = focusRingInk(Rgba{ground.redF(), ground.greenF(), ground.blueF(), 1}, scheme);
    RC_ASSERT(contrastOf(qt(ink), ground) >= 3.0);
}

struct Window {
    Window() {
        test::ensureApp();
        KeyboardFocus::follow();
        window = std::make_unique<QWidget>();
        window->resize(320, 200);
    }
    void showActive() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    std::unique_ptr<QWidget> window;
};

VantryButton* textButton(const QString& text) {
    auto* button = new VantryButton;
    button->setText(text);
    return button;
}

// `count` buttons 28 high, one under another, in `column`.
std::vector<VantryButton*> rowsInto(QVBoxLayout* column, int count) {
    std::vector<VantryButton*> buttons;
    for (int at = 0; at < count; ++at) {
        buttons.push_back(textButton(QStringLiteral("Row %1").arg(at)));
        buttons.back()->setFixedHeight(28);
        column->addWidget(buttons.back());
    }
    return buttons;
}

// A focused button on a card ground, kept for every case of the property.
struct GroundedButton {
    GroundedButton() {
        auto* layout = new QVBoxLayout(w.window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        card = new CardGround(Color(Rgba::hex(0xFFFFFF)));
        layout->addWidget(card);
        button = textButton(QStringLiteral("Look"));
        button->setFixedSize(120, 30);
        card->contentLayout()->addWidget(button, 0, Qt::AlignCenter);
        w.showActive();
    }
    Window w;
    CardGround* card = nullptr;
    VantryButton* button = nullptr;
};

// On a ground of any colour, in either scheme, the ring's pixels stand off
// the ground beside them by 3:1 on every side.
TEST(FocusRing, IsSeenOnEveryGround) {
    GroundedButton grounded;
    const auto run = test::runProperty("FocusRing.IsSeenOnEveryGround", [&grounded] {
        const auto byte = rc::gen::inRange(0, 256);
        const QColor ground(*byte, *byte, *byte);
        const ColorScheme scheme = *rc::gen::element(ColorScheme::light, ColorScheme::dark);
        test::ScopedAppOverrides overrides(EnvironmentOverrides{.colorScheme = scheme});
        grounded.card->setColor(Color(Rgba{ground.redF(), ground.greenF(), ground.blueF(), 1}));
        QWidget* window = grounded.w.window.get();
        if (!grounded.button->hasFocus()) QTest::keyClick(window, Qt::Key_Tab);
        KeyboardFocus::setFocusVisible(true);
        QApplication::processEvents();
        RC_ASSERT(grounded.button->hasFocus());
        RC_ASSERT(FocusRing::ringed() == grounded.button);
        const QImage shot = window->grab().toImage();
        const QRect box(grounded.button->mapTo(window, QPoint(0, 0)), grounded.button->size());
        // The stroke's middle, 2 px outside the box, at the middle of each side;
        // the ground 8 px further out.
        const QPoint sides[][2] = {{{box.center().x(), box.top() - 2}, {box.center().x(), box.top() - 10}},
                                   {{box.center().x(), box.bottom() + 2}, {box.center().x(), box.bottom() + 10}},
                                   {{box.left() - 2, box.center().y()}, {box.left() - 10, box.center().y()}},
                                   {{box.right() + 2, box.center().y()}, {box.right() + 10, box.center().y()}}};
        for (const auto& side : sides) {
            const double ratio = contrastOf(shot.pixelColor(side[0]), shot.pixelColor(side[1]));
            RC_LOG() << "ground " << ground.name().toStdString() << ": " << ratio << "\n";
            RC_ASSERT(ratio >= 3.0);
        }
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(FocusRing, ShowsAfterAKeyGoesAtAPointerPressAndTakesNoPress) {
    Window w;
    auto* layout = new QVBoxLayout(w.window.get());
    auto* first = textButton(QStringLiteral("First"));
    auto* second = textButton(QStringLiteral("Second"));
    layout->addWidget(first);
    layout->addWidget(second);
    w.showActive();
    QTest::keyClick(w.window.get(), Qt::Key_Tab);
    QWidget* ringedNow = FocusRing::ringed();
    ASSERT_NE(ringedNow, nullptr);
    FocusRing* ring = FocusRing::of(w.window.get());
    // Around the whole button, a gap and the stroke outside it.
    const QRect box(ringedNow->mapTo(w.window.get(), QPoint(0, 0)), ringedNow->size());
    const int out = FocusRing::kGap + FocusRing::kWidth;
    EXPECT_EQ(ring->ringBox(), box.adjusted(-out, -out, out, out));
    EXPECT_TRUE(ring->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(ring->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(ring);
    ASSERT_NE(spoken, nullptr);
    EXPECT_TRUE(spoken->state().invisible);

    // A click on the other button moves the focus there, and no ring shows.
    QTest::mouseClick(ringedNow == first ? second : first, Qt::LeftButton);
    EXPECT_FALSE(KeyboardFocus::focusVisible());
    EXPECT_EQ(FocusRing::ringed(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusRing::ringed(), QApplication::focusWidget());
}

TEST(FocusRing, FollowsItsControlAsItScrollsAndIsCutWhereTheAreaCuts) {
    Window w;
    auto* layout = new QVBoxLayout(w.window.get());
    auto* area = new QScrollArea;
    area->setFixedSize(200, 120);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const std::vector<VantryButton*> buttons = rowsInto(column, 12);
    area->setWidget(content);
    layout->addWidget(area);
    w.showActive();
    // A scroll area takes no Tab stop of its own.
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
    buttons[5]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    area->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    FocusRing* ring = FocusRing::of(w.window.get());
    const QRect viewport(area->viewport()->mapTo(w.window.get(), QPoint(0, 0)), area->viewport()->size());
    const QRect box(buttons[5]->mapTo(w.window.get(), QPoint(0, 0)), buttons[5]->size());
    if (viewport.intersects(box)) {
        EXPECT_TRUE(ring->isVisible());
        EXPECT_TRUE(viewport.contains(ring->ringBox()));
    } else {
        EXPECT_FALSE(ring->isVisible());
    }
    // Scrolled so the button is in the middle: the ring is there with it.
    area->ensureWidgetVisible(buttons[5], 0, 40);
    QApplication::processEvents();
    const QRect moved(buttons[5]->mapTo(w.window.get(), QPoint(0, 0)), buttons[5]->size());
    const int out = FocusRing::kGap + FocusRing::kWidth;
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->ringBox(), moved.adjusted(-out, -out, out, out) & viewport);
}

// In the commit bar (a gradient from "commit-bar-lit" to "commit-bar-shade",
// the same in both schemes) the ring stands off both ends by 3:1.
TEST(FocusRing, InTheCommitBarItStandsOffBothEndsOfItsGradient) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        test::ScopedAppOverrides overrides(EnvironmentOverrides{.colorScheme = scheme});
        Window w;
        auto* layout = new QVBoxLayout(w.window.get());
        auto* bar = new FloatingActionBar(FloatingBarEmphasis::commit);
        layout->addWidget(bar);
        auto* button = textButton(QStringLiteral("Clean"));
        button->setFixedSize(120, 30);
        bar->contentLayout()->addWidget(button);
        w.showActive();
        button->setFocus(Qt::TabFocusReason);
        KeyboardFocus::setFocusVisible(true);
        QApplication::processEvents();
        ASSERT_EQ(FocusRing::ringed(), button);
        const QImage shot = w.window->grab().toImage();
        const QRect box(button->mapTo(w.window.get(), QPoint(0, 0)), button->size());
        const QColor ring = shot.pixelColor(box.center().x(), box.top() - 2);
        for (const QColor end : {QColor(0x42, 0x63, 0xEB), QColor(0x2F, 0x44, 0xB5)})
            EXPECT_GE(contrastOf(ring, end), 3.0) << (scheme == ColorScheme::dark ? "dark " : "light ")
                                                  << ring.name().toStdString() << " on " << end.name().toStdString();
    }
}

// A control the keyboard moves to under a bar floating over its list's foot
// is scrolled up clear of the bar.
TEST(FocusRing, TheKeyboardsFocusIsScrolledClearOfABarOverTheList) {
    Window w;
    w.window->resize(260, 240);
    auto* area = new QScrollArea(w.window.get());
    area->setGeometry(0, 0, 260, 240);
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const std::vector<VantryButton*> buttons = rowsInto(column, 14);
    // Room under the last row, as a page under a floating bar keeps.
    column->addSpacing(80);
    area->setWidget(content);
    auto* bar = new QWidget(w.window.get());
    bar->setAutoFillBackground(true);
    bar->setGeometry(0, 180, 260, 60);
    bar->raise();
    w.showActive();
    buttons[0]->setFocus(Qt::OtherFocusReason);
    for (int at = 1; at < 14; ++at) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), buttons[at]);
        const QPoint foot = buttons[at]->mapTo(w.window.get(), QPoint(buttons[at]->width() / 2, buttons[at]->height() - 1));
        EXPECT_LT(foot.y(), bar->y()) << "row " << at << " lies under the bar";
    }
}

struct Panes {
    Panes() {
        auto* layout = new QHBoxLayout(w.window.get());
        for (QWidget*& pane : panes) {
            pane = new QWidget;
            auto* column = new QVBoxLayout(pane);
            for (int at = 0; at < 2; ++at) column->addWidget(new QPushButton(QStringLiteral("Button %1").arg(at)));
            layout->addWidget(pane);
            FocusPanes::mark(pane);
        }
    }
    std::vector<QWidget*> order() const { return {panes[0], panes[1], panes[2]}; }
    QPushButton* button(int pane, int at) const {
        return qobject_cast<QPushButton*>(panes[pane]->layout()->itemAt(at)->widget());
    }
    Window w;
    QWidget* panes[3] = {};
};

TEST(FocusPanes, F6GoesToEachPanesLastControlAndTabRunsThroughThemInOrder) {
    Panes p;
    p.w.showActive();
    p.button(0, 1)->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(FocusPanes::cycle(p.order(), true));
    EXPECT_EQ(QApplication::focusWidget(), p.button(1, 0));
    ASSERT_TRUE(FocusPanes::cycle(p.order(), false));
    EXPECT_EQ(QApplication::focusWidget(), p.button(0, 1)) << "back to where the first pane was left";
    // A pane with nothing to stop at is passed over.
    p.button(1, 0)->setEnabled(false);
    p.button(1, 1)->setEnabled(false);
    ASSERT_TRUE(FocusPanes::cycle(p.order(), true));
    EXPECT_EQ(QApplication::focusWidget(), p.button(2, 0));
    // Tab wraps from the last stop of the last pane to the first of the first.
    p.button(2, 1)->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(FocusPanes::tab(p.order(), true));
    EXPECT_EQ(QApplication::focusWidget(), p.button(0, 0));
    ASSERT_TRUE(FocusPanes::tab(p.order(), false));
    EXPECT_EQ(QApplication::focusWidget(), p.button(2, 1));
}

TEST(DefaultActionShortcut, ReturnReachesTheDefaultOnlyFromItsOwnPane) {
    Panes p;
    int clicks = 0;
    QObject::connect(p.button(2, 0), &QPushButton::clicked, [&] { ++clicks; });
    auto* shortcut = new DefaultActionShortcut(p.button(2, 0), true);
    p.w.showActive();
    p.button(0, 0)->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(shortcut->answersReturn());
    QTest::keyClick(p.button(0, 0), Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    p.button(2, 1)->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(shortcut->answersReturn());
    QTest::keyClick(p.button(2, 1), Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    shortcut->setDefault(false);
    QTest::keyClick(p.button(2, 1), Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace focusRingTest
}  // namespace vantry
