#include "support/EntryExists.h"
#include "support/TestEnvironment.h"

#include "platform/Trash.h"
#include "removal/DisposalFunnel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vantry {
namespace trashInfoTest {
namespace {

using test::exists;

TEST(TrashInfoTest, TheInfoFileOfAnItemDirectlyInATrash) {
    test::TempFolder temp;
    temp.mkdir("home/.local/share/Trash/files");
    temp.mkdir("home/.local/share/Trash/info");
    temp.mkdir("usb/.Trash-1000/files");
    temp.mkdir("usb/.Trash-1000/info");
    temp.mkdir("disk/.Trash/1000/files");
    temp.mkdir("disk/.Trash/1000/info");
    temp.mkdir("Projects/Bin/files");
    temp.mkdir("Projects/Bin/info");
    temp.mkdir("noinfo/Trash/files");
    temp.symlink("linked/Trash/info", temp / "home/.local/share/Trash/info");
    temp.mkdir("linked/Trash/files");

    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"home/.local/share/Trash/files/report.pdf", "home/.local/share/Trash/info/report.pdf.trashinfo"},
        {"usb/.Trash-1000/files/song.mp3", "usb/.Trash-1000/info/song.mp3.trashinfo"},
        {"disk/.Trash/1000/files/a", "disk/.Trash/1000/info/a.trashinfo"},
        {"home/.local/share/Trash/files/photos/a.jpg", std::nullopt},  // inside an item
        {"home/.local/share/Trash/info/report.pdf.trashinfo", std::nullopt},
        {"Projects/Bin/files/a", std::nullopt},   // not named as a Trash
        {"noinfo/Trash/files/a", std::nullopt},   // no info folder
        {"linked/Trash/files/a", std::nullopt},   // info is a link
    };
    for (const auto& [item, info] : cases) {
        auto expected = info ? std::optional(temp / *info) : std::nullopt;
        EXPECT_EQ(Trash::infoFileOf(temp / item), expected) << item;
    }
    EXPECT_EQ(Trash::infoFileOf("/.Trash-1000/files/x"), std::nullopt);  // no info folder at the top here
}

TEST(TrashInfoTest, AnItemRemovedThroughTheFunnelTakesItsInfoFile) {
    test::TempFolder temp;
    const std::string trash = temp.mkdir("home/.local/share/Trash");
    temp.write("home/.local/share/Trash/files/a.bin", std::string(5000, 'a'));
    temp.write("home/.local/share/Trash/files/folder/inside.txt", "x");
    temp.write("home/.local/share/Trash/info/a.bin.trashinfo", "[Trash Info]\n");
    temp.write("home/.local/share/Trash/info/folder.trashinfo", "[Trash Info]\n");
    temp.write("home/.local/share/Trash/info/other.trashinfo", "[Trash Info]\n");
    temp.mkdir("home/.local/share/Trash/info/odd.trashinfo");
    temp.write("home/.local/share/Trash/files/odd", "o");

    Places::Sources sources;
    sources.home = temp / "home";
    sources.systemRoot = temp.mkdir("root");
    sources.uid = ::getuid();
    const Places places(sources);
    const auto context = DisposalFunnel::Context::forPlaces(places);
    auto remove = [&](const std::string& path) {
        DisposalFunnel::Request request;
        request.path = path;
        request.lane = CleanDisposal::permanent;
        return DisposalFunnel::dispose(request, context);
    };
    EXPECT_TRUE(remove(trash + "/files/a.bin").removed());
    EXPECT_FALSE(exists(trash + "/info/a.bin.trashinfo"));
    EXPECT_TRUE(remove(trash + "/files/folder/inside.txt").removed());
    EXPECT_TRUE(exists(trash + "/info/folder.trashinfo")) << "only the item's own info file goes";
    EXPECT_TRUE(remove(trash + "/files/folder").removed());
    EXPECT_FALSE(exists(trash + "/info/folder.trashinfo"));
    // An item already gone leaves no stale entry behind either.
    EXPECT_TRUE(std::holds_alternative<DisposalFunnel::AlreadyGone>(remove(trash + "/files/other").outcome));
    EXPECT_FALSE(exists(trash + "/info/other.trashinfo"));
    // Something that is not a file where the info should be is left alone.
    EXPECT_TRUE(remove(trash + "/files/odd").removed());
    EXPECT_TRUE(exists(trash + "/info/odd.trashinfo"));
}

}  // namespace
}  // namespace trashInfoTest
}  // namespace vantry
