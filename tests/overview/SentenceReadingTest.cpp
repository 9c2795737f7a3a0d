#include "overview/SentenceReading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantry {
namespace sentenceReadingTest {
namespace {

constexpr const char* kPlace = "\uFFFC";

std::string withPlaces(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '@') {
            out += kPlace;
        } else {
            out += c;
        }
    }
    return out;
}

TEST(SentenceReadingTest, EachPlacePicturesItsOwnSubjectOnlyWhenThereAreTwoOrMorePlaces) {
    struct Case {
        std::size_t place, places, subjects;
        std::vector<std::size_t> pictured;
    };
    const Case cases[] = {
        {1, 1, 3, {0, 1, 2}},  // one place shows every subject
        {1, 2, 2, {0}},
        {2, 2, 2, {1}},
        {3, 3, 2, {0, 1}},  // a place past the last subject shows them all
        {1, 2, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SentenceReading::subjectsAt(c.place, c.places, c.subjects), c.pictured)
            << c.place << " of " << c.places << " with " << c.subjects;
    }
}

TEST(SentenceReadingTest, TheSentenceIsHeardWithNamesAndNeverNamesASubjectTwice) {
    struct Case {
        const char* name;
        std::string sentence;
        std::vector<std::string> names;
        std::string heard;
    };
    const Case cases[] = {
        {"no places", "All quiet", {"Mail"}, "All quiet"},
        {"one place, a list of names", "Quit @ to free memory", {"Mail", "Notes", "Music"},
         "Quit Mail, Notes and Music to free memory"},
        {"a name per place", "@ holds what @ needs", {"Mail", "Notes"}, "Mail holds what Notes needs"},
        {"fewer names than places: the list at every place", "@, @ and @", {"Mail", "Notes"},
         "Mail and Notes, Mail and Notes and Mail and Notes"},
        {"the name already follows its place", "@ Mail is idle and holding what @ Notes needs", {"Mail", "Notes"},
         "Mail is idle and holding what Notes needs"},
        {"one place followed by its one name", "@ Mail is holding memory", {"Mail"}, "Mail is holding memory"},
        {"a longer word that only begins with the name is not the name", "@ Mailbox is full", {"Mail"},
         "Mail Mailbox is full"},
        {"places without names read as nothing", "Quit @ now", {}, "Quit  now"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SentenceReading::spoken(withPlaces(c.sentence), c.names, "en_GB"), c.heard) << c.name;
    }
}

}  // namespace
}  // namespace sentenceReadingTest
}  // namespace vantry
