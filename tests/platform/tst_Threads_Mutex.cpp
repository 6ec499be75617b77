/*
 * Checks that Threads::Mutex lets its owning thread lock it twice through nested MutexTenure
 * guards, while a helper thread's try_lock fails until both guards are gone.
 */
#include "Threads_Mutex.h"
#include "Threads_MutexTenure.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Threads_MutexTest, IsRecursiveAndExcludesOtherThreads)
{
    Threads::Mutex mutex("Test Mutex", false);
    EXPECT_EQ(mutex.name(), "Test Mutex");
    // Whether another thread can take the mutex now.
    const auto freeForOthers = [&mutex] {
        bool taken = false;
        std::thread other([&] {
            taken = mutex.try_lock();
            if (taken)
                mutex.unlock();
        });
        other.join();
        return taken;
    };
    {
        Threads::MutexTenure outer(mutex, nullptr);
        Threads::MutexTenure inner(mutex, "again"); // same thread: no deadlock
        EXPECT_FALSE(freeForOthers());
    }
    EXPECT_TRUE(freeForOthers());
}
