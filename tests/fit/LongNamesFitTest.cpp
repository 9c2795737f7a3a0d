// The app screens at the window's least width with the long names users
// have (the gallery's computer holds them): the grid tile's footer of a twin
// entry wraps, the profile's title takes its two lines and cuts only the
// end of the second, the list row cuts its one line. Each is seen whole by
// the fit check, and putting back the layout that failed (or leaving the cut
// undeclared) makes the check name the text again.
#include "fit/ScreenFit.h"
#include "gallery/ScreenCatalog.h"
#include "app/views/DesktopDashboardView.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QApplication>
#include <QDir>
#include <QLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace vantry::fit {
namespace longNamesFitTest {
namespace {

const QString kTwinFooter = QStringLiteral("counted with UXTerm");
const QString kImageMagick = QStringLiteral("ImageMagick (color depth=q16)");
const QString kEightyLetters =
    QStringLiteral("Orrery Workbench for Planetary Motion, Eclipse Timing and Classroom Sky Charting");

struct Case {
    const char* screen;
    QString text;  // drawn on the screen, whole or cut where it may be
    double textScale;
    // Puts back what failed on the text's widget.
    std::function<void(KitText&)> plant;
    const char* fault;  // how the fit check names it then
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.screen; }

KitText* shownText(QWidget* page, const QString& text) {
    for (KitText* found : page->findChildren<KitText*>())
        if (found->text() == text && found->isVisible()) return found;
    return nullptr;
}

void settle() {
    for (int round = 0; round < 8; ++round) QApplication::processEvents();
}

// $VANTRY_SNAPSHOT_DIR/<name>.png when that is set, for people to look at.
void snapshot(QWidget* page, const QString& name) {
    const QByteArray folder = qgetenv("VANTRY_SNAPSHOT_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    page->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name + QStringLiteral(".png")));
}

const Screen& screenNamed(const char* name) {
    for (const Screen& screen : ScreenCatalog::screens())
        if (screen.name == QLatin1String(name)) return screen;
    throw std::runtime_error(std::string("no screen ") + name);
}

// The screen shown at its own size, then narrowed to the window's least
// width as a person narrows the window; `plant` runs on the text before.
std::unique_ptr<QWidget> narrowed(const Screen& screen, const QString& text,
                                  const std::function<void(KitText&)>& plant = {}) {
    std::unique_ptr<QWidget> page(ScreenCatalog::build(screen, ColorScheme::light));
    page->show();
    settle();
    if (plant) {
        KitText* found = shownText(page.get(), text);
        if (!found) return nullptr;
        plant(*found);
        settle();
    }
    const int width = DesktopDashboardView::kMinimumWidth;
    page->resize(width, std::max(page->height(), page->hasHeightForWidth() ? page->heightForWidth(width) : 0));
    settle();
    return page;
}

class LongNames : public ::testing::TestWithParam<Case> {};

TEST_P(LongNames, FitWholeAndFailAgainWhenPlanted) {
    test::ensureApp();
    const Case& c = GetParam();
    const EnvironmentOverrides before = KitEnvironment::shared().appOverrides();
    KitEnvironment::shared().setAppOverrides(EnvironmentOverrides{.textScale = c.textScale});
    const Screen& screen = screenNamed(c.screen);
    const QString size = c.textScale > 1 ? QStringLiteral("largest-text") : QStringLiteral("default-text");
    const QString name = QStringLiteral("%1-%2").arg(QLatin1String(c.screen), size);
    {
        const std::unique_ptr<QWidget> shown =
            shownScreen(screen, ColorScheme::light, DesktopDashboardView::kMinimumWidth);
        ASSERT_NE(shownText(shown.get(), c.text), nullptr) << c.text.toStdString() << " is not on " << c.screen;
        const QStringList mended = misfitsOf(shown.get());
        EXPECT_TRUE(mended.isEmpty()) << mended.join('\n').toStdString();
        snapshot(shown.get(), name + QStringLiteral("-mended"));

        const std::unique_ptr<QWidget> resized = narrowed(screen, c.text);
        const QStringList stillMended = misfitsOf(resized.get());
        EXPECT_TRUE(stillMended.isEmpty()) << "narrowed: " << stillMended.join('\n').toStdString();

        const std::unique_ptr<QWidget> planted = narrowed(screen, c.text, c.plant);
        ASSERT_NE(planted, nullptr);
        const QStringList faults = misfitsOf(planted.get());
        // A paragraph cut on its last line names what was left for that line.
        const QString ending = c.text.right(20);
        const bool named = std::any_of(faults.begin(), faults.end(), [&](const QString& fault) {
            return fault.contains(ending) && fault.contains(QLatin1String(c.fault));
        });
        EXPECT_TRUE(named) << "the check did not name " << c.text.toStdString() << " (" << c.fault << "):\n"
                           << faults.join('\n').toStdString();
        snapshot(planted.get(), name + QStringLiteral("-planted"));
    }
    KitEnvironment::shared().setAppOverrides(before);
}

// The header as it was: its row aligned as a whole, its text column without
// the stretch under it, so the row keeps the height of its one-line hint.
void alignHeaderRowAsAWhole(KitText& title) {
    QWidget* texts = title.parentWidget();
    QWidget* row = texts ? texts->parentWidget() : nullptr;
    ASSERT_TRUE(row && row->layout() && texts->layout());
    QLayout* column = texts->layout();
    ASSERT_NE(column->itemAt(column->count() - 1)->spacerItem(), nullptr) << "the column ends in no stretch";
    delete column->takeAt(column->count() - 1);
    row->layout()->setAlignment(Qt::AlignTop);
    row->layout()->invalidate();
}

// GNOME's Large Text setting, the largest the desktop offers.
constexpr double kLargest = 1.25;

INSTANTIATE_TEST_SUITE_P(
    AtLeastWidth, LongNames,
    ::testing::Values(
        // The tile's footer on one line, as it was (at the desktop's own text
        // size the footer fits a column of the least width).
        Case{"apps-grid", kTwinFooter, kLargest, [](KitText& footer) { footer.setWraps(false); },
             "where no cut is declared"},
        Case{"apps-selection", kTwinFooter, kLargest, [](KitText& footer) { footer.setWraps(false); },
             "where no cut is declared"},
        Case{"app-profile", kImageMagick, 1, alignHeaderRowAsAWhole, "is taller than its box"},
        Case{"app-profile", kImageMagick, kLargest, alignHeaderRowAsAWhole, "is taller than its box"},
        // The second line's cut left undeclared.
        Case{"app-profile-long-name", kEightyLetters, 1, [](KitText& title) { title.setCut(TextCut::none); },
             "where no cut is declared"},
        Case{"app-profile-long-name", kEightyLetters, kLargest, [](KitText& title) { title.setCut(TextCut::none); },
             "where no cut is declared"},
        // The one line of a row.
        Case{"apps", kEightyLetters, 1, [](KitText& name) { name.setCut(TextCut::none); }, "where no cut is declared"},
        Case{"updates", kEightyLetters, 1, [](KitText& name) { name.setCut(TextCut::none); },
             "where no cut is declared"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.screen;
        std::erase(name, '-');
        return name + (info.param.textScale > 1 ? "LargestText" : "DefaultText");
    });

}  // namespace
}  // namespace longNamesFitTest
}  // namespace vantry::fit
