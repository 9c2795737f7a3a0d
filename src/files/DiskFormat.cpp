#include "files/DiskFormat.h"

#include <cmath>
#include <climits>

#include "base/IcuText.h"
#include "base/TextCase.h"

#include "base/PathText.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <mutex>
#include <vector>

namespace vantry {

const ByteCountFormatter& diskByteFormatter() {
    static const ByteCountFormatter formatter;
    return formatter;
}

std::pair<std::string, std::string> splitByteCount(std::int64_t bytes) {
    std::string text = diskByteFormatter().string(bytes < 0 ? 0 : bytes);
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto space = text.find(' ', start);
        if (space == std::string::npos) space = text.size();
        if (space > start) words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    if (words.size() == 2) return {words[0], words[1]};
    return {text, std::string()};
}

std::string volumeBytesText(std::int64_t bytes) { return diskByteFormatter().string(bytes < 0 ? 0 : bytes); }

std::pair<std::string, std::string> splitVolumeBytes(std::int64_t bytes) { return splitByteCount(bytes); }

std::int64_t bytesOfGigabytes(double gigabytes) {
    if (!std::isfinite(gigabytes) || gigabytes <= 0) return 0;
    const double bytes = std::round(gigabytes * 1e9);
    return bytes >= 9.2e18 ? INT64_MAX : static_cast<std::int64_t>(bytes);
}

struct MonthYearStyle::Impl {
    std::mutex mutex;  // ICU's classic formatters are not safe to share unguarded
    std::unique_ptr<icu::DateFormat> format;
};

MonthYearStyle::MonthYearStyle(const std::string& locale, const std::u16string& skeleton)
    : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc = IcuText::sentenceLocaleOf(locale);
    impl_->format.reset(icu::DateFormat::createInstanceForSkeleton(icu::UnicodeString(skeleton.data(), static_cast<int32_t>(skeleton.size())), loc, status));
    if (U_FAILURE(status)) impl_->format.reset();
}

MonthYearStyle::~MonthYearStyle() = default;

std::string MonthYearStyle::format(Date date) const {
    if (!impl_->format) return {};
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->format->format(static_cast<UDate>(millis), text);
    }
    std::string out;
    text.toUTF8String(out);
    return out;
}

const MonthYearStyle& monthYearStyle() {
    static const MonthYearStyle style;
    return style;
}

const MonthYearStyle& dayMonthYearStyle() {
    static const MonthYearStyle style({}, u"yMMMd");
    return style;
}

std::string fullMonthYear(Date date) {
    // One formatter per thread, made again only when the locale changed.
    struct Cached {
        std::string locale;
        std::unique_ptr<icu::DateFormat> format;
    };
    thread_local Cached cached;
    const icu::Locale locale = IcuText::sentenceLocaleOf({});
    if (!cached.format || cached.locale != locale.getName()) {
        UErrorCode status = U_ZERO_ERROR;
        cached.format.reset(icu::DateFormat::createInstanceForSkeleton(icu::UnicodeString(u"yMMMM"), locale, status));
        if (U_FAILURE(status)) cached.format.reset();
        cached.locale = locale.getName();
    }
    if (!cached.format) return {};
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    cached.format->format(static_cast<UDate>(millis), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<std::string> extensionBadge(std::string_view path) {
    std::string extension = pathExtension(path);
    if (extension.empty()) return std::nullopt;
    return uppercased(extension);
}

}  // namespace vantry
