#include "helper/HelperReadings.h"

#include "helper/BlockingHelperCall.h"
#include "helper/HelperReplies.h"

#include <nlohmann/json.hpp>

namespace vantry {

HelperReadings::HelperReadings(Fetch fetch, Clock clock)
    : fetch_(std::move(fetch)), clock_(clock ? std::move(clock) : [] { return std::chrono::steady_clock::now(); }) {}

std::shared_ptr<HelperReadings> HelperReadings::system() {
    static const auto readings = std::make_shared<HelperReadings>([]() -> std::expected<CheckupReadings, std::string> {
        auto reply = callHelperBlocking(HelperEndpoint{}, DaemonOperation::checkupReadings, nlohmann::json::object(),
                                        std::chrono::seconds(60 + 180));
        if (!reply) return std::unexpected(reply.error());
        // Refused (the readings ask an administrator): the reason is the refusal.
        if (auto refusal = HelperReplies::refusal(*reply)) {
            return std::unexpected(std::string(HelperReplies::refusalSentence(*refusal)));
        }
        try {
            return reply->at("record").get<CheckupReadings>();
        } catch (const nlohmann::json::exception& error) {
            return std::unexpected(std::string("the helper's answer does not read: ") + error.what());
        }
    });
    return readings;
}

std::expected<CheckupReadings, std::string> HelperReadings::read() {
    // Held while the helper answers, so readers asking at once share one call.
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    if (held_ && now >= held_->first && now - held_->first < kReuse) return held_->second;
    held_ = std::pair(now, fetch_());
    return held_->second;
}

}  // namespace vantry
