#pragma once

#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>

namespace vantry {

// A builder's last result, kept with the inputs it was built from: asked
// again with equal inputs (compared where they lie, never copied to find
// out), it answers what it kept; other inputs build anew and are kept in
// their place. A refresh builds every row and card at each reading while
// most of them read what changes hourly or daily. Not thread-safe.
template <class Value, class... Keys>
class LastBuilt {
public:
    template <class Build>
    const Value& operator()(Build&& build, const Keys&... keys) {
        if (!kept_ || kept_->keys != std::tie(keys...)) {
            kept_.reset();
            kept_.emplace(Kept{std::tuple<Keys...>(keys...), std::forward<Build>(build)()});
            ++builds_;
        }
        return kept_->value;
    }

    // How many times it has built: what a test of which inputs rebuild what reads.
    std::size_t builds() const { return builds_; }

private:
    struct Kept {
        std::tuple<Keys...> keys;
        Value value;
    };
    std::optional<Kept> kept_;
    std::size_t builds_ = 0;
};

}  // namespace vantry
