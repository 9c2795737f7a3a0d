/*
 * Gathers facts about one file into a record, then words them as label and value rows. `read`
 * starts from the recorded download addresses and, guided by the content type, adds what the image
 * header or the PDF can tell. `rows` and `moreRows` work from the finished record without touching
 * the file, and leave out a value that is absent or out of range. Numbers pass through the
 * locale-aware helpers, while `urlHost` cuts the download host out of an address by hand.
 */
#include "files/FileDetails.h"

#include "base/CountWording.h"
#include "platform/AreaLogs.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/PdfPages.h"
#include "ui/ValueFormatting.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <cmath>
#include <cstdio>

namespace vantry {

namespace {

// Empty text counts as blank too, since the search then finds nothing; a line break counts as
// content.
bool isBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) out += separator;
        out += parts[index];
    }
    return out;
}

// Leaves the row's third field absent, so the download row, which has a detail to carry, is built
// without this helper.
FileGeneralRow plainRow(std::string label, std::string value) {
    return FileGeneralRow{std::move(label), std::move(value), std::nullopt, FileGeneralRow::Shape::plain()};
}

std::string pair(int first, int second) { return std::to_string(first) + " \u00d7 " + std::to_string(second); }

// The platform's time style: h:mm:ss from an hour up, m:ss below.
std::string durationText(double seconds) {
    // Rounded before it is split, so seconds carry into minutes: 59.6 becomes 60 and reads "1:00",
    // not "0:60".
    const long long total = std::llround(seconds);
    char text[64];
    if (seconds >= 3600) {
        // 3725 seconds give 1, 62 % 60 = 2 and 5, so "1:02:05".
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, (total / 60) % 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    }
    return text;
}

bool isSchemeCharacter(char c, bool first) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string groupedInteger(long long value) {
    using namespace icu::number;
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = NumberFormatter::withLocale(icu::Locale(currentLocale().c_str())).formatInt(value, status);
    std::string out;
    icu::UnicodeString text = formatted.toString(status);
    // ICU calls do nothing once the status holds a failure, so this one check covers both the
    // formatting and the conversion. The fallback is plain digits without grouping.
    if (U_FAILURE(status)) return std::to_string(value);
    text.toUTF8String(out);
    return out;
}

std::optional<std::string> urlHost(const std::string& text) {
    // Read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative and be
    // refused as control characters.
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f) return std::nullopt;  // not a well-formed address
    }
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    for (std::size_t index = 0; index < colon; ++index) {
        if (!isSchemeCharacter(text[index], index == 0)) return std::nullopt;
    }
    // Text that ends right after the colon merely compares unequal here, as does "mailto:someone".
    // Past this test both slashes exist, so `start` is at most the text's length and `substr`
    // cannot throw.
    if (text.compare(colon + 1, 2, "//") != 0) return std::nullopt;
    const std::size_t start = colon + 3;
    std::size_t end = text.find_first_of("/?#", start);
    std::string authority = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // User details must go before the port is cut: in "user:word@host:80" the first colon would
    // otherwise leave "user" as the host.
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    if (authority.starts_with('[')) {
        auto close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        // An IPv6 host has colons of its own, so the brackets bound it: "[::1]:8080" closes at
        // index 4 and gives "::1".
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) return std::nullopt;
    return host;
}

void FileDetails::setWhereFroms(const std::vector<std::string>& addresses) {
    std::vector<std::string> cleaned;
    for (const auto& address : addresses) {
        if (!isBlank(address)) cleaned.push_back(address);
    }
    // Both fields are cleared first, so a second call leaves nothing of the first, and they are
    // set together or not at all.
    origin.reset();
    originDetail.reset();
    if (cleaned.empty()) return;
    // Blank entries are already gone, so this is the last address with content. If it has no host,
    // no earlier one is tried.
    if (auto host = urlHost(cleaned.back())) {
        origin = *host;
        originDetail = joined(cleaned, "\n");
    }
}

FileDetails FileDetails::fromMetadata(const std::string& path) {
    FileDetails details;
    if (!FileStatus::read(path)) {
        diskLog().debug("no metadata item for {}", priv(path));
        return details;
    }
    details.setWhereFroms(whereFroms(path));
    return details;
}

void FileDetails::fillFromImageHeader(const std::string& path, FileDetails& details, const FileTypes& types) {
    auto header = types.imageHeader(path);
    if (!header) {
        diskLog().debug("no image header for {}", priv(path));
        return;
    }
    // The sizes and resolution are overwritten, while colour model and depth below only fill gaps.
    details.pixelWidth = header->pixelWidth;
    details.pixelHeight = header->pixelHeight;
    details.dpiWidth = header->dpiWidth;
    details.dpiHeight = header->dpiHeight;
    if (!details.colorSpace) details.colorSpace = header->colorModel;
    if (!details.bitsPerSample) details.bitsPerSample = header->depth;
}

FileDetails FileDetails::read(const std::string& path, const std::optional<std::string>& typeIdentifier,
                              const FileTypes& types) {
    FileDetails details = fromMetadata(path);
    // Without a content type neither the image header nor the PDF is tried, and the record holds
    // the download source at most.
    if (!typeIdentifier) return details;
    if (!details.pixelWidth && types.conforms(*typeIdentifier, FileTypes::Family::image)) {
        fillFromImageHeader(path, details, types);
    }
    if (!details.pages && types.conforms(*typeIdentifier, FileTypes::Family::pdf)) details.pages = pdfPageCount(path);
    return details;
}

std::vector<FileGeneralRow> FileDetails::rows(const FileDetails& details) {
    std::vector<FileGeneralRow> rows;
    // One side alone makes no row: both must be present and at least 1.
    if (details.pixelWidth && details.pixelHeight && *details.pixelWidth >= 1 && *details.pixelHeight >= 1) {
        rows.push_back(plainRow("Dimensions", pair(*details.pixelWidth, *details.pixelHeight)));
    }
    if (details.dpiWidth && details.dpiHeight && *details.dpiWidth >= 1 && *details.dpiHeight >= 1) {
        rows.push_back(plainRow("Resolution", pair(*details.dpiWidth, *details.dpiHeight)));
    }
    if (details.seconds && *details.seconds > 0) rows.push_back(plainRow("Duration", durationText(*details.seconds)));
    if (details.pages && *details.pages >= 1) rows.push_back(plainRow("Pages", groupedInteger(*details.pages)));
    return rows;
}

std::vector<FileGeneralRow> FileDetails::moreRows(const FileDetails& details) {
    std::vector<FileGeneralRow> rows;
    if (!details.authors.empty()) rows.push_back(plainRow("Author", joined(details.authors, ", ")));
    if (!details.codecs.empty()) rows.push_back(plainRow("Codec", joined(details.codecs, ", ")));
    if (details.channels && *details.channels >= 1) {
        // The exact cases =1 and =2 win over the plural rule, so 6 gives "6 channels".
        const std::string value =
            formatCountMessage("{count, plural, =1 {Mono} =2 {Stereo} other {# channels}}", *details.channels);
        rows.push_back(plainRow("Channels", value));
    }
    if (details.sampleRate && *details.sampleRate > 0) {
        const double kilohertz = *details.sampleRate / 1000;
        // Whole kilohertz take no decimals and others one: 48000 gives 48, 44100 gives 44.1.
        const int digits = kilohertz == std::floor(kilohertz) ? 0 : 1;
        rows.push_back(plainRow("Sample rate", formatNumber(kilohertz, digits) + " kHz"));
    }
    if (details.colorSpace) rows.push_back(plainRow("Colour space", *details.colorSpace));
    if (details.bitsPerSample && *details.bitsPerSample >= 1) {
        rows.push_back(plainRow("Colour depth", formatCountMessage("{count, plural, one {# bit} other {# bits}}",
                                                                   *details.bitsPerSample)));
    }
    if (details.origin) {
        rows.push_back(FileGeneralRow{"Downloaded from", *details.origin, details.originDetail,
                                      FileGeneralRow::Shape::plain()});
    }
    return rows;
}

}  // namespace vantry
