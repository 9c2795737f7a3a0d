#include "KitTesting.h"

#include "ui/DesignTokens.h"
#include "ui/views/InlineConfirm.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/RowActionIcons.h"
#include "ui/views/RowMenu.h"
#include "ui/views/RowPlate.h"
#include "ui/views/RowsCard.h"
#include "ui/views/TrailingMetrics.h"
#include "ui/views/VantryButton.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace rowsTest {
namespace {

class Rows : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light,
                                                        .reduceMotion = true,
                                                        .increaseContrast = false,
                                                        .cardStyle = CardStyle::flat}};
};

TEST_F(Rows, PlateFillTable) {
    const struct {
        bool hovering, selected, contrast;
        std::optional<Rgba> fill;
    } cases[] = {
        {false, false, false, std::nullopt},
        {false, false, true, std::nullopt},
        {true, false, false, paletteColor("ink-primary", ColorScheme::light).opacity(0.06)},
        {true, false, true, paletteColor("ink-primary", ColorScheme::light).opacity(0.1)},
        {false, true, false, paletteColor("brand-2", ColorScheme::light).opacity(0.12)},
        {true, true, false, paletteColor("brand-2", ColorScheme::light).opacity(0.12)},
        {true, true, true, paletteColor("brand-2", ColorScheme::light).opacity(0.2)},
    };
    for (const auto& c : cases) {
        ViewEnvironment environment;
        environment.increaseContrast = c.contrast;
        EXPECT_EQ(RowPlate::fill(c.hovering, c.selected, environment), c.fill)
            << c.hovering << c.selected << c.contrast;
    }
    for (QRectF row : {QRectF(0, 0, 300, 40), QRectF(10, 20, 30, 8)}) {
        const QRectF plate = RowPlate::rect(row);
        EXPECT_EQ(plate.left() - row.left(), 4);
        EXPECT_EQ(row.right() - plate.right(), 4);
        EXPECT_EQ(plate.top() - row.top(), 2);
        EXPECT_EQ(row.bottom() - plate.bottom(), 2);
    }
}

TEST_F(Rows, PlateIsDrawnInsideTheRowAndNotAtAllWhenIdle) {
    const QColor ground(Qt::white);
    const auto render = [&](bool hovering, bool selected) {
        QImage image(100, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        QPainter painter(&image);
        ViewEnvironment environment;
        RowPlate::paint(painter, QRectF(0, 0, 100, 30), hovering, selected, environment);
        return image;
    };
    const QImage idle = render(false, false);
    const QImage selected = render(true, true);
    EXPECT_EQ(idle.pixelColor(50, 15), ground);
    EXPECT_NE(selected.pixelColor(50, 15), ground);
    EXPECT_EQ(selected.pixelColor(2, 15), ground);
    EXPECT_EQ(selected.pixelColor(50, 0), ground);
    EXPECT_NE(render(true, false).pixelColor(50, 15), selected.pixelColor(50, 15));
}

TEST_F(Rows, CardStacksRowsWithItsInsetAndIsFlatInside) {
    const test::ScopedAppOverrides glass(EnvironmentOverrides{.cardStyle = CardStyle::liquid});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* empty = new RowsCard(14, 6);
    auto* card = new RowsCard(14, 6);
    auto* first = new QWidget;
    first->setFixedHeight(30);
    auto* nested = new RowsCard(10, 0);
    auto* inner = new QWidget;
    inner->setFixedHeight(20);
    nested->addRow(inner);
    card->addRow(first);
    card->addRow(nested);
    layout->addWidget(empty);
    layout->addWidget(card);
    layout->addStretch();
    window.resize(320, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(empty->sizeHint().height(), 12);
    EXPECT_EQ(empty->width(), card->width());
    EXPECT_EQ(first->mapTo(card, QPoint(0, 0)), QPoint(0, 6));
    EXPECT_EQ(first->width(), card->width());
    EXPECT_EQ(nested->mapTo(card, QPoint(0, 0)).y(), 36);  // no spacing between rows
    EXPECT_EQ(card->height(), 6 + 30 + 20 + 6);
    EXPECT_EQ(inner->mapTo(nested, QPoint(0, 0)), QPoint(0, 0));  // inset 0: rows touch the edges
    EXPECT_EQ(KitEnvironment::of(card).cardStyle, CardStyle::liquid);
    EXPECT_EQ(KitEnvironment::of(nested).cardStyle, CardStyle::flat);
    EXPECT_EQ(KitEnvironment::of(inner).cardStyle, CardStyle::flat);
}

TEST_F(Rows, TrailingMetricsTexts) {
    const struct {
        std::optional<std::int64_t> files, bytes;
        const char* filesText;
        const char* bytesText;
    } cases[] = {
        {1, 0, "1 file", "none"},
        {0, -4, "0 files", "none"},
        {2, 1'500'000, "2 files", "1.5 MB"},
        {std::nullopt, 12'000, "", "12 kB"},
        {12, std::nullopt, "12 files", ""},
    };
    for (const auto& c : cases) {
        TrailingMetrics metrics(c.files, c.bytes, tokens::inkBody, RowChevron::none());
        EXPECT_EQ(metrics.filesText(), c.filesText);
        EXPECT_EQ(metrics.bytesText(), c.bytesText);
    }
}

TEST_F(Rows, TrailingColumnsKeepTheirWidthsAndLineUp) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* both = new TrailingMetrics(3, 2'000'000, tokens::inkBody, RowChevron::leaf());
    auto* sizeOnly = new TrailingMetrics(std::nullopt, 5'000, tokens::inkBody, RowChevron::none());
    auto* nothing = new TrailingMetrics(std::nullopt, std::nullopt, tokens::inkBody, RowChevron::none());
    auto* huge = new TrailingMetrics(123'456'789'012, 999'999'999'999'999, tokens::inkBody, RowChevron::leaf());
    for (QWidget* row : {static_cast<QWidget*>(both), static_cast<QWidget*>(sizeOnly), static_cast<QWidget*>(nothing),
                         static_cast<QWidget*>(huge)})
        column->addWidget(row, 0, Qt::AlignLeft);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (TrailingMetrics* metrics : {both, sizeOnly, nothing, huge}) {
        EXPECT_EQ(metrics->width(), 64 + 12 + 74 + 12 + 11);
        EXPECT_EQ(metrics->filesColumn()->width(), 64);
        EXPECT_EQ(metrics->bytesColumn()->width(), 74);
        EXPECT_EQ(metrics->chevronColumn()->width(), 11);
        EXPECT_EQ(metrics->bytesColumn()->x(), both->bytesColumn()->x());
    }
    // A text too long for its column is fitted into it.
    const QFontMetricsF fitted(huge->filesColumn()->drawnFont());
    EXPECT_LT(fitted.horizontalAdvance(QStringLiteral("123")),
              QFontMetricsF(kitFont(styleFont(TextStyle::caption))).horizontalAdvance(QStringLiteral("123")) + 0.01);

    // Without figures the group is hidden from assistive technology; with one it is not.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(nothing)->state().invisible);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(nothing)->childCount(), 0);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(sizeOnly)->state().invisible);
    EXPECT_GT(QAccessible::queryAccessibleInterface(sizeOnly)->childCount(), 0);
}

TEST_F(Rows, DisclosureChevronTurnsWithTheSpringAndOtherChangesSwapAtOnce) {
    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    TrailingMetrics metrics(1, 10, tokens::inkBody, RowChevron::disclosure(false));
    EXPECT_EQ(metrics.chevronRotation(), 0);
    metrics.setChevron(RowChevron::disclosure(true));
    ASSERT_TRUE(metrics.chevronTurn().isAnimating());
    EXPECT_EQ(metrics.chevronTurn().animation().timing(), AnimationSpec::spring(0.22, 1.0));
    metrics.chevronTurn().animation().setCurrentTime(60);
    EXPECT_GT(metrics.chevronRotation(), 0);
    EXPECT_LT(metrics.chevronRotation(), 90);
    metrics.chevronTurn().animation().setCurrentTime(metrics.chevronTurn().animation().duration());
    EXPECT_EQ(metrics.chevronRotation(), 90);
    metrics.setChevron(RowChevron::leaf());
    EXPECT_FALSE(metrics.chevronTurn().isAnimating());
    EXPECT_EQ(metrics.chevronRotation(), 0);

    const test::ScopedAppOverrides reduced(EnvironmentOverrides{.reduceMotion = true});
    metrics.setChevron(RowChevron::disclosure(false));
    metrics.setChevron(RowChevron::disclosure(true));
    EXPECT_FALSE(metrics.chevronTurn().isAnimating());
    EXPECT_EQ(metrics.chevronRotation(), 90);
    EXPECT_EQ(RowChevron::disclosure(true), RowChevron::disclosure(true));
    EXPECT_NE(RowChevron::disclosure(true), RowChevron::disclosure(false));
    EXPECT_NE(RowChevron::none(), RowChevron::leaf());
}

TEST_F(Rows, ActionIconsShowOnHoverWithoutMovingAndRunOnClick) {
    std::vector<std::string> ran;
    const auto action = [&](std::string id, bool destructive) {
        return RowAction{id,
                         QString::fromStdString(id == "open" ? "Open" : "Remove"),
                         id == "open" ? "arrow.up.right.square" : "xmark",
                         QStringLiteral("Help for ") + QString::fromStdString(id),
                         destructive,
                         [&ran, id] { ran.push_back(id); }};
    };
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* icons = new RowActionIcons({action("open", false), action("remove", true), action("open", true)}, false,
                                     QStringLiteral("Notes"));
    auto* none = new RowActionIcons({}, true, QStringLiteral("Notes"));
    row->addWidget(icons);
    row->addWidget(none);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ASSERT_EQ(icons->buttons().size(), 2u);  // the second "open" is left out
    EXPECT_EQ(icons->sizeHint(), QSize(22 + 4 + 22, 22));
    EXPECT_EQ(none->sizeHint().width(), 0);
    EXPECT_FALSE(icons->buttons()[0]->isDestructive());
    EXPECT_TRUE(icons->buttons()[1]->isDestructive());
    EXPECT_EQ(icons->buttons()[0]->accessibleName(), "Open, Notes");
    EXPECT_EQ(icons->buttons()[1]->toolTip(), "Help for remove");
    EXPECT_EQ(icons->buttons()[0]->buttonStyle().radius, 999);

    const QRect before = icons->buttons()[1]->geometry();
    EXPECT_EQ(icons->iconOpacity(), 0);
    icons->setHovering(true);
    EXPECT_EQ(icons->iconOpacity(), 1);  // at once under Reduce Motion
    EXPECT_EQ(icons->buttons()[1]->geometry(), before);
    QTest::mouseClick(icons->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(ran, std::vector<std::string>{"remove"});

    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    icons->setHovering(false);
    MotionEffect* effect = MotionEffect::on(icons);
    ASSERT_TRUE(effect->isAnimating());
    EXPECT_EQ(effect->lookAnimation().timing(), tokens::hoverEase);
    effect->lookAnimation().setCurrentTime(effect->lookAnimation().duration());
    EXPECT_EQ(icons->iconOpacity(), 0);
}

TEST_F(Rows, ActionIconInksDifferOnlyByDestructiveness) {
    RowActionIcons icons(
        {RowAction{"a", "Open", "xmark", {}, false, {}}, RowAction{"b", "Remove", "xmark", {}, true, {}}}, true,
        QStringLiteral("Notes"));
    icons.resize(icons.sizeHint());
    const QImage plain = test::snapshot(icons.buttons()[0], "row-action-plain");
    const QImage destructive = test::snapshot(icons.buttons()[1], "row-action-destructive");
    EXPECT_EQ(plain.size(), destructive.size());
    // The darkest pixel of each glyph is its ink.
    const auto ink = [](const QImage& image) {
        QColor darkest(Qt::white);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200 && c.lightness() < darkest.lightness()) darkest = c;
            }
        return darkest;
    };
    const QColor brand = toQColor(paletteColor("brand-2", ColorScheme::light));
    const QColor muted = toQColor(paletteColor("ink-muted", ColorScheme::light));
    EXPECT_LT(std::abs(ink(plain).hue() - brand.hue()), 12);
    EXPECT_LT(std::abs(ink(destructive).lightness() - muted.lightness()), 20);
    EXPECT_LT(ink(destructive).saturation(), 60);
}

class Confirm : public Rows {
protected:
    void SetUp() override {
        Rows::SetUp();
        window = std::make_unique<QWidget>();
        column = new QVBoxLayout(window.get());
        field = new QLineEdit;
        column->addWidget(field);
    }

    InlineConfirm* strip(const QString& text, int& cancels, int& confirms) {
        auto* made = new InlineConfirm(
            text, QStringLiteral("Move to Trash"), [&cancels] { ++cancels; }, [&confirms] { ++confirms; });
        column->addWidget(made);
        return made;
    }

    void showWindow() {
        column->addStretch();
        window->resize(520, 300);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(Confirm, ReturnConfirmsAndEscapeCancelsWhileShownAndNoFieldHasFocus) {
    int cancels = 0, confirms = 0;
    InlineConfirm* confirm = strip(QStringLiteral("Remove this file?"), cancels, confirms);
    showWindow();
    window->setFocus();
    EXPECT_TRUE(confirm->keysActive());
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(confirms, 1);
    QTest::keyClick(window.get(), Qt::Key_Enter);
    EXPECT_EQ(confirms, 2);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(confirms, 3);
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(confirm->isVisible());  // the caller removes it

    // Typing Return into a field never confirms; the field gets its Return.
    int returns = 0;
    QObject::connect(field, &QLineEdit::returnPressed, [&returns] { ++returns; });
    field->setFocus();
    EXPECT_FALSE(confirm->keysActive());
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(confirms, 3);
    EXPECT_EQ(cancels, 2);

    // Hidden, it answers no keys.
    window->setFocus();
    confirm->hide();
    EXPECT_FALSE(confirm->keysActive());
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(confirms, 3);
    EXPECT_EQ(InlineConfirm::shownIn(window.get()), nullptr);
}

TEST_F(Confirm, ShowingASecondStripCancelsTheFirstAndTakesTheKeys) {
    int firstCancels = 0, firstConfirms = 0, secondCancels = 0, secondConfirms = 0;
    InlineConfirm* first = strip(QStringLiteral("Remove A?"), firstCancels, firstConfirms);
    InlineConfirm* second = strip(QStringLiteral("Remove B?"), secondCancels, secondConfirms);
    second->hide();
    showWindow();
    window->setFocus();
    EXPECT_EQ(InlineConfirm::shownIn(window.get()), first);
    second->show();
    EXPECT_EQ(firstCancels, 1);
    EXPECT_EQ(InlineConfirm::shownIn(window.get()), second);
    EXPECT_FALSE(first->keysActive());
    EXPECT_TRUE(second->keysActive());
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(secondConfirms, 1);
    EXPECT_EQ(firstConfirms, 0);
}

TEST_F(Confirm, LongTextWrapsAndTheButtonsStayAtTheTrailingEdge) {
    int cancels = 0, confirms = 0;
    InlineConfirm* shortOne = strip(QStringLiteral("Remove?"), cancels, confirms);
    InlineConfirm* longOne = strip(QStringLiteral("Removing these files frees space but they cannot be brought back "
                                                  "from anywhere once the Trash is emptied, so look twice."),
                                   cancels, confirms);
    longOne->hide();
    showWindow();
    longOne->show();  // cancels the short one, which stays on screen
    QCoreApplication::processEvents();
    EXPECT_GT(longOne->height(), shortOne->height());
    for (InlineConfirm* one : {shortOne, longOne}) {
        const QRect confirmBox = one->confirmButton()->geometry();
        EXPECT_EQ(confirmBox.right(), one->width() - 1 - InlineConfirm::kPadding);
        EXPECT_GE(one->cancelButton()->geometry().left() - one->textLabel()->geometry().right() - 1, 8);
    }
    EXPECT_EQ(longOne->confirmButton()->text(), "Move to Trash");
    EXPECT_EQ(longOne->confirmButton()->accessibleDescription(), "Confirms the destructive action.");
    test::snapshot(window.get(), "inline-confirm");
}

TEST_F(Rows, MenuHasNoTitleNoArrowAndIsReadAsActions) {
    QWidget window;
    auto* menu = new RowMenu;
    bool ran = false;
    menu->rowMenu()->addAction(QIcon(), QStringLiteral("Reveal"), [&ran] { ran = true; });
    (new QHBoxLayout(&window))->addWidget(menu);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(menu->text().isEmpty());
    EXPECT_EQ(menu->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name), "Actions");
    EXPECT_EQ(menu->sizeHint(), menu->minimumSizeHint());
    bool opened = false;
    QTimer::singleShot(0, menu, [&] {
        opened = menu->rowMenu()->isVisible();
        EXPECT_TRUE(menu->rowMenu()->actions().front()->isIconVisibleInMenu());
        menu->rowMenu()->actions().front()->trigger();
        menu->rowMenu()->close();
    });
    QTest::mouseClick(menu, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace rowsTest
}  // namespace vantry
