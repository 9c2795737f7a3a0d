#include "ui/SymbolTable.h"

#include <array>

namespace vantry {

namespace {

// Icon-name lists, kept alive for the spans of the table. `kOwn`: our SVG.
constexpr std::array<std::string_view, 0> kOwn{};
constexpr std::string_view kChevronRight[] = {"go-next", "arrow-right"};
constexpr std::string_view kColumnsView[] = {"view-file-columns", "view-split-left-right"};
constexpr std::string_view kGalleryView[] = {"view-preview", "fileview-preview"};
constexpr std::string_view kSortOrder[] = {"view-sort", "view-sort-ascending"};
constexpr std::string_view kChevronLeft[] = {"go-previous", "arrow-left"};
constexpr std::string_view kChevronUp[] = {"go-up", "arrow-up"};
constexpr std::string_view kChevronDown[] = {"go-down", "arrow-down"};
constexpr std::string_view kPlus[] = {"list-add"};
constexpr std::string_view kMinus[] = {"list-remove"};
constexpr std::string_view kSearch[] = {"edit-find", "search"};
constexpr std::string_view kInfo[] = {"help-about", "dialog-information"};
// A question mark in a circle; breeze has none in one colour, so our own drawing stands in.
constexpr std::string_view kHelp[] = {"dialog-question"};
constexpr std::string_view kRepeat[] = {"media-playlist-repeat"};
constexpr std::string_view kMemoryChip[] = {"media-flash-symbolic", "media-flash", "cpu"};
constexpr std::string_view kStacked[] = {"view-multiple-objects", "applications-all"};
constexpr std::string_view kStartup[] = {"preferences-system-startup", "system-run"};
constexpr std::string_view kPerson[] = {"user-identity", "user"};
constexpr std::string_view kList[] = {"view-list-details", "view-list-text"};
constexpr std::string_view kChecklist[] = {"view-task", "checkbox"};
constexpr std::string_view kFilter[] = {"view-filter"};
constexpr std::string_view kText[] = {"draw-text", "format-text-bold"};
constexpr std::string_view kDownload[] = {"download", "go-down"};
constexpr std::string_view kFirewall[] = {"security-high-symbolic", "security-high"};
constexpr std::string_view kShare[] = {"document-export", "document-share"};
constexpr std::string_view kDrive[] = {"drive-harddisk"};
constexpr std::string_view kLock[] = {"object-locked", "lock"};
constexpr std::string_view kPause[] = {"media-playback-pause"};
constexpr std::string_view kRefresh[] = {"view-refresh"};
constexpr std::string_view kComputer[] = {"computer"};
constexpr std::string_view kCode[] = {"code-context", "text-x-script"};
constexpr std::string_view kPower[] = {"system-shutdown"};
constexpr std::string_view kArchive[] = {"application-x-archive", "archive-insert"};
constexpr std::string_view kCable[] = {"network-connect"};
constexpr std::string_view kTools[] = {"tools", "applications-utilities"};
constexpr std::string_view kMessages[] = {"dialog-messages", "mail-message"};
constexpr std::string_view kWindow[] = {"window"};
constexpr std::string_view kEject[] = {"media-eject"};
constexpr std::string_view kMic[] = {"audio-input-microphone"};
constexpr std::string_view kEye[] = {"view-visible"};
constexpr std::string_view kEyeSlash[] = {"view-hidden"};
constexpr std::string_view kClipboard[] = {"edit-paste"};
constexpr std::string_view kTrash[] = {"edit-delete", "user-trash"};
constexpr std::string_view kErrorFill[] = {"dialog-error-symbolic", "emblem-error"};
constexpr std::string_view kPlay[] = {"media-playback-start"};
constexpr std::string_view kFolder[] = {"folder"};
constexpr std::string_view kCopy[] = {"edit-copy"};
// The overview cards' widgets, readings and devices.
constexpr std::string_view kBattery[] = {"battery-070", "battery-good"};
constexpr std::string_view kInternalDrive[] = {"drive-harddisk"};
constexpr std::string_view kWifi[] = {"network-wireless"};
constexpr std::string_view kRestart[] = {"system-reboot", "view-refresh"};
constexpr std::string_view kCloud[] = {"folder-cloud", "weather-overcast"};
constexpr std::string_view kThermometer[] = {"temperature-normal"};
constexpr std::string_view kEditDocument[] = {"document-edit", "edit-entry"};
constexpr std::string_view kChartLine[] = {"office-chart-line", "view-statistics"};
constexpr std::string_view kWorkgroup[] = {"network-workgroup", "network-wired"};
constexpr std::string_view kBatteryFull[] = {"battery-full", "battery-100"};
constexpr std::string_view kHeart[] = {"emblem-favorite", "love"};
constexpr std::string_view kTrayDown[] = {"folder-download", "download"};
constexpr std::string_view kMouse[] = {"input-mouse"};
constexpr std::string_view kKeyboard[] = {"input-keyboard"};
constexpr std::string_view kPhone[] = {"smartphone", "phone"};
constexpr std::string_view kLaptop[] = {"computer-laptop", "computer"};
constexpr std::string_view kPrinter[] = {"printer"};
constexpr std::string_view kCamera[] = {"camera-photo"};
constexpr std::string_view kGamepad[] = {"input-gaming"};
constexpr std::string_view kDocument[] = {"text-x-generic"};
constexpr std::string_view kTablet[] = {"input-tablet"};
constexpr std::string_view kHistory[] = {"document-open-recent", "appointment-recent"};
constexpr std::string_view kClock[] = {"chronometer", "clock"};
constexpr std::string_view kCalendar[] = {"view-calendar", "office-calendar"};
constexpr std::string_view kUndo[] = {"edit-undo"};
constexpr std::string_view kAlignLeft[] = {"format-justify-left"};
constexpr std::string_view kMail[] = {"mail-message", "mail-unread"};
constexpr std::string_view kPackage[] = {"package", "application-x-archive"};

constexpr SymbolEntry kTable[] = {
    // Arrows and chevrons.
    {"arrow.up.right", kOwn},
    {"arrow.down.right", kOwn},
    {"arrow.up", kOwn},
    {"arrow.down", kOwn},
    {"arrow.right", kOwn},
    {"chevron.right", kChevronRight},
    {"chevron.forward", kChevronRight},
    {"chevron.backward", kChevronLeft},
    {"chevron.left", kChevronLeft},
    {"chevron.up.chevron.down", kOwn},
    {"chevron.up", kChevronUp},
    {"chevron.down", kChevronDown},
    {"arrow.clockwise", kRefresh},
    {"arrow.triangle.2.circlepath", kRefresh},
    {"arrow.up.right.square", kOwn},
    {"arrow.down.circle", kDownload},
    {"arrow.down.app.fill", kDownload},
    {"square.and.arrow.up", kShare},
    // Marks and badges.
    {"xmark", kOwn},
    {"checkmark", kOwn},
    {"plus", kPlus},
    {"minus", kMinus},
    {"circle", kOwn},
    {"circle.dotted", kOwn},
    {"hourglass", kOwn},
    {"speaker.wave.2.fill", kOwn},
    {"cursorarrow", kOwn},
    {"clock.fill", kOwn},
    {"pause.circle", kOwn},
    {"info.circle", kInfo},
    {"info.circle.fill", kOwn},
    {"checkmark.circle.fill", kOwn},
    {"xmark.circle.fill", kOwn},
    {"xmark.circle", kOwn},
    {"bolt.slash", kOwn},
    {"minus.circle.fill", kOwn},
    {"slash.circle", kOwn},
    {"checkmark.circle", kOwn},
    {"stop.circle", kOwn},
    {"exclamationmark.circle", kOwn},
    {"hand.raised", kOwn},
    {"wand.and.stars", kOwn},
    {"clock.arrow.circlepath", kHistory},
    {"exclamationmark.triangle", kOwn},
    {"exclamationmark.triangle.fill", kOwn},
    {"ellipsis", kOwn},
    {"ellipsis.circle", kOwn},
    {"lock.fill", kLock},
    {"pause.fill", kPause},
    {"pause.circle.fill", kOwn},
    {"play.fill", kPlay},
    {"hand.tap", kOwn},
    {"leaf.fill", kOwn},
    {"lock.shield", kOwn},
    {"checkmark.shield", kOwn},
    {"hand.raised", kOwn},
    {"clock.arrow.circlepath", kOwn},
    {"bell.slash", kOwn},
    {"questionmark.circle", kHelp},
    {"repeat", kRepeat},
    {"memorychip", kMemoryChip},
    {"square.stack.3d.up", kStacked},
    {"bolt.horizontal", kStartup},
    {"person.crop.circle", kPerson},
    {"bell", kOwn},
    {"gearshape.arrow.trianglehead.2.clockwise.rotate.90", kOwn},
    {"app.badge.checkmark", kOwn},
    {"shield", kOwn},
    {"arrow.down.doc", kOwn},
    {"pin.fill", kOwn},
    {"nosign", kOwn},
    {"powerplug", kOwn},
    {"app.dashed", kOwn},
    {"clock.badge.exclamationmark", kOwn},
    {"sparkle", kOwn},
    {"sparkles", kOwn},
    // Views and lists.
    {"magnifyingglass", kSearch},
    {"sparkle.magnifyingglass", kSearch},
    {"square.grid.2x2", kOwn},
    {"list.bullet", kList},
    {"rectangle.split.3x1", kColumnsView},
    {"square.grid.3x1.below.line.grid.1x2", kGalleryView},
    {"arrow.up.arrow.down", kSortOrder},
    {"checklist", kChecklist},
    {"line.3.horizontal.decrease.circle", kFilter},
    {"textformat", kText},
    {"scalemass.fill", kOwn},
    // Things of the machine.
    {"firewall", kFirewall},
    {"globe", kOwn},
    {"terminal", kOwn},
    {"wifi.slash", kOwn},
    {"arrow.left.arrow.right", kOwn},
    {"sidebar.right", kOwn},
    {"flag", kOwn},
    {"externaldrive", kDrive},
    {"externaldrive.badge.questionmark", kDrive},
    {"clock.badge.checkmark", kClock},
    {"calendar.badge.checkmark", kCalendar},
    {"computer", kComputer},
    {"macwindow", kWindow},
    {"dock.rectangle", kStacked},
    {"shippingbox", kOwn},
    {"archivebox", kArchive},
    {"trash", kTrash},
    {"xmark.bin", kTrash},
    {"xmark.bin.fill", kTrash},
    {"exclamationmark.circle.fill", kErrorFill},
    {"app.badge", kOwn},
    {"power", kPower},
    {"cable.connector", kCable},
    {"network", kOwn},
    {"eject.fill", kEject},
    {"mic.fill", kMic},
    {"mic.slash", kOwn},
    {"mic.slash.fill", kOwn},
    {"tv", kOwn},
    {"tv.fill", kOwn},
    {"eye", kEye},
    {"eye.fill", kEye},
    {"eye.slash", kEyeSlash},
    {"doc.on.clipboard", kClipboard},
    {"doc.on.doc", kCopy},
    {"folder", kFolder},
    {"moon.fill", kOwn},
    {"cup.and.saucer", kOwn},
    {"cup.and.saucer.fill", kOwn},
    {"bolt.heart", kOwn},
    // Sections of the main window.
    {"gauge.with.dots.needle.67percent", kOwn},
    {"chevron.left.forwardslash.chevron.right", kCode},
    {"cross.case", kOwn},
    {"bubbles.and.sparkles", kOwn},
    {"person.2", kOwn},
    {"puzzlepiece.extension", kOwn},
    {"puzzlepiece.extension.fill", kOwn},
    {"person.crop.circle.fill", kOwn},
    {"wrench.and.screwdriver", kTools},
    {"gearshape", kOwn},
    {"gearshape.2", kOwn},
    {"bubble.left.and.text.bubble.right", kMessages},
    // The overview cards: widgets, readings and device classes.
    {"battery.75", kBattery},
    {"internaldrive", kInternalDrive},
    {"moon", kOwn},
    {"bolt", kOwn},
    {"bolt.fill", kOwn},
    {"wifi", kWifi},
    {"restart", kRestart},
    {"icloud", kCloud},
    {"thermometer.medium", kThermometer},
    {"tray.and.arrow.down", kTrayDown},
    {"computermouse", kMouse},
    {"magicmouse", kMouse},
    {"keyboard", kKeyboard},
    {"laptopcomputer", kLaptop},
    {"desktopcomputer", kComputer},
    {"photo", kOwn},
    {"doc.text", kDocument},
    {"gear", kOwn},
    {"dot.radiowaves.up.forward", kOwn},
    {"dot.radiowaves.left.and.right", kOwn},
    {"rectangle.and.hand.point.up.left", kTablet},
    {"gamecontroller", kGamepad},
    {"av.remote", kOwn},
    {"pencil.tip", kOwn},
    {"headphones", kOwn},
    {"hifispeaker", kOwn},
    {"mic", kMic},
    {"smartphone", kPhone},
    {"watch.analog", kOwn},
    {"display", kOwn},
    {"printer", kPrinter},
    {"scanner", kOwn},
    {"camera", kCamera},
    // The kinds of place an app's files are found in.
    {"app.fill", kOwn},
    {"shippingbox.fill", kOwn},
    {"folder.fill", kOwn},
    {"gearshape.fill", kOwn},
    {"gearshape.2.fill", kOwn},
    {"doc", kOwn},
    {"doc.plaintext.fill", kOwn},
    {"person.2.fill", kOwn},
    {"bolt.shield.fill", kOwn},
    // The AI agents' fleet.
    {"arrow.turn.down.right", kOwn},
    {"circle.dashed", kOwn},
    {"flame.fill", kOwn},
    {"moon.zzz.fill", kOwn},
    {"circle.fill", kOwn},
    {"curlybraces", kOwn},
    {"list.bullet.indent", kOwn},
    {"sidebar.squares.right", kOwn},
    // The assistant's readings and its new-chat control.
    {"square.and.pencil", kEditDocument},
    {"waveform.path.ecg", kChartLine},
    {"antenna.radiowaves.left.and.right", kWifi},
    {"point.3.connected.trianglepath.dotted", kWorkgroup},
    {"battery.100", kBatteryFull},
    {"heart", kHeart},
    {"cpu", kOwn},
    {"fan", kOwn},
    {"thermometer", kThermometer},
    // Toasts and row marks.
    {"arrow.up.circle.fill", kOwn},
    {"arrow.uturn.backward", kUndo},
    {"play.circle", kOwn},
    {"plus.circle", kOwn},
    {"minus.circle", kOwn},
    {"xmark.octagon", kOwn},
    {"checkmark.seal", kOwn},
    {"exclamationmark.bubble", kOwn},
    {"envelope", kMail},
    {"trash.slash", kOwn},
    {"lock", kLock},
    {"clock", kClock},
    {"eject", kEject},
    {"eject.trianglebadge.exclamationmark", kEject},
    {"fanblades", kOwn},
    {"fanblades.fill", kOwn},
    {"camera.viewfinder", kCamera},
    // The installed apps' scopes.
    {"eye.slash.fill", kEyeSlash},
    {"hourglass.bottomhalf.filled", kOwn},
    {"questionmark.app.dashed", kOwn},
    {"square.on.square", kCopy},
    // Developer tools, caches and language runtimes.
    {"arrow.down.app", kDownload},
    {"cube.box", kPackage},
    {"cube.transparent", kOwn},
    {"hammer", kTools},
    {"mug", kOwn},
    {"iphone", kPhone},
    {"iphone.gen3", kPhone},
    {"hexagon", kOwn},
    {"diamond", kOwn},
    {"goforward", kOwn},
    {"takeoutbag", kOwn},
    {"drop", kOwn},
    {"text.alignleft", kAlignLeft},
};

}  // namespace

std::span<const SymbolEntry> symbolEntries() {
    return kTable;
}

const SymbolEntry* findSymbol(std::string_view symbol) {
    for (const SymbolEntry& entry : kTable) {
        if (entry.symbol == symbol) return &entry;
    }
    return nullptr;
}

}  // namespace vantry
