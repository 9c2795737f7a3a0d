#include "ui/TableColumnRoom.h"

#include <algorithm>
#include <numeric>

namespace vantry::TableColumnRoom {

std::vector<int> widths(const std::vector<Column>& columns, std::size_t taker, int available) {
    std::vector<int> shown(columns.size());
    std::vector<int> least(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        least[i] = std::max(columns[i].least, 0);
        const int ideal = std::max(columns[i].ideal, least[i]);
        // The taking column holds the names, so it keeps its ideal even when
        // no row shows one yet.
        shown[i] = columns[i].empty && i != taker ? least[i] : ideal;
    }
    if (taker >= columns.size()) return shown;
    const int sum = std::accumulate(shown.begin(), shown.end(), 0);
    const int room = std::max(available, 0);
    if (sum <= room) {
        shown[taker] += room - sum;
        return shown;
    }
    int over = sum - room;
    int slack = 0;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (i != taker) slack += shown[i] - least[i];
    if (slack > over) {
        // Each gives the same share of what it can give; what rounding
        // leaves over comes from the first that still can.
        int given = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i == taker) continue;
            const int share = static_cast<int>(static_cast<long long>(shown[i] - least[i]) * over / slack);
            shown[i] -= share;
            given += share;
        }
        for (std::size_t i = 0; i < columns.size() && given < over; ++i) {
            if (i == taker || shown[i] == least[i]) continue;
            --shown[i];
            ++given;
        }
        return shown;
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (i != taker) shown[i] = least[i];
    over -= slack;
    shown[taker] = std::max(least[taker], shown[taker] - over);
    return shown;
}

}  // namespace vantry::TableColumnRoom
