#include "developer/views/ConfigRows.h"

#include "developer/views/DeveloperTabParts.h"
#include "base/CountWording.h"

#include "developer/views/ConfigPageActions.h"
#include "developer/views/PageHandle.h"
#include "model/EnvCategory.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/TextFit.h"
#include "ui/views/MiniChip.h"
#include "ui/views/RowMenu.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/VitalEyebrow.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr int kValueWidth = 460;

QString qs(const std::string& text) { return QString::fromStdString(text); }


QVBoxLayout* textColumn(int spacing) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

}  // namespace

QWidget* dotfileColumn(ConfigPageActions* page, const std::string& symbol, const QString& title,
                       const std::vector<DotfileEntry>& entries, const QString& emptyText) {
    auto* card = new CardSurface(30);
    QVBoxLayout* column = card->contentLayout();

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 8);
    headerRow->setSpacing(8);
    headerRow->addWidget(new VitalEyebrow(symbol, nullptr, title, Color(tokens::teal2)));
    headerRow->addWidget(new KitText("(" + QString::number(entries.size()) + ")",
                                     FontSpec{10, FontWeight::regular, FontDesign::monospaced}, Color(tokens::inkMuted)));
    headerRow->addStretch(1);
    auto* size = new KitText(QObject::tr("SIZE"), FontSpec{10, FontWeight::bold}, Color(tokens::inkMuted));
    size->setTracking(0.5);
    headerRow->addWidget(size);
    column->addWidget(header);
    column->addWidget(new Hairline);

    if (entries.empty()) {
        auto* holder = new QWidget;
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(16, 0, 16, 0);
        stack->addWidget(tabNote(emptyText));
        stack->addStretch(1);
        column->addWidget(holder, 1);
        return card;
    }
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(16, 0, 16, 0);
    rows->setSpacing(0);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (index > 0) rows->addWidget(new Hairline);
        rows->addWidget(new DotfileRow(page, entries[index]));
    }
    rows->addStretch(1);
    auto* area = new ClearScrollArea;
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->replaceContent(list);
    column->addWidget(area, 1);
    return card;
}

std::optional<std::string> DotfileRow::lastActiveLabel(const DotfileEntry& entry, Date now) {
    if (!entry.lastActive) return std::nullopt;
    const long days = entry.daysSinceActive(now);
    if (days < 14) return std::nullopt;
    if (days < 60) return "active " + std::to_string(days) + "d ago";
    if (days < 365) return "active " + std::to_string(days / 30) + "mo ago";
    return "active " + std::to_string(days / 365) + "y ago";
}

DotfileRow::DotfileRow(ConfigPageActions* page, DotfileEntry entry, QWidget* parent)
    : HoverHighlight(12, parent), page_(page), entry_(std::move(entry)) {
    auto* row = tabRowLayout(this);
    row->addWidget(new IconTile(entry_.isDir ? "folder" : "doc.text", Color(tokens::inkBody), Color(tokens::surfaceTile), 28),
                   0, Qt::AlignVCenter);
    auto* text = textColumn(1);
    auto* name = new KitText(qs(entry_.name), FontSpec{13, FontWeight::semibold, FontDesign::monospaced},
                             Color(tokens::inkLabel));
    text->addWidget(name);
    // Where it lives and when it was last used, wrapped where the row is narrow.
    QString where = qs(entry_.owner);
    if (auto label = lastActiveLabel(entry_, std::chrono::system_clock::now())) where += "  \u00B7 " + qs(*label);
    auto* second = new KitText(where, FontSpec{10}, Color(tokens::inkMuted));
    second->setWraps(true);
    text->addWidget(second);
    row->addLayout(text, 1);
    row->addSpacing(8);
    const auto clear = entry_.clearPlan();
    if (clear) {
        row->addWidget(new MiniChip(tr("cache clearable"), std::nullopt, Color(tokens::inkBody), Color(tokens::surfaceTile)),
                       0, Qt::AlignVCenter);
    }
    if (entry_.sizeGB >= 0.01) {
        row->addWidget(new KitText(qs(formatSizeGB(entry_.sizeGB)), FontSpec{12, FontWeight::semibold}.monospacedDigits(),
                                   Color(tokens::inkMuted)),
                       0, Qt::AlignVCenter);
    }
    menu_ = new RowMenu;
    PageHandle<ConfigPageActions> target(page);
    const DotfileEntry shown = entry_;
    menu_->rowMenu()->addAction(tr("Full profile"), [target, shown] {
        if (target) target->showProfile(shown);
    });
    if (clear) {
        menu_->rowMenu()->addAction(tr("Clear %1").arg(qs(clear->label)), [target, shown] {
            if (target) target->clearCache(shown);
        });
    }
    if (!entry_.isDir && entry_.isConfig) {
        menu_->rowMenu()->addAction(tr("Open in editor"), [target, shown] {
            if (target) target->openInEditor(shown);
        });
    }
    addRevealAction(*menu_->rowMenu(), [target, shown] {
        if (target) target->reveal(shown);
    });
    row->addWidget(menu_, 0, Qt::AlignVCenter);
    setAccessibleName(qs(entry_.name));
}

QAction* DotfileRow::action(const QString& text) const { return rowMenuAction(menu_, text); }

void DotfileRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && page_) page_->showProfile(entry_);
    HoverHighlight::mouseDoubleClickEvent(event);
}

ValueLabel::ValueLabel(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaximumWidth(kValueWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(full_);
    applyInk();
}

QSize ValueLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {std::min(kValueWidth, static_cast<int>(std::ceil(metrics.horizontalAdvance(full_))) + 2),
            static_cast<int>(std::ceil(metrics.height()))};
}

QSize ValueLabel::minimumSizeHint() const { return {40, sizeHint().height()}; }

bool ValueLabel::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        applyInk();
    return QLabel::event(event);
}

void ValueLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    const QString shown = TextFit::line(full_, QFontMetricsF(font()), width(), TextCut::middle, this);
    if (shown != text()) setText(shown);
}

void ValueLabel::applyInk() {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QFont wanted = kitFont(FontSpec{12, FontWeight::regular, FontDesign::monospaced});
    if (font() != wanted) setFont(wanted);
    QPalette ink = palette();
    const QColor color = qcolor(Color(tokens::inkMuted), environment);
    if (ink.color(QPalette::WindowText) == color) return;
    ink.setColor(QPalette::WindowText, color);
    ink.setColor(QPalette::Text, color);
    setPalette(ink);
}

EnvVarRow::EnvVarRow(ConfigPageActions* page, EnvVar variable, const std::map<std::string, EnvOrigin>& origins,
                     QWidget* parent)
    : HoverHighlight(12, parent), variable_(std::move(variable)) {
    const std::string& key = variable_.key;
    masked_ = variable_.looksSecret() && !page->revealed().contains(key);
    std::optional<EnvOrigin> origin;
    if (auto found = origins.find(key); found != origins.end()) origin = found->second;
    const auto hint = envExplanation(key);
    const bool pathList = looksLikePath(key, variable_.value);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    auto* text = textColumn(2);
    auto* keyText = new KitText(qs(key), FontSpec{12, FontWeight::semibold, FontDesign::monospaced}, Color(tokens::inkLabel));
    text->addWidget(keyText);
    if (hint || origin) {
        auto* second = new QHBoxLayout;
        second->setSpacing(4);
        if (hint) second->addWidget(new KitText(qs(*hint), FontSpec{10}, Color(tokens::inkMuted)));
        if (hint && origin) second->addWidget(new KitText("\u00B7", FontSpec{10}, Color(tokens::inkMuted)));
        if (origin) {
            second->addWidget(new KitText(tr("set in %1:%2").arg(qs(page->abbreviated(origin->file))).arg(origin->line),
                                          FontSpec{10, FontWeight::regular, FontDesign::monospaced},
                                          Color(tokens::inkMuted)));
        }
        second->addStretch(1);
        text->addLayout(second);
    }
    row->addLayout(text, 1);
    if (masked_) {
        shown_ = qs(std::string(kHiddenValue));
        row->addWidget(new KitText(shown_, FontSpec{12, FontWeight::regular, FontDesign::monospaced}, Color(tokens::inkMuted)),
                       0, Qt::AlignTop);
        auto* reveal = new LinkButton(tr("Reveal"), 11, FontWeight::regular);
        PageHandle<ConfigPageActions> target(page);
        connect(reveal, &QAbstractButton::clicked, this, [target, key] {
            if (target) target->reveal(key);
        });
        reveal_ = reveal;
        row->addWidget(reveal, 0, Qt::AlignTop);
    } else if (pathList) {
        long parts = 0;
        for (const auto& part : QString::fromStdString(variable_.value).split(':')) parts += part.isEmpty() ? 0 : 1;
        shown_ = QString::fromStdString(formatCountMessage("{count, plural, one {# dir} other {# dirs}}", parts));
        row->addWidget(new KitText(shown_, FontSpec{12, FontWeight::medium}.monospacedDigits(), Color(tokens::inkMuted)), 0,
                       Qt::AlignTop);
    } else {
        shown_ = qs(variable_.value);
        row->addWidget(new ValueLabel(shown_), 0, Qt::AlignTop);
    }

    menu_ = new RowMenu;
    PageHandle<ConfigPageActions> target(page);
    const bool secret = variable_.looksSecret();
    const std::string value = variable_.value;
    menu_->rowMenu()->addAction(tr("Copy value"), [target, value, secret] {
        if (target) target->copy(value, secret);
    });
    menu_->rowMenu()->addAction(tr("Copy KEY=VALUE"), [target, key, value, secret] {
        if (target) target->copy(key + "=" + value, secret);
    });
    if (origin) {
        const std::string file = origin->file.substr(origin->file.rfind('/') + 1);
        menu_->rowMenu()->addAction(tr("Open %1 in editor").arg(qs(file)), [target, origin = *origin] {
            if (target) target->openOrigin(origin);
        });
    }
    row->addWidget(menu_, 0, Qt::AlignTop);
    setAccessibleName(qs(key));
}

QAction* EnvVarRow::action(const QString& text) const { return rowMenuAction(menu_, text); }

CronJobRow::CronJobRow(ConfigPageActions* page, CronJob job, QWidget* parent)
    : HoverHighlight(12, parent), job_(std::move(job)) {
    auto* row = tabRowLayout(this);
    row->addWidget(new IconTile("clock", Color(tokens::inkBody), Color(tokens::surfaceTile), 28), 0, Qt::AlignVCenter);
    auto* text = textColumn(1);
    auto* command = new KitText(qs(job_.command), FontSpec{12, FontWeight::semibold, FontDesign::monospaced},
                                Color(tokens::inkLabel));
    command->setElideMode(Qt::ElideMiddle);
    text->addWidget(command);
    if (!job_.schedule.empty()) {
        text->addWidget(new KitText(qs(job_.schedule), FontSpec{10, FontWeight::regular, FontDesign::monospaced},
                                    Color(tokens::inkMuted)));
    }
    row->addLayout(text, 1);
    row->addSpacing(8);
    menu_ = new RowMenu;
    PageHandle<ConfigPageActions> target(page);
    const std::string raw = job_.raw;
    menu_->rowMenu()->addAction(tr("Copy line"), [target, raw] {
        if (target) target->copy(raw, false);
    });
    row->addWidget(menu_, 0, Qt::AlignVCenter);
}

QAction* CronJobRow::action(const QString& text) const { return rowMenuAction(menu_, text); }

}  // namespace vantry
