#include "docket/views/DocketText.h"

#include "docket/views/DocketFont.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

std::vector<std::pair<int, int>> docketEmphasisRanges(const QString& text,
                                                      const std::optional<std::vector<std::string>>& words) {
    std::vector<std::pair<int, int>> ranges;
    if (!words) {
        if (!text.isEmpty()) ranges.emplace_back(0, static_cast<int>(text.size()));
        return ranges;
    }
    for (const auto& word : *words) {
        const QString needle = QString::fromStdString(word);
        if (needle.isEmpty()) continue;
        qsizetype from = 0;
        while (from < text.size()) {
            const qsizetype found = text.indexOf(needle, from, Qt::CaseSensitive);
            if (found < 0) break;
            ranges.emplace_back(static_cast<int>(found), static_cast<int>(needle.size()));
            from = found + needle.size();
        }
    }
    return ranges;
}

namespace {

QList<QTextLayout::FormatRange> formats(const DocketTextSetting& setting, qsizetype length,
                                        const std::optional<QColor>& emphasisColor) {
    QList<QTextLayout::FormatRange> list;
    for (const auto& [start, size] : setting.emphasis) {
        if (start >= length) continue;
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = static_cast<int>(std::min<qsizetype>(size, length - start));
        range.format.setFont(setting.emphasisFont);
        if (emphasisColor) range.format.setForeground(*emphasisColor);
        list.append(range);
    }
    return list;
}

// The text as laid out: cut to one line with an ellipsis when asked.
QString shown(const DocketTextSetting& setting, double width) {
    if (!setting.oneLine) return setting.text;
    const QFont& widest = setting.emphasis.empty() ? setting.font : setting.emphasisFont;
    return TextFit::line(setting.text, widest, std::max(width, 1.0), TextCut::tail, nullptr);
}

// Lays the text out from the top at `width`; answers the height.
double layOut(QTextLayout& layout, const DocketTextSetting& setting, double width) {
    QTextOption option;
    option.setWrapMode(setting.oneLine ? QTextOption::NoWrap : QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setFont(setting.font);
    layout.beginLayout();
    double y = 0;
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(width, 1.0));
        if (lines > 0) y += setting.lineSpacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++lines;
        if (setting.oneLine) break;
    }
    layout.endLayout();
    return y;
}

// Sets the setting's text into `layout` at `width`; answers its height.
double setInto(QTextLayout& layout, const DocketTextSetting& setting, double width,
               const std::optional<QColor>& emphasisColor) {
    layout.setText(shown(setting, width));
    layout.setFormats(formats(setting, layout.text().size(), emphasisColor));
    return layOut(layout, setting, width);
}

void drawLaidOut(QPainter& painter, const QTextLayout& layout, QPointF at, const QColor& color) {
    painter.save();
    painter.setPen(color);
    layout.draw(&painter, at);
    painter.restore();
}

}  // namespace

double DocketTextSetting::height(double width) const {
    if (text.isEmpty()) return 0;
    QTextLayout layout;
    return setInto(layout, *this, width, std::nullopt);
}

void DocketLaidOutText::layOutAgain(const DocketTextSetting& setting, double width,
                                    const std::optional<QColor>& emphasisColor) {
    height_ = setting.text.isEmpty() ? 0 : setInto(layout_, setting, width, emphasisColor);
    setting_ = setting;
    width_ = width;
    emphasisColor_ = emphasisColor;
    ++layouts_;
}

double DocketLaidOutText::height(const DocketTextSetting& setting, double width) {
    if (!setting_ || width_ != width || *setting_ != setting) layOutAgain(setting, width, emphasisColor_);
    return height_;
}

void DocketLaidOutText::paint(QPainter& painter, const DocketTextSetting& setting, const QRectF& box,
                              const QColor& color, const std::optional<QColor>& emphasisColor) {
    if (setting.text.isEmpty()) return;
    if (!setting_ || width_ != box.width() || *setting_ != setting || emphasisColor_ != emphasisColor) {
        layOutAgain(setting, box.width(), emphasisColor);
    }
    drawLaidOut(painter, layout_, box.topLeft(), color);
}

double DocketTextSetting::naturalWidth() const {
    QTextLayout layout(text);
    layout.setFormats(formats(*this, text.size(), std::nullopt));
    layout.setFont(font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double width = 0;
    if (line.isValid()) {
        line.setNumColumns(static_cast<int>(text.size()));
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

void DocketTextSetting::paint(QPainter& painter, const QRectF& box, const QColor& color,
                              const std::optional<QColor>& emphasisColor) const {
    if (text.isEmpty()) return;
    QTextLayout layout;
    setInto(layout, *this, box.width(), emphasisColor);
    drawLaidOut(painter, layout, box.topLeft(), color);
}

DocketTextSetting docketLedeSetting(const DocketSentences& sentences, const ViewEnvironment& environment) {
    DocketTextSetting setting;
    setting.text = QString::fromStdString(sentences.lede);
    setting.font = DocketFont::font(DocketFont::lede, environment);
    setting.emphasisFont = DocketFont::font(DocketFont::ledeEmphasis, environment);
    setting.emphasis = docketEmphasisRanges(setting.text, sentences.ledeEmphasis);
    setting.lineSpacing = 4;
    return setting;
}

DocketTextSetting docketNoteSetting(const DocketSentences& sentences, const ViewEnvironment& environment) {
    DocketTextSetting setting;
    setting.text = QString::fromStdString(sentences.note);
    setting.font =
        DocketFont::font(sentences.warns ? DocketFont::noteWarning : DocketFont::note, environment);
    setting.emphasisFont = setting.font;
    setting.lineSpacing = 2.5;
    return setting;
}

double docketLedeWidth(double textWidth) {
    return std::max(textWidth - 16, 1.0);
}

DocketTextReservation DocketTextProbe::measure(const std::vector<DocketSentences>& sentences, double width,
                                               const ViewEnvironment& environment) {
    // Heights measured at another width, or at another text size, never survive.
    if (measuredAt_ != width || textScale_ != environment.textScale) {
        measuredAt_ = width;
        textScale_ = environment.textScale;
        ledeHeights_.clear();
        noteHeights_.clear();
    }
    DocketTextReservation reservation;
    for (const auto& entry : sentences) {
        const std::string ledeKey = docketLedeKey(entry);
        auto lede = ledeHeights_.find(ledeKey);
        if (lede == ledeHeights_.end()) {
            const double height = docketLedeSetting(entry, environment).height(docketLedeWidth(width));
            lede = ledeHeights_.emplace(ledeKey, height).first;
        }
        const std::string noteKey = docketNoteKey(entry);
        auto note = noteHeights_.find(noteKey);
        if (note == noteHeights_.end()) {
            const double height = docketNoteSetting(entry, environment).height(std::max(width, 1.0));
            note = noteHeights_.emplace(noteKey, height).first;
        }
        reservation.lede = std::max(reservation.lede, lede->second);
        reservation.note = std::max(reservation.note, note->second);
    }
    return reservation;
}

DocketParagraph::DocketParagraph(Maker make, Color color, std::optional<Color> emphasisColor, QWidget* parent)
    : QWidget(parent), make_(std::move(make)), color_(color), emphasisColor_(emphasisColor) {
    hideFromAccessibility(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DocketParagraph::setMaker(Maker make) {
    make_ = std::move(make);
    updateGeometry();
    update();
}

void DocketParagraph::setColors(Color color, std::optional<Color> emphasisColor) {
    color_ = color;
    emphasisColor_ = emphasisColor;
    update();
}

DocketTextSetting DocketParagraph::setting() const {
    return make_ ? make_(KitEnvironment::of(this)) : DocketTextSetting{};
}

QSize DocketParagraph::sizeHint() const {
    const DocketTextSetting made = setting();
    const double width = std::ceil(made.naturalWidth());
    return {static_cast<int>(width), static_cast<int>(std::ceil(made.height(std::max(width, 1.0))))};
}

int DocketParagraph::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(setting().height(width)));
}

void DocketParagraph::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QColor> emphasis =
        emphasisColor_ ? std::optional<QColor>(qcolor(*emphasisColor_, environment)) : std::nullopt;
    setting().paint(painter, QRectF(rect()), qcolor(color_, environment), emphasis);
}

}  // namespace vantry
