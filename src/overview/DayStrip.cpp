/*
 * Turns the moment a hold began into today's picture of 24 hours, and a process id into the app
 * behind it. The cells and the slots both take the day's start and the current hour from one
 * helper, then walk hours 0 to 23, finding hour boundaries through the caller's calendar so that
 * clock changes are respected. Times become text through ICU formatters cached per locale, which
 * are given the calendar's time zone at each use. The live lookup keeps its own cache of answers.
 */
#include "overview/DayStrip.h"

#include "base/IcuText.h"
#include "model/AppBundlePaths.h"
#include "platform/DesktopApplications.h"
#include "platform/ProcessTable.h"
#include "processes/DesktopAppMatcher.h"
#include "system/CalendarMath.h"
#include "ui/ColorMath.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace vantry::DayStrip {

namespace {

// ICU takes a date as a double counting milliseconds since 1970.
double millis(Date date) { return std::chrono::duration<double, std::milli>(date.time_since_epoch()).count(); }

std::string formatted(icu::DateFormat& format, Date date, const icu::Calendar& calendar) {
    // The formatter is cached by locale alone, so the zone left by an earlier call may belong to
    // another calendar.
    format.setTimeZone(calendar.getTimeZone());
    icu::UnicodeString text;
    format.format(millis(date), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

// One formatter per locale for the "j" hour, built on first use.
icu::DateFormat* hourFormatter() {
    static std::map<std::string, std::unique_ptr<icu::DateFormat>> byLocale;
    const icu::Locale locale = IcuText::sentenceLocaleOf({});
    auto& slot = byLocale[locale.getName()];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        // The slot is still null here, so a failure is not remembered and the next call tries
        // again.
        if (U_FAILURE(status)) return nullptr;
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"j"), status);
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status)) return nullptr;
        slot = std::move(format);
    }
    return slot.get();
}

// Cached per locale like the hour formatter. The result can be null when ICU has no formatter to
// give, so callers check it.
icu::DateFormat* shortTimeFormatter() {
    static std::map<std::string, std::unique_ptr<icu::DateFormat>> byLocale;
    const icu::Locale locale = IcuText::sentenceLocaleOf({});
    auto& slot = byLocale[locale.getName()];
    if (!slot) slot.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    return slot.get();
}

struct Day {
    Date start;
    int nowHour = 0;
};

// The start of wall-clock hour `h` of the day that begins at `dayStart`, by
// the calendar: an hour a clock change skips starts where the clock lands,
// and hour 24 is the next day's start, so a 23- or 25-hour day still has
// its 24 cells each labelled with its own hour.
std::optional<Date> hourStart(Date dayStart, int h, const icu::Calendar& calendar) {
    // Stepping one calendar day, not adding 24 hours, lands on midnight even when the day is 23 or
    // 25 hours long.
    if (h >= 24) return addingToDate(dayStart, UCAL_DATE, 1, calendar);
    // Work on a clone: the caller's calendar is const and must keep its own time.
    std::unique_ptr<icu::Calendar> work(calendar.clone());
    if (!work) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    work->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);  // a repeated hour starts at its first pass
    // The time set here supplies the date; the fields set next replace only the time of day.
    work->setTime(millis(dayStart), status);
    work->set(UCAL_HOUR_OF_DAY, h);
    work->set(UCAL_MINUTE, 0);
    work->set(UCAL_SECOND, 0);
    work->set(UCAL_MILLISECOND, 0);
    const UDate at = work->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double, std::milli>(at)));
}

// If the calendar cannot answer, the day starts at `now` and the current hour is 0, so callers
// have a usable day without checking.
Day dayOf(Date now, const icu::Calendar& calendar) {
    return {startOfDay(now, calendar).value_or(now), calendarField(now, UCAL_HOUR_OF_DAY, calendar).value_or(0)};
}

}  // namespace

std::string hourText(Date date, const icu::Calendar& calendar) {
    icu::DateFormat* format = hourFormatter();
    return format ? formatted(*format, date, calendar) : std::string();
}

std::optional<Color> tint(const std::string& bundlePath, const AccentLookup& accents) {
    if (!accents) return std::nullopt;
    const std::optional<AppAccent> accent = accents(bundlePath);
    if (!accent) return std::nullopt;
    double hue = accent->hue;
    double saturation = accent->saturation;
    double brightness = accent->brightness;
    double degrees = std::fmod(hue * 360, 360);
    // fmod keeps the sign, so a hue of -0.1 gives -36 and becomes 324 here.
    if (degrees < 0) degrees += 360;
    // Hues of 20°-65° read as the amber of a warning: move them out.
    if (degrees >= 20 && degrees <= 65) {
        // Goes to the nearer side: 30° is 10 from the low edge and 35 from the high one, so it
        // becomes 14°; 50° becomes 71°. The midpoint, 42.5°, also goes to 71°.
        const double moved = 65 - degrees > degrees - 20 ? 14 : 71;
        // Saturation and brightness are fitted again for the new hue. If no fit comes back, the
        // accent keeps its original colour.
        if (auto refitted = AppAccent::fitted(moved / 360, accent->saturation, accent->dominance)) {
            hue = refitted->hue;
            saturation = refitted->saturation;
            brightness = refitted->brightness;
        }
    }
    const RGB rgb = hsbToRGB(hue, saturation, brightness);
    return Color(Rgba{rgb.red, rgb.green, rgb.blue, 1});
}

std::vector<DayHour> dayHours(std::optional<Date> since, const std::optional<std::string>& holderName,
                              const std::optional<std::string>& iconPath, Date now, const icu::Calendar& calendar,
                              const AccentLookup& accents) {
    const Day day = dayOf(now, calendar);
    // Stays 0 when the hold began before today, so the awake run starts at midnight.
    int sinceHour = 0;
    if (since && *since >= day.start) sinceHour = calendarField(*since, UCAL_HOUR_OF_DAY, calendar).value_or(0);
    // Used when there is no holder name, no icon path or no accent for the icon.
    Color awakeTint = "metric-sleep";
    if (holderName && iconPath) {
        if (auto found = tint(*iconPath, accents)) awakeTint = *found;
    }
    std::vector<DayHour> cells;
    cells.reserve(24);
    for (int h = 0; h < 24; ++h) {
        DayHour cell;
        cell.id = "h" + std::to_string(h);
        // With now at 14:20 and `since` at 9:41 today, cells 9 to 14 are awake, 0 to 8 asleep and
        // 15 to 23 still to come. The current hour counts as awake from its start. Without
        // `since`, every hour up to now is asleep.
        if (h <= day.nowHour && since && h >= sinceHour) {
            cell.tint = awakeTint;
            cell.isGround = false;
            if (holderName) {
                cell.holder = holderName;
                cell.iconPath = iconPath;
            }
            // The label is formatted from the hour's real start by the calendar, not from `h`, so
            // it follows the locale and the time zone. A start that cannot be computed falls back
            // to midnight's label.
            const Date start = hourStart(day.start, h, calendar).value_or(day.start);
            cell.reading = hourText(start, calendar);
        } else if (h <= day.nowHour) {
            cell.tint = Color(tokens::inkPrimary).opacity(0.12);
            cell.isGround = true;
            cell.reading = "Asleep";
        } else {
            cell.tint = Color(tokens::inkPrimary).opacity(0.06);
            cell.isGround = true;
            cell.reading = "Still to come";
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<MetricSlot> awakeSlots(std::optional<Date> since, Date now, const icu::Calendar& calendar) {
    const Day day = dayOf(now, calendar);
    std::vector<MetricSlot> slots;
    slots.reserve(24);
    for (int h = 0; h < 24; ++h) {
        if (h > day.nowHour) {
            slots.push_back(MetricSlot::ahead);
        } else if (!since) {
            slots.push_back(MetricSlot::off);
        } else {
            const auto end = hourStart(day.start, h + 1, calendar);
            // The comparison is strict: with `since` at exactly 10:00, hour 9 ends at that moment
            // and is off, while hour 10 is on. An end that cannot be computed also counts as off.
            slots.push_back(end && *end > *since ? MetricSlot::on : MetricSlot::off);
        }
    }
    return slots;
}

HolderIdentity holderIdentity(std::int32_t pid, const std::string& processName, const AppLookup& apps) {
    std::optional<HolderIdentity> app = apps ? apps(pid) : std::nullopt;
    if (!app) return {processName, std::nullopt};
    // An app without a name borrows the process name but keeps its icon.
    if (app->name.empty()) app->name = processName;
    return *app;
}

AppLookup liveAppLookup() {
    struct Shared {
        std::mutex lock;
        std::unique_ptr<DesktopApplications> applications;
        std::unique_ptr<DesktopAppMatcher> matcher;
        std::map<std::string, std::optional<HolderIdentity>> byExecutable;
    };
    // Owned by the returned function, so copies of it share one cache and one lock, which live
    // until the last copy is gone.
    auto shared = std::make_shared<Shared>();
    return [shared](std::int32_t pid) -> std::optional<HolderIdentity> {
        if (pid < 1) return std::nullopt;
        const ProcessTable& table = ProcessTable::system();
        const std::string executable = table.readExecutablePath(pid);
        if (executable.empty()) return std::nullopt;
        const std::string group = table.readControlGroup(pid);
        // The process table is read before the lock is taken; the lock covers the cache and the
        // matcher, including its first construction.
        std::lock_guard guard(shared->lock);
        // The control group is part of the key because the matcher uses it too: one executable can
        // belong to different entries in different groups.
        const std::string key = executable + "\n" + group;
        if (auto found = shared->byExecutable.find(key); found != shared->byExecutable.end()) return found->second;
        std::optional<HolderIdentity> identity;
        if (auto bundle = owningAppBundlePath(executable, {})) {
            std::string name = *bundle;
            if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
            // A bundle path ending in "/Example.app" gives "Example.app" after the last slash,
            // then "Example" without the suffix.
            if (name.ends_with(".app")) name.resize(name.size() - 4);
            identity = HolderIdentity{name, *bundle};
        } else {
            // Built only when the first process outside an app bundle is looked up, then kept for
            // later ones. The applications must exist before the matcher, which is constructed
            // from them.
            if (!shared->matcher) {
                const auto folders = DesktopApplications::Folders::current().withPackageExports();
                shared->applications = std::make_unique<DesktopApplications>(folders);
                shared->matcher = std::make_unique<DesktopAppMatcher>(*shared->applications, folders.searchPath);
            }
            if (auto entry = shared->matcher->entryFor(group, executable)) identity = HolderIdentity{entry->name, entry->path};
        }
        // An empty identity is stored as well, so a process that is no app is not matched again at
        // each call.
        shared->byExecutable.emplace(key, identity);
        return identity;
    };
}

std::string holdDuration(double seconds) {
    // NaN and infinity cannot be converted to an integer, so they are answered before the cast.
    if (!std::isfinite(seconds)) return "0m";
    // Rounding comes before the split into hours and minutes: 3599.6 becomes 3600 and reads "1h
    // 0m", not "59m". Leftover seconds are dropped, so 59 reads "0m".
    const auto s = static_cast<long long>(std::round(seconds));
    const long long hours = s / 3600;
    const long long minutes = (s - hours * 3600) / 60;
    if (s >= 3600 || s <= -3600) return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
    return std::to_string(minutes) + "m";
}

std::string awakeSentence(Date since, Date now, const icu::Calendar& calendar, double heldSeconds) {
    if (isSameDay(since, now, calendar)) {
        icu::DateFormat* format = shortTimeFormatter();
        return "Kept awake since " + (format ? formatted(*format, since, calendar) : std::string());
    }
    // Whole days are counted from the held seconds, not from midnights: 200000 s is 2.3 days and
    // reads "2 days", and exactly 172800 s is already 2. A held time that is not finite counts as
    // 0 and gives the "yesterday" sentence.
    const double days = std::isfinite(heldSeconds) ? std::floor(heldSeconds / 86400) : 0;
    if (days < 2) return "Kept awake since yesterday";
    return "Kept awake for " + std::to_string(static_cast<long long>(days)) + " days";
}

}  // namespace vantry::DayStrip
