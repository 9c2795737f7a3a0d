#include "disk/views/DiskSelectionInspector.h"

#include "base/CountWording.h"
#include "disk/DiskFileRowText.h"
#include "disk/DiskWording.h"
#include "disk/views/DiskBrowserStatusBar.h"
#include "disk/views/DiskBytesText.h"
#include "disk/views/DiskFileInfoPanel.h"
#include "files/DiskFormat.h"
#include "model/DiskCategoryID.h"
#include "ui/DesignTokens.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/Hairline.h"
#include "ui/views/KeyCapButton.h"
#include "ui/views/KitLocale.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PrimaryPillStyle.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

QString dateText(Date date) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    return sentenceQLocale().toString(QDateTime::fromSecsSinceEpoch(seconds).date(), QLocale::ShortFormat);
}

template <class Items, class Title>
QString joined(const Items& items, Title title) {
    QStringList parts;
    for (const auto& item : items) parts << QString::fromStdString(title(item));
    return parts.join(QStringLiteral(", "));
}

KitText* wrapping(const QString& text, FontSpec font, Color color) {
    auto* label = new KitText(text, font, color);
    label->setWraps(true);
    return label;
}

}  // namespace

QWidget* DiskSelectionInspector::factRow(const QString& label, const QString& value) {
    factRows_ << label + QStringLiteral(": ") + value;
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new KitText(label, FontSpec{11, FontWeight::semibold}, tokens::inkBody));
    auto* shown = wrapping(value, FontSpec{13}, tokens::inkLabel);
    column->addWidget(shown);
    row->setAccessibleName(label + QStringLiteral(", ") + value);
    return row;
}

QWidget* DiskSelectionInspector::ownDocumentBlock(
    const OwnFileInfo& info, const std::function<void()>& onQuickLook,
    std::function<void(const std::vector<std::string>&)> onSelectRelatives) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("ownDocument"));
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    if (info.folder) rows->addWidget(factRow(tr("That folder"), QString::fromStdString(*info.folder)));
    if (info.relatives && onSelectRelatives) {
        auto* copies = new QWidget;
        auto* column = new QVBoxLayout(copies);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(new KitText(tr("Other copies"), FontSpec{11, FontWeight::semibold}, tokens::inkBody));
        auto* link = new LinkButton(QString::fromStdString(info.relatives->sentence), 13, FontWeight::regular);
        link->setObjectName(QStringLiteral("selectRelatives"));
        link->setToolTip(tr("Choose them, so the review shows what removing them would cost"));
        connect(link, &QAbstractButton::clicked, this,
                [select = std::move(onSelectRelatives), paths = info.relatives->paths] { select(paths); });
        column->addWidget(link, 0, Qt::AlignLeft);
        relatives_ = link;
        rows->addWidget(copies);
    }
    auto* found = new QWidget;
    auto* column = new QVBoxLayout(found);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new KitText(tr("What Vantry found"), FontSpec{11, FontWeight::semibold}, tokens::inkBody));
    finding_ = wrapping(QString::fromStdString(info.finding.sentence), FontSpec{13}, tokens::inkLabel);
    column->addWidget(finding_);
    QString spoken = tr("What Vantry found") + QStringLiteral(", ") + finding_->text();
    if (info.finding.explanation) {
        explanation_ = wrapping(QString::fromStdString(*info.finding.explanation), FontSpec{11}, tokens::inkMuted);
        column->addWidget(explanation_);
        spoken += QStringLiteral(", ") + explanation_->text();
    }
    found->setAccessibleName(spoken);
    rows->addWidget(found);
    if (onQuickLook) {
        auto* quickLook = new KeyCapButton(tr("Preview"), QStringLiteral("space"), std::nullopt, false);
        quickLook->setObjectName(QStringLiteral("quickLook"));
        connect(quickLook, &QAbstractButton::clicked, this, [onQuickLook] { onQuickLook(); });
        rows->addSpacing(4);
        rows->addWidget(quickLook, 0, Qt::AlignLeft);
    }
    return block;
}

DiskSelectionInspector::Face DiskSelectionInspector::faceOf(const SelectionFacts& facts) {
    return facts.count == 0 ? Face::nothing : facts.single ? Face::one : Face::several;
}

DiskSelectionInspector::DiskSelectionInspector(SelectionFacts facts, std::function<void()> onDeselect,
                                               std::function<void()> onReview, std::function<void()> onQuickLook,
                                               std::optional<OwnFileInfo> info,
                                               std::function<void(const std::vector<std::string>&)> onSelectRelatives,
                                               QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(tr("Selection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    face_ = faceOf(facts);

    auto scrolling = [column](QWidget* content) {
        auto* scroll = new ClearScrollArea;
        scroll->replaceContent(content);
        column->addWidget(scroll, 1);
    };
    auto elsewhereRow = [&] {
        return factRow(tr("Elsewhere"), joined(facts.elsewhere, [](EvidenceKind kind) { return evidenceReason(kind); }));
    };
    auto needsYouRow = [&] {
        return factRow(tr("Needs you"),
                       QString::fromStdString(formatCountMessage("{count, plural, one {# file} other {# files}}", facts.needsYou)));
    };

    if (face_ == Face::nothing) {
        auto* block = new QVBoxLayout;
        block->setSpacing(4);
        block->addWidget(new KitText(tr("Nothing chosen"), FontSpec{13, FontWeight::semibold}, tokens::inkLabel));
        block->addWidget(wrapping(tr("Select a file to see where it lives and what removing it would cost."),
                                  FontSpec{11}, tokens::inkBody));
        column->addLayout(block);
        column->addStretch(1);
    } else if (face_ == Face::one) {
        const FileCandidate& candidate = facts.single->candidate;
        auto* content = new QWidget;
        auto* stack = new QVBoxLayout(content);
        stack->setContentsMargins(0, 0, 0, 8);
        stack->setSpacing(16);
        std::optional<std::string> kind =
            facts.kinds.empty() ? std::nullopt : std::optional<std::string>(facts.kinds.front().title);
        if (info && info->kind) kind = info->kind;
        infoPanel_ = new DiskFileInfoPanel(candidate.path, candidate.name, kind, candidate.lastOpened, onQuickLook);
        stack->addWidget(infoPanel_);
        if (info) {
            stack->addWidget(ownDocumentBlock(*info, onQuickLook, std::move(onSelectRelatives)));
        } else if (!facts.elsewhere.empty() || facts.needsYou >= 1) {
            auto* rows = new QVBoxLayout;
            rows->setSpacing(12);
            if (!facts.elsewhere.empty()) rows->addWidget(elsewhereRow());
            if (facts.needsYou >= 1) rows->addWidget(needsYouRow());
            stack->addLayout(rows);
        }
        stack->addStretch(1);
        scrolling(content);
    } else {
        auto* header = new QVBoxLayout;
        header->setSpacing(4);
        auto* heading = wrapping(QString::fromStdString(formatCountMessage("{count, plural, one {# item} other {# items}}", facts.count)),
                               FontSpec{15, FontWeight::semibold}, tokens::inkLabel);
        header->addWidget(heading);
        const QString size =
            facts.stillMeasuring >= 1 ? tr("%1 so far").arg(bytesText(facts.bytes)) : bytesText(facts.bytes);
        sizeLine_ = new KitText(size, FontSpec{22, FontWeight::bold}.monospacedDigits(), tokens::inkLabel);
        header->addWidget(sizeLine_);
        if (facts.freeableBytes >= 1 && facts.freeableBytes != facts.bytes) {
            accounted_ = new KitText(tr("%1 of it is accounted for").arg(bytesText(facts.freeableBytes)),
                                     FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkBody);
            header->addWidget(accounted_);
        }
        column->addLayout(header);
        auto* content = new QWidget;
        auto* rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 8);
        rows->setSpacing(12);
        if (!facts.places.empty())
            rows->addWidget(factRow(tr("Where"), joined(facts.places, [](DiskCategoryID place) { return vantry::title(place); })));
        if (!facts.kinds.empty())
            rows->addWidget(factRow(tr("What they are"), joined(facts.kinds, [](const FileKind& kind) { return kind.title; })));
        if (facts.oldest) rows->addWidget(factRow(tr("Oldest"), dateText(*facts.oldest)));
        if (facts.newest && facts.newest != facts.oldest) rows->addWidget(factRow(tr("Newest"), dateText(*facts.newest)));
        if (facts.undated >= 1)
            rows->addWidget(factRow(QString::fromStdString(DiskWording::noOpeningRecorded()),
                                    QString::fromStdString(formatCountMessage("{count, plural, one {# file} other {# files}}", facts.undated))));
        if (!facts.elsewhere.empty()) rows->addWidget(elsewhereRow());
        if (facts.needsYou >= 1) rows->addWidget(needsYouRow());
        rows->addStretch(1);
        scrolling(content);
    }

    // The footer stands at the bottom of every face.
    auto* footer = new QVBoxLayout;
    footer->setSpacing(12);
    footer->addWidget(new Hairline);
    const bool allVouched = facts.count >= 1 && facts.count == facts.vouched;
    verdict_ = wrapping(QString::fromStdString(SelectionFacts::verdictSentence(facts.verdict())), FontSpec{13},
                        allVouched ? Color(tokens::inkLabel) : Color(tokens::inkBody));
    footer->addWidget(verdict_);
    if (facts.count != 0) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        deselect_ = new OutlineButton(tr("Deselect"), tokens::inkLabel, std::move(onDeselect));
        row->addWidget(deselect_);
        row->addStretch(1);
        review_ = new DiskReviewButton(facts.count, std::move(onReview), static_cast<int>(PrimaryPillStyle::Size::bar));
        row->addWidget(review_);
        footer->addLayout(row);
    }
    column->addLayout(footer);
}

}  // namespace vantry
