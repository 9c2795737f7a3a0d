/*
 * Asks which application opens a type or a file, over a made-up set of XDG folders that a fixture
 * writes into a temporary folder before each test. Desktop files and mimeapps lists go to disk
 * first, then the folder set goes into the object under test, which answers from them. Two tests
 * question DesktopApplications with MIME types alone. The other two start from real files, whose
 * types are worked out first and, in one of them, carried on through DefaultOpener. A test that
 * changes a list builds a new object before it asks again.
 */
#include "files/DefaultOpener.h"
#include "platform/DesktopApplications.h"
#include "platform/qt/QtFileTypes.h"
#include "platform/qt/WorkspaceApplications.h"
#include "support/TestEnvironment.h"
#include "support/UntouchedFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantry {
namespace desktopApplicationsTest {
namespace {

using test::TempFolder;

class DesktopApplicationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders.configHome = temp.mkdir("config");
        folders.configDirs = {temp.mkdir("etc-xdg")};
        folders.dataHome = temp.mkdir("data");
        folders.dataDirs = {temp.mkdir("usr-share")};
        folders.desktopNames = {"kde"};
        // No entry has a name for de_CH, so "Texteditor" comes out only if the lookup falls back
        // from de_CH.UTF-8 to the plain Name[de].
        folders.language = "de_CH.UTF-8";
        entry("usr-share", "org.example.Editor.desktop",
              "Name=Editor\nName[de]=Texteditor\nMimeType=text/plain;text/x-csrc;\n");
        // Claims text/plain as well as Editor does, so the lists in the tests have a real choice
        // to make between the two.
        entry("usr-share", "org.example.Viewer.desktop", "Name=Viewer\nMimeType=image/png;text/plain;\n");
        // The file lies in a subfolder, and its id joins the parts with a dash:
        // vendor/tool.desktop is looked up as vendor-tool.desktop.
        entry("usr-share", "vendor/tool.desktop", "Name=Vendor Tool\nMimeType=application/x-tool;\n");
        entry("usr-share", "com.dunmarrow.vantry.desktop", "Name=Vantry\nMimeType=application/x-vantry-scan;\n");
        entry("usr-share", "gone.desktop", "Name=Gone\nMimeType=image/png;\n");
        entry("data", "gone.desktop", "Name=Gone\nHidden=true\n");  // the user removed it
    }

    // Each of the keys must end in a newline, and they land in the [Desktop Entry] group because
    // the header is written just before them.
    void entry(const std::string& folder, const std::string& id, const std::string& keys) {
        temp.write(folder + "/applications/" + id, "[Desktop Entry]\nType=Application\nExec=x %f\n" + keys);
    }

    // Builds a new object per call, so a list written since the last call counts whatever an
    // object keeps from its construction.
    DesktopApplications applications() const { return DesktopApplications(folders); }

    TempFolder temp;
    DesktopApplications::Folders folders;
};

TEST_F(DesktopApplicationsTest, DeclaredTypesParentTypesAndLocalisedNames) {
    auto apps = applications();
    auto editor = apps.defaultFor({"text/plain"});
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->id, "org.example.Editor.desktop");
    EXPECT_EQ(editor->name, "Texteditor");
    EXPECT_EQ(editor->path, temp / "usr-share/applications/org.example.Editor.desktop");
    // A type nobody declares falls back to its parent type.
    EXPECT_EQ(apps.defaultFor({"text/x-python", "text/plain"})->id, "org.example.Editor.desktop");
    EXPECT_EQ(apps.defaultFor({"application/x-unknown", "application/octet-stream"}), std::nullopt);
    EXPECT_EQ(apps.entry("vendor-tool.desktop")->name, "Vendor Tool");
    EXPECT_EQ(apps.entry("gone.desktop"), std::nullopt);  // hidden by the user's copy
    EXPECT_EQ(apps.defaultFor({"image/png"})->id, "org.example.Viewer.desktop");
}

TEST_F(DesktopApplicationsTest, ListsDecideInTheirOrder) {
    // The first id has no entry, so the choice passes to the second, and Viewer wins over Editor,
    // which answers when there is no list.
    temp.write("usr-share/applications/mimeapps.list",
               "[Default Applications]\ntext/plain=missing.desktop;org.example.Viewer.desktop;\n");
    EXPECT_EQ(applications().defaultFor({"text/plain"})->id, "org.example.Viewer.desktop");
    // The user's own list comes first, its desktop-specific one before that.
    temp.write("config/mimeapps.list", "[Default Applications]\ntext/plain=org.example.Editor.desktop\n");
    EXPECT_EQ(applications().defaultFor({"text/plain"})->id, "org.example.Editor.desktop");
    // The "kde" in the file name is the one in desktopNames. The tool does not declare text/plain,
    // yet being listed as default is enough.
    temp.write("config/kde-mimeapps.list", "[Default Applications]\ntext/plain=vendor-tool.desktop\n");
    EXPECT_EQ(applications().defaultFor({"text/plain"})->id, "vendor-tool.desktop");

    // Without a default, added associations come before declarations, and
    // removed ones never count.
    temp.write("etc-xdg/mimeapps.list",
               "[Added Associations]\nimage/png=vendor-tool.desktop;\n"
               "[Removed Associations]\nimage/png=vendor-tool.desktop;org.example.Viewer.desktop;\n"
               "application/x-tool=vendor-tool.desktop;\n");
    // Viewer's declaration and the tool's added association are both removed, and gone.desktop is
    // hidden, so no candidate is left.
    EXPECT_EQ(applications().defaultFor({"image/png"}), std::nullopt);
    EXPECT_EQ(applications().defaultFor({"application/x-tool"}), std::nullopt);
}

TEST_F(DesktopApplicationsTest, TheWorkspaceAnswersForRealFiles) {
    std::string text = temp.write("files/notes.txt", "plain words\n");
    // The length is given because the first byte is NUL, which would otherwise end the string at
    // once.
    std::string blob = temp.write("files/blob.qqqzz", std::string("\x00\x01\x02\xff\xfe", 5));
    WorkspaceApplications workspace(folders);

    auto opener = DefaultOpener::resolve(text, workspace);
    ASSERT_TRUE(opener);
    EXPECT_EQ(opener->path, temp / "usr-share/applications/org.example.Editor.desktop");
    EXPECT_EQ(opener->name, "Texteditor");
    EXPECT_EQ(DefaultOpener::resolve(blob, workspace), std::nullopt);

    // A type this app claims as the default yields nothing.
    temp.write("config/mimeapps.list", "[Default Applications]\ntext/plain=com.dunmarrow.vantry.desktop\n");
    WorkspaceApplications claimed(folders);
    EXPECT_EQ(claimed.ownApplication(), temp / "usr-share/applications/com.dunmarrow.vantry.desktop");
    // Editor still declares text/plain, but the lookup does not move on to it once the default is
    // this app.
    EXPECT_EQ(DefaultOpener::resolve(text, claimed), std::nullopt);
    EXPECT_EQ(WorkspaceApplications::mimeTypesOf(text).front(), "text/plain");
}

// A type sniff reads a file's first bytes through a quiet open: the answer
// comes from the content where the name says nothing, and the access time
// stays where it was. Devices, pipes and folders are named without a read.
TEST_F(DesktopApplicationsTest, ATypeSniffReadsTheContentQuietly) {
    const std::string pdf = temp.write("files/report", "%PDF-1.4\n%\xe2\xe3\n");
    // The ISO 9660 mark follows one type byte in sector 16, so it starts at 16 * 2048 + 1 = 32769.
    const std::string iso = temp.write("files/disc.iso", std::string(32769, '\0') + "CD001" + std::string(4096, '\0'));
    const std::string text = temp.write("files/notes.txt", "plain words\n");
    const std::string pipe = temp / "files/pipe";
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* type;
    };
    const std::vector<Case> cases{{pdf, "application/pdf"},         {iso, "application/x-cd-image"},
                                  {text, "text/plain"},             {pipe, "inode/fifo"},
                                  {temp / "files", "inode/directory"}, {temp / "files/gone.txt", "text/plain"}};
    const bool watchable = !test::accessTimesUnwatchable(temp.path());
    for (const auto& c : cases) {
        if (watchable && c.path != pipe) test::backdateAccess(c.path);
        // Taken after the backdating, so a change seen below can only come from the two sniffs in
        // between.
        const long long before = test::accessNanos(c.path);
        EXPECT_EQ(QtFileTypes::mimeTypeOfFile(c.path).name().toStdString(), c.type) << c.path;
        EXPECT_EQ(WorkspaceApplications::mimeTypesOf(c.path).front(), c.type) << c.path;
        if (watchable) {
            EXPECT_EQ(test::accessNanos(c.path), before) << c.path;
        }
    }
}

}  // namespace
}  // namespace desktopApplicationsTest
}  // namespace vantry
