#pragma once

#include "model/BentoWidget.h"
#include "overview/WidgetPayloads.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantry {

// What a card shows: one payload of one of the thirteen archetypes, in the
// archetypes' order. Made from a payload, it keeps every fraction and share
// a number: one that is not a number or infinite becomes 0 (and a figure's
// numeric value that is not finite is dropped), so a card always equals
// itself and no instrument is handed a value it cannot draw.
class WidgetContent {
public:
    using Payload = std::variant<SplitContent, SentenceContent, ListContent, LedgerContent, RosterContent,
                                 RankingContent, DialContent, StatBlockContent, TraceContent, AlmanacContent,
                                 ProposalContent, PortraitContent, ReceiptContent>;

    template <class T>
        requires std::is_constructible_v<Payload, T&&>
    WidgetContent(T&& payload) : payload_(normalised(Payload(std::forward<T>(payload)))) {}

    const Payload& payload() const { return payload_; }
    WidgetArchetype archetype() const { return static_cast<WidgetArchetype>(payload_.index()); }

    template <class T>
    const T* as() const {
        return std::get_if<T>(&payload_);
    }

    // The compact reading the popover's cards draw: a symbol, a title, a
    // figure with its unit, one line of summary and the fractions to show.
    struct Figure {
        std::string value;
        std::optional<std::string> unit;
        friend bool operator==(const Figure&, const Figure&) = default;
    };
    std::optional<std::string> symbol() const;
    std::optional<std::string> title() const;
    std::optional<Figure> figure() const;
    std::optional<std::string> summary() const;
    std::vector<double> shares() const;

    friend bool operator==(const WidgetContent&, const WidgetContent&) = default;

private:
    static Payload normalised(Payload payload);

    Payload payload_;
};

// 0 for a value that is not a number or is infinite.
double finiteOrZero(double value);

}  // namespace vantry
