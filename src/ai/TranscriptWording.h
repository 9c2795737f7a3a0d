#pragma once

#include "ai/TranscriptReader.h"

#include <string>

namespace vantry::TranscriptWording {

// The name an export is offered under: the title with "/" as "-", trimmed,
// cut to 60 characters ("transcript" when nothing is left), then ".md".
std::string exportFileName(const std::string& title);
// "project · 12 MB · Mar 1, 2026, 9:41 AM", the size by the one byte rule.
std::string subtitle(const TranscriptSession& session, const std::string& locale);

}  // namespace vantry::TranscriptWording
