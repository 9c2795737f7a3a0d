#pragma once

#include "model/AIResidueReport.h"

#include "ui/views/ConfirmationDialog.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class AIState;
class ClearScrollArea;
class ConfirmationDialog;
class KitText;
class TintPillButton;

// The action waiting for the owner's yes: reclaiming the caches or
// archiving a section's transcripts, with the items it was offered for.
struct ResidueConfirm {
    enum class Kind { reclaim, archive };
    Kind kind = Kind::reclaim;
    std::vector<AIResidueItem> items;
    double gigabytes = 0;

    std::string id() const { return kind == Kind::reclaim ? "reclaim" : "archive"; }
    QString title() const;
    QString message() const;
    QString confirmLabel() const;
};

// The AI footprint: what AI tools left on disk, as a summary card and one
// card per kind, largest first; offers to reclaim every reclaimable cache and
// to compress a section's old transcripts, each after a confirmation, and to
// browse the transcripts. Reads the AI state's residue; the actions go to the
// AI service of the environment (none: a confirmation only closes).
class AIResidueView : public QWidget {
    Q_OBJECT
public:
    AIResidueView(AIState& ai, std::function<void()> browseTranscripts, QWidget* parent = nullptr);

    // One section: a kind and its items, largest first.
    struct Section {
        AIResidueKind kind;
        std::vector<AIResidueItem> items;
        std::int64_t bytes = 0;
    };
    static std::vector<Section> sections(const AIResidueReport& report);

    enum class Shown { report, loading, empty };
    Shown shown() const { return shown_; }
    const std::optional<ResidueConfirm>& pending() const { return confirm_; }
    ConfirmationDialog* dialog() const { return dialog_; }
    TintPillButton* reclaimButton() const { return reclaim_; }
    // The Archive and Browse buttons of each shown section, by kind.
    TintPillButton* archiveButton(AIResidueKind kind) const;
    TintPillButton* browseButton() const { return browse_; }
    // The section cards' titles in order (tests).
    QStringList sectionTitles() const;

    void ask(ResidueConfirm confirm);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildReport(const AIResidueReport& report);
    QWidget* buildSection(const Section& section);
    void confirmed(const ResidueConfirm& confirm);

    AIState& ai_;
    std::function<void()> browseTranscripts_;
    ClearScrollArea* scroll_;
    Shown shown_ = Shown::loading;
    std::optional<ResidueConfirm> confirm_;
    QPointer<ConfirmationDialog> dialog_;
    TintPillButton* reclaim_ = nullptr;
    TintPillButton* browse_ = nullptr;
    std::vector<std::pair<AIResidueKind, TintPillButton*>> archives_;
    QStringList sectionTitles_;
};

}  // namespace vantry
