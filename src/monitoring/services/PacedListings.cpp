#include "monitoring/services/PacedListings.h"

#include <chrono>
#include <cmath>

namespace vantry {

PacedListings::PacedListings(ListingPace pace, std::function<double()> clock, std::function<void()> list,
                             QObject* parent)
    : QObject(parent), pace_(pace), clock_(std::move(clock)), list_(std::move(list)) {
    wait_.setSingleShot(true);
    connect(&wait_, &QTimer::timeout, this, [this] { list_(); });
}

void PacedListings::ask() {
    const double wait = pace_.waitAt(clock_());
    if (wait <= 0) list_();
    else if (!wait_.isActive()) wait_.start(std::chrono::milliseconds(static_cast<long long>(std::ceil(wait * 1000))));
}

double PacedListings::began() {
    wait_.stop();
    return clock_();
}

void PacedListings::ended(double beganAt) { pace_.listed(beganAt, clock_() - beganAt); }

}  // namespace vantry
