/*
 * Builds one long page of board cards, a section per kind of body, filled from the shared
 * GalleryMachine where a reading is used and from fixed sample figures elsewhere. The constructor
 * opens the sections in the order of sectionTitles() and hands bodyRow a factory, which bodyRow
 * calls once per card over the paper and ink grounds and the sizes that sizes(widget) gives. The
 * content functions run inside those factories, so the machine's figures are read again as cards
 * are made. Readings that fail fall back to 0, an empty string or a fixed name, and the page is
 * still built.
 */
#include "gallery/OverviewBodiesGallery.h"

#include "gallery/GalleryMachine.h"

#include "gallery/GallerySample.h"
#include "gallery/KitGallery.h"
#include "gallery/OverviewCardsGallery.h"
#include "overview/views/AlmanacBody.h"
#include "overview/views/DialBody.h"
#include "overview/views/LedgerBody.h"
#include "overview/views/ListBody.h"
#include "overview/views/PortraitBody.h"
#include "overview/views/ProposalBody.h"
#include "overview/views/RankingBody.h"
#include "overview/views/ReceiptBody.h"
#include "overview/views/RosterBody.h"
#include "overview/views/SentenceBody.h"
#include "overview/views/SplitBody.h"
#include "overview/views/StatBlockBody.h"
#include "overview/views/TraceBody.h"
#include "overview/views/WidgetCard.h"
#include "platform/MountTable.h"
#include "ui/ValueFormatting.h"

#include <QDir>
#include <QFile>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vantry {

namespace {

using Make = std::function<QWidget*()>;
using OverviewGallery::installedApps;

// The board's cell on a lane of 1300: five columns of 244.
constexpr int kUnit = 244;
// Five columns and the four gaps between them fill the lane: 5 * 244 + 4 * 20 = 1300.
constexpr int kGap = 20;

// A span of n cells also covers the n - 1 gaps inside it: one cell is 244, two are 2 * 244 + 20 =
// 508.
QSize cardSize(WidgetSize size) {
    const BentoSpan cells = span(size);
    auto measure = [](int n) { return kUnit * n + kGap * (n - 1); };
    return {measure(cells.columns), measure(cells.rows)};
}

// Takes the look by value because the span is set here from the size, so that the look and the
// fixed pixel size agree. Callers leave the span empty; one they passed would be overwritten.
WidgetCard* card(BentoWidget widget, WidgetSize size, WidgetCardLook look, QWidget* content) {
    look.span = span(size);
    auto* made = new WidgetCard(widget, look, content);
    made->setFixedSize(cardSize(size));
    return made;
}

// The archetype's body in a card of each size its widget allows, on paper then on ink.
void bodyRow(QVBoxLayout* body, BentoWidget widget, WidgetTone tone, const Make& make) {
    QList<QWidget*> line;
    int used = 0;
    // Hands the collected cards to row() and starts again at width 0. The check for an empty line
    // keeps a flush with nothing collected from adding a blank row.
    auto flush = [&] {
        if (line.isEmpty()) return;
        body->addWidget(row(line, 16));
        line.clear();
        used = 0;
    };
    for (WidgetGround ground : {WidgetGround::paper, WidgetGround::ink}) {
        for (WidgetSize size : sizes(widget)) {
            // make() is called afresh for each card because a widget has one parent and cannot sit
            // in two cards.
            QWidget* made = card(widget, size, {ground, tone, WidgetState::resting, {}}, make());
            const int wide = cardSize(size).width();
            // Cards 244 wide add 260 each with their spacing: the fifth ends at 1040 + 244 = 1284
            // and stays, a sixth would end at 1300 + 244 = 1544 and starts a new row.
            if (!line.isEmpty() && used + wide > 1400) flush();
            line << made;
            used += wide + 16;
        }
        // Places the cards left over and ends the row with the ground, so paper and ink cards do
        // not share one.
        flush();
    }
}

// A value of the gallery computer's /proc/meminfo in bytes; 0 when it cannot be read.
double memInfo(const char* key) {
    QFile file(QString::fromStdString(GalleryMachine::shared().root() + "/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Matches by prefix, so callers pass the key with its colon, which keeps it from matching
        // a longer key.
        if (!line.startsWith(key)) continue;
        // simplified() turns the padding into single spaces, so "MemTotal:   16384 kB" splits into
        // three fields and the second gives 16384 * 1024 = 16777216 bytes. A line without a second
        // field is passed over and the search goes on.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2) return fields[1].toDouble() * 1024;
    }
    // Also reached when the key has no line, so a caller cannot tell a missing key from a real 0.
    return 0;
}

// A file of the gallery's computer's system.
QString systemFile(const char* path) {
    // A file that cannot be opened gives an empty string, which sends prettyName() to its fallback
    // and reaches the portrait as an empty host name.
    QFile file(QString::fromStdString(GalleryMachine::shared().root() + path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Its system's name, as os-release gives it.
std::string prettyName() {
    // The prefix is 12 characters long, hence mid(12), and the quotes around the value are
    // removed. The first match wins.
    for (const QString& line : systemFile("/etc/os-release").split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("PRETTY_NAME="))) return line.mid(12).remove(QLatin1Char('"')).toStdString();
    return "Linux";
}

std::string processorName() {
    QFile file(QString::fromStdString(GalleryMachine::shared().root() + "/proc/cpuinfo"));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The first such line ends the search. The text after its colon is taken; without a
            // colon indexOf gives -1, mid starts at 0 and the whole line is used.
            if (line.startsWith("model name")) return line.mid(line.indexOf(':') + 1).trimmed().toStdString();
        }
    }
    // Reached when the file cannot be opened or has no "model name" line, as on some processor
    // architectures.
    return "x86_64";
}

std::vector<double> wave(std::size_t count, double phase) {
    std::vector<double> samples;
    for (std::size_t i = 0; i < count; ++i) {
        // Two sines around 0.4 with swings of 0.28 and 0.12 keep the samples between 0 and 0.8.
        // Nothing is random, so the same count and phase give the same curve; the phase moves the
        // slow sine alone.
        samples.push_back(0.4 + 0.28 * std::sin(phase + static_cast<double>(i) * 0.5) +
                          0.12 * std::sin(static_cast<double>(i) * 1.9));
    }
    return samples;
}

// Days 1 to 3 come before the run, 4 to 17 are in it, 18 is today and the rest lie ahead. The 14
// days of the run and today make the 15 in the restart card's headline, so the two have to change
// together.
std::vector<MonthDay> month() {
    std::vector<MonthDay> days;
    for (int day = 1; day <= 31; ++day) {
        days.push_back(day < 4 ? MonthDay::beforeRun : day < 18 ? MonthDay::inRun
                                                   : day == 18  ? MonthDay::today
                                                                : MonthDay::ahead);
    }
    return days;
}

WidgetActionFoot holdFoot(const char* label, const char* holding) {
    return {label, std::string(holding), true, false, std::nullopt};
}

// The same 52 is written as hero, as stat text and as the arc's fraction 0.52, so a change has to
// be made in all three.
StatBlockContent temperatureContent() {
    StatBlockContent content;
    content.symbol = "thermometer.medium";
    content.title = "Temperature";
    content.hero = "52";
    content.heroUnit = "°C";
    content.arc = 0.52;
    content.stats = {{"cpu", "Processor", "52 °C"}, {"fan", "Fan", "1,840 rpm"}};
    // No fan here can be driven: the strip is shown idle, as it is while approval is awaited.
    content.fan = WidgetFanControl{WidgetFanControl::Kind::awaitingApproval, FanMode::automatic};
    return content;
}

StatBlockContent browsersContent() {
    StatBlockContent content;
    const std::vector<WidgetArtworkRef> apps = installedApps();
    // Takes at most two apps; the min keeps the end iterator inside the vector should the list be
    // shorter.
    content.artwork.assign(apps.begin(), apps.begin() + static_cast<long>(std::min<std::size_t>(apps.size(), 2)));
    content.title = "Browsers";
    content.hero = "3";
    content.heroUnit = "open";
    content.stats = {{"tabs", "Tabs", "41"}};
    content.showsMark = true;
    return content;
}

// The gallery computer's system disk, from its mount table and its figures.
LedgerContent spaceContent() {
    const GalleryMachine& machine = GalleryMachine::shared();
    const std::optional<VolumeCapacity> capacity = machine.capacity("/");
    const double total = capacity ? static_cast<double>(capacity->totalBytes) : 0;
    const double free = capacity ? static_cast<double>(capacity->availableBytes) : 0;
    // Clamped so that a free figure above the total cannot make used, and the parts taken from it,
    // negative.
    const double used = std::max(total - free, 0.0);
    LedgerContent content;
    content.artwork = WidgetArtworkRef::volume("/");
    content.title = "Internal drive";
    // There is no break on a match: when several entries are mounted on /, the last one in the
    // table gives the subtitle.
    for (const MountEntry& mount : MountTable::read(machine.mounts().mountTableRoot))
        if (mount.mountPoint == "/") content.subtitle = mount.source + " · " + mount.fileSystemType;
    content.value = formatBytesDecimal(free);
    content.unit = "free";
    content.whole = "of " + formatBytesDecimal(total);
    // Keeps the divisions from running on a total of 0 when the capacity is unknown. The parts
    // share out used as 45, 30 and 25 percent, but their fractions are of the whole disk: with 500
    // total and 200 free, used is 300, the parts are 0.27, 0.18 and 0.15, and the remainder 0.4
    // brings the sum to 1.
    if (total > 0) {
        content.parts = {{"system", "System", formatBytesDecimal(used * 0.45), used * 0.45 / total, WidgetTone::slate},
                         {"apps", "Apps", formatBytesDecimal(used * 0.3), used * 0.3 / total, WidgetTone::violet},
                         {"files", "Files", formatBytesDecimal(used * 0.25), used * 0.25 / total, WidgetTone::teal}};
        content.remainder = free / total;
    }
    // The amount is a fixed 4 percent of used, 12 of the 300 above, and not a measured figure.
    content.foot = LedgerContent::Foot{std::nullopt, WidgetTone::teal, "Could be freed", formatBytesDecimal(used * 0.04)};
    return content;
}

ReceiptContent memoryReceipt() {
    ReceiptContent content;
    content.subject = {"gauge.with.dots.needle.67percent", "Memory", false};
    content.act = "Memory freed";
    // Swap in use is the difference of two readings; if meminfo cannot be read both are 0 and so
    // is the result.
    content.lines = {{"free-memory", "Free memory", formatBytesDecimal(memInfo("MemAvailable:"))},
                     {"swap", "Swap in use", formatBytesDecimal(memInfo("SwapTotal:") - memInfo("SwapFree:"))},
                     {"page-ins", "Pages read back from disk in the last hour", "0"}};
    return content;
}

SentenceContent speedSentence() {
    const std::vector<WidgetArtworkRef> apps = installedApps();
    SentenceContent content;
    content.subject = {"bolt", "Speed", false};
    const double available = memInfo("MemAvailable:");
    const double total = memInfo("MemTotal:");
    if (apps.size() >= 2) {
        // U+FFFC, the object replacement character, holds the place of a subject: two marks in the
        // sentence, two entries in subjects and in subjectNames, in the same order. The other
        // sentence has no mark and sets neither list.
        content.sentence = "\uFFFC Vim holds **" + formatBytesDecimal(total * 0.04) + "** \uFFFC Python needs.";
        content.subjects = {apps[0], apps[1]};
        content.subjectNames = {"Vim", "Python"};
    } else {
        content.sentence = "Your computer has **" + formatBytesDecimal(available) + "** of memory to spare.";
    }
    content.sub = "Quitting it frees the memory at once.";
    content.foot = holdFoot("Quit Vim", "Keep holding to quit");
    return content;
}

}  // namespace

// The constructor takes these titles by position, so their order has to follow the order of its
// section() calls.
QStringList OverviewBodiesGallery::sectionTitles() {
    return {"Stat block", "Dial", "Ledger", "Split", "Proposal", "Almanac", "Trace",
            "Ranking", "Roster", "Receipt", "Portrait", "List", "Sentence"};
}

OverviewBodiesGallery::OverviewBodiesGallery(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(12);
    const QStringList titles = sectionTitles();
    int next = 0;
    // Each call uses up the next title. There are 13 calls for 13 titles; one more would index
    // past the end of the list.
    auto section = [&] { return KitGallery::addSection(column_, titles[next++]); };

    // Kept in a variable because two rows go under this title; a second section() would open the
    // next one.
    QVBoxLayout* stat = section();
    bodyRow(stat, BentoWidget::temperature, WidgetTone::pink,
            [] { return new StatBlockBody(temperatureContent(), [](FanMode) {}); });
    bodyRow(stat, BentoWidget::browsers, WidgetTone::blue,
            [] { return new StatBlockBody(browsersContent(), [](FanMode) {}); });

    // 0.64 is 3.2 of 5 GB, and "64%" is the same figure as text.
    bodyRow(section(), BentoWidget::iCloud, WidgetTone::blue, [] {
        return new DialBody({{"icloud", "Cloud storage", false}, 0.64, "64%", "used", "3.2 GB of 5 GB in use"});
    });

    bodyRow(section(), BentoWidget::space, WidgetTone::violet,
            [] { return new LedgerBody(spaceContent(), std::nullopt, nullptr); });

    bodyRow(section(), BentoWidget::battery, WidgetTone::green, [] {
        return new SplitBody({"78", "%", "On battery · 3 h 40 min left", {"0", "50", "100"}, 0.78, "battery.75"});
    });

    bodyRow(section(), BentoWidget::bin, WidgetTone::amber, [] {
        ProposalContent content;
        content.subject = {"trash", "Trash", false};
        content.hero = "1.4";
        content.heroUnit = "GB";
        content.caption = "212 items";
        content.evidence = {OverviewGallery::sampleFile("Report.pdf"), OverviewGallery::sampleFile("Photos.zip")};
        content.bleedArtwork = WidgetArtworkRef::trash(true);
        content.foot = holdFoot("Empty Trash", "Keep holding to empty");
        return new ProposalBody(content, [] {});
    });

    bodyRow(section(), BentoWidget::restart, WidgetTone::slate, [] {
        return new AlmanacBody({{"restart", "Restart", false}, "Running for 15 days", std::nullopt,
                                month(), holdFoot("Restart", "Keep holding to restart")},
                               [] {});
    });

    // Both curves come from wave() and differ in phase, 0.3 against 1.8, so one does not lie over
    // the other.
    bodyRow(section(), BentoWidget::network, WidgetTone::teal, [] {
        return new TraceBody({{"globe", "Network", false}, "Quiet for the last hour", std::string("Downloading"),
                              std::string("1.2 MB/s"), wave(24, 0.3), wave(24, 1.8)});
    });

    bodyRow(section(), BentoWidget::awake, WidgetTone::standard, [] {
        RankingContent content;
        content.subject = {"moon", "Awake", false};
        content.headline = "Kept awake for 3 hours";
        const std::vector<WidgetArtworkRef> apps = installedApps();
        const char* names[] = {"Vim", "Python", "Task manager"};
        const char* tints[] = {"#4C6EF5", "#E8590C", "#12B886"};
        for (std::size_t i = 0; i < 3; ++i) {
            // A gear symbol stands in should the list of apps be shorter than the names, so there
            // are three rows either way. The hours count down with i: 3 h, 2 h, 1 h.
            content.rows.push_back({names[i], i < apps.size() ? apps[i] : WidgetArtworkRef::symbol("gear"), names[i],
                                    std::to_string(3 - i) + " h", WidgetIdentityTint{tints[i]}});
        }
        content.shares = {0.9, 0.55};
        for (int hour = 0; hour < 24; ++hour) {
            // Hours 0 to 6 are asleep, 7 to 9 and 10 to 11 held, 12 to 19 awake and 20 to 23
            // unknown. The held stretches last 3 and 2 hours and use the tints of the first two
            // rows, which say 3 h and 2 h.
            content.strip.push_back(hour < 7    ? RankingHour::of(RankingHour::Kind::asleep)
                                    : hour < 10 ? RankingHour::held("#4C6EF5")
                                    : hour < 12 ? RankingHour::held("#E8590C")
                                    : hour < 20 ? RankingHour::of(RankingHour::Kind::awake)
                                                : RankingHour::of(RankingHour::Kind::unknown));
        }
        return new RankingBody(content);
    });

    QVBoxLayout* roster = section();
    bodyRow(roster, BentoWidget::devices, WidgetTone::green, [] {
        RosterContent content;
        content.symbol = "keyboard";
        content.label = "Devices";
        content.title = "One device is low";
        content.caption = "Charge the mouse soon";
        content.rings = {{"mouse", "Mouse", "magicmouse", 0.12, "12%", true},
                         {"keyboard", "Keyboard", "keyboard", 0.86, "86%", false},
                         {"phones", "Headphones", "headphones", 0.55, "55%", false}};
        return new RosterBody(content);
    });
    // This roster fills subjects with apps where the one above fills rings, so the section shows
    // both forms.
    bodyRow(roster, BentoWidget::apps, WidgetTone::violet, [] {
        RosterContent content;
        content.symbol = "app.badge";
        content.subjects = installedApps();
        content.more = 12;
        content.title = "Apps unused this year";
        content.caption = "They take 2.1 GB";
        return new RosterBody(content);
    });

    bodyRow(section(), BentoWidget::speed, WidgetTone::standard, [] { return new ReceiptBody(memoryReceipt()); });

    bodyRow(section(), BentoWidget::thisMac, WidgetTone::standard, [] {
        // trimmed() drops the newline that ends the hostname file.
        return new PortraitBody({systemFile("/etc/hostname").trimmed().toStdString(), "In good shape",
                                 {processorName(), formatBytesDecimal(memInfo("MemTotal:")) + " memory",
                                  prettyName()},
                                 std::string("Vantry has freed 4.2 GB since you began"), true});
    });

    bodyRow(section(), BentoWidget::downloads, WidgetTone::blue, [] {
        ListContent content;
        content.subject = {"tray.and.arrow.down", "Downloads", false};
        content.found = 12345;
        content.totalCaption = " installers";
        content.fraction = 0.36;
        content.rows = {{"a", WidgetArtworkRef::symbol("shippingbox"), "vantry-setup.deb", std::string("84 MB"), {}},
                        {"b", WidgetArtworkRef::symbol("doc.text"), "Report.pdf", std::string("2 MB"), {}},
                        {"c", WidgetArtworkRef::app(GalleryMachine::shared().entryPath("vim.desktop")), "Vim",
                         std::nullopt, {}}};
        return new ListBody(content);
    });

    bodyRow(section(), BentoWidget::speed, WidgetTone::standard,
            [] { return new SentenceBody(speedSentence(), [] {}); });
    // Goes into column_ directly because the titles are used up, so the row falls under the
    // Sentence section opened just before.
    bodyRow(column_, BentoWidget::speed, WidgetTone::amber, [] {
        SentenceContent content;
        content.subject = {"gear", "System", true};
        content.sentence = "\uFFFC The file indexer is busy and *slowing things down*.";
        content.subjects = {WidgetArtworkRef::symbol("gear")};
        content.subjectNames = {"The file indexer"};
        return new SentenceBody(content, [] {});
    });
    // Takes up spare height at the bottom, so the sections are not spread apart in a tall window.
    column_->addStretch(1);
}

}  // namespace vantry
