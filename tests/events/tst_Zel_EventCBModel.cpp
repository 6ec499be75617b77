// Randomized sequences on a session's event hub against a model of who must
// hear what: listeners registered and unregistered (again and again, under
// monikers that differ only in case, under no moniker), events of every kind
// for known, unknown, null and empty monikers, copies of the session made and
// destroyed, and finally the last session destroyed. The model: an event
// reaches the listeners filed under its moniker in registration order, then
// those filed for every node; each listener once; a listener is filed at most
// once; once the last session sharing the hub is gone, nobody hears anything.
//
// Reproducible: the seed is printed; ZEL_TEST_SEED=<n> runs that seed again.
#include "EventTestSupport.h"
#include "StubSession.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

namespace {

std::uint32_t testSeed()
{
    if (const char* text = std::getenv("ZEL_TEST_SEED"))
        return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    return std::random_device()();
}

// The keys listeners are filed under; nullptr: a listener without moniker.
const char* const kKeys[] = {"A", "B", "a", "", nullptr};
// The monikers events name; nullptr: an event without moniker.
const char* const kEventMonikers[] = {"A", "B", "a", "Z", "", nullptr};

struct ModelListener
{
    boost::shared_ptr<RecordingListener> listener;
    QString name;
    QString key; // "" for every node
    unsigned long mask;
};

// Event type codes: 1 added, 2 removed, 4 updated.
boost::shared_ptr<Zel_Event> makeEvent(int kind, const char* parent)
{
    const boost::shared_ptr<QString> parentMoniker = parent ? moniker(parent) : boost::shared_ptr<QString>();
    const boost::shared_ptr<QString> child = moniker("child");
    switch (kind) {
    case 1: return boost::shared_ptr<Zel_Event>(new Zel_EventChildAdded(parentMoniker, child));
    case 2: return boost::shared_ptr<Zel_Event>(new Zel_EventChildRemoved(parentMoniker, child));
    default: return boost::shared_ptr<Zel_Event>(new Zel_EventChildUpdated(parentMoniker, child));
    }
}

void runSequence(std::mt19937& random, int steps)
{
    EventLog log;
    std::vector<boost::shared_ptr<StubSession>> sessions{boost::make_shared<StubSession>()};
    const boost::shared_ptr<Zel_EventCB> hub = sessions.front()->getEventCBSP();

    std::vector<ModelListener> listeners;
    for (int i = 0; i < 7; ++i) {
        const char* key = kKeys[std::uniform_int_distribution<int>(0, 4)(random)];
        const unsigned long mask = static_cast<unsigned long>(std::uniform_int_distribution<int>(0, 7)(random));
        const QString name = QStringLiteral("L%1").arg(i);
        listeners.push_back(
            ModelListener{boost::shared_ptr<RecordingListener>(new RecordingListener(
                              &log, name, key ? moniker(key) : boost::shared_ptr<QString>(), mask, sessions.front())),
                          name, QString::fromLatin1(key ? key : ""), mask});
    }
    // The model's table: per key, the filed listeners in registration order.
    std::map<QString, std::vector<int>> filed;
    bool hubEmptied = false;

    for (int step = 0; step < steps; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 9)(random);
        const int who = std::uniform_int_distribution<int>(0, static_cast<int>(listeners.size()) - 1)(random);
        ModelListener& l = listeners[static_cast<std::size_t>(who)];
        std::vector<int>& list = filed[l.key];
        if (op <= 2 && !sessions.empty()) {
            // Register through any live session: they share the hub.
            sessions[std::uniform_int_distribution<std::size_t>(0, sessions.size() - 1)(random)]->RegisterListener(
                l.listener);
            if (std::find(list.begin(), list.end(), who) == list.end())
                list.push_back(who);
        } else if (op <= 4 && !sessions.empty()) {
            sessions[std::uniform_int_distribution<std::size_t>(0, sessions.size() - 1)(random)]->UnregisterListener(
                l.listener);
            list.erase(std::remove(list.begin(), list.end(), who), list.end());
        } else if (op == 5 && !sessions.empty()) {
            sessions.push_back(boost::make_shared<StubSession>(*sessions.front()));
        } else if (op == 6 && sessions.size() > 1) {
            // A copy goes; the hub stays with the others.
            sessions.erase(
                sessions.begin()
                + std::uniform_int_distribution<std::ptrdiff_t>(1, std::ptrdiff_t(sessions.size()) - 1)(random));
        } else {
            const int kind = 1 << std::uniform_int_distribution<int>(0, 2)(random);
            const char* parent = kEventMonikers[std::uniform_int_distribution<int>(0, 5)(random)];
            EXPECT_FALSE(deliver(hub, makeEvent(kind, parent))) << "an event is delivered in one call";

            QStringList expected;
            const QString rendering = makeEvent(kind, parent)->toZelString();
            auto hear = [&](const std::vector<int>& order) {
                for (int index : order) {
                    const ModelListener& m = listeners[static_cast<std::size_t>(index)];
                    expected << m.name
                            + ((m.mask & static_cast<unsigned long>(kind)) ? QString() : QStringLiteral("(off)"))
                            + QLatin1Char(':') + rendering;
                }
            };
            const QString key = QString::fromLatin1(parent ? parent : "");
            if (!hubEmptied) {
                if (!key.isEmpty())
                    hear(filed[key]);
                hear(filed[QString()]);
            }
            ASSERT_EQ(log.lines(), expected)
                << "step " << step << ": event " << kind << " for " << (parent ? parent : "null");
            log.clear();
        }
        // Now and then the last session goes: the hub empties and keeps
        // nobody; events still delivered through it reach no one.
        if (step == steps * 3 / 4 && std::uniform_int_distribution<int>(0, 1)(random) == 1) {
            sessions.clear();
            filed.clear();
            hubEmptied = true;
        }
    }
}

TEST(Zel_EventCBModelTest, RandomRegistrationsCopiesAndDeliveriesReachExactlyWhomTheModelSays)
{
    const std::uint32_t seed = testSeed();
    std::printf("Zel_EventCBModelTest seed %u (ZEL_TEST_SEED=%u repeats it)\n", seed, seed);
    std::mt19937 random(seed);
    for (int sequence = 0; sequence < 400 && !HasFailure(); ++sequence) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", sequence " << sequence);
        runSequence(random, 60);
    }
}

} // namespace
