#include "running/views/AppTileBack.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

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
    SymbolButton(std::string symbol, double glyph, double side, QWidget* parent = nullptr)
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
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize TileBackPill::sizeHint() const {
    const QFont font = KitText::fontFor(FontSpec{compact_ ? 11.0 : 11.5, FontWeight::medium}, KitEnvironment::of(this));
    const double advance = QFontMetricsF(font).horizontalAdvance(text());
    const double inset = compact_ ? 9 : 13;
    return {static_cast<int>(std::ceil(advance + 2 * inset)), compact_ ? 22 : 26};
}

void TileBackPill::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const QColor fill = toQColor(environment.color(prominent_ ? tokens::violet : tokens::inkLabel.at(0.07)));
    painter.fillPath(ContinuousShape::roundedRect(box, box.height() / 2), isDown() ? fill.darker(110) : fill);
    painter.setFont(KitText::fontFor(FontSpec{compact_ ? 11.0 : 11.5, FontWeight::medium}, environment));
    painter.setPen(prominent_ ? QColor(Qt::white) : toQColor(environment.color(tokens::inkLabel)));
    painter.drawText(box, Qt::AlignCenter, text());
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
                                         PrimaryPillStyle::Size::row, [this] { run(actions_.quit); });
    quit_ = quit;
    return quit;
}

QAbstractButton* AppTileBack::makeDetails() {
    const bool half = isCompact();
    details_ = new SymbolButton("info.circle", half ? 13 : 15, half ? 20 : 22);
    const QString label = tr("More about %1").arg(viewText(tile_.app.name));
    details_->setToolTip(label);
    details_->setAccessibleName(label);
    connect(details_, &QAbstractButton::clicked, this, [this] { run(actions_.details); });
    return details_;
}

void AppTileBack::buildRegular(bool showsMenu, QMenu* commands) {
    const bool isDouble = tile_.size == AppTileSize::doubleSize;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(AppTileFace::headerInset(layout_), 0, 0, 0);
    nameRow->setSpacing(0);
    name_ = new KitText(viewText(tile_.app.name), AppTileFace::nameFont(layout_), tokens::inkLabel);
    // Names of one family share their start ("Session …"): the middle goes, so two tiles never read the same.
    name_->setCut(TextCut::middle);
    if (isDouble && !layout_.banner) name_->setTracking(-0.112);
    name_->setMinimumHeight(nameHeight(layout_));
    name_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    nameRow->addWidget(name_, 1, Qt::AlignTop);
    if (showsMenu) {
        menu_ = new AppTileBackMenu(viewText(tile_.app.name), false, commands);
        nameRow->addSpacing(2);
        nameRow->addWidget(menu_, 0, Qt::AlignTop);
    }
    column->addLayout(nameRow);

    if (tile_.payoff) {
        payoff_ = new KitText(viewText(tile_.payoff->onBack),
                              isDouble ? FontSpec{15, FontWeight::semibold} : FontSpec{12, FontWeight::medium},
                              tokens::amberText2);
        payoff_->setWraps(true);
        column->addSpacing(isDouble ? 9 : 7);
        column->addWidget(payoff_);
    } else if (tile_.second) {
        const FontSpec valueFont = tile_.second->isJudgement
                                       ? FontSpec{15, FontWeight::semibold}.monospacedDigits()
                                       : FontSpec{15, FontWeight::regular, FontDesign::monospaced}.monospacedDigits();
        auto* reading = new QVBoxLayout;
        reading->setContentsMargins(0, 0, 0, 0);
        reading->setSpacing(1);
        reading->addWidget(new KitText(viewText(tile_.second->value), valueFont, tokens::inkLabel));
        auto* caption = new KitText(viewText(tile_.second->caption), FontSpec{11}, tokens::inkMuted);
        caption->setCut(TextCut::tail);
        reading->addWidget(caption);
        column->addSpacing(isDouble ? 9 : 10);
        column->addLayout(reading);
    }
    if (tile_.note) {
        column->addSpacing(isDouble ? 6 : 5);
        auto* note = new KitText(viewText(*tile_.note), FontSpec{11}, tokens::inkMuted);
        note->setCut(TextCut::tail);
        column->addWidget(note);
    }
    column->addStretch(1);
    column->addSpacing(6);

    auto* actionsRow = new QHBoxLayout;
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->setSpacing(6);
    const bool paused = tile_.isPaused();
    if (paused) {
        resume_ = new TileBackPill(tr("Resume"), true, false);
        connect(resume_, &QAbstractButton::clicked, this, [this] { run(actions_.resume); });
        actionsRow->addWidget(resume_);
    }
    // Whose process: an app with nothing the user may end shows no Quit.
    if (tile_.app.quittable.empty()) {
        actionsRow->addStretch(1);
    } else if (auto* quit = makeQuit(tile_.isRunningWithoutYou()); tile_.size == AppTileSize::single && !paused) {
        // The Quit pill takes the whole row beside the details button.
        quit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        actionsRow->addWidget(quit, 1);
    } else {
        actionsRow->addWidget(quit);
        actionsRow->addStretch(1);
    }
    actionsRow->addWidget(makeDetails());
    column->addLayout(actionsRow);
}

void AppTileBack::buildCompact(bool showsMenu, QMenu* commands) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(AppTileFace::headerInset(layout_), 0, 0, 0);
    outer->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, showsMenu ? 4 : 0, 0);
    column->setSpacing(4);
    column->addStretch(1);
    const bool paused = tile_.isPaused();
    const QString caption = paused ? tr("Paused, and still holding %1").arg(viewText(tile_.value))
                                   : viewText(tile_.second ? tile_.second->caption : tile_.lead.caption);
    // A half tile has room for one line over its pill.
    caption_ = new KitText(caption, FontSpec{10.5}, tokens::inkMuted);
    caption_->setCut(TextCut::tail);
    column->addWidget(caption_);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    if (paused) {
        resume_ = new TileBackPill(tr("Resume"), true, true);
        connect(resume_, &QAbstractButton::clicked, this, [this] { run(actions_.resume); });
        row->addWidget(resume_);
    } else if (!tile_.app.quittable.empty()) {
        makeQuit(false)->setFixedHeight(22);
        row->addWidget(quit_);
    }
    row->addStretch(1);
    row->addWidget(makeDetails());
    column->addLayout(row);
    column->addStretch(1);
    outer->addLayout(column, 1);
    if (showsMenu) {
        menu_ = new AppTileBackMenu(viewText(tile_.app.name), true, commands);
        outer->addWidget(menu_, 0, Qt::AlignTop);
    }
}

}  // namespace vantry
