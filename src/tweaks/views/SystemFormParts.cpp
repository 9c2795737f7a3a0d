#include "tweaks/views/SystemFormParts.h"

#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitText.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SettingsRowLabel.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

SystemFormSection::SystemFormSection(std::optional<QString> header, std::optional<QString> footer, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (header) {
        header_ = new KitText(*header, styleFont(TextStyle::caption, FontWeight::semibold), tokens::inkMuted);
        header_->setContentsMargins(12, 0, 12, 0);
        column->addWidget(header_);
    }
    card_ = new SettingsGroup;
    column->addWidget(card_);
    if (footer) {
        footer_ = wrappedText(*footer, styleFont(TextStyle::caption), tokens::inkMuted);
        footer_->setContentsMargins(12, 0, 12, 0);
        column->addWidget(footer_);
    }
}

void SystemFormSection::addRow(QWidget* row) {
    if (rows_++ > 0) card_->addRow(new Hairline);
    card_->addRow(row);
}

SystemNavigationRow::SystemNavigationRow(std::string icon, const QString& title, std::optional<QString> status,
                                         bool needsAttention, QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 14, 6);
    row->setSpacing(10);
    label_ = new SettingsRowLabel(std::move(icon), title, tokens::brand2, std::move(status), needsAttention);
    auto* chevron = new SymbolGlyph("chevron.right", 9, tokens::inkMuted);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_, 1);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
}

QSize SystemNavigationRow::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(); }

void SystemNavigationRow::paintEvent(QPaintEvent*) {}

void replaceWidgetInColumn(QVBoxLayout* column, QWidget* current, QWidget* next) {
    if (!current) {
        column->addWidget(next);
        return;
    }
    ChildSwap::replace(std::move(current), next);
}

QVBoxLayout* systemPageColumn(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new ClearScrollArea;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(20);
    column->setAlignment(Qt::AlignTop);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    return column;
}

}  // namespace vantry
