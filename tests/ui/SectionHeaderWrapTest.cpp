// A section's subtitle takes the lines its width needs: the header grows
// and its rows start below it, at any width.
#include "KitTesting.h"

#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionItemFrame.h"
#include "ui/views/CollectionSectionHeader.h"
#include "ui/views/TextFit.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace sectionHeaderWrapTest {
namespace {

TEST(SectionHeaderWrap, ALongSubtitleGrowsTheHeaderAboveItsRows) {
    test::ensureApp();
    const QString subtitle = QStringLiteral(
        "Versions come from each app's real source. An app with no update feed stays here rather than be guessed at.");
    std::vector<QString> ids{QStringLiteral("one"), QStringLiteral("two")};
    const struct {
        int width;
        bool wraps;
    } cases[] = {{1400, false}, {420, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.width) + " px");
        CollectionBrowser browser;
        browser.resize(c.width, 400);
        browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
        CollectionItemViews<QString, QString> views;
        views.id = [](const QString& id) { return id; };
        views.rowLabel = [](const QString& id) { return id; };
        views.row = [](const QString& id) {
            auto* row = new QLabel(id);
            row->setFixedHeight(28);
            return row;
        };
        std::set<QString> selection;
        browser.setContent({{QStringLiteral("current"), QStringLiteral("Up to date \u00B7 2"), subtitle, ids}},
                           CollectionLayout::list, false, Binding<std::set<QString>>::to(selection), views);
        QCoreApplication::processEvents();
        const QList<CollectionSectionHeader*> headers = browser.liveHeaders();
        ASSERT_EQ(headers.size(), 1);
        CollectionSectionHeader* header = headers.front();
        EXPECT_GE(header->height(), header->heightForWidth(header->width()));
        const int oneLine = header->heightForWidth(4000);
        if (c.wraps) EXPECT_GT(header->height(), oneLine);
        else EXPECT_EQ(header->height(), oneLine);
        CollectionItemFrame* first = browser.itemFrame(ids.front());
        ASSERT_TRUE(first);
        EXPECT_GE(first->mapTo(&browser, QPoint()).y(), header->mapTo(&browser, QPoint(0, header->height())).y());
        TextFit::clearMisfits();
        header->grab();
        for (const TextMisfit& misfit : TextFit::misfits()) EXPECT_FALSE(misfit.isFault()) << misfit.text.toStdString();
    }
}

}  // namespace
}  // namespace sectionHeaderWrapTest
}  // namespace vantry
