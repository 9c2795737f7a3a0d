#pragma once

#include "checkup/CheckupReport.h"
#include "checkup/views/CheckupActions.h"

#include <QWidget>

namespace vantry {

class DetailSheetAction;
class DetailSheetHeader;
class DetailSheetProvenance;
class DetailSheetSection;
class DetailSheetStatus;
class KitText;

// The detail sheet of one result: the category over the result's icon (40),
// title and status (value chip in the result's tier over the detail); then,
// when the finding names what it is about, "What it found" with one line
// each; then "Why it matters" (a sentence by severity), "What you can do" (the one
// action the verb offers from here, a restart held to confirm, or else a
// sentence saying there is nothing to do), "How we know" (a sentence by
// evidence class) and the provenance line "<title> · <evidence> · read-only".
// It shows the copy of the result it was made with.
class CheckupSheet : public QWidget {
    Q_OBJECT
public:
    CheckupSheet(const CheckResult& result, const CheckupActions& actions, QWidget* parent = nullptr);

    const CheckResult& result() const { return result_; }
    DetailSheetHeader* header() const { return header_; }
    DetailSheetStatus* status() const { return status_; }
    // The finding's subjects, one line each; null when it names none.
    DetailSheetSection* subjectsSection() const { return subjects_; }
    DetailSheetSection* whySection() const { return why_; }
    DetailSheetSection* remedySection() const { return remedy_; }
    DetailSheetSection* howSection() const { return how_; }
    // The action, when the verb offers one here; else the sentence.
    DetailSheetAction* action() const { return action_; }
    KitText* remedyText() const { return remedyText_; }
    DetailSheetProvenance* provenance() const { return provenance_; }

private:
    CheckResult result_;
    DetailSheetHeader* header_;
    DetailSheetStatus* status_;
    DetailSheetSection* subjects_ = nullptr;
    DetailSheetSection* why_;
    DetailSheetSection* remedy_;
    DetailSheetSection* how_;
    DetailSheetAction* action_ = nullptr;
    KitText* remedyText_ = nullptr;
    DetailSheetProvenance* provenance_;
};

}  // namespace vantry
