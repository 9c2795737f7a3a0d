/*
 * Lets the user record one global shortcut and shows what the registrar makes of it. The field's
 * signals go to record, which hands the combination to the registrar, and refresh then reads the
 * registrar's keys and status back into the field and the line under it. The registrar holds the
 * real state; this widget stores only the id.
 */
#include "app/views/ShortcutRecorder.h"

#include "platform/qt/GlobalShortcuts.h"
#include "ui/views/ClearableField.h"
#include "ui/views/KitText.h"
#include "ui/views/WrappedText.h"

#include <QKeySequenceEdit>
#include <QVBoxLayout>

namespace vantry {

ShortcutRecorder::ShortcutRecorder(GlobalShortcutRegistrar* registrar, QString id, const QString& title, QWidget* parent)
    : QWidget(parent), registrar_(registrar), id_(std::move(id)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    field_ = new QKeySequenceEdit;
    showClearButton(field_);
    field_->setAccessibleName(title);
    field_->setFixedWidth(180);
    column->addWidget(field_, 0, Qt::AlignRight);
    detail_ = new KitText(QString(), styleFont(TextStyle::caption), tokens::inkMuted);
    detail_->setWraps(true);
    detail_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detail_->setFixedWidth(180);
    growsWithLines(detail_);
    column->addWidget(detail_, 0, Qt::AlignRight);
    // One combination: what is typed after the first is dropped.
    connect(field_, &QKeySequenceEdit::editingFinished, this, [this] { record(field_->keySequence()); });
    connect(field_, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& keys) {
        // Only an empty sequence is recorded here. Partly typed combinations also raise this
        // signal and have to wait for editingFinished.
        if (keys.isEmpty()) record(keys);  // the clear button
    });
    if (registrar_) connect(registrar_, &GlobalShortcutRegistrar::statusChanged, this, &ShortcutRecorder::refresh);
    refresh();
}

void ShortcutRecorder::record(const QKeySequence& keys) {
    if (!registrar_) return;
    // Typing Ctrl+K, Ctrl+C records Ctrl+K alone. An empty sequence has no first key to read and
    // is passed on as empty, which clears the shortcut.
    const QKeySequence first = keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
    // An unchanged combination is not registered again, but refresh still runs to remove extra
    // keys from the field. A refused one goes through, so entering it again is a new attempt.
    if (first == registrar_->keys(id_) && registrar_->status(id_).state != GlobalShortcutRegistrar::State::refused) {
        refresh();
        return;
    }
    registrar_->record(id_, first);
    refresh();
}

void ShortcutRecorder::refresh() {
    using State = GlobalShortcutRegistrar::State;
    if (!registrar_) {
        field_->setEnabled(false);
        detail_->setText(GlobalShortcutRegistrar::kAbsentReason);
        detail_->show();
        return;
    }
    const GlobalShortcutRegistrar::Status status = registrar_->status(id_);
    field_->setEnabled(status.state != State::absent);
    // A refused combination stays in the field with the reason under it.
    if (status.state != State::refused) {
        // Without the blocker, putting an empty sequence in the field would emit
        // keySequenceChanged and call record from within refresh.
        const QSignalBlocker quiet(field_);
        field_->setKeySequence(registrar_->keys(id_));
    }
    const bool explained = status.state == State::refused || status.state == State::absent;
    detail_->setText(explained ? status.detail : QString());
    detail_->setVisible(explained && !status.detail.isEmpty());
}

}  // namespace vantry
