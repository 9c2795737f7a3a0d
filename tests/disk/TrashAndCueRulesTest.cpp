#include "disk/CacheRegrowthCue.h"
#include "disk/TrashEmptyReport.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vantry {
namespace trashAndCueRulesTest {
namespace {

using std::chrono::hours;

TrashCan::Result emptied(std::int64_t freed, std::vector<std::string> failed = {}, bool couldNotRead = false) {
    TrashCan::Result result;
    result.freedBytes = freed;
    result.failed = std::move(failed);
    result.couldNotRead = couldNotRead;
    return result;
}

TrashCan::Result unreadable(ReadFailure failure) {
    TrashCan::Result result = TrashCan::Result::unreadable();
    result.readFailure = std::move(failure);
    return result;
}

TEST(TrashReportTest, TheToastsOfAnEmptying) {
    // What stayed was not let go (held back, or waiting for the helper).
    const Outcome kHeldBack = Outcome::refusedBy(Refusal::notPermitted);
    const std::string size = formatByteCount(3'000'000'000);
    const std::string small = formatByteCount(4'000);
    struct Case {
        const char* name;
        TrashCan::Result local;
        TrashHelperPass helper;
        TrashEmptyReport expected;
    };
    const std::vector<Case> cases{
        {"already empty", emptied(0), {}, {0, std::nullopt, "The Trash was already empty.", ToastStyle::info, "trash", Outcome::nothing()}},
        {"all gone", emptied(3'000'000'000), {},
         {3'000'000'000, std::nullopt, "Trash emptied \u2014 " + size + " reclaimed.", ToastStyle::success, "trash"}},
        {"the helper freed the rest", emptied(0), {4'000, 0, false, false},
         {4'000, std::nullopt, "Trash emptied \u2014 " + small + " reclaimed.", ToastStyle::success, "trash"}},
        {"unreadable, no reason known", emptied(0, {}, true), {},
         {0, std::nullopt, "The Trash can't be read, and the system did not say why.", ToastStyle::error,
          std::nullopt, Outcome::unread("the Trash")}},
        {"unreadable, owned by root", unreadable(ReadFailure{"/t/files", EACCES, "root"}), {},
         {0, std::nullopt, ReadFailure{"/t/files", EACCES, "root"}.sentence("The Trash"), ToastStyle::error,
          std::nullopt, Outcome::unread("the Trash")}},
        {"two for an administrator, helper not approved", emptied(0), TrashHelperPass::notApproved(2),
         {0, PermissionID::privilegedHelper,
          "2 items were installed by an administrator \u2014 approve Vantry's background helper to remove them.",
          ToastStyle::error, std::nullopt, kHeldBack}},
        {"one for an administrator after some bytes", emptied(4'000), TrashHelperPass::notApproved(1),
         {4'000, PermissionID::privilegedHelper,
          "Emptied " + small +
              ". 1 item was installed by an administrator \u2014 approve Vantry's background helper to remove it.",
          ToastStyle::error, std::nullopt, kHeldBack}},
        {"the system refused the helper after some bytes", emptied(3'000'000'000), {0, 1, false, true},
         {3'000'000'000, std::nullopt,
          "Emptied " + size +
              ". The system is holding the rest back \u2014 it is locked or belongs to another account.",
          ToastStyle::error, std::nullopt, kHeldBack}},
        {"the system refused and nothing went", emptied(0), {0, 1, false, true},
         {0, std::nullopt,
          "The system is holding the Trash back \u2014 what is left is locked or belongs to another account.",
          ToastStyle::error, std::nullopt, kHeldBack}},
        {"one would not go", emptied(0, {"/t/a"}), {},
         {0, std::nullopt, "1 item would not go. Something may still have it open.", ToastStyle::error, std::nullopt,
          kHeldBack}},
        {"three would not go after some bytes", emptied(4'000, {"/t/a", "/t/b"}), {0, 1, false, false},
         {4'000, std::nullopt, "Emptied " + small + ". 3 items would not go \u2014 something may still have them open.",
          ToastStyle::error, std::nullopt, kHeldBack}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(TrashEmptyReport::of(testCase.local, testCase.helper), testCase.expected) << testCase.name;
    }
}

TEST(TrashReportTest, TheHelpersPassCountsEachSentPathOnce) {
    const std::vector<TrashCan::Blocked> sent{{"/t/a", 10}, {"/t/b", 20}};
    EXPECT_EQ(TrashHelperPass::after(sent, std::nullopt), (TrashHelperPass{0, 2, false, false}));
    std::vector<PrivilegedRemovalResult> answers{{"/t/a", true, {}, {}}, {"/t/a", true, {}, {}},
                                                 {"/never/sent", true, {}, {}}, {"/t/b", false, "busy", true}};
    EXPECT_EQ(TrashHelperPass::after(sent, answers), (TrashHelperPass{10, 1, false, true}));
}

TEST(CacheRegrowthCueTest, WhenTheNoticeIsDue) {
    const Date now = Date(std::chrono::sys_days(std::chrono::year(2025) / 6 / 10));
    const Date eightDays = now - hours(24 * 8);
    const Date twoDays = now - hours(48);
    struct Case {
        const char* name;
        CacheRegrowthRecord record;
        double current;
        bool popover;
        std::optional<CacheRegrowthRecord> write;
        bool notice;
    };
    const std::vector<Case> cases{
        {"due", {10, eightDays, twoDays}, 12.5, false, CacheRegrowthRecord{12.5, now, now}, true},
        {"not grown enough", {10, eightDays, twoDays}, 11.9, false, std::nullopt, false},
        {"caches went down", {10, eightDays, twoDays}, 8, false, CacheRegrowthRecord{8, now, twoDays}, false},
        {"no baseline yet", {0, {}, {}}, 5, false, CacheRegrowthRecord{5, now, {}}, false},
        {"baseline too young", {10, now - hours(24 * 6), twoDays}, 13, false, std::nullopt, false},
        {"noticed within a day", {10, eightDays, now - hours(23)}, 13, false, std::nullopt, false},
        {"popover showing", {10, eightDays, twoDays}, 13, true, std::nullopt, false},
    };
    for (const auto& testCase : cases) {
        auto cue = CacheRegrowthCue::decide(testCase.record, testCase.current, now, testCase.popover);
        EXPECT_EQ(cue.write, testCase.write) << testCase.name;
        EXPECT_EQ(cue.notice.has_value(), testCase.notice) << testCase.name;
    }
    // The amount in decimal units through the byte formatter, never GiB called GB.
    auto cue = CacheRegrowthCue::decide({10, eightDays, twoDays}, 12.5, now, false);
    EXPECT_EQ(*cue.notice, "Reclaimable caches are back up to " + formatByteCount(12'500'000'000) +
                               " \u2014 a quick clean would tidy them.");
}

}  // namespace
}  // namespace trashAndCueRulesTest
}  // namespace vantry
