// A host whose /usr/share/applications holds long-named entries of its own
// and whose /usr/share/doc and icon folder hold documents and pictures of
// its own (laid over the real folders in a private mount namespace), with a
// home full of its user's files, apps, agent logs and caches: the screens
// draw none of them, the gallery lists the same screens as on any host, and
// every text of every screen still fits at the window's least width. The
// check runs afresh in the namespace, so the program it starts reads the
// planted folders as a user's machine would.
#include "fit/ScreenFit.h"
#include "gallery/ScreenCatalog.h"
#include "app/views/DesktopDashboardView.h"
#include "platform/SystemRoot.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace vantry::fit {
namespace hostileHostTest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kApplications = "/usr/share/applications";
// Every planted name carries it, so a screen showing one is found by it.
constexpr const char* kMarker = "planted on the host";

struct Planted {
    const char* id;
    const char* name;
};

// Names as long as users meet, and twins of one program.
const Planted kPlanted[] = {
    {"zz-planted-terminal.desktop",
     "Terminal planted on the host, with a name longer than any tile or title gives one line to show whole"},
    {"zz-planted-uterminal.desktop", "UTerminal planted on the host"},
    {"zz-planted-viewer.desktop", "ImageViewer planted on the host (color depth=q16, with HDRI and OpenCL on)"},
    {"zz-planted-word.desktop",
     "Averyveryverylongsinglewordplantedonthehostthatnolinecanbreakanywherebutinsideitselfatall planted on the host"},
};

// Files of the host's own that screens of files would find if they looked.
const std::pair<const char*, const char*> kPlantedSystemFiles[] = {
    {"/usr/share/doc", "zz-planted/Manual planted on the host.pdf"},
    {"/usr/share/icons/Adwaita/512x512", "places/Picture planted on the host.png"},
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// `planted` over the host's `folder`: an overlay with the host's folder
// below, else a small tmpfs holding copies of the host's files too.
void layOver(const std::string& folder, const std::string& planted, const std::string& scratch) {
    const std::string lower = "lowerdir=" + planted + ":" + folder;
    if (::mount("overlay", folder.c_str(), "overlay", MS_RDONLY, lower.c_str()) == 0) return;
    const std::string overlayRefused = std::strerror(errno);
    const std::string copies = scratch + "/host-copy" + std::to_string(std::hash<std::string>{}(folder));
    std::error_code ignored;
    fs::copy(folder, copies, fs::copy_options::recursive, ignored);
    if (!test::mountTmpfs(folder))
        throw test::SandboxSkip{"neither an overlay (" + overlayRefused + ") nor a tmpfs over " + folder +
                                " may be mounted here"};
    fs::copy(copies, folder, fs::copy_options::recursive, ignored);
    fs::copy(planted, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The planted entries over the host's applications folder, and where the
// host has them, planted documents over its documentation and pictures over
// its icons.
void layPlantedEntries(const std::string& scratch) {
    const std::string planted = scratch + "/planted";
    fs::create_directories(planted);
    for (const Planted& entry : kPlanted) {
        writeFile(planted + "/" + entry.id, std::string("[Desktop Entry]\nType=Application\nName=") + entry.name +
                                                "\nExec=/bin/true\nIcon=utilities-terminal\n");
    }
    if (!fs::is_directory(kApplications)) fs::create_directories(kApplications);
    layOver(kApplications, planted, scratch);
    for (const auto& [folder, file] : kPlantedSystemFiles) {
        if (!fs::is_directory(folder)) continue;
        const std::string layer = scratch + "/layer" + std::to_string(std::hash<std::string>{}(folder));
        writeFile(fs::path(layer) / file, kMarker);
        layOver(folder, layer, scratch);
    }
}

// The home of the host's user as the program inside reads it ($HOME and its
// XDG folders): documents, pictures, downloads, an app and a login item of
// the user's, a coding agent's log and caches, every name planted.
void plantHome() {
    const fs::path home = homeFolder();
    for (const char* file :
         {"Documents/Letter planted on the host.txt", "Downloads/Installer planted on the host.deb",
          "Pictures/Photo planted on the host.png", "Pictures/Screenshots/Screenshot planted on the host.png",
          ".cache/cache planted on the host/a", ".cache/cache planted on the host/b",
          ".cache/cache planted on the host/c", "code/project planted on the host/package.json"})
        writeFile(home / file, kMarker);
    writeFile(home / ".claude/projects/-planted-on-the-host/log.jsonl",
              R"({"type":"user","message":{"role":"user","content":"A question planted on the host"}})" "\n");
    const std::string entry = std::string("[Desktop Entry]\nType=Application\nName=App planted on the host\n") +
                              "Exec=/bin/true\n";
    writeFile(home / ".local/share/applications/zz-planted-home.desktop", entry);
    writeFile(home / ".config/autostart/zz-planted-login.desktop", entry);
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const Screen& screen : ScreenCatalog::screens()) names.push_back(screen.name.toStdString());
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

// Runs this program again with `filter`, its output kept in `log`; its exit status.
int runAgain(const std::string& filter, const std::string& log, const std::string& temporary,
             const std::string& screens) {
    std::vector<std::string> words = {"/proc/self/exe", "--gtest_also_run_disabled_tests", "--gtest_filter=" + filter};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "TMPDIR=", 7) != 0) variables.emplace_back(*variable);
    }
    // What the run makes lands in this test's own folder.
    variables.push_back("TMPDIR=" + temporary);
    variables.push_back("VANTRY_PLANTED_HOST=" + screens);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostileHost, DISABLED_FitCheckOverPlantedEntries) {
    VANTRY_IN_PRIVATE_MOUNTS([]() -> std::string {
        test::SandboxChecks check;
        const std::string scratch = test::TestEnvironment::sandbox() + "/hostile";
        fs::create_directories(scratch + "/tmp");
        layPlantedEntries(scratch);
        // The host shows them now, as a user's own entries would be.
        for (const Planted& entry : kPlanted)
            check(fs::exists(std::string(kApplications) + "/" + entry.id), std::string("not planted: ") + entry.id);
        // The screens a host with nothing planted lists.
        const std::string screens = scratch + "/screens.txt";
        writeFile(screens, joined(screenNames()));
        const std::string log = scratch + "/inside.log";
        const int status = runAgain("HostileHost.DISABLED_InsideThePlantedHost", log, scratch + "/tmp", screens);
        check(status == 0, "the screens over the planted host did not pass:\n" + readAll(log));
        return check.failures();
    });
}

// Runs only inside the namespace the test above made.
TEST(HostileHost, DISABLED_InsideThePlantedHost) {
    const char* screens = std::getenv("VANTRY_PLANTED_HOST");
    if (!screens) GTEST_SKIP() << "runs in the namespace of FitCheckOverPlantedEntries";
    test::ensureApp();
    plantHome();
    EXPECT_EQ(joined(screenNames()), readAll(screens)) << "the screens listed depend on the host";
    const EnvironmentOverrides before = KitEnvironment::shared().appOverrides();
    for (const double textScale : {1.0, 1.25}) {
        KitEnvironment::shared().setAppOverrides(EnvironmentOverrides{.textScale = textScale});
        QStringList faults;
        QStringList drawn;
        for (const Screen& screen : ScreenCatalog::screens()) {
            const std::unique_ptr<QWidget> page =
                shownScreen(screen, ColorScheme::light, DesktopDashboardView::kMinimumWidth);
            for (const QString& fault : misfitsOf(page.get())) faults << screen.name + ": " + fault;
            for (const QWidget* widget : page->findChildren<QWidget*>()) {
                for (const QString& text : {textOf(widget), widget->toolTip(), widget->accessibleName()})
                    if (text.contains(QLatin1String(kMarker))) drawn << screen.name + ": " + text;
            }
        }
        EXPECT_TRUE(faults.isEmpty()) << "at text size " << textScale << ", " << faults.size() << " misfits:\n"
                                      << faults.join('\n').toStdString();
        drawn.removeDuplicates();
        EXPECT_TRUE(drawn.isEmpty()) << "the host's own entries are drawn:\n" << drawn.join('\n').toStdString();
    }
    KitEnvironment::shared().setAppOverrides(before);
}

}  // namespace
}  // namespace hostileHostTest
}  // namespace vantry::fit
