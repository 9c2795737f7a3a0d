#include "model/AppleEventsOutcome.h"

namespace vantry {

namespace {

std::optional<std::string> addressedApp(std::string_view errorText) {
    constexpr std::string_view phrase = "Apple events to ";
    auto start = errorText.find(phrase);
    if (start == std::string_view::npos) return std::nullopt;
    start += phrase.size();
    auto end = errorText.find_first_of(".\n\r", start);
    return std::string(errorText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace

AppleEventsOutcome AppleEventsOutcome::classify(int exitStatus, std::string_view errorText) {
    if (exitStatus == 0) return {Kind::ok, std::nullopt};
    if (errorText.find("(-1743)") != std::string_view::npos) return {Kind::denied, addressedApp(errorText)};
    if (errorText.find("(-1744)") != std::string_view::npos) return {Kind::consentRequired, addressedApp(errorText)};
    return {Kind::failed, std::nullopt};
}

}  // namespace vantry
