#include "app/services/LocalizationManager.h"
#include "platform/PreferenceDomain.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantry {
namespace localizationManagerTest {
namespace {

class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        defaults()->removeAll();
    }
    static std::shared_ptr<PreferenceDomain> defaults() { return PreferenceDomain::standard(); }
};

TEST_F(LocalizationManagerTest, WithoutAnOverrideTheSystemIsFollowedAndNothingWritten) {
    LocalizationManager manager({"en", "de"});
    EXPECT_FALSE(manager.selection().has_value());
    EXPECT_EQ(manager.locale(), QLocale::system());
    EXPECT_EQ(manager.contentIdentity(), "system");
    EXPECT_TRUE(defaults()->dictionaryRepresentation().empty());
}

TEST_F(LocalizationManagerTest, AStoredOverrideIsAppliedAndWrittenAgainAtStart) {
    defaults()->set(LocalizationManager::kOverrideKey, PropertyValue("de"));
    defaults()->set(LocalizationManager::kLanguagesKey, PropertyValue(PropertyValue::Array{PropertyValue("fr")}));
    LocalizationManager manager({"en", "de", "fr"});
    EXPECT_EQ(manager.selection(), "de");
    EXPECT_EQ(manager.locale().language(), QLocale::German);
    EXPECT_EQ(manager.contentIdentity(), "de");
    // A language chosen elsewhere is replaced by the override.
    EXPECT_EQ(*defaults()->object(LocalizationManager::kLanguagesKey),
              PropertyValue(PropertyValue::Array{PropertyValue("de")}));

    defaults()->set(LocalizationManager::kOverrideKey, PropertyValue(""));
    defaults()->remove(LocalizationManager::kLanguagesKey);
    LocalizationManager empty({"en"});
    EXPECT_FALSE(empty.selection().has_value());
    EXPECT_EQ(*defaults()->object(LocalizationManager::kOverrideKey), PropertyValue(""));  // left untouched
    EXPECT_FALSE(defaults()->hasObject(LocalizationManager::kLanguagesKey));
}

TEST_F(LocalizationManagerTest, OnlyARealChangeNotifiesAndWrites) {
    LocalizationManager manager({"en", "de"});
    QSignalSpy changed(&manager, &LocalizationManager::selectionChanged);

    manager.setSelection(std::nullopt);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(defaults()->hasObject(LocalizationManager::kOverrideKey));

    manager.setSelection("de");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(*defaults()->object(LocalizationManager::kOverrideKey), PropertyValue("de"));

    defaults()->remove(LocalizationManager::kOverrideKey);
    manager.setSelection("de");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(defaults()->hasObject(LocalizationManager::kOverrideKey));

    manager.setSelection(std::nullopt);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(manager.contentIdentity(), "system");
    EXPECT_FALSE(defaults()->hasObject(LocalizationManager::kOverrideKey));
    EXPECT_FALSE(defaults()->hasObject(LocalizationManager::kLanguagesKey));
}

TEST_F(LocalizationManagerTest, TheOfferedLanguagesDropBaseAndRepeatsAndSortByOwnName) {
    // Deutsch, English, Español, Français, 日本語 (by code point).
    auto offered = LocalizationManager::availableLanguages({"ja", "Base", "fr", "en", "fr", "es", "de"});
    EXPECT_EQ(offered, (std::vector<std::string>{"de", "en", "es", "fr", "ja"}));
    EXPECT_EQ(LocalizationManager::displayName("es"), "Español");
    EXPECT_EQ(LocalizationManager::displayName("pt-BR"), "Português (Brasil)");
    EXPECT_EQ(LocalizationManager::displayName("qqq"), "qqq");
}

TEST_F(LocalizationManagerTest, TheAppShipsItsSourceLanguage) {
    auto shipped = LocalizationManager::shippedLocalizations();
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(shipped.front(), "en");
}

TEST_F(LocalizationManagerTest, TheLaunchLanguageMustBeAShippedTranslation) {
    EXPECT_EQ(LocalizationManager::launchLanguage({"en", "de"}), std::nullopt);
    LocalizationManager manager({"en", "de"});
    manager.setSelection("de");
    EXPECT_EQ(LocalizationManager::launchLanguage({"en", "de"}), "de");
    defaults()->set(LocalizationManager::kLanguagesKey,
                    PropertyValue(PropertyValue::Array{PropertyValue("../../etc/passwd")}));
    EXPECT_EQ(LocalizationManager::launchLanguage({"en", "de"}), std::nullopt);
}

}  // namespace
}  // namespace localizationManagerTest
}  // namespace vantry
