#include "live/ScreenReading.h"

#include "live/LiveRun.h"
#include "words/ForbiddenWords.h"

#include <QRegularExpression>

#include <set>

namespace vantry::live::reading {

namespace {

void fail(LiveRun& run, const std::string& kind, const std::string& detail) {
    run.report().fail({run.run(), kind, detail, 1, run.ring().last(), {}});
}

}  // namespace

std::vector<QString> mainWindowTexts(const ScreenMap& map) {
    std::vector<QString> texts;
    const MappedWindow* window = map.mainWindow();
    for (const auto& widget : map.widgets) {
        if (window && widget.window != window->index) continue;
        for (const QString& text : {widget.text, widget.accessible})
            if (!text.isEmpty()) texts.push_back(text);
    }
    return texts;
}

void otherSystemWords(LiveRun& run, const std::string& where) {
    auto map = run.screen();
    if (!map) return;
    std::set<QString> reported;
    for (const MappedWidget& widget : map->widgets) {
        for (const QString& text : {widget.text, widget.accessible}) {
            const QStringList found = words::forbiddenWordsIn(text);
            if (found.isEmpty() || !reported.insert(text).second) continue;
            fail(run, "words",
                 where + " shows \"" + text.toStdString() + "\" (" + widget.className.toStdString() + "), naming " +
                     found.join(", ").toStdString() + " of another system");
        }
    }
}

void sizesOfNothing(LiveRun& run, const std::string& where) {
    auto map = run.screen();
    if (!map) return;
    static const QRegularExpression zero(QStringLiteral("(^|[^0-9.,])0 [MG]B\\b"));
    for (const QString& text : mainWindowTexts(*map))
        if (zero.match(text).hasMatch()) fail(run, "figures", where + " shows a size of nothing: \"" + text.toStdString() + "\"");
}

void buttonsCutAtTheSide(LiveRun& run, const std::string& where) {
    auto map = run.screen();
    if (!map) return;
    const MappedWindow* window = map->mainWindow();
    if (!window) return;
    for (const auto& widget : map->widgets) {
        if (widget.window != window->index || !widget.isButton() || widget.full.isEmpty()) continue;
        // Clipped at the left or right by an ancestor, not by scrolling up or down.
        if (widget.rect.left() > widget.full.left() || widget.rect.right() < widget.full.right())
            fail(run, "fit", where + " cuts \"" + widget.label().toStdString() + "\" at its side: " +
                                 std::to_string(widget.rect.width()) + " of its " + std::to_string(widget.full.width()) +
                                 " pixels show");
    }
}

void keyboardWords(LiveRun& run, const std::string& where) {
    auto map = run.screen();
    if (!map) return;
    // The page's own keys and the desktop's, as the tweak table names them.
    static const QRegularExpression rawKey(QStringLiteral(
        "gsettings:|org\\.gnome\\.|ApplePressAndHoldEnabled|InitialKeyRepeat|\\bKeyRepeat\\b|repeat-interval"
        "|\\bdelay\\b"));
    static const QRegularExpression figure(QStringLiteral("^(?:Delay until repeat|Repeat rate): -?\\d+( ms)?$"));
    for (const QString& text : mainWindowTexts(*map)) {
        if (const auto key = rawKey.match(text); key.hasMatch())
            fail(run, "figures", where + " shows the key \"" + key.captured().toStdString() + "\" in \"" + text.toStdString() + "\"");
        if (const auto line = figure.match(text); line.hasMatch() && line.captured(1).isEmpty())
            fail(run, "figures", where + " gives a figure with no unit: \"" + text.toStdString() + "\"");
    }
}

}  // namespace vantry::live::reading
