#pragma once

#include "apps/FootprintBreakdown.h"
#include "model/InstalledApp.h"
#include "ui/Binding.h"

#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

class QVBoxLayout;

namespace vantry {

class Checkbox;
class FootprintFileRow;
class KitText;
class SymbolGlyph;

// Everything that belongs to one app, laid out for removal: "Auto
// selected" (the bundle and what ties to the app firmly, largest first,
// always shown) and "Needs review" (the rest, by category, each group
// collapsible, shown when it has rows). Each section and group has a
// checkbox over its rows that can be ticked (off, on or mixed); rows that
// cannot be ticked still count in its files and size. A search text keeps
// the rows whose path or category title holds it. The list edits the
// page's selection through a binding and keeps only which groups are
// collapsed; rows are made afresh from the inputs on every change.
class FootprintBreakdownList : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        InstalledApp app;
        AppFootprint footprint;
        bool departed = false;
        bool helperAvailable = false;
        std::set<std::string> outOfReachDomains;
    };

    FootprintBreakdownList(Inputs inputs, Binding<std::set<std::string>> selected, QWidget* parent = nullptr);

    void setQuery(const std::string& query);
    const std::string& query() const { return query_; }
    // Makes the rows again from the inputs and the selection.
    void refresh();

    const FootprintBreakdown& breakdown() const { return breakdown_; }
    const std::set<FootprintCategory>& collapsed() const { return collapsed_; }
    void toggleCollapsed(FootprintCategory category);

    Checkbox* autoCheckbox() const { return autoCheckbox_; }
    Checkbox* reviewCheckbox() const { return reviewCheckbox_; }
    KitText* autoCountLine() const { return autoCount_; }
    KitText* reviewCountLine() const { return reviewCount_; }
    QWidget* reviewSection() const { return reviewSection_; }
    Checkbox* groupCheckbox(FootprintCategory category) const;
    QWidget* groupChevron(FootprintCategory category) const;
    const std::vector<FootprintFileRow*>& rows() const { return rows_; }
    FootprintFileRow* rowFor(const std::string& path) const;

    // "<n> files · <size>", the count worded by the locale's plural rules.
    static QString countLine(std::int64_t files, std::int64_t bytes);

    static constexpr const char* kReviewCaption = "Not selected by default. Review these before removing.";

private:
    QWidget* sectionHeader(const QString& title, const std::vector<FootprintBreakdownItem>& items, Checkbox*& box,
                           KitText*& count);
    QWidget* groupHeader(const FootprintReviewGroup& group);
    void addRow(QVBoxLayout* column, const FootprintBreakdownItem& item, int indent, bool last);
    void toggleAllPaths(const std::vector<std::string>& paths);
    void togglePath(const std::string& path);

    Inputs inputs_;
    FootprintBreakdown breakdown_;
    Binding<std::set<std::string>> selected_;
    std::string query_;
    std::set<FootprintCategory> collapsed_;

    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    Checkbox* autoCheckbox_ = nullptr;
    Checkbox* reviewCheckbox_ = nullptr;
    KitText* autoCount_ = nullptr;
    KitText* reviewCount_ = nullptr;
    QWidget* reviewSection_ = nullptr;
    std::map<FootprintCategory, Checkbox*> groupCheckboxes_;
    std::map<FootprintCategory, QWidget*> groupChevrons_;
    std::vector<FootprintFileRow*> rows_;
};

}  // namespace vantry
