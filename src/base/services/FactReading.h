#pragma once

#include "base/ReadingState.h"

#include <QObject>

#include <utility>

namespace vantry {

// The signal every fact reading sends; a template cannot declare one.
class FactReadingSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The value or the state changed; an unchanged write sends nothing.
    void changed();
};

// One fact as every surface that shows it reads it: its value, the unit the
// value is in, and how its reading stands. The one who reads the fact writes
// here; each surface connects to `changed` and formats `value()`, and none
// counts the fact again its own way. Main thread only.
template <class T>
class FactReading final : public FactReadingSignals {
public:
    explicit FactReading(ReadingUnit unit = ReadingUnit::none, QObject* parent = nullptr)
        : FactReadingSignals(parent), unit_(unit) {}

    const T& value() const { return value_; }
    ReadingUnit unit() const { return unit_; }
    const ReadingState& state() const { return state_; }
    bool isCollecting() const { return state_.isCollecting(); }

    // A reading ended with this value: done, or nothing when `outcome` says
    // there was nothing to read.
    void publish(T value, Outcome outcome = Outcome::succeeded()) {
        write(std::move(value), ReadingState::ended(std::move(outcome)));
    }
    // A reading ended without a value; the last value goes with it, so no
    // surface shows an old figure as the current one.
    void fail(Outcome outcome) { write(T{}, ReadingState::ended(std::move(outcome))); }
    // Back to collecting, with nothing to show until the next reading ends.
    void restart() { write(T{}, ReadingState::collecting()); }

private:
    void write(T value, ReadingState state) {
        if (value_ == value && state_ == state) return;
        value_ = std::move(value);
        state_ = std::move(state);
        emit changed();
    }

    ReadingUnit unit_;
    T value_{};
    ReadingState state_;
};

}  // namespace vantry
