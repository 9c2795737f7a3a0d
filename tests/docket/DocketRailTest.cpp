/*
 * Checks the docket's rules as plain values, with no widget made: which cards fill the rail, how
 * it pages, when two texts may share a measurement, how far the header folds, and what is said
 * about the last clean. Tables of inputs and expected results cover the limits, such as no cards,
 * no columns, or a scroll distance below zero or not a number. The locale is fixed only where a
 * formatted sentence is compared.
 */
#include "DocketFixtures.h"

#include "clean/CleanHistory.h"
#include "docket/DocketHeaderCollapse.h"
#include "docket/DocketRailCard.h"
#include "docket/DocketSentences.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantry {
namespace docketRailTest {
namespace {

using test::bareTask;
using K = DocketTaskKind;

// Comparing the ids as one list checks the number of cards and their order together.
std::vector<std::string> ids(const std::vector<DocketRailCard>& cards) {
    std::vector<std::string> out;
    for (const auto& card : cards) out.push_back(card.id());
    return out;
}

// The rail's content depends on the docket's stage: bones until it has looked, one for each of the
// 3 columns, then the record and two offers if there are no tasks, otherwise the tasks in their
// own order.
TEST(DocketRailSlots, BonesUntilLookedThenRecordAndOffersThenOneSlotPerTask) {
    Docket docket;
    EXPECT_EQ(ids(docketRailSlots(docket, 3, std::nullopt, {}, std::nullopt)),
              (std::vector<std::string>{"bone-0", "bone-1", "bone-2"}));

    docket.looked = true;
    const auto empty = docketRailSlots(docket, 3, std::nullopt, {}, std::nullopt);
    ASSERT_EQ(ids(empty), (std::vector<std::string>{"record", "checkup", "ask"}));
    const auto& record = std::get<DocketRailCard::Record>(empty[0].slot).record;
    EXPECT_EQ(record.outcome, "Nothing is waiting");
    EXPECT_EQ(record.detail, "Vantry has not cleaned anything yet");
    // With nothing cleaned so far there is nothing to inspect; the link text appears once a last
    // clean is passed in.
    EXPECT_FALSE(record.inspect);
    const auto cleaned = docketRailSlots(docket, 3, std::nullopt, {}, std::string("Last cleaned yesterday"));
    EXPECT_EQ(std::get<DocketRailCard::Record>(cleaned[0].slot).record.inspect, "What was cleared");

    DocketTask microphone = bareTask(K::microphoneMuted, "microphoneMuted");
    microphone.settled = DocketSettled{"Your microphone is on", "Everything can hear you again"};
    DocketTask slow = bareTask(K::runningSlow, "slow:1");
    DocketTask backup = bareTask(K::backup, "backup");  // no settled texts: never a receipt
    docket.tasks = {microphone, slow, backup};
    // The third argument names the task just settled and the fourth the ones being worked on. A
    // receipt keeps the id and place of its task, so the rail does not shift.
    const auto rail = docketRailSlots(docket, 3, std::string("microphoneMuted"), {"slow:1"}, std::nullopt);
    ASSERT_EQ(ids(rail), (std::vector<std::string>{"microphoneMuted", "slow:1", "backup"}));
    const auto* receipt = std::get_if<DocketRailCard::Receipt>(&rail[0].slot);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->record.outcome, "Your microphone is on");
    EXPECT_FALSE(receipt->record.inspect);
    EXPECT_TRUE(std::get<DocketRailCard::Job>(rail[1].slot).working);
    EXPECT_FALSE(std::get<DocketRailCard::Job>(rail[2].slot).working);

    // Naming a task as settled is not enough: without settled texts it stays a job.
    const auto noSettled = docketRailSlots(docket, 3, std::string("backup"), {}, std::nullopt);
    EXPECT_TRUE(std::holds_alternative<DocketRailCard::Job>(noSettled[2].slot));
}

// Cards without sentences, the offers and the bones, return nothing here, so they take no part in
// measuring.
TEST(DocketRailSlots, OnlyJobsReceiptsAndTheRecordAreMeasured) {
    DocketTask task = bareTask(K::backup, "backup");
    task.irreversible = true;
    task.lede = "Lede";
    EXPECT_TRUE(DocketRailCard::job(task).sentences()->warns);
    // The same irreversible task no longer warns when job is given true as its second argument.
    EXPECT_FALSE(DocketRailCard::job(task, true).sentences()->warns);
    EXPECT_EQ(DocketRailCard::receipt("backup", {"Done", "Detail", {}}).sentences()->id, "backup");
    EXPECT_EQ(DocketRailCard::record({"Done", "Detail", {}}).sentences()->id, "record");
    EXPECT_FALSE(DocketRailCard::anytime(DocketAnytime::ask).sentences());
    EXPECT_FALSE(DocketRailCard::bone(0).sentences());
}

// The start is held between 0 and count - columns, so index 7 with 5 cards on 3 columns becomes 2.
// The cards hidden after are count - columns - start: at index 1 that is 5 - 3 - 1 = 1.
TEST(DocketRailPaging, WindowAndStepsByTable) {
    struct Case {
        int count, columns, index;
        bool applies;
        int start, before, after;
    };
    // Paging applies only when there are more cards than columns. A negative number of columns
    // counts as zero, so 2 cards on -1 columns leave both hidden after.
    const Case cases[] = {
        {0, 3, 0, false, 0, 0, 0},  {3, 3, 0, false, 0, 0, 0},  {5, 3, 0, true, 0, 0, 2},
        {5, 3, 1, true, 1, 1, 1},   {5, 3, 7, true, 2, 2, 0},   {5, 3, -4, true, 0, 0, 2},
        {1, 0, 0, true, 0, 0, 1},   {2, -1, 0, true, 0, 0, 2},
    };
    for (const Case& c : cases) {
        const auto paging = DocketRailPaging::of(c.count, c.columns, c.index);
        SCOPED_TRACE(testing::Message() << c.count << " cards, " << c.columns << " columns, at " << c.index);
        EXPECT_EQ(paging.applies, c.applies);
        EXPECT_EQ(paging.start, c.start);
        EXPECT_EQ(paging.hiddenBefore, c.before);
        EXPECT_EQ(paging.hiddenAfter, c.after);
    }
    // Five cards on three columns step one card at a time and never past an end.
    EXPECT_EQ(DocketRailPaging::of(5, 3, 0).step(1, 5), 1);
    EXPECT_EQ(DocketRailPaging::of(5, 3, 2).step(1, 5), 2);
    EXPECT_EQ(DocketRailPaging::of(5, 3, 0).step(-1, 5), 0);
    // Everything fits, so the step stays at 0.
    EXPECT_EQ(DocketRailPaging::of(2, 3, 0).step(1, 2), 0);
    // With no cards there is no index to give, so the result is empty and not 0.
    EXPECT_EQ(DocketRailPaging::of(0, 3, 0).step(1, 0), std::nullopt);
}

TEST(DocketRailPaging, AnAnchorNamingNoCardCountsAsTheFirst) {
    const std::vector<DocketRailCard> cards{DocketRailCard::bone(0), DocketRailCard::bone(1)};
    EXPECT_EQ(docketAnchorIndex(cards, std::string("bone-1")), 1);
    EXPECT_EQ(docketAnchorIndex(cards, std::string("gone")), 0);
    EXPECT_EQ(docketAnchorIndex(cards, std::string()), 0);
    // The answer is 0 even for an empty list, so check for cards before using it as a subscript.
    EXPECT_EQ(docketAnchorIndex({}, std::string("bone-0")), 0);
}

// Texts with equal keys can share one measurement, so whatever changes the drawn text has to
// change the key. The id is not part of it: c and d have equal keys.
TEST(DocketSentencesKeys, AbsentAndEmptyEmphasisAreMeasuredApart) {
    DocketSentences all{"a", std::nullopt, "Space is low", "note", false};
    DocketSentences none{"b", std::vector<std::string>{}, "Space is low", "note", false};
    DocketSentences some{"c", std::vector<std::string>{"Space"}, "Space is low", "note", false};
    DocketSentences sameAsSome{"d", std::vector<std::string>{"Space"}, "Space is low", "note", false};
    EXPECT_NE(docketLedeKey(all), docketLedeKey(none));
    EXPECT_NE(docketLedeKey(none), docketLedeKey(some));
    EXPECT_EQ(docketLedeKey(some), docketLedeKey(sameAsSome));
    // Joined words cannot pass for another list.
    DocketSentences split{"e", std::vector<std::string>{"ab", "c"}, "abc", "n", false};
    DocketSentences joined{"f", std::vector<std::string>{"a", "bc"}, "abc", "n", false};
    // Both lists join to abc, so the key has to keep the borders between the words.
    EXPECT_NE(docketLedeKey(split), docketLedeKey(joined));
    DocketSentences warning = all;
    warning.warns = true;
    EXPECT_NE(docketNoteKey(all), docketNoteKey(warning));
    // The note's key depends on the note and its warning, not on the lede's emphasis.
    EXPECT_EQ(docketNoteKey(all), docketNoteKey(none));
}

// The fold t is travelled / 44, or / 80 with the ask band, held between 0 and 1. The greeting is
// 30 * (1 - t) high and the verdict 34 - 15 * t: at 22, t is 0.5, giving 15 and 26.5.
TEST(DocketHeaderCollapse, FoldsByHowFarThePageScrolled) {
    struct Case {
        double travelled;
        bool asks;
        double t, greeting, size;
        bool oneLine;
    };
    // A negative distance and a NaN both count as the top. The verdict goes onto one line only at
    // the full fold.
    const Case cases[] = {
        {0, false, 0, 30, 34, false},     {22, false, 0.5, 15, 26.5, false}, {44, false, 1, 0, 19, true},
        {80, true, 1, 0, 19, true},       {44, true, 0.55, 13.5, 25.75, false}, {-5, false, 0, 30, 34, false},
        {std::nan(""), false, 0, 30, 34, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.travelled << (c.asks ? " with the ask band" : ""));
        const auto folded = DocketHeaderCollapse::of(c.travelled, c.asks);
        EXPECT_DOUBLE_EQ(folded.t, c.t);
        EXPECT_DOUBLE_EQ(folded.greetingHeight(), c.greeting);
        EXPECT_DOUBLE_EQ(folded.verdictSize(), c.size);
        EXPECT_EQ(folded.verdictOnOneLine(), c.oneLine);
    }
    const auto top = DocketHeaderCollapse::of(0, false);
    EXPECT_DOUBLE_EQ(top.paddingAbove(), 0);
    EXPECT_DOUBLE_EQ(top.paddingBelow(), 22);
    const auto folded = DocketHeaderCollapse::of(44, false);
    EXPECT_DOUBLE_EQ(folded.paddingAbove(), 12);
    EXPECT_DOUBLE_EQ(folded.paddingBelow(), 14);
    EXPECT_DOUBLE_EQ(folded.greetingOpacity(), 0);
    // The greeting has faded out before the fold ends: 27.5 / 44 is 0.625, while its height is
    // still above zero.
    EXPECT_DOUBLE_EQ(DocketHeaderCollapse::of(27.5, false).greetingOpacity(), 0);
    // The scrim has its own, shorter distance, reaching full strength at 12.
    EXPECT_DOUBLE_EQ(DocketHeaderCollapse::scrimOpacity(6), 0.5);
    EXPECT_DOUBLE_EQ(DocketHeaderCollapse::scrimOpacity(12), 1);
    EXPECT_DOUBLE_EQ(DocketHeaderCollapse::scrimOpacity(-3), 0);
}

TEST(DocketLastCleaned, SaysTheNewestCleanThatFreedSomething) {
    // The expected sentence holds a size and a count worded by locale, so it is fixed before
    // anything is formatted.
    test::DefaultLocale locale;
    const Date now = test::at(0);
    CleanHistory history;
    EXPECT_FALSE(docketLastCleaned(history, now));
    CleanRecord older;
    older.finishedAt = test::daysBefore(now, 3);
    older.bytesRemoved = 5'000'000'000;
    CleanRecord newest;
    newest.finishedAt = test::daysBefore(now, 1);
    newest.bytesRemoved = 0;
    // The same two records are tried in both orders, and their place in the list matters: with the
    // clean that freed nothing last, there is no sentence.
    history.records = {older, newest};
    EXPECT_FALSE(docketLastCleaned(history, now));
    history.records = {newest, older};
    const auto said = docketLastCleaned(history, now);
    ASSERT_TRUE(said);
    // Sizes are decimal here, so 5'000'000'000 bytes read as 5 GB.
    EXPECT_EQ(*said, "Last cleaned 3 days ago \u00B7 5 GB freed");
}

}  // namespace
}  // namespace docketRailTest
}  // namespace vantry
