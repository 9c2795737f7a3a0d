#pragma once

#include "ui/ByteCountFormatter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vantry {

// The locale digits are written in (digitLocale(): LC_NUMERIC's when the
// user set it, else the translation's) as an ICU id, read on every call so a
// change shows on the next format. Dates take sentenceLocale() instead.
std::string currentLocale();

// The three shared byte-count formatters (ByteCountFormatter's one rule,
// created once): the whole text, its number, its unit.
const ByteCountFormatter& byteCountFormatter();
const ByteCountFormatter& byteCountNumberFormatter();
const ByteCountFormatter& byteCountUnitFormatter();

// "none" below one byte, else the byte count by the one rule.
std::string formatByteCount(std::int64_t bytes);

// A size held in gigabytes (kBytesPerGB bytes each), written by the one rule
// as the bytes it stands for: "1.5 GB", "512 MB", "378 kB". Only zero reads
// 0 ("0 bytes"); less than a byte that is there reads as one.
std::string formatSizeGB(double gigabytes, const std::string& locale = currentLocale());
// The same size as its number and unit: ("1.5", "GB"), ("378", "kB").
std::pair<std::string, std::string> sizePartsGB(double gigabytes, const std::string& locale = currentLocale());
std::string formatIdleOnDisk(double gigabytes);
// A byte count held as a fraction (a total of traffic), by the one rule.
std::string formatBytesDecimal(double bytes, const std::string& locale = currentLocale());
std::string formatNumber(double value, int fractionDigits, const std::string& locale = currentLocale());
// As few fraction digits as the value needs, at most `maxFractionDigits`.
std::string formatNumberUpTo(double value, int maxFractionDigits, const std::string& locale = currentLocale());
// A fraction as a percentage in the locale's style: 0.42 -> "42%".
std::string formatPercent(double fraction, int fractionDigits, const std::string& locale = currentLocale());
// A rate's figure and unit, its bytes by the one byte rule: ("1.5", "MB/s"),
// ("512", "bytes/s"); ("—", "") when it is not a number.
std::pair<std::string, std::string> rateParts(double bytesPerSecond, const std::string& locale = currentLocale());
// A rate's bytes in a few characters, decimal as every size: "1.2M", "34K", "512".
std::string formatCompactBytes(double bytes, const std::string& locale = currentLocale());

// Whole degrees in the unit the "vantry.tempUnit" setting picks, or "—".
std::string formatTemperature(std::optional<double> celsius);

}  // namespace vantry
