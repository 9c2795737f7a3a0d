#pragma once

#include "model/FanMode.h"
#include "overview/MonthDay.h"
#include "overview/WidgetTone.h"
#include "ui/ActReceipt.h"
#include "ui/WidgetArtworkRef.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What an overview card shows, one record per archetype, each with exactly
// the fields its body draws. Every text arrives finished (worded and
// formatted by the board) and is drawn as it stands; fractions are 0...1 of
// whatever the field says.

// The header most cards start with: a symbol (or the brand mark) and a label.
struct WidgetSubject {
    std::string symbol;
    std::string label;
    bool mark = false;
    friend bool operator==(const WidgetSubject&, const WidgetSubject&) = default;
};

// An identity colour as hexadecimal text ("#RRGGBB"); see colorFromHex.
struct WidgetIdentityTint {
    std::string hex;
    friend bool operator==(const WidgetIdentityTint&, const WidgetIdentityTint&) = default;
};

// One row of a list or a ranking.
struct WidgetEvidenceRow {
    std::string id;
    WidgetArtworkRef artwork;
    std::string name;
    std::optional<std::string> value;
    std::optional<WidgetIdentityTint> tint;
    friend bool operator==(const WidgetEvidenceRow&, const WidgetEvidenceRow&) = default;
};

// The action at a card's foot. An irreversible one is held to commit.
struct WidgetActionFoot {
    std::string label;
    std::optional<std::string> holdingLabel;
    bool irreversible = false;
    bool inProgress = false;
    std::optional<std::string> progressLabel;
    friend bool operator==(const WidgetActionFoot&, const WidgetActionFoot&) = default;
};

// The fan-mode strip of a stat block: the selected mode, usable only while live.
struct WidgetFanControl {
    enum class Kind { live, awaitingApproval, busy };
    Kind kind = Kind::live;
    FanMode selection = FanMode::automatic;
    friend bool operator==(const WidgetFanControl&, const WidgetFanControl&) = default;
};

struct SplitContent {
    std::string value;
    std::optional<std::string> unit;
    std::string caption;
    std::vector<std::string> scaleMarks;
    double level = 0;
    std::string symbol;
    friend bool operator==(const SplitContent&, const SplitContent&) = default;
};

// `sentence` marks emphasis as inline Markdown ("*", "**") and holds U+FFFC
// where a picture of `subjects` is set into the text.
struct SentenceContent {
    WidgetSubject subject;
    std::string sentence;
    std::vector<WidgetArtworkRef> subjects;
    std::vector<std::string> subjectNames;
    std::vector<std::string> emphasis;
    std::optional<std::string> sub;
    std::optional<WidgetActionFoot> foot;
    friend bool operator==(const SentenceContent&, const SentenceContent&) = default;
};

struct ListContent {
    WidgetSubject subject;
    long long found = 0;
    std::string totalCaption;
    double fraction = 0;
    std::vector<WidgetEvidenceRow> rows;
    friend bool operator==(const ListContent&, const ListContent&) = default;
};

struct LedgerContent {
    struct Part {
        std::string id;
        std::string label;
        std::string value;
        double share = 0;
        WidgetTone tone = WidgetTone::standard;
        friend bool operator==(const Part&, const Part&) = default;
    };
    // A symbol in the accent, else a dot in a tone, before the label.
    struct Foot {
        std::optional<std::string> symbol;
        std::optional<WidgetTone> dotTone;
        std::string label;
        std::optional<std::string> value;
        friend bool operator==(const Foot&, const Foot&) = default;
    };

    WidgetArtworkRef artwork;
    std::string title;
    std::optional<std::string> subtitle;
    std::string value;
    std::string unit;
    std::optional<std::string> whole;
    std::vector<Part> parts;
    double remainder = 0;
    std::optional<Foot> foot;
    std::optional<std::string> learning;
    std::optional<double> numeric;
    friend bool operator==(const LedgerContent&, const LedgerContent&) = default;
};

struct RosterRing {
    std::string id;
    std::string name;
    std::string symbol;
    double fraction = 0;
    std::string percent;
    bool low = false;
    friend bool operator==(const RosterRing&, const RosterRing&) = default;
};

// Rings, when there are any, replace the picture stack.
struct RosterContent {
    std::string symbol;
    std::optional<std::string> label;
    std::vector<WidgetArtworkRef> subjects;
    int more = 0;
    std::string title;
    std::optional<std::string> caption;
    std::vector<RosterRing> rings;
    friend bool operator==(const RosterContent&, const RosterContent&) = default;
};

// One hour of a ranking's strip: held by something (its identity colour as
// hex text), awake, asleep or not known.
struct RankingHour {
    enum class Kind { held, awake, asleep, unknown };
    Kind kind = Kind::unknown;
    std::string hex;  // held only
    static RankingHour held(std::string hex) { return {Kind::held, std::move(hex)}; }
    static RankingHour of(Kind kind) { return {kind, {}}; }
    friend bool operator==(const RankingHour&, const RankingHour&) = default;
};

struct RankingContent {
    WidgetSubject subject;
    std::string headline;
    std::vector<WidgetEvidenceRow> rows;
    std::vector<double> shares;  // by row position
    std::vector<RankingHour> strip;
    friend bool operator==(const RankingContent&, const RankingContent&) = default;
};

struct DialContent {
    WidgetSubject subject;
    double fraction = 0;
    std::string value;
    std::string caption;
    std::string headline;
    friend bool operator==(const DialContent&, const DialContent&) = default;
};

struct StatBlockContent {
    struct Stat {
        std::string id;
        std::string label;
        std::string value;
        friend bool operator==(const Stat&, const Stat&) = default;
    };

    std::optional<std::string> symbol;
    std::vector<WidgetArtworkRef> artwork;
    std::string title;
    std::string hero;
    std::optional<std::string> heroUnit;
    std::vector<Stat> stats;
    std::optional<double> arc;
    bool showsMark = false;
    std::optional<std::string> note;
    std::optional<WidgetFanControl> fan;
    friend bool operator==(const StatBlockContent&, const StatBlockContent&) = default;
};

struct TraceContent {
    WidgetSubject subject;
    std::string headline;
    std::optional<std::string> footLabel;
    std::optional<std::string> footValue;
    std::vector<double> samples;
    std::vector<double> second;
    friend bool operator==(const TraceContent&, const TraceContent&) = default;
};

struct AlmanacContent {
    WidgetSubject subject;
    std::string headline;
    std::optional<std::string> caption;
    std::vector<MonthDay> days;
    std::optional<WidgetActionFoot> foot;
    friend bool operator==(const AlmanacContent&, const AlmanacContent&) = default;
};

struct ProposalContent {
    WidgetSubject subject;
    std::optional<std::string> headline;
    std::optional<std::string> hero;
    std::optional<std::string> heroUnit;
    std::optional<std::string> caption;
    std::vector<WidgetArtworkRef> evidence;
    std::optional<WidgetArtworkRef> bleedArtwork;
    std::optional<WidgetActionFoot> foot;
    friend bool operator==(const ProposalContent&, const ProposalContent&) = default;
};

struct PortraitContent {
    std::string name;
    std::string verdict;
    std::vector<std::string> specs;
    std::optional<std::string> accumulation;
    bool healthy = false;
    friend bool operator==(const PortraitContent&, const PortraitContent&) = default;
};

struct ReceiptContent {
    WidgetSubject subject;
    std::string act;
    std::vector<ActReceipt::Line> lines;
    friend bool operator==(const ReceiptContent&, const ReceiptContent&) = default;
};

}  // namespace vantry
