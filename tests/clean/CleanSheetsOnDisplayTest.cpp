// The clean page's sheets on a real X display (no compositor): a sheet
// takes the scheme of the window it stands over, its ground and its ink
// both, at first show and when the scheme flips while it is open.
#include "CleanFindings.h"
#include "support/FakeCleanService.h"
#include "support/OnRealDisplay.h"
#include "support/PixelContrast.h"
#include "support/TestEnvironment.h"
#include "ui/KitTesting.h"

#include "clean/views/CleanAboutSheet.h"
#include "clean/views/CleanPreviewSheet.h"
#include "clean/views/CleanSectionView.h"
#include "ui/ColorMath.h"
#include "ui/Palette.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace vantry {
namespace cleanSheetsOnDisplayTest {
namespace {

using enum CleanTarget;

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

TEST(CleanSheetsOnDisplay, DISABLED_ASheetTakesItsWindowsSchemeOnShowAndWhenItFlips) {
    test::ensureApp();
    test::failOnPaintWarnings();
    test::ScopedAppOverrides lightDesktop({.colorScheme = ColorScheme::light, .reduceMotion = true});
    test::FakeCleanService fake;
    CleanScanSnapshot snapshot;
    snapshot.findings = {test::finding(appCaches, "/h/.cache/app", 9'000), test::finding(appCaches, "/h/.cache/b", 1'000)};
    fake.setSnapshot(snapshot);
    const CleanReviewSection section = fake.review().bands().front().sections.front();
    const CleanFinding previewed = snapshot.findings.front();

    const struct {
        const char* sheet;
        std::function<QWidget*()> make;
    } sheets[] = {
        {"about", [&]() -> QWidget* { return new CleanAboutSheet(section, fake.review(), &fake, [] {}); }},
        {"preview", [&]() -> QWidget* { return new CleanPreviewSheet(previewed, fake.review(), &fake, [] {}); }},
    };
    for (const auto& entry : sheets) {
        SCOPED_TRACE(entry.sheet);
        QWidget window;
        KitEnvironment::setOverrides(&window, {.colorScheme = ColorScheme::dark});
        window.resize(760, 860);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* dialog = new CleanSheetDialog(&window);
        QWidget* content = entry.make();
        dialog->setContent(content);
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

        for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
            SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light, flipped while open");
            if (scheme == ColorScheme::light) KitEnvironment::setOverrides(&window, {.colorScheme = scheme});
            QTest::qWait(300);
            const QImage shot = dialog->screen()->grabWindow(dialog->winId()).toImage();
            ASSERT_FALSE(shot.isNull());
            const QColor floor = toQColor(paletteColor("surface-floor", scheme));
            EXPECT_TRUE(near(shot.pixelColor(3, 3), floor))
                << "the sheet's ground is " << shot.pixelColor(3, 3).name().toStdString() << ", not the floor "
                << floor.name().toStdString();
            // Every line of text on the sheet reads on that ground.
            int lines = 0;
            for (KitText* text : content->findChildren<KitText*>()) {
                if (!text->isVisible() || text->text().trimmed().isEmpty()) continue;
                const QRect area(text->mapTo(dialog, QPoint()), text->size());
                EXPECT_GE(test::strongestContrast(shot, area, floor), 3.0) << text->text().toStdString();
                ++lines;
            }
            EXPECT_GT(lines, 1);
        }
        dialog->hide();
        delete dialog;
    }
}

TEST(CleanSheetsOnDisplay, ASheetTakesItsWindowsSchemeOnShowAndWhenItFlips) {
    test::runOnRealDisplay("CleanSheetsOnDisplay.DISABLED_ASheetTakesItsWindowsSchemeOnShowAndWhenItFlips");
}

}  // namespace
}  // namespace cleanSheetsOnDisplayTest
}  // namespace vantry
