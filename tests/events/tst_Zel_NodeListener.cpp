/*
 * Tests that the node listener turns add and remove reports into queued results only while the
 * shared hub holds a listener for the parent key or an empty-key listener. Those results deliver
 * later through the hub. The fixture builds one session, its hub, a result queue and the node
 * listener over both. listener() registers recording listeners that all write into one log.
 * Receivers are found when a result is delivered, not when it is queued, and a node listener with
 * no hub or no queue drops every report.
 */
#include "EventTestSupport.h"
#include "Orv_ResultQ.h"
#include "StubSession.h"
#include "Zel_NodeListener.h"

#include <gtest/gtest.h>

namespace {

class Zel_NodeListenerTest : public ::testing::Test
{
protected:
    // A registered listener under the key (nullptr: an empty key pointer).
    boost::shared_ptr<RecordingListener> listener(const char* name, const char* key)
    {
        boost::shared_ptr<RecordingListener> l(
            new RecordingListener(&log, QString::fromLatin1(name), moniker(key), 7, session));
        // Registering through the session puts the listener in the hub that nodes was built on, so
        // later reports to nodes can find it.
        session->RegisterListener(l);
        return l;
    }

    boost::shared_ptr<StubSession> session{new StubSession};
    boost::shared_ptr<Orv_ResultQ> queue{new Orv_ResultQ};
    Zel_NodeListener nodes{session->getEventCBSP(), queue};
    EventLog log;
};

} // namespace

TEST_F(Zel_NodeListenerTest, PushesOnlyForAnInterestedListenerAndTheResultsDeliverThroughTheHub)
{
    nodes.NodeAdded(moniker("/a"), moniker("/a/1"));
    nodes.NodeRemoved(moniker("/a"), moniker("/a/1"));
    listener("b", "/b");
    nodes.NodeAdded(moniker("/a"), moniker("/a/1"));
    // Nothing was queued: the first two reports came before any listener existed, and the /b
    // listener does not match parent /a.
    EXPECT_EQ(queue->Size(), 0u);

    listener("all", nullptr);
    listener("a", "/a");

    nodes.NodeAdded(moniker("/a"), moniker("/a/1"));
    nodes.NodeRemoved(moniker("/z"), moniker("/z/9"));
    nodes.NodeAdded(moniker("/q"), boost::shared_ptr<QString>()); // a null child still makes an event
    // The empty-key listener makes the /z and /q reports queue as well, which gives three results.
    ASSERT_EQ(queue->Size(), 3u);
    EXPECT_TRUE(log.lines().isEmpty()); // nothing is delivered before the engine does it

    while (const boost::shared_ptr<Orv_Result> result = queue->TryPop()) {
        // Each queued result must report the session's hub as its callback.
        EXPECT_EQ(result->getCallback().get(), static_cast<Orv_ResultsCB*>(session->getEventCBSP().get()));
        EXPECT_FALSE(result->deliverNext());
    }
    EXPECT_EQ(log.lines(),
              QStringList(
                  {"a:Zel_EventChildAdded parent: /a child: /a/1", "all:Zel_EventChildAdded parent: /a child: /a/1",
                   "all:Zel_EventChildRemoved parent: /z child: /z/9", "all:Zel_EventChildAdded parent: /q child: "}));
}

TEST_F(Zel_NodeListenerTest, KeyThatLostItsListenersStillPushesAndReceiversAreResolvedAtDelivery)
{
    const boost::shared_ptr<RecordingListener> a = listener("a", "/a");
    session->UnregisterListener(a);
    nodes.NodeRemoved(moniker("/a"), moniker("/a/1"));
    // One result is queued even though the key's only listener was unregistered before the report.
    EXPECT_EQ(queue->Size(), 1u);

    // Registered after the report, before the delivery: it still hears it.
    listener("late", "/a");
    queue->TryPop()->deliverNext();
    EXPECT_EQ(log.lines(), QStringList({"late:Zel_EventChildRemoved parent: /a child: /a/1"}));
}

TEST_F(Zel_NodeListenerTest, NullHubOrQueueIgnoresReportsAndTheListenerKeepsTheHubAlive)
{
    listener("all", nullptr);
    Zel_NodeListener noHub(boost::shared_ptr<Zel_EventCB>(), queue);
    noHub.NodeAdded(moniker("/a"), moniker("/a/1"));
    Zel_NodeListener noQueue(session->getEventCBSP(), boost::shared_ptr<Orv_ResultQ>());
    noQueue.NodeRemoved(moniker("/a"), moniker("/a/1"));
    EXPECT_EQ(queue->Size(), 0u);

    const boost::weak_ptr<Zel_EventCB> watch = session->getEventCBSP();
    session.reset();
    // The node listener still holds the hub, so the hub outlives the session.
    EXPECT_FALSE(watch.expired());
    // The session's end emptied the hub: no listener is left, no event is made.
    nodes.NodeAdded(moniker("/a"), moniker("/a/1"));
    EXPECT_EQ(queue->Size(), 0u);
}
