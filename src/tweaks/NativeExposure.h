#pragma once

#include <string>
#include <utility>

namespace vantry {

// Where the desktop's own settings offer a control for a key: the same
// control (`exposed`), one that stops short of some values (`hiddenValues`),
// or none (`hidden`). `place` names the spot for the first two.
struct NativeExposure {
    enum class Kind { hiddenValues, exposed, hidden };
    Kind kind = Kind::hidden;
    std::string place;

    static NativeExposure hidden() { return {Kind::hidden, {}}; }
    static NativeExposure hiddenValues(std::string place) { return {Kind::hiddenValues, std::move(place)}; }
    static NativeExposure exposed(std::string place) { return {Kind::exposed, std::move(place)}; }

    friend bool operator==(const NativeExposure&, const NativeExposure&) = default;
};

}  // namespace vantry
