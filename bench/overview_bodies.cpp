// The sentence card with two inline pictures, as the board draws it: the
// first drawing of a new sentence (laid out from scratch, its pictures from
// the inline raster cache after the first run) should take under 2 ms, and
// the body's work after only the card's tone changed (laying itself out
// again and drawing the sentence) under 0.3 ms, the sentence's layout kept. The counters show the layout was not made again for a tone and that
// the pictures' icon is the same cached one each time. Run alone:
//   vantry_bench --benchmark_filter=BM_SentenceBody
#include "BenchWidgetApp.h"
#include "overview/views/SentenceBody.h"
#include "overview/views/WidgetCard.h"
#include "ui/views/InlineArtworkImage.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace vantry;

SentenceContent sentence(int step) {
    SentenceContent content;
    content.subject = {"bolt", "Speed", false};
    content.sentence = "\uFFFC Report is idle and holding **" + std::to_string(step % 900 + 100) +
                       " MB** that \uFFFC Photos needs.";
    content.subjects = {WidgetArtworkRef::file("/nowhere/Report.pdf"), WidgetArtworkRef::file("/nowhere/Photos.zip")};
    content.subjectNames = {"Report", "Photos"};
    content.emphasis = {"Photos"};
    return content;
}

WidgetCardLook wide(WidgetTone tone) {
    return {WidgetGround::paper, tone, WidgetState::resting, {2, 1}};
}

void BM_SentenceBodyFirstDraw(benchmark::State& state) {
    bench::widgetApp();
    WidgetCard card(BentoWidget::speed, wide(WidgetTone::standard));
    card.resize(508, 244);
    QPixmap target(card.size());
    int step = 0;
    for (auto _ : state) {
        card.setContent(new SentenceBody(sentence(step++), [] {}));
        card.render(&target);
    }
}
BENCHMARK(BM_SentenceBodyFirstDraw)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SentenceBodyToneChange(benchmark::State& state) {
    bench::widgetApp();
    auto* body = new SentenceBody(sentence(0), [] {});
    WidgetCard card(BentoWidget::speed, wide(WidgetTone::standard), body);
    card.resize(508, 244);
    QPixmap target(card.size());
    card.render(&target);
    QPixmap text(body->sentence()->size());
    const int layouts = body->sentence()->layouts();
    const auto picture = InlineArtwork::image(WidgetArtworkRef::file("/nowhere/Report.pdf"), 30);
    bool amber = false;
    for (auto _ : state) {
        amber = !amber;
        card.setLook(wide(amber ? WidgetTone::amber : WidgetTone::standard));
        body->sentence()->render(&text);
    }
    const auto again = InlineArtwork::image(WidgetArtworkRef::file("/nowhere/Report.pdf"), 30);
    state.counters["layoutsAfterFirst"] = body->sentence()->layouts() - layouts;
    state.counters["pictureCached"] = picture && again && picture->cacheKey() == again->cacheKey() ? 1 : 0;
}
BENCHMARK(BM_SentenceBodyToneChange)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
