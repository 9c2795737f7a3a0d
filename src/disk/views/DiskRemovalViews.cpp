#include "disk/views/DiskRemovalViews.h"

#include "base/CountWording.h"
#include "clean/RemovalWording.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskBytesText.h"
#include "disk/views/DrivePicture.h"
#include "files/DiskFormat.h"
#include "platform/SystemRoot.h"
#include "privileged/PrivilegedRemoval.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/HeroReadout.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitLocale.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WorkingProgressBar.h"

#include <QAccessible>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

QString count(std::int64_t value) { return QString::fromStdString(formatNumber(static_cast<double>(value), 0)); }
QString counted(const QString& pattern, std::int64_t value) {
    return QString::fromStdString(formatCountMessage(pattern.toStdString(), value));
}

HeroReadout* heroOf(std::int64_t bytes) {
    const auto [number, unit] = splitByteCount(bytes);
    return new HeroReadout(QString::fromStdString(number), QString::fromStdString(unit), HeroReadout::Stop::centered,
                           std::nullopt, false, std::nullopt);
}

QVBoxLayout* centredFrame(QWidget* view) {
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(20);
    column->addStretch(1);
    column->addSpacing(24);
    return column;
}

void closeFrame(QVBoxLayout* column) {
    column->addSpacing(24);
    column->addStretch(1);
}

KitText* centred(KitText* text) {
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return text;
}

int untried(const RemovalProgress& p) {
    return p.total - p.removed - static_cast<int>(p.failures.size()) - static_cast<int>(p.alreadyGone.size());
}

}  // namespace

bool removalRunning(const RemovalProgress& progress) { return !progress.stopped && untried(progress) > 0; }

QString removalHeadline(std::int64_t bytes) { return bytesText(bytes) + QObject::tr(" deleted"); }

QString helperHint(const std::vector<std::string>& failures, bool helperApproved) {
    if (helperApproved)
        return QObject::tr("Vantry's background helper is already approved, so more permission won't free these.");
    const auto reachable = std::count_if(failures.begin(), failures.end(), [](const std::string& path) {
        return PrivilegedRemoval::isAllowedPath(path, PrivilegedRemoval::Target::systemCache);
    });
    if (reachable == 0) return QObject::tr("None of them is somewhere Vantry could reach with more permission.");
    return counted(QObject::tr("{count, plural, one {# of them is in a folder only an administrator can change \u2014 "
                               "approve Vantry's background helper and Vantry can remove it.} other {# of them are in "
                               "folders only an administrator can change \u2014 approve Vantry's background helper and "
                               "Vantry can remove them.}}"),
                   reachable);
}

QString removalDetail(const RemovalProgress& result, int keptCount, bool helperApproved) {
    QStringList sentences;
    // What went, as the plan said it would: files, and each folder once.
    const int folders = result.removedFolders();
    sentences << QString::fromStdString(RemovalWording::entries(result.removed - folders, folders)) +
                     QObject::tr(" removed.");
    // A name whose data has another name freed none of that data: said, so
    // a small figure above a large file reads as the disk has it.
    if (result.dataStays.size() == 1) {
        const std::string& path = result.dataStays.front();
        const QString name = QString::fromStdString(path.substr(path.rfind('/') + 1));
        sentences << QObject::tr("\u201C%1\u201D: its data stays under another name, so that space is still in use.")
                         .arg(name);
    } else if (result.dataStays.size() > 1) {
        sentences << counted(QObject::tr("{count, plural, other {# of them: their data stays under other names, so "
                                         "that space is still in use.}}"),
                             static_cast<std::int64_t>(result.dataStays.size()));
    }
    // Files another program removed first freed nothing here.
    if (!result.alreadyGone.empty()) {
        const auto gone = static_cast<std::int64_t>(result.alreadyGone.size());
        sentences << counted(QObject::tr("{count, plural, one {# was already gone.} other {# were already gone.}}"),
                             gone);
    }
    if (result.stopped && untried(result) >= 1)
        sentences << QObject::tr("You stopped after ") + count(result.removed) + QObject::tr("; the rest are untouched.");
    if (!result.failures.empty())
        sentences << counted(QObject::tr("{count, plural, one {# couldn't be deleted and is still on the disk.} "
                                         "other {# couldn't be deleted and are still on the disk.}}"),
                             static_cast<std::int64_t>(result.failures.size())) +
                         QStringLiteral(" ") +
                         helperHint(result.failures, helperApproved);
    if (keptCount >= 1)
        sentences << QObject::tr("The ") + count(keptCount) + QObject::tr(" you weren't sure about are untouched.");
    return sentences.join(QLatin1Char(' '));
}

QString removalFooter(const DiskScanState& scan) {
    const std::int64_t available = scan.ledger() ? scan.ledger()->freeSpace.importantUsageBytes : 0;
    const DeletedSince& deleted = scan.deleted().value();
    const std::int64_t sum = deleted.bytes;
    const auto& first = deleted.since;
    QString line = bytesText(available) + QObject::tr(" available");
    if (sum > 0 && first) {
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(first->time_since_epoch()).count());
        line += QObject::tr(" \u00b7 ") + bytesText(sum) + QObject::tr(" deleted since ") +
                sentenceQLocale().standaloneMonthName(when.date().month(), QLocale::LongFormat);
    }
    return line;
}

// ---- removing

DiskRemovingView::DiskRemovingView(const DiskScanState& scan, std::function<void()> onStop, QWidget* parent)
    : QWidget(parent), scan_(scan) {
    QVBoxLayout* column = centredFrame(this);
    if (const auto volume = scan_.selectedVolume()) {
        auto* picture = new DrivePicture(*volume, 88);
        column->addWidget(picture, 0, Qt::AlignHCenter);
    }
    auto* stack = new QVBoxLayout;
    stack->setSpacing(8);
    title_ = centred(new KitText({}, FontSpec{20, FontWeight::semibold}, tokens::inkLabel));
    stack->addWidget(title_);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(6);
    figures->addStretch(1);
    hero_ = heroOf(0);
    figures->addWidget(hero_, 0, Qt::AlignBottom);
    count_ = new KitText({}, FontSpec{13}.monospacedDigits(), tokens::inkBody);
    count_->setContentsMargins(0, 0, 0, 8);
    figures->addWidget(count_, 0, Qt::AlignBottom);
    figures->addStretch(1);
    stack->addLayout(figures);
    auto* bar = new WorkingProgressBar(0, 0);
    bar->setMaximumWidth(320);
    bar->setAccessibleName(tr("Deleting"));
    bar_ = bar;
    stack->addWidget(bar, 0, Qt::AlignHCenter);
    bar->setMinimumWidth(320);
    column->addLayout(stack);
    path_ = centred(new KitText(QStringLiteral(" "), FontSpec{11, FontWeight::regular, FontDesign::monospaced},
                                tokens::inkMuted));
    path_->setElideMode(Qt::ElideLeft);
    path_->setMaximumWidth(520);
    path_->setVisible(!KitEnvironment::of(this).reduceMotion);
    column->addWidget(path_, 0, Qt::AlignHCenter);
    stop_ = new OutlineButton(tr("Stop"), tokens::inkLabel, std::move(onStop));
    stop_->setObjectName("stopRemoval");
    column->addWidget(stop_, 0, Qt::AlignHCenter);
    auto* note = centred(new KitText(
        tr("Items are deleted immediately, not moved to the Trash. Stopping keeps anything not yet deleted."),
        FontSpec{12}, tokens::inkMuted));
    note->setWraps(true);
    column->addWidget(note);
    closeFrame(column);
    if (scan_.removal()) setProgress(*scan_.removal());
}

QString DiskRemovingView::pathLine(const std::string& currentPath) {
    if (currentPath.empty()) return QStringLiteral(" ");
    QString path = QString::fromStdString(currentPath);
    const QString home = QString::fromStdString(homeFolder());
    if (!home.isEmpty()) path.replace(home, QStringLiteral("~"));
    return path;
}

void DiskRemovingView::setProgress(const RemovalProgress& progress) {
    progress_ = progress;
    const QString going =
        QString::fromStdString(RemovalWording::entries(progress.total - progress.totalFolders(), progress.totalFolders()));
    title_->setText(tr("Deleting ") + going);
    const auto [number, unit] = splitByteCount(progress.bytesRemoved);
    hero_->setValue(QString::fromStdString(number), std::nullopt);
    hero_->setUnit(QString::fromStdString(unit), std::nullopt);
    count_->setText(tr("deleted \u00b7 ") + count(progress.removed) + tr(" of ") + count(progress.total));
    const double fraction = progress.total >= 1 ? static_cast<double>(progress.removed) / progress.total : 0;
    static_cast<WorkingProgressBar*>(bar_)->setShares(fraction, 0);
    bar_->setAccessibleDescription(count(progress.removed) + tr(" of ") + going);
    path_->setText(pathLine(progress.currentPath));
    setAccessibleName(tr("Deleting, ") + count(progress.removed) + tr(" of ") + going + tr(" removed"));
}

// ---- freed

DiskFreedView::DiskFreedView(const DiskScanState& scan, RemovalProgress result, bool helperApproved,
                             std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), result_(std::move(result)) {
    QVBoxLayout* column = centredFrame(this);
    if (const auto volume = scan.selectedVolume()) {
        auto* picture = new QWidget;
        picture->setFixedSize(88 + 12, 88 + 8);
        auto* drive = new DrivePicture(*volume, 88, 1, picture);
        drive->setGeometry(0, 0, 88, 88);
        auto* badge = new SymbolGlyph("checkmark.circle.fill", 30, tokens::greenSolid, picture);
        badge->setGeometry(88 + 12 - 32, 88 + 8 - 32, 32, 32);
        column->addWidget(picture, 0, Qt::AlignHCenter);
    }
    auto* stack = new QVBoxLayout;
    stack->setSpacing(8);
    headline_ = new QWidget;
    auto* headRow = new QHBoxLayout(headline_);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(6);
    headRow->addStretch(1);
    headRow->addWidget(heroOf(result_.bytesRemoved), 0, Qt::AlignBottom);
    auto* deleted = new KitText(tr("deleted"), FontSpec{20, FontWeight::semibold}, tokens::inkBody);
    deleted->setContentsMargins(0, 0, 0, 8);
    headRow->addWidget(deleted, 0, Qt::AlignBottom);
    headRow->addStretch(1);
    headline_->setAccessibleName(removalHeadline(result_.bytesRemoved));
    headline_->setFocusPolicy(Qt::StrongFocus);
    headline_->setObjectName("freedHeadline");
    stack->addWidget(headline_);
    detail_ = centred(new KitText(removalDetail(result_, scan.reviewKeptCount(), helperApproved), FontSpec{14},
                                  tokens::inkBody));
    detail_->setWraps(true);
    stack->addWidget(detail_);
    column->addLayout(stack);
    done_ = new PrimaryPillButton(tr("Done"), PrimaryPillStyle::Size::hero, tokens::brand2, tokens::white, std::nullopt,
                                  false, std::move(onDone));
    done_->setObjectName("freedDone");
    new DefaultActionShortcut(done_, true);
    column->addWidget(done_, 0, Qt::AlignHCenter);
    footer_ = centred(new KitText(removalFooter(scan), FontSpec{12}, tokens::inkMuted));
    column->addWidget(footer_, 0, Qt::AlignHCenter);
    // The total since a date and the space available are read after the act
    // (the view may show before the disk is read again): they follow the
    // history and the ledger.
    const DiskScanState* source = &scan;
    connect(&scan.deleted(), &FactReadingSignals::changed, this,
            [this, source] { footer_->setText(removalFooter(*source)); });
    connect(&scan, &DiskScanState::resultsChanged, this, [this, source] { footer_->setText(removalFooter(*source)); });
    // Qt 6.4 has no announcement event: an alert from a label that is never
    // drawn carries the sentence.
    announcer_ = new KitText(announcement(), FontSpec{1}, tokens::clear, this);
    announcer_->setFixedSize(1, 1);
    // Never seen: its one pixel may cut it anywhere.
    announcer_->setCut(TextCut::tail);
    announcer_->setAccessibleName(announcement());
    closeFrame(column);
}

QString DiskFreedView::announcement() const {
    return removalHeadline(result_.bytesRemoved) + QStringLiteral(". ") + detail_->text();
}

void DiskFreedView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (announced_) return;
    announced_ = true;
    headline_->setFocus(Qt::OtherFocusReason);
    QAccessibleEvent focus(headline_, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent alert(announcer_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

}  // namespace vantry
