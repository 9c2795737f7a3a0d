#include "apps/DepartureSilence.h"

#include <gtest/gtest.h>

namespace vantry {
namespace leftoversOfferDecisionTest {
namespace {

AppLedgerRecord rec(std::string path, std::string name, std::optional<std::string> id) {
    AppLedgerRecord r;
    r.bundlePath = std::move(path);
    r.identity.displayName = std::move(name);
    r.identity.bundleID = std::move(id);
    return r;
}

const AppLedgerRecord foo = rec("/Applications/Foo.app", "Foo", "org.foo");
const AppLedgerRecord bar = rec("/home/u/Applications/Bar.AppImage", "Bar <b>&amp;</b>", std::nullopt);

std::string describe(const LeftoversDecision& d) {
    if (const auto* s = std::get_if<DepartureSilence>(&d.action)) return s->sentence().value_or("(nothing logged)");
    if (const auto* o = std::get_if<LeftoversDecision::Offer>(&d.action)) {
        std::string out = "offer " + std::to_string(o->bytes) + ":";
        for (const auto& r : o->priced) out += " " + r.identity.displayName;
        return out;
    }
    std::string out = "ask:";
    for (const auto& r : std::get<LeftoversDecision::AskForAccess>(d.action).audible) out += " " + r.identity.displayName;
    return out;
}

// Offer, ask and silence as one table: each row one state of the departed
// apps, their footprints, the docket's mutes and the Full Disk Access asks.
TEST(LeftoversOfferDecisionTest, OfferAskOrSilence) {
    struct Row {
        const char* label;
        LeftoversDecisionInput input;
        std::string expected;
    };
    auto base = [] {
        LeftoversDecisionInput in;
        in.departed = {foo, bar};
        in.firmBytes = {{foo.bundlePath, 5000}, {bar.bundlePath, 700}};
        return in;
    };
    std::vector<Row> rows;
    rows.push_back({"nobody departed", {}, "(nothing logged)"});
    {
        auto in = base();
        in.spoken = {foo.bundlePath, bar.bundlePath};
        rows.push_back({"all spoken", in,
                        "saying nothing about Foo, Bar <b>&amp;</b> — Vantry has already spoken about what they left"});
    }
    rows.push_back({"both priced", base(), "offer 5700: Foo Bar <b>&amp;</b>"});
    {
        auto in = base();
        in.standing = {foo.bundlePath, bar.bundlePath};
        rows.push_back({"the offer up names both", in,
                        "saying nothing more about Foo, Bar <b>&amp;</b> — the offer about them is up and waits for an "
                        "answer"});
    }
    {
        // Foo's offer is up and Bar leaves: one offer over both, not Bar alone.
        auto in = base();
        in.standing = {foo.bundlePath};
        rows.push_back({"a second departure under an offer", in, "offer 5700: Foo Bar <b>&amp;</b>"});
    }
    {
        // An offer up over an app answered since: the one left unanswered is not offered again as it was.
        auto in = base();
        in.spoken = {foo.bundlePath};
        in.standing = {foo.bundlePath, bar.bundlePath};
        rows.push_back({"one of the offer answered", in,
                        "saying nothing more about Bar <b>&amp;</b> — the offer about them is up and waits for an "
                        "answer"});
    }
    {
        // Offered before this start, nothing answered and nothing gone since: the start alone says nothing.
        auto in = base();
        in.offeredEarlier = {foo.bundlePath, bar.bundlePath};
        rows.push_back({"offered before this start", in,
                        "saying nothing more about Foo, Bar <b>&amp;</b> — they were offered before this start and "
                        "still wait for an answer"});
        // One offered before, the other in this run's offer.
        in.offeredEarlier = {foo.bundlePath};
        in.standing = {bar.bundlePath};
        rows.push_back({"offered before and offered now", in,
                        "saying nothing more about Foo, Bar <b>&amp;</b> — they were offered before this start and "
                        "still wait for an answer"});
        // Bar is gone since: one offer over both.
        in.standing.clear();
        rows.push_back({"a departure after the start", in, "offer 5700: Foo Bar <b>&amp;</b>"});
    }
    {
        auto in = base();
        in.surveying = {bar.bundlePath};
        rows.push_back({"one still surveying", in, "not yet — still looking at what Bar <b>&amp;</b> left"});
    }
    {
        auto in = base();
        in.firmBytes.erase(foo.bundlePath);
        rows.push_back({"one never surveyed", in, "not yet — still looking at what Foo left"});
    }
    {
        auto in = base();
        in.muted = {"leftovers"};
        rows.push_back({"all muted", in, "saying nothing about Foo, Bar <b>&amp;</b> — the reader silenced it"});
    }
    {
        auto in = base();
        in.muted = {"leftovers:org.foo"};
        rows.push_back({"one muted", in, "offer 700: Bar <b>&amp;</b>"});
    }
    {
        auto in = base();
        in.firmBytes = {{foo.bundlePath, 0}, {bar.bundlePath, 0}};
        rows.push_back({"nothing firm", in, "saying nothing about Foo, Bar <b>&amp;</b> — nothing left behind"});
    }
    {
        auto in = base();
        in.firmBytes[foo.bundlePath] = 0;
        rows.push_back({"only firm bytes are offered", in, "offer 700: Bar <b>&amp;</b>"});
    }
    {
        auto in = base();
        in.unreadablePlaces = {"~/.var/app"};
        rows.push_back({"unreadable, never asked", in, "ask: Foo Bar <b>&amp;</b>"});
        in.askOnTheWay = true;
        rows.push_back({"ask on the way", in,
                        "saying nothing more about Foo, Bar <b>&amp;</b> — the ask for folder access about them is "
                        "already standing"});
        in.askOnTheWay = false;
        in.asksMade = 1;
        in.accessAsked = {foo.bundlePath, bar.bundlePath};
        rows.push_back({"asked about both already", in,
                        "saying nothing more about Foo, Bar <b>&amp;</b> — the ask for folder access about them is "
                        "already standing"});
        in.asksMade = 2;
        rows.push_back({"two asks made", in,
                        "saying nothing about Foo, Bar <b>&amp;</b> — part of what they left cannot be read, and "
                        "Vantry has already asked for folder access 2 times"});
        in.asksMade = 1;
        in.askRefused = true;
        rows.push_back({"ask refused", in,
                        "saying nothing about Foo, Bar <b>&amp;</b> — part of what they left cannot be read, and the "
                        "reader waved the ask for folder access away"});
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(describe(decideLeftoversOffer(row.input)), row.expected);
    }
}

TEST(LeftoversOfferDecisionTest, KeysLookingAndForgottenAsks) {
    LeftoversDecisionInput in;
    in.departed = {foo, bar};
    in.firmBytes = {{foo.bundlePath, 5000}};
    in.muted = {"leftovers:org.foo"};
    in.asksMade = 2;
    auto d = decideLeftoversOffer(in);
    // Only the unmuted app still being looked at is shown as looked at.
    ASSERT_EQ(d.looking.size(), 1u);
    EXPECT_EQ(d.looking.front().bundlePath, bar.bundlePath);
    EXPECT_TRUE(d.forgetAsks);  // every place readable: the ask history goes

    // On delivery every unspoken app becomes spoken, the muted one too.
    in.firmBytes[bar.bundlePath] = 10;
    d = decideLeftoversOffer(in);
    EXPECT_EQ(d.unspokenKeys, (std::set<std::string>{foo.bundlePath, bar.bundlePath}));
    EXPECT_TRUE(std::holds_alternative<LeftoversDecision::Offer>(d.action));

    in.unreadablePlaces = {"/x"};
    EXPECT_FALSE(decideLeftoversOffer(in).forgetAsks);
}

}  // namespace
}  // namespace leftoversOfferDecisionTest
}  // namespace vantry
