#pragma once

#include <string>

namespace vantry {

// One row of a fact list: a label and its value. Rows are told apart by label.
struct FeedbackFact {
    std::string label;
    std::string value;

    const std::string& id() const { return label; }
    friend bool operator==(const FeedbackFact&, const FeedbackFact&) = default;
};

}  // namespace vantry
