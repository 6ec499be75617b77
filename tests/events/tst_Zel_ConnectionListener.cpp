/*
 * Checks how a connection listener turns reconnect news into status notifications, and how those
 * notifications reach a callback. A spy subclass overrides the notification slot to record the
 * true or false that each report asks for. A real listener on an engine's result queue is checked
 * by counting the queued results and then delivering them. The delivery result is then driven
 * directly: by each notification type, with unknown types, with throwing handlers, with a null
 * callback, and on a thread cancelled inside the handler.
 */
#include "EventTestSupport.h"
#include "Orv_Engine.h"
#include "Orv_ResultQ.h"
#include "Zel_ConnectionListener.h"
#include "Zel_StatusNotificationCB.h"
#include "Zel_StatusNotificationRes.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <stdexcept>

namespace {

// Logs each handler call by name before it may throw, so a test can see that the call was made
// even when the handler then fails. Connected throws a std::exception and disconnected throws an
// int, which covers both kinds of throw that delivery must contain.
struct RecordingStatusCB : Zel_StatusNotificationCB
{
    void connected() override
    {
        calls << QStringLiteral("connected");
        if (throwing)
            throw std::runtime_error("handler failed");
    }
    void disconnected() override
    {
        calls << QStringLiteral("disconnected");
        if (throwing)
            throw 1;
    }
    QStringList calls;
    bool throwing = false;
};

// Overrides the private virtual to see which notification each report asks for.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor): never deleted through its base
struct SpyConnectionListener : Zel_ConnectionListener
{
    // Takes a null callback and a null queue, because the overridden slot records the flag instead
    // of notifying anyone.
    SpyConnectionListener()
        : Zel_ConnectionListener(boost::shared_ptr<Zel_StatusNotificationCB>(), boost::shared_ptr<Orv_ResultQ>())
    {
    }
    void sendConnectedNotification(bool connected) override { sent << connected; }
    QList<bool> sent;
};

} // namespace

TEST(Zel_ConnectionListenerTest,
     ReportsDisconnectedThenConnectedThroughTheVirtualSlotAndDropsThemWithoutCallbackOrQueue)
{
    SpyConnectionListener spy;
    // Will-reconnect asks for false (disconnected) and reconnected asks for true, kept in call
    // order.
    spy.ConnectionWillReconnect();
    spy.ConnectionReconnected();
    EXPECT_EQ(spy.sent, QList<bool>({false, true}));

    Orv_Engine engine(1);
    boost::shared_ptr<RecordingStatusCB> callback(new RecordingStatusCB);
    Zel_ConnectionListener listener(callback, engine.getResultQ());
    listener.ConnectionWillReconnect();
    listener.ConnectionReconnected();
    // Each report becomes one queued result, and the callback runs only when the engine delivers,
    // not when the listener is called.
    EXPECT_EQ(engine.getResultQ()->Size(), 2u);
    EXPECT_TRUE(callback->calls.isEmpty());
    // DeliverPending answers how many results it delivered, 2 here, and the handler calls keep the
    // order of the reports.
    EXPECT_EQ(engine.DeliverPending(), 2u);
    EXPECT_EQ(callback->calls, QStringList({"disconnected", "connected"}));
    // Notifications are not final results: the callback never finishes.
    EXPECT_FALSE(callback->isFinished());

    // A null callback or queue drops the news.
    Zel_ConnectionListener noCallback(boost::shared_ptr<Zel_StatusNotificationCB>(), engine.getResultQ());
    noCallback.ConnectionWillReconnect();
    noCallback.ConnectionReconnected();
    Zel_ConnectionListener noQueue(callback, boost::shared_ptr<Orv_ResultQ>());
    noQueue.ConnectionReconnected();
    // The earlier DeliverPending emptied the queue, so a size of 0 shows that the null-callback
    // listener queued nothing. The call count staying at 2 shows that the null-queue listener
    // reached nothing either.
    EXPECT_EQ(engine.getResultQ()->Size(), 0u);
    EXPECT_EQ(callback->calls.size(), 2);
}

TEST(Zel_StatusNotificationResTest, DeliversOnceByTypeAndAlwaysAnswersFalse)
{
    boost::shared_ptr<RecordingStatusCB> callback(new RecordingStatusCB);
    Zel_StatusNotificationRes connected(callback, Zel_StatusNotificationRes::Connected);
    Zel_StatusNotificationRes disconnected(callback, Zel_StatusNotificationRes::Disconnected);
    EXPECT_FALSE(connected.deliverNext());
    EXPECT_FALSE(disconnected.deliverNext());
    EXPECT_EQ(callback->calls, QStringList({"connected", "disconnected"}));

    // Other values deliver nothing.
    for (int odd : {0, 3, -1})
        EXPECT_FALSE(
            Zel_StatusNotificationRes(callback, Zel_StatusNotificationRes::NotificationType(odd)).deliverNext());
    // Still two calls: the unknown type values 0, 3 and -1 reached neither handler.
    EXPECT_EQ(callback->calls.size(), 2);

    // Throwing handlers are contained.
    callback->throwing = true;
    EXPECT_FALSE(connected.deliverNext());
    EXPECT_FALSE(disconnected.deliverNext());
    // Both handlers were entered (each logs before throwing), yet deliverNext still answered
    // false, so the std::exception and the int were both caught inside delivery. The same result
    // objects can also be delivered a second time.
    EXPECT_EQ(callback->calls, QStringList({"connected", "disconnected", "connected", "disconnected"}));
    Zel_StatusNotificationRes noCallback(boost::shared_ptr<Zel_StatusNotificationCB>(),
                                         Zel_StatusNotificationRes::Connected);
    EXPECT_FALSE(noCallback.deliverNext());
}

TEST(Zel_StatusNotificationResTest, AThreadEndedInsideTheHandlerUnwindsThroughDelivery)
{
    // Cancellation (as pthread_exit) unwinds the thread with an exception that
    // must not be swallowed (glibc aborts the process if it is).
    struct EndingStatusCB : Zel_StatusNotificationCB
    {
        void connected() override
        {
            pthread_cancel(pthread_self());
            pthread_testcancel();
        }
        void disconnected() override { }
    };
    boost::shared_ptr<EndingStatusCB> callback(new EndingStatusCB);
    Zel_StatusNotificationRes connected(callback, Zel_StatusNotificationRes::Connected);
    void* const delivered = reinterpret_cast<void*>(1);
    // The lambda's own value 1 is never returned. PTHREAD_CANCELED shows that the cancellation
    // unwound out of deliverNext instead of being caught like the throws above.
    EXPECT_EQ(runOnPosixThread([&] {
                  connected.deliverNext();
                  return delivered;
              }),
              PTHREAD_CANCELED);
}
