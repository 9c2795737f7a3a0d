/*
 * Forks a child that rewrites one file in an endless loop, kills it with SIGKILL after a random
 * delay, and repeats this 200 times in the same temporary folder. A further process then loads the
 * file once, and the test expects whole contents and no temporary files beside it. Each row of the
 * table supplies one kind of writer through its callbacks, so a single test body serves them all.
 * Nothing but the folder on disk links the writes, the kills and the final load.
 */
#include "daemon/FanHandBackRecord.h"
#include "platform/AppLoginItem.h"
#include "platform/AutostartSwitch.h"
#include "platform/DesktopApplications.h"
#include "platform/PropertyList.h"
#include "platform/StoreFile.h"
#include "support/TestEnvironment.h"
#include "support/InChild.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vantry {
namespace killedWritesTest {
namespace {

using test::TempFolder;

// Contents large enough that a write takes a while, and whose every copy
// says whether it is whole.
std::string padding() { return std::string(32 * 1024, 'v'); }

// Both the user's and the system's configuration folders lie inside the temporary folder, so
// registering or switching an entry leaves the real account's autostart alone.
DesktopApplications::Folders foldersIn(const TempFolder& home) {
    DesktopApplications::Folders folders;
    folders.configHome = home / "config";
    folders.configDirs = {home / "etc-xdg"};
    return folders;
}

// One kind of writer: what it writes in a loop, the file it writes, and its
// next load in a process of its own, true when that finds the file whole.
struct Writer {
    const char* name;
    // Must name the same path that `write` uses, since the search for leftovers looks in this
    // file's folder for names built from its own.
    std::string file;  // relative to the folder
    // May be null: the test calls it only when set, once, before the first write.
    std::function<void(TempFolder&)> prepare;
    // The number is the round: 0 for the parent's first write, then 1 upwards, starting again at 1
    // in each child.
    std::function<void(const TempFolder&, int)> write;
    std::function<bool(const TempFolder&)> loadWhole;
};

// GoogleTest finds this by its name and argument type, and so prints the writer's name in place of
// the object's raw bytes.
void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

bool wholeJson(const std::optional<std::string>& text) {
    if (!text) return false;
    // With exceptions turned off, text cut short parses to a discarded value, which is not an
    // object, so the result is false and nothing is thrown.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    return json.is_object() && json.value("pad", std::string()) == padding();
}

// Every callback builds its objects anew from the folder, so no state in memory can hide what a
// kill left on disk.
const Writer kWriters[] = {
    {"store", "store.json", nullptr,
     [](const TempFolder& home, int i) {
         StoreFile(home / "store.json", Log("tests")).write(nlohmann::json{{"i", i}, {"pad", padding()}}.dump());
     },
     [](const TempFolder& home) { return wholeJson(StoreFile(home / "store.json", Log("tests")).load()); }},
    {"property list", "list.plist", nullptr,
     [](const TempFolder& home, int i) {
         writePropertyListFile(home / "list.plist",
                               PropertyValue(PropertyValue::Dictionary{{"i", PropertyValue(i)},
                                                                       {"pad", PropertyValue(padding())}}));
     },
     // Its loads are reads of any list, another app's too: it removes its
     // leftovers where it writes, so its next use is a write.
     [](const TempFolder& home) {
         auto before = readPropertyListFile(home / "list.plist");
         if (!before || !before->isDictionary()) return false;
         writePropertyListFile(home / "list.plist", *before);
         auto after = readPropertyListFile(home / "list.plist");
         if (!after || !after->isDictionary()) return false;
         const auto& values = *after->asDictionary();
         auto pad = values.find("pad");
         return pad != values.end() && pad->second == PropertyValue(padding());
     }},
    {"fan hand-back record", "fan-record", nullptr,
     [](const TempFolder& home, int i) {
         daemon::FanHandBackRecord record(home / "fan-record");
         // Each round replaces the list with one fan whose path holds its number, so exactly one
         // fan is expected whichever round came last.
         record.replace({{"/sys/devices/platform/nct6775." + std::to_string(i) + "/" + padding().substr(0, 2048), 1,
                          "pwm1_enable", "5", "1"}});
     },
     [](const TempFolder& home) { return daemon::FanHandBackRecord(home / "fan-record").fans().size() == 1; }},
    {"login item", "config/autostart/com.dunmarrow.vantry.desktop", nullptr,
     [](const TempFolder& home, int i) {
         AutostartLoginItem(foldersIn(home), "/opt/vantry/bin/vantry-" + std::to_string(i)).registerItem();
     },
     [](const TempFolder& home) {
         AutostartLoginItem item(foldersIn(home), "/opt/vantry/bin/vantry");
         auto entry = DesktopApplications::readEntry(item.path(), "com.dunmarrow.vantry.desktop", "");
         // Any round may have written last, so only the part of the command before the number is
         // compared.
         return item.status() == AppLoginItem::Status::enabled && entry &&
                entry->exec.starts_with("/opt/vantry/bin/vantry-");
     }},
    {"autostart switch", "config/autostart/tracker.desktop",
     [](TempFolder& home) {
         home.write("etc-xdg/autostart/tracker.desktop",
                    "[Desktop Entry]\nType=Application\nName=Tracker\nExec=tracker\nComment=" + padding() + "\n");
     },
     [](const TempFolder& home, int i) {
         // Odd rounds enable and even ones disable: round 0 switches off, 1 on, 2 off, so
         // successive writes ask for opposite states.
         AutostartSwitch::setEnabled(foldersIn(home), home / "etc-xdg/autostart/tracker.desktop", i % 2 == 1);
     },
     // Its load is the next switch, which reads the user's copy first.
     [](const TempFolder& home) {
         if (!AutostartSwitch::setEnabled(foldersIn(home), home / "etc-xdg/autostart/tracker.desktop", false)) {
             return false;
         }
         auto entry = DesktopApplications::readEntry(home / "config/autostart/tracker.desktop", "tracker.desktop", "");
         return entry && entry->name == "Tracker";
     }},
};

// The temporary files beside `file`: dot, its name, dot, six characters.
std::vector<std::string> leftoversOf(const std::string& file) {
    std::vector<std::string> found;
    const std::filesystem::path path(file);
    std::error_code error;
    // With an error code passed, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // For store.json the prefix is ".store.json.", which the file itself does not match.
        if (name.starts_with("." + path.filename().string() + ".")) found.push_back(name);
    }
    return found;
}

class KilledWritesTest : public ::testing::TestWithParam<Writer> {};

TEST_P(KilledWritesTest, AWriterKilledAtRandomMomentsLeavesNothingAfterItsNextLoad) {
    const Writer& writer = GetParam();
    TempFolder home;
    if (writer.prepare) writer.prepare(home);
    writer.write(home, 0);  // a whole file to start from
    const unsigned seed = std::random_device()();
    // A failure prints the seed, which gives the same delays again, though scheduling still shifts
    // where each kill lands.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 4000);  // microseconds into its writes

    for (int kill = 0; kill < 200; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // Told once it runs, then writes until it is killed.
            const char byte = 1;
            // `_exit` skips the exit handlers the child inherited from the test program.
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            for (int i = 1;; ++i) writer.write(home, i);
        }
        ::close(ready[1]);
        char byte = 0;
        // Waits until the child is running, so the delay does not cover the fork. The parent has
        // closed its own writing end, so a child that dies early gives end of file here, not a
        // hang.
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        // Waiting reaps the child and makes sure it is gone before the next round's writer touches
        // the same file.
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    }
    const auto left = leftoversOf(home / writer.file);
    // Recorded but not checked, since how many leftovers the kills produce depends on timing.
    RecordProperty("leftovers_before_the_load", static_cast<int>(left.size()));

    // The load comes at once, as a helper restarted right away loads.
    EXPECT_EQ(test::inChild([&] { return writer.loadWhole(home) ? 0 : 1; }), 0) << "the file did not load whole";
    // Comparing with an empty list makes a failure print the names that stayed behind.
    EXPECT_EQ(leftoversOf(home / writer.file), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, KilledWritesTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             std::string name;
                             // Test names may not hold spaces or hyphens, so "fan hand-back
                             // record" becomes "fanhandbackrecord". Names must still differ once
                             // these are dropped.
                             for (char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace killedWritesTest
}  // namespace vantry
