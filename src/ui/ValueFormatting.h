#pragma once

#include "ui/ByteCountFormatter.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// The locale digits are written in (digitLocale(): LC_NUMERIC's when the
// user set it, else the translation's) as an ICU id, read on every call so a
// change shows on the next format. Dates take sentenceLocale() instead.
std::string currentLocale();

// The three shared byte-count formatters (file style, created once).
const ByteCountFormatter& byteCountFormatter();
const ByteCountFormatter& byteCountNumberFormatter();
const ByteCountFormatter& byteCountUnitFormatter();

// "none" below one byte, else the file-style count.
std::string formatByteCount(std::int64_t bytes);

std::string formatGB(double gigabytes, int fractionDigits, const std::string& locale = currentLocale());
std::string formatMB(double megabytes, int fractionDigits, const std::string& locale = currentLocale());
std::string formatSizeGB(double gigabytes, const std::string& locale = currentLocale());
std::string formatCapacityGB(double gigabytes, const std::string& locale = currentLocale());
std::string formatIdleOnDisk(double gigabytes);
std::string formatNumber(double value, int fractionDigits, const std::string& locale = currentLocale());
// As few fraction digits as the value needs, at most `maxFractionDigits`.
std::string formatNumberUpTo(double value, int maxFractionDigits, const std::string& locale = currentLocale());
// A fraction as a percentage in the locale's style: 0.42 -> "42%".
std::string formatPercent(double fraction, int fractionDigits, const std::string& locale = currentLocale());
std::string formatCompactBytes(double bytes, const std::string& locale = currentLocale());
std::string formatBytesDecimal(double bytes, const std::string& locale = currentLocale());

// Whole degrees in the unit the "vantry.tempUnit" setting picks, or "—".
std::string formatTemperature(std::optional<double> celsius);

}  // namespace vantry
