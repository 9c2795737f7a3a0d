#include "WidgetBodiesFixture.h"

namespace vantry {
namespace widgetSentenceBodiesTest {
namespace {

// --- sentence

SentenceContent twoApps() {
    SentenceContent content;
    content.subject = {"bolt", "Speed", false};
    content.sentence = "\uFFFC Vim is idle and holding **1 GB** that \uFFFC Python needs.";
    content.subjects = {WidgetArtworkRef::file("/nowhere/a.txt"), WidgetArtworkRef::file("/nowhere/b.pdf")};
    content.subjectNames = {"Vim", "Python"};
    content.foot = WidgetActionFoot{"Quit Vim", std::nullopt, true, false, std::nullopt};
    return content;
}

TEST_F(WidgetBodiesTest, ASentenceFollowsItsCardsWidthClassInTypePicturesAndBand) {
    struct Case {
        WidgetSize size;
        double font;
        double edge;
        bool band;
    };
    for (const Case& c : {Case{WidgetSize::wide, 29, 30, true}, Case{WidgetSize::small, 19, 22, false}}) {
        SCOPED_TRACE(static_cast<int>(c.size));
        auto* body = new SentenceBody(twoApps(), [] {});
        auto card = inCard(body, c.size);
        const auto pictures = body->sentence()->pictureRects();
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(pictures[0].size(), QSizeF(c.edge, c.edge));
        // Lowered into the line: its bottom 0.2 of its edge under the baseline.
        EXPECT_NEAR(pictures[0].bottom(), body->sentence()->baselines().front() + 0.2 * c.edge, 0.01);
        EXPECT_EQ(body->band() != nullptr && body->band()->isVisible(), c.band);
        if (c.band) {
            EXPECT_EQ(placed(body->band()), QRectF(0, kCell - 52, kDouble, 52));
        }
        EXPECT_NEAR(placed(body->sentence()).bottom(), c.band ? placed(body->band()).top() - 16 : kCell - 20, 1);
        EXPECT_EQ(spokenName(body), "Vim is idle and holding 1 GB that Python needs.");
    }
}

// A sentence too long for its card at the wide size steps down until the
// column holds it, the band still closing the card at its foot; one that
// fits keeps the wide size.
TEST_F(WidgetBodiesTest, ASentenceItsCardCannotHoldStepsDownUntilItFits) {
    SentenceContent longer = twoApps();
    longer.sentence = "\uFFFC Vim is idle and holding **1 GB** of memory that \uFFFC Python and every other app you "
                      "have open would rather have now";
    struct Case {
        const char* name;
        SentenceContent content;
        bool stepsDown;
    };
    for (const Case& c : {Case{"fits", twoApps(), false}, Case{"too long", longer, true}}) {
        SCOPED_TRACE(c.name);
        auto* body = new SentenceBody(c.content, [] {});
        auto card = inCard(body, WidgetSize::wide);
        if (c.stepsDown) {
            EXPECT_LT(body->sentenceSize(), SentenceBody::fontSize(true));
            EXPECT_GE(body->sentenceSize(), SentenceBody::fontSize(false));
        } else {
            EXPECT_EQ(body->sentenceSize(), SentenceBody::fontSize(true));
        }
        EXPECT_EQ(placed(body->band()), QRectF(0, kCell - 52, kDouble, 52));
        EXPECT_LE(placed(body->sentence()).bottom(), placed(body->band()).top() - 16 + 0.5);
        EXPECT_GE(placed(body->sentence()).top(), placed(body->stateLine()).bottom() + 10 - 0.5);
    }
}

TEST_F(WidgetBodiesTest, ASentenceTurnsToTheNewWidthClassWhenItsCardIsResized) {
    auto* body = new SentenceBody(twoApps(), [] {});
    auto card = inCard(body, WidgetSize::small);
    EXPECT_EQ(body->sentence()->pictureRects().front().width(), 22);
    card->setLook({WidgetGround::paper, WidgetTone::standard, WidgetState::resting, span(WidgetSize::wide)});
    card->resize(cardSize(WidgetSize::wide));
    EXPECT_EQ(body->sentence()->pictureRects().front().width(), 30);
    EXPECT_TRUE(body->band()->isVisible());
}

TEST_F(WidgetBodiesTest, ASentencesToneChangeNeitherRebuildsNorLaysItOutAgain) {
    auto* body = new SentenceBody(twoApps(), [] {});
    auto card = inCard(body, WidgetSize::wide);
    QPointer<WidgetSentenceText> before = body->sentence();
    const int layouts = before->layouts();
    card->setLook({WidgetGround::paper, WidgetTone::amber, WidgetState::resting, span(WidgetSize::wide)});
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(body->sentence(), before.data());
    EXPECT_EQ(before->layouts(), layouts);
    // A new ground inks it anew.
    card->setLook({WidgetGround::ink, WidgetTone::amber, WidgetState::resting, span(WidgetSize::wide)});
    EXPECT_NE(body->sentence(), before.data());
    EXPECT_NE(body->sentence(), nullptr);
    // The old one goes once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
}

TEST_F(WidgetBodiesTest, ASentencesSegmentsPutEachPlacesSubjectsBetweenItsPieces) {
    const WidgetArtworkRef a = WidgetArtworkRef::file("/nowhere/a.txt");
    const WidgetArtworkRef b = WidgetArtworkRef::file("/nowhere/b.pdf");
    const WidgetArtworkRef c = WidgetArtworkRef::file("/nowhere/c.zip");
    struct Case {
        const char* name;
        std::string sentence;
        std::vector<WidgetArtworkRef> subjects;
        std::string shape;  // t: a text run, p: a picture, g: a glyph
    };
    const Case cases[] = {
        {"one place, three subjects", "Quit \uFFFC now", {a, b, c}, "tpppt"},
        {"two places, two subjects", "\uFFFC and \uFFFC", {a, b}, "ptp"},
        {"three places, two subjects", "\uFFFC, \uFFFC, \uFFFC.", {a, b}, "ptptppt"},
        {"places without subjects", "\uFFFC idle \uFFFC", {}, "t"},
        {"no places", "All quiet", {a, b}, "t"},
        {"a symbol is a glyph, a volume nothing", "\uFFFC and \uFFFC", {WidgetArtworkRef::symbol("gear"),
                                                                        WidgetArtworkRef::volume("/")}, "gt"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SentenceContent content;
        content.sentence = k.sentence;
        content.subjects = k.subjects;
        std::string shape;
        for (const auto& segment : SentenceBody::segments(content, WidgetGround::paper, true)) {
            shape += segment.symbol ? 'g' : segment.picture ? 'p' : 't';
        }
        EXPECT_EQ(shape, k.shape);
    }
}

TEST_F(WidgetBodiesTest, ASentenceInksItsMarkedAndEmphasisedWordsAndDimsTheRest) {
    const Color full("widget-ink-body");
    const Color dim = full.opacity(0.34);
    struct Case {
        const char* name;
        std::string sentence;
        std::vector<std::string> emphasis;
        std::vector<std::pair<std::string, Color>> runs;
    };
    const Case cases[] = {
        {"nothing marked: all inked", "All is well", {}, {{"All is well", full}}},
        {"a word that does not occur: all dimmed", "All is well", {"Mail"}, {{"All is well", dim}}},
        {"every occurrence, case kept", "Mail and mail and Mail", {"Mail"},
         {{"Mail", full}, {" and mail and ", dim}, {"Mail", full}}},
        {"a mark", "Free *2 GB* now", {}, {{"Free ", dim}, {"2 GB", full}, {" now", dim}}},
        {"an unmatched mark stays literal", "A *lone star", {}, {{"A *lone star", full}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SentenceContent content;
        content.sentence = c.sentence;
        content.emphasis = c.emphasis;
        std::vector<std::pair<std::string, Color>> runs;
        for (const auto& segment : SentenceBody::segments(content, WidgetGround::ink, false)) {
            ASSERT_TRUE(segment.text.foreground.has_value());
            runs.emplace_back(segment.text.text, *segment.text.foreground);
        }
        EXPECT_EQ(runs, c.runs);
    }
}

// --- what assistive technology reaches inside

TEST_F(WidgetBodiesTest, BodiesThatContainTheirPiecesLetTheBandTheStripAndTheRowsBeReachedAndTheOthersHideThem) {
    auto childRoles = [](QWidget* body) {
        std::multiset<QAccessible::Role> roles;
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(body);
        for (int i = 0; i < element->childCount(); ++i) roles.insert(element->child(i)->role());
        return roles;
    };
    ProposalContent proposal;
    proposal.subject = {"trash", "Trash", false};
    proposal.foot = WidgetActionFoot{"Empty Trash", std::nullopt, true, false, std::nullopt};
    auto* withBand = new ProposalBody(proposal, [] {});
    auto bandCard = inCard(withBand, WidgetSize::wide);
    EXPECT_EQ(childRoles(withBand).count(QAccessible::Button), 1u);

    StatBlockContent fan = temperature();
    fan.fan = WidgetFanControl{WidgetFanControl::Kind::live, FanMode::cool};
    auto* withStrip = new StatBlockBody(fan, nullptr);
    auto stripCard = inCard(withStrip, WidgetSize::wide);
    EXPECT_EQ(childRoles(withStrip).count(QAccessible::PageTabList), 1u);

    RankingContent ranking;
    ranking.headline = "Kept awake";
    ranking.rows = {{"a", WidgetArtworkRef::symbol("gear"), "A", std::string("5"), std::nullopt},
                    {"b", WidgetArtworkRef::symbol("gear"), "B", std::string("2"), std::nullopt}};
    auto* withRows = new RankingBody(ranking);
    auto rowsCard = inCard(withRows, WidgetSize::tall);
    EXPECT_EQ(childRoles(withRows).count(QAccessible::StaticText), 2u);

    // The dial, split, trace, receipt and portrait are one element each, nothing inside read apart.
    auto* dial = new DialBody({{"icloud", "Cloud", false}, 0.5, "50%", "used", "Half full"});
    auto dialCard = inCard(dial, WidgetSize::small);
    EXPECT_TRUE(childRoles(dial).empty());
    auto* receipt = new ReceiptBody({{"bolt", "Speed", false}, "Freed", {{"a", "Free", "2 GB"}}});
    auto receiptCard = inCard(receipt, WidgetSize::small);
    EXPECT_TRUE(childRoles(receipt).empty());
}

// --- a new reading in place

// What a shown card draws, with every posted layout request and animation step done.
QImage drawn(WidgetCard& card) {
    QApplication::processEvents();
    return card.grab().toImage();
}

// The pieces a body shows now.
std::vector<QPointer<QWidget>> pieces(QWidget* body) {
    std::vector<QPointer<QWidget>> kept;
    for (QWidget* piece : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) kept.emplace_back(piece);
    return kept;
}

// A live card's next reading goes into the pieces its body shows, and the
// body then draws and reads exactly as a body made for that reading; a
// reading that needs other pieces is refused and leaves the body as it was.
TEST_F(WidgetBodiesTest, ALiveBodyTakesItsNextReadingInPlaceAndDrawsWhatANewBodyWouldDraw) {
    struct Case {
        const char* name;
        std::function<QWidget*(bool next)> make;  // a body for the first or the next reading
        std::function<bool(QWidget*)> refill;     // hands the next reading to a body of the first
        bool inPlace;
        bool samePieces;  // no piece made or dropped
    };
    auto trace = [](const std::string& down, const std::optional<std::string>& label, const std::string& up,
                    std::vector<double> samples) {
        return TraceContent{{"dot.radiowaves.up.forward", "Network", false}, down + " down", label, up + " up",
                            std::move(samples), {0.1, 0.2}};
    };
    const TraceContent traceFirst = trace("12 kB/s", std::string("Ethernet"), "3 kB/s", {0.2, 0.4, 0.3});
    const TraceContent traceNext = trace("40 kB/s", std::string("Ethernet"), "9 kB/s", {0.4, 0.3, 0.9});
    TraceContent traceNoFoot = traceNext;
    traceNoFoot.footLabel.reset();
    traceNoFoot.footValue.reset();
    TraceContent traceOtherSubject = traceNext;
    traceOtherSubject.subject = {"wifi", "Wi-Fi", false};

    LedgerContent ledgerFirst = disk();
    ledgerFirst.parts.clear();
    ledgerFirst.foot = LedgerContent::Foot{std::nullopt, std::nullopt, "Room to spare", std::string("60% free")};
    LedgerContent ledgerNext = ledgerFirst;
    ledgerNext.value = "205";
    ledgerNext.numeric = 205;
    ledgerNext.remainder = 0.58;
    ledgerNext.foot->value = "58% free";
    LedgerContent ledgerParts = disk();
    LedgerContent ledgerPartsNext = disk();
    ledgerPartsNext.parts[1].value = "121 GB";
    ledgerPartsNext.parts[1].share = 0.25;
    LedgerContent ledgerLearning = ledgerNext;
    ledgerLearning.learning = "Still learning how this disk fills";

    StatBlockContent statFirst = temperature();
    statFirst.stats = {{"fan", "Fan", "1200 rpm"}};
    statFirst.arc = 0.3;
    StatBlockContent statNext = statFirst;
    statNext.hero = "55";
    statNext.stats[0].value = "1500 rpm";
    statNext.arc = 0.5;
    StatBlockContent statTwoStats = statNext;
    statTwoStats.stats.push_back({"cpu", "Speed", "100%"});
    StatBlockContent statNote = statNext;
    statNote.note = "Fans are running fast";

    auto traces = [](TraceContent first, TraceContent next) {
        return std::pair{std::function<QWidget*(bool)>([first, next](bool isNext) {
                             return new TraceBody(isNext ? next : first);
                         }),
                         std::function<bool(QWidget*)>(
                             [next](QWidget* body) { return static_cast<TraceBody*>(body)->refill(next); })};
    };
    auto ledgers = [](LedgerContent first, LedgerContent next) {
        return std::pair{std::function<QWidget*(bool)>([first, next](bool isNext) {
                             return new LedgerBody(isNext ? next : first, std::nullopt, nullptr);
                         }),
                         std::function<bool(QWidget*)>(
                             [next](QWidget* body) { return static_cast<LedgerBody*>(body)->refill(next); })};
    };
    auto stats = [](StatBlockContent first, StatBlockContent next) {
        return std::pair{std::function<QWidget*(bool)>([first, next](bool isNext) {
                             return new StatBlockBody(isNext ? next : first, nullptr);
                         }),
                         std::function<bool(QWidget*)>(
                             [next](QWidget* body) { return static_cast<StatBlockBody*>(body)->refill(next); })};
    };
    auto with = [](const char* name, auto made, bool inPlace, bool samePieces) {
        return Case{name, made.first, made.second, inPlace, samePieces};
    };
    const Case cases[] = {
        with("the network's next tick", traces(traceFirst, traceNext), true, true),
        with("a trace losing its foot line", traces(traceFirst, traceNoFoot), false, true),
        with("a trace of another subject", traces(traceFirst, traceOtherSubject), false, true),
        with("less free space", ledgers(ledgerFirst, ledgerNext), true, true),
        with("a ledger part grown", ledgers(ledgerParts, ledgerPartsNext), true, false),
        with("a ledger starting to learn", ledgers(ledgerNext, ledgerLearning), false, true),
        with("a warmer processor and faster fan", stats(statFirst, statNext), true, true),
        with("a second figure", stats(statFirst, statTwoStats), false, true),
        with("a note", stats(statFirst, statNote), false, true),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* body = c.make(false);
        auto card = inCard(body, WidgetSize::wide);
        KitEnvironment::setOverrides(card.get(), {.reduceMotion = true});
        const QImage before = drawn(*card);
        const auto kept = pieces(body);

        ASSERT_EQ(c.refill(body), c.inPlace);
        QWidget* fresh = c.make(true);
        auto freshCard = inCard(fresh, WidgetSize::wide);
        KitEnvironment::setOverrides(freshCard.get(), {.reduceMotion = true});
        if (c.inPlace) {
            EXPECT_EQ(drawn(*card), drawn(*freshCard));
            EXPECT_EQ(spokenName(body), spokenName(fresh));
            EXPECT_EQ(spokenValue(body), spokenValue(fresh));
        } else {
            EXPECT_EQ(drawn(*card), before);
        }
        if (c.samePieces) {
            for (const auto& piece : kept) EXPECT_FALSE(piece.isNull());
            EXPECT_EQ(pieces(body).size(), kept.size());
        }
    }
}

// --- artwork

TEST_F(WidgetBodiesTest, WidgetArtworkFillsItsSquareAndAMissingRememberedIconTakesNoWidth) {
    WidgetArtwork remembered(WidgetArtworkRef::remembered("no-such-ledger-key"), 44);
    EXPECT_EQ(remembered.sizeFor(300), QSizeF(0, 44));
    EXPECT_FALSE(remembered.picture().has_value());
    WidgetArtwork symbol(WidgetArtworkRef::symbol("gear"), 126);
    EXPECT_EQ(symbol.sizeFor(300), QSizeF(126, 126));
    EXPECT_FALSE(symbol.picture().has_value());
    WidgetArtwork missing(WidgetArtworkRef::file("/nowhere/Report.pdf"), 52);
    EXPECT_TRUE(missing.picture().has_value());  // the type's icon, though nothing is there
    // Any volume is the internal drive; the Trash differs full and empty.
    const auto one = WidgetArtwork::pictureOf(WidgetArtworkRef::volume("/"), 40);
    const auto two = WidgetArtwork::pictureOf(WidgetArtworkRef::volume("/media/usb"), 40);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->cacheKey(), two->cacheKey());
    for (const auto& ref : {WidgetArtworkRef::trash(true), WidgetArtworkRef::trash(false), WidgetArtworkRef::thisMac()}) {
        EXPECT_TRUE(WidgetArtwork::pictureOf(ref, 40).has_value());
    }
}

}  // namespace
}  // namespace widgetSentenceBodiesTest
}  // namespace vantry
