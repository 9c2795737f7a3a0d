// The review's first frame makes rows only where the page shows them: a
// long review's open cards below the fold have no rows until the user
// scrolls to them, and rows appear there when they do.
#include "CleanFindings.h"
#include "support/FakeCleanService.h"
#include "support/TestEnvironment.h"

#include "clean/views/CleanCardRowList.h"
#include "clean/views/CleanFindingRow.h"
#include "clean/views/CleanReviewView.h"
#include "clean/views/CleanSectionCard.h"
#include "clean/views/CleanSectionView.h"
#include "model/services/AppServices.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace cleanFirstFrameRowsTest {

void settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
}

// Eleven findings in every section but the purgeable space: every card long
// enough to fold to eight rows.
CleanScanSnapshot longReview() {
    CleanScanSnapshot snapshot;
    for (CleanTarget target : allCases<CleanTarget>()) {
        if (target == CleanTarget::purgeableSpace) continue;
        for (int index = 0; index < 11; ++index) {
            snapshot.findings.push_back(
                test::finding(target, "/h/" + std::string(rawValue(target)) + "/" + std::to_string(index)));
        }
    }
    return snapshot;
}

// Whether a row lies within the viewport or the rows kept around it.
bool nearTheViewport(const CleanFindingRow* row, const QWidget* viewport) {
    const int margin = CleanCardRowList::kOverscan * row->height() + row->height();
    const QPoint top = row->mapTo(viewport->window(), QPoint(0, 0));
    const QPoint viewTop = viewport->mapTo(viewport->window(), QPoint(0, 0));
    return top.y() + row->height() >= viewTop.y() - margin && top.y() <= viewTop.y() + viewport->height() + margin;
}

TEST(CleanFirstFrameRows, OnlyTheRowsOnScreenAreMade) {
    test::ensureApp();
    test::FakeCleanService fake;
    AppServices services;
    services.clean = &fake;
    fake.setSnapshot(longReview());
    auto page = std::make_unique<CleanSectionView>();
    KitEnvironment::setOverrides(page.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
    page->resize(1000, 700);
    page->show();
    settle();

    CleanReviewView* review = page->review();
    ASSERT_NE(review, nullptr);
    std::size_t shownRows = 0;
    for (const CleanReviewBand& band : fake.review().bands()) {
        for (const CleanReviewSection& section : band.sections) {
            const CleanSectionCard* card = review->card(section.id);
            if (card && card->rows()) shownRows += card->rows()->window().shown.size();
        }
    }
    const QWidget* viewport = page->scrollArea()->viewport();
    const auto made = page->findChildren<CleanFindingRow*>();
    ASSERT_GE(shownRows, 60u) << "the review should reach far below the fold";
    EXPECT_LT(3 * static_cast<std::size_t>(made.size()), shownRows) << "rows were made below the fold";
    EXPECT_FALSE(made.isEmpty());
    for (const CleanFindingRow* row : made) {
        if (row->isVisible()) {
            EXPECT_TRUE(nearTheViewport(row, viewport)) << row->finding().path;
        }
    }

    // Scrolled to the end, the last cards' rows are made there.
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    settle();
    int visibleAfter = 0;
    for (const CleanFindingRow* row : page->findChildren<CleanFindingRow*>()) {
        if (!row->isVisible()) continue;
        ++visibleAfter;
        EXPECT_TRUE(nearTheViewport(row, viewport)) << row->finding().path;
    }
    EXPECT_GT(visibleAfter, 0);
}

}  // namespace cleanFirstFrameRowsTest
}  // namespace vantry
