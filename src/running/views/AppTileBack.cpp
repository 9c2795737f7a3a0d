#include "running/views/AppTileBack.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "running/AppTileBackFit.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"
#include "ui/views/ViewText.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

void run(const std::function<void()>& action) {
    if (action) action();
}

int nameHeight(const AppTileLayout& layout) {
    if (layout.banner) return 32;
    switch (layout.size) {
        case AppTileSize::doubleSize: return 40;
        case AppTileSize::single: return 34;
        case AppTileSize::half: return 24;
    }
    return 24;
}

// A square button showing one violet symbol, the whole square taking the press.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(std::string symbol, double glyph, double side, QWidget* parent)
        : QAbstractButton(parent), symbol_(std::move(symbol)), glyph_(glyph), side_(side) {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override {
        const int side = static_cast<int>(std::ceil(side_));
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box((width() - glyph_) / 2, (height() - glyph_) / 2, glyph_, glyph_);
        SymbolImage::paint(painter, box, symbol_, toQColor(KitEnvironment::of(this).color(tokens::violet)));
    }

private:
    std::string symbol_;
    double glyph_;
    double side_;
};

}  // namespace

TileBackPill::TileBackPill(const QString& label, bool prominent, bool compact, QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent), compact_(compact) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TileBackPill::setSymbolOnly(std::optional<std::string> symbol) {
    if (symbol == symbol_) return;
    symbol_ = std::move(symbol);
    setToolTip(symbol_ ? text() : QString());
    updateGeometry();
    update();
}

QSize TileBackPill::labelledSizeHint() const {
    const QFont font = KitText::fontFor(FontSpec{compact_ ? 11.0 : 11.5, FontWeight::medium}, KitEnvironment::of(this));
    const double advance = QFontMetricsF(font).horizontalAdvance(text());
    const double inset = compact_ ? 9 : 13;
    return {static_cast<int>(std::ceil(advance + 2 * inset)), compact_ ? 22 : 26};
}

QSize TileBackPill::sizeHint() const {
    const QSize labelled = labelledSizeHint();
    return symbol_ ? QSize(labelled.height(), labelled.height()) : labelled;
}

void TileBackPill::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const QColor fill = toQColor(environment.color(prominent_ ? tokens::violet : tokens::inkLabel.at(0.07)));
    painter.fillPath(ContinuousShape::roundedRect(box, box.height() / 2), isDown() ? fill.darker(110) : fill);
    const QColor ink = prominent_ ? QColor(Qt::white) : toQColor(environment.color(tokens::inkLabel));
    if (symbol_) {
        const double side = compact_ ? 10 : 12;
        SymbolImage::paint(painter, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
                           *symbol_, ink);
        return;
    }
    painter.setFont(KitText::fontFor(FontSpec{compact_ ? 11.0 : 11.5, FontWeight::medium}, environment));
    painter.setPen(ink);
    TextFit::drawLine(painter, box, Qt::AlignCenter, text(), TextCut::none, this);
}

AppTileBackMenu::AppTileBackMenu(const QString& name, bool compact, QMenu* commands, QWidget* parent)
    : QToolButton(parent), compact_(compact) {
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    if (commands) {
        commands->setParent(this, commands->windowFlags());
        setMenu(commands);
    }
    setToolTip(tr("More actions"));
    setAccessibleName(tr("More actions for %1").arg(name));
    setFixedSize(sizeHint());
}

QSize AppTileBackMenu::sizeHint() const { return compact_ ? QSize(20, 20) : QSize(22, 22); }

void AppTileBackMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double glyph = compact_ ? 12 : 14;
    SymbolImage::paint(painter, QRectF((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph), "ellipsis",
                       toQColor(KitEnvironment::of(this).color(tokens::violet)));
}

AppTileBack::AppTileBack(AppTile tile, AppTileLayout layout, bool showsMenu, Actions actions, QMenu* commands,
                         QWidget* parent)
    : QWidget(parent), tile_(std::move(tile)), layout_(layout), actions_(std::move(actions)) {
    if (!showsMenu && commands) commands->deleteLater();
    if (isCompact()) {
        buildCompact(showsMenu, commands);
    } else {
        buildRegular(showsMenu, commands);
    }
}

HoldToConfirmButton* AppTileBack::makeQuit(bool prominent) {
    // Quitting is held to confirm: a stray click never closes an app.
    auto* quit = new HoldToConfirmButton(tr("Quit"), std::nullopt, prominent ? Color(tokens::violet) : Color(tokens::inkLabel.at(0.07)),
                                         prominent ? Color(Rgba{1, 1, 1, 1}) : Color(tokens::inkLabel),
                                         PrimaryPillStyle::Size::row, [this] { run(actions_.quit); }, this);
    quit_ = quit;
    return quit;
}

QAbstractButton* AppTileBack::makeDetails() {
    const bool half = isCompact();
    details_ = new SymbolButton("info.circle", half ? 13 : 15, half ? 20 : 22, this);
    const QString label = tr("More about %1").arg(viewText(tile_.app.name));
    details_->setToolTip(label);
    details_->setAccessibleName(label);
    connect(details_, &QAbstractButton::clicked, this, [this] { run(actions_.details); });
    return details_;
}

void AppTileBack::buildRegular(bool showsMenu, QMenu* commands) {
    const bool isDouble = tile_.size == AppTileSize::doubleSize;
    name_ = new KitText(viewText(tile_.app.name), AppTileFace::nameFont(layout_), tokens::inkLabel, this);
    // Names of one family share their start ("Session …"): the middle goes, so two tiles never read the same.
    name_->setCut(TextCut::middle);
    if (isDouble && !layout_.banner) name_->setTracking(-0.112);
    name_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (showsMenu) menu_ = new AppTileBackMenu(viewText(tile_.app.name), false, commands, this);

    if (tile_.payoff) {
        payoff_ = new KitText(viewText(tile_.payoff->onBack),
                              isDouble ? FontSpec{15, FontWeight::semibold} : FontSpec{12, FontWeight::medium},
                              tokens::amberText2, this);
        payoff_->setWraps(true);
        payoff_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else if (tile_.second) {
        const FontSpec valueFont = tile_.second->isJudgement
                                       ? FontSpec{15, FontWeight::semibold}.monospacedDigits()
                                       : FontSpec{15, FontWeight::regular, FontDesign::monospaced}.monospacedDigits();
        value_ = new KitText(viewText(tile_.second->value), valueFont, tokens::inkLabel, this);
        readingCaption_ = new KitText(viewText(tile_.second->caption), FontSpec{11}, tokens::inkMuted, this);
        readingCaption_->setCut(TextCut::tail);
    }
    if (tile_.note) {
        note_ = new KitText(viewText(*tile_.note), FontSpec{11}, tokens::inkMuted, this);
        note_->setCut(TextCut::tail);
    }

    const bool paused = tile_.isPaused();
    if (paused) {
        resume_ = new TileBackPill(tr("Resume"), true, false, this);
        connect(resume_, &QAbstractButton::clicked, this, [this] { run(actions_.resume); });
    }
    // Whose process: an app with nothing the user may end shows no Quit.
    if (!tile_.app.quittable.empty()) makeQuit(tile_.isRunningWithoutYou());
    makeDetails();
}

void AppTileBack::buildCompact(bool showsMenu, QMenu* commands) {
    const bool paused = tile_.isPaused();
    const QString caption = paused ? tr("Paused, and still holding %1").arg(viewText(tile_.value))
                                   : viewText(tile_.second ? tile_.second->caption : tile_.lead.caption);
    caption_ = new KitText(caption, FontSpec{10.5}, tokens::inkMuted, this);
    caption_->setWraps(true);
    caption_->setCut(TextCut::tail);
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (paused) {
        resume_ = new TileBackPill(tr("Resume"), true, true, this);
        connect(resume_, &QAbstractButton::clicked, this, [this] { run(actions_.resume); });
    } else if (!tile_.app.quittable.empty()) {
        makeQuit(false)->setFixedHeight(22);
    }
    makeDetails();
    if (showsMenu) menu_ = new AppTileBackMenu(viewText(tile_.app.name), true, commands, this);
}

void AppTileBack::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

bool AppTileBack::event(QEvent* event) {
    // A part asked for another size (a pill teaching its hold, a new text size): placed again.
    if (event->type() == QEvent::LayoutRequest) arrange();
    return QWidget::event(event);
}

void AppTileBack::arrange() {
    if (arranging_ || width() <= 0 || height() <= 0) return;
    arranging_ = true;
    if (isCompact()) {
        arrangeCompact();
    } else {
        arrangeRegular();
    }
    arranging_ = false;
}

namespace {

QRect aligned(const Rect& box) { return QRectF(box.x, box.y, box.width, box.height).toAlignedRect(); }

qreal lineHeight(const KitText* text) { return QFontMetricsF(text->drawnFont()).height(); }

// Shows a one-line or wrapped text in its place with the lines it was given, or hides it.
void place(KitText* text, const Rect& box, int lines, int natural) {
    if (!text) return;
    text->setVisible(lines > 0);
    if (lines <= 0) return;
    if (text->hasHeightForWidth()) {
        text->setMaximumLines(lines < natural ? lines : 0);
    }
    text->setGeometry(aligned(box));
}

}  // namespace

void AppTileBack::arrangeRegular() {
    const bool isDouble = tile_.size == AppTileSize::doubleSize;
    AppTileBackFit::Regular back;
    back.width = width();
    back.height = height();
    back.nameHeight = nameHeight(layout_);
    back.nameInset = AppTileFace::headerInset(layout_);
    back.menuSide = menu_ ? menu_->width() : 0;
    if (resume_) back.pills.push_back(resume_->labelledSizeHint().width());
    if (quit_) back.pills.push_back(quit_->labelledSizeHint().width());
    back.pillFills = tile_.size == AppTileSize::single && !resume_ && quit_;
    back.detailsSide = details_->width();
    int payoffLines = 0;
    if (payoff_) {
        payoffLines = TextFit::wrappedLineCount(payoff_->shownText(), payoff_->drawnFont(), back.width);
        back.blocks.push_back({isDouble ? 9.0 : 7.0, lineHeight(payoff_), payoffLines});
    } else if (value_) {
        back.blocks.push_back({isDouble ? 9.0 : 10.0, lineHeight(value_), 1});
        back.blocks.push_back({1, lineHeight(readingCaption_), 1});
    }
    if (note_) back.blocks.push_back({isDouble ? 6.0 : 5.0, lineHeight(note_), 1});

    const AppTileBackFit::Placed placed = AppTileBackFit::regular(back);
    name_->setGeometry(aligned(placed.name));
    if (menu_) menu_->move(aligned(placed.menu).topLeft());
    std::size_t block = 0;
    if (payoff_) {
        place(payoff_, placed.blocks[block], placed.lines[block], payoffLines);
        ++block;
    } else if (value_) {
        place(value_, placed.blocks[block], placed.lines[block], 1);
        place(readingCaption_, placed.blocks[block + 1], placed.lines[block + 1], 1);
        block += 2;
    }
    if (note_) place(note_, placed.blocks[block], placed.lines[block], 1);
    std::size_t pill = 0;
    if (resume_) resume_->setGeometry(aligned(placed.pills[pill++]));
    if (quit_) quit_->setGeometry(aligned(placed.pills[pill]));
    details_->move(aligned(placed.details).topLeft());
}

void AppTileBack::arrangeCompact() {
    AppTileBackFit::Compact back;
    back.width = width();
    back.height = height();
    back.inset = AppTileFace::headerInset(layout_);
    back.menuSide = menu_ ? menu_->width() : 0;
    if (resume_) back.pillWidth = resume_->labelledSizeHint().width();
    if (quit_) back.pillWidth = quit_->labelledSizeHint().width();
    back.detailsSide = details_->width();
    back.captionLineHeight = lineHeight(caption_);
    const double middle = back.width - back.inset - (menu_ ? back.menuSide + back.menuGap : 0);
    back.captionLines = TextFit::wrappedLineCount(caption_->shownText(), caption_->drawnFont(), std::max(1.0, middle));

    const AppTileBackFit::Placed placed = AppTileBackFit::compact(back);
    if (menu_) menu_->move(aligned(placed.menu).topLeft());
    place(caption_, placed.blocks[0], placed.lines[0], back.captionLines);
    // Where the word has no room beside the icon, the pill shows its symbol.
    if (resume_) {
        resume_->setSymbolOnly(placed.symbolPills ? std::optional<std::string>("play.fill") : std::nullopt);
        resume_->setGeometry(aligned(placed.pills[0]));
    }
    if (quit_) {
        quit_->setSymbolOnly(placed.symbolPills ? std::optional<std::string>("xmark") : std::nullopt);
        quit_->setGeometry(aligned(placed.pills[0]));
    }
    details_->move(aligned(placed.details).topLeft());
}

}  // namespace vantry
