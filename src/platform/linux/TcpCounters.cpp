#include "platform/TcpCounters.h"

#include "base/Text.h"

#include <algorithm>
#include <vector>

namespace vantry {

namespace {

// The line after `from` that starts with "Tcp: ", or nothing.
std::optional<std::string_view> tcpLine(std::string_view text, std::size_t& from) {
    while (from < text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        if (line.starts_with("Tcp: ")) return line;
    }
    return std::nullopt;
}

}  // namespace

std::optional<TcpCounters> parseTcpCounters(std::string_view snmp) {
    std::size_t from = 0;
    const auto names = tcpLine(snmp, from);
    const auto values = tcpLine(snmp, from);
    if (!names || !values) return std::nullopt;
    const auto nameFields = splitNonEmpty(*names, ' ');
    const auto valueFields = splitNonEmpty(*values, ' ');
    if (nameFields.size() != valueFields.size()) return std::nullopt;
    const auto value = [&](std::string_view name) -> std::optional<std::uint64_t> {
        for (std::size_t i = 1; i < nameFields.size(); ++i) {
            if (nameFields[i] != name) continue;
            return wholeNumber<std::uint64_t>(valueFields[i]);
        }
        return std::nullopt;
    };
    const auto active = value("ActiveOpens");
    const auto passive = value("PassiveOpens");
    const auto established = value("CurrEstab");
    if (!active || !passive || !established) return std::nullopt;
    TcpCounters counters{*active, *passive, *established, std::nullopt};
    const auto in = value("InSegs");
    const auto out = value("OutSegs");
    if (in && out) counters.segments = *in + *out;  // unsigned: wraps
    return counters;
}

bool sameOpens(const std::optional<TcpCounters>& now, const std::optional<TcpCounters>& before) {
    return now && before && now->activeOpens == before->activeOpens && now->passiveOpens == before->passiveOpens &&
           now->currentlyEstablished == before->currentlyEstablished;
}

bool nothingMoved(const std::optional<TcpCounters>& now, const std::optional<TcpCounters>& before) {
    return now && before && now->segments && *now == *before;
}

void TcpStandstill::readWhole(const std::optional<TcpCounters>& now) {
    readings_ = nothingMoved(now, at_) ? std::min(readings_ + 1, 2) : 1;
    at_ = now;
}

void TcpStandstill::readCut() {
    readings_ = 0;
    at_.reset();
}

TcpCountersReader::TcpCountersReader(const std::string& procRoot) : file_(procRoot + "/net/snmp") {}

std::optional<TcpCounters> TcpCountersReader::read() {
    const auto text = file_.read();
    if (!text) return std::nullopt;
    return parseTcpCounters(*text);
}

}  // namespace vantry
