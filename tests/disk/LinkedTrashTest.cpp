#include "disk/DiskServiceFixture.h"

#include "clean/TrashDetector.h"
#include "disk/TrashEmptyReport.h"
#include "overview/BentoReadings.h"
#include "support/EntryExists.h"
#include "support/FileContents.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

namespace vantry {
namespace linkedTrashTest {
namespace {

namespace fs = std::filesystem;
using test::contentsOf;
using test::exists;

constexpr const char* kLinkedWords = "is a link to another folder";

// The documents a linked Trash would show: a file, and a folder shaped
// like a Trash (files/ and info/) for the Trash that is itself a link.
class LinkedTrashTest : public test::DiskServiceFixture {
protected:
    LinkedTrashTest() {
        folder.write("homes/ada/Documents/report.pdf", "report");
        folder.write("homes/ada/Documents/files/draft.txt", "draft");
        folder.write("homes/ada/Documents/info/draft.txt.trashinfo", "[Trash Info]\nPath=/x/draft.txt\n");
    }

    void expectDocumentsKept() {
        EXPECT_EQ(contentsOf(home + "/Documents/report.pdf"), "report");
        EXPECT_EQ(contentsOf(home + "/Documents/files/draft.txt"), "draft");
        EXPECT_TRUE(exists(home + "/Documents/info/draft.txt.trashinfo"));
    }

    // Only this home's Trash folders: the machine's own disks stay out.
    void onlyThisHomesTrash() {
        parts().trashFolders = [this] {
            std::vector<std::string> mine;
            for (const auto& each : DiskService::trashItemFolders(places)) {
                if (each.starts_with(home + "/")) mine.push_back(each);
            }
            return mine;
        };
        parts().emptyTrashFolder = nullptr;
        parts().measureTrash = nullptr;
    }
};

// A Trash whose files/, or whose own folder, is a link shows someone else's
// folder: emptying leaves it alone and says so, the look lists none of it,
// and the emptying of another Trash through the same call is not held back.
TEST_F(LinkedTrashTest, ATrashThatIsALinkIsNeitherEmptiedNorListed) {
    struct Case {
        const char* name;
        std::string link;    // made a link to ~/Documents
        std::string folder;  // handed to the emptying
    };
    const std::string trash = home + "/.local/share/Trash";
    const std::vector<Case> cases{
        {"files/ a link", trash + "/files", trash},
        {"files/ a link, named itself", trash + "/files", trash + "/files"},
        {"the Trash a link", trash, trash},
        {"a disk's .Trash-<uid>/files a link", home + "/disk/.Trash-1000/files", home + "/disk/.Trash-1000/files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(trash);
        fs::remove_all(home + "/disk");
        fs::create_directories(fs::path(c.link).parent_path());
        if (c.link != trash) fs::create_directories(trash + "/info");
        fs::create_directory_symlink(home + "/Documents", c.link);

        const auto context = DisposalFunnel::Context::forPlaces(places);
        const auto result = TrashCan::empty(c.folder, ScanScope{true}, context);
        EXPECT_EQ(result.linked, std::vector<std::string>{c.link});
        EXPECT_EQ(result.freedBytes, 0);
        EXPECT_TRUE(result.failed.empty());
        EXPECT_TRUE(result.went.empty());
        expectDocumentsKept();

        const auto report = TrashEmptyReport::of(result, TrashHelperPass{}, home);
        EXPECT_NE(report.text.find(kLinkedWords), std::string::npos) << report.text;
        EXPECT_EQ(report.freedBytes, 0);
    }
}

// A real Trash wherever it lies, ~/Documents/Trash too, gives up its own
// entries and nothing beside it.
TEST_F(LinkedTrashTest, ARealTrashInsideTheDocumentsGivesUpOnlyItsOwnEntries) {
    folder.write("homes/ada/Documents/Trash/files/old.txt", "old");
    folder.write("homes/ada/Documents/Trash/info/old.txt.trashinfo", "[Trash Info]\nPath=/x/old.txt\n");
    Places::Sources given;
    given.home = home;
    given.mountTableRoot = folder / "table";
    given.uid = ::getuid();
    given.xdgDataHome = home + "/Documents";
    const Places inDocuments(given);
    const auto result =
        TrashCan::empty(home + "/Documents/Trash", ScanScope{true}, DisposalFunnel::Context::forPlaces(inDocuments));
    EXPECT_TRUE(result.linked.empty());
    EXPECT_TRUE(result.failed.empty()) << (result.failed.empty() ? "" : result.failed.front());
    EXPECT_FALSE(exists(home + "/Documents/Trash/files/old.txt"));
    EXPECT_FALSE(exists(home + "/Documents/Trash/info/old.txt.trashinfo"));
    expectDocumentsKept();
}

// Through the service, as the Overview's card and the Disk page meet it:
// the figure counts nothing of the documents, the card says why in one
// sentence and offers no emptying, and the emptying's toast says the same.
TEST_F(LinkedTrashTest, TheCardAndTheToastSayWhyALinkedTrashIsLeftAlone) {
    fs::create_directories(home + "/.local/share/Trash/info");
    fs::create_directory_symlink(home + "/Documents", home + "/.local/share/Trash/files");
    onlyThisHomesTrash();
    auto& service = make();
    service.readBin();
    ASSERT_TRUE(waitFor([&] { return model.overview().trash().has_value(); }));
    const BenchFolder figure = *model.overview().trash();
    EXPECT_EQ(figure.bytes, 0);
    EXPECT_EQ(figure.itemCount, 0);
    EXPECT_NE(figure.leftAlone.find("~/.local/share/Trash/files"), std::string::npos) << figure.leftAlone;

    const auto card = BentoReadings::binCard(figure, false);
    ASSERT_TRUE(card.has_value());
    ASSERT_TRUE(card->content.has_value());
    const auto* content = card->content->as<ProposalContent>();
    ASSERT_NE(content, nullptr);
    EXPECT_NE(content->caption.value_or("").find(kLinkedWords), std::string::npos);
    EXPECT_FALSE(content->hero.has_value());
    EXPECT_FALSE(content->foot.has_value()) << "nothing to empty is offered";

    service.emptyTrash();
    ASSERT_TRUE(waitFor([&] { return !toasts.empty(); }));
    EXPECT_NE(toasts[0].text.find(kLinkedWords), std::string::npos) << toasts[0].text;
    expectDocumentsKept();
}

// The Clean look lists nothing a linked Trash shows.
TEST_F(LinkedTrashTest, TheCleanLookListsNothingALinkedTrashShows) {
    fs::create_directories(home + "/.local/share/Trash/info");
    fs::create_directory_symlink(home + "/Documents", home + "/.local/share/Trash/files");
    CleanScanContext context;
    context.homeDirectory = home;
    context.places = std::make_shared<const Places>(places);
    context.hasFullDiskAccess = false;
    const TrashDetector detector(CleanTarget::trash, [](const std::string&) { return std::vector<ExternalVolumeTrash>{}; });
    const auto findings = detector.detect(context, {});
    ASSERT_TRUE(findings.has_value());
    EXPECT_TRUE(findings->empty());
}

}  // namespace
}  // namespace linkedTrashTest
}  // namespace vantry
