#pragma once

#include <memory>
#include <utility>

namespace vantry {

// One reading that every reader of a pass shares: the rows, tiles and board
// of a refresh all look at the same value, never at a copy each. Made from a
// value it keeps that value; `borrow` looks at one that lives elsewhere (a
// state's) for as long as the caller keeps it unchanged. `edit` is for those
// who fill a reading by hand (fixtures, galleries): it writes to a value of
// its own, copying a borrowed or shared one first.
template <class T>
class SharedReading {
public:
    // Every empty reading looks at one empty value: a refresh makes many
    // and fills few. `edit` copies it first, so it is never written to.
    SharedReading() : value_(emptyValue()), own_(false) {}
    SharedReading(T value) : value_(std::make_shared<T>(std::move(value))), own_(true) {}  // NOLINT: reads as itself

    static SharedReading borrow(const T& value) {
        return SharedReading(std::shared_ptr<const T>(std::shared_ptr<const T>(), &value));
    }

    SharedReading& operator=(T value) {
        value_ = std::make_shared<T>(std::move(value));
        own_ = true;
        return *this;
    }

    const T& get() const { return *value_; }
    operator const T&() const { return *value_; }  // NOLINT: read where the value is asked for
    const T* operator->() const { return value_.get(); }
    const T& operator*() const { return *value_; }

    T& edit() {
        if (!own_ || value_.use_count() != 1) *this = T(*value_);
        // Made here as a T that is not const, and held by no one else.
        return const_cast<T&>(*value_);
    }

    friend bool operator==(const SharedReading& a, const SharedReading& b) {
        return a.value_ == b.value_ || *a.value_ == *b.value_;
    }

private:
    explicit SharedReading(std::shared_ptr<const T> borrowed) : value_(std::move(borrowed)), own_(false) {}

    // Never destroyed: a reading kept in a static may outlive any order of exit.
    static const std::shared_ptr<const T>& emptyValue() {
        static const auto* empty = new std::shared_ptr<const T>(std::make_shared<const T>());
        return *empty;
    }

    std::shared_ptr<const T> value_;
    bool own_ = true;
};

}  // namespace vantry
