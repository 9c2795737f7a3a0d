#include "disk/views/DiskHomeTiles.h"

#include "base/CountWording.h"
#include "clean/RemovalWording.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBytesText.h"
#include "disk/views/DiskCategoryIcon.h"
#include "disk/views/DiskSegmentBars.h"
#include "disk/views/DrivePicture.h"
#include "files/DiskFormat.h"
#include "ui/ConjunctionList.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

const FontSpec kFigureFont = FontSpec{13, FontWeight::semibold, FontDesign::monospaced, true};

// The 84-pixel trailing column the rows' sizes stand in.
KitText* sizeColumn(std::int64_t bytes, const FontSpec& font = kFigureFont) {
    auto* text = new KitText(bytesText(bytes), font, tokens::inkLabel);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setFixedWidth(84);
    return text;
}

QWidget* rowHolder(QHBoxLayout*& row) {
    auto* holder = new QWidget;
    row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    return holder;
}

QVBoxLayout* twoLineStack(KitText* first, KitText* second) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(first);
    column->addWidget(second);
    return column;
}

SymbolGlyph* chevron() { return new SymbolGlyph("chevron.right", 10, tokens::brand2); }

// A row read as one element: its label, its children hidden.
QWidget* spokenRow(QWidget* row, const QString& spoken) {
    row->setAccessibleName(spoken);
    for (QWidget* child : row->findChildren<QWidget*>()) child->setAccessibleName(QString());
    return row;
}

}  // namespace

DiskRowButton::DiskRowButton(QWidget* content, const QString& spoken, std::function<void()> action, QWidget* parent)
    : VantryButton(VantryButtonStyle{12, false, true, 0}, parent) {
    setContent(content);
    setText(spoken);
    setAccessibleName(spoken);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QSize DiskRowButton::minimumSizeHint() const {
    return content() ? content()->minimumSizeHint() : VantryButton::minimumSizeHint();
}

DiskTextButton::DiskTextButton(const QString& caption, const FontSpec& font, const Color& color,
                               std::function<void()> action, QWidget* parent)
    : KitTextButton(caption, font, QSize(6, 3), VantryButtonStyle{8, false, true, 0}, std::move(action), parent),
      color_(color) {
    setCursor(Qt::PointingHandCursor);
}

CardSurface* dividedCard(const QList<QWidget*>& rows) {
    auto* card = new CardSurface(18);
    auto* column = card->contentLayout();
    column->setSpacing(0);
    bool first = true;
    for (QWidget* row : rows) {
        if (!first) column->addWidget(new Hairline(Color(tokens::hairline).opacity(0.5)));
        first = false;
        column->addWidget(row);
    }
    return card;
}

QString filePhrase(int count, const std::string& locale) {
    return QString::fromStdString(
        formatCountMessage(QObject::tr("{count, plural, one {# file} other {# files}}").toStdString(), count, locale));
}

QString recoveryTileTitle(DiskRecovery recovery) {
    switch (recovery) {
        case DiskRecovery::comesBackByItself: return QObject::tr("Comes back on its own");
        case DiskRecovery::keptSomewhereElse: return QString::fromStdString(RemovalWording::copyElsewhereTitle());
        case DiskRecovery::alreadyInstalled: return QObject::tr("The app is already installed");
        case DiskRecovery::alreadyInTheTrash: return QObject::tr("Already in the Trash");
        case DiskRecovery::needsYou: return QObject::tr("Vantry needs you to decide");
        case DiskRecovery::onlyYouKnow: return QObject::tr("Gone for good once removed");
    }
    return {};
}

QString concernSentence(NeedsYouReason) {
    return QObject::tr("Vantry can't find this anywhere else, not on another disk it can see. If it goes, it's gone.");
}

QWidget* recoveryShareRow(const RecoveryShare& share) {
    QHBoxLayout* row = nullptr;
    QWidget* holder = rowHolder(row);
    row->addWidget(sizeColumn(share.bytes), 0, Qt::AlignTop);
    row->addLayout(twoLineStack(new KitText(recoveryTileTitle(share.recovery), FontSpec{13}, tokens::inkLabel),
                            new KitText(filePhrase(share.fileCount), FontSpec{11, FontWeight::regular,
                                                                               FontDesign::monospaced},
                                        tokens::inkMuted)),
                   1);
    return spokenRow(holder, bytesText(share.bytes) + QStringLiteral(", ") + recoveryTileTitle(share.recovery) +
                                 QStringLiteral(", ") + filePhrase(share.fileCount));
}

QWidget* concernShareRow(const ConcernShare& share) {
    QHBoxLayout* row = nullptr;
    QWidget* holder = rowHolder(row);
    row->addWidget(sizeColumn(share.bytes), 0, Qt::AlignTop);
    auto* sentence = new KitText(concernSentence(share.concern), FontSpec{12}, tokens::inkBody);
    sentence->setWraps(true);
    row->addLayout(twoLineStack(new KitText(filePhrase(share.fileCount), FontSpec{13}, tokens::inkLabel), sentence), 1);
    return spokenRow(holder, bytesText(share.bytes) + QStringLiteral(", ") + filePhrase(share.fileCount) +
                                 QStringLiteral(", ") + concernSentence(share.concern));
}

QWidget* measuredPlaceRow(const MeasuredPlace& place, std::function<void()> action) {
    QHBoxLayout* row = nullptr;
    QWidget* holder = rowHolder(row);
    row->addWidget(new DiskCategoryIcon(place.id, 18), 0, Qt::AlignVCenter);
    const QString name = QString::fromStdString(title(place.id));
    row->addWidget(new KitText(name, FontSpec{13}, tokens::inkLabel), 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addSpacing(8);
    const QString share =
        place.share >= 0.01 ? QString::fromStdString(formatPercent(place.share, 0)) : QString();
    row->addWidget(new KitText(share, FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted), 0,
                   Qt::AlignVCenter);
    row->addWidget(sizeColumn(place.bytes, FontSpec{13, FontWeight::semibold}.monospacedDigits()), 0,
                   Qt::AlignVCenter);
    // Read out as shown: a share too small to show is not said either.
    QString spoken = name + QStringLiteral(", ") + bytesText(place.bytes);
    if (!share.isEmpty()) spoken += QStringLiteral(", ") + share + QObject::tr(" of what Vantry measured");
    if (!action) {
        row->addSpacing(10);
        return spokenRow(holder, spoken);
    }
    row->addWidget(chevron(), 0, Qt::AlignVCenter);
    return new DiskRowButton(holder, spoken, std::move(action));
}

QWidget* lockedPlacesRow(const std::vector<DiskCategoryID>& places, std::function<void()> action) {
    QHBoxLayout* row = nullptr;
    QWidget* holder = rowHolder(row);
    auto* lock = new SymbolGlyph("lock.fill", 12, tokens::inkMuted);
    lock->setBoxWidth(18);
    row->addWidget(lock, 0, Qt::AlignVCenter);
    const QString count = QString::fromStdString(formatCountMessage(
        QObject::tr("{count, plural, one {# place the system won't let Vantry into} other {# places the system "
                    "won't let Vantry into}}")
            .toStdString(),
        static_cast<std::int64_t>(places.size())));
    std::vector<std::string> titles;
    for (DiskCategoryID place : places) titles.push_back(title(place));
    std::sort(titles.begin(), titles.end());
    const QString list = QString::fromStdString(formatConjunctionList(titles));
    auto* listText = new KitText(list, FontSpec{11}, tokens::inkMuted);
    listText->setWraps(true);
    row->addLayout(twoLineStack(new KitText(count, FontSpec{13}, tokens::inkBody), listText), 1);
    row->addSpacing(8);
    row->addWidget(new KitText(QObject::tr("Not measured"), FontSpec{13}, tokens::inkMuted), 0, Qt::AlignVCenter);
    const QString spoken = count + QStringLiteral(". ") + list + QObject::tr(". Nothing here was measured.");
    if (!action) return spokenRow(holder, spoken);
    row->addWidget(chevron(), 0, Qt::AlignVCenter);
    return new DiskRowButton(holder, spoken, std::move(action));
}

CoverageSegmentBar* diskCoverageBar(const DiskHomeVerdict& verdict) {
    return new CoverageSegmentBar(coverageSegments(verdict), static_cast<int>(verdict.lockedPlaces.size()),
                                  verdict.usedBytes, QString::fromStdString(coverageSummary(verdict)), 26);
}

CapacitySegmentBar* diskCapacityBar(const DiskLedger& ledger) {
    return new CapacitySegmentBar(capacitySegments(ledger), ledger.capacityBytes, 10);
}

// ---- VolumeMenu

VolumeMenu::VolumeMenu(DiskScanState& scan, std::function<DiskServicing*()> service,
                       std::function<void()> onChangeDisk, QWidget* parent)
    : VantryButton(VantryButtonStyle{8, true, true, 0}, parent),
      scan_(scan),
      service_(std::move(service)),
      onChangeDisk_(std::move(onChangeDisk)) {
    const auto volume = scan_.selectedVolume();
    if (volume) {
        auto* picture = new DrivePicture(*volume, 14);
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(6, 4, 6, 4);
        row->addWidget(picture);
        setContent(holder);
    } else {
        setFixedSize(26, 22);
    }
    const QString name = volume ? QString::fromStdString(volume->name) : QString();
    setToolTip(volume ? tr("Showing ") + name + tr(" \u2014 choose another disk") : tr("Choose a disk"));
    setAccessibleName(volume ? tr("Disk: ") + name + tr(". Choose another disk") : tr("Choose a disk"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = makeMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(QPoint(0, height())));
    });
}

QMenu* VolumeMenu::makeMenu() {
    auto* menu = new QMenu(this);
    for (const DiskVolume& volume : scan_.scannableVolumes()) {
        QAction* item = menu->addAction(QString::fromStdString(volume.name));
        connect(item, &QAction::triggered, this, [this, volume] {
            if (DiskServicing* disk = service_ ? service_() : nullptr) disk->selectVolume(volume);
        });
    }
    menu->addSeparator();
    QAction* all = menu->addAction(tr("All Disks\u2026"));
    connect(all, &QAction::triggered, this, [this] {
        if (onChangeDisk_) onChangeDisk_();
    });
    return menu;
}

}  // namespace vantry
