/*
 * Keeps one process-wide list of callbacks and calls them in the order they were added.
 */
#include "ui/views/BarPlacement.h"

#include <utility>
#include <vector>

namespace vantry::BarPlacement {

namespace {

struct Listening {
    const QObject* owner;
    std::function<void(QWidget*)> listener;
};

std::vector<Listening>& listening() {
    static std::vector<Listening> all;
    return all;
}

}  // namespace

void listen(const QObject* owner, std::function<void(QWidget* bar)> listener) {
    listening().push_back({owner, std::move(listener)});
}

void stopListening(const QObject* owner) {
    // Removes every entry of this owner. The list does not notice an owner's destruction, so an
    // owner has to stop listening before its callback's captures become invalid.
    std::erase_if(listening(), [owner](const Listening& entry) { return entry.owner == owner; });
}

void changed(QWidget* bar) {
    for (const Listening& entry : listening()) entry.listener(bar);
}

}  // namespace vantry::BarPlacement
