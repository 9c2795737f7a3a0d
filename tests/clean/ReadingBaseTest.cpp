#include "KeptHomeFixture.h"

#include "files/DeletionGuard.h"
#include "platform/AutostartEntries.h"
#include "platform/DesktopApplications.h"
#include "support/CleanFleetRun.h"
#include "support/EntryExists.h"
#include "ui/services/ThumbnailSources.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

namespace vantry {
namespace readingBaseTest {

namespace fs = std::filesystem;
using test::KeptHome;

// A base the user moved: its variable, its default below the home and what
// the fixture puts in whichever folder the base leads to.
struct Base {
    const char* variable;
    const char* fallback;
    std::string Places::Sources::* source;
};

const Base kConfig{"XDG_CONFIG_HOME", ".config", &Places::Sources::xdgConfigHome};
const Base kData{"XDG_DATA_HOME", ".local/share", &Places::Sources::xdgDataHome};
const Base kCache{"XDG_CACHE_HOME", ".cache", &Places::Sources::xdgCacheHome};

// How the variable is set: `folder` (home-relative) is made and filled when
// the variable leads there; `followed` says whether readers read from it.
struct Setting {
    const char* kind;
    std::function<std::string(KeptHome&, const Base&)> value;
    std::string folder;
    bool followed;
};

const std::vector<Setting>& settings() {
    static const std::vector<Setting> table{
        {"a hidden folder holding a git work tree",
         [](KeptHome& f, const Base&) {
             f.folder.write("homes/ada/.dotfiles/base/.git/HEAD", "ref: refs/heads/main\n");
             return f.home + "/.dotfiles/base";
         },
         ".dotfiles/base", true},
        {"a visible home folder without CACHEDIR.TAG", [](KeptHome& f, const Base&) { return f.home + "/Settings"; },
         "Settings", true},
        {"a relative value", [](KeptHome&, const Base& base) { return std::string(base.fallback); }, "", false},
        {"a dangling link",
         [](KeptHome& f, const Base&) { return f.folder.symlink("homes/ada/.gone", f.home + "/.nowhere"); }, "",
         false},
    };
    return table;
}

// A picture and, in a thumbnails folder, the desktop's thumbnail of it whose
// width tells which folder it came from.
void writeThumbnail(const std::string& thumbnails, const std::string& picture, int width) {
    struct stat info {};
    ASSERT_EQ(::stat(picture.c_str(), &info), 0);
    const QByteArray uri = QUrl::fromLocalFile(QString::fromStdString(picture)).toEncoded();
    const std::string name = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex().toStdString() + ".png";
    fs::create_directories(thumbnails + "/normal");
    QImage thumbnail(width, 40, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    thumbnail.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(uri));
    thumbnail.setText(QStringLiteral("Thumb::MTime"), QString::number(info.st_mtim.tv_sec));
    ASSERT_TRUE(thumbnail.save(QString::fromStdString(thumbnails + "/normal/" + name), "PNG"));
}

constexpr std::string_view kEntry = "[Desktop Entry]\nType=Application\nExec=/bin/true\nName=";

// What the base's readers find in `folder`: `mark` names the entry that
// lives there (the variable's folder and the default hold different ones).
// The variable's folder also gets what the home keeps and its own Trash.
void fill(KeptHome& f, const Base& base, const std::string& folder, const std::string& mark) {
    const std::string relative = folder.substr(f.folder.path().size() + 1);
    const bool moved = mark == "Variable";
    if (&base == &kConfig) {
        f.folder.write(relative + "/autostart/org.example." + mark + ".desktop", std::string(kEntry) + mark + "\n");
        if (!moved) return;
        f.folder.write(relative + "/google-chrome/Default/Cookies", "kept: cookies");
        f.folder.write(relative + "/google-chrome/Default/Cache/data_0", std::string(4096, 'c'));
        f.folder.write(relative + "/org.example.Gone/settings.ini", "kept");
        f.folder.write(relative + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Writing\"\n");
        f.folder.mkdir("homes/ada/Writing");
    } else if (&base == &kData) {
        f.folder.write(relative + "/applications/org.example." + mark + ".desktop", std::string(kEntry) + mark + "\n");
        if (!moved) return;
        f.folder.write(relative + "/keyrings/login.keyring", "kept: keyring");
        f.folder.write(relative + "/org.example.Gone/state.json", "kept");
        f.folder.write(relative + "/Trash/files/thrown.txt", std::string(8192, 't'));
        f.folder.write(relative + "/Trash/info/thrown.txt.trashinfo",
                       "[Trash Info]\nPath=/x/thrown.txt\nDeletionDate=2020-01-01T00:00:00\n");
    } else if (moved) {
        f.folder.write(relative + "/app/blob", std::string(4096, 'b'));
        f.folder.write(relative + "/org.example.Gone/blob", std::string(4096, 'g'));
    }
}

std::vector<std::string> loginItemNames(const DesktopApplications::Folders& folders) {
    std::vector<std::string> names;
    for (const auto& item : AutostartEntries::list(folders)) names.push_back(item.name);
    return names;
}

std::vector<std::string> applicationNames(const DesktopApplications::Folders& folders) {
    std::vector<std::string> names;
    for (const auto& entry : DesktopApplications(folders).entries()) names.push_back(entry.name);
    return names;
}

bool lies(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder + "/");
}

// With one base's variable set one way: the readers read the variable's
// folder when it is usable (else the default), the look offers nothing from
// it but the Trash the desktop keeps there, a full clean keeps every byte of
// it, and the guard refuses its protected folders and the base itself.
TEST(ReadingBaseTest, AnUnfitBaseIsReadWhereTheUserPutItButNothingInItIsOfferedAndItStaysProtected) {
    for (const Base* base : {&kConfig, &kData, &kCache}) {
        for (const auto& setting : settings()) {
            SCOPED_TRACE(std::string(base->variable) + " at " + setting.kind);
            KeptHome fixture;
            const std::string home = fixture.home;
            const std::string fallback = home + "/" + base->fallback;
            // Readers of the default need something there too.
            fixture.folder.write("homes/ada/holiday.png", "a picture");
            fill(fixture, *base, fallback, "Default");
            const std::string value = setting.value(fixture, *base);
            const std::string moved = setting.folder.empty() ? "" : home + "/" + setting.folder;
            if (!moved.empty()) fill(fixture, *base, moved, "Variable");
            fixture.ageEverything();
            // After the ageing: a thumbnail names its picture's time.
            if (base == &kCache) {
                writeThumbnail(fallback + "/thumbnails", home + "/holiday.png", 30);
                if (!moved.empty()) writeThumbnail(moved + "/thumbnails", home + "/holiday.png", 90);
            }
            const std::string read = setting.followed ? moved : fallback;

            // The readers that take the environment afresh.
            const std::string systemFolder = fixture.folder.mkdir("system-xdg");
            test::ScopedEnv homeVariable("HOME", home);
            test::ScopedEnv configDirs("XDG_CONFIG_DIRS", systemFolder);
            test::ScopedEnv dataDirs("XDG_DATA_DIRS", systemFolder);
            test::ScopedEnv config("XDG_CONFIG_HOME", base == &kConfig ? value : home + "/.config");
            test::ScopedEnv data("XDG_DATA_HOME", base == &kData ? value : home + "/.local/share");
            test::ScopedEnv cache("XDG_CACHE_HOME", base == &kCache ? value : home + "/.cache");

            Places::Sources sources = fixture.sources();
            sources.*(base->source) = value;
            auto places = std::make_shared<const Places>(sources);
            const std::string mark = setting.followed ? "Variable" : "Default";
            const auto desktop = DesktopApplications::Folders::current();
            if (base == &kConfig) {
                const auto chrome = places->browser("com.google.Chrome");
                ASSERT_TRUE(chrome);
                EXPECT_EQ(chrome->profileRoots.front(), read + "/google-chrome");
                EXPECT_EQ(loginItemNames(desktop), std::vector<std::string>{mark});
                EXPECT_EQ(places->counterparts(Place::documents),
                          std::vector<std::string>{home + (setting.followed ? "/Writing" : "/Papers")});
            } else if (base == &kData) {
                EXPECT_EQ(applicationNames(desktop), std::vector<std::string>{mark});
            } else {
                const auto thumbnail = ThumbnailSources::cachedThumbnail(home + "/holiday.png", 128, {});
                ASSERT_TRUE(thumbnail);
                EXPECT_EQ(thumbnail->width(), setting.followed ? 90 : 30);
            }

            // The Trash is read where the desktop keeps it, and the default's
            // still holds what was thrown away before.
            const std::string thrown = moved + "/Trash/files/thrown.txt";
            std::vector<std::string> trashItems{fixture.trashItem};
            if (base == &kData && setting.followed) trashItems.push_back(thrown);
            auto treeOf = [&] {
                auto files = moved.empty() ? std::map<std::string, std::string>{} : test::filesBelow(moved);
                std::erase_if(files, [&](const auto& file) { return lies(file.first, moved + "/Trash"); });
                return files;
            };
            const auto before = treeOf();
            const auto snapshot = test::scanStandardFleet(home, places);
            std::set<std::string> offered;
            for (const auto& finding : snapshot.findings) {
                offered.insert(finding.path);
                if (moved.empty() || lies(finding.path, thrown)) continue;
                EXPECT_FALSE(lies(fs::weakly_canonical(finding.path).string(), moved)) << finding.path;
            }
            test::cleanEverything(snapshot, *places);
            for (const auto& item : trashItems) {
                EXPECT_TRUE(offered.contains(item)) << "the look is real: the Trash item " << item;
                EXPECT_FALSE(test::exists(item)) << item;
            }
            EXPECT_EQ(treeOf(), before);
            EXPECT_EQ(fixture.keptChanges(), "");

            // Protection takes the variable's folder and the default alike.
            std::vector<std::string> guarded{fallback};
            if (!moved.empty()) guarded.push_back(moved);
            const std::string inside = base == &kConfig ? "/google-chrome/Default" : base == &kData ? "/keyrings" : "";
            if (!inside.empty()) {
                for (const std::string& folder : std::vector<std::string>(guarded)) guarded.push_back(folder + inside);
            }
            const auto screening =
                DeletionGuard::screen(RemovalTarget::resolveAll(guarded, nullptr), DeletionGuard::homeScope(home),
                                      DeletionGuard::Lists::build(*places));
            EXPECT_EQ(screening.allowed, std::vector<std::string>{});
        }
    }
}

}  // namespace readingBaseTest
}  // namespace vantry
