// A host whose /usr/share/applications holds long-named entries of its own
// (laid over the real folder in a private mount namespace): the screens
// draw none of them, and every text of every screen still fits at the
// window's least width. The check runs afresh in the namespace, so the
// program it starts reads the planted folder as a user's machine would.
#include "fit/ScreenFit.h"
#include "gallery/ScreenCatalog.h"
#include "shell/views/DesktopDashboardView.h"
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
#include <sstream>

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

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The planted entries over the host's folder: an overlay with the host's
// folder below, else a small tmpfs holding copies of the host's entries too.
void layPlantedEntries(const std::string& scratch) {
    const std::string planted = scratch + "/planted";
    fs::create_directories(planted);
    for (const Planted& entry : kPlanted) {
        std::ofstream(planted + "/" + entry.id) << "[Desktop Entry]\nType=Application\nName=" << entry.name
                                                << "\nExec=/bin/true\nIcon=utilities-terminal\n";
    }
    if (!fs::is_directory(kApplications)) fs::create_directories(kApplications);
    const std::string lower = "lowerdir=" + planted + ":" + kApplications;
    if (::mount("overlay", kApplications, "overlay", MS_RDONLY, lower.c_str()) == 0) return;
    const std::string overlayRefused = std::strerror(errno);
    const std::string copies = scratch + "/host-entries";
    std::error_code ignored;
    fs::copy(kApplications, copies, fs::copy_options::recursive, ignored);
    if (!test::mountTmpfs(kApplications))
        throw test::SandboxSkip{"neither an overlay (" + overlayRefused + ") nor a tmpfs over " + kApplications +
                                " may be mounted here"};
    fs::copy(copies, kApplications, fs::copy_options::recursive, ignored);
    for (const Planted& entry : kPlanted)
        fs::copy_file(planted + "/" + entry.id, std::string(kApplications) + "/" + entry.id);
}

// Runs this program again with `filter`, its output kept in `log`; its exit status.
int runAgain(const std::string& filter, const std::string& log, const std::string& temporary) {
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
    variables.push_back("VANTRY_PLANTED_HOST=1");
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
        const std::string log = scratch + "/inside.log";
        const int status = runAgain("HostileHost.DISABLED_InsideThePlantedHost", log, scratch + "/tmp");
        check(status == 0, "the screens over the planted host did not pass:\n" + readAll(log));
        return check.failures();
    });
}

// Runs only inside the namespace the test above made.
TEST(HostileHost, DISABLED_InsideThePlantedHost) {
    if (!std::getenv("VANTRY_PLANTED_HOST")) GTEST_SKIP() << "runs in the namespace of FitCheckOverPlantedEntries";
    test::ensureApp();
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
