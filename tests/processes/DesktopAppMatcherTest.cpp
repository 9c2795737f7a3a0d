#include "processes/DesktopAppMatcher.h"

#include "support/TestEnvironment.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace desktopAppMatcherTest {
namespace {

TEST(DesktopAppMatcherTest, TheLaunchedProgramOfExecForms) {
    struct Case {
        const char* exec;
        const char* program;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"gedit %U", "gedit"},
             {"env GDK_BACKEND=x11 LANG=C.UTF-8 viewer %F", "viewer"},
             {"/usr/bin/env -u DISPLAY -i FOO=1 viewer", "viewer"},
             {"env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/foo_foo.desktop /snap/bin/foo %U",
              "/snap/bin/foo"},
             {"\"/opt/My Tools/tool\" --new %u", "/opt/My Tools/tool"},
             {"env \"NAME=two words\" \"/opt/My Tools/tool\"", "/opt/My Tools/tool"},
             {"/usr/bin/flatpak run --branch=stable org.example.Flat @@u %u @@", "/usr/bin/flatpak"},
             {"python3 /opt/script.py", "python3"},
             {"env FOO=1", ""},
             {"", ""},
         }) {
        EXPECT_EQ(DesktopAppMatcher::launchedProgram(c.exec), c.program) << c.exec;
    }
}

TEST(DesktopAppMatcherTest, LaunchersShellsAndInterpretersRunAnotherProgram) {
    for (const char* name : {"env", "flatpak", "snap", "sh", "bash", "dash", "zsh", "python3", "python3.11", "perl5.36",
                             "node", "java", "gjs-console", "x-terminal-emulator"}) {
        EXPECT_TRUE(DesktopAppMatcher::runsAnotherProgram(name)) << name;
    }
    for (const char* name : {"gedit", "firefox-esr", "soffice.bin", "shotwell", "bashtop", "nodepad", "foo", ""}) {
        EXPECT_FALSE(DesktopAppMatcher::runsAnotherProgram(name)) << name;
    }
}

// Recorded desktop entries over a folder of programs, and the processes
// (control group, executable) each names.
struct Fixture {
    test::TempFolder folder;

    std::string program(const std::string& relative) {
        const std::string path = folder.write(relative, "#!/bin/true\n");
        ::chmod(path.c_str(), 0755);
        return std::filesystem::canonical(path).string();
    }
    void entry(const std::string& id, const std::string& keys, const std::string& where = "data") {
        folder.write(where + "/applications/" + id + ".desktop", "[Desktop Entry]\nType=Application\nName=" + id + "\n" + keys);
    }
};

TEST(DesktopAppMatcherTest, AProcessRunsAsTheAppOfItsScopeElseOfTheEntryThatStartsItsExecutable) {
    Fixture f;
    const std::string editor = f.program("bin/editor");
    const std::string viewer = f.program("bin/viewer");
    const std::string tool = f.program("My Tools/tool");
    const std::string python = f.program("bin/python3.11");
    f.folder.symlink("bin/python3", "python3.11");
    const std::string shell = f.program("bin/sh");
    const std::string flatpak = f.program("bin/flatpak");
    const std::string snap = f.program("bin/snap");
    f.folder.symlink("snap-bin/foo", "../bin/snap");
    const std::string browser = f.program("bin/browser");
    const std::string hidden = f.program("bin/hidden");

    f.entry("org.example.Editor", "Exec=editor %F\n");
    f.entry("org.example.Viewer", "Exec=env GDK_BACKEND=x11 viewer %U\n");
    f.entry("org.example.Tool", "Exec=\"" + (f.folder / "My Tools/tool") + "\" --new-window %u\n");
    f.entry("org.example.Script", "Exec=python3 /opt/script.py\n");
    f.entry("org.example.Shell", "Exec=sh -c \"viewer --safe\"\n");
    f.entry("org.example.Flat", "Exec=flatpak run org.example.Flat\n");
    f.entry("foo_foo", "Exec=env BAMF_DESKTOP_FILE_HINT=x " + (f.folder / "snap-bin/foo") + " %U\n");
    f.entry("org.example.Hidden", "NoDisplay=true\nExec=hidden\n");
    // A web app of the browser, in the user's folder (which comes first),
    // and the browser itself in the system's.
    f.entry("com.example.WebApp", "Exec=browser --app-id=abc\n");
    f.entry("org.example.Browser", "Exec=browser %U\n", "system");

    DesktopApplications::Folders folders;
    folders.configHome = f.folder / "config";
    folders.dataHome = f.folder / "data";
    folders.dataDirs = {f.folder / "system"};
    const DesktopApplications applications(folders);
    const DesktopAppMatcher matcher(applications, f.folder / "bin");

    struct Case {
        const char* what;
        std::string group;
        std::string executable;
        std::optional<std::string> app;
    };
    const std::string noScope = "/user.slice/user-1000.slice/user@1000.service/session.slice/x.service";
    for (const Case& c : std::vector<Case>{
             {"started outside a scope", noScope, editor, "org.example.Editor.desktop"},
             {"no group read", "", editor, "org.example.Editor.desktop"},
             {"its scope wins", "/user.slice/app.slice/app-gnome-org.example.Editor-3.scope", "/usr/bin/other",
              "org.example.Editor.desktop"},
             {"after an env prefix", noScope, viewer, "org.example.Viewer.desktop"},
             {"quoted, with arguments of its own", noScope, tool, "org.example.Tool.desktop"},
             {"an interpreter alone", noScope, python, std::nullopt},
             {"a shell alone", noScope, shell, std::nullopt},
             {"the flatpak wrapper", noScope, flatpak, std::nullopt},
             {"a flatpak app by its scope", "/app.slice/app-flatpak-org.example.Flat-12.scope", "/app/bin/flat",
              "org.example.Flat.desktop"},
             {"the snap wrapper", noScope, snap, std::nullopt},
             {"a snap app by its scope", "/user.slice/snap.foo.foo-1a2b3c.scope", "/snap/foo/7/usr/bin/foo",
              "foo_foo.desktop"},
             {"the browser, not its web app", noScope, browser, "org.example.Browser.desktop"},
             {"an entry not shown", noScope, hidden, std::nullopt},
             {"nothing's", "/system.slice/cron.service", "/usr/sbin/cron", std::nullopt},
             {"no executable", noScope, "", std::nullopt},
         }) {
        auto found = matcher.entryFor(c.group, c.executable);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.app) << c.what;
    }
}

}  // namespace
}  // namespace desktopAppMatcherTest
}  // namespace vantry
