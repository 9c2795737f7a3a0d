#pragma once

#include "processes/TrackedProcess.h"

#include <rapidcheck.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// Process tables as a scan reads them, with the pids the app has paused: the
// user's own processes and others', pid 0 and 1, every spawner kind, loads
// that tie, and wake-up counts mostly absent, as on Linux, where no process
// has one.
namespace vantry::test {

struct ProcessTable {
    std::vector<TrackedProcess> processes;  // in scan order, pids distinct
    std::set<std::int32_t> paused;          // may hold pids no longer scanned
    std::uint32_t user = 0;

    friend std::ostream& operator<<(std::ostream& out, const ProcessTable& table) {
        out << "user " << table.user << ":";
        for (const auto& p : table.processes) {
            out << " [" << p.pid << " uid " << p.uid << " kind " << static_cast<int>(p.spawner.kind) << " cpu "
                << p.cpuPct << " wakeups ";
            if (p.wakeupsPerSec) out << *p.wakeupsPerSec;
            else out << "none";
            out << (table.paused.contains(p.pid) ? " paused]" : "]");
        }
        return out;
    }
};

inline constexpr std::int32_t kExitedPid = 99999;  // paused once, gone from the scan

inline rc::Gen<ProcessTable> genProcessTable() {
    return rc::gen::exec([] {
        ProcessTable table;
        table.user = *rc::gen::element(501u, 1000u);
        const int count = *rc::gen::inRange(0, 31);
        std::set<std::int32_t> used;
        for (int index = 0; index < count; ++index) {
            TrackedProcess p;
            p.pid = *rc::gen::weightedOneOf<std::int32_t>({{1, rc::gen::element(0, 1)}, {12, rc::gen::just(100 + index)}});
            if (used.contains(p.pid)) p.pid = 100 + index;
            used.insert(p.pid);
            p.uid = *rc::gen::weightedOneOf<std::uint32_t>(
                {{6, rc::gen::just(table.user)}, {1, rc::gen::element(0u, 1001u)}});
            p.spawner.kind = *rc::gen::weightedOneOf<SpawnerKind>(
                {{3, rc::gen::just(SpawnerKind::user)},
                 {2, rc::gen::element(SpawnerKind::editor, SpawnerKind::agent, SpawnerKind::shell, SpawnerKind::container,
                                      SpawnerKind::daemon, SpawnerKind::tool)}});
            // Round loads tie often; the rest spread up to four busy cores.
            p.cpuPct = *rc::gen::weightedOneOf<double>(
                {{3, rc::gen::element(0.0, 5.0, 12.5, 39.9, 40.0, 100.0, 250.0)},
                 {2, rc::gen::map(rc::gen::inRange(0, 400'000), [](int milli) { return milli / 1000.0; })}});
            p.wakeupsPerSec = *rc::gen::weightedOneOf<std::optional<double>>(
                {{4, rc::gen::just(std::optional<double>())},
                 {1, rc::gen::map(rc::gen::element(0.0, 25.0, 250.0, 1000.0),
                                  [](double rate) { return std::optional<double>(rate); })},
                 {1, rc::gen::map(rc::gen::inRange(0, 5000), [](int rate) { return std::optional<double>(rate / 2.0); })}});
            p.comm = "p" + std::to_string(p.pid);
            p.startTime = 1000 + static_cast<std::uint64_t>(index);
            if (*rc::gen::inRange(0, 4) == 0) table.paused.insert(p.pid);
            table.processes.push_back(std::move(p));
        }
        if (*rc::gen::inRange(0, 5) == 0) table.paused.insert(kExitedPid);
        return table;
    });
}

}  // namespace vantry::test
