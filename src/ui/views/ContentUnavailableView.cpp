/*
 * Lays out a centred column of symbol, title, description and optional action, and swaps such
 * columns in and out above a page's content. The constructor builds a view once, with no way to
 * change its texts here, so a page that needs another message makes a new view and passes it to
 * replaceOver. That function retires the old view and decides whether the change fades.
 */
#include "ui/views/ContentUnavailableView.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/SymbolImage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

namespace vantry {

namespace {

// Draws the symbol at a fixed size, looking up its colour on each paint so that it follows the
// current environment.
class SymbolMark : public QWidget {
public:
    explicit SymbolMark(std::string symbol) : symbol_(std::move(symbol)) {
        setFixedSize(ContentUnavailableView::kSymbolSize, ContentUnavailableView::kSymbolSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(painter, QRectF(rect()), symbol_, qcolor(Color(tokens::inkMuted), KitEnvironment::of(this)));
    }

private:
    std::string symbol_;
};

}  // namespace

ContentUnavailableView::ContentUnavailableView(const std::string& symbol, const QString& title,
                                               const QString& description, QWidget* action, QWidget* parent)
    : QWidget(parent),
      symbol_(symbol),
      title_(new KitText(title, FontSpec{17, FontWeight::semibold}, tokens::inkLabel)),
      description_(new KitText(description, FontSpec{13}, tokens::inkBody)),
      action_(action) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    auto* mark = new SymbolMark(symbol);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    // Comes on top of the column's own spacing, so the symbol stands 12 above the title.
    column->addSpacing(4);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    description_->setWraps(true);
    description_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description_->setMaximumWidth(420);
    description_->setVisible(!description.isEmpty());
    // Centred by the stretches either side, not by an alignment: an aligned
    // item is given its one-line height, and the sentence needs its lines.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // The weight of 100 against 1 on each side gives the text nearly all the width until it
    // reaches its maximum. In a view 800 wide, 752 remain inside the margins: the text takes 420
    // and each side 166.
    centred->addWidget(description_, 100);
    centred->addStretch(1);
    column->addLayout(centred);
    if (action_) {
        column->addSpacing(8);
        column->addWidget(action_, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

// `next` must be a different view from `shown`, because the one shown is removed and deleted.
void ContentUnavailableView::replaceOver(QStackedLayout* overlay, ContentUnavailableView*& shown,
                                         ContentUnavailableView* next) {
    ContentUnavailableView* old = std::exchange(shown, next);
    // True when exactly one of the two is null, meaning a view appears over bare content or leaves
    // it bare. One view replacing another gives false.
    const bool fades = (old == nullptr) != (next == nullptr);
    if (old) {
        // Guarded pointers, because this can run after the call has returned, when the page may
        // already have destroyed the layout or the view.
        auto retire = [overlay = QPointer<QStackedLayout>(overlay), old = QPointer<ContentUnavailableView>(old)] {
            if (!old) return;
            if (overlay) overlay->removeWidget(old);
            old->deleteLater();
        };
        if (fades) {
            MotionTransition::remove(old, Transition::fade(), MotionTransaction::current(), retire);
        } else {
            old->hide();
            retire();
        }
    }
    if (!next) return;
    // The layout takes the new view as a child of its widget; it has to be in the layout before it
    // can be made current.
    overlay->addWidget(next);
    overlay->setCurrentWidget(next);
    if (fades) MotionTransition::insert(next, Transition::fade());
}

}  // namespace vantry
