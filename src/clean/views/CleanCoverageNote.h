#pragma once

#include "clean/CleanPartialCoverage.h"
#include "platform/PlaceFitness.h"
#include "removal/CleanTarget.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace vantry {

class KitText;
class LinkButton;

// Above a review whose look could not read everything: one sentence that
// this look is not the whole picture, a link that shows (or folds) which
// targets were out of reach and which were read only in part, and one
// sentence for each base folder the look set aside, and "Look Again" when a
// fresh look would now read what this one missed (access held since). The
// list starts folded.
class CleanCoverageNote : public QWidget {
    Q_OBJECT
public:
    CleanCoverageNote(std::vector<CleanTarget> locked, std::vector<CleanPartialCoverage> partial,
                      std::vector<SetAsideBase> setAside, bool hasFullDiskAccess, std::function<void()> lookAgain,
                      QWidget* parent = nullptr);

    void setCoverage(std::vector<CleanTarget> locked, std::vector<CleanPartialCoverage> partial,
                     std::vector<SetAsideBase> setAside, bool hasFullDiskAccess);
    bool isListShown() const { return listShown_; }
    void setListShown(bool shown);

    KitText* sentence() const { return sentence_; }
    LinkButton* listLink() const { return listLink_; }
    LinkButton* lookAgainLink() const { return lookAgain_; }
    // The lines of the list, in order (empty while folded).
    QStringList listLines() const;

    // One line per target: "<title>: out of reach" or "<title>: read only in
    // part", then one sentence per set-aside base.
    static QStringList lines(const std::vector<CleanTarget>& locked, const std::vector<CleanPartialCoverage>& partial,
                             const std::vector<SetAsideBase>& setAside);

private:
    void refresh();

    std::vector<CleanTarget> locked_;
    std::vector<CleanPartialCoverage> partial_;
    std::vector<SetAsideBase> setAside_;
    bool hasFullDiskAccess_;
    std::function<void()> lookAgainAction_;
    bool listShown_ = false;
    KitText* sentence_;
    LinkButton* listLink_;
    LinkButton* lookAgain_;
    QWidget* list_;
};

}  // namespace vantry
