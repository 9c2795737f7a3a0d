#include "KitTesting.h"

#include "ui/views/ClearScrollArea.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitScrollBar.h"

#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantry {
namespace kitScrollBarTest {
namespace {

QStyleOptionSlider optionOf(QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.upsideDown = bar->invertedAppearance();
    return option;
}

// Sheets scroll their bodies in the kit's scroll area, whose bar is the kit's:
// slim, without arrows, its thumb as long as the share of the content shown.
TEST(KitScrollBar, ASheetsScrollAreaUsesTheKitsSlimBar) {
    test::ensureApp();
    test::ScopedAppOverrides dark({.colorScheme = ColorScheme::dark});
    ClearScrollArea area;
    auto* content = new QWidget;
    content->setMinimumHeight(1200);
    area.setWidget(content);
    area.resize(300, 300);
    area.show();
    QApplication::processEvents();

    QScrollBar* bar = area.verticalScrollBar();
    EXPECT_EQ(bar->style(), kitScrollBarStyle());
    EXPECT_EQ(bar->width(), 10);
    const QStyleOptionSlider option = optionOf(bar);
    QStyle* style = bar->style();
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).isEmpty());
    const QRect thumb = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    EXPECT_EQ(thumb.top(), 0);
    EXPECT_NEAR(thumb.height(), bar->height() * bar->pageStep() / double(bar->maximum() + bar->pageStep()), 1.0);

    // Scrolled to the end, the thumb sits at the bottom; dragging it still scrolls.
    bar->setValue(bar->maximum());
    const QStyleOptionSlider ended = optionOf(bar);
    const QRect atEnd = style->subControlRect(QStyle::CC_ScrollBar, &ended, QStyle::SC_ScrollBarSlider, bar);
    EXPECT_EQ(atEnd.bottom(), bar->rect().bottom());
    QTest::mousePress(bar, Qt::LeftButton, {}, atEnd.center());
    QTest::mouseMove(bar, atEnd.center() - QPoint(0, 60));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, atEnd.center() - QPoint(0, 60));
    EXPECT_LT(bar->value(), bar->maximum());

    // The thumb is drawn in the scheme's ink; no track is drawn beside it.
    // Drawn on a clear image without the window's background: only what the bar paints.
    QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bar->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QStyleOptionSlider now = optionOf(bar);
    const QRect drawn = style->subControlRect(QStyle::CC_ScrollBar, &now, QStyle::SC_ScrollBarSlider, bar);
    const QColor middle = image.pixelColor(drawn.center());
    const QColor expected = toQColor(paletteColor("ink-primary", ColorScheme::dark));
    EXPECT_NEAR(middle.alphaF(), 0.28, 0.05);
    EXPECT_NEAR(middle.red(), expected.red(), 12);
    const QPoint outside(drawn.center().x(), drawn.top() > 10 ? 2 : bar->height() - 2);
    EXPECT_EQ(image.pixelColor(outside).alpha(), 0);
}

// A page that rebuilds retires its scroll areas with deleteLater; the
// area's own event handling must not read it once the deferred delete has
// ended it (the sanitizer build reports the read).
TEST(KitScrollBar, AScrollAreaRetiredLaterGoesQuietly) {
    test::ensureApp();
    for (const bool holds : {false, true}) {
        QPointer<ClearScrollArea> area = new ClearScrollArea;
        area->setHoldsContentWidth(holds);
        area->setWidget(new QWidget);
        area->show();
        area->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(area.isNull()) << holds;
    }
}

}  // namespace
}  // namespace kitScrollBarTest
}  // namespace vantry
