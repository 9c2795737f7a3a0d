// The answers about departed apps: what a later answer may change, who is
// installed again, and the stored form (with the old list read once).
#include "apps/LeftoversAnswers.h"

#include <gtest/gtest.h>

namespace vantry {
namespace leftoversAnswersTest {
namespace {

using Kind = LeftoversAnswerKind;
using namespace std::chrono_literals;

// A fixed instant, so that no comparison depends on when the test runs.
const Date t0 = Date(std::chrono::seconds(1'800'000'000));

// Every answer made here has the same key, so a row's answers all land on one entry and the later
// ones have to be merged with what is held.
LeftoversAnswer answer(Kind kind, std::int64_t offered = 0, std::int64_t moved = 0, Date when = t0) {
    return {.key = "/k/Foo.desktop", .desktopID = "org.example.Foo", .bytesOffered = offered, .kind = kind,
            .bytesMoved = moved, .when = when};
}

TEST(LeftoversAnswers, AFinalAnswerHoldsAndMovingMoreOnlyAddsToIt) {
    struct Row {
        const char* what;
        std::vector<LeftoversAnswer> given;
        Kind kind;
        std::int64_t offered;
        std::int64_t moved;
    };
    // In the fourth row the moved bytes add up, 300 + 200 = 500, and the 800 from the offer
    // survives later answers that carry 0. In the third row the held answer is kept, not acted on,
    // so the 50 is not added. In the second the late offer leaves no trace: its 900 is not taken
    // over.
    const Row rows[] = {
        {"an offer, then waved away", {answer(Kind::offered, 700), answer(Kind::wavedAway)}, Kind::wavedAway, 700, 0},
        {"waved away, then offered again", {answer(Kind::wavedAway), answer(Kind::offered, 900)}, Kind::wavedAway, 0, 0},
        {"kept, then acted on", {answer(Kind::kept), answer(Kind::actedOn, 0, 50)}, Kind::kept, 0, 0},
        {"acted on in part, then again", {answer(Kind::offered, 800), answer(Kind::actedOn, 0, 300),
                                          answer(Kind::actedOn, 0, 200, t0 + 1s)},
         Kind::actedOn, 800, 500},
        {"the old list, then waved away", {answer(Kind::answered), answer(Kind::wavedAway)}, Kind::answered, 0, 0},
    };
    for (const auto& row : rows) {
        LeftoversAnswerLedger ledger;
        for (const auto& given : row.given) ledger.record(given);
        const auto* held = ledger.find("/k/Foo.desktop");
        ASSERT_NE(held, nullptr) << row.what;
        EXPECT_EQ(held->kind, row.kind) << row.what;
        EXPECT_EQ(held->bytesOffered, row.offered) << row.what;
        EXPECT_EQ(held->bytesMoved, row.moved) << row.what;
    }
}

TEST(LeftoversAnswers, OnlyAnAppPresentUnderTheSameIdentityIsInstalledAgain) {
    LeftoversAnswerLedger ledger;
    ledger.record(answer(Kind::wavedAway));
    // This entry has no desktop ID, so only its path can match an installed app.
    ledger.record({.key = "/Applications/Tool.app", .kind = Kind::kept, .when = t0});
    struct Row {
        const char* what;
        std::vector<BundleOnDisk> presence;
        std::set<std::string> back;
    };
    // A match needs the same path or the same ID, and the ID is compared without regard to case:
    // ORG.example.foo brings back the entry recorded as org.example.Foo. Sharing the display name
    // is not enough, as two different apps may have the same one.
    const Row rows[] = {
        {"nothing installed", {}, {}},
        {"an unrelated app", {{"/usr/share/applications/bar.desktop", "org.example.Bar", std::nullopt, "Bar"}}, {}},
        {"the same path", {{"/Applications/Tool.app", std::nullopt, std::nullopt, "Tool"}}, {"/Applications/Tool.app"}},
        {"the same id elsewhere, other case",
         {{"/usr/share/applications/foo.desktop", "ORG.example.foo", std::nullopt, "Foo"}},
         {"/k/Foo.desktop"}},
        {"the same name only", {{"/opt/Foo.desktop", std::nullopt, std::nullopt, "Foo"}}, {}},
    };
    for (const auto& row : rows) EXPECT_EQ(ledger.installedAgain(row.presence), row.back) << row.what;
    // The result tells whether an entry was removed, so forgetting the same key a second time
    // gives false.
    EXPECT_TRUE(ledger.forget({"/k/Foo.desktop"}));
    EXPECT_FALSE(ledger.answered("/k/Foo.desktop"));
    EXPECT_FALSE(ledger.forget({"/k/Foo.desktop"}));
}

TEST(LeftoversAnswers, TheStoredFormComesBackWholeAndAnythingElseDoesNotDecode) {
    LeftoversAnswerLedger ledger;
    // One entry fills the optional fields and the next leaves them out, so the round trip covers
    // both shapes.
    ledger.record({.key = "/a.desktop", .desktopID = "org.a", .owner = "dpkg", .package = "a-tool",
                   .bytesOffered = 29'000, .kind = Kind::actedOn, .bytesMoved = 12'000, .when = t0});
    ledger.record({.key = "/b.AppImage", .bytesOffered = 45'000, .kind = Kind::wavedAway, .when = t0 + 5s});
    const auto back = LeftoversAnswerLedger::decoded(ledger.encoded());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, ledger);

    // In order: no text, broken JSON, an object where a list is needed, an element that is not an
    // object, missing fields, an unknown answer word, an empty key, and a desktop ID that is a
    // number. Each gives no ledger at all rather than an empty one, which lets a caller tell
    // unreadable from nothing recorded.
    for (const char* bad : {"", "{", "{}", "[1]", "[{\"key\":\"/a\"}]",
                            "[{\"key\":\"/a\",\"bytesOffered\":1,\"bytesMoved\":0,\"answer\":\"maybe\",\"when\":1}]",
                            "[{\"key\":\"\",\"bytesOffered\":1,\"bytesMoved\":0,\"answer\":\"kept\",\"when\":1}]",
                            "[{\"key\":\"/a\",\"desktopID\":7,\"bytesOffered\":1,\"bytesMoved\":0,\"answer\":\"kept\","
                            "\"when\":1}]"}) {
        EXPECT_FALSE(LeftoversAnswerLedger::decoded(bad)) << bad;
    }
}

TEST(LeftoversAnswers, TheOldListReadsAsAnswered) {
    // The blank key is dropped, so three strings give two entries.
    const auto ledger = LeftoversAnswerLedger::fromAnnounced({"/a.desktop", "", "/b.app"}, t0);
    EXPECT_EQ(ledger.keys(), (std::set<std::string>{"/a.desktop", "/b.app"}));
    EXPECT_EQ(ledger.find("/b.app")->kind, Kind::answered);
    EXPECT_TRUE(ledger.find("/b.app")->isFinal());
}

// An app found gone while Vantry was not looking has an answer of its own
// kind: no offer names it, and it settles no folder another app shares. A
// row that an earlier launch stored as answered reads as it did.
TEST(LeftoversAnswers, FoundGoneIsItsOwnKindAndAnEarlierLaunchsAnsweredReadsAsBefore) {
    LeftoversAnswerLedger ledger;
    ledger.record({.key = "/c.AppImage", .kind = Kind::foundGone, .when = t0});
    const auto back = LeftoversAnswerLedger::decoded(ledger.encoded());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->find("/c.AppImage")->kind, Kind::foundGone);
    EXPECT_TRUE(back->find("/c.AppImage")->isFinal());
    EXPECT_FALSE(back->find("/c.AppImage")->settlesFolders());
    // Being settled and settling folders are separate: this entry counts as settled for the app
    // itself even though it leaves shared folders open.
    EXPECT_EQ(back->settled(), std::set<std::string>{"/c.AppImage"});
    EXPECT_NE(ledger.encoded().find("\"answer\":\"foundGone\""), std::string::npos);

    const auto stored = LeftoversAnswerLedger::decoded(
        "[{\"key\":\"/d.desktop\",\"bytesOffered\":0,\"answer\":\"answered\",\"bytesMoved\":0,\"when\":1}]");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->find("/d.desktop")->kind, Kind::answered);
    EXPECT_TRUE(stored->find("/d.desktop")->isFinal());
    EXPECT_TRUE(stored->find("/d.desktop")->settlesFolders());
    // A later answer does not turn it into another.
    LeftoversAnswerLedger later = *stored;
    // Recording returns false when the held answer stays as it was.
    EXPECT_FALSE(later.record({.key = "/d.desktop", .kind = Kind::foundGone, .when = t0}));
    EXPECT_EQ(later.find("/d.desktop")->kind, Kind::answered);
}

}  // namespace
}  // namespace leftoversAnswersTest
}  // namespace vantry
