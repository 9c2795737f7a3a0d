// The editors the settings offer: read from installed desktop entries in a
// temporary data folder, deduplicated by name, sorted, and resolved to the
// same entry every time.
#include "developer/EditorChoices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>

namespace vantry {
namespace editorChoicesTest {
namespace {

using test::TempFolder;

class EditorChoicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders.configHome = temp.mkdir("config");
        folders.dataHome = temp.mkdir("data");
        folders.dataDirs = {temp.mkdir("usr-share")};
    }

    void entry(const std::string& id, const std::string& keys) {
        temp.write("usr-share/applications/" + id, "[Desktop Entry]\nType=Application\nExec=x %f\n" + keys);
    }

    TempFolder temp;
    DesktopApplications::Folders folders;
};

TEST_F(EditorChoicesTest, EditorsAreNamedOnceSortedAndResolveToTheSmallestId) {
    entry("org.kde.kate.desktop", "Name=Kate\nMimeType=text/plain;\n");
    entry("z.gedit.desktop", "Name=gedit\nMimeType=text/x-csrc;text/x-python;\n");
    entry("b.code.desktop", "Name=Code\nMimeType=text/x-c++src;\n");
    entry("a.code.desktop", "Name=Code\nMimeType=text/plain;\n");
    entry("viewer.desktop", "Name=Viewer\nMimeType=image/png;text/html;\n");    // no source text
    entry("vantry.desktop", "Name=Vantry\nMimeType=text/plain;\n");             // the app itself
    entry("hidden.desktop", "Name=Hidden Editor\nNoDisplay=true\nMimeType=text/plain;\n");
    entry("prefix.desktop", "Name=Prefix Only\nMimeType=text/x-;\n");           // no subtype after x-
    entry("broken.desktop", "Name=Broken\nMimeType=text/plain;not a type;\n");  // a broken line
    entry("slashes.desktop", "Name=Slashes\nMimeType=text/plain/extra;text/plain;\n");
    entry("untyped.desktop", "Name=Untyped\n");

    // Plain text order: capitals before lower case.
    EXPECT_EQ(EditorChoices::installedNames(folders), (std::vector<std::string>{"Code", "Kate", "gedit"}));

    const DesktopApplications applications(folders);
    const auto entries = applications.entries();
    // The same name always opens the same entry, whatever order the folders list them in.
    const std::vector<DesktopEntry> reversed(entries.rbegin(), entries.rend());
    for (const auto* list : {&entries, &reversed}) {
        const auto code = EditorChoices::resolve(*list, "Code");
        ASSERT_TRUE(code);
        EXPECT_EQ(code->id, "a.code.desktop");
    }
    EXPECT_EQ(EditorChoices::resolve(entries, "Broken"), std::nullopt);
    EXPECT_EQ(EditorChoices::resolve(entries, "Vantry"), std::nullopt);
    EXPECT_EQ(EditorChoices::resolve(entries, "Sublime"), std::nullopt);  // no longer installed
}

TEST_F(EditorChoicesTest, TypesAreJudgedByTheirShape) {
    struct Case {
        const char* type;
        bool wellFormed;
        bool sourceText;
    };
    for (const Case c : {Case{"text/plain", true, true}, Case{"text/x-python", true, true},
                         Case{"text/x-c++src", true, true}, Case{"text/x-", true, false},
                         Case{"text/html", true, false}, Case{"application/x-shellscript", true, true},
                         Case{"text", false, false}, Case{"/plain", false, false}, Case{"text/", false, false},
                         Case{"text/plain/x", false, false}, Case{"text/pl ain", false, false},
                         Case{"", false, false}}) {
        EXPECT_EQ(EditorChoices::isWellFormedType(c.type), c.wellFormed) << c.type;
        EXPECT_EQ(EditorChoices::opensSourceText(c.type), c.sourceText) << c.type;
    }
}

TEST_F(EditorChoicesTest, NoInstalledEditorsOfferNone) {
    EXPECT_TRUE(EditorChoices::installedNames(folders).empty());
    folders.dataDirs = {temp / "missing"};
    EXPECT_TRUE(EditorChoices::installedNames(folders).empty());
}

TEST_F(EditorChoicesTest, AnEditorThatOpensOnlyShellScriptsIsOffered) {
    entry("org.example.scripts.desktop", "Name=Script Pad\nMimeType=application/x-shellscript;\n");
    EXPECT_EQ(EditorChoices::installedNames(folders), (std::vector<std::string>{"Script Pad"}));
}

TEST_F(EditorChoicesTest, ALineIsReachedOnlyThroughAnEditorsOwnToolOnTheSearchPath) {
    const std::map<std::string, std::string> onPath{{"code", "/usr/bin/code"}, {"zeditor", "/usr/bin/zeditor"},
                                                    {"subl", "/opt/sublime/subl"}};
    auto find = [&](std::string_view name) {
        auto found = onPath.find(std::string(name));
        return found == onPath.end() ? std::string() : found->second;
    };
    using Command = std::optional<std::vector<std::string>>;
    struct Case {
        const char* editor;
        Command command;
    };
    const std::vector<Case> cases{
        {"Visual Studio Code", std::vector<std::string>{"/usr/bin/code", "-g", "/h/.zshrc:12"}},
        {"Zed", std::vector<std::string>{"/usr/bin/zeditor", "/h/.zshrc:12"}},
        {"Sublime Text", std::vector<std::string>{"/opt/sublime/subl", "/h/.zshrc:12"}},
        {"Cursor", std::nullopt},         // its tool is not installed
        {"visual studio code", std::nullopt},  // names match exactly
        {"Xcode", std::nullopt},
        {"Kate", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(EditorChoices::lineCommand(c.editor, "/h/.zshrc", 12, find), c.command) << c.editor;
}

}  // namespace
}  // namespace editorChoicesTest
}  // namespace vantry
