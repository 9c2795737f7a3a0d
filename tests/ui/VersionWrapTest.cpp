// A version is a figure: where its box is too narrow it takes more lines,
// never loses characters, and its box asks the height its width needs.
#include "KitTesting.h"

#include "ui/views/KitText.h"
#include "ui/views/StatStrip.h"
#include "ui/views/StatStripCell.h"
#include "ui/views/TextFit.h"
#include "ui/views/VersionBump.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantry {
namespace versionWrapTest {
namespace {

// A Debian version as this machine's packages name them.
const QString kCurrent = QStringLiteral("2:9.0.1378-2+deb12u2");
const QString kLatest = QStringLiteral("2:9.0.1378-2+deb12u2+deb12u1");

std::string faultsAfterPainting(QWidget* widget) {
    TextFit::clearMisfits();
    widget->grab();
    std::string faults;
    for (const TextMisfit& misfit : TextFit::misfits())
        if (misfit.isFault()) faults += misfit.text.toStdString() + " as " + misfit.shown.toStdString() + "; ";
    return faults;
}

// A box in a column, as a page's row holds it: the column gives it the
// height it asks for its width.
struct InColumn {
    explicit InColumn(QWidget* child, int width) {
        auto* column = new QVBoxLayout(&holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(child);
        column->addStretch();
        holder.resize(width, 400);
        holder.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&holder));
        QCoreApplication::processEvents();
    }
    QWidget holder;
};

TEST(VersionWrap, TheBumpPutsTheNewVersionBelowThenWrapsIt) {
    test::ensureApp();
    enum class Shape { oneRow, newBelow, newWrapped };
    const struct {
        int width;
        Shape shape;
    } cases[] = {{600, Shape::oneRow}, {260, Shape::newBelow}, {90, Shape::newWrapped}};
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.width) + " px");
        auto* bump = new VersionBump(kCurrent, kLatest);
        InColumn column(bump, c.width);
        auto* current = bump->findChild<KitText*>("current");
        auto* arrow = bump->findChild<QWidget*>("arrow");
        auto* latest = bump->findChild<KitText*>("latest");
        ASSERT_TRUE(current && arrow && latest);
        EXPECT_LE(bump->width(), c.width);
        EXPECT_GE(bump->height(), bump->heightForWidth(bump->width()));
        EXPECT_LT(current->geometry().right(), arrow->geometry().left());
        const int line = QFontMetrics(latest->drawnFont()).height();
        if (c.shape == Shape::oneRow) {
            EXPECT_LT(arrow->geometry().right(), latest->geometry().left());
            EXPECT_LE(bump->height(), line + 1);
        } else {
            EXPECT_GE(latest->geometry().top(), current->geometry().bottom());
            EXPECT_LE(latest->geometry().right(), bump->width());
        }
        // Each version has the lines it needs, and so more for the narrowest.
        for (const KitText* version : {current, latest})
            EXPECT_GE(version->height(), version->heightForWidth(version->width())) << version->text().toStdString();
        if (c.shape == Shape::newWrapped) {
            EXPECT_GE(latest->height(), 2 * line);
        }
        EXPECT_EQ(faultsAfterPainting(bump), "");
    }
}

TEST(VersionWrap, AStatCellsCaptionTakesASecondLine) {
    test::ensureApp();
    const QString caption = kLatest + QStringLiteral(" available");
    const struct {
        int width;
        bool twoLines;
    } cases[] = {{900, false}, {120, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.width) + " px");
        auto* strip = new StatStrip({{.label = "Version", .value = kCurrent, .caption = caption, .mono = true}});
        InColumn column(strip, c.width);
        StatStripCell* cell = strip->cells().front();
        ASSERT_TRUE(cell->hasHeightForWidth());
        EXPECT_GE(cell->height(), cell->heightForWidth(cell->width()));
        const int oneLine = cell->heightForWidth(2000);
        if (c.twoLines) EXPECT_GT(cell->heightForWidth(cell->width()), oneLine);
        else EXPECT_EQ(cell->heightForWidth(cell->width()), oneLine);
        EXPECT_EQ(faultsAfterPainting(strip), "");
    }
}

// The value is one line: shrunk as far as it may, a version too long for its
// cell keeps its start and is cut at its end, and the fit record holds the cut.
TEST(VersionWrap, AStatCellsValueTooLongForItsCellIsCutAtItsEnd) {
    test::ensureApp();
    const QString version = QStringLiteral("8:6.9.11.60+dfsg-1.6+deb12u1");
    for (const int width : {900, 150, 90}) {
        SCOPED_TRACE("at " + std::to_string(width) + " px");
        auto* strip = new StatStrip({{.label = "Version", .value = version, .caption = QStringLiteral("installed"),
                                      .mono = true}});
        InColumn column(strip, width);
        StatStripCell* cell = strip->cells().front();
        const qreal inner = cell->width() - 2 * StatStripCell::kPaddingX;
        const bool fits = QFontMetricsF(cell->drawnValueFont()).horizontalAdvance(version) <= inner;
        // The widest keeps it whole, the narrowest cannot.
        if (width == 900) {
            ASSERT_TRUE(fits);
        }
        if (width == 90) {
            ASSERT_FALSE(fits);
        }
        TextFit::clearMisfits();
        strip->grab();
        std::vector<TextMisfit> cuts;
        for (const TextMisfit& misfit : TextFit::misfits())
            if (misfit.text == version) cuts.push_back(misfit);
        if (fits) {
            EXPECT_TRUE(cuts.empty());
            continue;
        }
        ASSERT_EQ(cuts.size(), 1u);
        EXPECT_EQ(cuts[0].cut, TextCut::tail);
        EXPECT_FALSE(cuts[0].isFault()) << cuts[0].shown.toStdString();
        EXPECT_TRUE(cuts[0].shown.startsWith(QStringLiteral("8:6."))) << cuts[0].shown.toStdString();
        EXPECT_TRUE(cuts[0].shown.endsWith(QChar(0x2026))) << cuts[0].shown.toStdString();
        EXPECT_LE(QFontMetricsF(cell->drawnValueFont()).horizontalAdvance(cuts[0].shown), inner);
    }
}

}  // namespace
}  // namespace versionWrapTest
}  // namespace vantry
