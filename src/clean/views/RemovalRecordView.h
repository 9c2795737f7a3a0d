#pragma once

#include "clean/CleanHistory.h"
#include "removal/DepartureSums.h"
#include "ui/views/KitLocale.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>

class QAbstractButton;

namespace vantry {

class KitText;

// The words of the record of removals, from a record alone.
namespace RemovalRecordWording {
// "<n> files", "<n> files from A, B, C" and " and <k> more" past three.
QString summary(const CleanRecord& record);
// How a record's bytes left: for good, and to the Trash.
DepartureSums departureOf(const CleanRecord& record);
// The one evidence kind's short label when the record has exactly one.
std::optional<QString> evidenceLabel(const CleanRecord& record);
QString explanation(EvidenceKind kind);
// "Today, 14:05", "Yesterday, 9:30 AM", else "3 Mar 2026", as the locale writes them.
QString whenText(const QDateTime& finished, const QDateTime& now, const QLocale& locale = sentenceQLocale());
// "<size> deleted", or "<size> deleted since <Month>" from the first clean on.
QString deletedCaption(const QString& size, const CleanHistory& history, const QLocale& locale = sentenceQLocale());
}  // namespace RemovalRecordWording

// The record of everything Vantry deleted: the total under "A record. These
// files are gone.", then one row per clean, newest first (when, how many
// files and from where, how much), each opening to the kinds of evidence
// that made its files safe to remove. Reads the history only. Presented as a sheet (with `dismiss`)
// it is 720 by 560 with Close (Escape); titled "What Vantry Deleted".
class RemovalRecordView : public QWidget {
    Q_OBJECT
public:
    RemovalRecordView(CleanHistory history, std::function<void()> dismiss = {}, QWidget* parent = nullptr);

    bool isExpanded(const UUID& record) const { return expanded_.contains(record); }
    void toggle(const UUID& record);

    KitText* headline() const { return headline_; }
    KitText* caption() const { return caption_; }
    // The rows' texts "<when>, <summary>, <size>", newest first.
    QStringList rowTexts() const;
    // The details buttons of the rows, newest first (null for a row without evidence).
    std::vector<QAbstractButton*> detailButtons() const { return detailButtons_; }
    // The evidence lines shown now.
    QStringList evidenceLines() const;

    static constexpr QSize kSheetSize{720, 560};

private:
    void rebuild();

    CleanHistory history_;
    std::function<void()> dismiss_;
    std::set<UUID> expanded_;
    QWidget* rows_;
    KitText* headline_;
    KitText* caption_;
    std::vector<QAbstractButton*> detailButtons_;
};

}  // namespace vantry
