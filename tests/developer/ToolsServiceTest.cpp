// Opening developer files in the editor: which editor, which arguments reach
// the launcher or the editor's own tool, and which toast follows.
#include "developer/services/ToolsService.h"
#include "developer/services/ToolsState.h"
#include "support/FakeCommandRunner.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <mutex>

namespace vantry {
namespace toolsServiceTest {
namespace {

using test::FakeCommandRunner;
using test::RecordedToast;

// The id is built from the name as it stands, spaces included, and the path from the id: "Zed"
// gives "org.example.Zed.desktop" under /usr/share/applications, which the field code test expects
// for %k. The exec line is stored with its field codes unexpanded, so filling them is left to the
// service under test.
DesktopEntry editorEntry(const std::string& name, const std::string& exec) {
    DesktopEntry entry;
    entry.id = "org.example." + name + ".desktop";
    entry.path = "/usr/share/applications/" + entry.id;
    entry.name = name;
    entry.icon = "editor-icon";
    entry.exec = exec;
    return entry;
}

// Wires a service to recorders and settable answers. The lambdas read the members when called, so
// a test may change installed, tools or launchWorks after construction. They capture this, so a
// harness has to stay where it was built; its mutex already rules out copying and moving.
struct Harness {
    Harness() {
        test::ensureApp();
        ToolsServiceParts parts;
        parts.tools = &state;
        parts.home = "/home/dev";
        parts.commands = commands;
        parts.installedEditors = [this] { return installed; };
        // Matches the whole name exactly. Editors outside the entries list, such as Cursor,
        // Sublime Text or TextEdit, get nullopt and so have no desktop entry to fall back on.
        parts.editorEntry = [this](const std::string& name) -> std::optional<DesktopEntry> {
            for (const auto& entry : entries) {
                if (entry.name == name) return entry;
            }
            return std::nullopt;
        };
        // An empty string means the command is not installed. The map starts empty, so no editor
        // has a tool of its own until a test adds one.
        parts.findCommand = [this](std::string_view name) {
            auto found = tools.find(std::string(name));
            return found == tools.end() ? std::string() : found->second;
        };
        // The attempt is recorded before the result is given, so a refused launch still counts in
        // launched. The lock covers only this push; the tests read the list without it and
        // therefore do so after finish has returned.
        parts.launch = [this](const std::vector<std::string>& arguments) {
            std::lock_guard lock(mutex);
            launched.push_back(arguments);
            return launchWorks;
        };
        // As with launch, the path is kept even when defaultWorks is false, so a test can check
        // what was tried as well as what succeeded.
        parts.openWithDefault = [this](const std::string& path) {
            openedByDefault.push_back(path);
            return defaultWorks;
        };
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        service = std::make_unique<ToolsService>(std::move(parts));
    }

    // Runs one opening to its toast.
    bool finish(const std::function<void()>& open) {
        // The spy has to exist before open runs, because an opening may end inside that call. wait
        // only notices later signals, so the count is looked at first; without that check an
        // immediate finish would sit out the five seconds and return false.
        QSignalSpy done(service.get(), &ToolsService::openingFinished);
        open();
        return done.count() > 0 || done.wait(5000);
    }

    ToolsState state;
    std::shared_ptr<FakeCommandRunner> commands = std::make_shared<FakeCommandRunner>();
    std::vector<std::string> installed;
    std::vector<DesktopEntry> entries{editorEntry("Visual Studio Code", "/usr/share/code/code --unity-launch %F"),
                                      editorEntry("Kate", "kate -b %U"), editorEntry("Zed", "zed --new %f %i %c %k %% %d")};
    std::map<std::string, std::string> tools;
    std::mutex mutex;
    std::vector<std::vector<std::string>> launched;
    bool launchWorks = true;
    std::vector<std::string> openedByDefault;
    bool defaultWorks = true;
    std::vector<RecordedToast> toasts;
    // Declared last so that it is destroyed first, while the state, the recorders and the mutex
    // its callbacks use still exist.
    std::unique_ptr<ToolsService> service;
};

// Kept as an optional so it compares directly with a toast's icon. Error toasts carry nullopt
// instead.
const std::optional<std::string> kOpenedIcon = "arrow.up.right.square";

// Cursor, Windsurf and Sublime Text have no entry in the harness, so for them a success toast can
// only come from the tool itself. The empty launched list shows the same for the two editors that
// do have one.
TEST(ToolsServiceTest, AtALineTheEditorsOwnToolIsUsedWhenItSucceeds) {
    struct Case {
        const char* editor;
        const char* tool;
        std::vector<std::string> arguments;
    };
    // Three of the tools need -g before the path:line argument, while zeditor and subl take
    // path:line alone. The tilde is already expanded in what the tool receives.
    const std::vector<Case> cases{
        {"Visual Studio Code", "code", {"-g", "/home/dev/.zshrc:12"}},
        {"Cursor", "cursor", {"-g", "/home/dev/.zshrc:12"}},
        {"Windsurf", "windsurf", {"-g", "/home/dev/.zshrc:12"}},
        {"Zed", "zeditor", {"/home/dev/.zshrc:12"}},
        {"Sublime Text", "subl", {"/home/dev/.zshrc:12"}},
    };
    for (const auto& c : cases) {
        // A new harness for each case keeps toasts and recorded calls from adding up, since both
        // are compared as whole lists.
        Harness harness;
        harness.state.setPreferredEditor(c.editor);
        const std::string program = std::string("/usr/bin/") + c.tool;
        harness.tools[c.tool] = program;
        harness.commands->answer(program, c.arguments, ShellResult{"", "", 0});
        ASSERT_TRUE(harness.finish([&] { harness.service->openInEditorAtLine("~/.zshrc", 12); })) << c.editor;
        EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{
                                      {std::string("Opened .zshrc:12 in ") + c.editor, ToastStyle::info, kOpenedIcon}}))
            << c.editor;
        EXPECT_TRUE(harness.launched.empty()) << c.editor;
        // Stops the test here if the count is off, because the next line indexes the first call.
        ASSERT_EQ(harness.commands->calls().size(), 1u);
        EXPECT_EQ(harness.commands->calls()[0].timeoutSeconds, 120.0);
    }
}

TEST(ToolsServiceTest, AFailingOrMissingToolFallsBackToTheDesktopEntryWithoutTheLine) {
    Harness harness;
    harness.state.setPreferredEditor("Visual Studio Code");
    harness.tools["code"] = "/usr/bin/code";
    // The status 1 makes the tool count as failed, where the 0 in the test above made it succeed.
    harness.commands->answer("/usr/bin/code", {"-g", "/home/dev/.zshrc:12"}, ShellResult{"", "boom", 1});
    ASSERT_TRUE(harness.finish([&] { harness.service->openInEditorAtLine("~/.zshrc", 12); }));
    // %F becomes the bare path: the entry's exec line has no place for a line number, so the ":12"
    // is gone from the arguments and from the toast as well.
    EXPECT_EQ(harness.launched, (std::vector<std::vector<std::string>>{
                                    {"/usr/share/code/code", "--unity-launch", "/home/dev/.zshrc"}}));
    EXPECT_EQ(harness.toasts.back(), (RecordedToast{"Opened .zshrc in Visual Studio Code", ToastStyle::info, kOpenedIcon}));

    // An editor with no tool of its own opens through its entry; the field codes are filled by argument.
    harness.state.setPreferredEditor("Zed");
    // The path holds a space and an apostrophe on purpose. It has to arrive as one argument,
    // unquoted and unescaped, which would fail if the command were put together as a single shell
    // string.
    ASSERT_TRUE(harness.finish([&] { harness.service->openInEditorAtLine("/etc/it's here.conf", 3); }));
    // Traced through "zed --new %f %i %c %k %% %d": %f gives the path, %i the two arguments --icon
    // and editor-icon, %c the name, %k the desktop file's path and %% a single percent sign. %d
    // adds nothing, not even an empty argument.
    EXPECT_EQ(harness.launched.back(),
              (std::vector<std::string>{"zed", "--new", "/etc/it's here.conf", "--icon", "editor-icon", "Zed",
                                        "/usr/share/applications/org.example.Zed.desktop", "%"}));
}

TEST(ToolsServiceTest, NothingLaunchedGivesAnErrorNamingTheEditorNeverOpened) {
    Harness harness;
    harness.launchWorks = false;
    harness.state.setPreferredEditor("Kate");
    ASSERT_TRUE(harness.finish([&] { harness.service->openInEditorAtLine("~/.profile", 4); }));
    ASSERT_TRUE(harness.finish([&] { harness.service->openInEditor("~/.gitconfig"); }));
    // An editor the desktop does not have launches nothing either.
    harness.state.setPreferredEditor("TextEdit");
    ASSERT_TRUE(harness.finish([&] { harness.service->openInEditor("~/.gitconfig"); }));
    // The line asked for is missing from the first message: an opening that failed names only the
    // file and the editor.
    EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{
                                  {"Couldn't open .profile in Kate.", ToastStyle::error, std::nullopt},
                                  {"Couldn't open .gitconfig in Kate.", ToastStyle::error, std::nullopt},
                                  {"Couldn't open .gitconfig in TextEdit.", ToastStyle::error, std::nullopt}}));
    // Two attempts for Kate, both refused. TextEdit has no entry, so it never got as far as the
    // launcher.
    EXPECT_EQ(harness.launched.size(), 2u);
}

TEST(ToolsServiceTest, WithoutAnyEditorTheDesktopsDefaultOpensTheFile) {
    Harness harness;
    ASSERT_TRUE(harness.finish([&] { harness.service->openInEditorAtLine("~/.zshrc", 12); }));
    ASSERT_TRUE(harness.finish([&] { harness.service->openInEditor("~/.ssh/config"); }));
    harness.defaultWorks = false;
    ASSERT_TRUE(harness.finish([&] { harness.service->openInEditor("~/.npmrc"); }));
    EXPECT_EQ(harness.openedByDefault,
              (std::vector<std::string>{"/home/dev/.zshrc", "/home/dev/.ssh/config", "/home/dev/.npmrc"}));
    // Opening at a line names the file in its toast, even though the line itself is dropped here;
    // a plain opening says just "Opened", as there is no editor to name.
    EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{
                                  {"Opened .zshrc in your editor", ToastStyle::info, kOpenedIcon},
                                  {"Opened", ToastStyle::info, kOpenedIcon},
                                  {"Couldn't open .npmrc.", ToastStyle::error, std::nullopt}}));
    EXPECT_TRUE(harness.launched.empty());
}

TEST(ToolsServiceTest, WithNoChoiceTheFirstInstalledEditorIsUsedAndPathsExpandOnlyALeadingTilde) {
    Harness harness;
    // Order matters: with no preferred editor the first name wins, so swapping these two would
    // change the result below.
    harness.installed = {"Kate", "Visual Studio Code"};
    EXPECT_EQ(harness.service->resolvedEditor(), "Kate");
    ASSERT_TRUE(harness.finish([&] { harness.service->openInEditor("~/.bashrc"); }));
    EXPECT_EQ(harness.launched.back(), (std::vector<std::string>{"kate", "-b", "/home/dev/.bashrc"}));
    EXPECT_EQ(harness.toasts.back(), (RecordedToast{"Opened in Kate", ToastStyle::info, kOpenedIcon}));
    // Only the tilde character is replaced and no slash is added, so "~x" becomes "/home/dev"
    // followed by "x". A tilde further along, as in the next check, is left alone.
    EXPECT_EQ(harness.service->expandedPath("~x"), "/home/devx");
    EXPECT_EQ(harness.service->expandedPath("/a/~b"), "/a/~b");
    harness.state.setPreferredEditor("Visual Studio Code");
    EXPECT_EQ(harness.service->resolvedEditor(), "Visual Studio Code");
}

}  // namespace
}  // namespace toolsServiceTest
}  // namespace vantry
