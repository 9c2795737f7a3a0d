#include "apps/views/FootprintBreakdownList.h"

#include "apps/FootprintSurfaceCategory.h"
#include "apps/views/FootprintFileRow.h"
#include "base/CountWording.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TapAction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr int kSectionGap = 20;
constexpr int kHeaderSpacing = 8;
constexpr int kHeaderPadding = 8;

QHBoxLayout* headerRow(QWidget* header) {
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, kHeaderPadding, 0, kHeaderPadding);
    row->setSpacing(kHeaderSpacing);
    return row;
}

}  // namespace

FootprintBreakdownList::FootprintBreakdownList(Inputs inputs, Binding<std::set<std::string>> selected,
                                               QWidget* parent)
    : QWidget(parent),
      inputs_(std::move(inputs)),
      breakdown_(inputs_.app.bundlePath, inputs_.app.appBytes, inputs_.footprint, inputs_.helperAvailable,
                 inputs_.outOfReachDomains),
      selected_(std::move(selected)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    refresh();
}

QString FootprintBreakdownList::countLine(std::int64_t files, std::int64_t bytes) {
    const std::string count = formatCountMessage(
        tr("{count, plural, one {# file} other {# files}}").toStdString(), files);
    return QString::fromStdString(count) + QStringLiteral(" · ") + QString::fromStdString(formatByteCount(bytes));
}

void FootprintBreakdownList::setQuery(const std::string& query) {
    if (query == query_) return;
    query_ = query;
    refresh();
}

void FootprintBreakdownList::toggleCollapsed(FootprintCategory category) {
    if (!collapsed_.erase(category)) collapsed_.insert(category);
    refresh();
}

void FootprintBreakdownList::toggleAllPaths(const std::vector<std::string>& paths) {
    std::set<std::string> selection = selected_.value();
    toggleAll(paths, selection);
    selected_.write(std::move(selection));
    refresh();
}

void FootprintBreakdownList::togglePath(const std::string& path) { toggleAllPaths({path}); }

Checkbox* FootprintBreakdownList::groupCheckbox(FootprintCategory category) const {
    auto found = groupCheckboxes_.find(category);
    return found == groupCheckboxes_.end() ? nullptr : found->second;
}

QWidget* FootprintBreakdownList::groupChevron(FootprintCategory category) const {
    auto found = groupChevrons_.find(category);
    return found == groupChevrons_.end() ? nullptr : found->second;
}

FootprintFileRow* FootprintBreakdownList::rowFor(const std::string& path) const {
    for (auto* row : rows_) {
        if (row->item().path == path) return row;
    }
    return nullptr;
}

QWidget* FootprintBreakdownList::sectionHeader(const QString& titleText,
                                               const std::vector<FootprintBreakdownItem>& items, Checkbox*& box,
                                               KitText*& count) {
    auto* header = new QWidget(content_);
    QHBoxLayout* row = headerRow(header);
    const std::vector<std::string> removable = FootprintBreakdown::removablePaths(items);
    box = new Checkbox(selectionState(removable, selected_.value()), [this, removable] { toggleAllPaths(removable); },
                       header);
    box->setLabel(tr("Select all"));
    box->setColors(tokens::brand2, tokens::inkMuted);
    box->setLocked(removable.empty());
    row->addWidget(box, 0, Qt::AlignVCenter);
    row->addWidget(new KitText(titleText, styleFont(TextStyle::body, FontWeight::bold), tokens::inkLabel, header), 0,
                   Qt::AlignVCenter);
    count = new KitText(countLine(static_cast<std::int64_t>(items.size()), FootprintBreakdown::totalBytes(items)),
                        styleFont(TextStyle::subheadline), tokens::inkMuted, header);
    row->addWidget(count, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return header;
}

QWidget* FootprintBreakdownList::groupHeader(const FootprintReviewGroup& group) {
    auto* header = new QWidget(content_);
    QHBoxLayout* row = headerRow(header);
    const FootprintCategory category = group.category;
    auto* chevron = new SymbolGlyph(collapsed_.contains(category) ? "chevron.right" : "chevron.down",
                                    pixelSize(TextStyle::caption), tokens::inkMuted, header);
    chevron->setBoxWidth(12);
    TapAction::attach(chevron, [this, category] { toggleCollapsed(category); });
    chevron->setAccessibleName(collapsed_.contains(category) ? tr("Show") : tr("Hide"));
    groupChevrons_[category] = chevron;
    row->addWidget(chevron, 0, Qt::AlignVCenter);

    const std::vector<std::string> removable = FootprintBreakdown::removablePaths(group.items);
    auto* box = new Checkbox(selectionState(removable, selected_.value()),
                             [this, removable] { toggleAllPaths(removable); }, header);
    box->setColors(tokens::brand2, tokens::inkMuted);
    box->setLocked(removable.empty());
    box->setLabel(QString::fromStdString(title(category)));
    groupCheckboxes_[category] = box;
    row->addWidget(box, 0, Qt::AlignVCenter);

    auto* symbol = new SymbolGlyph(symbolName(category), pixelSize(TextStyle::subheadline), tokens::inkMuted, header);
    symbol->setBoxWidth(16);
    row->addWidget(symbol, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new KitText(QString::fromStdString(title(category)),
                                 styleFont(TextStyle::callout, FontWeight::semibold), tokens::inkLabel, header));
    auto* explanation = new KitText(QString::fromStdString(vantry::explanation(category, inputs_.departed)),
                                    styleFont(TextStyle::caption), tokens::inkMuted, header);
    explanation->setWraps(true);
    texts->addWidget(explanation);
    row->addLayout(texts, 1);
    row->addSpacing(8);

    FontSpec sizeFont = styleFont(TextStyle::subheadline, FontWeight::semibold);
    sizeFont.tabularDigits = true;
    row->addWidget(new KitText(QString::fromStdString(formatByteCount(FootprintBreakdown::totalBytes(group.items))),
                               sizeFont, tokens::inkMuted, header),
                   0, Qt::AlignVCenter);
    return header;
}

void FootprintBreakdownList::addRow(QVBoxLayout* column, const FootprintBreakdownItem& item, int indent, bool last) {
    const std::string path = item.path;
    auto* row = new FootprintFileRow(item, indent, last, selected_.value().contains(path),
                                     [this, path] { togglePath(path); }, content_);
    rows_.push_back(row);
    column->addWidget(row);
}

void FootprintBreakdownList::refresh() {
    ChildSwap::retire(content_);
    rows_.clear();
    groupCheckboxes_.clear();
    groupChevrons_.clear();
    reviewSection_ = nullptr;
    reviewCheckbox_ = nullptr;
    reviewCount_ = nullptr;

    content_ = new QWidget(this);
    auto* sections = new QVBoxLayout(content_);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(kSectionGap);

    auto* autoSection = new QWidget(content_);
    auto* autoColumn = new QVBoxLayout(autoSection);
    autoColumn->setContentsMargins(0, 0, 0, 0);
    autoColumn->setSpacing(0);
    const auto autoItems = breakdown_.autoItems(query_);
    autoColumn->addWidget(sectionHeader(tr("Auto selected"), autoItems, autoCheckbox_, autoCount_));
    for (const auto& item : autoItems) addRow(autoColumn, item, 0, false);
    sections->addWidget(autoSection);

    const auto reviewItems = breakdown_.reviewItems(query_);
    if (!reviewItems.empty()) {
        reviewSection_ = new QWidget(content_);
        auto* reviewColumn = new QVBoxLayout(reviewSection_);
        reviewColumn->setContentsMargins(0, 0, 0, 0);
        reviewColumn->setSpacing(8);
        reviewColumn->addWidget(sectionHeader(tr("Needs review"), reviewItems, reviewCheckbox_, reviewCount_));
        auto* caption = new KitText(tr(kReviewCaption), styleFont(TextStyle::caption), tokens::inkMuted, content_);
        caption->setContentsMargins(0, 0, 0, 2);
        reviewColumn->addWidget(caption);
        for (const auto& group : breakdown_.reviewGroups(query_)) {
            auto* block = new QWidget(content_);
            auto* blockColumn = new QVBoxLayout(block);
            blockColumn->setContentsMargins(0, 0, 0, 0);
            blockColumn->setSpacing(0);
            blockColumn->addWidget(groupHeader(group));
            if (!collapsed_.contains(group.category)) {
                for (std::size_t index = 0; index < group.items.size(); ++index) {
                    addRow(blockColumn, group.items[index], 1, index + 1 == group.items.size());
                }
            }
            reviewColumn->addWidget(block);
        }
        sections->addWidget(reviewSection_);
    }
    sections->addStretch(1);
    column_->addWidget(content_);
}

}  // namespace vantry
