#pragma once

#include "docket/DocketTask.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A line about something already done: its sentence, a second line, and the
// label of a verb that shows what was done, when there is one.
struct DocketRecord {
    std::string outcome;
    std::string detail;
    std::optional<std::string> inspect;
    friend bool operator==(const DocketRecord&, const DocketRecord&) = default;
};

// Something offered at any time, as a card shows it.
struct DocketAnytimeVerb {
    std::string glyph;
    std::string title;
    std::string detail;
    friend bool operator==(const DocketAnytimeVerb&, const DocketAnytimeVerb&) = default;
};

// The two texts of one card: the lede with the words set heavier (absent:
// all of it), and the note, set as a warning when the verb cannot be undone.
struct DocketSentences {
    std::string id;
    std::optional<std::vector<std::string>> ledeEmphasis;
    std::string lede;
    std::string note;
    bool warns = false;

    // A job's: an irreversible task's note warns unless its verb is running.
    static DocketSentences of(const DocketTask& task, bool working);
    static DocketSentences ofRecord(const std::string& id, const DocketRecord& record);
    static DocketSentences ofAnytime(const DocketAnytimeVerb& verb);

    friend bool operator==(const DocketSentences&, const DocketSentences&) = default;
};

// The keys heights are stored under, so cards with the same text share one
// measurement. An absent emphasis list (all heavier) and an empty one (none
// heavier) are set in different fonts, so their lede keys differ.
std::string docketLedeKey(const DocketSentences& sentences);
std::string docketNoteKey(const DocketSentences& sentences);

// The heights the cards of one rail reserve for their texts: the tallest
// lede and the tallest note.
struct DocketTextReservation {
    double lede = 0;
    double note = 0;
    friend bool operator==(const DocketTextReservation&, const DocketTextReservation&) = default;
};

}  // namespace vantry
