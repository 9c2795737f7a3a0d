// The column browser's preview is whole in view or not there: a browser
// narrower than its three panes folds the preview and gives its room to the
// files (it once sat off to the right, a stray "qu" at the edge, until the
// user scrolled); one wide enough shows it whole and never scrolls; one
// narrower than the folders and the files scrolls sideways.
#include "DiskBrowserFixture.h"

#include "disk/views/DiskFileColumns.h"
#include "ui/KitTesting.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/TextFit.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace columnPreviewInViewTest {
namespace {

using namespace diskbrowsertest;

// A widget's box in the browser's own coordinates.
QRect boxOf(const DiskFileColumns& columns, const QWidget* widget) {
    return QRect(widget->mapTo(&columns, QPoint(0, 0)), widget->size());
}

QRect previewBox(const DiskFileColumns& columns) { return boxOf(columns, columns.previewPane()); }

TEST(ColumnPreviewInView, ThePreviewIsWholeInViewOrFolded) {
    test::ensureApp();
    const struct {
        const char* name;
        int width;
        bool preview;
        bool scrolls;
    } cases[] = {
        // Folders 250, files 280 and preview 260 at least, with two dividers.
        {"narrower than folders and files: the preview folds and the rest scrolls", 480, false, true},
        {"narrower than the panes: the preview folds", 600, false, false},
        {"one pixel short of the panes", 791, false, false},
        {"as wide as the panes: all three, nothing scrolls", 792, true, false},
        {"wide: all three, nothing scrolls", 1100, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> selection;
        DiskFileColumns columns(Binding<std::set<std::string>>::to(selection), {});
        columns.setContent({section("s", {fileRow("/h/Projects/big.iso", 5'000'000), fileRow("/h/Projects/notes.txt", 10)})},
                           {"/h/Projects/big.iso", "/h/Projects/notes.txt"});
        columns.resize(c.width, 400);
        columns.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&columns));
        QApplication::processEvents();
        QScrollBar* bar = columns.sideways()->horizontalScrollBar();
        ASSERT_EQ(bar->value(), 0);
        EXPECT_EQ(bar->maximum() > 0, c.scrolls) << "the panes' least widths changed";
        const QRect shown = boxOf(columns, columns.sideways()->viewport());
        const auto previewWholeOrGone = [&] {
            if (!c.preview) return !columns.previewPane()->isVisible();
            return columns.previewPane()->isVisible() && shown.contains(previewBox(columns));
        };
        EXPECT_TRUE(previewWholeOrGone()) << "before a choice";
        if (!c.scrolls) {
            const QRect files = boxOf(columns, columns.filePane());
            EXPECT_LE(files.right(), shown.right()) << "the files run past the browser";
        }

        QListWidget* files = columns.filePane();
        ASSERT_EQ(files->count(), 2);
        const QRect second = files->visualItemRect(files->item(1));
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, second.center());
        QApplication::processEvents();
        ASSERT_EQ(selection, std::set<std::string>{"/h/Projects/notes.txt"});
        ASSERT_EQ(columns.previewRow()->path(), "/h/Projects/notes.txt");
        EXPECT_TRUE(previewWholeOrGone()) << "after a choice";
        if (c.preview) {
            EXPECT_EQ(bar->value(), 0);
        }

        // An arrow key moves the choice: the preview stays whole or gone.
        files->setFocus();
        QTest::keyClick(files, Qt::Key_Up);
        QApplication::processEvents();
        ASSERT_EQ(selection, std::set<std::string>{"/h/Projects/big.iso"});
        EXPECT_TRUE(previewWholeOrGone()) << "after an arrow key";
    }
}

// The bands of rows holding ink in a picture of a text on a clear ground: its lines as drawn.
int inkedLines(const QImage& image) {
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < image.width() && !inked; ++x) inked = qAlpha(image.pixel(x, y)) > 96;
        if (inked && !inLine) ++lines;
        inLine = inked;
    }
    return lines;
}

// A long name wraps to a second line, and only past that is its middle cut
// (declared, so no misfit a person sees); a short one keeps one line.
TEST(ColumnPreviewInView, ALongNameTakesTwoLinesThenLosesItsMiddle) {
    test::ensureApp();
    // Letters without descenders, so the two lines stand apart in the picture.
    std::string longName;
    while (longName.size() < 196) longName += "summer-archive-";
    longName = longName.substr(0, 196) + ".iso";
    ASSERT_EQ(longName.size(), 200u);
    for (const auto& [name, lines] : {std::pair{longName, 2}, std::pair{std::string("notes.txt"), 1}}) {
        SCOPED_TRACE(name);
        TextFit::clearMisfits();
        QWidget holder;
        KitEnvironment::setOverrides(&holder, EnvironmentOverrides{.colorScheme = ColorScheme::light});
        auto* pane = new DiskFilePreviewPane(fileRow("/h/Projects/" + name, 5'000), {}, &holder);
        pane->resize(DiskFileColumns::kPreviewLeastWidth, 420);
        holder.resize(pane->size());
        holder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
        QApplication::processEvents();
        KitText* label = pane->name();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text().toStdString(), name);
        const qreal lineHeight = QFontMetricsF(label->drawnFont()).height();
        EXPECT_NEAR(label->height(), lines * lineHeight, 1.5);
        QImage picture(label->size(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        label->render(&picture, {}, {}, QWidget::DrawChildren);
        EXPECT_EQ(inkedLines(picture), lines);
        bool cutInTheMiddle = false;
        for (const TextMisfit& misfit : TextFit::misfits()) {
            if (misfit.widget != label) continue;
            EXPECT_FALSE(misfit.isFault()) << misfit.sentence().toStdString();
            cutInTheMiddle = misfit.cut == TextCut::middle && misfit.shown.contains(QStringLiteral("\u2026")) &&
                             misfit.shown.endsWith(QString::fromStdString(name).right(6));
        }
        EXPECT_EQ(cutInTheMiddle, lines == 2);
        for (const TextMisfit& fault : TextFit::faultsUnder(&holder, false))
            EXPECT_NE(fault.widget, label) << fault.sentence().toStdString();
        test::snapshotInBothSchemes(&holder, QStringLiteral("column-preview-name-%1").arg(lines), {});
    }
}

// The rules between the panes are the page's hairline, not a frame's black.
TEST(ColumnPreviewInView, TheRulesBetweenThePanesAreHairlines) {
    test::ensureApp();
    std::set<std::string> selection;
    DiskFileColumns columns(Binding<std::set<std::string>>::to(selection), {});
    KitEnvironment::setOverrides(&columns, EnvironmentOverrides{.colorScheme = ColorScheme::light});
    columns.setContent({section("s", {fileRow("/h/Projects/big.iso", 5'000'000)})}, {"/h/Projects/big.iso"});
    columns.resize(900, 300);
    columns.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&columns));
    QApplication::processEvents();
    const QImage image = columns.grab().toImage();
    const int x = boxOf(columns, columns.folderPane()).right() + 1;
    const QColor rule = image.pixelColor(x * image.width() / columns.width(), image.height() / 2);
    EXPECT_GT(rule.lightness(), 160) << "the rule is " << rule.name().toStdString() << " in light";
}

}  // namespace
}  // namespace columnPreviewInViewTest
}  // namespace vantry
