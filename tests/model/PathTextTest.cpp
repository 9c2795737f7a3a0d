#include "base/PackedTexts.h"
#include "base/PathText.h"

#include <gtest/gtest.h>

namespace vantry {
namespace pathTextTest {
namespace {

TEST(PathTextTest, TheExtensionIsReadFromTheLastComponentAlone) {
    struct Case {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/a/b.txt", "txt"},        {"x.pdf.zip", "zip"},     {"report.", ""},
        {"/h/.profile", ""},        {"/h/photos.d/raw", ""},  {"/h/Film.MOV/", "MOV"},
        {"/", ""},                  {"", ""},                 {"name", ""},
        {"/h/Résumé.PDF", "PDF"},   {"a.b/c", ""},            {"//", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathExtensionView(c.path), c.extension) << c.path;
        EXPECT_EQ(pathExtension(c.path), c.extension) << c.path;
    }
}

// Joined fresh or into a string that held a longer or a shorter path before,
// the path is the same.
TEST(PathTextTest, AJoinedPathHasOneSlashBetweenFolderAndName) {
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"/a", "b", "/a/b"},  {"/", "b", "/b"},    {"/a/", "b", "/a/b"},
        {"", "b", "/b"},      {"/a", "", "/a/"},   {"rel", "x y", "rel/x y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joinPath(c.folder, c.name), c.path) << c.folder << " + " << c.name;
        for (std::string held : {std::string(300, 'x'), std::string("q")}) {
            assignJoinedPath(held, c.folder, c.name);
            EXPECT_EQ(held, c.path) << c.folder << " + " << c.name << " into " << held.size();
        }
    }
    // Filled in its own room when that room is enough.
    std::string roomy;
    roomy.reserve(256);
    const char* room = roomy.data();
    assignJoinedPath(roomy, "/home/ada/Documents", "thesis.tex");
    EXPECT_EQ(roomy.data(), room);
}

TEST(PackedTextsTest, TextsComeBackByPositionEmptyOnesIncluded) {
    PackedTexts texts;
    EXPECT_TRUE(texts.empty());
    texts.reserve(3);
    for (const char* text : {"résumé", "", "notes.txt"}) texts.push_back(text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "résumé");
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(texts[2], "notes.txt");
}

}  // namespace
}  // namespace pathTextTest
}  // namespace vantry
