#pragma once

#include "platform/qt/UserNotifications.h"

#include <atomic>
#include <optional>
#include <vector>

namespace vantry::test {

// A notification center that keeps what was posted and withdrawn, answers
// posts with a chosen error (or none), and plays clicks back to the responder.
class FakeNotificationCenter final : public NotificationCenter {
public:
    std::atomic<bool> available{true};
    std::optional<QString> failPostsWith;
    std::vector<NotificationRequest> posted;
    std::vector<QString> withdrawn;
    int authorizationRequests = 0;

    using NotificationCenter::post;
    void post(const NotificationRequest& request, Posted done) override {
        posted.push_back(request);
        if (done) done(failPostsWith);
    }
    void withdraw(const QStringList& identifiers) override {
        for (const auto& identifier : identifiers) withdrawn.push_back(identifier);
    }
    void setResponder(std::function<void(const NotificationResponse&)> responder) override {
        responder_ = std::move(responder);
    }
    void requestAuthorization() override { ++authorizationRequests; }
    bool isAvailable() const override { return available; }

    bool hasResponder() const { return static_cast<bool>(responder_); }
    void click(const QString& category, const QString& action, const QString& identifier) {
        if (responder_) responder_({category, action, identifier});
    }

private:
    std::function<void(const NotificationResponse&)> responder_;
};

}  // namespace vantry::test
