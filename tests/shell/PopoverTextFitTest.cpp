// The popover's texts as drawn: a digest band card says its verb whole and
// keeps its sentences to their one line each; a board card that could not
// read says so whole in the lines its cell holds (a one-column cell cuts
// it where it says so and speaks it whole).
#include "PopoverTestSupport.h"

#include "docket/views/DocketText.h"
#include "overview/BentoReadings.h"
#include "ui/KitTesting.h"
#include "ui/views/TextFit.h"

#include <gtest/gtest.h>

namespace vantry {
namespace popoverTextFitTest {
namespace {

using namespace popovertest;

DocketTask loginTask(std::string verb, std::string lede = "Notes Sync opens itself when you log in") {
    DocketTask made = task(DocketTaskKind::loginItems, "login");
    made.lede = std::move(lede);
    made.ledeEmphasis = {"Notes Sync"};
    made.note = "It starts before you ask it to";
    made.verb = std::move(verb);
    return made;
}

std::vector<TextMisfit> misfitsOf(const QString& text) {
    std::vector<TextMisfit> found;
    for (const TextMisfit& misfit : TextFit::misfits())
        if (misfit.text == text) found.push_back(misfit);
    return found;
}

void paint(QWidget& widget, const QString& snapshot) {
    widget.show();
    QApplication::processEvents();
    test::snapshot(&widget, snapshot);
}

// Beside a lede that fits its line the verb says its label whole while
// the texts keep their floor; past that it stops and cuts at its tail. A
// lede too long for its line takes two and reads whole: then the verb gives
// way, cut at its tail where it must.
TEST(PopoverBandText, TheVerbSaysItsLabelWholeWhereTheTextsKeepRoom) {
    test::ensureApp();
    struct Case {
        const char* what;
        int tasks;
        std::string verb;
        std::string lede;
        bool whole;
    };
    const std::string shortLede = "Notes Sync opens";
    const std::string longLede = "Notes Sync opens itself when you log in";
    const std::vector<Case> cases{
        {"one card, a verb wider than 128", 1, "Review what opens", shortLede, true},
        {"paired cards, a verb wider than 128", 2, "Review what opens", shortLede, true},
        {"one card, a short verb", 1, "Review", shortLede, true},
        {"one card, a short verb beside a long lede", 1, "Review", longLede, true},
        // Past the texts' floor the verb stops and cuts at its tail.
        {"paired cards, a verb that would crowd out the texts", 2, "Review everything that opens at every login",
         shortLede, false},
        // Beside a lede on two lines the verb stays whole and the cards grow.
        {"paired cards, a long lede on two lines", 2, "Review what opens", longLede, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextFit::clearMisfits();
        PopoverDocketBand band({});
        std::vector<DocketTask> tasks{loginTask(c.verb, c.lede)};
        if (c.tasks == 2) tasks.push_back(task(DocketTaskKind::updates, "updates"));
        band.setDocket(looked(tasks));
        paint(band, QStringLiteral("popover-band-") + QString::number(c.tasks) + "-" +
                        QString::number(static_cast<int>(c.verb.size())) + "-" +
                        QString::number(static_cast<int>(c.lede.size())));
        ASSERT_FALSE(band.cards().empty());
        DocketCard* card = band.cards().front();
        const auto verbCuts = misfitsOf(QString::fromStdString(c.verb));
        EXPECT_EQ(verbCuts.empty(), c.whole) << (verbCuts.empty() ? std::string() : verbCuts.front().shown.toStdString() + " in " + verbCuts.front().where.toStdString());
        EXPECT_TRUE(misfitsOf(QString::fromStdString(c.lede)).empty()) << "the lede is cut";
        for (const TextMisfit& misfit : TextFit::misfits()) EXPECT_FALSE(misfit.isFault()) << misfit.text.toStdString();
        // Whatever the verb takes, the texts keep their floor beside it.
        const auto paragraphs = card->findChildren<DocketParagraph*>();
        ASSERT_FALSE(paragraphs.empty());
        EXPECT_GE(paragraphs.front()->width(), 80);
    }
}

// A process taking the processor, as the digest words it.
DocketTask slowTask() {
    DocketTask made = task(DocketTaskKind::runningSlow, "slow:t3burner");
    made.hero.archetype = DocketArchetype::culprit;
    made.hero.figure = DocketFigure{"87", std::string("%")};
    made.lede = made.row = "t3burner is why this computer feels slow";
    made.ledeEmphasis = {"t3burner"};
    made.note = "Save your work first";
    made.glyph = "bolt.horizontal";
    made.verb = "Quit t3burner";
    return made;
}

// The band's first card names the process and the reason beside its verb,
// alone and beside a second card: its lede once read "t3bu…" and its note
// "Save …" next to "Quit t3burner".
TEST(PopoverBandText, ARunningSlowCardSaysWhichProcessAndWhy) {
    test::ensureApp();
    for (const int tasks : {1, 2}) {
        SCOPED_TRACE(std::to_string(tasks) + " tasks");
        TextFit::clearMisfits();
        PopoverDocketBand band({});
        std::vector<DocketTask> shown{slowTask()};
        if (tasks == 2) shown.push_back(task(DocketTaskKind::updates, "updates"));
        band.setDocket(looked(shown));
        paint(band, QStringLiteral("popover-band-running-slow-%1").arg(tasks));
        ASSERT_FALSE(band.cards().empty());
        const QString lede = QString::fromStdString(slowTask().lede);
        const auto ledeCuts = misfitsOf(lede);
        EXPECT_TRUE(ledeCuts.empty()) << "the lede reads \"" << ledeCuts.front().shown.toStdString() << "\"";
        // The verb is whole too, alone or beside a second card: the card grows for the lede's lines.
        const auto verbCuts = misfitsOf(QString::fromStdString(slowTask().verb));
        EXPECT_TRUE(verbCuts.empty()) << "the verb reads \"" << verbCuts.front().shown.toStdString() << "\"";
        EXPECT_EQ(band.cards().front()->toolTip(), "Save your work first") << "the folded note is there to read";
        for (const TextMisfit& misfit : TextFit::misfits()) EXPECT_FALSE(misfit.isFault()) << misfit.text.toStdString();
        // Every text of the card stays inside it.
        DocketCard* card = band.cards().front();
        for (const DocketParagraph* paragraph : card->findChildren<DocketParagraph*>()) {
            if (!paragraph->isVisibleTo(card)) continue;
            EXPECT_TRUE(card->rect().contains(paragraph->geometry())) << "a text runs out of its card";
        }
    }
}

TEST(PopoverCardText, ACardThatCouldNotReadSaysSoInEveryLineItsCellHolds) {
    test::ensureApp();
    struct Case {
        BentoWidget widget;
        PopoverSize size;
        QSize cell;
    };
    // The board's wide and band cells: two and four of its columns, one row.
    const std::vector<Case> cases{
        {BentoWidget::awake, PopoverSize::wide, {168, 64}},
        {BentoWidget::network, PopoverSize::wide, {168, 64}},
        {BentoWidget::speed, PopoverSize::wide, {168, 64}},
        {BentoWidget::permissions, PopoverSize::wide, {168, 64}},
        {BentoWidget::network, PopoverSize::band, {344, 64}},
        {BentoWidget::awake, PopoverSize::block, {168, 136}},
        {BentoWidget::bin, PopoverSize::small, {80, 64}},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromStdString(BentoReadings::unavailableLine(c.widget));
        SCOPED_TRACE(line.toStdString());
        TextFit::clearMisfits();
        PopoverWidgetCard card(c.widget);
        BentoCard failed;
        failed.widget = c.widget;
        failed.reading = {c.widget, true, false, true};
        card.setReading(failed, WidgetGround::ink, c.size, {});
        card.setFixedSize(c.cell);
        paint(card, QStringLiteral("popover-unavailable-") + QString::fromLatin1(rawValue(c.widget).data()) + "-" +
                        QString::number(c.cell.width()));
        const auto cuts = misfitsOf(line);
        if (c.size == PopoverSize::small) {
            // Too small for every sentence: cut where it says so, and spoken whole.
            for (const TextMisfit& cut : cuts) EXPECT_FALSE(cut.isFault()) << cut.shown.toStdString();
            EXPECT_EQ(card.accessibleValue(), line);
            continue;
        }
        EXPECT_TRUE(cuts.empty()) << "cut to \"" << cuts.front().shown.toStdString() << "\"";
    }
}

}  // namespace
}  // namespace popoverTextFitTest
}  // namespace vantry
