#include "apps/AppDeveloperName.h"

#include <gtest/gtest.h>

namespace vantry {
namespace appDeveloperNameTest {
namespace {

TEST(AppDeveloperNameTest, SignerPublishers) {
    struct Case {
        const char* publisher;
        std::optional<std::string> name;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"Software Signing", "Apple"},
             {"SOFTWARE SIGNING", "Apple"},
             {"Apple Mac OS Application Signing", std::nullopt},
             {"TestFlight Beta Distribution: Someone (X)", std::nullopt},
             {"apple iphone os application signing extra", std::nullopt},
             {"3rd Party Mac Developer Application: Acme Ltd (AB12CD34EF)", "Acme Ltd"},
             {"Mac Developer: (AB12CD34EF)", std::nullopt},
             {"Acme Ltd (AB12CD34EF)", std::nullopt},
             {"Label:\tPlain Name\t", "Plain Name"},
             {"Label: Name (open", "Name (open"},
         }) {
        EXPECT_EQ(developerFromSigner(std::string(c.publisher)), c.name) << c.publisher;
    }
    EXPECT_EQ(developerFromSigner(std::nullopt), std::nullopt);
}

TEST(AppDeveloperNameTest, CopyrightNotices) {
    struct Case {
        const char* notice;
        std::optional<std::string> name;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"(c) 2012–2024 Acme Software GmbH. All rights reserved.", "Acme Software GmbH"},
             {"Copyright © 2019-2023 Orbit, Inc.", "Orbit"},
             {"COPYRIGHT 2001 Big Co", "Big Co"},
             {"2024", std::nullopt},
             {"All rights reserved", std::nullopt},
             {"2024 AB", std::nullopt},
             {"2020 12345", std::nullopt},
             {",   , Company Name", "Company Name"},
             {"2021 ১২৩৪ Bengali Digits Co", "Bengali Digits Co"},
             {"Tous droits réservés | 2020 Société Générale", "Société Générale"},
             {"", std::nullopt},
         }) {
        EXPECT_EQ(developerFromCopyright(std::string(c.notice)), c.name) << c.notice;
    }
}

TEST(AppDeveloperNameTest, BundleIdentifiersAndTheOrderOfSources) {
    EXPECT_EQ(developerFromBundleID(std::string("com.example.widget")), "Example");
    EXPECT_EQ(developerFromBundleID(std::string("..org..élan.x")), "Élan");
    EXPECT_EQ(developerFromBundleID(std::string("widget")), std::nullopt);
    EXPECT_EQ(appDeveloperName("Software Signing", "2020 Other Co", "com.third.x"), "Apple");
    EXPECT_EQ(appDeveloperName("Developer ID without colon", "2020 Other Co", "com.third.x"), "Other Co");
    EXPECT_EQ(appDeveloperName(std::nullopt, "2024", "com.third.x"), "Third");
    EXPECT_EQ(appDeveloperName(std::nullopt, std::nullopt, "widget"), "");
}

}  // namespace
}  // namespace appDeveloperNameTest
}  // namespace vantry
