// Users' passwords as the stores keep them: hashes, clear text from
// hand-written files, and the hash made once per user and password.
#include "password_p.h"

#include <QString>

#include <gtest/gtest.h>

using ZelMemory::hashPassword;
using ZelMemory::isPasswordHash;
using ZelMemory::passwordMatches;
using ZelMemory::storedPasswordHash;

TEST(PasswordTest, HashesAndClearTextMatchTheirPasswordOnly)
{
    const QString password = QStringLiteral("s\u00e9same ouvre-toi");
    const QString hash = hashPassword(password);
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$"))) << hash.toStdString();
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_FALSE(hash.contains(QLatin1String("ouvre")));
    // A fresh salt every time.
    EXPECT_NE(hash, hashPassword(password));

    EXPECT_TRUE(passwordMatches(hash, password));
    EXPECT_TRUE(passwordMatches(hash, password)); // again, remembered
    EXPECT_FALSE(passwordMatches(hash, QStringLiteral("sesame ouvre-toi")));
    EXPECT_FALSE(passwordMatches(hash, QString()));
    EXPECT_FALSE(passwordMatches(hash, hash));

    // Clear text from a hand-written file: equal texts only, prefixes and
    // extensions refused.
    EXPECT_FALSE(isPasswordHash(password));
    EXPECT_TRUE(passwordMatches(password, password));
    EXPECT_FALSE(passwordMatches(password, QStringLiteral("s\u00e9same")));
    EXPECT_FALSE(passwordMatches(QStringLiteral("s\u00e9same"), password));
    EXPECT_FALSE(passwordMatches(password, password + QLatin1Char(' ')));
    // No password: no login, not even with none.
    EXPECT_FALSE(passwordMatches(QString(), QString()));
    EXPECT_FALSE(passwordMatches(QString(), QStringLiteral("x")));
    EXPECT_FALSE(passwordMatches(password, hash));
}

TEST(PasswordTest, StoredHashIsMadeOncePerUserAndPassword)
{
    const QString ann = storedPasswordHash(QStringLiteral("ann"), QStringLiteral("shared"));
    EXPECT_TRUE(isPasswordHash(ann)) << ann.toStdString();
    EXPECT_EQ(ann, storedPasswordHash(QStringLiteral("ann"), QStringLiteral("shared")));
    // The same password of another user gets its own salt: files do not
    // show who shares a password.
    const QString bob = storedPasswordHash(QStringLiteral("bob"), QStringLiteral("shared"));
    EXPECT_NE(ann, bob);
    EXPECT_TRUE(passwordMatches(ann, QStringLiteral("shared")));
    EXPECT_TRUE(passwordMatches(bob, QStringLiteral("shared")));
    EXPECT_FALSE(passwordMatches(ann, QStringLiteral("other")));
    // Where the name ends and the password begins counts.
    EXPECT_NE(storedPasswordHash(QStringLiteral("ab"), QStringLiteral("c")),
              storedPasswordHash(QStringLiteral("a"), QStringLiteral("bc")));
    // A hash is stored as it is.
    EXPECT_EQ(ann, storedPasswordHash(QStringLiteral("bob"), ann));
}
