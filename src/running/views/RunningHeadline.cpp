#include "running/views/RunningHeadline.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace vantry {

RunningHeadline::RunningHeadline() {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void RunningHeadline::setRuns(QString lead, QString tail) {
    // The same words ask for no layout again.
    if (lead == lead_ && tail == tail_) return;
    lead_ = std::move(lead);
    tail_ = std::move(tail);
    setText(tail_.isEmpty() ? lead_ : lead_ + QLatin1Char(' ') + tail_);
    restyle();
}

void RunningHeadline::layOut(QTextDocument& document, qreal width) const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    document.setDocumentMargin(0);
    document.setDefaultFont(font());
    document.setTextWidth(width);
    QTextCursor cursor(&document);
    QTextCharFormat lead;
    lead.setForeground(qcolor(tokens::inkLabel, environment));
    cursor.insertText(lead_, lead);
    if (tail_.isEmpty()) return;
    QTextCharFormat tail;
    tail.setForeground(qcolor(tokens::inkLabel.at(0.38), environment));
    cursor.insertText(QLatin1Char(' ') + tail_, tail);
}

int RunningHeadline::heightForWidth(int width) const {
    QTextDocument document;
    const QMargins margins = contentsMargins();
    layOut(document, std::max(0, width - margins.left() - margins.right()));
    return static_cast<int>(std::ceil(document.size().height())) + margins.top() + margins.bottom();
}

QSize RunningHeadline::sizeHint() const {
    QTextDocument document;
    layOut(document, -1);
    const QMargins margins = contentsMargins();
    const QSizeF size = document.size();
    return {static_cast<int>(std::ceil(size.width())) + margins.left() + margins.right(),
            static_cast<int>(std::ceil(size.height())) + margins.top() + margins.bottom()};
}

QSize RunningHeadline::minimumSizeHint() const {
    // As narrow as its longest word, as tall as its lines are there.
    QTextDocument document;
    layOut(document, 0);
    const int width = static_cast<int>(std::ceil(document.idealWidth()));
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), heightForWidth(width + margins.left() + margins.right())};
}

void RunningHeadline::paintEvent(QPaintEvent*) {
    if (KitEnvironment::of(this).colorScheme != scheme_) restyle();
    QTextDocument document;
    const QRect box = contentsRect();
    layOut(document, box.width());
    QPainter painter(this);
    painter.translate(box.topLeft());
    document.drawContents(&painter, QRectF(QPointF(0, 0), box.size()));
}

void RunningHeadline::restyle() {
    const ViewEnvironment environment = KitEnvironment::of(this);
    scheme_ = environment.colorScheme;
    QFont font = KitText::fontFor(FontSpec{24, FontWeight::semibold}, environment);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.384);
    setFont(font);  // a new font lays the label out again
    update();
}

}  // namespace vantry
