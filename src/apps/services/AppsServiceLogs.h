#pragma once

// The log categories and small record helpers the apps service's files share.
#include "apps/AppLedgerRecord.h"
#include "base/ByteUnits.h"
#include "platform/Log.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantry::AppsServiceLogs {

inline const Log& watchLog() {
    static const Log log("app-watch");
    return log;
}

inline const Log& ledgerLog() {
    static const Log log("app-ledger");
    return log;
}

inline const Log& uninstallLog() {
    static const Log log("uninstall");
    return log;
}

// What an app's row says while its files go.
constexpr const char* kRemoving = "Removing";

// The ids a reading of running apps lists.
template <class Copies>
std::set<std::string> idsOf(const std::map<std::string, Copies>& running) {
    std::set<std::string> ids;
    for (const auto& [id, copies] : running) ids.insert(id);
    return ids;
}

inline std::set<std::string> keysOf(const std::vector<AppLedgerRecord>& records) {
    std::set<std::string> keys;
    for (const auto& record : records) keys.insert(record.bundlePath);
    return keys;
}

}  // namespace vantry::AppsServiceLogs
