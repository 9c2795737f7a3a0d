#pragma once

#include "ask/AskReading.h"
#include "model/BTMItem.h"
#include "model/FeatureFlag.h"
#include "model/Snapshot.h"
#include "network/AppBandwidth.h"
#include "network/NetworkSocket.h"
#include "platform/StartupItem.h"
#include "processes/ProcessRankings.h"
#include "system/SystemVitals.h"

#include <set>
#include <span>
#include <string>
#include <vector>

namespace vantry {

// What the readings are made from: the feature states as they are now.
struct AskReadingInputs {
    VitalsSnapshot vitals = VitalsSnapshot::empty();
    Snapshot memory;
    double swapRateMBs = 0;
    ProcessRankings rankings;
    double cleanableGB = 0;
    std::vector<BTMItem> startupItems;
    std::vector<StartupItem> backgroundServices;
    std::vector<AppBandwidth> usage;
    std::vector<NetworkSocket> sockets;
    std::set<FeatureFlag> features;
    std::string computerName;  // "" when unknown
};

// The one place measurements become readings: short facts with a value, a
// unit and a line of context, domain by domain in the order asked. A missing
// measurement drops its reading; nothing is a placeholder. Pure: the same
// inputs give the same readings.
class AskReadings {
public:
    static std::vector<AskReading> readings(const AskReadingInputs& inputs, std::span<const AskDomain> domains);
    // Every domain in case order.
    static std::vector<AskReading> readings(const AskReadingInputs& inputs);

    // Attention readings first, each group in its order, cut to `limit`.
    static std::vector<AskReading> attentionFirst(const std::vector<AskReading>& readings, std::size_t limit);

    // One line per reading of the attention-first cut of every domain:
    // "<title> is <value>[ <unit>] · <detail>", joined by line feeds.
    static std::string digest(const AskReadingInputs& inputs, std::size_t limit);

    // The line a reading is described by (the digest's lines).
    static std::string line(const AskReading& reading);
};

}  // namespace vantry
