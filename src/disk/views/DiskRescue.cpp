#include "disk/views/DiskRescue.h"

#include "base/RawEnum.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBytesText.h"
#include "disk/views/DiskCategoryIcon.h"
#include "disk/views/DiskHomeTiles.h"
#include "files/DiskFormat.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TextScaledBox.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vantry {

DiskRescueBanner::DiskRescueBanner(DiskUrgency urgency, const DiskLedger& ledger,
                                   std::optional<std::int64_t> waitingUpdateBytes, QWidget* parent)
    : QWidget(parent) {
    const std::int64_t available = std::max<std::int64_t>(ledger.freeSpace.importantUsageBytes, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new SymbolGlyph("exclamationmark.triangle.fill", 18, tokens::amberText2), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    const auto [number, unit] = splitByteCount(available);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(6);
    figures->addWidget(new KitText(QString::fromStdString(number), FontSpec{40, FontWeight::bold}.monospacedDigits(),
                                   tokens::amberText2),
                       0, Qt::AlignBottom);
    auto* unitText =
        new KitText(QString::fromStdString(unit) + tr(" available"), FontSpec{19}, tokens::inkMuted);
    unitText->setContentsMargins(0, 0, 0, 6);
    figures->addWidget(unitText, 0, Qt::AlignBottom);
    figures->addStretch(1);
    column->addLayout(figures);
    const QString detail = QString::fromStdString(explanation(urgency, waitingUpdateBytes, available));
    auto* detailText = new KitText(detail, FontSpec{13}, tokens::inkBody);
    detailText->setWraps(true);
    column->addWidget(detailText);
    row->addLayout(column, 1);
    setAccessibleName(QString::fromStdString(title(urgency)) + QStringLiteral(". ") + bytesText(available) +
                      tr(" available. ") + detail);
}

void DiskRescueBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment env = KitEnvironment::of(this);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 18, 18);
    painter.fillPath(shape, qcolor(tokens::amberPanel, env));
    QPainterPath rim;
    rim.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 17.5, 17.5);
    painter.setPen(QPen(qcolor(tokens::amberLight, env), 1));
    painter.drawPath(rim);
}

QWidget* diskRecommendationRow(const DiskCategoryTotals& totals, std::function<void()> action) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new DiskCategoryIcon(totals.id, 22), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = QString::fromStdString(title(totals.id));
    texts->addWidget(new KitText(name, FontSpec{13, FontWeight::semibold}, tokens::inkLabel));
    texts->addWidget(new KitText(filePhrase(totals.fileCount) + QObject::tr(" here, ") + bytesText(totals.safeBytes) +
                                     QObject::tr(" of it removable."),
                                 FontSpec{12}, tokens::inkMuted));
    row->addLayout(texts, 1);
    row->addSpacing(12);
    row->addWidget(new KitText(bytesText(totals.safeBytes), FontSpec{13, FontWeight::semibold, FontDesign::monospaced},
                               tokens::inkLabel),
                   0, Qt::AlignTop);
    auto* review = new KitText(QObject::tr("Review"), FontSpec{12, FontWeight::semibold}, tokens::brand2);
    review->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextScaledBox::fixWidth(review, 56);
    row->addWidget(review, 0, Qt::AlignTop);
    return new DiskRowButton(holder,
                             name + QStringLiteral(", ") + bytesText(totals.safeBytes) + QObject::tr(" removable. Review."),
                             std::move(action));
}

std::set<DiskCategoryID> DiskHomeRescue::eligible(const DiskScanState& scan) {
    const auto volume = scan.selectedVolume();
    if (volume) {
        const auto categories = volume->categories();
        return {categories.begin(), categories.end()};
    }
    std::set<DiskCategoryID> every;
    for (DiskCategoryID id : allCases<DiskCategoryID>()) every.insert(id);
    return every;
}

DiskHomeRescue::DiskHomeRescue(const DiskScanState& scan, const DiskLedger& ledger,
                               std::function<DiskServicing*()> service,
                               std::function<void(DiskCategoryID)> onOpenCategory, QWidget* parent)
    : QWidget(parent), recommendations_(rescueCategories(ledger.categories, eligible(scan))) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (recommendations_.empty()) {
        column->setSpacing(4);
        column->addWidget(new KitText(tr("Nothing here can be removed without losing something"),
                                      FontSpec{14, FontWeight::semibold}, tokens::inkLabel));
        auto* body = new KitText(tr("Vantry only offers files it can show are recoverable, and it can't find any. "
                                    "What's below is a way to look through the disk yourself."),
                                 FontSpec{13}, tokens::inkBody);
        body->setWraps(true);
        column->addWidget(body);
        return;
    }
    column->setSpacing(8);
    column->addWidget(new KitText(tr("Recommendations"), FontSpec{14, FontWeight::semibold}, tokens::inkLabel));
    column->addWidget(new KitText(tr("Each of these has a copy elsewhere, or is recreated by the system."),
                                  FontSpec{13}, tokens::inkBody));
    QList<QWidget*> rows;
    std::vector<DiskCategoryID> ids;
    std::int64_t review = 0;
    for (const DiskCategoryTotals& totals : recommendations_) {
        const DiskCategoryID id = totals.id;
        ids.push_back(id);
        review += totals.safeBytes;
        rows << diskRecommendationRow(totals, [onOpenCategory, id] {
            if (onOpenCategory) onOpenCategory(id);
        });
    }
    column->addWidget(dividedCard(rows));
    auto* foot = new QHBoxLayout;
    foot->setSpacing(12);
    const std::int64_t after = freeBytesAfterRemoving(recommendations_, ledger.capacityBytes, ledger.freeSpace);
    foot->addWidget(new KitText(tr("Removing all ") +
                                    QString::fromStdString(formatNumber(static_cast<double>(recommendations_.size()), 0)) +
                                    tr(" would leave ") + bytesText(after) + tr(" available"),
                                FontSpec{13}, tokens::inkBody),
                    0, Qt::AlignVCenter);
    foot->addStretch(1);
    foot->addSpacing(12);
    review_ = new PrimaryPillButton(tr("Review ") + bytesText(review), PrimaryPillStyle::Size::hero, tokens::brand2,
                                    tokens::white, std::nullopt, false, [service, ids] {
                                        if (DiskServicing* disk = service ? service() : nullptr)
                                            disk->reviewCategories(ids);
                                    });
    foot->addWidget(review_, 0, Qt::AlignVCenter);
    column->addLayout(foot);
}

}  // namespace vantry
