#pragma once

#include <functional>
#include <utility>

namespace vantry {

// A two-way binding to a value another object owns (a page's width or
// search text): a view reads it with `get` and writes it with `set`. A
// binding without both reads a default value and ignores writes.
template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;

    T value() const { return get ? get() : T{}; }
    void write(T value) const {
        if (set) set(std::move(value));
    }

    // A binding to a variable that outlives every use of the binding.
    static Binding to(T& variable) {
        return {[&variable] { return variable; }, [&variable](T value) { variable = std::move(value); }};
    }
};

}  // namespace vantry
