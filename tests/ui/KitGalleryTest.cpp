#include "KitTesting.h"

#include "gallery/KitGallery.h"
#include "gallery/ScreenCatalog.h"

#include <QImageReader>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace kitGalleryTest {
namespace {

TEST(KitGallery, OpensInBothSchemesWithEverySectionInside) {
    test::ensureApp();
    const Screen& gallery = ScreenCatalog::screens().front();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(gallery, scheme));
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        EXPECT_EQ(KitEnvironment::of(page.get()).colorScheme, scheme);
        test::expectHeadingsShownAndNothingCutOff(page.get(), KitGallery::sectionTitles());
        const QImage image = test::snapshot(
            page.get(), QStringLiteral("kit-gallery-") + (scheme == ColorScheme::dark ? "dark" : "light"));
        EXPECT_EQ(image.size(), page->size() * page->devicePixelRatio());
        const QColor background = page->palette().color(QPalette::Window);
        EXPECT_EQ(QColor(image.pixel(2, 2)), background);
    }
}

TEST(ScreenCatalog, RendersEveryScreenInLightAndDark) {
    test::ensureApp();
    test::TempFolder folder;
    const QStringList written = ScreenCatalog::renderAll(QString::fromStdString(folder.path()));
    const auto& screens = ScreenCatalog::screens();
    ASSERT_EQ(written.size(), static_cast<qsizetype>(screens.size() * 2));
    for (qsizetype index = 0; index < written.size(); ++index) {
        const QString& file = written[index];
        const Screen& screen = screens[static_cast<std::size_t>(index / 2)];
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), "png") << file.toStdString();
        // A page at the size it asked for; the galleries as long as they are.
        if (!screen.size.isEmpty()) {
            EXPECT_EQ(reader.size(), screen.size) << file.toStdString();
        } else if (screen.name.startsWith(QLatin1String("kit-"))) {
            EXPECT_GT(reader.size().height(), 1000) << file.toStdString();
        } else {
            EXPECT_FALSE(reader.size().isEmpty()) << file.toStdString();
        }
    }
}

}  // namespace
}  // namespace kitGalleryTest
}  // namespace vantry
