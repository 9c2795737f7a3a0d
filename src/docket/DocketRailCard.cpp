#include "docket/DocketRailCard.h"

#include "base/RawEnum.h"
#include "checkup/CheckupPageWording.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

namespace {
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
}  // namespace

std::string DocketRailCard::id() const {
    return std::visit(Overload{
                          [](const Job& job) { return job.task.id; },
                          [](const Receipt& receipt) { return receipt.id; },
                          [](const Record&) { return std::string("record"); },
                          [](const Anytime& anytime) { return std::string(rawValue(anytime.anytime)); },
                          [](const Bone& bone) { return "bone-" + std::to_string(bone.index); },
                      },
                      slot);
}

std::optional<DocketSentences> DocketRailCard::sentences() const {
    return std::visit(Overload{
                          [](const Job& job) -> std::optional<DocketSentences> {
                              return DocketSentences::of(job.task, job.working);
                          },
                          [](const Receipt& receipt) -> std::optional<DocketSentences> {
                              return DocketSentences::ofRecord(receipt.id, receipt.record);
                          },
                          [](const Record& record) -> std::optional<DocketSentences> {
                              return DocketSentences::ofRecord("record", record.record);
                          },
                          [](const Anytime&) -> std::optional<DocketSentences> { return std::nullopt; },
                          [](const Bone&) -> std::optional<DocketSentences> { return std::nullopt; },
                      },
                      slot);
}

std::optional<std::string> docketLastCleaned(const CleanHistory& history, Date now) {
    if (history.records.empty()) return std::nullopt;
    const CleanRecord& newest = history.records.back();
    if (newest.bytesRemoved < 1) return std::nullopt;
    return "Last cleaned " + CheckupPageWording::relativePhrase(newest.finishedAt, now) + " \u00B7 " + formatByteCount(newest.bytesRemoved) +
           " freed";
}

DocketRecord nothingWaitingRecord(const std::optional<std::string>& lastCleaned) {
    if (lastCleaned) return {"Nothing is waiting", *lastCleaned, "What was cleared"};
    return {"Nothing is waiting", "Vantry has not cleaned anything yet", std::nullopt};
}

std::vector<DocketRailCard> docketRailSlots(const Docket& docket, int columns,
                                            const std::optional<std::string>& receiptFor,
                                            const std::set<std::string>& working,
                                            const std::optional<std::string>& lastCleaned) {
    std::vector<DocketRailCard> slots;
    if (!docket.looked) {
        for (int index = 0; index < std::max(columns, 0); ++index) slots.push_back(DocketRailCard::bone(index));
        return slots;
    }
    if (docket.tasks.empty()) {
        slots.push_back(DocketRailCard::record(nothingWaitingRecord(lastCleaned)));
        slots.push_back(DocketRailCard::anytime(DocketAnytime::checkup));
        slots.push_back(DocketRailCard::anytime(DocketAnytime::ask));
        return slots;
    }
    for (const auto& task : docket.tasks) {
        if (receiptFor && *receiptFor == task.id && task.settled) {
            slots.push_back(DocketRailCard::receipt(task.id, {task.settled->outcome, task.settled->detail, {}}));
        } else {
            slots.push_back(DocketRailCard::job(task, working.contains(task.id)));
        }
    }
    return slots;
}

DocketRailPaging DocketRailPaging::of(int count, int columns, int index) {
    DocketRailPaging paging;
    paging.visible = std::max(columns, 0);
    paging.applies = count > paging.visible;
    if (!paging.applies) return paging;
    paging.lastStart = count - paging.visible;
    paging.start = std::min(std::max(index, 0), paging.lastStart);
    paging.hiddenBefore = paging.start;
    paging.hiddenAfter = paging.lastStart - paging.start;
    return paging;
}

std::optional<int> DocketRailPaging::step(int delta, int count) const {
    const int target = applies ? std::min(lastStart, std::max(start + delta, 0)) : 0;
    if (target < 0 || target >= count) return std::nullopt;
    return target;
}

int docketAnchorIndex(const std::vector<DocketRailCard>& cards, const std::optional<std::string>& anchor) {
    if (!anchor || anchor->empty()) return 0;
    for (std::size_t index = 0; index < cards.size(); ++index) {
        if (cards[index].id() == *anchor) return static_cast<int>(index);
    }
    return 0;
}

}  // namespace vantry
