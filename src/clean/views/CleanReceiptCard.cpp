/*
 * Builds the whole receipt in one constructor pass, from top to bottom: the header, a box of
 * qualifying sentences, a box of leftovers and the row of buttons. The two boxes are made only
 * when they have lines to show, so their pointers stay null otherwise and the text getters check
 * for that. Nothing here changes the card afterwards, so another receipt needs another card.
 * qualifierTexts() and leftoverTexts() keep no lists: they read the words back from the child
 * widgets, which ties them to the widget types and object names set in the constructor.
 */
#include "clean/views/CleanReceiptCard.h"

#include "clean/CleanReceiptWording.h"
#include "clean/CleanReviewWording.h"
#include "clean/views/CleanViewSupport.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/CardSurface.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitText.h"
#include "ui/views/PillButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/PrimaryPillSurface.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantry {

namespace {

using namespace CleanReceiptWording;

// Returns a label without a parent. The caller has to add it to a layout, whose widget then
// becomes its owner.
KitText* paragraph(const QString& text, const FontSpec& font, const Color& color) {
    auto* label = new KitText(text, font, color);
    label->setWraps(true);
    return label;
}

// A box of lines on the card surface, a hairline between lines.
CardSurface* lineBox(int paddingX, int paddingY, int spacing) {
    auto* box = new CardSurface(12);
    auto* column = box->contentLayout();
    column->setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    column->setSpacing(spacing);
    return box;
}

}  // namespace

CleanReceiptCard::CleanReceiptCard(CleanReceipt receipt, std::vector<CleanComparison> comparisons,
                                   std::function<void()> backToReview, std::function<void()> lookAgain,
                                   std::vector<CleanFinding> remaining, QWidget* parent)
    : QWidget(parent) {
    setMaximumWidth(kMaximumWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    // Header: the mark, the headline and the comparisons.
    auto* header = new QVBoxLayout;
    header->setSpacing(12);
    // A stop wins over an empty result: a stopped clean that removed nothing shows the stop sign,
    // because this flag is false whenever wasStopped is true. Both cases share the amber colour.
    const bool nothing = !receipt.wasStopped && removedNothing(receipt);
    const char* symbol = receipt.wasStopped ? "stop.circle" : nothing ? "exclamationmark.circle" : "checkmark.circle";
    auto* mark = new SymbolGlyph(symbol, 36,
                                 receipt.wasStopped || nothing ? Color(tokens::amberText2) : Color(tokens::brand2));
    hideFromAccessibility(mark);
    header->addWidget(mark, 0, Qt::AlignLeft);
    // The namespace is written out because a bare headline would find this class's own member
    // function first.
    headline_ = paragraph(qs(CleanReceiptWording::headline(receipt)), tokens::display26, tokens::inkLabel);
    headline_->setTracking(-0.31);
    header->addWidget(headline_);
    for (const CleanComparison& comparison : comparisons) {
        header->addWidget(
            paragraph(qs(CleanReviewWording::comparisonSentence(comparison)), styleFont(TextStyle::callout), tokens::inkBody));
    }
    // The header's widgets have no parent until this call, which hands them to the card together
    // with the nested layout.
    column->addLayout(header);

    // Qualifiers.
    const auto lines = qualifiers(receipt);
    if (!lines.empty()) {
        // Spacing is 0 because each line brings its own 8 above and below. With the box's 6, the
        // first text starts 6 + 8 = 14 down, matching the 14 at the sides, and hairlines keep 8
        // clear on both sides.
        auto* box = lineBox(14, 6, 0);
        qualifiers_ = box;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (index > 0) box->contentLayout()->addWidget(new Hairline(tokens::hairline));
            auto* text = paragraph(qs(lines[index].text), tokens::text13, tokens::inkBody);
            text->setObjectName(QString::fromStdString(lines[index].id));
            text->setContentsMargins(0, 8, 0, 8);
            box->contentLayout()->addWidget(text);
        }
        column->addWidget(box);
    }

    // What is still here.
    if (!remaining.empty()) {
        auto* box = lineBox(14, 12, 12);
        leftovers_ = box;
        auto* heading = new CleanAccessibleGroup(QAccessible::StaticText);
        auto* headingRow = new QHBoxLayout(heading);
        headingRow->setContentsMargins(0, 0, 0, 0);
        headingRow->setSpacing(12);
        auto* title = new KitText(tr("Still on your computer"), tokens::monoBold11, tokens::inkMuted);
        title->setUppercase(true);
        title->setTracking(0.55);
        const QString total = qs(CleanReviewWording::size(remainingBytes(remaining)));
        headingRow->addWidget(title);
        headingRow->addStretch(1);
        headingRow->addWidget(new KitText(total, styleFont(TextStyle::callout).monospacedDigits(), tokens::inkBody));
        heading->setLabel(tr("%1, %2").arg(title->text(), total));
        box->contentLayout()->addWidget(heading);

        // The rows get a widget of their own with spacing 0, so the box's 12 falls once, between
        // heading and list, and not around the hairlines.
        auto* list = new QWidget;
        auto* listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, 0, 0);
        listColumn->setSpacing(0);
        const auto leftover = leftoverLines(remaining);
        for (std::size_t index = 0; index < leftover.size(); ++index) {
            if (index > 0) listColumn->addWidget(new Hairline(tokens::hairline));
            auto* line = new CleanAccessibleGroup(QAccessible::StaticText);
            // leftoverTexts() searches for this name. The heading above is the same type but has
            // no name, which keeps it out of that list.
            line->setObjectName(QStringLiteral("leftover"));
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 8, 0, 8);
            row->setSpacing(12);
            auto* name = new KitText(qs(leftover[index].name), tokens::text13, tokens::inkLabel);
            name->setElideMode(Qt::ElideMiddle);
            row->addWidget(name, 1);
            // The row already puts 12 between name and size, and a spacer adds to that: 12 + (8 -
            // 12) leaves 8.
            row->addSpacing(8 - 12);
            auto* size = new KitText(qs(leftover[index].size), styleFont(TextStyle::callout).monospacedDigits(),
                                     tokens::inkBody);
            row->addWidget(size);
            // Both values go into one arg() call, which fills the places in a single pass. With
            // two chained calls, a file name containing "%2" would itself be filled in.
            line->setLabel(tr("%1, %2").arg(name->text(), size->text()));
            listColumn->addWidget(line);
        }
        box->contentLayout()->addWidget(list);
        column->addWidget(box);
    }

    // The ways on, with room for the pill's glow and shadow.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    // Only the sides and the bottom get the extra room; the top margin stays 0.
    const QMargins glow = PrimaryPillSurface::outset().toMargins();
    actions->setContentsMargins(glow.left(), 0, glow.right(), glow.bottom());
    const QString lookHelp = tr("Runs a fresh look. Looking never removes anything.");
    // Exactly one button is the filled pill with the default shortcut: the way back when a
    // callback for it was given, else "Look Again". back_ stays null in the second case.
    if (backToReview) {
        auto* back = new PrimaryPillButton(tr("See What's Left"), PrimaryPillStyle::Size::hero, tokens::brand2,
                                           tokens::white, std::nullopt, false, std::move(backToReview));
        back->setToolTip(tr("Goes back to the list, without looking around again."));
        new DefaultActionShortcut(back, true);
        back_ = back;
        actions->addWidget(back);
        // The callback is captured by value, since the parameter is gone once the constructor
        // returns. An empty one makes the click do nothing.
        auto* again = new PillButton(tr("Look Again"), PillButton::Weight::outlined, Color(tokens::brand2), false,
                                     [lookAgain] {
                                         if (lookAgain) lookAgain();
                                     });
        again->setToolTip(lookHelp);
        again_ = again;
        actions->addWidget(again);
    } else {
        auto* again = new PrimaryPillButton(tr("Look Again"), PrimaryPillStyle::Size::hero, tokens::brand2,
                                            tokens::white, std::nullopt, false, std::move(lookAgain));
        again->setToolTip(lookHelp);
        new DefaultActionShortcut(again, true);
        again_ = again;
        actions->addWidget(again);
    }
    actions->addStretch(1);
    column->addLayout(actions);
}

// No object name is needed for this search, because the labels placed in this box are all
// qualifiers.
QStringList CleanReceiptCard::qualifierTexts() const {
    QStringList texts;
    if (!qualifiers_) return texts;
    for (const KitText* text : qualifiers_->findChildren<KitText*>()) texts << text->text();
    return texts;
}

// Each entry is the row's spoken label, name and size together, and not the name alone.
QStringList CleanReceiptCard::leftoverTexts() const {
    QStringList texts;
    if (!leftovers_) return texts;
    for (const auto* line : leftovers_->findChildren<CleanAccessibleGroup*>(QStringLiteral("leftover"))) {
        texts << line->accessibleLabel();
    }
    return texts;
}

}  // namespace vantry
