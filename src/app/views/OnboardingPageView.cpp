#include "app/views/OnboardingPageView.h"

#include "app/PermissionCatalog.h"
#include "app/views/OnboardingMarkView.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SettingsPaneIllustration.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WrappedText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

QString text(const std::string& english) { return OnboardingPageView::tr(english.c_str()); }
QString text(const char* english) { return OnboardingPageView::tr(english); }
QString qs(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// The green check over a mark's bottom-right corner: a "surface-card" disc
// of 38 holding a "green-solid" disc with a check cut in "surface-card".
class CheckBadge final : public QWidget {
public:
    CheckBadge(QWidget* parent) : QWidget(parent) {
        setFixedSize(38, 38);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        const QColor card = qcolor(tokens::surfaceCard, environment);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(card);
        painter.drawEllipse(QRectF(rect()));
        const QRectF disc = QRectF(rect()).adjusted(4, 4, -4, -4);
        painter.setBrush(qcolor(tokens::greenSolid, environment));
        painter.drawEllipse(disc);
        QPen pen(card, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF c = disc.center();
        const double r = disc.width() / 2;
        QPainterPath check(QPointF(c.x() - r * 0.42, c.y() + r * 0.02));
        check.lineTo(c.x() - r * 0.1, c.y() + r * 0.34);
        check.lineTo(c.x() + r * 0.44, c.y() - r * 0.3);
        painter.drawPath(check);
    }
};

// A permission that is already on: its mark with the check, and its title.
// One element: "<title> is already on."
class AlreadyOnCard final : public QWidget, public AccessibleControl {
public:
    explicit AlreadyOnCard(const PermissionDescriptor& descriptor) : title_(qs(descriptor.title)) {
        AccessibleControl::installFactory();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 34, 0, 34);
        column->setSpacing(12);
        OnboardingMark mark = OnboardingMark::symbol(std::string(descriptor.symbol));
        if (descriptor.id == PermissionID::fullDiskAccess) mark = OnboardingMark::fileIcon("/");
        if (descriptor.id == PermissionID::notifications || descriptor.id == PermissionID::privilegedHelper) {
            mark = OnboardingMark::appIcon();
        }
        auto* holder = new QWidget;
        holder->setFixedSize(104 + 2 + 19, 104 + 2 + 19);
        auto* markView = new OnboardingMarkView(mark, 104, holder);
        markView->move(0, 0);
        auto* badge = new CheckBadge(holder);
        // Centred on the mark's bottom-right corner, 2 right and 2 down.
        badge->move(104 + 2 - 19, 104 + 2 - 19);
        // The mark stays centred; the badge reaches past its corner.
        auto* centred = new QHBoxLayout;
        centred->addStretch(1);
        centred->addSpacing(19 + 2);
        centred->addWidget(holder);
        centred->addStretch(1);
        column->addLayout(centred);
        auto* name = new KitText(title_, styleFont(TextStyle::title3, FontWeight::semibold), tokens::inkLabel);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        column->addWidget(name);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return OnboardingPageView::tr("%1 is already on.").arg(title_); }

private:
    QString title_;
};

// One summary row: symbol, title, then the state; a step left out here says
// why under its title. One element: the title, valued "On", "Not set up" or
// "Not needed here" (and why).
class SummaryRow final : public QWidget, public AccessibleControl {
public:
    explicit SummaryRow(const OnboardingSummary::Row& row)
        : title_(text(row.title)),
          state_(text(row.leftOutBecause ? OnboardingTexts::kRowLeftOut
                                         : row.isOn ? OnboardingTexts::kRowOn : OnboardingTexts::kRowOff)),
          because_(row.leftOutBecause ? text(*row.leftOutBecause) : QString()) {
        AccessibleControl::installFactory();
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(16, 11, 16, 11);
        line->setSpacing(12);
        auto* symbol = new SymbolGlyph(row.symbol, pixelSize(TextStyle::callout), tokens::inkBody);
        symbol->setBoxWidth(20);
        line->addWidget(symbol, 0, because_.isEmpty() ? Qt::Alignment() : Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new KitText(title_, styleFont(TextStyle::body), tokens::inkLabel));
        if (!because_.isEmpty()) texts->addWidget(wrappedText(because_, styleFont(TextStyle::callout), tokens::inkMuted));
        line->addLayout(texts, 1);
        line->addSpacing(8);
        const Qt::Alignment stateAlignment = because_.isEmpty() ? Qt::Alignment() : Qt::AlignTop;
        if (!row.leftOutBecause) {
            line->addWidget(new SymbolGlyph(row.isOn ? "checkmark.circle.fill" : "circle", pixelSize(TextStyle::callout),
                                            row.isOn ? tokens::greenChipInk : tokens::inkMuted));
        }
        line->addWidget(new KitText(state_, styleFont(TextStyle::body), row.isOn ? tokens::inkBody : tokens::inkMuted), 0,
                        stateAlignment);
    }
    QString shown() const { return title_ + QStringLiteral(": ") + state_; }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return title_; }
    QString accessibleValue() const override {
        return because_.isEmpty() ? state_ : state_ + QStringLiteral(". ") + because_;
    }

private:
    QString title_;
    QString state_;
    QString because_;
};

// The rows' card: "surface-well", radius 14.
class RowsCard final : public QWidget {
public:
    RowsCard() { setAttribute(Qt::WA_NoSystemBackground); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), 14), qcolor(tokens::surfaceWell, KitEnvironment::of(this)));
    }
};

}  // namespace

OnboardingPageView::OnboardingPageView(OnboardingPage page, OnboardingFacts facts, QWidget* parent,
                                       std::vector<OnboardingPage> pages)
    : QWidget(parent), page_(std::move(page)), pages_(std::move(pages)), facts_(std::move(facts)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    build();
}

void OnboardingPageView::setFacts(OnboardingFacts facts) {
    if (facts.permissions == facts_.permissions) return;
    facts_ = std::move(facts);
    build();
}

void OnboardingPageView::build() {
    ChildSwap::clear(column_);  // nested rows too
    title_ = body_ = footnote_ = nullptr;
    alreadyOn_ = depiction_ = symbolTile_ = rows_ = nullptr;
    switch (page_.kind) {
        case OnboardingPage::Kind::message: buildMessage(); break;
        case OnboardingPage::Kind::permission: buildPermission(); break;
        case OnboardingPage::Kind::ready: buildReady(); break;
    }
    // Widgets added to a page on screen would show only on a later turn, and
    // the stage measures the page right after this: show them now.
    if (isVisible())
        for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
}

void OnboardingPageView::buildMessage() {
    column_->setSpacing(20);
    auto* mark = new OnboardingMarkView(page_.message.mark, kMessageMarkSide);
    hideFromAccessibility(mark);
    column_->addWidget(mark, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    title_ = new KitText(text(page_.message.title), FontSpec{30, FontWeight::semibold}, tokens::inkLabel);
    title_->setTracking(-0.6);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    texts->addWidget(title_);
    body_ = wrappedText(text(page_.message.body), styleFont(TextStyle::title3), tokens::inkBody);
    body_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // At most 360 wide, centred, every line shown.
    body_->setFixedWidth(360);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(body_);
    centred->addStretch(1);
    texts->addLayout(centred);
    column_->addLayout(texts);
}

QWidget* OnboardingPageView::header(const QString& title, const QString& body) {
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(9);
    title_ = wrappedText(title, styleFont(TextStyle::largeTitle, FontWeight::semibold), tokens::inkLabel, -0.5);
    stack->addWidget(title_);
    if (!body.isEmpty()) {
        body_ = wrappedText(body, styleFont(TextStyle::title3), tokens::inkBody);
        stack->addWidget(body_);
    }
    return holder;
}

void OnboardingPageView::buildPermission() {
    column_->setSpacing(26);
    const PermissionID id = page_.permission;
    const PermissionDescriptor& descriptor = PermissionDescriptor::forID(id);
    const bool on = facts_.status(id) == PermissionStatus::granted;
    column_->addWidget(header(text(OnboardingTexts::permissionTitle(id)),
                              text(on ? std::string(OnboardingTexts::kAlreadyOn) : OnboardingTexts::permissionBody(id))));
    if (on) {
        alreadyOn_ = new AlreadyOnCard(descriptor);
        column_->addWidget(alreadyOn_);
    } else if (auto pane = onboardingDepiction(id)) {
        for (auto* entry : {&pane->title, &pane->blurb}) *entry = text(*entry).toStdString();
        for (auto& entry : pane->sidebar) entry = text(entry).toStdString();
        depiction_ = new SettingsPaneIllustration(*pane);
        column_->addWidget(depiction_, 0, Qt::AlignHCenter);
    } else {
        auto* holder = new QWidget;
        auto* padded = new QVBoxLayout(holder);
        padded->setContentsMargins(0, 34, 0, 34);
        padded->addWidget(new OnboardingMarkView(OnboardingMark::symbol(std::string(descriptor.symbol)), 104), 0,
                          Qt::AlignHCenter);
        hideFromAccessibility(holder);
        symbolTile_ = holder;
        column_->addWidget(holder);
    }
    column_->addStretch(1);
}

void OnboardingPageView::buildReady() {
    column_->setSpacing(26);
    column_->addWidget(header(text(OnboardingTexts::kReadyTitle), QString()));
    // A step that cannot happen here is summed up with why, never left blank.
    const OnboardingSummary summary = OnboardingSummary::make(pages_, facts_, OnboardingPage::leftOutOf(pages_));
    if (!summary.rows.empty()) {
        auto* block = new QVBoxLayout;
        block->setSpacing(8);
        auto* caption = new KitText(text(OnboardingTexts::kSummaryCaption),
                                    styleFont(TextStyle::subheadline, FontWeight::semibold), tokens::inkMuted);
        caption->setTracking(0.4);
        caption->setUppercase(true);
        block->addWidget(caption);
        auto* card = new RowsCard;
        auto* list = new QVBoxLayout(card);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        bool first = true;
        for (const auto& row : summary.rows) {
            if (!first) list->addWidget(new Hairline);
            first = false;
            list->addWidget(new SummaryRow(row));
        }
        rows_ = card;
        block->addWidget(card);
        if (summary.skippedAny()) {
            footnote_ = wrappedText(text(OnboardingTexts::kSkippedFootnote), styleFont(TextStyle::callout), tokens::inkMuted);
            block->addWidget(footnote_);
        }
        column_->addLayout(block);
    }
    column_->addStretch(1);
}

QStringList OnboardingPageView::summaryRows() const {
    QStringList shown;
    if (!rows_) return shown;
    for (auto* child : rows_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* row = dynamic_cast<SummaryRow*>(child)) shown << row->shown();
    }
    return shown;
}

int OnboardingPageView::summarySeparators() const {
    return rows_ ? static_cast<int>(rows_->findChildren<Hairline*>(Qt::FindDirectChildrenOnly).size()) : 0;
}

}  // namespace vantry
