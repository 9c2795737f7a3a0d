#include "KitTesting.h"

#include "gallery/ScreenCatalog.h"
#include "ui/views/GraphicsEffects.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantry {
namespace galleryEffectsTest {
namespace {

// Every widget of the page that carries an enabled effect while a widget
// above it in the same window carries one too, as "inner in outer".
QStringList nestedEffects(QWidget* page) {
    QStringList found;
    QList<QWidget*> widgets = page->findChildren<QWidget*>();
    widgets.prepend(page);
    for (QWidget* widget : widgets) {
        if (!widget->graphicsEffect() || !widget->graphicsEffect()->isEnabled()) continue;
        if (QWidget* outer = GraphicsEffects::carrierAbove(widget)) {
            found << QString::fromLatin1(widget->metaObject()->className()) + " (" +
                         QString::fromLatin1(widget->graphicsEffect()->metaObject()->className()) + ") in " +
                         QString::fromLatin1(outer->metaObject()->className()) + " (" +
                         QString::fromLatin1(outer->graphicsEffect()->metaObject()->className()) + ")";
        }
    }
    return found;
}

class GalleryEffects : public ::testing::TestWithParam<std::size_t> {};

// Each screen the gallery renders, as it opens, while its motions run and
// once they have settled: no graphics effect sits inside another.
TEST_P(GalleryEffects, NoScreenHasAnEffectInsideAnother) {
    test::ensureApp();
    const Screen& screen = ScreenCatalog::screens().at(GetParam());
    // The scheme changes colours only, never which widgets carry effects.
    std::unique_ptr<QWidget> page(ScreenCatalog::build(screen, ColorScheme::light));
    page->show();
    QStringList nested = nestedEffects(page.get());
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    nested << nestedEffects(page.get());
    QTest::qWait(150);
    nested << nestedEffects(page.get());
    QTest::qWait(600);
    nested << nestedEffects(page.get());
    nested.removeDuplicates();
    EXPECT_TRUE(nested.isEmpty()) << nested.join(", ").toStdString();
}

std::string screenName(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string name = ScreenCatalog::screens().at(info.param).name.toStdString();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GalleryEffects,
                         ::testing::Range<std::size_t>(0, ScreenCatalog::screens().size()), screenName);

}  // namespace
}  // namespace galleryEffectsTest
}  // namespace vantry
