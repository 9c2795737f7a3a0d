// The one wording of what removals came to, summed from how each item left.
#include "removal/DepartureSums.h"

#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

namespace vantry {
namespace departureWordingTest {
namespace {

TEST(DepartureWordingTest, SentencesAndReceiptsSayWhereEachByteWent) {
    const std::string mb37 = formatByteCount(37'700'000);
    const std::string mb15 = formatByteCount(15'700'000);
    struct Case {
        const char* what;
        DepartureSums sums;
        std::string sentence;
        std::string receipt;
    };
    auto gone = [](std::int64_t bytes) {
        DepartureSums made;
        made.addGone(bytes);
        return made;
    };
    auto trashed = [](std::int64_t bytes) {
        DepartureSums made;
        made.addTrashed(bytes);
        return made;
    };
    DepartureSums both = gone(37'700'000);
    both += trashed(15'700'000);
    const std::vector<Case> cases{
        {"for good only", gone(37'700'000), "Deleted " + mb37 + " for good",
         "Deleted " + mb37 + " for good. It can't be put back."},
        {"the Trash only", trashed(15'700'000), "Moved " + mb15 + " to the Trash",
         "Moved " + mb15 + " to the Trash. You can put it back in Files until you empty it."},
        {"both", both, "Deleted " + mb37 + " for good \u00b7 moved " + mb15 + " to the Trash",
         "Deleted " + mb37 + " for good \u00b7 moved " + mb15 + " to the Trash. You can put it back in Files until you "
         "empty it."},
        {"nothing", {}, "Nothing was removed", "Nothing was removed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DepartureWording::sentence(c.sums), c.sentence);
        EXPECT_EQ(DepartureWording::receipt(c.sums), c.receipt);
    }
    // Freed is what left the disk, once.
    EXPECT_EQ(both.goneBytes, 37'700'000);
    EXPECT_EQ(both.trashedBytes, 15'700'000);
    EXPECT_EQ(both.items(), 2);
}

TEST(DepartureWordingTest, OnlyARemovalOfTheFunnelCountsAndWhereItWasReadBack) {
    using Funnel = DisposalFunnel;
    struct Case {
        const char* what;
        Funnel::Disposal disposal;
        std::optional<std::int64_t> credited;
        DepartureSums expected;
    };
    DepartureSums goneTen;
    goneTen.addGone(10);
    DepartureSums trashedThree;
    trashedThree.addTrashed(3);
    DepartureSums goneSeven;
    goneSeven.addGone(7);
    const std::vector<Case> cases{
        {"deleted", {Funnel::Removed{10}, 10, Funnel::ByteBasis::measured}, std::nullopt, goneTen},
        {"in the Trash as the funnel read it at the act, whatever the caller measured",
         {Funnel::Removed{3, Funnel::Departure::inTrash, Funnel::TrashEntry{"/t/files/a", "/t/info/a.trashinfo"}}, 3,
          Funnel::ByteBasis::measured},
         7, trashedThree},
        {"deleted at the caller's measure where the funnel had only an estimate",
         {Funnel::Removed{4}, 4, Funnel::ByteBasis::estimated}, 7, goneSeven},
        {"refused", {Funnel::Refused{Funnel::Refusal::identityChanged}, 0, Funnel::ByteBasis::unknown}, 5, {}},
        {"already gone", {Funnel::AlreadyGone{}, 0, Funnel::ByteBasis::unknown}, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DepartureSums sums;
        sums.add(c.disposal, c.credited);
        EXPECT_EQ(sums, c.expected);
    }
}

}  // namespace
}  // namespace departureWordingTest
}  // namespace vantry
