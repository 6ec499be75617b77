// Users' passwords from several threads at once: one hash for a user and
// password, whichever thread makes it, and logins checked meanwhile.
#include "password_p.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(PasswordThreadsTest, ThreadsSavingTheSameUserAtOnceGetOneHash)
{
    const QString user = QStringLiteral("racer");
    const QString password = QStringLiteral("same-for-all");
    const int count = 3;
    std::vector<QString> hashes(count);
    std::vector<int> matches(count, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            hashes[i] = ZelMemory::storedPasswordHash(user, password);
            matches[i] = ZelMemory::passwordMatches(hashes[i], password) ? 1 : 0;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(ZelMemory::isPasswordHash(hashes[i])) << hashes[i].toStdString();
        EXPECT_EQ(hashes[0], hashes[i]);
        EXPECT_EQ(1, matches[i]);
    }
    // Later saves get the hash the threads agreed on.
    EXPECT_EQ(hashes[0], ZelMemory::storedPasswordHash(user, password));
}
