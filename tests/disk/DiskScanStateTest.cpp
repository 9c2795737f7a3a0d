#include "disk/services/DiskScanState.h"
#include "disk/services/DocumentSurveyDriver.h"

#include "model/AppDefaults.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace diskScanStateTest {
namespace {

TEST(DiskScanStateTest, ASelectionThatChangesNothingNotifiesNobody) {
    DiskScanState state;
    QSignalSpy spy(&state, &DiskScanState::selectionChanged);
    state.setSelection(DiskSelection{{"/a", "/b"}, {}});
    EXPECT_EQ(spy.count(), 1);
    state.setSelection(DiskSelection{{"/b", "/a"}, {}});
    EXPECT_EQ(spy.count(), 1);
    state.setSelection(DiskSelection{{"/a", "/b"}, {"/b"}});
    EXPECT_EQ(spy.count(), 2);
}

TEST(DiskScanStateTest, TheBrowsePresentationIsKeptForTheNextLaunch) {
    auto& store = AppDefaults::store();
    store.remove(kDiskBrowseViewKey);
    {
        DiskScanState state;
        EXPECT_EQ(state.browseView(), DiskBrowseView::list);
        QSignalSpy spy(&state, &DiskScanState::browseViewChanged);
        state.setBrowseView(DiskBrowseView::columns);
        state.setBrowseView(DiskBrowseView::columns);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(store.object(kDiskBrowseViewKey), PropertyValue("columns"));
        // Even an unchanged set writes the choice back.
        store.set(kDiskBrowseViewKey, PropertyValue("icons"));
        state.setBrowseView(DiskBrowseView::columns);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(store.object(kDiskBrowseViewKey), PropertyValue("columns"));
        state.setBrowseView(DiskBrowseView::gallery);
    }
    DiskScanState later;
    EXPECT_EQ(later.browseView(), DiskBrowseView::gallery);
    store.remove(kDiskBrowseViewKey);
}

TEST(DiskScanStateTest, TheSelectedVolumeIsTheChosenOneOrTheStartupVolume) {
    DiskScanState state;
    EXPECT_EQ(state.selectedVolume(), std::nullopt);
    state.setVolumes({DiskVolume{"usb", "USB", "/media/usb", 0, 0, VolumeRole::removable},
                      DiskVolume{"root", "Root", "/", 0, 0, VolumeRole::startup}});
    EXPECT_EQ(state.selectedVolume()->id, "root");
    state.setSelectedVolumeID("usb");
    EXPECT_EQ(state.selectedVolume()->id, "usb");
    state.setSelectedVolumeID("gone");
    EXPECT_EQ(state.selectedVolume(), std::nullopt);
}

TEST(DiskScanStateTest, ASurveyOfTheStartupVolumeLandsInTheState) {
    test::ensureApp();
    test::TempFolder home;
    home.write("Documents/Thesis V1.docx", "one");
    home.write("Documents/Thesis V2.docx", "two");
    DiskScanState state;
    state.setVolumes({DiskVolume{"root", "Root", "/", 0, 0, VolumeRole::startup}});
    QSignalSpy progress(&state, &DiskScanState::documentSurveyProgressChanged);
    QSignalSpy documents(&state, &DiskScanState::documentsChanged);
    DocumentSurveyDriver driver({&state, [&] { return home / "Documents"; }});
    driver.surveyDocuments(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.documents().has_value(); }, 60'000));
    EXPECT_EQ(state.documents()->duplicates.size(), 1u);
    EXPECT_EQ(state.documentSurveyProgress(), std::nullopt);
    EXPECT_EQ(documents.count(), 1);
    EXPECT_GE(progress.count(), 2);  // shown, then gone
}

}  // namespace
}  // namespace diskScanStateTest
}  // namespace vantry
