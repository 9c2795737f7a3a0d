#include "base/SharedReading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantry {
namespace sharedReadingTest {

using Rows = std::vector<std::string>;

TEST(SharedReadingTest, EmptyReadingsShareOneValueThatNoEditReaches) {
    SharedReading<Rows> first;
    SharedReading<Rows> second;
    EXPECT_EQ(&first.get(), &second.get()) << "an empty reading made a value of its own";
    EXPECT_TRUE(first == second);

    first.edit().push_back("filled");
    EXPECT_NE(&first.get(), &second.get());
    EXPECT_EQ(first.get(), Rows{"filled"});
    EXPECT_TRUE(second->empty()) << "an edit wrote into the empty value every reading shares";
    EXPECT_TRUE(SharedReading<Rows>()->empty());
}

TEST(SharedReadingTest, BorrowLooksAtTheValueAndAnEditCopiesIt) {
    Rows kept{"a", "b"};
    auto borrowed = SharedReading<Rows>::borrow(kept);
    EXPECT_EQ(&borrowed.get(), &kept);
    borrowed.edit().push_back("c");
    EXPECT_EQ(kept, (Rows{"a", "b"}));
    EXPECT_EQ(borrowed.get(), (Rows{"a", "b", "c"}));

    SharedReading<Rows> made(Rows{"x"});
    SharedReading<Rows> copy = made;
    EXPECT_EQ(&made.get(), &copy.get());
    copy.edit().push_back("y");
    EXPECT_EQ(made.get(), Rows{"x"}) << "an edit of a shared value reached its other reader";
}

}  // namespace sharedReadingTest
}  // namespace vantry
