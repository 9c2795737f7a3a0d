#include "docket/DocketTaskWording.h"

#include "base/CountWording.h"
#include "base/IcuText.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace vantry::DocketReadings {

std::string paragraphs(std::initializer_list<std::string> parts) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += "\n\n";
        text += part;
    }
    return text;
}

std::string countSentence(const char* pattern, std::int64_t count) {
    return capitalizingFirstLetter(formatSpelledCountMessage(pattern, count));
}

double secondsBetween(Date from, Date to) { return std::chrono::duration<double>(to - from).count(); }

std::string monthAndYear(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = IcuText::sentenceLocaleOf({});
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return {};
    icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"MMMMy"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString text;
    format.format(std::chrono::duration<double, std::milli>(date.time_since_epoch()).count(), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

DocketTask standing(DocketTaskKind kind) {
    DocketTask task;
    task.kind = kind;
    task.id = std::string(rawValue(kind));
    task.muteKey = task.id;
    task.muteLabel = kNeverOffer;
    return task;
}

}  // namespace vantry::DocketReadings
