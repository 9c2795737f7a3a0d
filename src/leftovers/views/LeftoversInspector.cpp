#include "leftovers/views/LeftoversInspector.h"

#include "apps/views/AppIconImage.h"
#include "apps/views/RememberedAppIcon.h"
#include "base/CountWording.h"
#include "files/UserFilesInside.h"
#include "files/views/CleanInsideList.h"
#include "files/views/FinderPathBar.h"
#include "ui/DesignTokens.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitScrollBar.h"
#include "ui/views/KitText.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/PillButton.h"
#include "ui/views/RowActionIcons.h"
#include "ui/views/RowPlate.h"
#include "ui/views/RowsCard.h"
#include "ui/views/SheetCloseButton.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"
#include "ui/views/ViewText.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <unicode/calendar.h>

#include <memory>

namespace vantry {

namespace {

std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string parentDisplayPath(const std::string& path, const std::string& home) {
    const auto slash = path.rfind('/');
    std::string parent = slash == std::string::npos ? std::string() : (slash == 0 ? "/" : path.substr(0, slash));
    if (!home.empty() && (parent == home || parent.starts_with(home + "/"))) parent = "~" + parent.substr(home.size());
    return parent;
}

LeftoverFolderRow::LeftoverFolderRow(std::string path, const std::string& home, std::function<void()> reveal, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    row->addWidget(new AppIconImage(path, 22), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    const QString name = viewText(displayableName(lastComponent(path)));
    const QString parentPath = viewText(displayableName(parentDisplayPath(path, home)));
    auto* nameText = new KitText(name, FontSpec{13}, tokens::inkLabel);
    nameText->setElideMode(Qt::ElideMiddle);
    auto* where = new KitText(parentPath, FontSpec{13}, tokens::inkMuted);
    where->setElideMode(Qt::ElideLeft);
    texts->addWidget(nameText);
    texts->addWidget(where);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    std::vector<RowAction> actions{{"reveal", tr("Show in Files"), "folder",
                                    tr("Show this in Files, where you can see it in place."), false, std::move(reveal)}};
    offerReveal(actions.front());
    actions_ = new RowActionIcons(std::move(actions), false, name);
    row->addWidget(actions_, 0, Qt::AlignVCenter);
    setAccessibleName(tr("%1, in %2").arg(name, parentPath));
}

bool LeftoverFolderRow::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        hovering_ = event->type() == QEvent::HoverEnter;
        actions_->setHovering(hovering_);
        update();
    }
    return QWidget::event(event);
}

void LeftoverFolderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    RowPlate::paint(painter, QRectF(rect()), hovering_, false, KitEnvironment::of(this));
}

LeftoversInspectorPanel::LeftoversInspectorPanel(LeftoverItem item, std::optional<std::vector<CleanInsideEntry>> inside,
                                                 int unreachable, Date now, DisposalPreference disposal,
                                                 const std::string& home, Actions actions, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), actions_(std::move(actions)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* scroll = new QScrollArea;
    useKitScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 16);
    column->setSpacing(16);

    // The header: icon, whose it is and why, close.
    const auto* attributed = item_.verdict.attributed();
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new RememberedAppIcon(attributed ? attributed->owner.ledgerKey : std::nullopt, 38,
                                            item_.isInContainers() ? "folder" : "shippingbox"),
                      0, Qt::AlignTop);
    auto* headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(2);
    title_ = new KitText(viewText(displayableName(item_.title())), FontSpec{15, FontWeight::semibold},
                         tokens::inkLabel);
    title_->setWraps(true);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    auto* detail = detail_ = new KitText(U_SUCCESS(status) ? viewText(LeftoversWording::detailLine(item_, now, *calendar)) : QString(),
                               FontSpec{13}, tokens::inkBody);
    detail->setWraps(true);
    headerTexts->addWidget(title_);
    headerTexts->addWidget(detail);
    if (const auto proof = LeftoversWording::proofLine(item_)) {
        proof_ = new KitText(viewText(*proof), FontSpec{12}, tokens::inkMuted);
        proof_->setWraps(true);
        headerTexts->addWidget(proof_);
    }
    header->addLayout(headerTexts, 1);
    auto* close = makeSheetCloseButton([this] {
        if (actions_.close) actions_.close();
    });
    close->setAccessibleName(tr("Close"));
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    // The folders.
    auto* folders = new QVBoxLayout;
    folders->setSpacing(4);
    folders->addWidget(new KitText(QString::fromStdString(formatCountMessage(
                                       tr("{count, plural, one {# folder} other {# folders}}").toStdString(),
                                       static_cast<std::int64_t>(item_.paths.size()))),
                                   FontSpec{13}, tokens::inkMuted));
    auto* card = new RowsCard(18, 4);
    for (const auto& path : item_.paths) {
        auto* row = new LeftoverFolderRow(path, home, [this, path] {
            if (actions_.revealFolder) actions_.revealFolder(path);
        });
        card->addRow(row);
        folderRows_.push_back(row);
    }
    folders->addWidget(card);
    column->addLayout(folders);

    // What the folders hold.
    auto* contents = new QVBoxLayout;
    contents->setSpacing(8);
    contents->addWidget(new KitText(tr("What's inside"), FontSpec{13}, tokens::inkMuted));
    if (item_.sizeBytes == 0) {
        contentsLine_ = new KitText(tr("Nothing. The folders are here, and there is nothing in them."), FontSpec{13},
                                    tokens::inkBody);
        contentsLine_->setWraps(true);
        contents->addWidget(contentsLine_);
    } else if (!inside) {
        auto* looking = new QHBoxLayout;
        looking->setSpacing(8);
        looking->addStretch();
        looking->addWidget(new Spinner(Spinner::Size::small));
        contentsLine_ = new KitText(tr("Looking inside…"), FontSpec{13}, tokens::inkMuted);
        looking->addWidget(contentsLine_);
        looking->addStretch();
        contents->addLayout(looking);
    } else {
        insideList_ = new CleanInsideList(*inside, unreachable, Binding<bool>::to(showingAll_));
        contents->addWidget(insideList_);
    }
    // What the look read of the folders, judged as the Clean look judges a
    // folder (UserFilesInside): one reading, whether or not the list is in.
    if (item_.userFiles > 0) {
        auto* note = new QWidget;
        auto* noteRow = new QHBoxLayout(note);
        noteRow->setContentsMargins(8, 8, 8, 8);
        noteRow->setSpacing(8);
        noteRow->addWidget(new SymbolGlyph("exclamationmark.triangle", 12, tokens::amberText2), 0, Qt::AlignTop);
        warning_ = new KitText(
            QString::fromStdString(formatCountMessage(tr(UserFilesInside::kSentence).toStdString(), item_.userFiles)),
            FontSpec{13}, tokens::inkLabel);
        warning_->setWraps(true);
        noteRow->addWidget(warning_, 1);
        note->setAutoFillBackground(true);
        QPalette palette = note->palette();
        palette.setColor(QPalette::Window, toQColor(KitEnvironment::of(this).color(tokens::amber.at(0.12))));
        note->setPalette(palette);
        contents->addWidget(note);
    }
    column->addLayout(contents);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // The action bar.
    auto* bar = new QVBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    bar->setSpacing(8);
    // A button that does not fit beside its neighbour takes a line of its own
    // rather than losing its label.
    auto* pillsHolder = new QWidget;
    auto* pills = new ChipFlow(8, 8, pillsHolder);
    pills->setContentsMargins(0, 0, 0, 0);
    auto* reveal = new PillButton(tr("Show in Files"), PillButton::Weight::outlined, tokens::brand2, false, [this] {
        if (actions_.reveal) actions_.reveal(item_);
    });
    // Where nothing can show it, the reason takes a line of its own under the
    // buttons: beside the name it needs more than the narrowest inspector.
    const std::optional<QString> revealBlocked = revealUnavailable();
    offerReveal(*reveal);
    if (revealBlocked) reveal->setText(tr("Show in Files"));
    pills->addWidget(reveal);
    pills->addWidget(new PillButton(tr(LeftoversWording::keepForever), PillButton::Weight::outlined, tokens::brand2, false,
                                    [this] {
                                        if (actions_.keep) actions_.keep(item_);
                                    }));
    bar->addWidget(pillsHolder);
    if (revealBlocked) {
        auto* why = new KitText(*revealBlocked + tr(", so Files can't show it."), FontSpec{12}, tokens::inkMuted);
        why->setWraps(true);
        bar->addWidget(why);
    }
    const bool trash = disposal == DisposalPreference::trash;
    dispose_ = new HoldToConfirmButton(trash ? tr("Move to Trash") : tr("Delete for good"), trash ? "trash" : "trash.slash",
                                       tokens::brand2, Color(Rgba::hex(0xFFFFFF)), PrimaryPillStyle::Size::bar, [this] {
                                           if (actions_.dispose) actions_.dispose(item_);
                                       });
    dispose_->setNamesGesture(true);
    dispose_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);  // as wide as the bar offers
    bar->addWidget(dispose_);
    outer->addLayout(bar);

    auto* pathBar = new FinderPathBar(item_.paths.empty() ? std::string() : item_.paths.front());
    auto* pathHolder = new QHBoxLayout;
    pathHolder->setContentsMargins(12, 0, 12, 12);
    pathHolder->addWidget(pathBar);
    outer->addLayout(pathHolder);
}

}  // namespace vantry
