#include "files/FileURL.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantry {
namespace fileURLTest {
namespace {

TEST(FileURLTest, LocalPathsOfFileURLs) {
    struct Case {
        const char* url;
        std::optional<std::string> path;
    };
    const std::vector<Case> cases{
        {"file:///home/a/Pictures", "/home/a/Pictures"},
        {"file:///home/a/My%20Shots/", "/home/a/My Shots/"},
        {"file:///home/a/R%C3%A9sum%C3%A9", "/home/a/R\u00e9sum\u00e9"},
        {"file://localhost/srv/x", "/srv/x"},
        {"file:///a%2", "/a%2"},
        {"file:///a%zz", "/a%zz"},
        {"file:///a?query#part", "/a"},
        {"file:///a%00b", std::nullopt},
        {"file://server/share", std::nullopt},
        {"smb://server/share", std::nullopt},
        {"/home/a", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(localPathFromFileURL(c.url), c.path) << c.url;
}

}  // namespace
}  // namespace fileURLTest
}  // namespace vantry
