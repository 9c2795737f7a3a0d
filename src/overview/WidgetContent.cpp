#include "overview/WidgetContent.h"

#include "overview/SentenceReading.h"

#include <cmath>

namespace vantry {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

void clean(double& value) { value = finiteOrZero(value); }

void clean(std::vector<double>& values) {
    for (double& value : values) clean(value);
}

}  // namespace

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

WidgetContent::Payload WidgetContent::normalised(Payload payload) {
    std::visit(Overloaded{
                   [](SplitContent& split) { clean(split.level); },
                   [](ListContent& list) { clean(list.fraction); },
                   [](LedgerContent& ledger) {
                       for (LedgerContent::Part& part : ledger.parts) clean(part.share);
                       clean(ledger.remainder);
                       if (ledger.numeric && !std::isfinite(*ledger.numeric)) ledger.numeric.reset();
                   },
                   [](RosterContent& roster) {
                       for (RosterRing& ring : roster.rings) clean(ring.fraction);
                   },
                   [](RankingContent& ranking) { clean(ranking.shares); },
                   [](DialContent& dial) { clean(dial.fraction); },
                   [](StatBlockContent& block) {
                       if (block.arc) clean(*block.arc);
                   },
                   [](TraceContent& trace) {
                       clean(trace.samples);
                       clean(trace.second);
                   },
                   [](auto&) {},
               },
               payload);
    return payload;
}

std::optional<std::string> WidgetContent::symbol() const {
    return std::visit(Overloaded{
                          [](const SplitContent& c) -> std::optional<std::string> { return c.symbol; },
                          [](const LedgerContent&) -> std::optional<std::string> { return std::nullopt; },
                          [](const RosterContent& c) -> std::optional<std::string> { return c.symbol; },
                          [](const StatBlockContent& c) -> std::optional<std::string> { return c.symbol; },
                          [](const PortraitContent&) -> std::optional<std::string> { return std::nullopt; },
                          [](const auto& c) -> std::optional<std::string> { return c.subject.symbol; },
                      },
                      payload_);
}

std::optional<std::string> WidgetContent::title() const {
    return std::visit(Overloaded{
                          [](const SplitContent&) -> std::optional<std::string> { return std::nullopt; },
                          [](const LedgerContent& c) -> std::optional<std::string> { return c.title; },
                          [](const RosterContent& c) -> std::optional<std::string> { return c.label; },
                          [](const StatBlockContent& c) -> std::optional<std::string> { return c.title; },
                          [](const PortraitContent& c) -> std::optional<std::string> { return c.name; },
                          [](const auto& c) -> std::optional<std::string> { return c.subject.label; },
                      },
                      payload_);
}

std::optional<WidgetContent::Figure> WidgetContent::figure() const {
    using Result = std::optional<Figure>;
    return std::visit(Overloaded{
                          [](const SplitContent& c) -> Result { return Figure{c.value, c.unit}; },
                          [](const ListContent& c) -> Result { return Figure{std::to_string(c.found), std::nullopt}; },
                          [](const LedgerContent& c) -> Result { return Figure{c.value, c.unit}; },
                          [](const DialContent& c) -> Result { return Figure{c.value, std::nullopt}; },
                          [](const StatBlockContent& c) -> Result { return Figure{c.hero, c.heroUnit}; },
                          [](const ProposalContent& c) -> Result {
                              if (!c.hero) return std::nullopt;
                              return Figure{*c.hero, c.heroUnit};
                          },
                          [](const auto&) -> Result { return std::nullopt; },
                      },
                      payload_);
}

std::optional<std::string> WidgetContent::summary() const {
    using Result = std::optional<std::string>;
    return std::visit(Overloaded{
                          [](const SplitContent& c) -> Result { return c.caption; },
                          // Its marks and picture places are for the full card; a line says it as read.
                          [](const SentenceContent& c) -> Result { return SentenceReading::heard(c.sentence, c.subjectNames); },
                          [](const ListContent& c) -> Result { return c.totalCaption; },
                          [](const LedgerContent& c) -> Result { return c.subtitle ? c.subtitle : c.whole; },
                          [](const RosterContent& c) -> Result { return c.title; },
                          [](const StatBlockContent& c) -> Result { return c.note; },
                          [](const ProposalContent& c) -> Result { return c.headline ? c.headline : c.caption; },
                          [](const PortraitContent& c) -> Result { return c.verdict; },
                          [](const ReceiptContent& c) -> Result { return c.act; },
                          [](const auto& c) -> Result { return c.headline; },
                      },
                      payload_);
}

std::vector<double> WidgetContent::shares() const {
    using Result = std::vector<double>;
    return std::visit(Overloaded{
                          [](const SplitContent& c) -> Result { return {c.level}; },
                          [](const ListContent& c) -> Result { return {c.fraction}; },
                          [](const LedgerContent& c) -> Result {
                              Result shares;
                              for (const LedgerContent::Part& part : c.parts) shares.push_back(part.share);
                              return shares;
                          },
                          [](const RankingContent& c) -> Result { return c.shares; },
                          [](const DialContent& c) -> Result { return {c.fraction}; },
                          [](const TraceContent& c) -> Result { return c.samples; },
                          [](const auto&) -> Result { return {}; },
                      },
                      payload_);
}

}  // namespace vantry
