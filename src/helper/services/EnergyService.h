#pragma once

#include "base/services/OwnedWork.h"

// moc cannot read the concepts behind the mode types; it needs none of them.
#ifndef Q_MOC_RUN
#include "helper/EnergyReading.h"
#endif
#include "helper/services/EnergyServicing.h"
#include "model/ToastMessage.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class PowerState;

struct EnergyServiceParts {
    PowerState* power = nullptr;  // required
    // Where the power profile daemon is asked; the system bus when empty.
    std::optional<QDBusConnection> systemBus;
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;

    struct Timings {
        int callMilliseconds = 20'000;
    } timings;
};

// Energy Mode: the profile of the power profile daemon, shown as the mode
// in force and the modes offered, set for every power source at once (the
// daemon asks polkit itself: no prompt of the app's, no helper task), and
// followed as the daemon changes it, and as the daemon itself comes and goes
// on the bus. Without the daemon the modes are empty and the power state
// says why.
class EnergyService : public QObject, public EnergyServicing {
    Q_OBJECT
public:
    explicit EnergyService(EnergyServiceParts parts, QObject* parent = nullptr);

    void refresh() override;
    void setMode(EnergyMode mode) override;

private slots:
    void onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated);

private:
    struct Outcome;

    void apply(const Outcome& outcome);
    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const;

    static QCoro::Task<> runRefresh(QPointer<EnergyService> self);
    static QCoro::Task<> runSetMode(QPointer<EnergyService> self, EnergyMode mode);

    EnergyServiceParts parts_;
    QDBusConnection bus_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
