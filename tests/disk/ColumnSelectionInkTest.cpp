// The column browser's selected row reads in both schemes: its name, its
// count line and its folder icon take the selection's own text colour on
// the selection's ground, focused or not (the count line was once dark
// grey on the blue of a list that did not hold the focus).
#include "DiskBrowserFixture.h"

#include "disk/views/DiskFileColumns.h"
#include "support/PixelContrast.h"
#include "ui/KitTesting.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QListWidget>

#include <gtest/gtest.h>

namespace vantry {
namespace columnSelectionInkTest {
namespace {

using namespace diskbrowsertest;

TEST(ColumnSelectionInk, TheSelectedFolderRowReadsInBothSchemes) {
    test::ensureApp();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const char* named = scheme == ColorScheme::dark ? "dark" : "light";
        SCOPED_TRACE(named);
        test::ScopedAppOverrides shown({.colorScheme = scheme, .reduceMotion = true});
        std::set<std::string> selection;
        DiskFileColumns columns(Binding<std::set<std::string>>::to(selection), {});
        // The window's palette, as the app dresses its windows.
        columns.setPalette(qtPalette(KitEnvironment::of(&columns)));
        columns.setContent({section("s", {fileRow("/h/Projects/big.iso", 5'000'000), fileRow("/h/Music/a.mp3", 10)})},
                           {"/h/Projects/big.iso", "/h/Music/a.mp3"});
        columns.resize(1000, 400);
        columns.show();
        QApplication::processEvents();
        QListWidget* folders = columns.folderPane();
        ASSERT_NE(folders->currentItem(), nullptr);
        ASSERT_TRUE(folders->currentItem()->isSelected());
        for (const bool focused : {false, true}) {
            SCOPED_TRACE(focused ? "the folder list focused" : "another list focused");
            if (focused) {
                columns.activateWindow();
                folders->setFocus();
            } else {
                columns.filePane()->setFocus();
            }
            QApplication::processEvents();
            const QImage image = folders->viewport()->grab().toImage();
            const QRect row = folders->visualItemRect(folders->currentItem());
            const QColor ground = image.pixelColor(row.left() + 2, row.top() + 2);
            ASSERT_NE(ground, image.pixelColor(row.left() + 2, row.bottom() + 4)) << "the row shows no selection";
            // Icon, name line, count line: each drawn in an ink that reads on the selection.
            const int middle = row.center().y();
            // Text reaches 4.5:1, a drawing 3:1.
            const struct {
                const char* what;
                QRect box;
                double least;
            } parts[] = {
                {"the folder icon", QRect(row.left() + 8, middle - 9, 18, 18), 3.0},
                {"the name", QRect(row.left() + 34, row.top() + 3, 120, middle - row.top() - 3), 4.5},
                {"the count line", QRect(row.left() + 34, middle + 1, 120, row.bottom() - middle - 3), 4.5},
            };
            for (const auto& part : parts)
                EXPECT_GE(test::strongestContrast(image, part.box, ground), part.least) << part.what;
        }
    }
}

}  // namespace
}  // namespace columnSelectionInkTest
}  // namespace vantry
