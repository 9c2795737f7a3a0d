// Texts whose pages declare no cut are drawn whole in the least room they
// get: a package's version on an up-to-date tile, the All Files questions
// as tokens in the search field.
// Each is measured with the font it is drawn in, against the string the
// fixture gave it, never against what the view says it drew.
#include "apps/AppsPagesFixture.h"
#include "disk/views/DiskSearchTokens.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/TextFit.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry::fit {
namespace wholeLabelsTest {
namespace {

// The desktop's default text size and its largest (GNOME's Large Text).
constexpr double kTextScales[] = {1.0, 1.25};

// Every cut the record holds against `widget` once `root` is painted, a
// declared one too: the text drawn short of the whole string, or its box
// cut by what holds it.
std::string cutsOf(QWidget* root, const QWidget* widget) {
    TextFit::clearMisfits();
    root->grab();
    std::string cuts;
    for (const TextMisfit& misfit : TextFit::misfits())
        if (misfit.widget == widget) cuts += "drawn as \"" + misfit.shown.toStdString() + "\"\n";
    for (const TextMisfit& misfit : TextFit::survey(root, false))
        if (misfit.widget == widget) cuts += misfit.sentence().toStdString() + "\n";
    return cuts;
}

struct TextScale {
    explicit TextScale(double scale) : before(KitEnvironment::shared().appOverrides()) {
        KitEnvironment::shared().setAppOverrides(EnvironmentOverrides{.textScale = scale});
    }
    ~TextScale() { KitEnvironment::shared().setAppOverrides(before); }
    EnvironmentOverrides before;
};

// A Debian package's version, longer than any tile is wide.
const std::string kVersion = "8:6.9.11.60+dfsg-1.6+deb12u17";

TEST(WholeLabels, AnUpToDateTileShowsItsWholeVersionOnAsManyLinesAsItNeeds) {
    for (const double scale : kTextScales) {
        SCOPED_TRACE("text scale " + std::to_string(scale));
        const TextScale text(scale);
        appspagestest::Harness h;
        InstalledApp magick = appspagestest::app("ImageMagick", 12'000'000);
        magick.version = kVersion;
        magick.developer.clear();
        h.apps.setInstalled({magick});
        h.apps.updatesWaiting().setSystemUpdates({});
        h.apps.setUpdates({});
        // The detail column of the window at its least width.
        auto page = h.show(std::make_unique<UpdatesListView>(h.apps), {640, 640});
        // The layout is kept for the next page: the one chosen before comes back after.
        const CollectionLayout chosen = UninstallListView::storedLayout(UpdatesListView::kLayoutKey);
        page->setLayout(CollectionLayout::grid);
        const auto restore = qScopeGuard([&] { page->setLayout(chosen); });
        QTRY_VERIFY_WITH_TIMEOUT(page->browser()->itemFrame(QString::fromStdString(magick.id)), 5000);
        QWidget* tile = page->browser()->itemFrame(QString::fromStdString(magick.id));
        QTest::qWait(50);
        auto* version = tile->findChild<KitText*>(QStringLiteral("tileVersion"));
        ASSERT_TRUE(version);
        ASSERT_TRUE(version->isVisible());
        EXPECT_EQ(cutsOf(page.get(), version), "");
        const QFontMetrics metrics(version->drawnFont());
        const QString whole = QString::fromStdString(kVersion);
        // Narrower than its text, so it must take lines, and have the height for them.
        ASSERT_LT(version->width(), metrics.horizontalAdvance(whole));
        const QRect needs = metrics.boundingRect(QRect(0, 0, version->width(), 10'000),
                                                 Qt::TextWordWrap | Qt::TextWrapAnywhere, whole);
        EXPECT_LE(needs.height(), version->height() + 1) << version->height() << " px for " << needs.height();
        EXPECT_LE(version->geometry().right(), tile->width());
    }
}

// An update's tile at the window's least width keeps both versions: whole
// (on as many lines as they need), or cut in the middle of the Debian
// revision only, the epoch and the upstream version kept; never dropped or
// clipped by the tile. With a package's tile beside it in the grid.
TEST(WholeLabels, AnUpdateTileKeepsItsVersions) {
    const std::string current = "2:1.2.3~rc1+really1.2.2-0ubuntu1~22.04.1";
    const std::string latest = "2:1.2.3~rc1+really1.2.2-0ubuntu1~22.04.2";
    const std::string kept = "2:1.2.3~rc1+really1.2.2-";
    for (const double scale : kTextScales) {
        SCOPED_TRACE("text scale " + std::to_string(scale));
        const TextScale text(scale);
        appspagestest::Harness h;
        h.apps.setInstalled({appspagestest::app("Tool", 12'000'000)});
        h.apps.updatesWaiting().setSystemUpdates({PendingUpdate{"libfixture", "1.1-1", "apt:libfixture", true, 1'000'000, "1.0-1"}});
        AppUpdate update = appspagestest::pending("Tool", true);
        update.current = current;
        update.latest = latest;
        h.apps.setUpdates({update});
        auto page = h.show(std::make_unique<UpdatesListView>(h.apps), {700, 640});
        const CollectionLayout chosen = UninstallListView::storedLayout(UpdatesListView::kLayoutKey);
        page->setLayout(CollectionLayout::grid);
        const auto restore = qScopeGuard([&] { page->setLayout(chosen); });
        QTRY_VERIFY_WITH_TIMEOUT(page->browser()->itemFrame(QString::fromStdString(update.id)), 5000);
        QWidget* tile = page->browser()->itemFrame(QString::fromStdString(update.id));
        QTest::qWait(50);
        for (const auto& [name, whole] : {std::pair{"current", current}, std::pair{"latest", latest}}) {
            SCOPED_TRACE(name);
            auto* version = tile->findChild<KitText*>(QString::fromLatin1(name));
            ASSERT_TRUE(version);
            ASSERT_TRUE(version->isVisibleTo(tile));
            const QString shown = version->shownText();
            const QString full = QString::fromStdString(whole);
            if (shown != full) {
                // Cut in the revision's middle: its start and its end kept around the ellipsis.
                EXPECT_TRUE(shown.startsWith(QString::fromStdString(kept))) << shown.toStdString();
                EXPECT_EQ(shown.count(QChar(0x2026)), 1) << shown.toStdString();
                const QString tail = shown.section(QChar(0x2026), 1);
                EXPECT_FALSE(tail.isEmpty()) << shown.toStdString();
                EXPECT_TRUE(full.endsWith(tail)) << shown.toStdString();
            }
            // Drawn inside the tile, with the height its lines need at its width.
            EXPECT_EQ(cutsOf(page.get(), version), "");
            const QFontMetrics metrics(version->drawnFont());
            const QRect inTile(version->mapTo(tile, QPoint(0, 0)), version->size());
            EXPECT_GE(inTile.left(), 0);
            EXPECT_LE(inTile.right(), tile->width());
            EXPECT_LE(inTile.bottom(), tile->height());
            const QRect needs = metrics.boundingRect(QRect(0, 0, version->width(), 10'000),
                                                     Qt::TextWordWrap | Qt::TextWrapAnywhere, shown);
            EXPECT_LE(needs.height(), version->height() + 1) << version->height() << " px for " << needs.height();
        }
    }
}

TEST(WholeLabels, TheSearchFieldGrowsWithItsTokensAndCutsNone) {
    const std::vector<std::string> names{"Never opened", "Last opened over a year ago"};
    for (const double scale : kTextScales) {
        SCOPED_TRACE("text scale " + std::to_string(scale));
        const TextScale text(scale);
        test::ensureApp();
        // A toolbar's trailing end with room to give.
        QWidget bar;
        auto* row = new QHBoxLayout(&bar);
        row->addStretch(1);
        auto* field = new DiskSearchTokens(QStringLiteral("Search this list"), {}, {});
        row->addWidget(field);
        bar.resize(900, 40);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        const int alone = field->width();
        std::vector<DiskSearchTokens::Token> tokens;
        for (const std::string& name : names) tokens.emplace_back(UUID::random(), name);
        field->setTokens(tokens);
        QTest::qWait(20);
        const QList<QWidget*> views = field->tokenViews();
        ASSERT_EQ(views.size(), static_cast<int>(names.size()));
        for (int index = 0; index < views.size(); ++index) {
            auto* token = qobject_cast<QLabel*>(views[index]);
            ASSERT_TRUE(token);
            const QString whole = QString::fromStdString(names[static_cast<std::size_t>(index)]);
            EXPECT_EQ(token->text(), whole);
            EXPECT_GE(token->contentsRect().width(), QFontMetrics(token->font()).horizontalAdvance(whole))
                << whole.toStdString();
            EXPECT_EQ(cutsOf(&bar, token), "");
        }
        EXPECT_GT(field->width(), alone) << "the field kept its width and squeezed its tokens";
        EXPECT_GE(field->field()->width(), DiskSearchTokens::kLeastTextWidth);
    }
}

}  // namespace
}  // namespace wholeLabelsTest
}  // namespace vantry::fit
