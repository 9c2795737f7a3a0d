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
