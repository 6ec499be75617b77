#include "EventTestSupport.h"
#include "StubSession.h"

#include <gtest/gtest.h>

namespace {

// A listener whose kind accepts only child-removed events.
struct RemovedOnlyListener : RecordingListener
{
    RemovedOnlyListener()
        : RecordingListener(nullptr, QStringLiteral("r"), boost::shared_ptr<QString>(), 0)
    {
    }
    const unsigned long getValidEventMask() const override { return 2; }
};

} // namespace

TEST(Zel_EventListenerTest, EnableIgnoresTypesOutsideValidMaskAndOneSharedBitSetsEveryBit)
{
    RecordingListener listener(nullptr, QStringLiteral("l"), moniker("m"), 0);
    EXPECT_EQ(listener.enableEvent(8), 0ul); // no bit shared with 7
    EXPECT_EQ(listener.enableEvent(2), 2ul);
    EXPECT_EQ(listener.enableEvent(9), 11ul);   // 1 and 8, since 1 is valid
    EXPECT_EQ(listener.disableEvent(16), 11ul); // invalid: unchanged
    EXPECT_EQ(listener.disableEvent(8), 11ul);  // invalid on its own: unchanged
    EXPECT_EQ(listener.disableEvent(10), 1ul);  // 2 is valid: clears 2 and 8
    EXPECT_EQ(listener += 4, 5ul);
    EXPECT_EQ(listener -= 1, 4ul);
    EXPECT_EQ(listener -= 64, 4ul);

    // The initial mask is stored as given, even bits the kind cannot accept.
    RecordingListener unchecked(nullptr, QStringLiteral("l"), moniker("m"), 8 | 2);
    EXPECT_EQ(unchecked.enableEvent(0), 10ul);
    RemovedOnlyListener removedOnly;
    EXPECT_EQ(removedOnly.enableEvent(1), 0ul);
    EXPECT_EQ(removedOnly.enableEvent(3), 3ul);

    // An event sharing a bit with the enabled mask is enabled; no event never is.
    EXPECT_TRUE(
        listener.isEnabled(boost::shared_ptr<Zel_Event>(new Zel_EventChildUpdated(moniker("m"), moniker("c")))));
    EXPECT_FALSE(listener.isEnabled(addedEvent("m", "c")));
    EXPECT_FALSE(listener.isEnabled(boost::shared_ptr<Zel_Event>()));
}

TEST(Zel_EventListenerTest, RegisterWithSessionWorksOnceASharedPointerOwnsTheListener)
{
    boost::shared_ptr<StubSession> session(new StubSession);
    const boost::shared_ptr<Zel_EventCB> hub = session->getEventCBSP();
    EventLog log;

    // Not yet owned: nothing is registered and nothing is thrown.
    RecordingListener onStack(&log, QStringLiteral("stack"), moniker("f"), 7, session);
    EXPECT_FALSE(onStack.registerWithSession());
    EXPECT_FALSE(onStack.unregisterFromSession());
    EXPECT_FALSE(hub->hasRegisteredListener(moniker("f")));

    boost::shared_ptr<RecordingListener> owned(
        new RecordingListener(&log, QStringLiteral("owned"), moniker("f"), 7, session));
    EXPECT_TRUE(owned->registerWithSession());
    EXPECT_TRUE(owned->registerWithSession()); // filed once only
    deliver(hub, addedEvent("f", "c"));
    EXPECT_EQ(log.lines(), QStringList() << QStringLiteral("owned:Zel_EventChildAdded parent: f child: c"));

    EXPECT_TRUE(owned->unregisterFromSession());
    log.clear();
    deliver(hub, addedEvent("f", "c"));
    EXPECT_TRUE(log.lines().isEmpty());

    // Without a session, or once it is gone, the helpers do nothing.
    boost::shared_ptr<RecordingListener> sessionless(new RecordingListener(&log, QStringLiteral("n"), moniker("f")));
    EXPECT_FALSE(sessionless->registerWithSession());
    owned->registerWithSession();
    session.reset();
    EXPECT_FALSE(owned->registerWithSession());
    EXPECT_FALSE(owned->unregisterFromSession());
}
