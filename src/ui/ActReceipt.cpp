#include "ui/ActReceipt.h"

#include "base/Text.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vantry {

namespace {

constexpr const char* kArrow = " \u2192 ";

// Shown values differ by exact tenths or wholes; this absorbs the binary
// error of their difference (4.1 - 4.0 is 0.0999999...).
constexpr double kSlack = 1e-9;

bool allFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

// A figure as its line writes it, rounded the way the number format rounds
// (half to even on the shortest decimal form).
double asShown(double value, int fractionDigits) {
    std::string text = formatNumber(value, fractionDigits, "en");
    std::erase(text, ',');
    // Read back in the C locale's way, as it was written: strtod would
    // follow the process's locale and stop at the point under de_DE.
    return decimalNumber(text, PlusSign::refused).value_or(value);
}

// The reading as its line writes it (formatSizeGB, in English digits), read
// back as gigabytes, so a threshold is judged on what the user reads:
// 4.04 -> 4.13 GB reads "4.04 GB -> 4.13 GB" and does not reach a tenth.
double shownGB(double gigabytes) {
    std::string text = formatSizeGB(gigabytes, "en");
    std::erase(text, ',');
    // Read back in the C locale's way, as it was written: strtod would
    // follow the process's locale and stop at the point under de_DE.
    const std::size_t space = text.find(' ');
    const auto read = decimalNumber(text.substr(0, space), PlusSign::refused);
    if (!read) return gigabytes;
    const double figure = *read;
    const std::string_view word =
        space == std::string::npos ? std::string_view() : std::string_view(text).substr(space + 1);
    if (word == "kB") return figure / 1e6;
    if (word == "MB") return figure / 1e3;
    if (word == "GB") return figure;
    if (word == "TB") return figure * 1e3;
    if (word == "PB") return figure * 1e6;
    return figure / 1e9;  // bytes
}

}  // namespace

std::optional<ActReceipt> ActReceipt::build(std::string act, const std::vector<std::optional<Line>>& lines) {
    ActReceipt receipt{std::move(act), {}};
    for (const auto& line : lines) {
        if (line) receipt.lines.push_back(*line);
    }
    if (receipt.lines.empty()) return std::nullopt;
    return receipt;
}

std::optional<ActReceipt::Line> ActReceipt::freeMemoryLine(std::optional<double> beforeGB,
                                                           std::optional<double> afterGB) {
    if (!beforeGB || !afterGB || !allFinite({*beforeGB, *afterGB})) return std::nullopt;
    if (shownGB(*afterGB) - shownGB(*beforeGB) < 0.1 - kSlack) return std::nullopt;
    return Line{"free-memory", "Free memory", formatSizeGB(*beforeGB) + kArrow + formatSizeGB(*afterGB)};
}

std::optional<ActReceipt::Line> ActReceipt::swapLine(std::optional<double> beforeGB, std::optional<double> afterGB) {
    if (!beforeGB || !afterGB || !allFinite({*beforeGB, *afterGB})) return std::nullopt;
    if (shownGB(*beforeGB) - shownGB(*afterGB) < 0.1 - kSlack) return std::nullopt;
    return Line{"swap", "Memory kept on the disk", formatSizeGB(*beforeGB) + kArrow + formatSizeGB(*afterGB)};
}

std::optional<ActReceipt::Line> ActReceipt::shortOfMemoryLine(MemoryPressureLevel before, MemoryPressureLevel after) {
    if (!isElevated(before) || after != MemoryPressureLevel::normal) return std::nullopt;
    return Line{"short-of-memory", "Running short of memory", "no longer"};
}

std::optional<ActReceipt::Line> ActReceipt::pageInsLine(const std::string& subject,
                                                        std::optional<double> beforePerSecond,
                                                        std::optional<double> afterPerSecond) {
    if (!beforePerSecond || !afterPerSecond || !allFinite({*beforePerSecond, *afterPerSecond})) return std::nullopt;
    // Written as whole numbers, halves away from zero.
    const double before = std::round(*beforePerSecond);
    const double after = std::round(*afterPerSecond);
    if (before - after < 5.0 || std::fabs(before) > 1e15 || std::fabs(after) > 1e15) return std::nullopt;
    return Line{"page-ins", subject + " reading from the disk",
                std::to_string(std::llround(before)) + kArrow + std::to_string(std::llround(after)) + " a second"};
}

std::optional<ActReceipt::Line> ActReceipt::powerLine(std::optional<double> beforeW, std::optional<double> afterW) {
    if (!beforeW || !afterW || !allFinite({*beforeW, *afterW})) return std::nullopt;
    if (asShown(*beforeW, 1) - asShown(*afterW, 1) < 0.3 - kSlack) return std::nullopt;
    return Line{"power", "Power used", formatNumber(*beforeW, 1) + kArrow + formatNumber(*afterW, 1) + " W"};
}

std::optional<ActReceipt::Line> ActReceipt::runwayLine(std::optional<long long> minutesGained) {
    if (!minutesGained || *minutesGained < 1) return std::nullopt;
    return Line{"runway", "Battery lasts", std::to_string(*minutesGained) + " min longer"};
}

std::string ActReceipt::toastText() const {
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += " \u00B7 ";
        text += line.label + " " + line.value;
    }
    return text;
}

}  // namespace vantry
