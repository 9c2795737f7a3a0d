#include "ui/TableColumnRoom.h"

#include <algorithm>
#include <numeric>

namespace vantry::TableColumnRoom {

namespace {

// What a measured column has above its least and its widest text.
int emptyRoom(const Column& column, int width) {
    if (column.needed <= 0) return 0;
    return std::max(0, width - std::max(std::max(column.least, 0), column.needed));
}

// Each cut column, in order, takes what the others leave empty, up to what it needs.
void giveToTheCut(const std::vector<Column>& columns, std::vector<int>& shown) {
    for (std::size_t cut = 0; cut < columns.size(); ++cut) {
        int wanted = columns[cut].needed - shown[cut];
        for (std::size_t giver = 0; giver < columns.size() && wanted > 0; ++giver) {
            if (giver == cut) continue;
            const int given = std::min(wanted, emptyRoom(columns[giver], shown[giver]));
            shown[giver] -= given;
            shown[cut] += given;
            wanted -= given;
        }
    }
}

// Each column that keeps its text whole takes what it still lacks from the
// taking column, down to that one's least.
void wholeBeforeTheTaker(const std::vector<Column>& columns, std::size_t taker, std::vector<int>& shown) {
    if (taker >= columns.size()) return;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i == taker || !columns[i].keepsWhole || columns[i].needed <= shown[i]) continue;
        const int given = std::min(columns[i].needed - shown[i], shown[taker] - std::max(columns[taker].least, 0));
        if (given <= 0) return;
        shown[i] += given;
        shown[taker] -= given;
    }
}

std::vector<int> shared(const std::vector<Column>& columns, std::size_t taker, int available);

}  // namespace

std::vector<int> widths(const std::vector<Column>& columns, std::size_t taker, int available) {
    std::vector<int> shown = shared(columns, taker, available);
    giveToTheCut(columns, shown);
    wholeBeforeTheTaker(columns, taker, shown);
    return shown;
}

int idealWidth(const std::vector<Column>& columns, std::size_t taker) {
    int sum = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int least = std::max(columns[i].least, 0);
        int width = columns[i].empty && i != taker ? least : std::max(columns[i].ideal, least);
        if (columns[i].keepsWhole) width = std::max(width, columns[i].needed);
        sum += width;
    }
    return sum;
}

int spareBeside(const std::vector<Column>& columns, const std::vector<int>& widths, std::size_t column) {
    int spare = 0;
    for (std::size_t i = 0; i < columns.size() && i < widths.size(); ++i)
        if (i != column) spare += emptyRoom(columns[i], widths[i]);
    return spare;
}

namespace {

std::vector<int> shared(const std::vector<Column>& columns, std::size_t taker, int available) {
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

}  // namespace

}  // namespace vantry::TableColumnRoom
