/*
 * Checks the steps from a detected browser to a launch: choosing the address of its extensions
 * page, finding its desktop entry, and turning the entry's Exec line into a program with
 * arguments. The last test covers the app path kept for each browser. Desktop entries and the one
 * program are written into a TempFolder, and the folders to search are passed in.
 */
#include "browsers/BrowserLaunch.h"

#include "BrowserFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantry {
namespace browserLaunchTest {
namespace {

using test::TempFolder;

// One id fills all three text fields, since the address cases vary only in id and engine.
DetectedBrowser browser(std::string id, BrowserEngine engine) { return {id, id, id, engine, {}, {}}; }

TEST(BrowserLaunch, AddressByEngineAndBrowser) {
    InstalledExtension extension;
    extension.extensionID = std::string(32, 'k');
    // The part the Chromium addresses have in common; only the scheme in front changes.
    const std::string tail = "://extensions/?id=" + extension.extensionID;
    // Edge, Brave and Vivaldi use their own scheme, while chromium shares "chrome" with
    // google-chrome. The gecko address is a fixed page that doesn't carry the extension id, and
    // webkit has no address, so callers must handle nullopt.
    struct Case {
        const char* id;
        BrowserEngine engine;
        std::optional<std::string> address;
    } cases[] = {
        {"microsoft-edge", BrowserEngine::chromium, "edge" + tail},
        {"brave", BrowserEngine::chromium, "brave" + tail},
        {"vivaldi", BrowserEngine::chromium, "vivaldi" + tail},
        {"google-chrome", BrowserEngine::chromium, "chrome" + tail},
        {"chromium", BrowserEngine::chromium, "chrome" + tail},
        {"firefox", BrowserEngine::gecko, "about:addons"},
        {"safari", BrowserEngine::webkit, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BrowserLaunch::extensionsPageAddress(browser(c.id, c.engine), extension), c.address) << c.id;
    }
}

TEST(BrowserLaunch, ExecBecomesProgramAndArgumentsWithTheAddressAsOne) {
    TempFolder temp;
    // plan() looks the program up in the folder passed to it, so a file of that name has to exist
    // there.
    const std::string program = temp.write("bin/chromium", "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    // The quote, semicolon and spaces would break the address apart if it passed through a shell
    // or were split again. It must arrive unchanged as a single argument.
    const std::string address = "chrome://extensions/?id=abc'; rm -rf ~ #";
    // In each case the address appears exactly once: in place of %u or %U, or at the end when the
    // line has no field code. In the third case "%%" becomes "%" and the address lands before
    // "--flag". The "@@u" and "@@" markers, %i and %c leave nothing behind.
    struct Case {
        const char* exec;
        std::vector<std::string> arguments;
    } cases[] = {
        {"chromium %U", {"chromium", address}},
        {"chromium --incognito", {"chromium", "--incognito", address}},
        {"chromium --name=100%% %u --flag", {"chromium", "--name=100%", address, "--flag"}},
        {"\"chromium\" @@u %U @@", {"chromium", address}},
        {"chromium %F %i %c", {"chromium", address}},
    };
    for (const auto& c : cases) {
        DesktopEntry entry;
        entry.exec = c.exec;
        const auto plan = BrowserLaunch::plan(entry, address, temp / "bin");
        ASSERT_TRUE(plan) << c.exec;
        // The executable is the full path that was found, while the first argument keeps the name
        // as the Exec line gives it.
        EXPECT_EQ(plan->executable, program) << c.exec;
        EXPECT_EQ(plan->arguments, c.arguments) << c.exec;
    }
    // An unknown program or an empty Exec gives no plan, so the failure shows before anything is
    // started.
    DesktopEntry missing;
    missing.exec = "no-such-browser %U";
    EXPECT_FALSE(BrowserLaunch::plan(missing, address, temp / "bin"));
    missing.exec = "";
    EXPECT_FALSE(BrowserLaunch::plan(missing, address, temp / "bin"));
}

TEST(BrowserLaunch, TheInstalledEntryOfTheBrowserIsFound) {
    TempFolder temp;
    // Neither file name equals the id asked for below: "firefox" has to find firefox-esr, and
    // "chromium" has to find org.chromium.Chromium.
    temp.write("data/applications/firefox-esr.desktop",
               "[Desktop Entry]\nType=Application\nName=Firefox ESR\nExec=/usr/lib/firefox-esr/firefox-esr %u\n"
               "Icon=firefox-esr\n");
    temp.write("data/applications/org.chromium.Chromium.desktop",
               "[Desktop Entry]\nType=Application\nName=Chromium\nExec=/usr/bin/flatpak run org.chromium.Chromium "
               "@@u %U @@\nIcon=org.chromium.Chromium\n");
    DesktopApplications::Folders folders;
    folders.dataHome = temp / "data";
    folders.configHome = temp / "config";
    const DesktopApplications applications(folders);
    // The icon tells which entry was found. value_or turns a missing entry into an empty icon, so
    // the check fails instead of reading an empty optional.
    EXPECT_EQ(BrowserLaunch::desktopEntry("firefox", applications).value_or(DesktopEntry{}).icon, "firefox-esr");
    EXPECT_EQ(BrowserLaunch::desktopEntry("chromium", applications).value_or(DesktopEntry{}).icon,
              "org.chromium.Chromium");
    EXPECT_FALSE(BrowserLaunch::desktopEntry("vivaldi", applications));
    EXPECT_FALSE(BrowserLaunch::desktopEntry("safari", applications));
}

// The browsers card draws each browser from its desktop entry; the answer
// for an identifier is looked up once and kept, a missing one too.
TEST(BrowserLaunch, TheAppPathOfABrowserIsLookedUpOnceAndKept) {
    TempFolder temp;
    const std::string firefox = temp.write("data/applications/firefox-esr.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Firefox ESR\nExec=firefox-esr %u\n");
    DesktopApplications::Folders folders;
    folders.dataHome = temp / "data";
    folders.configHome = temp / "config";
    // Lives outside the lambda because the lambda returns a reference to it. Each call rebuilds it
    // from the folders, so reads counts the real lookups.
    std::optional<DesktopApplications> applications;
    int reads = 0;
    auto installed = [&]() -> const DesktopApplications& {
        ++reads;
        applications.emplace(folders);
        return *applications;
    };
    BrowserLaunch::AppPaths answers(64);
    const DetectedBrowser found{"firefox", "Firefox", "org.mozilla.firefox", BrowserEngine::gecko, {}, {}};
    const DetectedBrowser absent{"vivaldi", "Vivaldi", "com.vivaldi.Vivaldi", BrowserEngine::chromium, {}, {}};
    const DetectedBrowser dotless{"chromium", "Chromium", "chromium", BrowserEngine::chromium, {}, {}};
    // Gives the dotless browser an installed entry, so its empty answer below comes from the
    // identifier and not from a missing file.
    temp.write("data/applications/chromium.desktop", "[Desktop Entry]\nType=Application\nName=Chromium\nExec=c\n");

    EXPECT_EQ(BrowserLaunch::appPath(found, answers, installed), firefox);
    EXPECT_EQ(BrowserLaunch::appPath(absent, answers, installed), "");
    EXPECT_EQ(BrowserLaunch::appPath(dotless, answers, installed), "");  // installed, but its identifier names nothing
    // One read each for firefox and vivaldi; the identifier without a dot was answered without
    // asking for the applications.
    EXPECT_EQ(reads, 2);
    // Kept: asked again, nothing is read, even after the entries changed.
    temp.write("data/applications/vivaldi-stable.desktop", "[Desktop Entry]\nType=Application\nName=V\nExec=v\n");
    EXPECT_EQ(BrowserLaunch::appPath(found, answers, installed), firefox);
    // Still empty although an entry for it now exists: a kept miss isn't checked again in the same
    // AppPaths.
    EXPECT_EQ(BrowserLaunch::appPath(absent, answers, installed), "");
    EXPECT_EQ(BrowserLaunch::appPath(dotless, answers, installed), "");
    EXPECT_EQ(reads, 2);
    // Three answers from two reads, so the one given without a lookup is kept too.
    EXPECT_EQ(answers.size(), 3u);
}

}  // namespace
}  // namespace browserLaunchTest
}  // namespace vantry
