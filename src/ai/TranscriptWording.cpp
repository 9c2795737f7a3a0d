#include "ai/TranscriptWording.h"
#include "base/ByteUnits.h"

#include "overview/MetricSheetBuilders.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cctype>

namespace vantry::TranscriptWording {

std::string exportFileName(const std::string& title) {
    std::string name = title;
    std::replace(name.begin(), name.end(), '/', '-');
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!name.empty() && blank(static_cast<unsigned char>(name.back()))) name.pop_back();
    std::size_t start = 0;
    while (start < name.size() && blank(static_cast<unsigned char>(name[start]))) ++start;
    name.erase(0, start);
    if (name.empty()) return "transcript.md";
    // The first 60 characters, not bytes: a cut never splits a UTF-8 sequence.
    std::size_t characters = 0, end = 0;
    while (end < name.size() && characters < 60) {
        ++end;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
        ++characters;
    }
    return name.substr(0, end) + ".md";
}

std::string subtitle(const TranscriptSession& session, const std::string& locale) {
    const std::string size = formatSizeGB(static_cast<double>(session.sizeBytes) / kBytesPerGB, locale);
    return session.project + " · " + size + " · " + sheetDateTime(session.modified, locale, "");
}

}  // namespace vantry::TranscriptWording
