#include "feedback/views/FeedbackComposeFields.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitScrollBar.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vantry {

namespace {

// The editors draw no ground of their own: the frame shows through.
void styleEditor(QWidget* editor, const ViewEnvironment& environment) {
    QPalette palette = qtPalette(environment);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, qcolor(tokens::inkLabel, environment));
    palette.setColor(QPalette::PlaceholderText, qcolor(tokens::inkMuted, environment));
    editor->setPalette(palette);
    editor->setFont(kitFont(TextStyle::body, environment));
}

bool isTab(QEvent* event, bool shifted) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (shifted) return key->key() == Qt::Key_Backtab;
    return key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
}

}  // namespace

FeedbackFieldFrame::FeedbackFieldFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void FeedbackFieldFrame::watch(QWidget* editor) {
    editor_ = editor;
    editor->installEventFilter(this);
}

bool FeedbackFieldFrame::showsFocus() const { return editor_ && editor_->hasFocus(); }

bool FeedbackFieldFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    return QWidget::eventFilter(watched, event);
}

void FeedbackFieldFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(shape, qcolor(tokens::surfaceCard, environment));
    const Color line = showsFocus() ? Color(tokens::violet.at(0.55)) : Color(tokens::hairline);
    painter.setPen(QPen(qcolor(line, environment), 1));
    painter.drawPath(shape);
}

FeedbackMessageField::FeedbackMessageField(const QString& prompt, std::function<void(const QString&)> edited,
                                           std::function<void()> toEmail, QWidget* parent)
    : FeedbackFieldFrame(parent),
      editor_(new QPlainTextEdit),
      edited_(std::move(edited)),
      toEmail_(std::move(toEmail)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(editor_);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setPlaceholderText(prompt);
    editor_->setAccessibleName(prompt);
    editor_->setTabChangesFocus(false);
    editor_->viewport()->setAutoFillBackground(false);
    useKitScrollBars(editor_);
    setMinimumHeight(96);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    watch(editor_);
    editor_->installEventFilter(this);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        if (signalsBlocked() || !edited_) return;
        edited_(editor_->toPlainText());
    });
    followEnvironment();
}

void FeedbackMessageField::showText(const QString& text) {
    if (editor_->toPlainText() == text) return;
    const QSignalBlocker quiet(this);
    editor_->setPlainText(text);
}

bool FeedbackMessageField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && isTab(event, false)) {
        if (toEmail_) toEmail_();
        return true;
    }
    return FeedbackFieldFrame::eventFilter(watched, event);
}

bool FeedbackMessageField::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) followEnvironment();
    return FeedbackFieldFrame::event(event);
}

void FeedbackMessageField::followEnvironment() { styleEditor(editor_, KitEnvironment::of(this)); }

FeedbackReplyField::FeedbackReplyField(std::function<void(const QString&)> edited, std::function<void()> toMessage,
                                       QWidget* parent)
    : QWidget(parent),
      frame_(new FeedbackFieldFrame),
      editor_(new QLineEdit),
      edited_(std::move(edited)),
      toMessage_(std::move(toMessage)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(4);
    auto* title = new KitText(tr("Email"), styleFont(TextStyle::footnote), tokens::inkLabel);
    auto* note = new KitText(tr("Optional. Used only to reply to you."), styleFont(TextStyle::footnote), tokens::inkMuted);
    hideFromAccessibility(title);
    hideFromAccessibility(note);
    caption->addWidget(title);
    caption->addWidget(note);
    caption->addStretch(1);
    stack->addLayout(caption);

    auto* inside = new QHBoxLayout(frame_);
    inside->setContentsMargins(12, 0, 12, 0);
    inside->addWidget(editor_);
    frame_->setFixedHeight(34);
    frame_->watch(editor_);
    stack->addWidget(frame_);
    editor_->setFrame(false);
    editor_->setPlaceholderText(QString::fromLatin1(kPlaceholder));
    editor_->setAccessibleName(tr("Your email address, optional"));
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (edited_) edited_(text);
    });
    followEnvironment();
}

void FeedbackReplyField::showText(const QString& text) {
    if (editor_->text() != text) editor_->setText(text);
}

bool FeedbackReplyField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && isTab(event, true)) {
        if (toMessage_) toMessage_();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool FeedbackReplyField::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) followEnvironment();
    return QWidget::event(event);
}

void FeedbackReplyField::followEnvironment() { styleEditor(editor_, KitEnvironment::of(this)); }

}  // namespace vantry
