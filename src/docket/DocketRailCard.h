#pragma once

#include "clean/CleanHistory.h"
#include "docket/DocketDwell.h"
#include "docket/DocketSentences.h"
#include "docket/DocketTask.h"

#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// One slot of the digest's rail: a task with its verb, the receipt of a task
// just dealt with, the record card, an offer for any time, or a bone (the
// placeholder of a card not read yet). Slots are told apart by `id` alone.
struct DocketRailCard {
    struct Job {
        DocketTask task;
        bool working = false;
        friend bool operator==(const Job&, const Job&) = default;
    };
    struct Receipt {
        std::string id;
        DocketRecord record;
        friend bool operator==(const Receipt&, const Receipt&) = default;
    };
    struct Record {
        DocketRecord record;
        friend bool operator==(const Record&, const Record&) = default;
    };
    struct Anytime {
        DocketAnytime anytime;
        friend bool operator==(const Anytime&, const Anytime&) = default;
    };
    struct Bone {
        int index = 0;
        friend bool operator==(const Bone&, const Bone&) = default;
    };
    std::variant<Job, Receipt, Record, Anytime, Bone> slot;
    friend bool operator==(const DocketRailCard&, const DocketRailCard&) = default;

    // job: the task's id; receipt: its task's id; "record"; "checkup" or
    // "ask"; "bone-" and the index.
    std::string id() const;
    // The texts the rail measures: jobs, receipts and the record; nothing
    // for offers and bones.
    std::optional<DocketSentences> sentences() const;

    static DocketRailCard job(DocketTask task, bool working = false) { return {Job{std::move(task), working}}; }
    static DocketRailCard receipt(std::string id, DocketRecord record) {
        return {Receipt{std::move(id), std::move(record)}};
    }
    static DocketRailCard record(DocketRecord record) { return {Record{std::move(record)}}; }
    static DocketRailCard anytime(DocketAnytime anytime) { return {Anytime{anytime}}; }
    static DocketRailCard bone(int index) { return {Bone{index}}; }
};

// "Last cleaned <when> · <size> freed" of the newest clean; nothing without
// one or when it removed nothing.
std::optional<std::string> docketLastCleaned(const CleanHistory& history, Date now);

// The record card when nothing waits: "Nothing is waiting" over the sentence
// about the last clean and "What was cleared"; without a clean, "Vantry has
// not cleaned anything yet" and no verb.
DocketRecord nothingWaitingRecord(const std::optional<std::string>& lastCleaned);

// The slots of the rail: one bone per column until the digest has looked;
// then the record and the two offers when nothing waits; otherwise one slot
// per task in the digest's order, the receipt in place of the task it is
// for when that task has settled texts, the others jobs (working when their
// id is in `working`).
std::vector<DocketRailCard> docketRailSlots(const Docket& docket, int columns,
                                            const std::optional<std::string>& receiptFor,
                                            const std::set<std::string>& working,
                                            const std::optional<std::string>& lastCleaned);

// Which cards the rail shows from an anchor: `visible` = the columns (never
// below 0); it pages when there are more cards; the window starts at the
// anchor's index kept within 0...count − visible.
struct DocketRailPaging {
    int visible = 0;
    bool applies = false;
    int lastStart = 0;
    int start = 0;
    int hiddenBefore = 0;
    int hiddenAfter = 0;

    static DocketRailPaging of(int count, int columns, int index);
    // The index an arrow's step of −1 or +1 lands on, or nothing when it
    // would fall outside the cards.
    std::optional<int> step(int delta, int count) const;
    friend bool operator==(const DocketRailPaging&, const DocketRailPaging&) = default;
};

// The index of the card the anchor names; 0 when it names none.
int docketAnchorIndex(const std::vector<DocketRailCard>& cards, const std::optional<std::string>& anchor);

}  // namespace vantry
