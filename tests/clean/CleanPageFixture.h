#pragma once

#include "CleanFindings.h"
#include "support/FakeCleanService.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"

#include "clean/views/CleanCardRowList.h"
#include "clean/views/CleanFindingRow.h"
#include "clean/views/CleanFooter.h"
#include "clean/views/CleanLookStage.h"
#include "clean/views/CleanReceiptCard.h"
#include "clean/views/CleanRevealHeader.h"
#include "clean/views/CleanReviewView.h"
#include "clean/views/RemovalRecordView.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/KitText.h"
#include "clean/views/CleanRowActions.h"
#include "clean/views/CleanSectionCard.h"
#include "clean/views/CleanSectionView.h"
#include "files/views/InlinePathName.h"
#include "model/services/AppServices.h"
#include "ui/views/Checkbox.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PageChromeBar.h"
#include "ui/views/RowActionIcons.h"
#include "ui/views/ScanLaunch.h"
#include "ui/views/ScanStage.h"
#include "ui/views/IconOverlayButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/WorkingReadouts.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/CapacityLegend.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// The Clean page over a fake clean service, shown.
namespace vantry::cleanPageFixture {

using enum CleanTarget;
using test::finding;
using Stage = CleanSectionView::Stage;

inline CleanScanSnapshot snapshotOf(std::vector<CleanFinding> findings) {
    CleanScanSnapshot snapshot;
    snapshot.findings = std::move(findings);
    return snapshot;
}

inline void settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
}

class CleanPageFixture : public ::testing::Test {
protected:
    CleanPageFixture() {
        test::ensureApp();
        services.clean = &fake;
    }

    // The page over the fake service, on screen.
    CleanSectionView& page(CleanPageContext context = {}) {
        if (!page_) {
            page_ = std::make_unique<CleanSectionView>(std::move(context));
            KitEnvironment::setOverrides(page_.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
            page_->resize(1000, 900);
            page_->show();
            settle();
        }
        return *page_;
    }

    CleanSectionCard& card(const std::string& sectionID) {
        CleanReviewView* review = page().review();
        EXPECT_NE(review, nullptr);
        CleanSectionCard* found = review ? review->card(sectionID) : nullptr;
        EXPECT_NE(found, nullptr) << sectionID;
        return *found;
    }

    CleanFindingRow* row(const std::string& sectionID, const std::string& path) {
        CleanSectionCard& shown = card(sectionID);
        if (!shown.rows()) return nullptr;
        for (const auto& [index, made] : shown.rows()->liveRows()) {
            if (made->finding().path == path) return made;
        }
        return nullptr;
    }

    test::FakeCleanService fake;
    AppServices services;
    std::unique_ptr<CleanSectionView> page_;
};

}  // namespace vantry::cleanPageFixture
