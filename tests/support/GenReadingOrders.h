#pragma once

#include <rapidcheck.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The orders in which readings started together answer. A surface that
// gathers several readings must show the same thing whichever answers
// first, and say which failed.
namespace vantry::test {

struct ReadingAnswer {
    std::string reading;  // the reading's name, as the caller gave it
    bool fails = false;   // it answers with a failure instead of a value

    friend bool operator==(const ReadingAnswer&, const ReadingAnswer&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ReadingAnswer& answer) {
        return out << answer.reading << (answer.fails ? " (fails)" : "");
    }
};
// The readings in the order they answer, each once.
using ReadingOrder = std::vector<ReadingAnswer>;

// Every name once, in any order (shrinking towards the order given); each
// fails in about one case in `failOneIn` (0: none fails).
inline rc::Gen<ReadingOrder> genReadingOrder(std::vector<std::string> readings, int failOneIn = 5) {
    return rc::gen::exec([readings, failOneIn] {
        ReadingOrder order;
        for (const auto& name : readings) order.push_back({name, false});
        for (std::size_t index = 0; index + 1 < order.size(); ++index) {
            std::size_t other = *rc::gen::inRange(index, order.size());
            std::swap(order[index], order[other]);
        }
        if (failOneIn > 0) {
            for (auto& answer : order) {
                answer.fails = *rc::gen::weightedElement<bool>(
                    {{static_cast<std::size_t>(failOneIn - 1), false}, {1, true}});
            }
        }
        return order;
    });
}

// Where a reading stands in the order; the order's size when it is not there.
inline std::size_t positionOf(const ReadingOrder& order, std::string_view reading) {
    return static_cast<std::size_t>(std::find_if(order.begin(), order.end(), [&](const ReadingAnswer& answer) {
                                        return answer.reading == reading;
                                    }) - order.begin());
}

}  // namespace vantry::test
