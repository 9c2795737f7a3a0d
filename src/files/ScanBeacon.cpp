#include "files/ScanBeacon.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

thread_local ScanBeacon::Hand boundHand;

bool contains(const std::vector<int>& lanes, int lane) {
    return std::find(lanes.begin(), lanes.end(), lane) != lanes.end();
}

}  // namespace

void ScanBeacon::open(int lane, double uptime) {
    std::lock_guard lock(mutex_);
    if (contains(state_.order, lane)) return;
    state_.order.push_back(lane);
    state_.openedAt[lane] = uptime;
    ++state_.sequence;
    state_.places[lane] = Place{lane, std::nullopt, std::nullopt, state_.sequence};
}

void ScanBeacon::note(const std::string& folder, std::optional<std::string> file, std::int64_t walked,
                      std::int64_t bytes, int lane) {
    std::lock_guard lock(mutex_);
    ++state_.sequence;
    state_.walked += std::max<std::int64_t>(walked, 0);
    if (bytes >= 1) state_.bytes[lane] += bytes;
    if (!contains(state_.order, lane)) state_.order.push_back(lane);
    state_.places[lane] = Place{lane, folder, std::move(file), state_.sequence};
}

void ScanBeacon::add(std::int64_t walked, std::int64_t bytes, int lane) {
    if (walked < 1 && bytes < 1) return;
    std::lock_guard lock(mutex_);
    state_.walked += std::max<std::int64_t>(walked, 0);
    if (bytes >= 1) state_.bytes[lane] += bytes;
}

void ScanBeacon::State::close(int lane) {
    std::erase(order, lane);
    places.erase(lane);
    openedAt.erase(lane);
    bytes.erase(lane);
}

std::optional<ScanBeacon::Place> ScanBeacon::State::current() const {
    std::optional<Place> first;
    for (int lane : order) {
        auto found = places.find(lane);
        if (found == places.end()) continue;
        if (found->second.folder) return found->second;
        if (!first) first = found->second;
    }
    return first;
}

std::map<int, double> ScanBeacon::State::ages(double uptime) const {
    std::map<int, double> result;
    for (int lane : order) {
        auto opened = openedAt.find(lane);
        // A lane opened by its first note counts as opened now.
        double age = uptime - (opened == openedAt.end() ? uptime : opened->second);
        if (std::isnan(age) || age < 0) age = 0;
        result[lane] = age;
    }
    return result;
}

ScanBeacon::Hand ScanBeacon::currentHand() { return boundHand; }

ScanBeacon::HandScope::HandScope(Hand hand) : previous_(std::move(boundHand)) { boundHand = std::move(hand); }

ScanBeacon::HandScope::~HandScope() { boundHand = std::move(previous_); }

}  // namespace vantry
