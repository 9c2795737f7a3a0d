#pragma once

#include "base/services/OwnedWork.h"

#include "privileged/DaemonIdentity.h"
#include "helper/HelperRegistration.h"
#include "helper/services/FanServicing.h"
#ifndef Q_MOC_RUN
#include "model/FanDaemonState.h"
#include "model/FanMode.h"
#endif
#include "model/ToastMessage.h"
#include "privileged/FanCapability.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class FanDaemon;
class PowerState;

// How the privileged-helper permission reads in the permissions state.
enum class HelperPermission { notDetermined, granted, denied };

struct FanServiceParts {
    PowerState* power = nullptr;  // required
    FanDaemon* daemon = nullptr;  // required; outlives the service
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;
    // Asks the apps feature to read the startup items again.
    std::function<void()> helperDidBecomeReachable;
    // PermissionsState: the privilegedHelper permission.
    std::function<void(HelperPermission)> recordHelperPermission;

    struct Timings {
        double pingSeconds = 8;
        double writeSeconds = 12;
        double capabilitySeconds = 8;
        std::vector<std::chrono::milliseconds> rechecks{std::chrono::seconds(1), std::chrono::seconds(3),
                                                        std::chrono::seconds(6), std::chrono::seconds(10)};
        std::vector<std::chrono::milliseconds> recoveryRefreshes{std::chrono::seconds(3), std::chrono::seconds(8)};
    } timings;
};

// The fan feature and the keeper of the helper's standing: publishes whether
// the helper is registered, approved and answering, reads the fans, applies
// Auto, Cool and Max to every controllable fan (handing them back when a
// write fails), registers, approves and removes the helper, and at launch
// replaces a helper of another version or one that does not answer.
// A mode picked while another is being applied waits and the last pick wins,
// so the mode shown is always the one last applied.
class FanService : public QObject, public FanServicing {
    Q_OBJECT
public:
    explicit FanService(FanServiceParts parts, QObject* parent = nullptr);

    void refresh() override;
    void setMode(FanMode mode) override;
    void enableHelper(bool userInitiated) override;
    QCoro::Task<bool> turnOnHelper() override;
    void removeHelper() override;
    void verifyHelperVersion() override;

    static bool fansAreForced(FanMode mode, const std::vector<FanCapability>& capabilities);
    // The target speed of a fan for a mode: 0 for auto.
    static std::int64_t targetRPM(FanMode mode, const FanCapability& fan);
    static std::string failureText(const std::string& error, bool handedBack);

    static constexpr std::string_view kExpectedVersion = DaemonIdentity::kHelperVersion;

private:
    void applyCapabilities(const std::vector<FanCapability>& capabilities, FanDaemonState previous);
    void scheduleRechecks();
    void scheduleRefreshes(const std::vector<std::chrono::milliseconds>& delays);
    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon = std::nullopt) const;

    static QCoro::Task<> checkReachability(QPointer<FanService> self);
    static QCoro::Task<> applyMode(QPointer<FanService> self, QPointer<FanDaemon> daemon, FanMode mode,
                                   std::vector<FanCapability> fans);
    static QCoro::Task<> runEnable(QPointer<FanService> self, bool userInitiated);
    static QCoro::Task<> runRemove(QPointer<FanService> self);
    static QCoro::Task<> runVerify(QPointer<FanService> self);
    static QCoro::Task<> runPromptForApproval(QPointer<FanService> self);
    static QCoro::Task<> recoverHelper(QPointer<FanService> self);

    FanServiceParts parts_;
    bool verifyingHelperReachability_ = false;
    bool attemptedHelperRecovery_ = false;
    bool applyingMode_ = false;
    std::optional<FanMode> queuedMode_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
