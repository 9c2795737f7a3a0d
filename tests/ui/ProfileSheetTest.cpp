#include "KitTesting.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitText.h"
#include "ui/views/PausedAppIcon.h"
#include "ui/views/ProfileSheet.h"
#include "ui/views/VersionBump.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace profileSheetTest {
namespace {

class ProfileSheets : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
};

ProfileData sample() {
    ProfileData data;
    data.title = "node";
    data.subtitle = "JavaScript runtime";
    data.rows = {{"Version", "22.3.0", true}, {"Path", "/usr/local/bin/node", true}, {"Installed by", "Homebrew", false}};
    return data;
}

TEST_F(ProfileSheets, LaysOutHeaderFactsAndActions) {
    std::vector<std::string> ran;
    int closed = 0;
    ProfileData data = sample();
    data.actions = {{"Update", false, [&] { ran.push_back("Update"); }},
                    {"Remove", true, [&] { ran.push_back("Remove"); }}};
    ProfileSheet sheet(std::move(data), [&] { ++closed; });
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(sheet.size(), QSize(460, 520));
    test::snapshot(&sheet, "profile-sheet");

    // The symbol tile stands in for a missing icon; the close button sits top right.
    EXPECT_TRUE(sheet.findChild<QWidget*>("icon")->inherits("vantry::IconTile"));
    EXPECT_GT(sheet.closeButton()->geometry().left(), 400);
    EXPECT_LT(sheet.closeButton()->geometry().top(), 10);
    EXPECT_EQ(sheet.closeButton()->accessibleName(), "Close");
    EXPECT_EQ(sheet.findChild<KitText*>("subtitle")->text(), "JavaScript runtime");

    // One entry per fact in order; a hairline before every one but the first.
    QWidget* facts = sheet.findChild<QWidget*>("facts");
    QStringList kinds;
    for (QWidget* child : facts->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        kinds << (child->inherits("vantry::Hairline") ? QStringLiteral("—") : child->objectName());
    }
    EXPECT_EQ(kinds, (QStringList{"Version", "—", "Path", "—", "Installed by"}));
    auto* value = facts->findChild<QWidget*>("Path")->findChild<QLabel*>("value");
    EXPECT_TRUE(value->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(value->alignment() & Qt::AlignRight);
    EXPECT_EQ(value->textFormat(), Qt::PlainText);

    // Any action runs, then the sheet closes.
    const auto buttons = sheet.actionButtons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_LT(buttons[0]->geometry().left(), buttons[1]->geometry().left());
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(ran, std::vector<std::string>{"Remove"});
    EXPECT_EQ(closed, 1);
    QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(ProfileSheets, AnIconWinsAndNoActionsLeaveNoRow) {
    ProfileData data = sample();
    QPixmap red(64, 64);
    red.fill(Qt::red);
    data.icon = QIcon(red);
    data.symbol = "hammer";
    data.title = std::string(200, 'x');
    data.subtitle.reset();
    data.rows.clear();
    ProfileSheet sheet(std::move(data), {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QWidget* icon = sheet.findChild<QWidget*>("icon");
    EXPECT_FALSE(icon->inherits("vantry::IconTile"));
    EXPECT_EQ(icon->size(), QSize(46, 46));
    EXPECT_EQ(QColor(icon->grab().toImage().pixel(23, 23)), QColor(Qt::red));
    EXPECT_FALSE(sheet.findChild<KitText*>("subtitle"));
    EXPECT_TRUE(sheet.findChild<QWidget*>("facts"));  // still placed, with no entries
    EXPECT_FALSE(sheet.findChild<QWidget*>("actions"));
    EXPECT_TRUE(sheet.actionButtons().isEmpty());
    // The long title stays on its line, inside the sheet, ending in an ellipsis.
    auto* title = sheet.findChild<KitText*>("title");
    EXPECT_LE(title->mapTo(&sheet, QPoint(title->width(), 0)).x(), 460);
    EXPECT_EQ(title->height(), title->sizeHint().height());
    EXPECT_LT(title->width(), title->sizeHint().width());
}

TEST_F(ProfileSheets, AnActionThatClosesTheSheetEndsCleanly) {
    auto* holder = new QWidget;
    QPointer<QWidget> alive(holder);
    ProfileData data = sample();
    int ran = 0;
    data.actions = {{"Remove", true, [&] { ++ran; }}};
    auto* sheet = new ProfileSheet(std::move(data), [holder] { delete holder; }, holder);
    holder->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(holder));
    QTest::mouseClick(sheet->actionButtons().front(), Qt::LeftButton);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(alive);
}

TEST_F(ProfileSheets, VersionBumpShowsBothVersions) {
    VersionBump same("1.2.0", "1.2.0");
    EXPECT_EQ(same.current(), "1.2.0");
    EXPECT_EQ(same.latest(), "1.2.0");
    same.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&same));
    auto* current = same.findChild<KitText*>("current");
    auto* arrow = same.findChild<QWidget*>("arrow");
    auto* latest = same.findChild<KitText*>("latest");
    ASSERT_TRUE(current && arrow && latest);
    EXPECT_LT(current->geometry().right(), arrow->geometry().left());
    EXPECT_LT(arrow->geometry().right(), latest->geometry().left());
    EXPECT_GE(latest->drawnFont().weight(), QFont::DemiBold);
    EXPECT_EQ(current->drawnFont().weight(), QFont::Normal);
}

// A square of one colour, as the caller's icon view.
class Swatch : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

TEST(PausedAppIcon, BadgeGrowsWithTheIconAboveItsMinimum) {
    const struct {
        double size, badge, glyph, ring, overhang;
    } cases[] = {{28, 14, 6.58, 1.5, 2.52}, {64, 28.8, 13.536, 3.392, 5.184}, {20, 14, 6.58, 1.5, 2.52}};
    for (const auto& c : cases) {
        EXPECT_NEAR(PausedAppIcon::badgeDiameter(c.size), c.badge, 1e-9) << c.size;
        EXPECT_NEAR(PausedAppIcon::glyphSize(c.size), c.glyph, 1e-9) << c.size;
        EXPECT_NEAR(PausedAppIcon::ringWidth(c.size), c.ring, 1e-9) << c.size;
        EXPECT_NEAR(PausedAppIcon::overhang(c.size), c.overhang, 1e-9) << c.size;
    }
}

TEST(PausedAppIcon, DimsTheIconAndOverhangsItsCorner) {
    test::ensureApp();
    const test::ScopedAppOverrides light(EnvironmentOverrides{.colorScheme = ColorScheme::light});
    QWidget window;
    window.setPalette(QPalette(Qt::white));
    window.setAutoFillBackground(true);
    window.resize(120, 120);
    auto* icon = new PausedAppIcon(64, new Swatch, &window);
    icon->move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(icon->size(), QSize(64, 64));
    const QImage image = window.grab().toImage();
    // The icon at 62 %: black over white.
    const QColor dimmed(image.pixel(30, 30));
    EXPECT_NEAR(dimmed.red(), 255 * 0.38, 3);
    // The badge's ring lies past the icon's corner, in the card colour.
    const QRectF badge = icon->badgeRect().translated(20, 20);
    EXPECT_GT(badge.right(), 84);
    const QColor ring(image.pixel(int(badge.center().x()), int(badge.bottom() - 1)));
    const ViewEnvironment environment = KitEnvironment::of(icon);
    EXPECT_EQ(ring, toQColor(environment.color(tokens::surfaceCard)));
    // The disc in the label colour between the ring and the glyph.
    const QColor disc(image.pixel(int(badge.left() + 6), int(badge.center().y())));
    EXPECT_EQ(disc, toQColor(environment.color(tokens::inkLabel)));
}

}  // namespace
}  // namespace profileSheetTest
}  // namespace vantry
