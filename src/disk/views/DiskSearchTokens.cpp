#include "disk/views/DiskSearchTokens.h"

#include "ui/SelectionInk.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearableField.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace vantry {

DiskSearchTokens::DiskSearchTokens(const QString& prompt, std::function<void(QString)> onText,
                                   std::function<void(std::vector<UUID>)> onTokens, QWidget* parent)
    : QWidget(parent), onText_(std::move(onText)), onTokens_(std::move(onTokens)), chips_(new QHBoxLayout),
      field_(new QLineEdit) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    chips_->setContentsMargins(0, 0, 0, 0);
    chips_->setSpacing(4);
    row->addLayout(chips_);
    field_->setObjectName("search");
    field_->setPlaceholderText(prompt);
    // Found by its name, as a placeholder is not read once there is text.
    field_->setAccessibleName(prompt);
    showClearButton(field_);
    // The field keeps its width while its tokens fit beside the text, and
    // grows with them past it: a token is never cut, and the toolbar gives
    // the field what room it has.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    field_->setMinimumWidth(kLeastTextWidth);
    field_->installEventFilter(this);
    row->addWidget(field_, 1);
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (onText_) onText_(text);
    });
}

QSize DiskSearchTokens::sizeHint() const {
    const QSize least = minimumSizeHint();
    return {std::max(kWidth, least.width()), std::max(QWidget::sizeHint().height(), least.height())};
}

QString DiskSearchTokens::tokenAccessibleName(const std::string& name) {
    return tr("Search for %1, remove with Backspace").arg(QString::fromStdString(name));
}

void DiskSearchTokens::setTokens(std::vector<Token> tokens) {
    if (tokens == tokens_) return;
    tokens_ = std::move(tokens);
    rebuild();
}

void DiskSearchTokens::setText(const QString& text) {
    if (field_->text() != text) field_->setText(text);
}

QList<QWidget*> DiskSearchTokens::tokenViews() const {
    QList<QWidget*> views;
    for (int index = 0; index < chips_->count(); ++index)
        if (QWidget* view = chips_->itemAt(index)->widget()) views.push_back(view);
    return views;
}

void DiskSearchTokens::rebuild() {
    ChildSwap::clear(chips_);
    for (const auto& [id, name] : tokens_) {
        auto* chip = new QLabel(QString::fromStdString(name));
        chip->setTextFormat(Qt::PlainText);
        chip->setObjectName("searchToken");
        chip->setAccessibleName(tokenAccessibleName(name));
        // The brand wash behind the brand ink, as a selected row draws it.
        const QColor ink = qcolor(selectionInk(), KitEnvironment::of(this));
        QColor wash = ink;
        wash.setAlphaF(0.12);
        chip->setStyleSheet(QString("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 8px; }")
                                .arg(ink.name(QColor::HexArgb), wash.name(QColor::HexArgb)));
        chips_->addWidget(chip);
    }
    updateGeometry();
}

bool DiskSearchTokens::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace && field_->cursorPosition() == 0 &&
        !field_->hasSelectedText() && !tokens_.empty()) {
        std::vector<UUID> left;
        for (std::size_t index = 0; index + 1 < tokens_.size(); ++index) left.push_back(tokens_[index].first);
        if (onTokens_) onTokens_(std::move(left));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantry
