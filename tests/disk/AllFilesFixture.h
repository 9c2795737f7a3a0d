// The All Files page over three pooled files (an unopened image in
// Downloads, a note opened today there, a film opened two years ago), with
// a fake disk service that records what the page asks it to save and dial.
#pragma once

#include "DiskTestSupport.h"
#include "ScanPoolFixture.h"

#include "disk/services/DiskScanState.h"
#include "disk/views/DiskAllFilesView.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskScanRail.h"
#include "disk/views/DiskSearchTokens.h"
#include "disk/views/DiskSectionView.h"
#include "files/DiskFormat.h"
#include "model/AppDefaults.h"
#include "model/services/AppServices.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/ValueFormatting.h"
#include "ui/views/Checkbox.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContentUnavailableView.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/KitChoiceButton.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/PageChrome.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vantry::test {

// The fake service, keeping what the page asks to save and to dial.
struct RecordingDisk : test::FakeDiskService {
    using FakeDiskService::FakeDiskService;
    void saveScan(const Scan& scan) override { saved.push_back(scan); }
    void adjustScan(const UUID& scan, const ScanValue& value, const std::optional<ScanValue>& baseline) override {
        adjusted.push_back({scan, value, baseline});
    }
    struct Adjustment {
        UUID scan;
        ScanValue value;
        std::optional<ScanValue> baseline;
    };
    std::vector<Scan> saved;
    std::vector<Adjustment> adjusted;
};

inline FileCandidate aged(FileCandidate file, LastOpened lastOpened) {
    file.lastOpened = lastOpened;
    return file;
}

inline Scan savedScan(std::string name, std::vector<DiskCategoryID> places = {}) {
    return Scan{UUID::random(),
                std::move(name),
                std::move(places),
                {Criterion{UUID::random(), ScanAttribute::size, ScanComparator::over, ScanValue::bytes(1'000)}},
                ScanMatch::all,
                ScanOrigin::user};
}

class AllFilesFixture : public ::testing::Test {
protected:
    AllFilesFixture() : disk(calls) {
        test::ensureApp();
        AppDefaults::store().remove(DiskAllFilesView::kRailColumn.key);
        services.disk = &disk;
        const auto now = std::chrono::system_clock::now();
        scan.setEverything(shareCandidates(CandidateList{
            aged(candidate("/h/Downloads/old.iso", 900'000'000, DiskCategoryID::downloads), LastOpened::never()),
            aged(candidate("/h/Downloads/notes.txt", 4'000, DiskCategoryID::downloads), LastOpened::at(now - std::chrono::hours(2))),
            aged(candidate("/h/Movies/trip.mov", 600'000'000, DiskCategoryID::movies),
                 LastOpened::at(now - std::chrono::days(800))),
        }));
        scan.setSafeFiles(shareList<EvidencedFile>({}));
        scan.setNeedsYouFiles(shareList<ReviewFile>({}));
        scan.setLastScanned(now);
    }

    std::unique_ptr<DiskAllFilesView> page(DiskAllLens lens = DiskAllLens::everything,
                                           DiskAllFilesView::NewScanOpener opener = {}, bool reduceMotion = true) {
        auto made = std::make_unique<DiskAllFilesView>(scan, lens, std::function<void(const std::string&)>{}, opener);
        KitEnvironment::setOverrides(made.get(), EnvironmentOverrides{.reduceMotion = reduceMotion, .services = &services});
        made->resize(1100, 700);
        made->show();
        return made;
    }

    static bool composedSince(const DiskAllFilesView& view, int applied) {
        return QTest::qWaitFor([&] { return view.compositionsApplied() > applied; }, 60'000);
    }

    // The browser shows the bands of the last composition.
    static bool showsComposition(const DiskAllFilesView& view) {
        return QTest::qWaitFor(
            [&] {
                std::vector<std::string> shown, composed;
                for (const auto& section : view.browser()->ordered()) shown.push_back(section.id);
                for (const auto& section : view.composed().sections) composed.push_back(section.id);
                return view.browser()->hasResolved() && shown == composed;
            },
            60'000);
    }

    static std::vector<std::string> listed(const DiskAllFilesView& view) {
        std::vector<std::string> paths;
        for (const auto& file : view.composed().files()) paths.push_back(file.id());
        return paths;
    }

    std::vector<std::string> calls;
    RecordingDisk disk;
    AppServices services;
    DiskScanState scan;
    std::unique_ptr<QWidget> hostHolder = (test::ensureApp(), std::make_unique<QWidget>());
    QWidget& host = *hostHolder;
};

}  // namespace vantry::test
