// Emptying the Trash says what happened as the disk has it after: every
// name the disk can hold goes and is counted, an emptying whose items'
// data still has another name says what went and why no space came back,
// "already empty" is said only when nothing was there, and a disk's Trash
// that is a link is left alone with its reason.
#include "clean/CleanReviewLayout.h"
#include "clean/TrashDetector.h"
#include "disk/TrashEmptyReport.h"
#include "ui/ValueFormatting.h"
#include "files/ScanScope.h"
#include "platform/Places.h"
#include "platform/Trash.h"
#include "removal/DisposalFunnel.h"
#include "removal/TrashCan.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vantry {
namespace trashEmptyingTest {
namespace {

bool present(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool isEmpty(const std::string& folder) {
    std::error_code error;
    return std::filesystem::is_empty(folder, error) && !error;
}

struct TrashHome {
    test::TempFolder folder;
    std::string home = folder.mkdir("homes/ada");
    Places places{Places::Sources{home, folder.mkdir("root"), folder.mkdir("mounts"), "", "", "", "", ::getuid()}};
    std::string trash = home + "/.local/share/Trash";
    DisposalFunnel::Context context = DisposalFunnel::Context::forPlaces(places);

    void trashed(const std::string& name, const std::string& contents) {
        folder.write("homes/ada/.local/share/Trash/files/" + name, contents);
        folder.write("homes/ada/.local/share/Trash/info/" + name + ".trashinfo",
                     "[Trash Info]\nPath=/x/old\nDeletionDate=2020-01-01T00:00:00\n");
    }
};

const std::vector<std::string> kOddNames{"nl\nname", "tab\tname", "esc\x1b[31m", "bad\xff\xfe.txt"};

TEST(TrashEmptying, FourOddNamesAreCountedShownEscapedAndEmptiedWhole) {
    TrashHome fixture;
    for (const auto& name : kOddNames) fixture.trashed(name, "odd " + name);
    fixture.trashed("plain.txt", "plain");

    // The Clean look counts every item and shows each name as itself.
    CleanScanContext context;
    context.homeDirectory = fixture.home;
    context.places = std::make_shared<const Places>(fixture.places);
    context.hasFullDiskAccess = true;
    context.now = std::chrono::system_clock::now();
    TrashDetector detector(CleanTarget::trash, [](const std::string&) { return std::vector<ExternalVolumeTrash>{}; });
    const auto findings = detector.detect(context, {});
    ASSERT_TRUE(findings.has_value());
    EXPECT_EQ(findings->size(), 5u) << "the look dropped an odd name";
    std::vector<std::string> shown;
    for (const auto& finding : *findings) shown.push_back(CleanReviewLayout::rowName(finding));
    for (const char* escaped : {"nl\\u{A}name", "tab\\u{9}name", "esc\\u{1B}[31m", "bad\\xFF\\xFE.txt"}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), escaped), shown.end()) << escaped;
    }

    const auto result = TrashCan::empty(fixture.trash, ScanScope{true}, fixture.context);
    EXPECT_EQ(result.went.size(), 5u);
    EXPECT_TRUE(result.failed.empty() && result.refused.empty());
    EXPECT_TRUE(isEmpty(fixture.trash + "/files")) << "an item stayed";
    EXPECT_TRUE(isEmpty(fixture.trash + "/info")) << "an info file stayed";
    const auto report = TrashEmptyReport::of(result, {}, fixture.home);
    EXPECT_EQ(report.text, "Trash emptied \u2014 " + formatByteCount(result.freedBytes) + " reclaimed.");
    EXPECT_EQ(report.outcome.kind, OutcomeKind::done);
}

TEST(TrashEmptying, ItemsWhoseDataHasAnotherNameSayWhatWentAndWhyNoSpaceCameBack) {
    struct Case {
        const char* name;
        bool hardLinked;  // a second name of a document, else an empty file
        std::string said;
    };
    const std::vector<Case> cases{
        {"a document's second name", true,
         "Emptied the Trash \u2014 1 item went, but no space came back: what went still has another name on this "
         "disk, which keeps its data."},
        {"an empty file", false, "Emptied the Trash \u2014 1 item went, but no space came back: it held no data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrashHome fixture;
        const std::string document = fixture.folder.write("homes/ada/Documents/keep.pdf", std::string(40000, 'k'));
        if (c.hardLinked) {
            fixture.trashed("keep.pdf", "");
            ::unlink((fixture.trash + "/files/keep.pdf").c_str());
            ASSERT_EQ(::link(document.c_str(), (fixture.trash + "/files/keep.pdf").c_str()), 0);
        } else {
            fixture.trashed("keep.pdf", "");
        }
        const auto result = TrashCan::empty(fixture.trash, ScanScope{true}, fixture.context);
        EXPECT_EQ(result.went.size(), 1u);
        EXPECT_FALSE(present(fixture.trash + "/files/keep.pdf"));
        EXPECT_EQ(test::contentsOf(document), std::string(40000, 'k')) << "the document's own name lost it";
        const auto report = TrashEmptyReport::of(result, {}, fixture.home);
        EXPECT_EQ(report.text, c.said);
        EXPECT_EQ(report.outcome.kind, OutcomeKind::done) << "an emptying that took something is no nothing to do";
    }
    // "Already empty" only when nothing was there.
    TrashHome empty;
    empty.folder.mkdir("homes/ada/.local/share/Trash/files");
    empty.folder.mkdir("homes/ada/.local/share/Trash/info");
    const auto report = TrashEmptyReport::of(TrashCan::empty(empty.trash, ScanScope{true}, empty.context), {}, empty.home);
    EXPECT_EQ(report.text, "The Trash was already empty.");
    EXPECT_EQ(report.outcome.kind, OutcomeKind::nothingToDo);
}

TEST(TrashEmptying, ADisksTrashThatIsALinkIsLeftAloneAndSaidWithItsReason) {
    TrashHome fixture;
    const std::string uid = std::to_string(::getuid());
    const std::string disk = fixture.folder.mkdir("media/ada/USB");
    const std::string photo = fixture.folder.write("media/ada/USB/photos/files/2020.jpg", "a photo");
    fixture.folder.mkdir("media/ada/USB/photos/info");
    ASSERT_EQ(::symlink((disk + "/photos").c_str(), (disk + "/.Trash-" + uid).c_str()), 0);
    VolumeDescription volume;
    volume.mountPath = disk;
    volume.fileSystemType = "ext4";
    volume.label = "USB";
    const auto trashes = TrashDetector::externalVolumeTrashes(fixture.home, ::getuid(), {volume});
    ASSERT_EQ(trashes.size(), 1u);
    EXPECT_EQ(trashes.front().path, disk + "/.Trash-" + uid + "/files");

    TrashCan::Result all = TrashCan::empty(fixture.trash, ScanScope{true}, fixture.context);
    all.add(TrashCan::empty(trashes.front().path, ScanScope{true}, fixture.context));
    EXPECT_EQ(test::contentsOf(photo), "a photo") << "the photos went through the link";
    EXPECT_EQ(all.linked, std::vector<std::string>{disk + "/.Trash-" + uid});
    const auto report = TrashEmptyReport::of(all, {}, fixture.home);
    EXPECT_EQ(report.text, "The Trash at " + disk + "/.Trash-" + uid +
                               " is a link to another folder, so Vantry leaves it alone and counts nothing in it.");
}

}  // namespace
}  // namespace trashEmptyingTest
}  // namespace vantry
