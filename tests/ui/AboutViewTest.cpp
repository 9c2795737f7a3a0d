#include "KitTesting.h"

#include "platform/MainBundle.h"
#include "ui/views/AboutView.h"
#include "ui/views/KitText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace aboutViewTest {
namespace {

class About : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        MainBundle::setInfoDictionaryForTesting(PropertyValue::Dictionary{
            {"CFBundleShortVersionString", "1.4"},
            {"CFBundleVersion", "212"},
            {"NSHumanReadableCopyright",
             "Copyright © 2025 Dunmarrow. All rights reserved. Made with care for people who like a quiet computer."}});
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        about = new AboutView([this] { ++dismissed; });
        field = new QLineEdit;
        column->addWidget(about);
        column->addWidget(field);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { MainBundle::setInfoDictionaryForTesting(std::nullopt); }

    std::unique_ptr<QWidget> window;
    AboutView* about = nullptr;
    QLineEdit* field = nullptr;
    int dismissed = 0;
};

TEST_F(About, ShowsTheLinesOnA380WideCard) {
    EXPECT_EQ(about->width(), 380);
    EXPECT_EQ(about->versionText()->text(), "Version 1.4 (212)");
    EXPECT_EQ(about->iconRect().size(), QSize(96, 96));
    EXPECT_NEAR(about->iconRect().center().x(), about->width() / 2.0, 1);
    // A long notice wraps within 292 pixels, each line centred.
    KitText* rights = about->rightsText();
    EXPECT_EQ(rights->width(), 292);
    EXPECT_GT(rights->height(), 2 * QFontMetrics(rights->drawnFont()).height() - 2);
    EXPECT_TRUE(rights->hasHeightForWidth());
}

TEST_F(About, TheCloseButtonAndEscapeFromAnywhereDismiss) {
    QAbstractButton* close = about->closeButton();
    EXPECT_EQ(close->geometry(), QRect(12, 12, 26, 26));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(close);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Close About");
    QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(13, 13));
    EXPECT_EQ(dismissed, 1);
    QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(1, 1));  // outside the disc
    EXPECT_EQ(dismissed, 1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 2);
}

TEST(AboutIcon, IsTheAppsOwnIcon) {
    test::ensureApp();
    QApplication::setWindowIcon(QIcon());
    // No window icon: the app's own picture (the packaged one), never the
    // desktop's generic application icon.
    const QIcon asset = AboutView::appIcon();
    EXPECT_NE(asset.name(), "application-x-executable");
    const QImage picture = asset.pixmap(128, 128).toImage();
    ASSERT_FALSE(picture.isNull());
    // The brand ground at its centre-left, clear at the corner.
    EXPECT_GT(picture.pixelColor(20, 64).blue(), 120);
    EXPECT_EQ(picture.pixelColor(1, 1).alpha(), 0);
    QPixmap own(32, 32);
    own.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(own));
    EXPECT_EQ(AboutView::appIcon().pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::red));
    QApplication::setWindowIcon(QIcon());
}

}  // namespace
}  // namespace aboutViewTest
}  // namespace vantry
