#include "leftovers/LeftoverNames.h"
#include "leftovers/LeftoverVocabulary.h"

#include <gtest/gtest.h>

namespace vantry {
namespace leftoverNamesTest {
namespace {

using namespace LeftoverJudge;

TEST(LeftoverNames, CleanUpSteps) {
    struct Case {
        std::string in, suffix, copy, team;
    };
    const Case cases[] = {
        {"a.plist", "a", "a.plist", "a.plist"},
        {"a.sfl2", "a", "a.sfl2", "a.sfl2"},
        {"a.plist.plist", "a.plist", "a.plist.plist", "a.plist.plist"},
        {"Foo.SAVEDSTATE", "Foo", "Foo.SAVEDSTATE", "Foo.SAVEDSTATE"},
        {"Foo 2", "Foo 2", "Foo", "Foo 2"},
        {"Foo 2024-01-02", "Foo 2024-01-02", "Foo", "Foo 2024-01-02"},
        {"My App", "My App", "My App", "My App"},
        {"Foo -", "Foo -", "Foo -", "Foo -"},
        {"Foo ", "Foo ", "Foo ", "Foo "},
        {"ABCDE12345.com.foo", "ABCDE12345.com.foo", "ABCDE12345.com.foo", "com.foo"},
        {"ABCDEFGHIJ.com.foo", "ABCDEFGHIJ.com.foo", "ABCDEFGHIJ.com.foo", "ABCDEFGHIJ.com.foo"},
        {"abcde12345.com.foo", "abcde12345.com.foo", "abcde12345.com.foo", "abcde12345.com.foo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withoutFileSuffix(c.in), c.suffix) << c.in;
        EXPECT_EQ(withoutCopyNumber(c.in), c.copy) << c.in;
        EXPECT_EQ(withoutTeamPrefix(c.in), c.team) << c.in;
    }
}

TEST(LeftoverNames, IdentifiersAndLineage) {
    EXPECT_TRUE(looksLikeIdentifier("com.foo"));
    EXPECT_FALSE(looksLikeIdentifier("com."));
    EXPECT_FALSE(looksLikeIdentifier("foo.bar"));
    EXPECT_TRUE(looksLikeIdentifier("org.gnome.Calculator"));

    EXPECT_TRUE(lineage("com.").empty());
    EXPECT_EQ(lineage("com.foo"), (std::vector<std::string>{"com.foo"}));
    EXPECT_EQ(lineage("com.foo.-.bar"), (std::vector<std::string>{"com.foo.-.bar", "com.foo"}));
    EXPECT_EQ(lineage("com.foo.bar.tool"), (std::vector<std::string>{"com.foo.bar.tool", "com.foo.bar", "com.foo"}));
    EXPECT_EQ(lineage("com.Foo.x"), (std::vector<std::string>{"com.Foo.x", "com.Foo"}));

    EXPECT_TRUE(isAppleIdentifier("ABCDE12345.group.com.apple.notes"));
    EXPECT_TRUE(isAppleIdentifier("group.com.apple.notes"));
    EXPECT_TRUE(isAppleIdentifier("com.apple"));
    EXPECT_FALSE(isAppleIdentifier("com.applex"));

    EXPECT_EQ(productIdentifier("com.foo.bar.baz.qux"), "com.foo.bar");
    EXPECT_EQ(productIdentifier("com.foo"), "com.foo");
    EXPECT_EQ(productIdentifier("foo"), "foo");

    EXPECT_EQ(ownerName("com.foo.helper"), "Foo");
    EXPECT_EQ(ownerName("com.Example.Chart"), "Chart");
    EXPECT_EQ(ownerName("com.helper.app"), "Com");
    EXPECT_EQ(ownerName("org.gnome.calculator"), "Calculator");
}

TEST(LeftoverNames, NameKeys) {
    EXPECT_EQ(nameKey("0F4E6C2A-1B3D-4E5F-8A9B-0C1D2E3F4A5B"), LeftoverNameKey{LeftoverNameKey::Uuid{}});
    EXPECT_EQ(nameKey("ABCDE12345.com.foo.plist"), (LeftoverNameKey{LeftoverNameKey::Identifier{"com.foo"}}));
    EXPECT_EQ(nameKey("com.foo 2.plist"), (LeftoverNameKey{LeftoverNameKey::Identifier{"com.foo"}}));
    EXPECT_EQ(nameKey("Sketchpad"), (LeftoverNameKey{LeftoverNameKey::Name{"Sketchpad"}}));
    EXPECT_EQ(containerIdentifier({"com.apple.security.plist", "notes.plist", "com.foo.bar.plist"}), "com.foo.bar");
    EXPECT_EQ(containerIdentifier({"com.apple.security.plist"}), std::nullopt);
}

TEST(LeftoverNames, WordsUUIDsBoundariesAndSidecars) {
    EXPECT_TRUE(isGenericName("Helper"));
    EXPECT_TRUE(isGenericName("--"));
    EXPECT_TRUE(isGenericName("x1234567890"));
    EXPECT_FALSE(isGenericName("tool2024"));
    EXPECT_FALSE(isGenericName("Sketchpad"));

    EXPECT_EQ(squashed("Foo-Bar Ünï 2"), "foobarünï2");

    EXPECT_TRUE(carriesUUID("Sketchpad-0F4E6C2A-1B3D-4E5F-8A9B-0C1D2E3F4A5B"));
    EXPECT_TRUE(carriesUUID("cache_0F4E6C2A-1B3D-4E5F-8A9B-0C1D2E3F4A5B.db"));
    EXPECT_FALSE(carriesUUID("Sketchpad-backup"));

    EXPECT_TRUE(nameBeginsWith("Sketchpad-backup", "sketchpad"));
    EXPECT_TRUE(nameBeginsWith("Sketchpad2", "Sketchpad"));
    EXPECT_TRUE(nameBeginsWith("Sketchpad\u0663", "Sketchpad"));  // an Arabic-Indic digit
    EXPECT_FALSE(nameBeginsWith("Sketchpads", "Sketchpad"));
    EXPECT_FALSE(nameBeginsWith("anything", ""));

    EXPECT_EQ(sidecarBase("-wal"), std::nullopt);
    EXPECT_EQ(sidecarBase("db.sqlite-wal"), "db.sqlite");
    EXPECT_EQ(sidecarBase("db.sqlite-journal"), "db.sqlite");
    EXPECT_EQ(sidecarBase("db.sqlite-WAL"), std::nullopt);
}

TEST(LeftoverNames, ReferenceTokens) {
    EXPECT_TRUE(referenceNameTokens("").empty());
    EXPECT_EQ(referenceNameTokens("Sketchpad"), (std::vector<std::string>{"Sketchpad"}));
    EXPECT_EQ(referenceNameTokens("-foo__bar@"), (std::vector<std::string>{"foo", "bar"}));
    EXPECT_TRUE(referenceNameTokens("-_@@").empty());
    EXPECT_EQ(referenceNameTokens("a.b c"), (std::vector<std::string>{"a.b c"}));

    EXPECT_EQ(tokenName("sketch-pad-pro"), "Sketch Pad Pro");
    EXPECT_EQ(tokenName("foo@beta"), "Foo Beta");
    EXPECT_EQ(tokenName("myTool"), "myTool");
}

TEST(LeftoverVocabulary, RawValuesAndOrder) {
    EXPECT_EQ(enumFromRaw<LeftoverRoot>("Caches"), std::nullopt);
    EXPECT_EQ(enumFromRaw<LeftoverRoot>("caches"), LeftoverRoot::caches);
    EXPECT_EQ(kAllLeftoverRoots.front(), LeftoverRoot::applicationSupport);
    EXPECT_EQ(kAllLeftoverRoots.back(), LeftoverRoot::logs);
    EXPECT_EQ(relativePath(LeftoverRoot::httpStorages), "Library/HTTPStorages");
    EXPECT_EQ(allLeftoverVetoesInForce().size(), 12u);
    EXPECT_TRUE(allLeftoverVetoesInForce().contains(LeftoverVeto::keptByGuard));
    EXPECT_EQ(enumFromRaw<LeftoverVeto>("GracePeriod"), std::nullopt);

    const LeftoverOwner owner{"Foo", std::nullopt, std::nullopt, std::nullopt};
    const LeftoverVerdict shared{LeftoverVerdict::Attributed{owner, {LeftoverProof::Corpus{"foo", true}}}};
    const LeftoverVerdict own{LeftoverVerdict::Attributed{owner, {LeftoverProof::Corpus{"foo", false}}}};
    EXPECT_NE(shared, own);
}

}  // namespace
}  // namespace leftoverNamesTest
}  // namespace vantry
