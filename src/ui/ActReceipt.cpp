#include "ui/ActReceipt.h"

#include "ui/ValueFormatting.h"

#include <cmath>

namespace vantry {

namespace {

constexpr const char* kArrow = " \u2192 ";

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
    if (!beforeGB || !afterGB || *afterGB - *beforeGB < 0.1) return std::nullopt;
    return Line{"free-memory", "Free memory", formatSizeGB(*beforeGB) + kArrow + formatSizeGB(*afterGB)};
}

std::optional<ActReceipt::Line> ActReceipt::swapLine(std::optional<double> beforeGB, std::optional<double> afterGB) {
    if (!beforeGB || !afterGB || *beforeGB - *afterGB < 0.1) return std::nullopt;
    return Line{"swap", "Memory kept on the disk", formatSizeGB(*beforeGB) + kArrow + formatSizeGB(*afterGB)};
}

std::optional<ActReceipt::Line> ActReceipt::shortOfMemoryLine(MemoryPressureLevel before, MemoryPressureLevel after) {
    if (!isElevated(before) || after != MemoryPressureLevel::normal) return std::nullopt;
    return Line{"short-of-memory", "Running short of memory", "no longer"};
}

std::optional<ActReceipt::Line> ActReceipt::pageInsLine(const std::string& subject,
                                                        std::optional<double> beforePerSecond,
                                                        std::optional<double> afterPerSecond) {
    if (!beforePerSecond || !afterPerSecond || *beforePerSecond - *afterPerSecond < 5.0) return std::nullopt;
    return Line{"page-ins", subject + " reading from the disk",
                std::to_string(std::llround(*beforePerSecond)) + kArrow +
                    std::to_string(std::llround(*afterPerSecond)) + " a second"};
}

std::optional<ActReceipt::Line> ActReceipt::powerLine(std::optional<double> beforeW, std::optional<double> afterW) {
    if (!beforeW || !afterW || *beforeW - *afterW < 0.3) return std::nullopt;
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
