#include "KitTesting.h"

#include "ui/views/AboutView.h"
#include "ui/views/PreparedIcon.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantry {
namespace preparedIconTest {
namespace {

// Wider than tall, so a picture that lost the document's proportions or its
// placement in the square differs from the plain SVG icon's.
constexpr const char* kDrawing =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect x="1" y="2" width="22" height="15" fill="#d03020"/>)"
    R"(<circle cx="30" cy="10" r="8" fill="#2050c0" fill-opacity="0.7"/></svg>)";

QImage pixels(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

class PreparedIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("drawing.svg");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kDrawing);
    }

    QTemporaryDir folder;
    QString path;
};

TEST_F(PreparedIconTest, DrawsEverySideAsThePlainSvgIconDoes) {
    const QIcon prepared = preparedSvgIcon(path, {16, 32, 84});
    const QIcon plain(path);
    // Drawn ahead, then sides it was not given.
    for (int side : {16, 32, 84, 24, 48}) {
        SCOPED_TRACE(side);
        const QImage expected = pixels(plain.pixmap(QSize(side, side), 1.0));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(pixels(prepared.pixmap(QSize(side, side), 1.0)), expected);
    }
    const QImage disabled = pixels(plain.pixmap(QSize(32, 32), 1.0, QIcon::Disabled));
    EXPECT_EQ(pixels(prepared.pixmap(QSize(32, 32), 1.0, QIcon::Disabled)), disabled);
}

// The window system's icon is made of the available sizes; with none, Qt
// draws an SVG at four sizes of its own on the main thread.
TEST_F(PreparedIconTest, OffersTheSidesDrawnAhead) {
    const QIcon prepared = preparedSvgIcon(path, {16, 32, 64, 128});
    EXPECT_EQ(prepared.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {64, 64}, {128, 128}}));
    EXPECT_TRUE(prepared.availableSizes(QIcon::Disabled).isEmpty());
}

TEST_F(PreparedIconTest, AMissingDrawingGivesNoPicture) {
    const QIcon prepared = preparedSvgIcon(folder.filePath("missing.svg"), {32});
    EXPECT_TRUE(prepared.pixmap(QSize(32, 32), 1.0).isNull());
    EXPECT_TRUE(prepared.pixmap(QSize(48, 48), 1.0).isNull());
}

TEST_F(PreparedIconTest, TheAppIconDrawnAheadIsTheAsset) {
    const QIcon prepared = AboutView::preparedAppIcon({32, 84});
    EXPECT_EQ(prepared.availableSizes(), (QList<QSize>{{32, 32}, {84, 84}}));
    const QIcon asset(QStringLiteral(":/assets/Vantry.svg"));
    for (int side : {32, 84}) {
        SCOPED_TRACE(side);
        const QImage expected = pixels(asset.pixmap(QSize(side, side), 1.0));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(pixels(prepared.pixmap(QSize(side, side), 1.0)), expected);
    }
}

}  // namespace
}  // namespace preparedIconTest
}  // namespace vantry
