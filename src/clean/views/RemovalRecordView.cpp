/*
 * Turns the clean history into a readable record: a headline total of what was deleted, then a row
 * for each record with its time, contents and size. The wording functions at the top are free of
 * widgets and take the clock and locale as arguments where they need them. The view keeps its
 * history unchanged and remembers the open records by id, so toggle() flips one id and rebuild()
 * makes all the rows again from those two. The rows' object names and accessible names are also
 * what rowTexts() and evidenceLines() read back.
 */
#include "clean/views/RemovalRecordView.h"

#include "base/CountWording.h"
#include "clean/CleanWording.h"
#include "clean/RemovalWording.h"
#include "files/DiskFormat.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/PillButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TextScaledBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace RemovalRecordWording {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// A record's bytes are turned into sums with a count of 1 for each side that has at least one
// byte. With 500 bytes removed and none trashed, that gives (500, 1) gone and (0, 0) trashed.
// Summed over a history, the counts are therefore of records and not of files.
DepartureSums departureOf(const CleanRecord& record) {
    DepartureSums sums;
    sums.addGone(record.bytesRemoved, record.bytesRemoved >= 1 ? 1 : 0);
    sums.addTrashed(record.bytesTrashed, record.bytesTrashed >= 1 ? 1 : 0);
    return sums;
}

// Categories take precedence, and clean targets are named only when there are none. At most three
// titles are spelled out: five titles give the first three "and 2 more", while exactly three give
// no remainder. With no titles the file and folder counts stand alone.
QString summary(const CleanRecord& record) {
    QStringList titles;
    if (!record.categories.empty()) {
        for (DiskCategoryID category : record.categories) titles << qs(title(category));
    } else {
        for (CleanTarget target : record.cleanTargets) titles << qs(plainTitle(target));
    }
    const QString files = QString::fromStdString(RemovalWording::entries(record.fileCount, record.folderCount));
    if (titles.isEmpty()) return files;
    const QString shown = titles.mid(0, 3).join(QStringLiteral(", "));
    if (titles.size() <= 3) return QObject::tr("%1 from %2").arg(files, shown);
    // The number goes in through a second arg() call because the two-value form takes strings
    // only; it fills %3, the marker still left.
    return QObject::tr("%1 from %2 and %3 more").arg(files, shown).arg(titles.size() - 3);
}

// One label can speak for the whole record only if all its evidence is of one kind. With none, or
// with two or more kinds, the row gets no label and the details carry the explanation.
std::optional<QString> evidenceLabel(const CleanRecord& record) {
    if (record.evidence.size() != 1) return std::nullopt;
    switch (record.evidence.begin()->first) {
        case EvidenceKind::copyElsewhere: return qs(RemovalWording::copyElsewhereTitle());
        case EvidenceKind::systemRecreates: return QObject::tr("Recreated by the system");
        case EvidenceKind::quietCache: return qs(RemovalWording::quietCacheReason());
        case EvidenceKind::alreadyInstalled: return QObject::tr("Already installed");
        case EvidenceKind::inTrash: return QObject::tr("In the Trash");
    }
    return std::nullopt;
}

QString explanation(EvidenceKind kind) {
    switch (kind) {
        case EvidenceKind::copyElsewhere:
            return qs(RemovalWording::copyElsewhereExplanation());
        case EvidenceKind::systemRecreates:
            return QObject::tr("The system builds this again when it needs it. Nothing you made is in here.");
        case EvidenceKind::quietCache:
            return QObject::tr("Working files an app made for itself. The app hasn't run in months, so nothing is "
                               "waiting on them — and it rebuilds them if it runs again.");
        case EvidenceKind::alreadyInstalled:
            return QObject::tr("The installer for an app that's already on this computer. The app stays; only the "
                               "installer goes.");
        case EvidenceKind::inTrash:
            return QObject::tr("You already moved this to the Trash. Emptying it is what frees the space.");
    }
    // Reached only by a value outside the listed kinds, which gets an empty text.
    return {};
}

// Compares calendar days and not elapsed hours: a clean finished at 23:50 reads "Yesterday" twenty
// minutes later. Both times should be in the same time zone, as their dates are compared as they
// stand. A day after today falls through to the full date.
QString whenText(const QDateTime& finished, const QDateTime& now, const QLocale& locale) {
    const QDate day = finished.date();
    // The locale's short time without seconds ("C" writes them even there).
    QString timePattern = locale.timeFormat(QLocale::ShortFormat);
    // Removes the seconds along with the separator before them, so "h:mm:ss AP" becomes "h:mm AP";
    // simplified() then tidies any space left over.
    timePattern.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
    const QString time = locale.toString(finished.time(), timePattern).simplified();
    if (day == now.date()) return QObject::tr("Today, %1").arg(time);
    if (day == now.date().addDays(-1)) return QObject::tr("Yesterday, %1").arg(time);
    // Day, abbreviated month and year in the locale's order.
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // Each run of letters is replaced as a whole, which keeps the locale's order while fixing the
    // form: "dd/MM/yyyy" ends as "d MMM yyyy" and "M/d/yy" as "MMM d yyyy". Separators become
    // spaces last, and simplified() drops doubled or trailing ones.
    pattern.replace(QRegularExpression(QStringLiteral("M+")), QStringLiteral("MMM"));
    pattern.replace(QRegularExpression(QStringLiteral("d+")), QStringLiteral("d"));
    pattern.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    pattern.replace(QRegularExpression(QStringLiteral("[/.\\-]")), QStringLiteral(" "));
    return locale.toString(day, pattern).simplified();
}

// The size is put in as given, so the caller may pass a full size or just a unit. "Since" appears
// only when the history knows its first clean, and it names the month without a year.
QString deletedCaption(const QString& size, const CleanHistory& history, const QLocale& locale) {
    const auto first = history.firstCleanedAt();
    if (!first) return QObject::tr("%1 deleted").arg(size);
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(first->time_since_epoch()).count());
    // The standalone form is the month's name as used without a day, which differs from the
    // in-date form in some languages.
    return QObject::tr("%1 deleted since %2").arg(size, locale.standaloneMonthName(when.date().month()));
}

}  // namespace RemovalRecordWording

namespace {

using namespace RemovalRecordWording;

// Cuts to whole milliseconds and yields local time, which whenText() needs to match the local
// "now" it is given.
QDateTime dateTime(Date date) {
    return QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

QString sizeOf(std::int64_t bytes) {
    // A negative count is shown as zero.
    return QString::fromStdString(diskByteFormatter().string(std::max<std::int64_t>(bytes, 0)));
}

}  // namespace

// The presence of dismiss_ decides the form: with it, a fixed-size sheet with a Close button and
// Escape; without it, a page that takes its size from its surroundings. Both handlers call
// dismiss_ without a test because they are made only in the first case.
RemovalRecordView::RemovalRecordView(CleanHistory history, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), history_(std::move(history)), dismiss_(std::move(dismiss)), rows_(new QWidget) {
    setWindowTitle(tr("What Vantry Deleted"));
    if (dismiss_) setFixedSize(kSheetSize);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 12, 24, 12);
    column->setSpacing(16);

    // Only what left the disk for good counts as deleted; the Trash's share
    // is said apart, from the same records.
    std::int64_t total = 0;
    DepartureSums sums;
    for (const CleanRecord& record : history_.records) {
        total += record.bytesRemoved;
        sums += departureOf(record);
    }
    // The number and its unit are split so that each can have its own font; the caption takes the
    // unit as its size, as in "4.2" beside "GB deleted".
    const auto [number, unit] = splitByteCount(total);
    auto* headlineRow = new QHBoxLayout;
    headlineRow->setSpacing(6);
    headline_ = new KitText(QString::fromStdString(number), FontSpec{40, FontWeight::bold}.monospacedDigits(),
                            tokens::inkLabel);
    caption_ = new KitText(deletedCaption(QString::fromStdString(unit), history_), FontSpec{19}, tokens::inkMuted);
    // The large number alone would say little when read aloud, so its accessible name holds the
    // full size and caption together.
    headline_->setAccessibleName(deletedCaption(sizeOf(total), history_));
    headlineRow->addWidget(headline_, 0, Qt::AlignBottom);
    headlineRow->addWidget(caption_, 0, Qt::AlignBottom);
    headlineRow->addStretch(1);
    column->addLayout(headlineRow);
    // "These files are gone" is used only when no record has trashed bytes; a single one switches
    // to the sentence that tells the two apart.
    column->addWidget(new KitText(sums.trashedBytes >= 1 ? qs("A record. " + DepartureWording::sentence(sums) + ".")
                                                         : tr("A record. These files are gone."),
                                  tokens::text13, tokens::inkBody));

    column->addWidget(rows_);
    // The layout must be on rows_ before rebuild() runs, as rebuild() fetches it from there and
    // casts it to this type.
    auto* rowsColumn = new QVBoxLayout(rows_);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(16);
    column->addStretch(1);
    rebuild();

    auto* scroll = new ClearScrollArea;
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    if (dismiss_) {
        outer->addWidget(new Hairline(tokens::hairline));
        auto* footer = new QHBoxLayout;
        footer->setContentsMargins(16, 16, 16, 16);
        footer->addStretch(1);
        auto* close = new PillButton(tr("Close"), PillButton::Weight::outlined, Color(tokens::brand2), false,
                                     [this] { dismiss_(); });
        footer->addWidget(close);
        outer->addLayout(footer);
        connect(EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this,
                [this] { dismiss_(); });
    }
}

// The id passed in belongs to the clicked button's handler, and rebuild() clears that button, so
// it is read only before the rebuild.
void RemovalRecordView::toggle(const UUID& record) {
    const std::optional<AnimationSpec> motion =
        KitEnvironment::systemReduceMotion() ? std::nullopt : std::optional(tokens::expandSpring);
    // Has to stay alive until rebuild() returns so that the change of rows falls inside it; with
    // reduced motion it carries no animation.
    MotionTransaction::Scope scope(motion);
    // erase() returns how many ids it removed: 1 means the record was open and is now closed, 0
    // means it was closed and gets opened.
    if (!expanded_.erase(record)) expanded_.insert(record);
    rebuild();
}

// Replaces all the rows, keeping no state in the widgets themselves. The button list is emptied
// together with the column, since its pointers belong to the rows being cleared.
void RemovalRecordView::rebuild() {
    auto* column = static_cast<QVBoxLayout*>(rows_->layout());
    ChildSwap::clear(column);
    detailButtons_.clear();
    if (history_.records.empty()) {
        auto* empty = new QWidget;
        auto* emptyColumn = new QVBoxLayout(empty);
        emptyColumn->setContentsMargins(0, 48, 0, 48);
        emptyColumn->setSpacing(8);
        emptyColumn->addWidget(new SymbolGlyph("clock.arrow.circlepath", 32, tokens::inkMuted), 0, Qt::AlignHCenter);
        auto* title = new KitText(tr("Vantry hasn't deleted anything yet"), tokens::headline15, tokens::inkLabel);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        emptyColumn->addWidget(title);
        auto* line = new KitText(tr("When it does, every removal is listed here."), tokens::text13, tokens::inkMuted);
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        emptyColumn->addWidget(line);
        column->addWidget(empty);
        return;
    }
    auto* card = new CardSurface(18);
    auto* cardColumn = card->contentLayout();
    cardColumn->setSpacing(0);
    // Read once for the whole list, so rows cannot disagree about "Today" if midnight passes while
    // they are built.
    const QDateTime now = QDateTime::currentDateTime();
    // Walks the history backwards, so the record stored last is shown first, and detailButtons_
    // follows this shown order.
    for (auto it = history_.records.rbegin(); it != history_.records.rend(); ++it) {
        const CleanRecord& record = *it;
        if (it != history_.records.rbegin()) cardColumn->addWidget(new Hairline(tokens::hairline.at(0.5)));
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("record"));
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(12, 12, 12, 12);
        rowColumn->setSpacing(8);
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* when = new KitText(whenText(dateTime(record.finishedAt), now),
                                 FontSpec{12, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted);
        TextScaledBox::fixWidth(when, 116);
        when->setWraps(true);
        line->addWidget(when, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* summaryText = new KitText(summary(record), tokens::semibold13, tokens::inkLabel);
        summaryText->setWraps(true);
        texts->addWidget(summaryText);
        if (const auto label = evidenceLabel(record)) texts->addWidget(new KitText(*label, FontSpec{12}, tokens::inkMuted));
        // The size column counts removed bytes only, so the part moved to the Trash needs its own
        // line; otherwise a record that only trashed files would show just a zero size.
        if (record.bytesTrashed >= 1) {
            texts->addWidget(new KitText(qs(DepartureWording::sentence(departureOf(record))), FontSpec{12},
                                         tokens::inkMuted));
        }
        line->addLayout(texts, 1);
        line->addSpacing(12);
        auto* size = new KitText(sizeOf(record.bytesRemoved), FontSpec{13, FontWeight::regular, FontDesign::monospaced},
                                 tokens::inkLabel);
        line->addWidget(size, 0, Qt::AlignTop);
        // Built from the texts as displayed, so it stays in step with them; rowTexts() returns
        // this same string.
        row->setAccessibleName(QStringLiteral("%1, %2, %3").arg(when->text(), summaryText->text(), size->text()));
        const bool open = expanded_.contains(record.id);
        if (record.evidence.empty()) {
            // Keeps the size column where the other rows have it.
            auto* placeholder = new QWidget;
            TextScaledBox::fixWidth(placeholder, 92);
            placeholder->setFixedHeight(1);
            line->addWidget(placeholder, 0, Qt::AlignTop);
            // A null entry keeps the list aligned with the rows, so an index means the same row in
            // both.
            detailButtons_.push_back(nullptr);
        } else {
            auto* details = new LinkButton(open ? tr("Hide details") : tr("Show details"), 12, FontWeight::regular);
            TextScaledBox::fixWidth(details, 92);
            const UUID id = record.id;
            connect(details, &QAbstractButton::clicked, this, [this, id] { toggle(id); });
            line->addWidget(details, 0, Qt::AlignTop | Qt::AlignRight);
            detailButtons_.push_back(details);
        }
        rowColumn->addLayout(line);
        if (open) {
            std::vector<std::pair<EvidenceKind, int>> sorted(record.evidence.begin(), record.evidence.end());
            // Largest count first, and equal counts keep the record's own order: 3, 12, 3 becomes
            // 12, 3, 3 with the two threes unswapped.
            std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
            auto* lines = new QVBoxLayout;
            // 128 is the time column's 116 plus the 12 of spacing after it, which starts these
            // lines under the summary. Change the three together.
            lines->setContentsMargins(TextScaledBox::of(this, 128), 0, 0, 0);
            lines->setSpacing(4);
            for (const auto& [kind, count] : sorted) {
                auto* evidence = new QHBoxLayout;
                evidence->setSpacing(8);
                // The plural form is chosen by the count: 1 gives "1 file" and 4 gives "4 files".
                auto* files = new KitText(QString::fromStdString(formatCountMessage(
                                              tr("{count, plural, one {# file} other {# files}}").toStdString(), count)),
                                          FontSpec{12, FontWeight::regular, FontDesign::monospaced},
                                          tokens::inkBody);
                TextScaledBox::fixWidth(files, 88);
                files->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                evidence->addWidget(files, 0, Qt::AlignTop);
                auto* text = new KitText(explanation(kind), FontSpec{12}, tokens::inkMuted);
                text->setWraps(true);
                text->setObjectName(QStringLiteral("evidence"));
                evidence->addWidget(text, 1);
                lines->addLayout(evidence);
            }
            rowColumn->addLayout(lines);
        }
        cardColumn->addWidget(row);
    }
    // A record does not say whether its files went to the Trash, so no line
    // claims they cannot be recovered.
    column->addWidget(card);
}

// The search goes through all descendants, so it finds the rows inside the card. An empty history
// has no widget of that name and adds nothing.
QStringList RemovalRecordView::rowTexts() const {
    QStringList texts;
    for (const QWidget* row : rows_->findChildren<QWidget*>(QStringLiteral("record"))) texts << row->accessibleName();
    return texts;
}

// Covers open records only, as these texts exist only there. It returns the explanations without
// their file counts, which carry no object name.
QStringList RemovalRecordView::evidenceLines() const {
    QStringList lines;
    for (const KitText* text : rows_->findChildren<KitText*>(QStringLiteral("evidence"))) lines << text->text();
    return lines;
}

}  // namespace vantry
