// Users' passwords as the stores keep them: hashes, clear text from
// hand-written files, and the hash made once per user and password.
#include "password_p.h"

#include <QString>

#include <gtest/gtest.h>

using namespace ZelMemory;

TEST(PasswordTest, HashesAndClearTextMatchTheirPasswordOnly)
{
    const QString password = QStringLiteral("s\u00e9same ouvre-toi");
    const QString hash = hashPassword(password);
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$"))) << hash.toStdString();
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_FALSE(isPasswordHash(password));
    EXPECT_NE(hash, hashPassword(password)); // a fresh salt every time

    // Clear text (from a hand-written file) matches equal texts only; no
    // stored password lets nobody in, not even with none.
    const struct
    {
        QString stored, given;
        bool matches;
    } rows[] = {
        {hash, password, true},
        {hash, password, true}, // again, from what was remembered
        {hash, QStringLiteral("sesame ouvre-toi"), false},
        {hash, QString(), false},
        {hash, hash, false},
        {password, password, true},
        {password, QStringLiteral("s\u00e9same"), false},
        {QStringLiteral("s\u00e9same"), password, false},
        {password, password + QLatin1Char(' '), false},
        {password, hash, false},
        {QString(), QString(), false},
        {QString(), QStringLiteral("x"), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.matches, passwordMatches(row.stored, row.given))
            << row.stored.toStdString() << " / " << row.given.toStdString();
}

TEST(PasswordTest, StoredHashIsMadeOncePerUserAndPassword)
{
    const QString ann = storedPasswordHash(QStringLiteral("ann"), QStringLiteral("shared"));
    EXPECT_TRUE(passwordMatches(ann, QStringLiteral("shared"))) << ann.toStdString();
    EXPECT_EQ(ann, storedPasswordHash(QStringLiteral("ann"), QStringLiteral("shared")));
    // Another user's same password gets its own salt: files do not show who
    // shares a password. Where the name ends and the password begins counts.
    EXPECT_NE(ann, storedPasswordHash(QStringLiteral("bob"), QStringLiteral("shared")));
    EXPECT_NE(storedPasswordHash(QStringLiteral("ab"), QStringLiteral("c")),
              storedPasswordHash(QStringLiteral("a"), QStringLiteral("bc")));
    // A hash is stored as it is.
    EXPECT_EQ(ann, storedPasswordHash(QStringLiteral("bob"), ann));
}
