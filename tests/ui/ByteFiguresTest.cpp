// One size, one text: the same bytes read the same on Clean, Checkup,
// Explore, the Overview, Ask and the Installed page, in decimal units (as df -H
// and du --si count), each page through the formatter it uses.
#include "apps/views/AppCells.h"
#include "base/ByteUnits.h"
#include "checkup/CheckupPageWording.h"
#include "clean/CleanReviewWording.h"
#include "disk/views/DiskBytesText.h"
#include "files/DiskFormat.h"
#include "model/InstalledApp.h"
#include "support/GenProperty.h"
#include "ui/ValueFormatting.h"

#include <unicode/locid.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {
namespace byteFiguresTest {
namespace {

const std::string en = "en_US";

class EnglishDigits {
public:
    EnglishDigits() : saved_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
    ~EnglishDigits() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }

private:
    icu::Locale saved_;
};

struct PageFormatter {
    const char* page;
    // Nothing where the page shows no figure for these bytes.
    std::function<std::optional<std::string>(std::int64_t bytes)> text;
};

// Every formatter a page writes a size with, handed the bytes the way that
// page holds them (a byte count, or gigabytes of kBytesPerGB).
std::vector<PageFormatter> pageFormatters() {
    const auto gigabytes = [](std::int64_t bytes) { return static_cast<double>(bytes) / kBytesPerGB; };
    return {
        {"Clean (review sizes)", [](std::int64_t b) { return CleanReviewWording::size(b); }},
        {"Clean and the Overview (formatByteCount)", [](std::int64_t b) { return formatByteCount(b); }},
        // The Checkup shows what could be freed from a twentieth of a gigabyte.
        {"Checkup (you could free up)",
         [=](std::int64_t b) { return CheckupPageWording::freeableText(true, gigabytes(b), en); }},
        {"Explore (disk views)", [](std::int64_t b) { return bytesText(b).toStdString(); }},
        {"Explore (disk formatter)", [](std::int64_t b) { return diskByteFormatter().string(b, en); }},
        {"Explore (hero number and unit)",
         [](std::int64_t b) {
             const auto [number, unit] = splitByteCount(b);
             return number + " " + unit;
         }},
        {"the Overview (Space card)", [](std::int64_t b) { return volumeBytesText(b); }},
        {"the Overview (tiles and sheets)", [=](std::int64_t b) { return formatSizeGB(gigabytes(b), en); }},
        {"Ask (a reading's number and unit)",
         [=](std::int64_t b) {
             const auto [number, unit] = sizePartsGB(gigabytes(b), en);
             return number + " " + unit;
         }},
        {"the Installed page (size column)",
         [](std::int64_t b) {
             const InstalledApp app("vim", "Vim", "/usr/share/applications/vim.desktop", std::nullopt, "9.0", b, 0, {},
                                    std::nullopt, std::nullopt, false, false, "", false, std::nullopt);
             return AppCellText::footprint(app).toStdString();
         }},
    };
}

// Sizes a person checks: byte counts at the edges of each unit, the ccache
// of 523,100,000 bytes that read "523.1 MB" on Clean and "499 MB" on Checkup,
// the free space of 77,610,000,000 bytes that read four ways.
TEST(ByteFigures, EveryPageWritesTheSameBytesAlike) {
    EnglishDigits digits;
    const struct {
        std::int64_t bytes;
        const char* text;
    } table[] = {
        {1, "1 byte"},
        {999, "999 bytes"},
        {1'000, "1 kB"},
        {12'400, "12 kB"},
        {378 * 1024, "387 kB"},
        {999'499, "999 kB"},
        {999'600, "1 MB"},  // 999.6 kB would read 1,000 kB
        {1'500'000, "1.5 MB"},
        {52'000'000, "52 MB"},
        {523'100'000, "523.1 MB"},
        {999'960'000, "1 GB"},
        {2'345'678'901, "2.35 GB"},
        {77'610'000'000, "77.61 GB"},
        {79'684'000'000, "79.68 GB"},
        {1'000'000'000'000, "1 TB"},
        {3'200'000'000'000'000, "3.2 PB"},
    };
    for (const auto& formatter : pageFormatters()) {
        for (const auto& row : table) {
            const auto text = formatter.text(row.bytes);
            if (!text) continue;
            EXPECT_EQ(*text, row.text) << formatter.page << ", " << row.bytes << " bytes";
        }
    }
}

// The rule written out from its words, in whole numbers, for generated
// counts: below 1,000 in bytes; else the smallest decimal unit whose figure,
// rounded half to even at its digits (0 for kB, 1 for MB, 2 from GB), stays
// under 1,000; trailing zeros dropped, thousands grouped.
std::string modelText(std::int64_t bytes) {
    if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    static const char* const units[] = {"kB", "MB", "GB", "TB", "PB"};
    for (int unit = 1; unit <= 5; ++unit) {
        const int digits = unit == 1 ? 0 : unit == 2 ? 1 : 2;
        __int128 divisor = 1;
        for (int step = 0; step < 3 * unit; ++step) divisor *= 10;
        __int128 scale = 1;
        for (int step = 0; step < digits; ++step) scale *= 10;
        const __int128 scaled = static_cast<__int128>(bytes) * scale;
        __int128 figure = scaled / divisor;
        const __int128 rest = scaled % divisor;
        if (2 * rest > divisor || (2 * rest == divisor && figure % 2 == 1)) ++figure;
        if (figure >= 1000 * scale && unit < 5) continue;
        std::string whole = std::to_string(static_cast<long long>(figure / scale));
        for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(whole.size()) - 3; at > 0; at -= 3) whole.insert(at, ",");
        std::string fraction;
        if (digits > 0) {
            fraction = std::to_string(static_cast<long long>(figure % scale));
            while (static_cast<int>(fraction.size()) < digits) fraction.insert(0, "0");
            while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        }
        return whole + (fraction.empty() ? "" : "." + fraction) + " " + units[unit - 1];
    }
    return {};
}

VANTRY_PROPERTY(ByteFiguresProperty, AnyCountReadsAlikeOnEveryPage, ()) {
    EnglishDigits digits;
    const auto exponent = *rc::gen::inRange(0, 17);
    const auto bytes = *rc::gen::inRange<std::int64_t>(1, static_cast<std::int64_t>(std::pow(10.0, exponent)) * 9);
    const std::string expected = modelText(bytes);
    for (const auto& formatter : pageFormatters()) {
        const auto text = formatter.text(bytes);
        if (!text) continue;
        RC_ASSERT(*text == expected);
    }
}

// Nothing reads the same wherever a figure stands, and a size that is there
// never reads as nothing.
TEST(ByteFigures, NothingAndLessThanAUnit) {
    EnglishDigits digits;
    EXPECT_EQ(diskByteFormatter().string(0, en), "0 bytes");
    EXPECT_EQ(bytesText(-5).toStdString(), "0 bytes");
    EXPECT_EQ(formatSizeGB(0, en), "0 bytes");
    EXPECT_EQ(splitByteCount(0), (std::pair<std::string, std::string>{"0", "bytes"}));
    // The word for none where a sentence says there is none.
    EXPECT_EQ(formatByteCount(0), "none");
    EXPECT_EQ(diskByteFormatter().string(400, en), "400 bytes");
    EXPECT_EQ(formatSizeGB(0.4 / kBytesPerGB, en), "1 byte");
}

}  // namespace
}  // namespace byteFiguresTest
}  // namespace vantry
