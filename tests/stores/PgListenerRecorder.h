// What a PostgreSQL notification listener reported, in order:
// "notify:PAYLOAD@PID", "lost", "regained".
#ifndef PG_LISTENER_RECORDER_H
#define PG_LISTENER_RECORDER_H

#include "pg_listener_p.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace StoreTest {

class ListenerRecorder
{
public:
    ZelSql::PgListener::Handlers handlers()
    {
        ZelSql::PgListener::Handlers handlers;
        handlers.notified = [this](const QByteArray& payload, int pid) {
            add("notify:" + payload.toStdString() + "@" + std::to_string(pid));
        };
        handlers.lost = [this](const QString&) { add("lost"); };
        handlers.regained = [this] { add("regained"); };
        return handlers;
    }

    // Waits until an event equal to event has been recorded the given number
    // of times; false when it has not after a minute (a guard against
    // hanging, not a timing).
    bool waitFor(const std::string& event, long times = 1)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::minutes(1),
                                 [&] { return std::count(mEvents.begin(), mEvents.end(), event) >= times; });
    }

    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEvents;
    }

private:
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back(event);
        mChanged.notify_all();
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::string> mEvents;
};

} // namespace StoreTest

#endif
