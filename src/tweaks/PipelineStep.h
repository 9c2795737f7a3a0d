#pragma once

#include <string>

namespace vantry {

// How one step of a restart or repair went, with the sentence shown under it.
struct StepOutcome {
    enum class Case { succeeded, skipped, failed };
    Case value = Case::skipped;
    std::string sentence;

    static StepOutcome succeeded(std::string sentence) { return {Case::succeeded, std::move(sentence)}; }
    static StepOutcome skipped(std::string sentence) { return {Case::skipped, std::move(sentence)}; }
    static StepOutcome failed(std::string sentence) { return {Case::failed, std::move(sentence)}; }

    friend bool operator==(const StepOutcome&, const StepOutcome&) = default;
};

// One step of a restart or repair, identified by its name.
struct PipelineStep {
    std::string name;
    StepOutcome outcome;

    friend bool operator==(const PipelineStep&, const PipelineStep&) = default;
};

}  // namespace vantry
