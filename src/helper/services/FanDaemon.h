#pragma once

#include "helper/HelperEndpoint.h"
#include "helper/HelperRegistration.h"
#include "helper/HelperReplies.h"
#include "helper/services/HelperConnection.h"
#include "helper/services/PrivilegedRemoving.h"
#include "privileged/DaemonRefusal.h"
#include "privileged/FanCapability.h"
#include "privileged/MaintenanceResult.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

using DaemonAnswer = HelperReplies::OkMessage;

// The helper's listing of every user's connections, or why there is none:
// its refusal when it refused (said with HelperReplies::refusalSentence),
// else nothing (not enabled, unreachable, late).
struct SystemConnections {
    std::optional<std::string> listing;
    std::optional<DaemonRefusal> refusal;
    friend bool operator==(const SystemConnections&, const SystemConnections&) = default;
};

// The handle through which one operation is sent: the live connection and
// the error callback of that operation.
class HelperProxy {
public:
    HelperProxy(QPointer<HelperConnection> connection, HelperConnection::ErrorHandler onError)
        : connection_(std::move(connection)), onError_(std::move(onError)) {}
    void send(DaemonOperation operation, const nlohmann::json& arguments, HelperConnection::ReplyHandler onReply) const;

private:
    QPointer<HelperConnection> connection_;
    HelperConnection::ErrorHandler onError_;
};

// The app's one client of the helper daemon, on the main thread: the
// registration, the one shared connection (made on first use, emptied when it
// breaks or a caller closes it), and every operation as a call that ends
// exactly once, with the reply or the operation's fallback, within the
// caller's time-out. A ping and the blocking hand-back at quit each use a
// connection of their own, so neither ever waits behind a long call.
class FanDaemon : public QObject, public PrivilegedRemoving {
    Q_OBJECT
public:
    FanDaemon(HelperEndpoint endpoint, std::shared_ptr<HelperRegistration> registration, QObject* parent = nullptr);
    ~FanDaemon() override;

    // Registration (read afresh each time; errors passed on unchanged).
    HelperRegistrationStatus status() const;
    std::expected<void, std::string> registerDaemon();
    std::expected<void, std::string> unregisterDaemon();
    std::expected<void, std::string> openApproval();

    // The proxy of the shared connection, made when there is none; nothing
    // when the helper cannot be reached or fails the ownership checks.
    std::optional<HelperProxy> proxy(HelperConnection::ErrorHandler onError);
    bool hasConnection() const { return connection_ != nullptr; }
    // Invalidates and empties the connection (callers that must start over).
    void closeConnection();
    // Closes the connection later on the main thread, then runs `then`.
    void dropConnection(std::function<void()> then);
    // Run on the main thread after each interruption.
    std::function<void()> onInterruption;

    // True only when the helper confirmed within the time-out that every fan
    // is automatic again. Blocks; needs no event loop.
    bool resetAllToAutoBlocking(double timeoutSeconds) const;

    // The calls with their time-outs and fallbacks.
    QCoro::Task<DaemonAnswer> setFan(std::int64_t index, bool manual, std::int64_t targetRPM, double timeoutSeconds);
    QCoro::Task<DaemonAnswer> resetAllToAuto(double timeoutSeconds);
    QCoro::Task<std::vector<FanCapability>> capabilities(double timeoutSeconds);
    QCoro::Task<std::optional<std::string>> pingAsync(double timeoutSeconds);
    QCoro::Task<std::vector<MaintenanceResult>> runMaintenanceAsync(std::vector<std::string> taskIDs,
                                                                    double timeoutSeconds);
    QCoro::Task<SystemConnections> fetchSystemConnections(double timeoutSeconds);
    QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>> removeAsPrivileged(
        std::vector<std::string> paths, PrivilegedRemoval::Target target, bool permanent, double timeoutSeconds);
    QCoro::Task<bool> probeReachable(bool knownReachable, double timeoutSeconds);
    QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>> removeViaHelper(
        std::vector<std::string> paths, PrivilegedRemoval::Target target) override;

    // The daemon selector of a removal target.
    static DaemonOperation removalOperation(PrivilegedRemoval::Target target);

    static constexpr double kRemovalTimeoutSeconds = 45;
    // What an operation that asks an administrator waits on top of its own
    // time-out: the agent's prompt is part of the act's wait.
    static constexpr double kPromptSeconds = 180;
    double promptSeconds = kPromptSeconds;

    // The helper's last refusal (the kind, as the app says it), for callers
    // whose answer has no room for it; cleared by the next answered call.
    const std::optional<DaemonRefusal>& lastRefusal() const { return lastRefusal_; }

    // Paths split into requests that each fit the helper's frame cap.
    static std::vector<std::vector<std::string>> removalBatches(const std::vector<std::string>& paths);

private:
    template <class T>
    struct Fallbacks {
        T noDaemon;
        std::function<T(const std::string&)> onError;
        std::function<T(const nlohmann::json&)> decode;
        T timedOut;
        // The helper refused the request (polkit, its own policy).
        std::function<T(DaemonRefusal)> refused;
    };

    template <class T>
    QCoro::Task<T> call(DaemonOperation operation, nlohmann::json arguments, double timeoutSeconds,
                        Fallbacks<T> fallbacks, bool ownConnection = false);

    void connectionInterrupted(HelperConnection* connection);

    HelperEndpoint endpoint_;
    std::shared_ptr<HelperRegistration> registration_;
    std::unique_ptr<HelperConnection> connection_;
    std::optional<DaemonRefusal> lastRefusal_;
};

}  // namespace vantry
