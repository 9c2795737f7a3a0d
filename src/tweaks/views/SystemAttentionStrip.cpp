#include "tweaks/views/SystemAttentionStrip.h"

#include "base/CountWording.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/KitText.h"
#include "ui/views/PlainToolTip.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

SystemAttentionRow::SystemAttentionRow(const SystemFinding& finding, QWidget* parent)
    : QAbstractButton(parent), finding_(finding) {
    setToolTip(viewText(finding.evidence));
    PlainToolTip::install(this);
    setAccessibleName(viewText(finding.summary));
    setAccessibleDescription(viewText(finding.evidence));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* group = new KitText(viewText(systemGroupLabel(finding.group)),
                              styleFont(TextStyle::caption, FontWeight::semibold), tokens::inkMuted);
    auto* summary = new KitText(viewText(finding.summary), styleFont(TextStyle::callout), tokens::inkLabel);
    auto* chevron = new SymbolGlyph("chevron.right", 8, tokens::inkMuted);
    for (QWidget* part : std::initializer_list<QWidget*>{group, summary, chevron}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    row->addWidget(group, 0, Qt::AlignVCenter);
    row->addWidget(summary, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
}

QSize SystemAttentionRow::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(); }

void SystemAttentionRow::paintEvent(QPaintEvent*) {}

SystemAttentionStrip::SystemAttentionStrip(std::vector<SystemFinding> findings,
                                           std::function<void(SystemGroup)> onSelect, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (findings.empty()) {
        hide();
        return;
    }
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new SymbolGlyph("exclamationmark.triangle.fill", 13, tokens::amberText), 0, Qt::AlignVCenter);
    const std::string heading = formatCountMessage(
        "{count, plural, one {# thing needs attention} other {# things need attention}}",
        static_cast<std::int64_t>(findings.size()));
    header_ = new KitText(viewText(heading), styleFont(TextStyle::headline), tokens::inkLabel);
    head->addWidget(header_, 0, Qt::AlignVCenter);
    head->addStretch(1);
    column->addLayout(head);
    for (const SystemFinding& finding : findings) {
        auto* row = new SystemAttentionRow(finding);
        connect(row, &QAbstractButton::clicked, this, [onSelect, group = finding.group] {
            if (onSelect) onSelect(group);
        });
        rows_.push_back(row);
        column->addWidget(row);
    }
}

}  // namespace vantry
