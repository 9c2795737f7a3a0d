#pragma once

#include "ai/TranscriptReader.h"

#include <string>

namespace vantry::TranscriptWording {

// The name an export is offered under: the title with "/" as "-", trimmed,
// cut to 60 characters ("transcript" when nothing is left), then ".md".
std::string exportFileName(const std::string& title);
// "project · 12 MB · Mar 1, 2026, 9:41 AM": megabytes are 2^20 bytes, and
// from 1,024 of them the size is given in gigabytes with one fraction digit.
std::string subtitle(const TranscriptSession& session, const std::string& locale);

}  // namespace vantry::TranscriptWording
