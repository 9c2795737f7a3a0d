#include "monitoring/MemoryDiagnosisText.h"

#include "base/IcuText.h"
#include "monitoring/MemoryBreakdown.h"
#include "ui/ValueFormatting.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace vantry {

namespace {

const char* verdict(Health health) {
    switch (health) {
        case Health::flowing: return "All clear \u2014 flowing freely";
        case Health::backingUp: return "Your computer is getting backed up.";
        case Health::clogged: return "Your computer is clogged.";
        case Health::unknown: return "Memory could not be read.";
    }
    return "";
}

const char* healthWord(Health health) {
    switch (health) {
        case Health::flowing: return "flowing";
        case Health::backingUp: return "backing up";
        case Health::clogged: return "clogged";
        case Health::unknown: return "unknown";
    }
    return "";
}

}  // namespace

std::string diagnosisDateText(Date date, const std::string& locale) {
    icu::Locale loc = IcuText::sentenceLocaleOf(locale);
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, loc));
    if (!format) return {};
    double ms = std::chrono::duration<double, std::milli>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format->format(ms, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string memoryDiagnosisText(const Snapshot& s, Date now, const std::string& localeIn) {
    const std::string locale = localeIn.empty() ? currentLocale() : localeIn;
    auto gb1 = [&](double v) { return formatSizeGB(v, locale); };
    std::string out;
    auto line = [&](const std::string& text) {
        out += text;
        out += '\n';
    };
    line("Vantry \u2014 memory diagnosis (" + diagnosisDateText(now, locale) + ")");
    line(std::string("Status: ") + verdict(s.health) + " [" + healthWord(s.health) + "] \u00b7 pressure " +
         pressureLevelWord(s.pressureLevel));
    line("Where your " + formatSizeGB(s.totalGB, locale) + " is going:");
    // Each part once: the free memory holds the cached files, so they are taken out of it.
    const MemoryBreakdown parts = MemoryBreakdown::of(s);
    line("  App memory:     " + gb1(parts.appGB));
    line("  Wired (system): " + gb1(parts.wiredGB));
    line("  Compressed:     " + gb1(parts.compressedGB));
    line("  Cached files:   " + gb1(parts.cachedFilesGB));
    line("  Free:           " + gb1(parts.freeGB));
    if (s.swapUsedGB >= 1.0) line("Overflowed to disk (swap): " + formatSizeGB(s.swapUsedGB, locale));
    if (!s.hogs.empty()) {
        line("Top memory users:");
        for (const auto& hog : s.hogs) {
            std::string text = "  \u2022 " + hog.name;
            if (hog.detail) text += " (" + *hog.detail + ")";
            line(text + " \u2014 " + gb1(hog.gb));
        }
    }
    return out;
}

}  // namespace vantry
