#pragma once

#include "DiskTestSupport.h"

#include "disk/VersionPageCounts.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBrowserStatusBar.h"
#include "disk/views/DiskOwnFilesTable.h"
#include "disk/views/DiskOwnFilesView.h"
#include "disk/views/DiskSectionView.h"
#include "disk/views/DiskSelectionInspector.h"
#include "model/services/AppServices.h"
#include "disk/views/DiskVersionParts.h"
#include "disk/views/DiskVersionsView.h"
#include "files/DiskFormat.h"
#include "files/PdfFixture.h"
#include "support/TestEnvironment.h"
#include "ui/views/ContentUnavailableView.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/PageChrome.h"
#include "ui/views/WorkingScreen.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include "files/views/QuickLookPreview.h"

#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

// The disk section's document pages over a recording disk service and a
// survey of a few documents, two of them copies.
namespace vantry::ownDocumentsFixture {

using test::candidate;

// The disk service calls these pages make, by name.
class RecordingDisk final : public DiskServicing {
public:
    std::vector<std::string> calls;

    void surveyDocuments(bool force) override { calls.push_back(force ? "survey force" : "survey"); }
    void stopDocumentSurvey() override { calls.push_back("stop"); }
    void deselectPathsWithoutVerdict(std::optional<DiskCategoryID> category) override {
        calls.push_back("review " + std::string(category ? rawValue(*category) : "all"));
    }
    void revealInFinder(const std::vector<std::string>& paths) override {
        for (const auto& path : paths) calls.push_back("reveal " + path);
    }

    void refreshVolumes() override {}
    void selectVolume(const DiskVolume&) override {}
    void dismissVolumePicker() override {}
    void startScan() override {}
    void stopScan() override {}
    void ejectVolume(const DiskVolume&) override {}
    void scanCategories() override {}
    void remeasureCategories() override {}
    void loadScanBook() override {}
    void saveScan(const Scan&) override {}
    void adjustScan(const UUID&, const ScanValue&, const std::optional<ScanValue>&) override {}
    void surveyScreenshots(bool) override {}
    void cancelScreenshotSurvey() override {}
    void selectNeverOpenedScreenshots() override {}
    void beginReview(const std::vector<std::string>&, std::optional<DiskCategoryID>) override {}
    void reviewAllSafe() override {}
    void reviewCategories(const std::vector<DiskCategoryID>&) override {}
    void reviewSystemData(std::optional<SystemDataItem>) override {}
    void reviewNeedsYou() override {}
    void keepOutOfOffer(const std::set<std::string>&) override {}
    void restoreSelectionBeforeReview(const std::set<std::string>&) override {}
    void cancelReview() override {}
    void setCacheQuietDays(int) override {}
    void deleteReviewed(const std::vector<std::string>&) override {}
    void stopDeleting() override {}
    void recordQuickLookVerdict(FileReviewWalk::Verdict) override {}
    void stepQuickLook(int) override {}
    void jumpQuickLook(const std::string&) override {}
    void undoQuickLookVerdict() override {}
    void closeQuickLook() override {}
    void reviewFromQuickLook() override {}
    void scanConfig() override {}
    void scanEnvironment() override {}
    void scanDeveloperTools() override {}
    void clearDotfileCache(const DotfileEntry&, const std::vector<std::string>&) override {}
    void copyToPasteboard(const std::string&) override {}
    void copySecretToPasteboard(const std::string&) override {}
    void emptyTrash() override {}
    void binTick() override {}
    void scanLeftovers() override {}
    void cancelLeftoverScan() override {}
    void keepLeftover(const LeftoverItem&) override {}
    void lookInsideLeftover(const LeftoverItem&) override {}
    void disposeLeftovers(const std::set<std::string>&) override {}
};

inline const std::string kDocs = "/h/Documents";

inline DiskVolume startupVolume() {
    DiskVolume made;
    made.id = "w";
    made.name = "Work";
    made.mountPath = "/";
    made.role = VolumeRole::startup;
    return made;
}

// Two drafts of a plan, two byte-identical receipts in one folder, and two loose files.
inline DocumentSurvey survey() {
    DocumentSurvey made;
    made.files = {candidate(kDocs + "/plan v1.pages", 100), candidate(kDocs + "/plan v2.pages", 300),
                  candidate(kDocs + "/receipt.pdf", 50),    candidate(kDocs + "/receipt copy.pdf", 50),
                  candidate(kDocs + "/notes.txt", 10),      candidate(kDocs + "/photo.png", 20)};
    made.digests = {{kDocs + "/receipt.pdf", "50-r"}, {kDocs + "/receipt copy.pdf", "50-r"}};
    made.duplicates = DocumentDuplicateSet::find(made.files, made.digests);
    return made;
}

class OwnDocumentsViewsFixture : public ::testing::Test {
protected:
    OwnDocumentsViewsFixture() {
        test::ensureApp();
        scan.setVolumes({startupVolume()});
        scan.setSelectedVolumeID("w");
    }

    std::unique_ptr<DiskOwnFilesView> ownFiles() {
        auto view = std::make_unique<DiskOwnFilesView>(
            scan, [this] { return &disk; }, [this](const DocumentDuplicateSet& family) { opened.push_back(family); });
        KitEnvironment::setOverrides(view.get(), EnvironmentOverrides{.reduceMotion = true});
        view->resize(1100, 700);
        return view;
    }

    std::unique_ptr<DiskVersionsView> versions(DocumentDuplicateSet family, bool reduceMotion = true) {
        auto view = std::make_unique<DiskVersionsView>(scan, [this] { return &disk; }, std::move(family));
        KitEnvironment::setOverrides(view.get(), EnvironmentOverrides{.reduceMotion = reduceMotion});
        view->resize(1100, 900);
        return view;
    }

    RecordingDisk disk;
    DiskScanState scan;
    std::vector<DocumentDuplicateSet> opened;
};

}  // namespace vantry::ownDocumentsFixture
