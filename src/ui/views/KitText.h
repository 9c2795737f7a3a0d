#pragma once

#include "ui/Color.h"
#include "ui/TextStyle.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/TextFit.h"

#include <QFont>
#include <QWidget>

namespace vantry {

// A line or a paragraph of plain text in one of the kit's fonts and ink,
// drawn by hand so it follows the environment (scheme, text size). One line
// shrinks down to `minimumScale` of its size to fit; it is cut with an
// ellipsis only where its caller declares a cut (`setElideMode`), else it
// asks for its whole width. A paragraph wraps at word boundaries and asks
// its container for the height its width gives it, up to its line limit.
// Upper case is applied to the text as shown (a translation is upper-cased,
// not its key).
// Read by assistive technology as static text unless hidden.
class KitText : public QWidget, public AccessibleControl, public FittedText {
    Q_OBJECT
public:
    KitText(const QString& text, const FontSpec& font, const Color& color, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // The text as drawn (upper-cased when asked).
    QString shownText() const override;

    void setFontSpec(const FontSpec& font);
    void setColor(const Color& color);
    void setTracking(double pixels);
    void setUppercase(bool uppercase);
    void setMinimumScale(double scale);
    void setWraps(bool wraps);
    // A paragraph of at most `lines` lines (0: as many as it needs), its
    // last one cut as `setCut` declares when text remains.
    void setMaximumLines(int lines);
    int maximumLines() const { return maximumLines_; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const override { return alignment_; }
    // Where one line that does not fit may lose its text: declared by the
    // caller where the page says the text is cut (none by default).
    void setElideMode(Qt::TextElideMode mode);
    void setCut(TextCut cut);
    TextCut cut() const { return cut_; }

    // The font at the current text size and, for one line, after shrinking
    // to the width the text has now.
    QFont drawnFont() const override;

    // The kit font of a font description at the environment's text size.
    static QFont fontFor(const FontSpec& font, const ViewEnvironment& environment);
    // `font` made smaller until `text` fits `width`, but not below `minimumScale`
    // of its size.
    static QFont fitted(const QFont& font, const QString& text, qreal width, double minimumScale);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wraps_; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont baseFont() const;

    QString text_;
    FontSpec font_;
    Color color_;
    double tracking_ = 0;
    bool uppercase_ = false;
    double minimumScale_ = 1;
    bool wraps_ = false;
    int maximumLines_ = 0;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    TextCut cut_ = TextCut::none;
};

}  // namespace vantry
