/*
 * Drives the chain that passes an offer from one announcer to the next, the recorder that shows
 * nothing, and the functions that turn footprints into priced subjects and worded offers. The fake
 * members write each call into one vector shared by a test, so the order across members can be
 * read from a single list. A member gives its answer inside the call or holds it until the test
 * releases it, which covers a chain that is still waiting and one that is gone by then. The
 * pricing and wording tests need no members: they build footprints or subjects by hand and compare
 * sums, items and text.
 */
#include "apps/LeftoversAnnouncers.h"
#include "apps/LeftoversOffers.h"
#include "apps/UninstallFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace leftoversAnnouncersTest {
namespace {

// A member that answers as told, at once or when the test lets it.
class FakeMember final : public LeftoversAnnouncing {
public:
    // The call list is kept by reference, so it has to be declared before the members and outlive
    // them.
    FakeMember(std::string name, bool shows, bool later, std::vector<std::string>& calls)
        : name_(std::move(name)), shows_(shows), later_(later), calls_(calls) {}
    void announce(const LeftoversOffer&, std::function<void(bool)> shown) override { answer("announce", shown); }
    void askForAccess(const LeftoversAccessOffer&, std::function<void(bool)> shown) override { answer("ask", shown); }
    void withdraw(const std::set<std::string>& ids) override {
        calls_.push_back(name_ + ".withdraw(" + std::to_string(ids.size()) + ")");
    }
    void release() {
        // The slot is emptied before the callback runs, so a second release does nothing, and a
        // callback that leads to a new announcement can fill the slot again without losing it.
        if (held_) std::exchange(held_, {})(shows_);
    }

private:
    void answer(const std::string& what, std::function<void(bool)> shown) {
        calls_.push_back(name_ + "." + what);
        if (later_) {
            // There is one slot: a second call before the release replaces the answer held from
            // the first.
            held_ = std::move(shown);
        } else {
            shown(shows_);
        }
    }
    std::string name_;
    bool shows_;
    bool later_;
    std::vector<std::string>& calls_;
    std::function<void(bool)> held_;
};

TEST(LeftoversAnnouncers, TheFirstMemberThatShowsANoticeEndsTheChain) {
    struct Case {
        const char* name;
        std::vector<bool> shows;
        std::vector<std::string> calls;
        std::vector<bool> answers;
    };
    // Each row runs an announcement and then an ask over the same chain, hence two answers a row.
    // In the second row A says false, so B is asked and its true is the answer; the ask then
    // starts at A again rather than at B. With no members the chain itself answers false.
    const std::vector<Case> cases{
        {"the first shows", {true, true}, {"A.announce", "A.ask"}, {true, true}},
        {"the first declines", {false, true}, {"A.announce", "B.announce", "A.ask", "B.ask"}, {true, true}},
        {"none shows", {false, false}, {"A.announce", "B.announce", "A.ask", "B.ask"}, {false, false}},
        {"no members", {}, {}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;
        std::vector<std::unique_ptr<FakeMember>> members;
        std::vector<LeftoversAnnouncing*> order;
        for (std::size_t i = 0; i < c.shows.size(); ++i) {
            // Members are named A, B by position, which is what the expected calls spell out.
            members.push_back(std::make_unique<FakeMember>(std::string(1, char('A' + i)), c.shows[i], false, calls));
            // The chain gets plain pointers; the vector of members owns them and, being declared
            // earlier, is destroyed after the chain.
            order.push_back(members.back().get());
        }
        LeftoversAnnouncers announcers(order);
        std::vector<bool> answers;
        announcers.announce({}, [&](bool shown) { answers.push_back(shown); });
        announcers.askForAccess({}, [&](bool shown) { answers.push_back(shown); });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(answers, c.answers);
    }
}

TEST(LeftoversAnnouncers, AMemberMayAnswerLaterAndAGoneChainNeverAnswers) {
    std::vector<std::string> calls;
    FakeMember panel("panel", false, true, calls);
    FakeMember notice("notice", true, false, calls);
    std::vector<bool> answers;
    {
        // The members live outside this block, so the callback held by the panel outlasts the
        // chain that handed it over.
        LeftoversAnnouncers announcers({&panel, &notice});
        announcers.announce({}, [&](bool shown) { answers.push_back(shown); });
        EXPECT_EQ(calls, std::vector<std::string>{"panel.announce"});
        EXPECT_TRUE(answers.empty());
        // The panel answers false here, which moves the chain on to the notice; that one answers
        // true within the same call.
        panel.release();
        EXPECT_EQ(calls, (std::vector<std::string>{"panel.announce", "notice.announce"}));
        EXPECT_EQ(answers, std::vector<bool>{true});
        // This second announcement is still held by the panel when the block ends.
        announcers.announce({}, [&](bool shown) { answers.push_back(shown); });
    }
    // The announcers went away while the panel weighed: no one else is asked, no answer comes.
    panel.release();
    // Three calls are the panel, the notice and the panel again. A fourth would mean the notice
    // was asked on behalf of a chain that no longer exists.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(answers.size(), 1u);
}

TEST(LeftoversAnnouncers, AWithdrawalReachesEveryMemberAndAMemberGoesInOnce) {
    std::vector<std::string> calls;
    FakeMember notice("notice", true, false, calls);
    FakeMember panel("panel", true, false, calls);
    // The repeated pointer and the null are both dropped, leaving the notice alone in the chain.
    LeftoversAnnouncers announcers({&notice, &notice, nullptr});
    announcers.insert(0, &panel);  // the panel goes ahead of the notification
    // The panel is already in, so this insertion changes nothing, even with an index past the end
    // of a list of two.
    announcers.insert(5, &panel);
    ASSERT_EQ(announcers.members(), (std::vector<LeftoversAnnouncing*>{&panel, &notice}));
    // An empty set is passed on like any other; the chain does not swallow it.
    announcers.withdraw({});
    announcers.withdraw({"/Applications/A.app", "/Applications/B.app"});
    EXPECT_EQ(calls, (std::vector<std::string>{"panel.withdraw(0)", "notice.withdraw(0)", "panel.withdraw(2)",
                                                "notice.withdraw(2)"}));
}

TEST(LeftoversAnnouncers, TheSilentRecorderKeepsEverythingAndAnswersAsSet) {
    for (bool presenting : {false, true}) {
        NoLeftoversAnnouncement silent(presenting);
        std::vector<bool> answers;
        LeftoversOffer offer;
        offer.title = "one";
        silent.announce(offer, [&](bool shown) { answers.push_back(shown); });
        silent.askForAccess({}, [&](bool shown) { answers.push_back(shown); });
        silent.withdraw({"x"});
        EXPECT_EQ(answers, (std::vector<bool>{presenting, presenting}));
        ASSERT_EQ(silent.offers.size(), 1u);
        EXPECT_EQ(silent.offers[0].title, "one");
        EXPECT_EQ(silent.accessOffers.size(), 1u);
        EXPECT_EQ(silent.withdrawn, std::vector<std::set<std::string>>{{"x"}});
    }
}

TEST(LeftoversOffers, OnlyFirmlyTiedBytesThatCanBeActedOnArePriced) {
    AppFootprint footprint;
    using test::attributed;
    // One path for each way of being counted or left out. The first two make 1000 + 200 = 1200.
    // The privileged 30 joins only when the second argument is true, giving 1230. The 4 tied by
    // name and the 50000 tied by team are in neither sum.
    footprint.paths = {attributed("/a", 1000, AttributionEvidence::bundleIDAnchored),
                       attributed("/b", 200, AttributionEvidence::containerMetadata),
                       attributed("/c", 30, AttributionEvidence::appPrivateName, /*privileged=*/true),
                       attributed("/d", 4, AttributionEvidence::normalizedName),
                       attributed("/e", 50000, AttributionEvidence::teamID)};
    EXPECT_EQ(LeftoversOffers::firmBytes(footprint, false), 1200);
    EXPECT_EQ(LeftoversOffers::firmBytes(footprint, true), 1230);

    AppLedgerRecord record;
    record.bundlePath = "/Applications/Tool.app";
    record.identity.displayName = "Tool";
    record.identity.bundleID = "org.example.tool";
    record.iconPNG = std::string("\x89PNG", 4);
    AppLedgerRecord unsurveyed = record;
    unsurveyed.bundlePath = "/Applications/Other.app";
    unsurveyed.identity.displayName = "Other";
    unsurveyed.iconPNG.reset();
    // The first record is passed twice and gives one subject. The other has no footprint in the
    // map, so it still becomes a subject, with 0 bytes and no items.
    const auto subjects = LeftoversOffers::subjects({record, unsurveyed, record},
                                                    {{record.bundlePath, footprint}}, false);
    ASSERT_EQ(subjects.size(), 2u) << "one subject per path";
    EXPECT_EQ(subjects[0].bytes, 1200);
    std::vector<std::string> paths;
    for (const auto& item : subjects[0].items) paths.push_back(item.path);
    // The items list everything found, in footprint order, loosely tied paths included; only the
    // byte count is limited to the firm ones.
    EXPECT_EQ(paths, (std::vector<std::string>{"/a", "/b", "/c", "/d", "/e"}));
    // The panel moves no privileged item; the rest keep their size and evidence.
    EXPECT_TRUE(subjects[0].items[2].outOfReach);
    EXPECT_FALSE(subjects[0].items[2].isRemovable());
    EXPECT_EQ(subjects[0].items[0].sizeBytes, 1000);
    EXPECT_TRUE(subjects[0].items[0].isRemovable());
    ASSERT_TRUE(subjects[0].iconPNG);
    EXPECT_EQ(subjects[0].iconPNG->size(), 4u);
    EXPECT_EQ(subjects[1].bytes, 0);
    EXPECT_TRUE(subjects[1].items.empty());

    // The title names what acting removes, never the loosely tied 50 kB.
    const LeftoversOffer offer = LeftoversOffers::offer(subjects, false);
    EXPECT_EQ(offer.bytes, 1200);
    EXPECT_EQ(offer.title.find("50"), std::string::npos) << offer.title;
    EXPECT_TRUE(offer.actionable);
    EXPECT_EQ(offer.iconPNG, subjects[0].iconPNG);
}

TEST(LeftoversOffers, TheWordingFollowsTheCountAndTheDisposal) {
    LeftoversSubject tool{"/Applications/Tool.app", "Tool", std::nullopt, 2'000'000, std::nullopt, {}};
    LeftoversSubject other{"/Applications/Other.app", "Other", std::nullopt, 1'000'000, std::nullopt, {}};
    struct Case {
        std::vector<LeftoversSubject> subjects;
        bool permanent;
        const char* titleStart;
        const char* body;
    };
    // The expected starts stop at the leading digit, so the unit and its format are not pinned
    // here. The second row adds 2,000,000 and 1,000,000 to get its 3.
    const std::vector<Case> cases{
        {{tool}, false, "Tool left 2", "Move the remaining leftovers to the Trash."},
        {{tool, other}, true, "Two apps left 3", "Delete the remaining leftovers for good."},
    };
    for (const auto& c : cases) {
        const auto offer = LeftoversOffers::offer(c.subjects, c.permanent);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the title begins with that text.
        EXPECT_EQ(offer.title.rfind(c.titleStart, 0), 0u) << offer.title;
        EXPECT_TRUE(offer.title.ends_with(" behind.")) << offer.title;
        EXPECT_EQ(offer.body, c.body);
    }
    EXPECT_EQ(LeftoversOffers::accessOffer({tool}).title, "Tool may have left files behind");
    EXPECT_EQ(LeftoversOffers::accessOffer({tool, other}).title, "Two apps may have left files behind");
    // With no subjects an offer is still built, but it cannot be acted on.
    EXPECT_FALSE(LeftoversOffers::offer({}, false).actionable);
}

}  // namespace
}  // namespace leftoversAnnouncersTest
}  // namespace vantry
