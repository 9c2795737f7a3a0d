// Notices: the posting discipline, where a click on a notice goes, the
// memory alerts and the leftovers notices.
#include "app/services/AppNotifications.h"

#include "base/SystemErrorText.h"

#include "app/NotificationCatalog.h"
#include "app/services/ServiceCalls.h"
#include "app/services/VantryModel.h"
#include "apps/services/AppsService.h"
#include "model/AppDefaults.h"
#include "model/services/SettingsState.h"
#include "model/services/MemoryState.h"
#include "platform/AtomicFile.h"
#include "platform/OwnFolders.h"
#include "platform/qt/UserNotifications.h"
#include "app/PermissionCatalog.h"
#include "app/services/PermissionsService.h"
#include "ui/ValueFormatting.h"

#include <QMetaObject>
#include <QPointer>

#include <filesystem>

namespace vantry {

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::vector<NotificationAction> actionsOf(std::string_view category) {
    std::vector<NotificationAction> actions;
    for (const auto& action : NotificationCatalog::actionsOf(category)) {
        actions.push_back({qText(action.identifier), qText(action.title)});
    }
    return actions;
}

// The plain notices of other services, posted through the notices.
class PlainNotices final : public UserNotifying {
public:
    explicit PlainNotices(AppNotifications* notices) : notices_(notices) {}
    void post(const QString& title, const QString& body, const QString& identifier) override {
        if (notices_) notices_->post(title.toStdString(), body.toStdString(), identifier.toStdString());
    }
    // The posting discipline reads the notification server first; nothing else can be asked.
    void requestAuthorization() override {}
    bool isAvailable() const override { return notices_ && notices_->center().isAvailable(); }

private:
    QPointer<AppNotifications> notices_;
};

}  // namespace

AppNotifications::AppNotifications(AppNotificationsParts parts)
    : parts_(std::move(parts)), model_(*parts_.model), calls_(*parts_.calls) {}

AppNotifications::~AppNotifications() = default;

NotificationCenter& AppNotifications::center() {
    if (!parts_.center) parts_.center = systemNotificationCenter();
    return *parts_.center;
}

std::shared_ptr<UserNotifying> AppNotifications::plainNotices() { return std::make_shared<PlainNotices>(this); }

// MARK: - Posting discipline

void AppNotifications::withPermission(std::function<void(bool granted)> then) {
    const auto answer =
        center().isAvailable() ? NotificationAuthorization::authorized : NotificationAuthorization::denied;
    QPointer self(this);
    parts_.permissions().whenNotificationsAllowed(answer, [self, then = std::move(then)](bool granted) {
        if (!self) {
            then(false);
            return;
        }
        if (!granted) self->warnDenied();
        then(granted);
    });
}

void AppNotifications::warnDenied() {
    if (didWarnDenied_) return;
    didWarnDenied_ = true;
    model_.showToast(std::string(NotificationCatalog::kNotificationsOffToast), ToastStyle::info,
                      std::string(NotificationCatalog::kNotificationsOffIcon));
}

void AppNotifications::post(const std::string& title, const std::string& body,
                                         const std::string& identifier) {
    QPointer self(this);
    withPermission([self, title, body, identifier](bool granted) {
        if (!self || !granted) return;
        NotificationRequest request{QString::fromStdString(identifier), QString::fromStdString(title),
                                    QString::fromStdString(body), {}, {}, InterruptionLevel::platformDefault, {}};
        // A failure to post the plain notice is left alone.
        self->center().post(request, {});
    });
}

// MARK: - Responses

void AppNotifications::routeResponse(const std::string& category, const std::string& action,
                                                  const std::string& identifier) {
    const bool isDefault = action == kDefaultNotificationAction.toStdString();
    // Closed unread: an answer only for a leftovers offer; every other notice just went.
    if (action == kDismissedNotificationAction.toStdString()) {
        if (category == NotificationCatalog::kLeftoversCategory && identifier == NotificationCatalog::kLeftoversRequest) {
            notificationsLog_.notice("the leftovers notification was closed unread \u2014 the reader waved it away");
            parts_.apps().answerLeftovers(std::exchange(leftoversSubjects_, {}), LeftoversAnswerKind::wavedAway);
        }
        return;
    }
    if (category == NotificationCatalog::kLeftoversCategory ||
        category == NotificationCatalog::kLeftoversAccessCategory) {
        if (isDefault) {
            openLeftoversFromNotification();
        } else {
            handleLeftoversAction(action);
        }
        return;
    }
    parts_.openWindow(VantryWindow::dashboard);
    // The memory notices are about the Overview, whatever page was open last.
    if (category == NotificationCatalog::kFreeSpaceCategory || identifier == NotificationCatalog::kBackupRequest ||
        identifier == NotificationCatalog::kSustainedRequest) {
        model_.navigate(DesktopSection::dashboard);
    }
    if (action == NotificationCatalog::kFreeSpaceNowAction) {
        calls_.freeUpMemory();
    } else if (identifier == NotificationCatalog::kBackupRequest) {
        model_.setShowMemoryRescue(true);
    }
}

// MARK: - Memory alerts

void AppNotifications::evaluateMemoryAlerts() {
    if (model_.memory().snapshot().health == Health::flowing) {
        notifiedThisEpisode_ = false;
        sustainedNotifiedThisEpisode_ = false;
    }
    checkBackupAlert();
    checkSustainedPressureAlert();
}

void AppNotifications::checkBackupAlert() {
    if (!model_.settings().values().backupAlerts || !model_.memory().prediction() || notifiedThisEpisode_ ||
        model_.popoverVisible) {
        return;
    }
    // A refused or failed post still uses up the episode's alert.
    notifiedThisEpisode_ = true;
    QPointer self(this);
    withPermission([self](bool granted) {
        if (!self || !granted) return;
        // The forecast may have gone while the permission was answered.
        const auto prediction = self->model_.memory().prediction();
        if (!prediction) return;
        NotificationRequest request{qText(NotificationCatalog::kBackupRequest),
                                    qText(NotificationCatalog::kBackupTitle),
                                    QString::fromStdString(NotificationCatalog::backupBody(*prediction, currentLocale())),
                                    {},
                                    {},
                                    InterruptionLevel::timeSensitive,
                                    {}};
        self->center().post(request, [self](std::optional<QString> error) {
            if (self && error) self->notificationsLog_.error("freeze alert failed to post: {}", pub(error->toStdString()));
        });
    });
}

void AppNotifications::checkSustainedPressureAlert() {
    const Snapshot& snapshot = model_.memory().snapshot();
    if (!model_.settings().values().sustainedPressureAlerts || snapshot.health != Health::clogged) {
        clogStartedAt_.reset();
        return;
    }
    const auto now = parts_.now ? parts_.now() : std::chrono::steady_clock::now();
    if (!clogStartedAt_) clogStartedAt_ = now;
    if (now - *clogStartedAt_ < std::chrono::seconds(45) || sustainedNotifiedThisEpisode_ || model_.popoverVisible) {
        return;
    }
    sustainedNotifiedThisEpisode_ = true;
    // The hog of this reading, not of a later one.
    std::optional<Hog> hog;
    if (!snapshot.hogs.empty()) hog = snapshot.hogs.front();
    const bool swapping = NotificationCatalog::isSwapping(snapshot);
    QPointer self(this);
    withPermission([self, hog, swapping](bool granted) {
        if (!self || !granted) return;
        NotificationRequest request{qText(NotificationCatalog::kSustainedRequest),
                                    qText(NotificationCatalog::sustainedTitle(swapping)),
                                    QString::fromStdString(NotificationCatalog::sustainedBody(hog, swapping, currentLocale())),
                                    qText(NotificationCatalog::kFreeSpaceCategory),
                                    actionsOf(NotificationCatalog::kFreeSpaceCategory),
                                    InterruptionLevel::timeSensitive,
                                    {}};
        self->center().post(request, {});
    });
}

// MARK: - Leftovers notices

namespace {

std::vector<std::string> subjectIDs(const std::vector<LeftoversSubject>& subjects) {
    std::vector<std::string> ids;
    for (const auto& subject : subjects) ids.push_back(subject.id);
    return ids;
}

}  // namespace

void AppNotifications::announce(const LeftoversOffer& offer, std::function<void(bool)> shown) {
    leftoversSubjects_ = subjectIDs(offer.subjects);
    NotificationRequest request{qText(NotificationCatalog::kLeftoversRequest),
                                QString::fromStdString(offer.title),
                                QString::fromStdString(offer.body),
                                qText(NotificationCatalog::kLeftoversCategory),
                                actionsOf(NotificationCatalog::kLeftoversCategory),
                                InterruptionLevel::active,
                                {}};
    postLeftoversRequest(std::move(request), offer.iconPNG, std::move(shown));
}

void AppNotifications::askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool)> shown) {
    leftoversAccessSubjects_ = subjectIDs(offer.subjects);
    auto actions = actionsOf(NotificationCatalog::kLeftoversAccessCategory);
    // A button that could only open settings this desktop lacks is left off.
    if (!parts_.permissions().canOpenSettings(PermissionID::fullDiskAccess)) {
        std::erase_if(actions, [](const NotificationAction& action) {
            return action.identifier == qText(NotificationCatalog::kLeftoversGrantAction);
        });
    }
    NotificationRequest request{qText(NotificationCatalog::kLeftoversAccessRequest),
                                QString::fromStdString(offer.title),
                                QString::fromStdString(offer.body),
                                qText(NotificationCatalog::kLeftoversAccessCategory),
                                std::move(actions),
                                InterruptionLevel::active,
                                {}};
    const long asked = static_cast<long>(offer.subjects.size());
    QPointer self(this);
    postLeftoversRequest(std::move(request), offer.iconPNG, [self, asked, shown = std::move(shown)](bool posted) {
        if (self && posted) {
            self->appWatchLog_.notice(
                "asked for access to every folder over {} app(s) whose leftovers are only partly readable", asked);
        }
        if (shown) shown(posted);
    });
}

void AppNotifications::postLeftoversRequest(NotificationRequest request,
                                             const std::optional<std::vector<std::uint8_t>>& png,
                                             std::function<void(bool)> shown) {
    QPointer self(this);
    withPermission([self, request = std::move(request), png, shown = std::move(shown)](bool granted) mutable {
        if (!self) {
            if (shown) shown(false);
            return;
        }
        const std::string identifier = request.identifier.toStdString();
        if (!granted) {
            self->appWatchLog_.notice("no banner for {} \u2014 the system has Vantry's notifications switched off",
                                      pub(identifier));
            if (shown) shown(false);
            return;
        }
        if (png) {
            if (auto path = self->leftoversArtwork(*png, identifier)) request.imagePath = QString::fromStdString(*path);
        }
        self->center().post(request, [self, identifier, shown](std::optional<QString> error) {
            if (error && self) {
                self->appWatchLog_.error("{} failed to post: {}", pub(identifier), pub(error->toStdString()));
            }
            if (shown) shown(!error);
        });
    });
}

std::optional<std::string> AppNotifications::leftoversArtwork(const std::vector<std::uint8_t>& png,
                                                               const std::string& identifier) {
    auto folder = privateScratchFolder();
    if (!folder) {
        appWatchLog_.error("leftovers artwork failed: {}", pub("there is no private folder for it"));
        return std::nullopt;
    }
    const std::string path = *folder + "/" + identifier + ".png";
    auto written =
        writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        appWatchLog_.error("leftovers artwork failed: {}", pub(systemErrorText(written.error())));
        return std::nullopt;
    }
    return path;
}

void AppNotifications::withdraw(const std::set<std::string>& subjectIDs) {
    auto namesAny = [&](const std::vector<std::string>& ids) {
        return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return subjectIDs.contains(id); });
    };
    QStringList identifiers;
    if (namesAny(leftoversSubjects_)) {
        leftoversSubjects_.clear();
        identifiers << qText(NotificationCatalog::kLeftoversRequest);
    }
    if (namesAny(leftoversAccessSubjects_)) {
        leftoversAccessSubjects_.clear();
        identifiers << qText(NotificationCatalog::kLeftoversAccessRequest);
    }
    if (identifiers.isEmpty()) return;
    center().withdraw(identifiers);
    appWatchLog_.notice("taking back what was said about {} app(s) \u2014 they are on this computer again",
                        static_cast<long>(subjectIDs.size()));
}

void AppNotifications::acceptLeftovers(const std::vector<std::string>& ids) {
    // Opening the review is the reader's answer: the offer is settled.
    parts_.apps().answerLeftovers(ids, LeftoversAnswerKind::actedOn);
    calls_.openLeftoversReview(ids);
}

void AppNotifications::openLeftoversFromNotification() {
    std::vector<std::string> ids = std::exchange(leftoversSubjects_, {});
    if (!ids.empty()) {
        notificationsLog_.notice("the leftovers notification was tapped over {} app(s)", static_cast<long>(ids.size()));
        acceptLeftovers(ids);
        return;
    }
    ids = calls_.departedAppIDs();
    if (ids.empty()) {
        parts_.openWindow(VantryWindow::dashboard);
        notificationsLog_.notice("opened Vantry from the leftovers notification \u2014 nothing is left to review");
        return;
    }
    notificationsLog_.notice("the leftovers notification was tapped over {} app(s)", static_cast<long>(ids.size()));
    calls_.openLeftoversReview(ids);
}

void AppNotifications::handleLeftoversAction(const std::string& action) {
    if (action == NotificationCatalog::kLeftoversGrantAction) {
        leftoversAccessSubjects_.clear();
        appWatchLog_.notice("opening the folder-access settings from the leftovers access offer");
        parts_.permissions().openSettings(PermissionID::fullDiskAccess);
        return;
    }
    if (action == NotificationCatalog::kLeftoversAccessSkipAction) {
        leftoversAccessSubjects_.clear();
        auto& store = AppDefaults::store();
        auto asking = LeftoversAccessAsking::read(store);
        asking.refused = true;
        asking.write(store);
        appWatchLog_.notice("the reader waved away the ask for folder access \u2014 not asking again");
        return;
    }
    if (action == NotificationCatalog::kLeftoversMoveAction) {
        auto ids = std::exchange(leftoversSubjects_, {});
        if (ids.empty()) {
            appWatchLog_.notice("the leftovers action named no app \u2014 nothing to review, and nothing was touched");
            return;
        }
        acceptLeftovers(ids);
        return;
    }
    if (action == NotificationCatalog::kLeftoversSkipAction) {
        // Skipping the notice is the reader's answer, as waving the panel away is.
        parts_.apps().answerLeftovers(std::exchange(leftoversSubjects_, {}), LeftoversAnswerKind::wavedAway);
        return;
    }
    leftoversSubjects_.clear();
}

}  // namespace vantry
