#include "disk/DiskServiceFixture.h"
#include "disk/DiskTestSupport.h"
#include "disk/SharedList.h"
#include "disk/views/DiskQuickLookModal.h"
#include "disk/views/DiskQuickLookOverlay.h"
#include "model/services/AppServices.h"
#include "support/OnRealDisplay.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace diskQuickLookOnDisplayTest {
namespace {

// The walk opened over a window on the display, with motion on.
class QuickLookOnDisplay : public test::DiskServiceFixture {
protected:
    QuickLookOnDisplay() {
        test::failOnPaintWarnings();
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        window.resize(1000, 800);
        services.disk = &make();
        KitEnvironment::setOverrides(&window, EnvironmentOverrides{.reduceMotion = false, .services = &services});
        window.setPalette(qtPalette(KitEnvironment::of(&window)));
        window.setAutoFillBackground(true);
        for (const char* name : {"first-look.txt", "second-look.txt"}) {
            files.push_back(folder.write(std::string("homes/ada/Downloads/") + name, "some bytes"));
        }
        std::vector<EvidencedFile> safe;
        for (const auto& path : files) safe.push_back({test::candidate(path, 1'000, DiskCategoryID::downloads), EvidenceKind::inTrash});
        scan().setSafeFiles(shareList(safe));
        overlay = std::make_unique<DiskQuickLookOverlay>(scan(), &window);
        overlay->place(window.rect());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~QuickLookOnDisplay() override {
        overlay.reset();
        drain();
    }

    // The shown text of the modal that reads `text`, if any.
    KitText* shownText(const QString& text) {
        if (!overlay->modal()) return nullptr;
        for (KitText* candidate : overlay->modal()->findChildren<KitText*>()) {
            if (candidate->isVisible() && candidate->text() == text) return candidate;
        }
        return nullptr;
    }

    // How many pixels of the text's rectangle on the display stand out from
    // the modal's ground.
    int inkOnDisplay(KitText* text) {
        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        const QRect area(text->mapTo(&window, QPoint()), text->size());
        const QColor ground = toQColor(KitEnvironment::of(text).color(ColorToken("surface-panel")));
        int inked = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (std::abs(shot.pixelColor(x, y).lightness() - ground.lightness()) > 80) ++inked;
            }
        }
        return inked;
    }

    QWidget window;
    AppServices services;
    std::unique_ptr<DiskQuickLookOverlay> overlay;
    std::vector<std::string> files;
};

// The first opening shows its first file within the modal's own motion (a
// second), not the dim alone: the dim is painted, never an effect around the
// modal's.
TEST_F(QuickLookOnDisplay, DISABLED_TheFirstOpeningShowsItsFirstFileAtOnce) {
    scan().setQuickLook(DiskQuickLook{FileReviewWalk(files, std::nullopt), DiskCategoryID::downloads});
    ASSERT_NE(overlay->modal(), nullptr);
    EXPECT_EQ(overlay->graphicsEffect(), nullptr);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownText("first-look.txt") != nullptr; }, 1000));
    KitText* name = shownText("first-look.txt");
    MotionEffect* motion = MotionEffect::find(overlay->modal());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !motion || !motion->isAnimating(); }, 1500));
    QTest::qWait(100);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_DOUBLE_EQ(overlay->dimAmount(), 1.0);
    EXPECT_GT(inkOnDisplay(name), name->width() / 4) << "the file's name is not on the display";

    // The next file shows the same way.
    scan().setQuickLook(DiskQuickLook{FileReviewWalk(files, files.back()), DiskCategoryID::downloads});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownText("second-look.txt") != nullptr; }, 1000));
    QTest::qWait(600);
    EXPECT_GT(inkOnDisplay(shownText("second-look.txt")), 0);

    // Closing takes the dim away and hides the overlay after its fade.
    scan().setQuickLook(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->isHidden(); }, 3000));
    EXPECT_DOUBLE_EQ(overlay->dimAmount(), 0.0);
}

TEST(QuickLookOnDisplayRun, TheFirstOpeningShowsItsFirstFileAtOnce) {
    test::runOnRealDisplay("QuickLookOnDisplay.DISABLED_TheFirstOpeningShowsItsFirstFileAtOnce");
}

}  // namespace
}  // namespace diskQuickLookOnDisplayTest
}  // namespace vantry
