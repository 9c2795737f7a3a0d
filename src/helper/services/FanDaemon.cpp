#include "helper/services/FanDaemon.h"

#include "helper/BlockingHelperCall.h"
#include "helper/services/OnceResume.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "privileged/DaemonAuthorization.h"
#include "privileged/DaemonRequest.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace vantry {

namespace {

using nlohmann::json;

constexpr const char* kUnreachable = "Fan daemon unreachable";
constexpr const char* kUnreadable = "The helper's reply could not be read.";

std::chrono::milliseconds milliseconds(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(std::max(0.0, seconds) * 1000)));
}

bool isEnabled(HelperRegistrationStatus status) { return status == HelperRegistrationStatus::enabled; }

DaemonAnswer refusedAnswer(DaemonRefusal refusal) {
    return DaemonAnswer{false, std::string(HelperReplies::refusalSentence(refusal))};
}

DaemonAnswer answerOrUnreadable(const json& reply) {
    return HelperReplies::okMessage(reply).value_or(DaemonAnswer{false, std::string(kUnreadable)});
}

template <class Record>
std::vector<Record> recordsOrEmpty(const json& reply) {
    return HelperReplies::records<Record>(reply).value_or(std::vector<Record>{});
}

// JSON carries UTF-8 only; a file name that is not would reach the helper
// with its odd bytes replaced, naming some other file.
bool travelsIntact(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

}  // namespace

void HelperProxy::send(DaemonOperation operation, const json& arguments,
                       HelperConnection::ReplyHandler onReply) const {
    if (!connection_) {
        // The connection went away between handing out the proxy and this send.
        auto onError = onError_;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [onError] { onError(HelperConnection::kInvalidated); },
            Qt::QueuedConnection);
        return;
    }
    connection_->send(operation, arguments, std::move(onReply), onError_);
}

FanDaemon::FanDaemon(HelperEndpoint endpoint, std::shared_ptr<HelperRegistration> registration, QObject* parent)
    : QObject(parent), endpoint_(std::move(endpoint)), registration_(std::move(registration)) {}

FanDaemon::~FanDaemon() = default;

HelperRegistrationStatus FanDaemon::status() const { return registration_->status(); }
std::expected<void, std::string> FanDaemon::registerDaemon() { return registration_->registerService(); }
std::expected<void, std::string> FanDaemon::unregisterDaemon() { return registration_->unregisterService(); }
std::expected<void, std::string> FanDaemon::openApproval() { return registration_->openApproval(); }

std::optional<HelperProxy> FanDaemon::proxy(HelperConnection::ErrorHandler onError) {
    if (!connection_ || !connection_->isLive()) {
        if (connection_) connection_.release()->deleteLater();
        auto opened = HelperConnection::open(endpoint_);
        if (!opened) return std::nullopt;
        connection_ = std::move(*opened);
        HelperConnection* made = connection_.get();
        // Queued: the connection reports from inside its own socket's signal,
        // where it must not be destroyed.
        connect(
            made, &HelperConnection::interrupted, this, [this, made] { connectionInterrupted(made); },
            Qt::QueuedConnection);
    }
    return HelperProxy(QPointer<HelperConnection>(connection_.get()), std::move(onError));
}

void FanDaemon::connectionInterrupted(HelperConnection* connection) {
    if (connection_.get() != connection) return;  // already replaced or closed
    connection_.release()->deleteLater();
    helperLog().notice("helper connection interrupted");
    if (onInterruption) onInterruption();
}

void FanDaemon::closeConnection() {
    if (!connection_) return;
    connection_->invalidate();
    connection_.release()->deleteLater();
}

void FanDaemon::dropConnection(std::function<void()> then) {
    QPointer<FanDaemon> self(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, then = std::move(then)] {
            if (self) self->closeConnection();
            if (then) then();
        },
        Qt::QueuedConnection);
}

bool FanDaemon::resetAllToAutoBlocking(double timeoutSeconds) const {
    auto reply = callHelperBlocking(endpoint_, DaemonOperation::resetAllToAuto, json::object(),
                                    milliseconds(timeoutSeconds));
    if (!reply) return false;
    auto answer = HelperReplies::okMessage(*reply);
    return answer && answer->ok;
}

template <class T>
QCoro::Task<T> FanDaemon::call(DaemonOperation operation, json arguments, double timeoutSeconds,
                               Fallbacks<T> fallbacks, bool ownConnection) {
    auto race = std::make_shared<OnceResume<T>>();
    HelperConnection::ErrorHandler onError = [race, convert = fallbacks.onError](const std::string& description) {
        race->resume(convert(description));
    };
    std::shared_ptr<HelperConnection> dedicated;
    std::optional<HelperProxy> handle;
    if (ownConnection) {
        auto opened = HelperConnection::open(endpoint_);
        if (opened) {
            dedicated = std::shared_ptr<HelperConnection>(std::move(*opened));
            handle.emplace(QPointer<HelperConnection>(dedicated.get()), onError);
        }
    } else {
        handle = proxy(onError);
    }
    if (!handle) {
        race->resume(fallbacks.noDaemon);
    } else {
        QPointer<FanDaemon> self(this);
        auto onReply = [race, self, operation, decode = fallbacks.decode,
                        refused = fallbacks.refused](const json& reply) {
            auto refusal = HelperReplies::refusal(reply);
            if (self) self->lastRefusal_ = refusal;
            if (!refusal) return race->resume(decode(reply));
            helperLog().error("the helper refused {}: {}", pub(rawValue(operation)), pub(rawValue(*refusal)));
            race->resume(refused(*refusal));
        };
        handle->send(operation, arguments, std::move(onReply));
    }
    // An administrator's prompt is part of the wait.
    if (DaemonAuthorization::actionFor(operation).defaults == DaemonAuthorization::Defaults::administrator) {
        timeoutSeconds += promptSeconds;
    }
    // Always armed, never cancelled: when the reply came first it does nothing.
    QTimer::singleShot(milliseconds(timeoutSeconds), [race, timedOut = fallbacks.timedOut] { race->resume(timedOut); });
    auto waited = OnceResume<T>::wait(race);
    T value = co_await waited;
    // A connection of its own ends with its call; a late reply finds nobody.
    if (dedicated) dedicated->invalidate();
    co_return value;
}

QCoro::Task<DaemonAnswer> FanDaemon::setFan(std::int64_t index, bool manual, std::int64_t targetRPM,
                                            double timeoutSeconds) {
    auto pending = call<DaemonAnswer>(
        DaemonOperation::setFan, json{{"index", index}, {"manual", manual}, {"targetRPM", targetRPM}}, timeoutSeconds,
        {DaemonAnswer{false, kUnreachable}, [](const std::string& error) { return DaemonAnswer{false, error}; },
         answerOrUnreadable, DaemonAnswer{false, "Fan control timed out"}, refusedAnswer});
    co_return co_await pending;
}

QCoro::Task<DaemonAnswer> FanDaemon::resetAllToAuto(double timeoutSeconds) {
    auto pending = call<DaemonAnswer>(
        DaemonOperation::resetAllToAuto, json::object(), timeoutSeconds,
        {DaemonAnswer{false, kUnreachable}, [](const std::string& error) { return DaemonAnswer{false, error}; },
         answerOrUnreadable, DaemonAnswer{false, "Handing the fans back timed out"}, refusedAnswer});
    co_return co_await pending;
}

QCoro::Task<std::vector<FanCapability>> FanDaemon::capabilities(double timeoutSeconds) {
    using List = std::vector<FanCapability>;
    auto pending = call<List>(DaemonOperation::capabilities, json::object(), timeoutSeconds,
                              {List{}, [](const std::string&) { return List{}; }, recordsOrEmpty<FanCapability>,
                               List{}, [](DaemonRefusal) { return List{}; }});
    co_return co_await pending;
}

QCoro::Task<std::optional<std::string>> FanDaemon::pingAsync(double timeoutSeconds) {
    using Text = std::optional<std::string>;
    auto pending = call<Text>(DaemonOperation::ping, json::object(), timeoutSeconds,
                              {Text{}, [](const std::string&) { return Text{}; },
                               [](const json& reply) { return HelperReplies::text(reply); }, Text{},
                               [](DaemonRefusal) { return Text{}; }},
                              /*ownConnection=*/true);
    co_return co_await pending;
}

QCoro::Task<std::vector<MaintenanceResult>> FanDaemon::runMaintenanceAsync(std::vector<std::string> taskIDs,
                                                                           double timeoutSeconds) {
    using List = std::vector<MaintenanceResult>;
    auto pending = call<List>(DaemonOperation::runMaintenance, json{{"taskIDs", taskIDs}}, timeoutSeconds,
                              {List{}, [](const std::string&) { return List{}; }, recordsOrEmpty<MaintenanceResult>,
                               List{}, [taskIDs](DaemonRefusal refusal) {
                                   List refused;
                                   for (const auto& id : taskIDs) {
                                       refused.push_back(HelperReplies::refusedTask(id, refusal));
                                   }
                                   return refused;
                               }});
    co_return co_await pending;
}

QCoro::Task<SystemConnections> FanDaemon::fetchSystemConnections(double timeoutSeconds) {
    using Listing = SystemConnections;
    if (!isEnabled(status())) co_return Listing{};
    auto pending = call<Listing>(DaemonOperation::systemNetworkConnections, json::object(), timeoutSeconds,
                                 {Listing{}, [](const std::string&) { return Listing{}; },
                                  [](const json& reply) { return Listing{HelperReplies::text(reply), std::nullopt}; },
                                  Listing{}, [](DaemonRefusal refusal) { return Listing{std::nullopt, refusal}; }});
    co_return co_await pending;
}

DaemonOperation FanDaemon::removalOperation(PrivilegedRemoval::Target target) {
    using PrivilegedRemoval::Target;
    switch (target) {
        case Target::appBundle: return DaemonOperation::removeAppBundles;
        case Target::supportFile: return DaemonOperation::removeSupportPaths;
        case Target::systemCache: return DaemonOperation::removeSystemCachePaths;
        case Target::systemLogs: return DaemonOperation::removeSystemLogPaths;
        case Target::gpuShaderCaches: return DaemonOperation::removeGPUShaderCachePaths;
        case Target::rosettaCaches: return DaemonOperation::removeRosettaCachePaths;
        case Target::trashItem: return DaemonOperation::removeTrashItems;
    }
    return DaemonOperation::removeTrashItems;
}

std::vector<std::vector<std::string>> FanDaemon::removalBatches(const std::vector<std::string>& paths) {
    // Room for the request's own keys and each path's quotes and comma.
    constexpr std::size_t kRoom = kMaxRequestFrameBytes - 4096;
    std::vector<std::vector<std::string>> batches;
    std::size_t used = kRoom;
    for (const auto& path : paths) {
        const std::size_t cost = json(path).dump().size() + 1;
        if (used + cost > kRoom || batches.empty()) {
            batches.emplace_back();
            used = 0;
        }
        batches.back().push_back(path);
        used += cost;
    }
    return batches;
}

QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>> FanDaemon::removeAsPrivileged(
    std::vector<std::string> paths, PrivilegedRemoval::Target target, bool permanent, double timeoutSeconds) {
    using Results = std::optional<std::vector<PrivilegedRemovalResult>>;
    if (std::erase_if(paths, [](const std::string& path) { return !travelsIntact(path); }) > 0) {
        helperLog().error("paths that are not UTF-8 are not sent to the helper");
    }
    if (paths.empty() || !isEnabled(status())) co_return Results{};
    QPointer<FanDaemon> self(this);
    std::vector<PrivilegedRemovalResult> all;
    bool anyAnswered = false;
    for (auto& batch : removalBatches(paths)) {
        if (!self) co_return Results{};
        json arguments{{"paths", batch}};
        // The permanent flag travels only with the two operations that take it.
        if (target == PrivilegedRemoval::Target::appBundle || target == PrivilegedRemoval::Target::supportFile) {
            arguments["permanent"] = permanent;
        }
        auto pending = self->call<Results>(
            removalOperation(target), std::move(arguments), timeoutSeconds,
            {Results{}, [](const std::string&) { return Results{}; },
             [](const json& reply) -> Results { return HelperReplies::records<PrivilegedRemovalResult>(reply); },
             Results{},
             [batch](DaemonRefusal refusal) -> Results {
                 // Refused as a whole: every path says so, as itself.
                 std::vector<PrivilegedRemovalResult> refused;
                 for (const auto& path : batch) {
                     refused.push_back({path, false, std::string(HelperReplies::refusalSentence(refusal)),
                                        std::nullopt});
                 }
                 return refused;
             }});
        auto answered = co_await pending;
        if (!answered) {
            for (const auto& path : batch) {
                all.push_back({path, false, std::string("Vantry's helper did not answer."), std::nullopt});
            }
            continue;
        }
        anyAnswered = true;
        all.insert(all.end(), std::make_move_iterator(answered->begin()), std::make_move_iterator(answered->end()));
    }
    if (!anyAnswered) co_return Results{};
    co_return all;
}

QCoro::Task<bool> FanDaemon::probeReachable(bool knownReachable, double timeoutSeconds) {
    if (knownReachable) co_return true;
    if (!isEnabled(status())) co_return false;
    auto pending = pingAsync(timeoutSeconds);
    auto reply = co_await pending;
    co_return reply.has_value();
}

QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>> FanDaemon::removeViaHelper(
    std::vector<std::string> paths, PrivilegedRemoval::Target target) {
    auto pending = removeAsPrivileged(std::move(paths), target, true, kRemovalTimeoutSeconds);
    co_return co_await pending;
}

}  // namespace vantry
