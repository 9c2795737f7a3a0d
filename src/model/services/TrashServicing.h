#pragma once

namespace vantry {

// What a page that moves things to the Trash asks of the service that
// empties it. Returns at once; the outcome arrives in the Trash state.
// Main thread only.
class TrashServicing {
public:
    virtual ~TrashServicing() = default;

    virtual void emptyTrash() = 0;
};

}  // namespace vantry
