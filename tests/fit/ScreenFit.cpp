#include "fit/ScreenFit.h"

#include "gallery/ScreenCatalog.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace vantry::fit {

namespace {

QString quoted(const QString& text) {
    return '"' + (text.size() > 80 ? text.left(77) + QStringLiteral("...") : text) + '"';
}

QString nameOf(const QWidget* widget) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) name += '#' + widget->objectName();
    return name;
}

// Where the widget's text lies, in its parent's coordinates: the part of
// its box its text takes (a short text in a wide box leaves the rest free).
QRect textBox(const QWidget* widget) {
    const QRect box = widget->geometry();
    const QSize wanted = widget->sizeHint();
    Qt::Alignment alignment = Qt::AlignLeft;
    if (const auto* text = qobject_cast<const KitText*>(widget)) {
        if (text->hasHeightForWidth()) return box;
        alignment = text->alignment();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap()) return box;
        alignment = label->alignment();
    } else {
        return box;
    }
    const int width = std::min(box.width(), std::max(wanted.width(), 0));
    int left = box.left();
    if (alignment & Qt::AlignHCenter) left += (box.width() - width) / 2;
    if (alignment & Qt::AlignRight) left += box.width() - width;
    return {left, box.top(), width, box.height()};
}

int textLineHeight(const QWidget* widget) {
    if (const auto* text = qobject_cast<const KitText*>(widget)) return QFontMetrics(text->drawnFont()).height();
    return widget->fontMetrics().height();
}

bool paints(const QWidget* widget) {
    return widget->isVisible() && !widget->isWindow() && widget->width() > 0 && widget->height() > 0;
}

void walk(QWidget* widget, QStringList& found) {
    const QString text = textOf(widget);
    if (!text.isEmpty() && paints(widget)) {
        // A wrapped label needs the height its width gives it.
        const bool wraps = widget->hasHeightForWidth();
        if (wraps && widget->heightForWidth(widget->width()) > widget->height() + 1)
            found << QStringLiteral("%1 %2 needs %3 px of height and has %4")
                         .arg(nameOf(widget), quoted(text))
                         .arg(widget->heightForWidth(widget->width()))
                         .arg(widget->height());
        // Siblings after it are painted over it.
        if (QWidget* parent = widget->parentWidget()) {
            const QRect box = textBox(widget);
            const QObjectList& siblings = parent->children();
            const qsizetype at = siblings.indexOf(widget);
            for (qsizetype index = at + 1; index < siblings.size(); ++index) {
                auto* sibling = qobject_cast<QWidget*>(siblings[index]);
                if (!sibling || !paints(sibling)) continue;
                // A text beside a text is judged on its own; a layer that
                // lets the pointer through only tints what is under it.
                if (sibling->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
                // A badge on a corner leaves the line readable; a sibling
                // across the whole height of a line hides its letters.
                const QRect over = box.intersected(sibling->geometry());
                if (over.width() > 2 && over.height() >= std::min(box.height(), textLineHeight(widget)) - 1)
                    found << QStringLiteral("%1 %2 lies under %3 (%4x%5 px)")
                                 .arg(nameOf(widget), quoted(text), nameOf(sibling))
                                 .arg(over.width())
                                 .arg(over.height());
            }
        }
    }
    for (QObject* child : widget->children()) {
        if (auto* inner = qobject_cast<QWidget*>(child); inner && !inner->isWindow() && inner->isVisible())
            walk(inner, found);
    }
}

}  // namespace

std::unique_ptr<QWidget> shownScreen(const Screen& screen, ColorScheme scheme, int width) {
    std::unique_ptr<QWidget> page(ScreenCatalog::build(screen, scheme));
    width = std::clamp(width, page->minimumWidth(), page->maximumWidth());
    int height = std::max(page->height(), page->minimumSizeHint().height());
    if (page->hasHeightForWidth()) height = std::max(height, page->heightForWidth(width));
    if (QLayout* layout = page->layout(); layout && layout->hasHeightForWidth())
        height = std::max(height, layout->totalHeightForWidth(width));
    page->resize(width, height);
    page->show();
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    return page;
}

QStringList misfitsOfEveryScreen(ColorScheme scheme, int width, double textScale) {
    const EnvironmentOverrides before = KitEnvironment::shared().appOverrides();
    KitEnvironment::shared().setAppOverrides(EnvironmentOverrides{.textScale = textScale});
    QStringList faults;
    for (const Screen& screen : ScreenCatalog::screens()) {
        const std::unique_ptr<QWidget> page = shownScreen(screen, scheme, width);
        for (const QString& fault : misfitsOf(page.get())) faults << screen.name + ": " + fault;
    }
    KitEnvironment::shared().setAppOverrides(before);
    return faults;
}

QString textOf(const QWidget* widget) {
    if (const auto* text = qobject_cast<const KitText*>(widget)) return text->shownText();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

QStringList misfitsOf(QWidget* root) {
    TextFit::clearMisfits();
    root->grab();
    QStringList found;
    for (const TextMisfit& misfit : TextFit::misfits()) {
        if (!misfit.isFault()) continue;
        if (misfit.kind == TextMisfit::Kind::elided && misfit.roomToSpare)
            found << QStringLiteral("%1 %2 was cut to %3 beside room to show it whole")
                         .arg(misfit.where, quoted(misfit.text), quoted(misfit.shown));
        else if (misfit.kind == TextMisfit::Kind::elided)
            found << QStringLiteral("%1 %2 was cut to %3 where no cut is declared")
                         .arg(misfit.where, quoted(misfit.text), quoted(misfit.shown));
        else
            found << QStringLiteral("%1 %2 is taller than its box").arg(misfit.where, quoted(misfit.text));
    }
    walk(root, found);
    found.removeDuplicates();
    return found;
}

}  // namespace vantry::fit
