// One judgement of the same files (decision 34): a cache folder holding
// letters the user wrote is said to hold them by the Leftovers inspector and
// by the Clean look alike, and the Clean look neither ticks it for the user
// nor deletes it for good: it goes to the Trash, the letters with it.
#include "clean/CleanDisposalOrder.h"
#include "clean/CleanSelection.h"
#include "clean/CleanWording.h"
#include "disk/services/DiskLeftovers.h"
#include "leftovers/views/LeftoversInspector.h"
#include "platform/Places.h"
#include "removal/DisposalFunnel.h"
#include "support/CleanFleetRun.h"
#include "support/FileContents.h"
#include "support/LeftoverLookParts.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitText.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace vantry {
namespace userFilesJudgedOnceTest {
namespace {

using namespace std::chrono;

struct CacheHome {
    test::TempFolder folder;
    std::string home = folder.mkdir("homes/ada");
    std::shared_ptr<const Places> places = std::make_shared<const Places>(
        Places::Sources{home, folder.mkdir("root"), folder.mkdir("mounts"), "", "", "", "", ::getuid()});
    std::string cache = home + "/.cache/com.example.oldnotes";

    CacheHome() {
        folder.write("homes/ada/.cache/com.example.oldnotes/letter.pdf", "%PDF-1.4 letter");
        folder.write("homes/ada/.cache/com.example.oldnotes/Notes.PDF", "%PDF-1.4 notes");
        folder.write("homes/ada/.cache/com.example.oldnotes/index.bin", std::string(8192, 'i'));
        folder.write("homes/ada/.cache/com.example.oldnotes/thumbs/a.png", "a thumbnail, one level down");
        test::dateTree(cache, days(400));
    }
};

TEST(UserFilesJudgedOnce, TheInspectorAndTheCleanLookSayItAndTheCleanTakesItToTheTrashUnticked) {
    test::ensureApp();
    CacheHome fixture;

    // The Leftovers look and its inspector.
    const DiskLeftoverParts parts = test::leftoverLookParts({"org.other.app"}, {"Other"});
    LeftoversPassInput input;
    input.places = fixture.places.get();
    input.fence = leftoverFence(*fixture.places);
    const auto scan = runLeftoversPass(input, parts, [](const LeftoverScanProgress&) {}, {});
    ASSERT_TRUE(scan);
    const auto item = std::find_if(scan->items.begin(), scan->items.end(),
                                   [&](const LeftoverItem& i) { return i.id == fixture.cache; });
    ASSERT_NE(item, scan->items.end()) << "the Leftovers look did not list the folder";
    LeftoversInspectorPanel panel(*item, std::vector<CleanInsideEntry>{}, 0, system_clock::now(),
                                  DisposalPreference::permanent, fixture.home, {});
    ASSERT_TRUE(panel.ownFilesWarning());
    const std::string inspectorSays = panel.ownFilesWarning()->text().toStdString();
    EXPECT_EQ(inspectorSays, "2 files you wrote are in here.");

    // The Clean look over the same home.
    const auto snapshot = test::scanStandardFleet(fixture.home, fixture.places);
    const auto finding = std::find_if(snapshot.findings.begin(), snapshot.findings.end(),
                                      [&](const CleanFinding& f) { return f.path == fixture.cache; });
    ASSERT_NE(finding, snapshot.findings.end()) << "the Clean look did not offer the folder";
    EXPECT_TRUE(findingReason(*finding).starts_with(inspectorSays)) << findingReason(*finding);
    EXPECT_FALSE(CleanSelection{}.isTicked(*finding)) << "ticked for the user";
    EXPECT_EQ(CleanDisposalOrder::forFinding(*finding).request.lane, CleanDisposal::trash);

    // Ticked and cleaned: the letters are in the Trash, not gone.
    const auto context = DisposalFunnel::Context::forPlaces(*fixture.places);
    const auto disposal = DisposalFunnel::dispose(CleanDisposalOrder::forFinding(*finding).request, context);
    EXPECT_TRUE(disposal.inTrash());
    EXPECT_EQ(test::contentsOf(fixture.home + "/.local/share/Trash/files/com.example.oldnotes/letter.pdf"),
              "%PDF-1.4 letter");
}

}  // namespace
}  // namespace userFilesJudgedOnceTest
}  // namespace vantry
