#include "ai/views/TranscriptsView.h"

#include "base/CountWording.h"
#include "ai/TranscriptWording.h"
#include "ai/services/AIServicing.h"
#include "ai/views/AIPlate.h"
#include "base/services/BackgroundLane.h"
#include "model/services/AppServices.h"
#include "platform/AtomicFile.h"
#include "platform/qt/FileManagerReveal.h"
#include "ui/views/ViewText.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PopoverBackground.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TextScaledBox.h"
#include "ui/views/VantryButton.h"
#include "ui/views/WrappedText.h"
#include "ui/views/RevealOffer.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vantry {
namespace {

// Cards are added this many at a time, as the conversation scrolls.
constexpr std::size_t kTurnBatch = 150;

struct RoleLook {
    const char* label;
    ColorToken color;
};

RoleLook roleLook(TranscriptTurn::Role role) {
    switch (role) {
        case TranscriptTurn::Role::user: return {QT_TR_NOOP("You"), tokens::brand2};
        case TranscriptTurn::Role::assistant: return {QT_TR_NOOP("Assistant"), tokens::greenChipInk};
        case TranscriptTurn::Role::tool: return {QT_TR_NOOP("Tool"), tokens::amber};
        case TranscriptTurn::Role::system: return {QT_TR_NOOP("System"), tokens::inkMuted};
    }
    return {"", tokens::inkMuted};
}

QVBoxLayout* transcriptColumn(QWidget* owner, int spacing, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// A centred line or spinner filling its column.
QWidget* centred(QWidget* inner) {
    auto* holder = new QWidget;
    auto* layout = transcriptColumn(holder, 0);
    layout->addStretch(1);
    layout->addWidget(inner, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return holder;
}

// A turn's text: selectable, set across the card's width and wrapped at
// word boundaries, or anywhere inside a run too long for a line (a path, a
// hash, a line of base64), so no line runs past the card. It is as tall as
// its lines at the width it is given.
class TurnText final : public QTextEdit {
public:
    TurnText(const QString& text, const QFont& font, const QColor& ink) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setFont(font);
        QPalette colours = palette();
        colours.setColor(QPalette::Text, ink);
        colours.setColor(QPalette::Base, Qt::transparent);
        setPalette(colours);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        setPlainText(text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Measured on a copy, so asking leaves the shown layout alone.
        if (width != measuredWidth_) {
            std::unique_ptr<QTextDocument> copy(document()->clone());
            copy->setTextWidth(std::max(width, 1));
            measuredWidth_ = width;
            measuredHeight_ = static_cast<int>(std::ceil(copy->size().height()));
        }
        return measuredHeight_;
    }
    QSize sizeHint() const override { return {QTextEdit::sizeHint().width(), heightForWidth(std::max(width(), 1))}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTextEdit::resizeEvent(event);
        if (height() != heightForWidth(width())) updateGeometry();
    }

private:
    mutable int measuredWidth_ = -1;
    mutable int measuredHeight_ = 0;
};

VantryButton* symbolButton(const QString& title, const char* symbol, ColorToken color) {
    VantryButtonStyle style;
    style.scaleOnPress = false;
    auto* button = new VantryButton(style);
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(6, 3, 6, 3);
    line->setSpacing(4);
    line->addWidget(new SymbolGlyph(symbol, pixelSize(TextStyle::subheadline), color));
    line->addWidget(new KitText(title, styleFont(TextStyle::subheadline, FontWeight::medium), color));
    button->setContent(content);
    button->setText(title);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

std::optional<std::string> chooseWithDialog(QWidget* over, const QString& proposed) {
    QFileDialog dialog(over, QObject::tr("Export Transcript"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

TranscriptsView::TranscriptsView(TranscriptsContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)) {
    if (!context_.chooseExportPath) context_.chooseExportPath = chooseWithDialog;
    if (!context_.reveal) context_.reveal = [](const std::string& path) { revealInFileManager(path); };
    setMinimumSize(840, 560);
    auto* outer = transcriptColumn(this, 0);
    auto* ground = new PopoverBackground;
    outer->addWidget(ground);
    auto* root = ground->contentLayout();
    root->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    header->setSpacing(8);
    header->addWidget(new SymbolGlyph("doc.text", pixelSize(TextStyle::title3), tokens::inkMuted));
    header->addWidget(new KitText(tr("Transcripts"), styleFont(TextStyle::title3, FontWeight::semibold), tokens::inkBody));
    count_ = new KitText(QString(), styleFont(TextStyle::callout), tokens::inkMuted);
    count_->hide();
    header->addWidget(count_);
    header->addStretch(1);
    done_ = new VantryButton;
    done_->setText(tr("Done"));
    done_->setCursor(Qt::PointingHandCursor);
    connect(done_, &QAbstractButton::clicked, this, [this] {
        if (context_.dismiss) context_.dismiss();
    });
    header->addWidget(done_);
    root->addLayout(header);
    auto* escape = EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (context_.dismiss) context_.dismiss();
    });
    root->addWidget(new Hairline);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    listColumn_ = new QWidget;
    listHolder_ = transcriptColumn(listColumn_, 0);
    body->addWidget(listColumn_);
    auto* divider = new AIPlate(Qt::Vertical, Color(tokens::hairline), 0, {}, 0);
    divider->setFixedWidth(1);
    divider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    body->addWidget(divider);
    auto* conversationColumn = new QWidget;
    conversationHolder_ = transcriptColumn(conversationColumn, 0);
    body->addWidget(conversationColumn, 1);
    root->addLayout(body, 1);

    rebuildList();
    rebuildConversation();
    load();
}

bool TranscriptsView::event(QEvent* event) {
    // Turn texts are stock labels: they take the scheme's ink when it changes.
    if (event->type() == KitEnvironment::changeEventType() && selected_ && !loadingTurns_) rebuildConversation();
    const bool handled = QWidget::event(event);
    if (event->type() == KitEnvironment::changeEventType()) fitListColumn();
    return handled;
}

void TranscriptsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitListColumn();
}

int TranscriptsView::listWidthFor(int width) const {
    const int preferred = TextScaledBox::of(this, kListWidth);
    const int least = TextScaledBox::of(this, kLeastListWidth);
    if (!header_ || !title_) return preferred;
    // The header's one line: its margins, the title whole, the buttons.
    const auto* line = static_cast<QHBoxLayout*>(header_->layout());
    const QMargins margins = line->contentsMargins();
    int wanted = margins.left() + margins.right();
    wanted += static_cast<int>(std::ceil(QFontMetricsF(title_->drawnFont()).horizontalAdvance(title_->shownText())));
    for (const VantryButton* button : {export_, reveal_, delete_})
        if (button) wanted += line->spacing() + button->sizeHint().width();
    // The divider between the columns is one pixel.
    return std::clamp(width - 1 - wanted, least, preferred);
}

void TranscriptsView::fitListColumn() {
    // The header gets its room; the list gives way, down to its least.
    if (listColumn_) listColumn_->setFixedWidth(listWidthFor(width()));
}

void TranscriptsView::load() {
    if (loaded_) return;
    runLoad(QPointer(this));
}

QCoro::Task<> TranscriptsView::runLoad(QPointer<TranscriptsView> self) {
    auto roots = self->context_.projectRoots;
    auto pending = self->offMain_.run(QualityOfService::utility, [roots] { return TranscriptReader::listSessions(roots); });
    auto sessions = co_await pending;
    if (!self) co_return;
    self->sessions_ = std::move(sessions);
    self->loaded_ = true;
    self->rebuildList();
    if (!self->selected_ && !self->sessions_.empty()) {
        self->select(self->sessions_.front());
    } else {
        self->rebuildConversation();
    }
    emit self->contentChanged();
}

void TranscriptsView::select(const TranscriptSession& session) {
    selected_ = session;
    turns_.clear();
    loadingTurns_ = true;
    rebuildList();
    rebuildConversation();
    runSelect(QPointer(this), session);
}

QCoro::Task<> TranscriptsView::runSelect(QPointer<TranscriptsView> self, TranscriptSession session) {
    auto pending = self->offMain_.run(QualityOfService::utility, [path = session.path] {
        std::vector<TranscriptTurn> turns;
        TranscriptReader::readTurns(path, turns, TranscriptReader::kTurnLimit);
        return turns;
    });
    auto turns = co_await pending;
    if (!self) co_return;
    // A later selection owns the state.
    if (!self->selected_ || self->selected_->id != session.id) co_return;
    self->turns_ = std::move(turns);
    self->loadingTurns_ = false;
    self->rebuildConversation();
    emit self->contentChanged();
}

void TranscriptsView::exportSession(const TranscriptSession& session) {
    const QString proposed = viewText(TranscriptWording::exportFileName(session.title));
    const auto path = context_.chooseExportPath(window(), proposed);
    if (!path || path->empty()) return;
    runExport(QPointer(this), session, *path);
}

QCoro::Task<> TranscriptsView::runExport(QPointer<TranscriptsView> self, TranscriptSession session, std::string path) {
    auto pending = self->offMain_.run(QualityOfService::utility, [session, path] {
        return writeFileAtomically(path, TranscriptReader::markdown(session), 0644).has_value();
    });
    const bool written = co_await pending;
    if (!self) co_return;
    if (written) {
        self->context_.reveal(path);
    } else if (self->context_.showError) {
        self->context_.showError(tr("Couldn't export the transcript.").toStdString());
    }
    emit self->contentChanged();
}

void TranscriptsView::reveal(const TranscriptSession& session) { context_.reveal(session.path); }

void TranscriptsView::deleteSession(const TranscriptSession& session) {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->ai) services->ai->removeTranscript(session.path);
    const bool wasSelected = selected_ && selected_->id == session.id;
    std::erase_if(sessions_, [&](const TranscriptSession& listed) { return listed.id == session.id; });
    if (wasSelected) {
        selected_.reset();
        if (!sessions_.empty()) {
            select(sessions_.front());
            return;
        }
        turns_.clear();
        loadingTurns_ = false;
    }
    rebuildList();
    rebuildConversation();
}

void TranscriptsView::takeBackFocus() {
    // The confirmation held the keyboard and, going, handed it to whatever
    // came next in the window: the sheet's own keys (Escape) need it here.
    if (delete_ && delete_->isVisible() && delete_->focusPolicy() != Qt::NoFocus) {
        delete_->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

QString TranscriptsView::placeholderText() const {
    if (!selected_) return tr("Select a session to read it");
    if (!loadingTurns_ && turns_.empty()) return tr("Nothing to show in this session");
    return {};
}

QStringList TranscriptsView::shownTurnTexts() const {
    QStringList texts;
    for (QWidget* card : turnCards_)
        if (auto* text = card->findChild<QTextEdit*>(QStringLiteral("turnText"))) texts << text->toPlainText();
    return texts;
}

void TranscriptsView::rebuildList() {
    if (loaded_) {
        count_->setText(QString::fromStdString(
            formatCountMessage(tr("{count, plural, one {# session} other {# sessions}}").toStdString(),
                               static_cast<std::int64_t>(sessions_.size()))));
        count_->show();
    }
    ChildSwap::retire(list_);
    rows_.clear();
    if (!loaded_) {
        list_ = centred(new Spinner(Spinner::Size::small));
    } else if (sessions_.empty()) {
        list_ = centred(new KitText(tr("No transcripts found"), styleFont(TextStyle::callout), tokens::inkMuted));
    } else {
        auto* scroll = new ClearScrollArea;
        auto* content = new QWidget;
        auto* rows = transcriptColumn(content, 3, {8, 8, 8, 8});
        const std::string locale = currentLocale();
        for (const TranscriptSession& session : sessions_) {
            VantryButtonStyle style;
            style.radius = 12;
            style.scaleOnPress = false;
            style.washInset = 2;
            auto* row = new VantryButton(style);
            const bool isSelected = selected_ && selected_->id == session.id;
            auto* plate = new AIPlate(Qt::Vertical,
                                      isSelected ? std::optional<Color>(Color(tokens::inkBody).opacity(0.12)) : std::nullopt,
                                      12, {8, 8, 8, 8}, 2);
            // A title longer than the column (which gives way to the conversation's
            // header) wraps; the column's width, not the text's, sets the row's.
            QSizePolicy lines(QSizePolicy::Ignored, QSizePolicy::Minimum);
            lines.setHeightForWidth(true);
            auto* title = wrappedText(viewText(session.title), styleFont(TextStyle::callout, FontWeight::medium), tokens::inkBody);
            title->setSizePolicy(lines);
            plate->contentLayout()->addWidget(title);
            const QString subtitle = viewText(TranscriptWording::subtitle(session, locale));
            auto* second = wrappedText(subtitle, styleFont(TextStyle::caption), tokens::inkMuted);
            second->setSizePolicy(lines);
            plate->contentLayout()->addWidget(second);
            row->setContent(plate);
            // As tall as its wrapped lines at the column's width (a button's
            // least height is its hint, measured before it has a width).
            QSizePolicy grows(QSizePolicy::Preferred, QSizePolicy::Ignored);
            grows.setHeightForWidth(true);
            row->setSizePolicy(grows);
            row->setText(viewText(session.title) + QStringLiteral(", ") + subtitle);
            row->setCursor(Qt::PointingHandCursor);
            connect(row, &QAbstractButton::clicked, this, [this, session] { select(session); });
            rows->addWidget(row);
            rows_.push_back(row);
        }
        rows->addStretch(1);
        scroll->setWidget(content);
        list_ = scroll;
    }
    listHolder_->addWidget(list_);
}

void TranscriptsView::rebuildConversation() {
    ChildSwap::retire(conversation_);
    turnScroll_ = nullptr;
    turnColumn_ = nullptr;
    turnCards_.clear();
    shownTurns_ = 0;
    export_ = reveal_ = delete_ = nullptr;
    header_ = nullptr;
    title_ = nullptr;
    if (!selected_) {
        fitListColumn();
        conversation_ = centred(new KitText(placeholderText(), styleFont(TextStyle::body), tokens::inkMuted));
        conversationHolder_->addWidget(conversation_);
        return;
    }
    conversation_ = new QWidget;
    auto* layout = transcriptColumn(conversation_, 0);
    header_ = new QWidget;
    auto* header = new QHBoxLayout(header_);
    header->setContentsMargins(16, 8, 16, 8);
    header->setSpacing(8);
    // Where even the list's least width leaves too little, the title wraps.
    title_ = wrappedText(viewText(selected_->title), styleFont(TextStyle::headline), tokens::inkBody);
    header->addWidget(title_, 1);
    export_ = symbolButton(tr("Export"), "square.and.arrow.up", tokens::inkMuted);
    reveal_ = symbolButton(tr("Show in Files"), "folder", tokens::inkMuted);
    delete_ = symbolButton(tr("Delete"), "trash", tokens::red);
    const TranscriptSession session = *selected_;
    connect(export_, &QAbstractButton::clicked, this, [this, session] { exportSession(session); });
    connect(reveal_, &QAbstractButton::clicked, this, [this, session] { reveal(session); });
    offerReveal(*reveal_);
    connect(delete_, &QAbstractButton::clicked, this, [this, session] {
        if (dialog_) return;
        dialog_ = new ConfirmationDialog(
            window(), tr("Delete this transcript?"),
            tr("This removes the conversation history. It can't be undone unless it goes to the Trash."), tr("Delete"),
            [self = QPointer(this), session] {
                if (!self) return;
                self->dialog_ = nullptr;
                self->deleteSession(session);
                self->takeBackFocus();
            },
            [self = QPointer(this)] {
                if (!self) return;
                self->dialog_ = nullptr;
                self->takeBackFocus();
            });
    });
    header->addWidget(export_);
    header->addWidget(reveal_);
    header->addWidget(delete_);
    layout->addWidget(header_);
    layout->addWidget(new Hairline);
    if (loadingTurns_) {
        layout->addWidget(centred(new Spinner(Spinner::Size::small)), 1);
    } else if (turns_.empty()) {
        layout->addWidget(centred(new KitText(placeholderText(), styleFont(TextStyle::callout), tokens::inkMuted)), 1);
    } else {
        turnScroll_ = new ClearScrollArea;
        auto* content = new QWidget;
        turnColumn_ = transcriptColumn(content, 12, {16, 16, 16, 16});
        turnColumn_->addStretch(1);
        turnScroll_->setWidget(content);
        connect(turnScroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (turnScroll_ && value >= turnScroll_->verticalScrollBar()->maximum() - 400) appendTurns();
        });
        layout->addWidget(turnScroll_, 1);
        appendTurns();
    }
    conversationHolder_->addWidget(conversation_);
    fitListColumn();
}

void TranscriptsView::appendTurns() {
    if (!turnColumn_ || shownTurns_ >= turns_.size()) return;
    const ViewEnvironment environment = KitEnvironment::of(this);
    const std::size_t end = std::min(turns_.size(), shownTurns_ + kTurnBatch);
    for (; shownTurns_ < end; ++shownTurns_) {
        const TranscriptTurn& turn = turns_[shownTurns_];
        const RoleLook look = roleLook(turn.role);
        auto* card = new AIPlate(Qt::Vertical, Color(look.color).opacity(0.06), 12, {12, 12, 12, 12}, 3);
        auto* role = new KitText(tr(look.label), styleFont(TextStyle::caption, FontWeight::bold), look.color);
        role->setUppercase(true);
        role->setTracking(0.4);
        card->contentLayout()->addWidget(role);
        auto* text = new TurnText(viewText(turn.text), KitText::fontFor(styleFont(TextStyle::callout), environment),
                                  qcolor(tokens::inkBody, environment));
        text->setObjectName(QStringLiteral("turnText"));
        card->contentLayout()->addWidget(text);
        turnColumn_->insertWidget(turnColumn_->count() - 1, card);
        turnCards_.push_back(card);
    }
}

}  // namespace vantry
