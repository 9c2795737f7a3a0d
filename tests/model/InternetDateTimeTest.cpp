#include "model/InternetDateTime.h"
#include "model/UUID.h"

#include <gtest/gtest.h>

namespace vantry {
namespace internetDateTimeTest {
namespace {

using namespace std::chrono;

TEST(InternetDateTimeTest, WritesUtcWithWholeSecondsAndReadsOffsets) {
    Date date = sys_days{2024y / March / 1} + 9h + 30min + 15s + 750ms;
    EXPECT_EQ(formatInternetDateTime(date), "2024-03-01T09:30:15Z");
    EXPECT_EQ(formatInternetDateTime(sys_days{1999y / December / 31}), "1999-12-31T00:00:00Z");

    const Date expected = sys_days{2024y / March / 1} + 9h + 30min;
    for (const char* text : {"2024-03-01T09:30:00Z", "2024-03-01T11:30:00+02:00", "2024-03-01T04:00:00-0530",
                             "2024-03-01t09:30:00z"}) {
        EXPECT_EQ(parseInternetDateTime(text), expected) << text;
    }
}

TEST(InternetDateTimeTest, RefusesWhatIsNotAWholeSecondInternetDateTime) {
    for (const char* text : {"", "2024-03-01", "2024-03-01T09:30Z", "2024-03-01T09:30:00", "2024-03-01T09:30:00.5Z",
                             "2024-03-01 09:30:00Z", "2024-02-30T09:30:00Z", "2024-03-01T24:00:00Z",
                             "2024-03-01T09:30:00+2:00", "2024-03-01T09:30:00Zjunk", "２０２４-03-01T09:30:00Z"}) {
        EXPECT_EQ(parseInternetDateTime(text), std::nullopt) << text;
    }
    // Beyond what the clock holds, the far ends stand in.
    EXPECT_EQ(parseInternetDateTime("9999-01-01T00:00:00Z"), distantFuture());
    EXPECT_EQ(parseInternetDateTime("0001-01-01T00:00:00Z"), distantPast());
}

TEST(UUIDTextTest, ReadsTheFormItWritesInEitherCase) {
    UUID uuid = UUID::random();
    EXPECT_EQ(UUID::fromText(uuid.text()), uuid);
    std::string lower = uuid.text();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(UUID::fromText(lower), uuid);
    for (const char* text : {"", "0E5B1D2C3A4F4B6C8D7E9F0A1B2C3D4E", "0E5B1D2C-3A4F-4B6C-8D7E-9F0A1B2C3D4",
                             "0E5B1D2C-3A4F-4B6C-8D7E-9F0A1B2C3D4G", "0E5B1D2C+3A4F-4B6C-8D7E-9F0A1B2C3D4E"}) {
        EXPECT_EQ(UUID::fromText(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace internetDateTimeTest
}  // namespace vantry
