#include "EventTestSupport.h"
#include "StubSession.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

class Zel_EventCBTest : public ::testing::Test
{
protected:
    // A listener under the key (nullptr: an empty key pointer).
    boost::shared_ptr<RecordingListener> listener(const char* name, const char* key, unsigned long mask = 7)
    {
        return boost::shared_ptr<RecordingListener>(
            new RecordingListener(&log, QString::fromLatin1(name), moniker(key), mask, session));
    }
    // Makes and registers listeners from {name, key} rows.
    using Rows = std::initializer_list<std::pair<const char*, const char*>>;
    std::vector<boost::shared_ptr<RecordingListener>> registered(Rows rows)
    {
        std::vector<boost::shared_ptr<RecordingListener>> made;
        for (const auto& row : rows) {
            made.push_back(listener(row.first, row.second));
            session->RegisterListener(made.back());
        }
        return made;
    }
    // The listeners reached since the last call, in order.
    QStringList names()
    {
        QStringList result;
        for (const QString& line : log.lines())
            result << line.section(QLatin1Char(':'), 0, 0);
        log.clear();
        return result;
    }

    boost::shared_ptr<StubSession> session{new StubSession};
    boost::shared_ptr<Zel_EventCB> hub = session->getEventCBSP();
    EventLog log;
};

} // namespace

TEST_F(Zel_EventCBTest, KeysStayAfterTheirLastListenerLeavesNullsAreIgnoredAndTheHubNeverFinishes)
{
    const auto a = listener("a", "A");
    EXPECT_FALSE(hub->hasRegisteredListener(moniker("A")));
    session->RegisterListener(a);
    session->UnregisterListener(a);
    EXPECT_TRUE(hub->hasRegisteredListener(moniker("A"))); // the key stays
    EXPECT_FALSE(hub->hasRegisteredListener(moniker("a")));

    // Unregistering a never-registered listener creates no key; null
    // listeners are neither filed nor looked for.
    session->UnregisterListener(listener("never", "N"));
    session->RegisterListener(boost::shared_ptr<Zel_EventListener>());
    session->UnregisterListener(boost::shared_ptr<Zel_EventListener>());
    EXPECT_FALSE(hub->hasRegisteredListener(moniker("N")));
    EXPECT_FALSE(hub->hasRegisteredListener(moniker("")));
    EXPECT_FALSE(hub->hasRegisteredListener(boost::shared_ptr<QString>()));

    // A listener under "" makes every moniker interesting.
    session->RegisterListener(listener("all", ""));
    EXPECT_TRUE(hub->hasRegisteredListener(moniker("N")));
    EXPECT_TRUE(hub->hasRegisteredListener(boost::shared_ptr<QString>()));

    // A null event, or a result without hub, reaches nobody.
    EXPECT_FALSE(deliver(hub, boost::shared_ptr<Zel_Event>()));
    Zel_EventRes noHub(boost::shared_ptr<Zel_EventCB>(), addedEvent("A", "c"));
    EXPECT_FALSE(noHub.deliverNext());
    EXPECT_TRUE(log.lines().isEmpty());
    // Event results are not final and the hub never finishes: it is no request's callback.
    EXPECT_FALSE(noHub.isFinalResult());
    EXPECT_FALSE(hub->isFinished());
    EXPECT_EQ(hub->getCallbackID().getValue(), -2);
}

TEST_F(Zel_EventCBTest, EachFolderHearsOnlyItsOwnEventsAndKeysDifferingInCaseStayApart)
{
    const auto made = registered({{"upper", "/Bin"}, {"lower", "/bin"}, {"other", "/x"}});
    deliver(hub, addedEvent("/Bin", "c"));
    deliver(hub, addedEvent("/bin", "c"));
    deliver(hub, addedEvent("/BIN", "c"));
    EXPECT_EQ(names(), QStringList({"upper", "lower"}));

    // Unregistering and registering again changes only that key.
    session->UnregisterListener(made[0]);
    session->RegisterListener(listener("again", "/Bin"));
    deliver(hub, addedEvent("/Bin", "c"));
    deliver(hub, addedEvent("/x", "c"));
    EXPECT_EQ(names(), QStringList({"again", "other"}));
}

TEST_F(Zel_EventCBTest, AThrowingListenerDoesNotStopDeliveryToTheOthers)
{
    const auto made = registered({{"a1", "A"}, {"thrower", "A"}, {"a2", "A"}, {"allThrower", ""}, {"all", ""}});
    made[1]->onEvent = [](RecordingListener&) { throw std::runtime_error("listener failed"); };
    made[3]->onEvent = [](RecordingListener&) { throw 42; };
    EXPECT_FALSE(deliver(hub, addedEvent("A", "c")));
    EXPECT_EQ(names(), QStringList({"a1", "a2", "all"}));

    // The hub is not left locked or damaged: the next event goes through.
    deliver(hub, addedEvent("A", "d"));
    EXPECT_EQ(names(), QStringList({"a1", "a2", "all"}));
}

namespace {

// Ends its thread inside its call by pthread_exit(42), until told to count
// calls instead. Its call keeps nothing on the stack:
// GCC 12's AddressSanitizer misreports the rethrow of a forced unwind that
// has left the stack redzones of unwound frames poisoned (a false positive
// in its sigaltstack interceptor).
struct EndingListener : Zel_EventListener
{
    EndingListener()
        : Zel_EventListener(moniker("A"), 7, boost::shared_ptr<Zel_Session>())
    {
    }
    void handleEvent(boost::shared_ptr<Zel_Event>) override
    {
        if (exiting)
            pthread_exit(reinterpret_cast<void*>(42));
        ++calls;
    }
    const unsigned long getValidEventMask() const override { return 7; }
    bool exiting = true;
    int calls = 0;
};

} // namespace

TEST_F(Zel_EventCBTest, AThreadEndedInsideAListenerUnwindsThroughDeliveryAndLeavesTheHubUsable)
{
    // pthread_exit (as cancellation) unwinds the thread with an exception that
    // must not be swallowed (glibc aborts the process if it is).
    const boost::shared_ptr<EndingListener> ender(new EndingListener);
    session->RegisterListener(ender);
    const auto made = registered({{"after", "A"}, {"all", ""}});
    void* const delivered = reinterpret_cast<void*>(1);
    EXPECT_EQ(runOnPosixThread([&] {
                  deliver(hub, addedEvent("A", "c"));
                  return delivered;
              }),
              reinterpret_cast<void*>(42));
    EXPECT_EQ(names(), QStringList()) << "the delivery ended with its thread";

    // The unwinding released the hub's lock: this thread delivers and registers.
    ender->exiting = false;
    session->UnregisterListener(made[0]);
    deliver(hub, addedEvent("A", "d"));
    EXPECT_EQ(ender->calls, 1);
    EXPECT_EQ(names(), QStringList({"all"}));
}

TEST_F(Zel_EventCBTest, ListenersMayChangeRegistrationsDuringDeliveryWithoutDisturbingIt)
{
    const auto late = listener("late", "A");
    const auto lateAll = listener("lateAll", "");
    const auto made = registered({{"a1", "A"}, {"a2", "A"}, {"a3", "A"}, {"all", ""}});
    boost::shared_ptr<StubSession> s = session;
    // a1 unregisters itself and a3 (later in the same list), and registers two
    // newcomers; a2 is untouched and must still be called, a3 must not.
    made[0]->onEvent = [s, a3 = made[2], late, lateAll](RecordingListener& self) {
        s->UnregisterListener(self.shared_from_this());
        s->UnregisterListener(a3);
        s->RegisterListener(late);
        s->RegisterListener(lateAll);
    };
    deliver(hub, addedEvent("A", "c"));
    EXPECT_EQ(names(), QStringList({"a1", "a2", "all"}));

    // The changes hold for the next event.
    deliver(hub, addedEvent("A", "c"));
    EXPECT_EQ(names(), QStringList({"a2", "late", "all", "lateAll"}));
}

TEST_F(Zel_EventCBTest, AListenerDroppingItsLastReferenceDuringItsCallIsKeptAliveUntilTheCallEnds)
{
    bool destroyed = false;
    bool destroyedDuringCall = true;
    boost::shared_ptr<StubSession> s = session;
    {
        boost::shared_ptr<RecordingListener> self = listener("self", "A");
        self->onDestroy = [&destroyed] { destroyed = true; };
        self->onEvent = [s, &destroyed, &destroyedDuringCall](RecordingListener& me) {
            s->UnregisterListener(me.shared_from_this());
            destroyedDuringCall = destroyed;
        };
        session->RegisterListener(self);
    }
    EXPECT_FALSE(destroyed); // the hub holds it
    deliver(hub, addedEvent("A", "c"));
    EXPECT_FALSE(destroyedDuringCall);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(names(), QStringList({"self"}));
}

TEST_F(Zel_EventCBTest, ListenerDestructorsRunByTheHubsEmptyingMayCallBackIntoIt)
{
    Zel_Session* raw = session.get();
    const auto other = listener("other", "A");
    bool destructorRan = false;
    {
        boost::shared_ptr<RecordingListener> reentrant = listener("re", "A");
        boost::shared_ptr<RecordingListener> keepOther = other;
        reentrant->onDestroy = [raw, keepOther, &destructorRan] {
            raw->UnregisterListener(keepOther);
            raw->RegisterListener(keepOther);
            raw->UnregisterListener(keepOther);
            destructorRan = true;
        };
        session->RegisterListener(reentrant);
        session->RegisterListener(other);
    }
    session.reset(); // last session: the hub is emptied, the listener destroyed under its lock
    EXPECT_TRUE(destructorRan);
    EXPECT_EQ(other.use_count(), 1);
    deliver(hub, addedEvent("A", "c"));
    EXPECT_TRUE(log.lines().isEmpty());
}
