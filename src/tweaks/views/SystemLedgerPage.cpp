#include "tweaks/views/SystemLedgerPage.h"

#include "model/services/AppServices.h"
#include "tweaks/SystemTweakWording.h"
#include "tweaks/services/SystemTweakServicing.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitLocale.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PlainToolTip.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WrappedText.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace vantry {

namespace W = SystemTweakWording;

namespace {

// The domain and key, selectable, in the label ink of the scheme it is drawn in.
class SelectableKey final : public QLabel {
public:
    explicit SelectableKey(const QString& text) : QLabel(text) {
        setObjectName("ledgerKey");
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        const QColor ink = qcolor(tokens::inkLabel, environment);
        if (palette().color(QPalette::WindowText) != ink) {
            QPalette inked = palette();
            inked.setColor(QPalette::WindowText, ink);
            setPalette(inked);
        }
        const QFont font =
            scaledFont(pixelSize(TextStyle::caption), FontWeight::medium, FontDesign::monospaced, environment);
        if (this->font() != font) setFont(font);
        QLabel::paintEvent(event);
    }
};

SystemTweakServicing* tweaksOf(const QWidget* widget) {
    AppServices* services = KitEnvironment::of(widget).services;
    return services ? services->systemTweaks : nullptr;
}

// An abbreviated date with a short time, as this locale writes them.
QString changedAtText(Date date) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    const QLocale locale = sentenceQLocale();
    return locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}

KitText* valueLabel(const PreferenceLedgerEntry& entry, const std::optional<PreferenceValue>& value, bool previous) {
    auto* text = new KitText(systemText(W::entryValueText(entry, value, previous)),
                             FontSpec{pixelSize(TextStyle::caption), FontWeight::regular, FontDesign::monospaced},
                             value ? tokens::inkLabel : tokens::inkMuted);
    text->setElideMode(Qt::ElideMiddle);
    text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return text;
}

QWidget* entryRow(const PreferenceLedgerEntry& entry, bool busy, QAbstractButton*& revertButton,
                  const std::function<void(const PreferenceLedgerEntry&)>& onRevert) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    line->setAlignment(Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new SelectableKey(systemText(W::entryTitle(entry)));
    name->setFont(scaledFont(pixelSize(TextStyle::caption), FontWeight::medium, FontDesign::monospaced,
                             KitEnvironment::shared().base()));
    texts->addWidget(name);
    auto* values = new QHBoxLayout;
    values->setSpacing(4);
    values->addWidget(valueLabel(entry, entry.previousValue, true), 0, Qt::AlignVCenter);
    values->addWidget(new SymbolGlyph("arrow.right", 9, tokens::inkMuted), 0, Qt::AlignVCenter);
    values->addWidget(valueLabel(entry, entry.appliedValue, false), 0, Qt::AlignVCenter);
    values->addStretch(1);
    texts->addLayout(values);
    texts->addWidget(new KitText(changedAtText(entry.changedAt), styleFont(TextStyle::caption), tokens::inkMuted));
    // The desktop set it back since: the change is no longer Vantry's.
    if (entry.putBackAt) {
        auto* putBack = new KitText(systemText(W::putBackByDesktop) + QStringLiteral(" \u00B7 ") + changedAtText(*entry.putBackAt),
                                    styleFont(TextStyle::caption), tokens::amberText2);
        putBack->setObjectName(QStringLiteral("putBackByDesktop"));
        texts->addWidget(putBack);
    }
    line->addLayout(texts, 1);
    auto* button = new OutlineButton(systemText(W::revert), tokens::brand2, [onRevert, entry] {
        if (onRevert) onRevert(entry);
    });
    button->setToolTip(systemText(W::revertHelp(entry.previousValue.has_value())));
    PlainToolTip::install(button);
    button->setEnabled(!busy);
    line->addWidget(button, 0, Qt::AlignTop);
    revertButton = button;
    return row;
}

}  // namespace

SystemLedgerView::SystemLedgerView(std::vector<PreferenceLedgerEntry> entries, bool busy,
                                   std::function<void(const PreferenceLedgerEntry&)> onRevert, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* section = new SystemFormSection(std::nullopt, std::nullopt);
    column->addWidget(section);
    if (entries.empty()) {
        empty_ = wrappedText(systemText(W::emptyLedger), styleFont(TextStyle::callout), tokens::inkMuted);
        empty_->setContentsMargins(16, 12, 16, 12);
        section->addRow(empty_);
        return;
    }
    for (const auto& entry : entries) {
        QAbstractButton* button = nullptr;
        section->addRow(entryRow(entry, busy, button, onRevert));
        reverts_.push_back(button);
    }
}

SystemLedgerPage::SystemLedgerPage(SystemToast showToast, QWidget* parent)
    : QWidget(parent), showToast_(std::move(showToast)) {
    column_ = systemPageColumn(this);
    rebuild();
}

std::vector<PreferenceLedgerEntry> SystemLedgerPage::entries() const {
    SystemTweakServicing* tweaks = tweaksOf(this);
    return tweaks ? tweaks->entries() : std::vector<PreferenceLedgerEntry>{};
}

void SystemLedgerPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The services come with the window the page was placed in.
    if (SystemTweakServicing* tweaks = tweaksOf(this); tweaks && !following_) {
        following_ = true;
        tweaks->followDesktop(this, [this] { rebuild(); });
    }
    rebuild();
}

void SystemLedgerPage::rebuild() {
    const auto shown = entries();
    QPointer<SystemLedgerPage> self(this);
    auto* list = new SystemLedgerView(shown, inFlight_ > 0, [self](const PreferenceLedgerEntry& entry) {
        if (self) self->revert(entry);
    });
    replaceInColumn(column_, list_, list);

    PageChromeSlots toolbar;
    if (!shown.empty()) {
        const bool enabled = inFlight_ == 0;
        toolbar.actions = [self, enabled]() -> QWidget* {
            auto* button = new OutlineButton(systemText(W::restoreAll), tokens::redText, [self] {
                if (self) self->askToRestoreAll();
            });
            button->setToolTip(systemText(W::restoreAllHelp));
            PlainToolTip::install(button);
            button->setEnabled(enabled);
            if (self) self->restoreAll_ = button;
            return button;
        };
    }
    restoreAll_ = nullptr;
    pageChrome(this, W::ledgerSubtitle(shown.size()), toolbar);
    PageChrome::of(this)->setTitle(W::ledgerTitle);
}

void SystemLedgerPage::revert(const PreferenceLedgerEntry& entry) {
    if (!tweaksOf(this)) return;
    ++inFlight_;
    rebuild();
    runRevert(QPointer<SystemLedgerPage>(this), entry);
}

QCoro::Task<> SystemLedgerPage::runRevert(QPointer<SystemLedgerPage> self, PreferenceLedgerEntry entry) {
    SystemTweakServicing* tweaks = tweaksOf(self);
    const std::string title = W::entryTitle(entry);
    auto pending = tweaks->revert(std::move(entry));
    const bool reverted = co_await pending;
    if (!self) co_return;
    if (!reverted && self->showToast_) self->showToast_(W::revertFailed(title), ToastStyle::error, std::nullopt);
    --self->inFlight_;
    self->rebuild();
}

void SystemLedgerPage::askToRestoreAll() {
    if (confirmation_ || inFlight_ > 0) return;
    const auto count = entries().size();
    if (count == 0) return;
    QPointer<SystemLedgerPage> self(this);
    confirmation_ = new ConfirmationDialog(
        window(), systemText(W::restoreAllTitle(count)), systemText(W::restoreAllMessage), systemText(W::restoreAll),
        [self] {
            if (self) self->restoreAll();
        },
        [] {});
}

void SystemLedgerPage::restoreAll() {
    if (!tweaksOf(this)) return;
    ++inFlight_;
    rebuild();
    runRestoreAll(QPointer<SystemLedgerPage>(this));
}

QCoro::Task<> SystemLedgerPage::runRestoreAll(QPointer<SystemLedgerPage> self) {
    auto pending = tweaksOf(self)->restoreAll();
    const RestoreCounts counts = co_await pending;
    if (!self) co_return;
    if (auto toast = W::restoreAllToast(counts); toast && self->showToast_) {
        if (toast->failed) {
            self->showToast_(toast->text, ToastStyle::error, std::nullopt);
        } else {
            self->showToast_(toast->text, ToastStyle::success, "arrow.uturn.backward");
        }
    }
    --self->inFlight_;
    self->rebuild();
}

}  // namespace vantry
