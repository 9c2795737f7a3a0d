#pragma once

namespace vantry {

struct DocketTask;

// What views ask of the attention digest's service. They read the digest
// itself from the model's docket state and skip or mute through it.
class DocketServicing {
public:
    virtual ~DocketServicing() = default;
    // Runs the verb of a task the digest showed.
    virtual void perform(const DocketTask& task) = 0;
    // The ask offered at any time; does nothing while the app has no assistant.
    virtual void askFromDocket() = 0;
};

}  // namespace vantry
