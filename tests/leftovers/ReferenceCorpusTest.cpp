#include "leftovers/ReferenceCorpus.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace referenceCorpusTest {
namespace {

LeftoverCandidate entry(std::string name, LeftoverRoot root = LeftoverRoot::applicationSupport) {
    LeftoverCandidate c;
    c.name = std::move(name);
    c.root = root;
    return c;
}

TEST(ReferenceCorpus, MergesOwnedAndUmbrellaAndDropsBadRows) {
    const auto corpus = ReferenceCorpus::decode(R"({
        "source": "hand-written", "caskCount": 3, "generated": null,
        "casks": [["foo-app", "Foozle"], ["", "Nameless"], ["bar", "Bar"], ["only-token"]],
        "owned": {
            "applicationSupport": {"Foozle": 0, "Foo": 1, "Gone": 7, "Negative": -1, "Text": "0"},
            "Caches": {"Foozle": 0},
            "preferences": {"Foo.plist": 1}
        },
        "umbrella": {"applicationSupport": {"foo": 1}}
    })");
    ASSERT_TRUE(corpus.has_value()) << corpus.error();
    EXPECT_EQ(corpus->provenance.source, "hand-written");
    EXPECT_EQ(corpus->provenance.caskCount, 3);
    EXPECT_EQ(corpus->provenance.generated, "");

    // Unusable rows are dropped before indices resolve: index 1 is "bar".
    const auto foozle = corpus->match(entry("foozle"));
    ASSERT_TRUE(foozle);
    EXPECT_EQ(foozle->appName, "Foozle");
    EXPECT_EQ(foozle->vendorNames, (std::vector<std::string>{"Foo App", "Foozle"}));
    EXPECT_FALSE(foozle->sharedUmbrella);

    // The umbrella entry overrides the owned one of the same lower-cased name.
    const auto foo = corpus->match(entry("Foo"));
    ASSERT_TRUE(foo);
    EXPECT_TRUE(foo->sharedUmbrella);
    EXPECT_EQ(foo->caskToken, "bar");

    EXPECT_FALSE(corpus->match(entry("Gone")));
    EXPECT_FALSE(corpus->match(entry("Negative")));
    EXPECT_FALSE(corpus->match(entry("Text")));
    EXPECT_FALSE(corpus->match(entry("Foozle", LeftoverRoot::caches)));  // "Caches" is no root
    EXPECT_TRUE(corpus->match(entry("foo.plist", LeftoverRoot::preferences)));
    EXPECT_FALSE(corpus->match(entry("foo", LeftoverRoot::preferences)));  // the suffix is part of the name
}

TEST(ReferenceCorpus, AppNameFromTheTokenWhenTheEntryIsShort) {
    const auto corpus = ReferenceCorpus::decode(
        R"({"casks": [["foo-app", "Foo"]], "owned": {"applicationSupport": {"foo": 0}}, "umbrella": {}})");
    ASSERT_TRUE(corpus);
    const auto match = corpus->match(entry("foo"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->appName, "Foo App");
}

TEST(ReferenceCorpus, MissingOrBrokenFilesGiveTheEmptyCorpus) {
    EXPECT_FALSE(ReferenceCorpus::decode(R"({"casks": [], "owned": {}})"));
    EXPECT_FALSE(ReferenceCorpus::decode(R"({"casks": {}, "owned": {}, "umbrella": {}})"));
    EXPECT_FALSE(ReferenceCorpus::decode("not json"));

    test::TempFolder folder;
    const auto broken = folder.write("leftover-corpus.json", R"({"casks": [], "owned": {}})");
    EXPECT_TRUE(ReferenceCorpus::load(broken).entries.empty());
    EXPECT_TRUE(ReferenceCorpus::load(folder / "absent.json").entries.empty());
    const auto good = folder.write("good.json",
                                   R"({"casks": [["x", "Xylo"]], "owned": {"caches": {"xylo": 0}}, "umbrella": {}})");
    EXPECT_EQ(ReferenceCorpus::load(good).entries.size(), 1u);
}

TEST(ReferenceCorpus, ShippedCorpusDecodes) {
    const auto corpus = ReferenceCorpus::load(std::string(VANTRY_TEST_DATA_DIR) + "/../../packaging/leftover-corpus.json");
    EXPECT_GT(corpus.entries.size(), 20u);
    EXPECT_FALSE(corpus.provenance.source.empty());
}

}  // namespace
}  // namespace referenceCorpusTest
}  // namespace vantry
