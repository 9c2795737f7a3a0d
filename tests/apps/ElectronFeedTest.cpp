/*
 * Checks how an update feed is found from an Electron app's YAML config and how the newest version
 * is read from the feed's answer. Single values are picked line by line, from turns a config into
 * an address with a flag, and latestVersion reads an answer as JSON when its flag is true and as
 * YAML lines when it is false. Whatever can't be used gives nullopt.
 */
#include "apps/ElectronFeed.h"

#include <gtest/gtest.h>

namespace vantry {
namespace electronFeedTest {
namespace {

TEST(ElectronFeedTest, YamlValuesAreFirstMatchingLines) {
    const std::string text =
        "provider: github\n"
        "  owner: 'acme'\n"
        "\n"
        "repo: \"tool\" # the comment stays\n"
        "empty:\n"
        "url: https://x/y\r\n"
        "owner: second\n";
    EXPECT_EQ(ElectronFeed::yamlValue("provider", text), "github");
    EXPECT_EQ(ElectronFeed::yamlValue("owner", text), "acme");  // indentation ignored, first wins
    // The closing quote is not the last character of the line, so only the opening one is removed,
    // and the YAML comment remains part of the value.
    EXPECT_EQ(ElectronFeed::yamlValue("repo", text), "tool\" # the comment stays");
    // A key with nothing after it gives an empty string, while an absent key such as channel gives
    // nullopt.
    EXPECT_EQ(ElectronFeed::yamlValue("empty", text), "");
    EXPECT_EQ(ElectronFeed::yamlValue("url", text), "https://x/y");  // a CR line end is not part of it
    EXPECT_EQ(ElectronFeed::yamlValue("channel", text), std::nullopt);
    EXPECT_EQ(ElectronFeed::yamlValue("own", text), std::nullopt);  // the key and ":" as a whole
}

TEST(ElectronFeedTest, FeedAddressesOfTheTwoProviders) {
    struct Case {
        const char* name;
        const char* config;
        // Empty when the provider is not exactly github or generic, when a needed value is
        // missing, empty or not allowed, or when the url is not an https address with a host.
        std::optional<ElectronFeed> expected;
    };
    // Values are encoded as single path pieces, so the channel ../x/y?z becomes ..%2Fx%2Fy%3Fz and
    // adds neither a folder nor a query. In owner and repo a slash or two dots in a row is refused
    // instead. A missing and an empty channel both mean latest.
    const Case cases[] = {
        {"github", "provider: github\nowner: 'acme'\nrepo: 'tool'\n",
         ElectronFeed{"https://api.github.com/repos/acme/tool/releases/latest", true}},
        {"github pieces are percent-encoded", "provider: github\nowner: a c?me\nrepo: t#o%ol\n",
         ElectronFeed{"https://api.github.com/repos/a%20c%3Fme/t%23o%25ol/releases/latest", true}},
        {"generic, one trailing slash dropped, default channel",
         "provider: generic\nurl: https://updates.example.com/app/\n",
         ElectronFeed{"https://updates.example.com/app/latest-mac.yml", false}},
        {"generic, the latest channel", "provider: generic\nurl: https://u.example.com\nchannel: latest\n",
         ElectronFeed{"https://u.example.com/latest-mac.yml", false}},
        {"generic, a named channel", "provider: generic\nurl: https://u.example.com\nchannel: beta\n",
         ElectronFeed{"https://u.example.com/beta-mac.yml", false}},
        {"generic, an empty channel", "provider: generic\nurl: https://u.example.com\nchannel:\n",
         ElectronFeed{"https://u.example.com/latest-mac.yml", false}},
        {"a channel stays one path piece", "provider: generic\nurl: https://u.example.com\nchannel: ../x/y?z\n",
         ElectronFeed{"https://u.example.com/..%2Fx%2Fy%3Fz-mac.yml", false}},
        {"provider with a capital letter", "provider: Github\nowner: a\nrepo: b\n", std::nullopt},
        {"unknown provider", "provider: s3\nurl: https://x\n", std::nullopt},
        {"no provider", "owner: a\nrepo: b\n", std::nullopt},
        {"missing repo", "provider: github\nowner: a\n", std::nullopt},
        {"empty owner", "provider: github\nowner: ''\nrepo: b\n", std::nullopt},
        {"owner with a slash", "provider: github\nowner: a/b\nrepo: c\n", std::nullopt},
        {"repo with dots", "provider: github\nowner: a\nrepo: ..\n", std::nullopt},
        {"repo with dots inside", "provider: github\nowner: a\nrepo: x..y\n", std::nullopt},
        {"generic without url", "provider: generic\n", std::nullopt},
        {"generic over http", "provider: generic\nurl: http://u.example.com\n", std::nullopt},
        {"generic to a file", "provider: generic\nurl: file:///etc\n", std::nullopt},
        {"generic url that is no address", "provider: generic\nurl: https://exa mple.com\n", std::nullopt},
        {"generic url without a host", "provider: generic\nurl: https:///path\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ElectronFeed::from(c.config), c.expected) << c.name;
}

TEST(ElectronFeedTest, VersionsFromTheAnswers) {
    // The tag is returned as written, with its leading v.
    EXPECT_EQ(ElectronFeed::latestVersion(R"({"tag_name": "v2.3.0", "name": "x"})", true), "v2.3.0");
    // A number is not converted to text, so a tag of the wrong type counts as no version.
    EXPECT_EQ(ElectronFeed::latestVersion(R"({"tag_name": 2})", true), std::nullopt);
    // Valid JSON, but an array at the top has no member to look up.
    EXPECT_EQ(ElectronFeed::latestVersion(R"(["tag_name"])", true), std::nullopt);
    EXPECT_EQ(ElectronFeed::latestVersion("<html>Not Found</html>", true), std::nullopt);
    EXPECT_EQ(ElectronFeed::latestVersion("files:\n  - url: a.zip\n    version: '1.4.2'\nversion: 9\n", false),
              "1.4.2");  // an indented line counts, the first wins
    EXPECT_EQ(ElectronFeed::latestVersion("path: a.zip\n", false), std::nullopt);
    // The version line is readable by itself. The two bytes after it spoil the whole answer, so no
    // line may be accepted before all of the text has been checked.
    EXPECT_EQ(ElectronFeed::latestVersion("version: 1.0\n\xff\xfe", false), std::nullopt);  // not UTF-8
}

}  // namespace
}  // namespace electronFeedTest
}  // namespace vantry
