#pragma once

#include "model/AutopilotSweep.h"
#include "model/BuildLogEntry.h"
#include "model/BuildPhase.h"
#include "model/SettingsPersistence.h"

#include <QObject>

#include <type_traits>
#include <vector>

namespace vantry {

// Autopilot's switches (stored settings), what it did today and where
// build-aware cleaning stands. Each field is observed on its own
// (`fieldChanged`): a write notifies only when it changes the value, except
// the two lists of records (sweeps and the build log), which notify on every
// write, and flips, which always notify. Main thread only.
class AutopilotState : public QObject {
    Q_OBJECT
public:
    enum class Field {
        enabled,
        schedIdle,
        schedTight,
        schedNightly,
        keepFreeGB,
        todaySweeps,
        freedTodayGB,
        preClearEnabled,
        pauseDuringBuilds,
        buildPhase,
        buildLog,
    };
    Q_ENUM(Field)

    explicit AutopilotState(QObject* parent = nullptr);

    const AutopilotValues& values() const { return values_; }
    void setValues(const AutopilotValues& values);
    bool enabled() const { return values_.enabled; }

    // One stored field: notifies only on a change.
    template <class T, class U>
    void set(T AutopilotValues::*member, U&& value) {
        if (values_.*member == value) return;
        values_.*member = std::forward<U>(value);
        notify(fieldOf(member));
        emit changed();
    }
    // Inverts a Boolean switch in place: always notifies.
    void flip(bool AutopilotValues::*member);

    BuildPhase buildPhase() const { return buildPhase_; }
    void setBuildPhase(BuildPhase phase);

    const std::vector<AutopilotSweep>& todaySweeps() const { return todaySweeps_; }
    void setTodaySweeps(std::vector<AutopilotSweep> sweeps);
    double freedTodayGB() const { return freedTodayGB_; }
    void setFreedTodayGB(double gigabytes);

    const std::vector<BuildLogEntry>& buildLog() const { return buildLog_; }
    void setBuildLog(std::vector<BuildLogEntry> log);
    void appendBuildLog(BuildLogEntry entry);

    template <class Visit>
    static void forEachStoredField(Visit&& visit) {
        visit(Field::enabled, &AutopilotValues::enabled);
        visit(Field::schedIdle, &AutopilotValues::schedIdle);
        visit(Field::schedTight, &AutopilotValues::schedTight);
        visit(Field::schedNightly, &AutopilotValues::schedNightly);
        visit(Field::keepFreeGB, &AutopilotValues::keepFreeGB);
        visit(Field::preClearEnabled, &AutopilotValues::preClearEnabled);
        visit(Field::pauseDuringBuilds, &AutopilotValues::pauseDuringBuilds);
    }
    template <class T>
    static Field fieldOf(T AutopilotValues::*member) {
        Field found = Field::enabled;
        forEachStoredField([&](Field field, auto candidate) {
            if constexpr (std::is_same_v<decltype(candidate), T AutopilotValues::*>) {
                if (candidate == member) found = field;
            }
        });
        return found;
    }

signals:
    void fieldChanged(vantry::AutopilotState::Field field);
    void changed();
    void buildPhaseChanged();
    void sweepsChanged();

private:
    void notify(Field field) { emit fieldChanged(field); }

    AutopilotValues values_;
    BuildPhase buildPhase_ = BuildPhase::watching;
    std::vector<AutopilotSweep> todaySweeps_;
    double freedTodayGB_ = 0;
    std::vector<BuildLogEntry> buildLog_;
};

}  // namespace vantry
