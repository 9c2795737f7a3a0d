/*
 * Builds the page that shows what a message will carry, and the rows it is made of. The
 * constructor lays out a fixed header and a scroll area once; everything that depends on state is
 * built in `refresh`, which runs at construction and again on every `FeedbackState::changed`.
 * Switches read their value from the state but write through the service, so a flip shows up by
 * way of the state. The service is looked up each time it is needed and may be null. Labels made
 * for data follow the environment themselves, without the page's help.
 */
#include "feedback/views/FeedbackDetailsPage.h"

#include "feedback/services/FeedbackServicing.h"
#include "feedback/services/FeedbackState.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/ToggleSwitch.h"
#include "ui/views/VantryButton.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace vantry {

namespace {

// One pixel under Increase Contrast; otherwise the thinnest line the screen draws.
Hairline* hairline() {
    auto* line = new Hairline(tokens::hairline);
    line->setFixedHeight(1);
    return line;
}

// Plain text from data in a kit font and colour, wrapping as it needs; it
// follows the environment of wherever it is placed.
class PlainText : public QLabel {
public:
    PlainText(const QString& text, FontSpec font, const Color& color, Qt::Alignment alignment)
        : QLabel(text), font_(font), color_(color) {
        // QLabel by default guesses the format and would render text that looks like markup as
        // rich text. Fixing it to plain keeps a value such as "<b>" visible letter for letter.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(alignment);
        follow();
    }

protected:
    bool event(QEvent* event) override {
        // The constructor calls `follow` before the label has a parent, so what it finds then may
        // not be the environment of its final place. Show repeats the lookup once the label sits
        // in its tree, and `changedFor` catches later changes.
        if (KitEnvironment::changedFor(event) ||
            event->type() == QEvent::Show) {
            follow();
        }
        return QLabel::event(event);
    }

private:
    void follow() {
        const ViewEnvironment environment = KitEnvironment::of(this);
        setFont(KitText::fontFor(font_, environment));
        // Starts from the present palette and replaces one role, so the other colours, such as the
        // selection's, stay as they were.
        QPalette shade = palette();
        shade.setColor(QPalette::WindowText, qcolor(color_, environment));
        setPalette(shade);
    }

    FontSpec font_;
    Color color_;
};

QLabel* factText(const QString& text, const Color& color, Qt::Alignment alignment) {
    auto* label = new PlainText(text, styleFont(TextStyle::footnote), color, alignment);
    // The row that holds the label speaks for it: FeedbackFactList puts label and value together
    // in the row's accessible name, and reading the labels as well would repeat them.
    hideFromAccessibility(label);
    return label;
}

// "‹ Back" in the link colour.
class BackLabel : public QWidget {
public:
    BackLabel() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto* chevron = new QWidget;
        chevron->setFixedSize(13, 14);
        row->addWidget(chevron);
        chevron_ = chevron;
        row->addWidget(new KitText(QObject::tr("Back"), styleFont(TextStyle::callout), tokens::violetText));
        // The chevron is a bare QWidget painted from outside by `eventFilter`, which saves a class
        // for one symbol. `chevron_` has to be set for the filter to recognise it.
        chevron->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == chevron_ && event->type() == QEvent::Paint) {
            QPainter painter(chevron_);
            painter.setRenderHint(QPainter::Antialiasing);
            // The 12 px symbol starts at y = 1 in a widget 14 px high, which leaves 1 px above and
            // below. The colour is looked up at each paint, so a repaint is enough to follow the
            // environment.
            SymbolImage::paint(painter, QRectF(0, 1, 12, 12), "chevron.left",
                               qcolor(tokens::violetText, KitEnvironment::of(chevron_)));
            // Returning true ends the paint event here; other events go on to the widget as usual.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget* chevron_ = nullptr;
};

// Runs `place` whenever the watched widget is resized or shown.
class Centre : public QObject {
public:
    explicit Centre(std::function<void()> place, QObject* parent) : QObject(parent), place_(std::move(place)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) place_();
        // False lets the watched widget still handle the event itself; this filter only listens.
        return false;
    }

private:
    std::function<void()> place_;
};

}  // namespace

FeedbackToggleRow::FeedbackToggleRow(const QString& title, const QString& detail, std::function<bool()> isOn,
                                     std::function<void(bool)> setOn, QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 12);
    stack->setSpacing(3);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* name = new KitText(title, styleFont(TextStyle::callout), tokens::inkLabel);
    // Title and detail are hidden because the switch carries both, as its name and description. A
    // new text in this row needs the same choice, or it is read as a separate element.
    hideFromAccessibility(name);
    row->addWidget(name, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addSpacing(8);
    toggle_ = new ToggleSwitch({std::move(isOn), std::move(setOn)});
    toggle_->setAccessibleName(title);
    toggle_->setAccessibleDescription(detail);
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
    stack->addLayout(row);
    auto* note = wrappedText(detail, styleFont(TextStyle::caption), tokens::inkMuted);
    hideFromAccessibility(note);
    stack->addWidget(note);
}

FeedbackFactList::FeedbackFactList(const std::vector<FeedbackFact>& facts, QWidget* parent)
    : QWidget(parent), facts_(facts) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    bool first = true;
    // The rows are built from the member copy, so the caller's vector need not outlive the
    // constructor. Three facts give three rows and two hairlines; an empty list gives neither.
    for (const FeedbackFact& fact : facts_) {
        if (!first) stack->addWidget(hairline());
        first = false;
        auto* entry = new QWidget;
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 9, 0, 9);
        row->setSpacing(16);
        auto* label = factText(QString::fromStdString(fact.label), tokens::inkLabel, Qt::AlignLeft | Qt::AlignTop);
        auto* value = factText(QString::fromStdString(fact.value), tokens::inkMuted, Qt::AlignRight | Qt::AlignTop);
        row->addWidget(label, 0);
        row->addSpacing(8);
        // The stretch of 1 hands the value all the width the label leaves, so long values have
        // room before they wrap.
        row->addWidget(value, 1);
        // A label "Memory" with the value "16 GB" is read as "Memory, 16 GB".
        entry->setAccessibleName(QString::fromStdString(fact.label + ", " + fact.value));
        stack->addWidget(entry);
    }
}

FeedbackCrashTranscript::FeedbackCrashTranscript(const QString& text, QWidget* parent) : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 12, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(hairline());
    auto* heading = new KitText(tr("What Vantry was doing"), styleFont(TextStyle::footnote), tokens::inkLabel);
    heading->setAccessibleName(heading->text());
    stack->addWidget(heading);
    body_ = new PlainText(text, FontSpec{10, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted,
                          Qt::AlignLeft | Qt::AlignTop);
    // The flags allow selecting and copying but not editing, so the text shown stays the text
    // passed in.
    body_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    body_->setAccessibleName(tr("The crash report that will be sent"));
    // The accessible name set above stands in for the label's own text, so the transcript itself
    // is passed on as the description.
    body_->setAccessibleDescription(text);
    stack->addWidget(body_);
}

FeedbackDetailsPage::FeedbackDetailsPage(FeedbackState& state, std::function<FeedbackServicing*()> service,
                                         std::function<void()> back, QWidget* parent)
    : QWidget(parent), state_(state), service_(std::move(service)), scroll_(new ClearScrollArea) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* header = new QWidget;
    header->setFixedHeight(44);
    auto* bar = new QHBoxLayout(header);
    bar->setContentsMargins(16, 0, 16, 0);
    auto* backButton = new VantryButton;
    backButton->setContent(new BackLabel);
    backButton->setText(tr("Back"));
    backButton->setAccessibleName(tr("Back to your message"));
    backButton->setCursor(Qt::PointingHandCursor);
    connect(backButton, &QAbstractButton::clicked, this, [back = std::move(back)] {
        // An empty std::function throws when called, so a page made without `back` needs this
        // test.
        if (back) back();
    });
    back_ = backButton;
    bar->addWidget(backButton, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    auto* title = new KitText(tr("What gets sent"), styleFont(TextStyle::callout, FontWeight::semibold), tokens::inkLabel);
    title->setAlignment(Qt::AlignCenter);
    // The title stands at the centre of the bar, whatever the back button's width.
    title->setParent(header);
    // The title lies over the bar outside its layout and may overlap the back button when space is
    // short; clicks pass through it to what is beneath.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    page->addWidget(header);
    page->addWidget(hairline());

    // The toggles, facts and crash text run past a short sheet: it scrolls.
    page->addWidget(scroll_, 1);

    // With a header 400 wide and 44 high and a title of 100 by 18, the title lands at x = 150, y =
    // 13. The layout does not manage the title, so this has to run again whenever the header is
    // resized or shown, which the Centre filter below sees to.
    auto centreTitle = [header, title] {
        const QSize size = title->sizeHint();
        title->setGeometry((header->width() - size.width()) / 2, (header->height() - size.height()) / 2, size.width(),
                           size.height());
    };
    connect(&state, &FeedbackState::changed, this, &FeedbackDetailsPage::refresh);
    // Needs `scroll_`, which the initialiser list has already created, since `refresh` hands its
    // content there.
    refresh();
    centreTitle();
    header->installEventFilter(new Centre(centreTitle, header));
}

// Builds a whole new content widget instead of updating the old one. After each call
// `diagnosticsRow()`, `crashRow()`, `factList()` and `transcript()` return the new widgets, so
// fetch them again after a state change rather than keeping the pointers.
void FeedbackDetailsPage::refresh() {
    FeedbackServicing* service = service_ ? service_() : nullptr;
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(16, 12, 16, 12);
    stack->setSpacing(0);
    // The closures get a guarded pointer and their own copy of the service getter, so they use
    // nothing of the page. If the state is gone, a switch reads as off.
    QPointer<FeedbackState> state(&state_);
    auto serviceOf = service_;
    diagnostics_ = new FeedbackToggleRow(
        tr("Include a summary of this computer"),
        tr("Model, memory, storage and the permissions you've granted."),
        [state] { return state && state->draft().includeDiagnostics; },
        [serviceOf](bool on) {
            if (FeedbackServicing* s = serviceOf ? serviceOf() : nullptr) s->setIncludeDiagnostics(on);
        });
    stack->addWidget(diagnostics_);
    // Cleared first, as the row is made only while the state has a crash report; otherwise the
    // pointer would still name the row of the previous pass. `transcript_` is reset below for the
    // same reason.
    crash_ = nullptr;
    if (state_.crashReport()) {
        crash_ = new FeedbackToggleRow(
            tr("Include the last crash report"),
            tr("When Vantry stopped and what it was doing. No file paths, and nothing you've written or saved."),
            [state] { return state && state->draft().includeCrashReport; },
            [serviceOf](bool on) {
                if (FeedbackServicing* s = serviceOf ? serviceOf() : nullptr) s->setIncludeCrashReport(on);
            });
        stack->addWidget(crash_);
    }
    stack->addWidget(hairline());
    stack->addSpacing(8);
    facts_ = new FeedbackFactList(service ? service->facts() : std::vector<FeedbackFact>{});
    stack->addWidget(facts_);
    transcript_ = nullptr;
    if (service) {
        // The transcript hangs on the service's answer, not on the switch above: no service or no
        // text means no block.
        if (std::optional<std::string> text = service->crashTranscript()) {
            transcript_ = new FeedbackCrashTranscript(QString::fromStdString(*text));
            stack->addWidget(transcript_);
        }
    }
    // Takes up the spare height, so short content stays at the top.
    stack->addStretch(1);
    scroll_->replaceContent(content);
}

}  // namespace vantry
