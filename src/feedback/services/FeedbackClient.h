#pragma once

#include "feedback/FeedbackSubmission.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <string>

namespace vantry {

// Delivers one submission to the feedback relay and reduces whatever happens
// to one outcome; never throws, never retries. One request per call, on a
// session made for it alone: no cookies, no cache, no credentials, TLS
// verified, redirects refused (so the message never goes to another host),
// the whole exchange bounded by 10 s. The message and the address are never
// logged. Without a configured relay nothing is sent.
class FeedbackClient {
public:
    struct Outcome {
        enum class Kind { delivered, refused, undelivered };
        Kind kind = Kind::undelivered;
        std::string reason;  // the relay's own text, or "unspecified", when refused

        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    explicit FeedbackClient(std::optional<std::string> relayURL);
    virtual ~FeedbackClient() = default;

    bool isConfigured() const { return url_.has_value(); }

    virtual QCoro::Task<Outcome> send(FeedbackSubmission submission);

    // The refusal's reason: the body's non-empty "error" text, else "unspecified".
    static std::string reason(const QByteArray& body);

    std::chrono::milliseconds limit{10'000};

private:
    std::optional<std::string> url_;
};

}  // namespace vantry
