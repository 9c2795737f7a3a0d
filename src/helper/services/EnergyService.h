#pragma once

#include "base/services/OwnedWork.h"

// moc cannot read the concepts behind the mode types; it needs none of them.
#ifndef Q_MOC_RUN
#include "helper/EnergyReading.h"
#endif
#include "helper/services/EnergyServicing.h"
#include "model/ToastMessage.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantry {

class CommandRunner;
class FanDaemon;
class PowerState;

struct EnergyServiceParts {
    PowerState* power = nullptr;  // required
    FanDaemon* daemon = nullptr;  // required; outlives the service
    std::shared_ptr<CommandRunner> commands;  // the system runner when empty
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;

    struct Timings {
        double daemonSeconds = 20;
        double promptSeconds = 120;
    } timings;
};

// Energy Mode: reads which modes are offered and which each supply uses from
// pmset, shows one, and sets a mode on every supply through the helper's
// task or, when the helper cannot, one administrator prompt.
class EnergyService : public QObject, public EnergyServicing {
    Q_OBJECT
public:
    explicit EnergyService(EnergyServiceParts parts, QObject* parent = nullptr);

    void refresh() override;
    void setMode(EnergyMode mode) override;

    const PowerProfiles& profiles() const { return profiles_; }

    struct PromptResult {
        bool succeeded = false;
        std::optional<std::string> detail;
        friend bool operator==(const PromptResult&, const PromptResult&) = default;
    };
    // One command as root behind the administrator prompt. Blocks.
    static PromptResult runWithAdminPrompt(CommandRunner& commands, const std::string& command, double timeoutSeconds);

private:
    void apply(const std::optional<EnergyReading>& reading);
    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const;

    static QCoro::Task<> runRefresh(QPointer<EnergyService> self);
    static QCoro::Task<> runSetMode(QPointer<EnergyService> self, EnergyMode mode, std::string taskID,
                                    std::string command, bool daemonEnabled, bool bothSupplies);

    EnergyServiceParts parts_;
    PowerProfiles profiles_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
