#include "ai/views/AIResidueView.h"

#include "base/ByteUnits.h"
#include "base/CountWording.h"
#include "ai/services/AIServicing.h"
#include "ai/services/AIState.h"
#include "ai/views/AIPlate.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TintPillButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace vantry {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }
QString capacity(double gigabytes) { return qs(formatSizeGB(gigabytes)); }
QString capacityOfBytes(std::int64_t bytes) { return capacity(static_cast<double>(bytes) / kBytesPerGB); }

struct KindLook {
    const char* symbol;
    const char* title;
};

KindLook kindLook(AIResidueKind kind) {
    switch (kind) {
        case AIResidueKind::caches: return {"shippingbox", QT_TR_NOOP("Caches")};
        case AIResidueKind::transcripts: return {"doc.text", QT_TR_NOOP("Transcripts")};
        case AIResidueKind::models: return {"cpu", QT_TR_NOOP("Model weights")};
        case AIResidueKind::appData: return {"macwindow", QT_TR_NOOP("App data")};
        case AIResidueKind::config: return {"gearshape", QT_TR_NOOP("Config & keys")};
    }
    return {"", ""};
}

struct ActionLook {
    const char* word;
    ColorToken tint;
    const char* blurb;
};

ActionLook actionLook(AIResidueAction action) {
    switch (action) {
        case AIResidueAction::reclaim:
            return {QT_TR_NOOP("Reclaim"), tokens::greenChipInk,
                    QT_TR_NOOP("Cache — regenerates on demand; it's just occupying disk.")};
        case AIResidueAction::archive:
            return {QT_TR_NOOP("Archive"), tokens::cyan1,
                    QT_TR_NOOP("History — compress or prune old sessions; nothing lost.")};
        case AIResidueAction::manage:
            return {QT_TR_NOOP("Manage"), tokens::amber, QT_TR_NOOP("Expensive to re-download — you choose what goes.")};
        case AIResidueAction::review:
            return {QT_TR_NOOP("Review"), tokens::inkMuted, QT_TR_NOOP("Config — surfaced, never touched automatically.")};
    }
    return {"", tokens::inkMuted, ""};
}

QString trText(const char* text) { return QObject::tr(text); }

// The pill form both section buttons share.
TintPillButton* sectionPill(const QString& title, ColorToken color) {
    TintPillButton::Look look;
    look.font = styleFont(TextStyle::subheadline, FontWeight::semibold);
    look.horizontalPadding = 12;
    look.verticalPadding = 4;
    look.fillOpacity = 0.16;
    auto* pill = new TintPillButton(title, std::nullopt, color, look);
    pill->setCursor(Qt::PointingHandCursor);
    return pill;
}

QVBoxLayout* column(QWidget* owner, int spacing, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// A centred note with a spinner or a symbol above it, at least 200 high.
QWidget* centredNote(QWidget* top, std::vector<KitText*> lines, int spacing) {
    auto* note = new QWidget;
    note->setMinimumHeight(200);
    auto* layout = column(note, spacing);
    layout->addStretch(1);
    layout->addWidget(top, 0, Qt::AlignHCenter);
    for (KitText* line : lines) {
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        layout->addWidget(line);
    }
    layout->addStretch(1);
    return note;
}

}  // namespace

QString ResidueConfirm::title() const {
    return kind == Kind::reclaim ? QObject::tr("Reclaim %1 of AI cache?").arg(capacity(gigabytes))
                                 : QObject::tr("Archive %1 of old transcripts?").arg(capacity(gigabytes));
}

QString ResidueConfirm::message() const {
    return kind == Kind::reclaim
               ? QObject::tr("These caches regenerate on demand (npx, uv, automation browsers). They're deleted or moved "
                             "to the Trash (per your preference) and free space now.")
               : QObject::tr("Transcripts older than 30 days are gzipped in place (≈70% smaller). They stay on disk and "
                             "uncompress with gunzip, but Claude Code can't read them until you do.");
}

QString ResidueConfirm::confirmLabel() const {
    return kind == Kind::reclaim ? QObject::tr("Reclaim") : QObject::tr("Archive");
}

std::vector<AIResidueView::Section> AIResidueView::sections(const AIResidueReport& report) {
    std::vector<Section> sections;
    for (AIResidueKind kind : report.kindGroupOrder()) {
        Section section{kind, {}, 0};
        for (const AIResidueItem& item : report.items) {
            if (item.kind != kind) continue;
            section.items.push_back(item);
            section.bytes += item.sizeBytes;
        }
        std::stable_sort(section.items.begin(), section.items.end(),
                         [](const AIResidueItem& a, const AIResidueItem& b) { return a.sizeBytes > b.sizeBytes; });
        sections.push_back(std::move(section));
    }
    std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) { return a.bytes > b.bytes; });
    return sections;
}

AIResidueView::AIResidueView(AIState& ai, std::function<void()> browseTranscripts, QWidget* parent)
    : QWidget(parent), ai_(ai), browseTranscripts_(std::move(browseTranscripts)) {
    auto* layout = column(this, 0);
    scroll_ = new ClearScrollArea;
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(scroll_);
    connect(&ai, &AIState::residueChanged, this, &AIResidueView::rebuild);
    connect(&ai, &AIState::scanChanged, this, &AIResidueView::rebuild);
    rebuild();
}

void AIResidueView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->ai) services->ai->refreshResidue();
}

TintPillButton* AIResidueView::archiveButton(AIResidueKind kind) const {
    for (const auto& [shownKind, button] : archives_)
        if (shownKind == kind) return button;
    return nullptr;
}

QStringList AIResidueView::sectionTitles() const { return sectionTitles_; }

void AIResidueView::rebuild() {
    reclaim_ = nullptr;
    browse_ = nullptr;
    archives_.clear();
    sectionTitles_.clear();
    const auto& report = ai_.residue();
    auto* content = new QWidget;
    auto* layout = column(content, 12, {16, 16, 16, 16});
    if (report && !report->items.empty()) {
        shown_ = Shown::report;
        layout->addWidget(buildReport(*report));
    } else if (ai_.scanning() || !report) {
        shown_ = Shown::loading;
        layout->addWidget(centredNote(new Spinner(Spinner::Size::regular),
                                      {new KitText(trText("Finding what AI left behind…"), styleFont(TextStyle::callout),
                                                   tokens::inkMuted)},
                                      12));
    } else {
        shown_ = Shown::empty;
        auto* lead = new KitText(tr("No AI residue found"), styleFont(TextStyle::body, FontWeight::medium), tokens::inkBody);
        auto* detail = new KitText(tr("Transcripts, model weights, and tool caches will appear here as you use AI."),
                                   styleFont(TextStyle::subheadline), tokens::inkMuted);
        detail->setWraps(true);
        layout->addWidget(centredNote(new SymbolGlyph("sparkles", pixelSize(TextStyle::largeTitle), tokens::inkMuted),
                                      {lead, detail}, 8));
    }
    layout->addStretch(1);
    scroll_->replaceContent(content);
}

QWidget* AIResidueView::buildReport(const AIResidueReport& report) {
    auto* holder = new QWidget;
    auto* layout = column(holder, 12);
    std::int64_t total = 0;
    for (const AIResidueItem& item : report.items) total += item.sizeBytes;

    auto* summary = new CardSurface(30);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    summary->contentLayout()->addLayout(row);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(new KitText(capacityOfBytes(total), styleFont(TextStyle::largeTitle, FontWeight::semibold), tokens::inkBody));
    left->addWidget(new KitText(
        QString::fromStdString(formatCountMessage(
            tr("{count, plural, one {AI footprint · # location} other {AI footprint · # locations}}").toStdString(),
            static_cast<std::int64_t>(report.items.size()))),
        styleFont(TextStyle::callout), tokens::inkMuted));
    row->addLayout(left);
    row->addStretch(1);
    const std::int64_t reclaimable = report.reclaimableBytes();
    if (reclaimable >= 1) {
        const double gigabytes = static_cast<double>(reclaimable) / kBytesPerGB;
        auto* right = new QVBoxLayout;
        right->setSpacing(8);
        auto* idle = new KitText(qs(formatIdleOnDisk(gigabytes)), styleFont(TextStyle::callout, FontWeight::medium),
                                 tokens::amberText2);
        idle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(idle, 0, Qt::AlignRight);
        TintPillButton::Look look;
        look.font = styleFont(TextStyle::callout, FontWeight::semibold);
        look.horizontalPadding = 16;
        look.verticalPadding = 8;
        look.fillOpacity = 0.16;
        look.ink = Color(tokens::greenChipInk);
        reclaim_ = new TintPillButton(tr("Reclaim %1").arg(capacity(gigabytes)), std::nullopt, tokens::greenAccent, look);
        reclaim_->setCursor(Qt::PointingHandCursor);
        reclaim_->setToolTip(tr("Delete caches that regenerate on demand — npx, uv, automation browsers."));
        // The items known when the button is pressed, whatever lands later.
        ResidueConfirm offer{ResidueConfirm::Kind::reclaim, report.reclaimableItems(), gigabytes};
        connect(reclaim_, &QAbstractButton::clicked, this, [this, offer] { ask(offer); });
        right->addWidget(reclaim_, 0, Qt::AlignRight);
        row->addLayout(right);
    }
    layout->addWidget(summary);
    for (const Section& section : sections(report)) layout->addWidget(buildSection(section));
    return holder;
}

QWidget* AIResidueView::buildSection(const Section& section) {
    const KindLook kind = kindLook(section.kind);
    const AIResidueAction lead = section.items.front().action;
    const ActionLook action = actionLook(lead);
    auto* card = new CardSurface(30);
    auto* layout = card->contentLayout();
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SymbolGlyph(kind.symbol, pixelSize(TextStyle::body), tokens::inkMuted));
    sectionTitles_ << tr(kind.title);
    header->addWidget(new KitText(tr(kind.title), styleFont(TextStyle::headline), tokens::inkBody));
    auto* chip = new AIPlate(Qt::Horizontal, Color(action.tint).opacity(0.16), 999, {8, 2, 8, 2}, 0);
    auto* word = new KitText(tr(action.word), styleFont(TextStyle::caption, FontWeight::bold), tokens::inkLabel);
    word->setUppercase(true);
    word->setTracking(0.4);
    chip->contentLayout()->addWidget(word);
    header->addWidget(chip);
    header->addStretch(1);
    if (section.kind == AIResidueKind::transcripts) {
        browse_ = sectionPill(tr("Browse"), tokens::brand2);
        browse_->setToolTip(tr("Read, export, or delete individual sessions."));
        connect(browse_, &QAbstractButton::clicked, this, [this] {
            if (browseTranscripts_) browseTranscripts_();
        });
        header->addWidget(browse_);
    }
    if (lead == AIResidueAction::archive) {
        auto* archive = sectionPill(tr("Archive >30d"), tokens::cyan1);
        archive->setToolTip(tr("Gzip transcripts older than 30 days (≈70% smaller, reversible)."));
        ResidueConfirm offer{ResidueConfirm::Kind::archive, section.items,
                             static_cast<double>(section.bytes) / kBytesPerGB};
        connect(archive, &QAbstractButton::clicked, this, [this, offer] { ask(offer); });
        archives_.emplace_back(section.kind, archive);
        header->addWidget(archive);
    }
    header->addWidget(new KitText(capacityOfBytes(section.bytes), styleFont(TextStyle::body, FontWeight::medium), tokens::inkBody));
    layout->addLayout(header);
    auto* blurb = new KitText(tr(action.blurb), styleFont(TextStyle::subheadline), tokens::inkMuted);
    blurb->setWraps(true);
    layout->addWidget(blurb);
    layout->addWidget(new Hairline(Color(tokens::hairline).opacity(0.5)));
    for (const AIResidueItem& item : section.items) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* tool = new KitText(qs(item.tool), styleFont(TextStyle::callout, FontWeight::medium), tokens::inkBody);
        tool->setMinimumWidth(110);
        line->addWidget(tool);
        auto* detail = new KitText(qs(item.detail), styleFont(TextStyle::subheadline), tokens::inkMuted);
        detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(detail, 1);
        line->addWidget(new KitText(capacityOfBytes(item.sizeBytes), styleFont(TextStyle::callout).monospacedDigits(),
                                    tokens::inkMuted));
        layout->addLayout(line);
    }
    return card;
}

void AIResidueView::ask(ResidueConfirm confirm) {
    if (dialog_) return;
    confirm_ = std::move(confirm);
    const ResidueConfirm shown = *confirm_;
    dialog_ = new ConfirmationDialog(
        window(), shown.title(), shown.message(), shown.confirmLabel(),
        [self = QPointer(this), shown] {
            if (!self) return;
            self->dialog_ = nullptr;
            self->confirmed(shown);
        },
        [self = QPointer(this)] {
            if (!self) return;
            self->dialog_ = nullptr;
            self->confirm_.reset();
        });
}

void AIResidueView::confirmed(const ResidueConfirm& confirm) {
    confirm_.reset();
    const AppServices* services = KitEnvironment::of(this).services;
    if (!services || !services->ai) return;
    if (confirm.kind == ResidueConfirm::Kind::reclaim) {
        services->ai->reclaimCaches(confirm.items);
    } else {
        services->ai->archiveTranscripts(confirm.items);
    }
}

}  // namespace vantry
