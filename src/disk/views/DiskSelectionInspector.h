#pragma once

#include "disk/OwnFileInfo.h"
#include "disk/SelectionFacts.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class DiskReviewButton;
class KitText;

// What removing the chosen files would do, before anything happens: nothing
// chosen, one file (its info panel, and for one of the user's documents what
// the survey knows: "That folder", "Other copies", "What Vantry found" and
// Quick Look) or several (their count, size, places, kinds, ages and
// evidence), then the verdict sentence, Deselect and the Review pill. It
// formats the facts it is given and calls its actions; it holds nothing and
// the host makes it anew when the facts change. A document's finding, its
// other copies and the verdict come from one copy set (FileCopies), so no
// two of its lines disagree.
class DiskSelectionInspector : public QWidget {
    Q_OBJECT
public:
    enum class Face { nothing, one, several };

    DiskSelectionInspector(SelectionFacts facts, std::function<void()> onDeselect,
                           std::function<void()> onReview = {}, std::function<void()> onQuickLook = {},
                           std::optional<OwnFileInfo> info = std::nullopt,
                           std::function<void(const std::vector<std::string>&)> onSelectRelatives = {},
                           QWidget* parent = nullptr);

    Face face() const { return face_; }
    // What the inspector shows for these facts: "Nothing chosen" for none.
    static Face faceOf(const SelectionFacts& facts);
    // "<label>: <value>" of every fact row shown, in order.
    QStringList factRows() const { return factRows_; }
    KitText* verdict() const { return verdict_; }
    QWidget* deselectButton() const { return deselect_; }
    DiskReviewButton* reviewButton() const { return review_; }
    QWidget* infoPanel() const { return infoPanel_; }
    KitText* sizeLine() const { return sizeLine_; }
    KitText* accountedLine() const { return accounted_; }
    // The own-document block's parts, when shown.
    QWidget* relativesButton() const { return relatives_; }
    KitText* findingSentence() const { return finding_; }
    KitText* findingExplanation() const { return explanation_; }

private:
    QWidget* ownDocumentBlock(const OwnFileInfo& info, const std::function<void()>& onQuickLook,
                              std::function<void(const std::vector<std::string>&)> onSelectRelatives);
    QWidget* factRow(const QString& label, const QString& value);

    Face face_ = Face::nothing;
    QStringList factRows_;
    KitText* verdict_ = nullptr;
    QWidget* deselect_ = nullptr;
    DiskReviewButton* review_ = nullptr;
    QWidget* infoPanel_ = nullptr;
    KitText* sizeLine_ = nullptr;
    KitText* accounted_ = nullptr;
    QWidget* relatives_ = nullptr;
    KitText* finding_ = nullptr;
    KitText* explanation_ = nullptr;
};

}  // namespace vantry
