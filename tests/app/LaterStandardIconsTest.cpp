#include "app/views/LaterStandardIcons.h"

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace laterStandardIconsTest {
namespace {

// The icons read late are the pictures the style itself gives, at every
// size asked and for text running either way; every other icon comes from
// the style as it is.
TEST(LaterStandardIcons, LateIconsAreTheStylesOwnPictures) {
    test::ensureApp();
    LaterStandardIcons late;
    std::unique_ptr<QStyle> own(QStyleFactory::create(late.baseStyle()->name()));
    ASSERT_TRUE(own);
    const struct {
        QStyle::StandardPixmap icon;
        bool readLate;
    } cases[] = {{QStyle::SP_ToolBarHorizontalExtensionButton, true},
                 {QStyle::SP_ToolBarVerticalExtensionButton, true},
                 {QStyle::SP_LineEditClearButton, true},
                 {QStyle::SP_TrashIcon, false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(static_cast<int>(entry.icon));
        EXPECT_EQ(LaterStandardIcons::readsLate(entry.icon), entry.readLate);
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon icon = late.standardIcon(entry.icon, &option);
            const QIcon expected = own->standardIcon(entry.icon, &option);
            EXPECT_FALSE(icon.isNull());
            for (int size : {8, 16, 32}) {
                EXPECT_EQ(icon.pixmap(size, size).toImage(), expected.pixmap(size, size).toImage()) << size;
            }
            EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
        }
    }
}

}  // namespace
}  // namespace laterStandardIconsTest
}  // namespace vantry
