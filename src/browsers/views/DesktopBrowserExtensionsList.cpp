/*
 * Shows the extensions grouped by browser profile, with a selection shared through a binding. The
 * list listens to the browser state and builds its whole content anew: either headers, rows and
 * notes, or a page that names the scan phase. A row draws itself from texts and chips prepared in
 * its constructor and reports a press with its modifier keys; the list turns that into a new set
 * of ids, writes it to the binding and marks the rows. Selection goes by extension id, so it can
 * outlast a rebuild, which replaces the rows.
 */
#include "browsers/views/DesktopBrowserExtensionsList.h"

#include "browsers/BrowserWording.h"
#include "browsers/services/BrowserInventoryServicing.h"
#include "browsers/services/BrowserState.h"
#include "browsers/views/BrowserIconViews.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/SecondaryNoteText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TextFit.h"
#include "ui/views/ViewText.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

QString translatedWords(const std::string& sentence) { return QObject::tr(sentence.c_str()); }

// The tone serves twice: in full for the text and at 14 % for the ground behind it.
MiniChip* toneChip(const QString& content, ColorToken tone) {
    return new MiniChip(content, std::nullopt, tone, tone.at(0.14));
}

// The ignored width policy lets the layout make the label narrower than its text; otherwise the
// text's width would hold the column open and leave nothing to cut.
KitText* line(const QString& content, const FontSpec& font, const Color& color) {
    auto* label = new KitText(content, font, color);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One line, cut at its tail when the column is narrow.
    label->setCut(TextCut::tail);
    return label;
}

KitText* paragraph(const QString& content, const FontSpec& font, const Color& color) {
    auto* label = new KitText(content, font, color);
    label->setWraps(true);
    return label;
}

// Asks for its one line and never grows past it, so the words beside it
// keep their room; it wraps only in a column too narrow for that line.
class SnugParagraph : public KitText {
public:
    // Measured here too, so that the size hint has a width before the first show.
    SnugParagraph(const QString& content, const FontSpec& font, const Color& color) : KitText(content, font, color) {
        measure();
    }

    QSize sizeHint() const override { return {line_, KitText::sizeHint().height()}; }

protected:
    // The line is measured in the font of the page it is shown in.
    void showEvent(QShowEvent* event) override {
        measure();
        KitText::showEvent(event);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) measure();
        KitText::changeEvent(event);
    }

private:
    // Takes the width of the unwrapped text, then turns wrapping on and widens until the text fits
    // one line again. Wrapping has to be off for the first step, because the hint of a wrapping
    // label need not be the width of its line.
    void measure() {
        setWraps(false);
        line_ = KitText::sizeHint().width();
        setWraps(true);
        // The wrapping lays the line out a little wider than its advance.
        const int oneLine = heightForWidth(QWIDGETSIZE_MAX);
        // Widens by one pixel at a time and by 32 at most: a text measured at 80 that still wraps
        // at 81 but not at 82 ends at 82, and one that wraps even at 112 stays at 112.
        for (const int advance = line_; heightForWidth(line_) > oneLine && line_ < advance + 32;) ++line_;
        setMaximumWidth(line_);
    }

    int line_ = 0;
};

QHBoxLayout* rowLayout(QWidget* owner, int spacing, QMargins margins = {}) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout* columnLayout(QWidget* owner, int spacing, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// Puts icon, names and counts side by side above a profile's rows. The names take the stretch, so
// the counts keep their own width at the right edge.
QWidget* profileHeader(const DetectedBrowser& browser, const BrowserProfile& profile) {
    auto* header = new QWidget;
    auto* layout = rowLayout(header, 10, {8, 14, 12, 6});
    layout->addWidget(new BrowserIconView(browser.bundleID, 26), 0, Qt::AlignVCenter);

    auto* names = new QWidget;
    auto* column = columnLayout(names, 2);
    auto* top = new QWidget;
    auto* topLine = rowLayout(top, 6);
    topLine->addWidget(line(viewText(profile.displayName), styleFont(TextStyle::headline), tokens::inkLabel), 1);
    if (profile.isActive) topLine->addWidget(toneChip(QObject::tr("Active"), tokens::brand2));
    topLine->addStretch(0);
    column->addWidget(top);

    auto* detail = new QWidget;
    auto* detailLine = rowLayout(detail, 4);
    const FontSpec sub = styleFont(TextStyle::subheadline);
    // The browser's name and "Signed out" wrap in a narrow column; only the
    // address is cut, in its middle.
    detailLine->addWidget(new SnugParagraph(viewText(browser.name), sub, tokens::inkMuted));
    // Three cases: a known account shows its address, a Chromium browser without one shows "Signed
    // out", and another engine without one shows just the browser's name and makes no claim about
    // an account.
    if (profile.accountEmail) {
        detailLine->addWidget(new KitText(QStringLiteral("\u00b7"), sub, tokens::inkMuted));
        detailLine->addWidget(new SymbolGlyph("person.crop.circle.fill", sub.pixelSize, tokens::inkMuted));
        auto* email = line(viewText(*profile.accountEmail), sub, tokens::inkMuted);
        email->setElideMode(Qt::ElideMiddle);
        detailLine->addWidget(email, 1);
    } else if (browser.engine == BrowserEngine::chromium) {
        detailLine->addWidget(new SnugParagraph(QObject::tr("\u00b7 Signed out"), sub, tokens::inkMuted));
    }
    detailLine->addStretch(0);
    column->addWidget(detail);
    layout->addWidget(names, 1);

    auto* counts = new QWidget;
    auto* countColumn = columnLayout(counts, 1);
    auto* count = new KitText(translatedWords(BrowserWording::extensionCountText(profile)), styleFont(TextStyle::caption),
                              tokens::inkMuted);
    count->setAlignment(Qt::AlignRight);
    countColumn->addWidget(count, 0, Qt::AlignRight);
    if (profile.lastActiveAt) {
        auto* active = new KitText(QObject::tr("active %1").arg(viewText(BrowserWording::abbreviatedDate(*profile.lastActiveAt))),
                                   styleFont(TextStyle::footnote), tokens::inkMuted);
        countColumn->addWidget(active, 0, Qt::AlignRight);
    }
    layout->addWidget(counts, 0, Qt::AlignVCenter);
    return header;
}

// Uses the margins and icon size of the profile header, so both kinds of section line up.
QWidget* unreadableSection(const UnreadableBrowser& browser) {
    auto* section = new QWidget;
    auto* column = columnLayout(section, 6, {8, 14, 12, 6});
    auto* header = new QWidget;
    auto* headerLine = rowLayout(header, 10);
    headerLine->addWidget(new BrowserIconView(browser.bundleID, 26));
    headerLine->addWidget(line(viewText(browser.name), styleFont(TextStyle::headline), tokens::inkLabel), 1);
    column->addWidget(header);
    auto* note = paragraph(translatedWords(BrowserWording::unreadableNote()), styleFont(TextStyle::subheadline),
                           tokens::inkMuted);
    // The visible note names no browser and leans on the header above it; the accessible name is
    // made with the browser's name, for someone who meets the note alone.
    note->setAccessibleName(translatedWords(BrowserWording::unreadableAccessibleNote(browser.name)));
    // Level with the notes under the profiles' rows.
    auto* inset = new QWidget;
    columnLayout(inset, 0, {8, 0, 0, 0})->addWidget(note);
    column->addWidget(inset);
    return section;
}

}  // namespace

namespace {

// Used by the size hint and by painting alike, so the row's height and what is drawn in it change
// together. The text column starts at 16 + 30 + 12 = 58.
constexpr int kRowPaddingX = 16;
constexpr int kRowPaddingY = 8;
constexpr int kIconSide = 30;
constexpr int kGap = 12;
constexpr int kChipGap = 6;

QFont rowFont(const FontSpec& font, const QWidget* widget) { return KitText::fontFor(font, KitEnvironment::of(widget)); }

const FontSpec kNameFont = styleFont(TextStyle::headline);
const FontSpec kDetailFont{10, FontWeight::regular, FontDesign::monospaced};
const FontSpec kChipFont = styleFont(TextStyle::caption, FontWeight::medium);

// Both the layout sums in paintEvent and paintChip use this, which keeps the room set aside for a
// chip equal to what it takes up. A text 40.3 wide is rounded up to 41 and, with 8 on either side,
// gives 57.
double chipWidth(const QFontMetricsF& metrics, const QString& text) {
    return std::ceil(metrics.horizontalAdvance(text)) + 2 * MiniChip::kPaddingX;
}

// A chip as MiniChip draws it: the text on a capsule, padded 8 by 2.
double paintChip(QPainter& painter, double x, double centreY, const BrowserExtensionRow::Chip& chip,
                 const QFont& font, const ViewEnvironment& environment) {
    const QFontMetricsF metrics(font);
    const double width = chipWidth(metrics, chip.text);
    const double height = std::ceil(metrics.height()) + 2 * MiniChip::kPaddingY;
    // x is the left edge and centreY the middle, so a chip can sit level with taller text; the
    // width is returned for the caller to move on by.
    const QRectF box(x, centreY - height / 2, width, height);
    painter.fillPath(ContinuousShape::capsule(box), qcolor(Color(chip.bg), environment));
    painter.setFont(font);
    painter.setPen(qcolor(Color(chip.fg), environment));
    painter.drawText(box.adjusted(MiniChip::kPaddingX, 0, -MiniChip::kPaddingX, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     chip.text);
    return width;
}

}  // namespace

// Prepares what painting needs, as the extension itself is not kept: a row shows the values from
// when it was made. chips_ follow the name, state before source, while siteChip_ stands apart at
// the right edge.
BrowserExtensionRow::BrowserExtensionRow(const InstalledExtension& extension, QWidget* parent)
    : HoverHighlight(12, parent), id_(extension.id()), iconPath_(extension.iconPath), folder_(extension.folderPath), name_(viewText(extension.name)) {
    if (auto state = BrowserWording::stateChipText(extension)) {
        chips_.push_back({translatedWords(*state), tokens::inkMuted, tokens::surfaceFill});
    }
    if (auto source = BrowserWording::sourceChipText(extension.installSource)) {
        if (extension.installSource == ExtensionInstallSource::sideloaded) {
            chips_.push_back({translatedWords(*source), tokens::amberText2, tokens::amberText2.at(0.14)});
        } else {
            chips_.push_back({translatedWords(*source), tokens::inkMuted, tokens::surfaceFill});
        }
    }
    // Gives "v1.2" followed by the update date, or "v1.2" alone when no update time is known.
    detail_ = QStringLiteral("v") + viewText(extension.version);
    if (extension.updatedAt) {
        detail_ += QStringLiteral(" \u00b7 ") +
                   QObject::tr("Updated %1").arg(viewText(BrowserWording::abbreviatedDate(*extension.updatedAt)));
    }
    if (auto chip = BrowserWording::siteAccessChip(extension.hostPermissions)) {
        siteChip_ = chip->allSites ? Chip{translatedWords(chip->text), tokens::amberText2, tokens::amberText2.at(0.14)}
                                   : Chip{translatedWords(chip->text), tokens::inkMuted, tokens::surfaceFill};
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(name_);
}

// Lists the texts from left to right as painted, so the site chip comes last.
QStringList BrowserExtensionRow::chipTexts() const {
    QStringList texts;
    for (const auto& chip : chips_) texts << chip.text;
    if (siteChip_) texts << siteChip_->text;
    return texts;
}

// The height is the taller of the icon and the two text lines, plus padding: lines of 17 and 13
// with a gap of 2 make 32, more than the icon's 30, so the row is 32 + 16 = 48. The 120 is the
// width asked for the texts, which painting cuts to the room there is.
QSize BrowserExtensionRow::sizeHint() const {
    const QFontMetricsF name(rowFont(kNameFont, this));
    const QFontMetricsF detail(rowFont(kDetailFont, this));
    const double texts = std::ceil(name.height()) + 2 + std::ceil(detail.height());
    const int height = static_cast<int>(std::max<double>(kIconSide, texts)) + 2 * kRowPaddingY;
    return {2 * kRowPaddingX + kIconSide + kGap + 120, height};
}

// A minimum width of 0 lets the column get narrower than the hint.
QSize BrowserExtensionRow::minimumSizeHint() const { return {0, sizeHint().height()}; }

void BrowserExtensionRow::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

// A left press is accepted here and does not reach the base class; the list decides what the
// modifiers mean.
void BrowserExtensionRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return HoverHighlight::mousePressEvent(event);
    emit pressed(event->modifiers());
    event->accept();
}

void BrowserExtensionRow::paintEvent(QPaintEvent* event) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    // The block ends this painter before the base class paints, since Qt allows one active painter
    // on a widget at a time. The order also puts the plate under what the base draws, with icon
    // and texts on top.
    if (selected_) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF plate = QRectF(rect()).adjusted(8, 0, -8, 0);
        painter.fillPath(ContinuousShape::roundedRect(plate, 12), qcolor(Color(tokens::brand2.at(0.14)), environment));
    }
    HoverHighlight::paintEvent(event);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double centreY = height() / 2.0;
    ExtensionIconView::paintIcon(painter, QRectF(kRowPaddingX, centreY - kIconSide / 2.0, kIconSide, kIconSide),
                                 iconPath_, qcolor(tokens::inkMuted, environment), folder_);
    const QFont chipFont = rowFont(kChipFont, this);
    const QFontMetricsF chipMetrics(chipFont);
    // Moves in from the edge as space is taken: in a row 400 wide it starts at 384, and a site
    // chip of 70 brings it to 384 - 70 - 12 = 302. The name and the detail line are fitted up to
    // it.
    double right = width() - kRowPaddingX;
    if (siteChip_) {
        const double chip = chipWidth(chipMetrics, siteChip_->text);
        paintChip(painter, right - chip, centreY, *siteChip_, chipFont, environment);
        right -= chip + kGap;
    }
    const double left = kRowPaddingX + kIconSide + kGap;
    const QFont nameFont = rowFont(kNameFont, this);
    const QFont detailFont = rowFont(kDetailFont, this);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF detailMetrics(detailFont);
    const double nameHeight = std::ceil(nameMetrics.height());
    // Centres the two lines as one block, with the same gap of 2 as in the size hint.
    const double top = centreY - (nameHeight + 2 + std::ceil(detailMetrics.height())) / 2;

    // The chips are measured first and the name gets the rest: with left at 58, right at 302 and
    // one chip of 60, the chips take 66 and the name has 302 - 58 - 66 = 178. So the name is cut
    // and the chips are not; in a very narrow row its room stops at 0.
    double chipsWidth = 0;
    for (const auto& chip : chips_) chipsWidth += kChipGap + chipWidth(chipMetrics, chip.text);
    const double nameRoom = std::max(0.0, right - left - chipsWidth);
    const QString name = TextFit::line(name_, nameMetrics, nameRoom, TextCut::tail, this);
    painter.setFont(nameFont);
    painter.setPen(qcolor(tokens::inkLabel, environment));
    painter.drawText(QRectF(left, top, nameRoom, nameHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    // Goes by the fitted text, so the chips follow a short name closely. Rounding up could pass
    // the room by a fraction, hence the min.
    double x = left + std::min(nameRoom, std::ceil(nameMetrics.horizontalAdvance(name)));
    for (const auto& chip : chips_) {
        x += kChipGap;
        x += paintChip(painter, x, top + nameHeight / 2, chip, chipFont, environment);
    }
    painter.setFont(detailFont);
    painter.setPen(qcolor(tokens::inkMuted, environment));
    const double detailTop = top + nameHeight + 2;
    painter.drawText(QRectF(left, detailTop, std::max(0.0, right - left), std::ceil(detailMetrics.height())),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     TextFit::line(detail_, detailMetrics, std::max(0.0, right - left), TextCut::tail, this));
}

// The state is kept by reference and has to outlive the list. The first rebuild comes last because
// it puts its content into scroll_.
DesktopBrowserExtensionsList::DesktopBrowserExtensionsList(BrowserState& state,
                                                           Binding<std::set<std::string>> selection,
                                                           BrowserAccessBanner accessBanner, QWidget* parent)
    : QWidget(parent), state_(state), selection_(std::move(selection)), accessBanner_(std::move(accessBanner)) {
    auto* layout = columnLayout(this, 0);
    scroll_ = new ClearScrollArea;
    layout->addWidget(scroll_);
    // The inventory setters signal one at a time, so a single scan can lead here up to three
    // times.
    connect(&state_, &BrowserState::inventoryChanged, this, &DesktopBrowserExtensionsList::rebuild);
    // The list stays through a rescan; only an empty state names the phase.
    connect(&state_, &BrowserState::scanChanged, this, [this] {
        // With a list on screen, a scan signal rebuilds only when the kind of phase differs from
        // the one it was built for. An empty page is rebuilt on each scan signal.
        if (!showsList_ || builtPhase_ != static_cast<int>(state_.scanPhase().kind)) rebuild();
    });
    rebuild();
}

// rows_ and banner_ are emptied before the content is replaced, so they don't go on naming widgets
// of the old page. showsList_ and builtPhase_ record what the new page was built for, which the
// scan handler compares. New rows have not been marked yet, hence the refresh at the end.
void DesktopBrowserExtensionsList::rebuild() {
    rows_.clear();
    banner_ = nullptr;
    // Unreadable browsers are enough for a list: a scan that found nothing else still shows their
    // sections.
    showsList_ = !state_.detected().empty() || !state_.unreadable().empty();
    builtPhase_ = static_cast<int>(state_.scanPhase().kind);
    scroll_->replaceContent(showsList_ ? buildList() : buildEmpty());
    refreshSelection();
}

QWidget* DesktopBrowserExtensionsList::buildEmpty() {
    auto* content = new QWidget;
    auto* column = columnLayout(content, 4, {24, 16, 24, 16});
    const BrowserScanPhase phase = state_.scanPhase();
    // The banner needs both a refusal and a factory for it; a refusal without the factory falls
    // through to the text. The callback lets the banner start a scan through this list.
    if (phase.kind == BrowserScanPhase::Kind::refused && accessBanner_) {
        banner_ = accessBanner_([this] { rescan(); });
        column->addWidget(banner_);
    } else {
        const auto detail = BrowserWording::extensionsDetail(phase);
        for (KitText* note : SecondaryNoteText::make(
                 translatedWords(BrowserWording::extensionsTitle(phase)),
                 detail ? std::optional<QString>(translatedWords(*detail)) : std::nullopt)) {
            column->addWidget(note);
        }
    }
    column->addStretch(1);
    return content;
}

QWidget* DesktopBrowserExtensionsList::buildList() {
    auto* content = new QWidget;
    auto* column = columnLayout(content, 0, {8, 0, 8, 24});
    for (const auto& browser : state_.detected()) {
        for (const auto& profile : browser.profiles) {
            column->addWidget(profileHeader(browser, profile));
            bool anyListed = false;
            // Goes through the browser's extensions once per profile and picks those with its
            // folder name, so an extension whose profileName matches no profile gets no row.
            for (const auto& extension : browser.extensions) {
                if (extension.profileName != profile.directoryName) continue;
                anyListed = true;
                auto* row = new BrowserExtensionRow(extension);
                // Copied into the handler, so a press does not depend on the extension record,
                // which the state may have replaced by then.
                const std::string id = extension.id();
                connect(row, &BrowserExtensionRow::pressed, this,
                        [this, id](Qt::KeyboardModifiers modifiers) { press(id, modifiers); });
                // Kept in display order across browsers and profiles; a Shift range runs along
                // this order.
                rows_.push_back(row);
                column->addWidget(row);
            }
            // Depends on whether a row was listed and whether the profile has a count at all, so
            // an empty profile and one without a count can read differently.
            if (auto note = BrowserWording::profileExtensionsNote(anyListed, profile.extensionCount.has_value())) {
                auto* noteRow = new QWidget;
                auto* noteLayout = columnLayout(noteRow, 0, {16, 4, 16, 6});
                noteLayout->addWidget(paragraph(translatedWords(*note), styleFont(TextStyle::subheadline), tokens::inkMuted));
                column->addWidget(noteRow);
            }
        }
    }
    for (const auto& browser : state_.unreadable()) column->addWidget(unreadableSection(browser));
    auto* footnote = new QWidget;
    auto* footLayout = columnLayout(footnote, 0, {16, 18, 16, 0});
    footLayout->addWidget(
        paragraph(translatedWords(BrowserWording::extensionsFootnote()), styleFont(TextStyle::subheadline), tokens::inkMuted));
    column->addWidget(footnote);
    column->addStretch(1);
    return content;
}

// Reads the binding instead of a copy, so a selection written elsewhere shows too once this runs.
// A selected id that has no row stays in the set.
void DesktopBrowserExtensionsList::refreshSelection() {
    const std::set<std::string> picked = selection_.value();
    for (const auto& row : rows_) {
        if (row) row->setSelected(picked.contains(row->extensionID()));
    }
}

// Control toggles one id, Shift takes the range from the anchor, and a plain press, or Shift with
// no anchor yet, picks that row alone. Control is tested first and so wins when both are held.
void DesktopBrowserExtensionsList::press(const std::string& id, Qt::KeyboardModifiers modifiers) {
    std::set<std::string> picked = selection_.value();
    if (modifiers & Qt::ControlModifier) {
        // erase returns 0 for an id that was not selected, which is then added. The anchor moves
        // to this row in both cases.
        if (!picked.erase(id)) picked.insert(id);
        anchor_ = id;
    } else if ((modifiers & Qt::ShiftModifier) && !anchor_.empty()) {
        auto position = [this](const std::string& wanted) {
            return std::find_if(rows_.begin(), rows_.end(), [&](const auto& row) { return row && row->extensionID() == wanted; });
        };
        auto from = position(anchor_);
        auto to = position(id);
        // The anchor outlasts a rebuild but its row may not; the range then shrinks to the pressed
        // row.
        if (from == rows_.end()) from = to;
        // Puts the ends in display order, so a press above the anchor works too: with rows A to E,
        // anchor D and a press on B, the range is B, C, D. The anchor stays at D, so a following
        // Shift press on E replaces that with D, E.
        if (from > to) std::swap(from, to);
        picked.clear();
        for (auto it = from; it != rows_.end() && it <= to; ++it) picked.insert((*it)->extensionID());
    } else {
        picked = {id};
        anchor_ = id;
    }
    // Written before the rows are marked, because refreshSelection reads the binding back; the
    // signal goes last, so its listeners find both done.
    selection_.write(std::move(picked));
    refreshSelection();
    emit selectionEdited();
}

// The returned task is not waited for; the new inventory arrives through the state's signals.
// Without a browsers service the request ends here.
void DesktopBrowserExtensionsList::rescan() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->browsers) services->browsers->scan();
}

}  // namespace vantry
