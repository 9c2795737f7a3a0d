#include "model/EnvVar.h"
#include "model/MountedVolume.h"

#include <gtest/gtest.h>

namespace vantry {
namespace envVarTest {
namespace {

TEST(EnvVarTest, SecretNamesMatchAnywhereInAnyCase) {
    struct Case {
        const char* key;
        bool secret;
    } cases[] = {
        {"GITHUB_TOKEN", true}, {"my_secret_thing", true}, {"MONKEYS", true},  // "KEY" inside a word
        {"RAPID", true},        {"DB_PASSWD", true},       {"AWS_CREDENTIALS", true},
        {"PATH", false},        {"HOME", false},           {"", false},
        // Credentials under other names.
        {"GITHUB_AUTH", true},  {"TERM_SESSION_ID", true}, {"cookie_jar", true},
        {"PRIVATE_NOTE", true}, {"SSH_AUTH_SOCK", true},   {"AUTHOR", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((EnvVar{"id", c.key, "value"}.looksSecret()), c.secret) << c.key;
        EXPECT_EQ(isSecretVariableName(c.key), c.secret) << c.key;
    }
}

TEST(EnvVarTest, URLPasswordsMakeAValueSecret) {
    struct Case {
        const char* value;
        bool secret;
    } cases[] = {
        {"postgres://app:hunter2@db.example.com:5432/main", true},
        {"https://user:p@ss/word@host", true},  // unencoded characters in the password
        {"mirror=ftp://a:b@h other", true},
        {"first https://x.example.com then redis://:s3cret@cache:6379", true},  // a password without a user
        {"https://user@host/path", false},
        {"https://user:@host", false},  // an empty password
        {"https://example.com:8443/path", false},
        {"/usr/bin:/bin", false},
        {"://u:p@h", false},  // no scheme
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holdsURLPassword(c.value), c.secret) << c.value;
        EXPECT_EQ((EnvVar{"id", "DATABASE_URL", c.value}.looksSecret()), c.secret) << c.value;
    }
}

TEST(EnvVarTest, AVolumeWithoutBlockersHasAnEmptyList) {
    MountedVolume volume{"disk2s1", "Backup", "/media/backup", true, false, 100, 50, {}};
    EXPECT_TRUE(volume.blockers.empty());
}

}  // namespace
}  // namespace envVarTest
}  // namespace vantry
