// Several threads register and unregister listeners while the engine delivers
// events on another thread. Run under ThreadSanitizer as well.
#include "EventTestSupport.h"
#include "Orv_Engine.h"
#include "Orv_ResultQ.h"
#include "StubSession.h"
#include "Zel_NodeListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Counts a call that arrives after its Unregister has returned.
struct GuardedListener : Zel_EventListener
{
    GuardedListener(boost::shared_ptr<QString> key, std::atomic<int>* lateCalls, std::atomic<long>* calls)
        : Zel_EventListener(key, 7, boost::shared_ptr<Zel_Session>())
        , mLateCalls(lateCalls)
        , mCalls(calls)
    {
    }
    void handleEvent(boost::shared_ptr<Zel_Event> event) override
    {
        if (!isEnabled(event))
            return;
        // A call still running when Unregister returns counts as late too.
        std::this_thread::yield();
        if (unregistered.load())
            ++*mLateCalls;
        ++*mCalls;
    }
    const unsigned long getValidEventMask() const override { return 7; }
    std::atomic<bool> unregistered{false};
    std::atomic<int>* mLateCalls;
    std::atomic<long>* mCalls;
};

} // namespace

constexpr long kMinimumCalls = 2000;

TEST(Zel_EventCBThreadTest, RegistrationsRaceDeliveryWithoutLateCallsOrDeadlock)
{
    boost::shared_ptr<StubSession> session(new StubSession);
    Orv_Engine engine(1);
    Zel_NodeListener nodes(session->getEventCBSP(), engine.getResultQ());
    const QStringList folders = {"/a", "/b", "/c"};

    std::atomic<int> lateCalls{0};
    std::atomic<long> calls{0};
    std::atomic<bool> stop{false};

    // A permanent listener for every node keeps events flowing.
    boost::shared_ptr<GuardedListener> everyNode(new GuardedListener(moniker(""), &lateCalls, &calls));
    session->RegisterListener(everyNode);

    std::vector<std::thread> threads;
    // The backend reports changes.
    threads.emplace_back([&] {
        int i = 0;
        while (!stop.load()) {
            if (engine.getResultQ()->Size() > 256) { // let delivery catch up
                std::this_thread::yield();
                continue;
            }
            const boost::shared_ptr<QString> parent(new QString(folders.at(i++ % folders.size())));
            nodes.NodeAdded(parent, moniker("child"));
        }
    });
    // The application delivers.
    threads.emplace_back([&] {
        while (!stop.load()) {
            engine.WaitForResults(std::chrono::milliseconds(5));
            engine.DeliverPending();
        }
        engine.DeliverPending();
    });
    // Application threads register and unregister, at least 150 times each
    // and until a good number of events has been delivered meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto enough = [&](int round) {
        return round >= 150 && (calls.load() >= kMinimumCalls || std::chrono::steady_clock::now() > deadline);
    };
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; !enough(round); ++round) {
                const boost::shared_ptr<QString> key(new QString(folders.at((t + round) % folders.size())));
                boost::shared_ptr<GuardedListener> listener(new GuardedListener(key, &lateCalls, &calls));
                session->RegisterListener(listener);
                std::this_thread::yield();
                session->UnregisterListener(listener);
                listener->unregistered.store(true);
                // Once Unregister has returned, no delivery may reach it.
                std::this_thread::yield();
            }
        });
    }

    for (std::size_t i = 2; i < threads.size(); ++i)
        threads[i].join();
    stop.store(true);
    threads[0].join();
    threads[1].join();
    engine.DeliverAll();

    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_GE(calls.load(), kMinimumCalls);
    EXPECT_EQ(everyNode.use_count(), 2) << "only the permanent listener remains";
}
