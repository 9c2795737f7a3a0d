#pragma once

// The Disk home over a fake disk service, with the volumes, files and ledgers
// its tests show.
#include "DiskViewFixture.h"

#include "clean/views/RemovalRecordView.h"
#include "disk/DiskHomeReadout.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskAllFilesView.h"
#include "disk/views/DiskCategoryBrowser.h"
#include "disk/views/DiskCategoryIcon.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileList.h"
#include "disk/views/DiskFolderView.h"
#include "disk/views/DiskDecisionPilesView.h"
#include "disk/views/DiskHomeTiles.h"
#include "disk/views/DiskHomeView.h"
#include "disk/views/DiskRemovalViews.h"
#include "disk/views/DiskRescue.h"
#include "disk/views/DiskSectionView.h"
#include "disk/views/DiskSegmentBars.h"
#include "disk/views/DiskSystemDataView.h"
#include "model/services/AppServices.h"
#include "platform/PropertyList.h"
#include "platform/SystemRoot.h"
#include "ui/views/ArtworkLookups.h"
#include "support/FakeDiskService.h"
#include "ui/views/OutlineButton.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/NavigationHistory.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/HeroReadout.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/NavigationHistoryKey.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PrimaryPillButton.h"

#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "disk/views/DiskGroupHeader.h"

#include <map>

namespace vantry::diskhometest {

using namespace std::chrono_literals;

constexpr std::int64_t GB = 1'000'000'000;

// Pending events handled and replaced content gone.
inline void settle() {
    for (int round = 0; round < 4; ++round) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A text anywhere under `root`, shown or not.
inline bool holdsText(const QWidget* root, const QString& text) {
    for (const KitText* found : root->findChildren<KitText*>())
        if (found->text() == text) return true;
    return false;
}

inline DiskVolume volume(std::string id, std::string name, VolumeRole role) {
    DiskVolume made;
    made.id = std::move(id);
    made.name = std::move(name);
    made.mountPath = role == VolumeRole::startup ? "/" : "/media/" + made.id;
    made.role = role;
    made.capacityBytes = 500 * GB;
    made.availableBytes = 200 * GB;
    return made;
}

inline FileCandidate candidate(std::string path, std::int64_t bytes, DiskCategoryID category) {
    FileCandidate file;
    file.path = std::move(path);
    file.bytes = bytes;
    file.category = category;
    return file;
}

inline EvidencedFile safe(std::string path, std::int64_t bytes, DiskCategoryID category, EvidenceKind evidence) {
    EvidencedFile file;
    file.candidate = candidate(std::move(path), bytes, category);
    file.evidence = evidence;
    return file;
}

inline ReviewFile needsYou(std::string path, std::int64_t bytes) {
    ReviewFile file;
    file.candidate = candidate(std::move(path), bytes, DiskCategoryID::documents);
    return file;
}

inline DiskLedger ledger(std::int64_t capacity, std::int64_t free) {
    DiskLedger made;
    made.capacityBytes = capacity;
    made.freeSpace.importantUsageBytes = free;
    made.freeSpace.posixBytes = free;
    made.categories = {{DiskCategoryID::downloads, 40 * GB, 6 * GB, 300},
                       {DiskCategoryID::documents, 30 * GB, 0, 900},
                       {DiskCategoryID::movies, 20 * GB, 0, 12},
                       {DiskCategoryID::apps, 10 * GB, 0, 40}};
    return made;
}

class DiskHomeFixture : public test::DiskViewFixture {
protected:
    DiskHomeFixture() {
        scan.setVolumes({volume("w", "Work", VolumeRole::startup), volume("x", "Travel", VolumeRole::external)});
    }

    // A finished scan of a comfortable 500 GB disk: offered downloads, one
    // document only here, and undecided movies and documents.
    void finishScan(std::int64_t free = 200 * GB) {
        scan.setLedger(ledger(500 * GB, free));
        scan.setSafeFiles(shareList<EvidencedFile>({
            safe("/h/Downloads/a.dmg", 4 * GB, DiskCategoryID::downloads, EvidenceKind::alreadyInstalled),
            safe("/h/Downloads/b.zip", 2 * GB, DiskCategoryID::downloads, EvidenceKind::inTrash),
        }));
        scan.setNeedsYouFiles(shareList<ReviewFile>({needsYou("/h/Documents/thesis.pdf", 3 * GB)}));
        scan.setEverything(shareCandidates(CandidateList{
            candidate("/h/Downloads/a.dmg", 4 * GB, DiskCategoryID::downloads),
            candidate("/h/Downloads/b.zip", 2 * GB, DiskCategoryID::downloads),
            candidate("/h/Documents/thesis.pdf", 3 * GB, DiskCategoryID::documents),
            candidate("/h/Movies/trip.mov", 9 * GB, DiskCategoryID::movies),
            candidate("/h/Movies/cut.mov", 5 * GB, DiskCategoryID::movies),
            candidate("/h/Documents/notes.txt", 1 * GB, DiskCategoryID::documents),
            candidate("/Applications/Big.app", 8 * GB, DiskCategoryID::apps),
        }));
        scan.setLastScanned(std::chrono::system_clock::now());
        scan.setPhase(DiskScanState::Phase::ready());
    }

    // A clean of 3 GB forty days ago, which opens the door to what was deleted.
    void cleanedWeeksAgo() {
        CleanRecord record;
        record.finishedAt = std::chrono::system_clock::now() - 40 * 24h;
        record.bytesRemoved = 3 * GB;
        scan.setHistory(CleanHistory{{record}});
    }

    template <typename View>
    View& show(std::unique_ptr<View>& view) {
        present(*view, {1100, 900}, true);
        settle();
        return *view;
    }
};

}  // namespace vantry::diskhometest
