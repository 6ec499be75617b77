// Event hub: Zel_EventRes::deliverNext through a session's Zel_EventCB, against
// the floor of calling the same listeners' handleEvent straight from a vector,
// against boost::signals2 (the peer an application would otherwise use for
// fan-out), and Zel_EventCB::hasRegisteredListener against plain QHash lookups.
//
// The hub holds a realistic table: the listeners of the event's folder (1, 10
// or 100), two listeners for every node (filed under ""), and 50 other folders
// with one listener each.
//
// Rows:
//   hub/deliverNext/L+2                one event result delivered to L + 2 listeners
//   hub/floor/L+2                      for (listener : listeners) listener->handleEvent(event)
//   hub/hasRegisteredListener/<case>   filed: the folder has listeners; unfiled: only the
//                                      "" listeners answer; none: a hub without "" listeners
//   hub/QHash-lookups/<case>           the same contains() calls on an unlocked QHash (floor)
//   hub/locked-QHash-lookups/<case>    the same under a std::recursive_mutex (peer)
//
// Fan-out: one child-added event delivered through a Zel_EventRes to K folder
// facades (Zel_IEventListenerFolder, counting their childAdded calls) filed
// under its moniker, against a boost::signals2::signal with K counting slots:
//   fanout/deliverNext/K               the library; time per listener call
//   fanout/signals2-by-value/K         slots take the two monikers by value, as childAdded does
//   fanout/signals2-const-ref/K        slots take them by const reference
// Scale: the same delivery to one facade while N other folders (one facade
// each) are registered in the hub:
//   hub-scale/deliverNext/N            N = 10 and 100,000
#include "StubSession.h"
#include "BenchSupport.h"

#include "Zel_Event.h"
#include "Zel_EventCB.h"
#include "Zel_EventChildAdded.h"
#include "Zel_EventListener.h"
#include "Zel_EventRes.h"
#include "Zel_IEventListenerFolder.h"

#include <QHash>
#include <QString>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Takes what its mask accepts and counts it: the least a folder listener does.
class CountingListener : public Zel_EventListener
{
public:
    explicit CountingListener(boost::shared_ptr<QString> moniker)
        : Zel_EventListener(std::move(moniker), 7, boost::shared_ptr<Zel_Session>())
    {
    }

    // Public, so that the floor can call it directly.
    void handleEvent(boost::shared_ptr<Zel_Event> event) override
    {
        if (isEnabled(event))
            ++mHeard;
    }

    long mHeard = 0;

protected:
    const unsigned long getValidEventMask() const override { return 7; }
};

const int kEveryNodeListeners = 2;
const int kOtherFolders = 50;

boost::shared_ptr<QString> folderMoniker()
{
    return boost::make_shared<QString>(QStringLiteral("zel://server/Projects/Show/Bin 0042"));
}

boost::shared_ptr<QString> otherMoniker(int i)
{
    return boost::make_shared<QString>(QStringLiteral("zel://server/Projects/Show/Bin %1").arg(1000 + i));
}

// A session whose hub holds the table described above; listeners for the
// event's folder and for every node are kept in delivery order for the floor.
struct HubFixture
{
    HubFixture(int folderListeners, bool everyNodeListeners)
        : session(boost::make_shared<StubSession>())
        , moniker(folderMoniker())
    {
        for (int i = 0; i < kOtherFolders; ++i)
            session->RegisterListener(boost::make_shared<CountingListener>(otherMoniker(i)));
        for (int i = 0; i < folderListeners; ++i) {
            inOrder.push_back(boost::make_shared<CountingListener>(moniker));
            session->RegisterListener(inOrder.back());
        }
        if (everyNodeListeners) {
            for (int i = 0; i < kEveryNodeListeners; ++i) {
                inOrder.push_back(boost::make_shared<CountingListener>(boost::shared_ptr<QString>()));
                session->RegisterListener(inOrder.back());
            }
        }
        hub = session->getEventCBSP();
    }

    long heard() const
    {
        long total = 0;
        for (const boost::shared_ptr<CountingListener>& listener : inOrder)
            total += listener->mHeard;
        return total;
    }

    boost::shared_ptr<StubSession> session;
    boost::shared_ptr<QString> moniker;
    boost::shared_ptr<Zel_EventCB> hub;
    std::vector<boost::shared_ptr<CountingListener>> inOrder;
};

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "bench_event_hub: %s\n", what);
        std::exit(2);
    }
}

void registerDeliveryRows(int folderListeners)
{
    const std::string shape = std::to_string(folderListeners) + "+" + std::to_string(kEveryNodeListeners);
    const std::string feature = "hub/deliverNext/" + shape;
    const std::string floor = "hub/floor/" + shape;
    const double calls = folderListeners + kEveryNodeListeners;

    zelbench::row(feature, calls, [folderListeners](benchmark::State& state) {
        HubFixture fixture(folderListeners, true);
        const boost::shared_ptr<Zel_Event> event = boost::make_shared<Zel_EventChildAdded>(
            fixture.moniker, boost::make_shared<QString>(QStringLiteral("zel://server/clip/7")));
        const boost::shared_ptr<Zel_EventRes> result = boost::make_shared<Zel_EventRes>(fixture.hub, event);
        Orv_Result* res = result.get();
        benchmark::DoNotOptimize(res); // a call through Orv_Result*, as the engine makes it
        for (auto _ : state)
            res->deliverNext();
        check(fixture.heard() == static_cast<long>(state.iterations()) * (folderListeners + kEveryNodeListeners),
              "an event did not reach every listener");
    });
    zelbench::row(floor, calls, [folderListeners](benchmark::State& state) {
        HubFixture fixture(folderListeners, true);
        const boost::shared_ptr<Zel_Event> event = boost::make_shared<Zel_EventChildAdded>(
            fixture.moniker, boost::make_shared<QString>(QStringLiteral("zel://server/clip/7")));
        std::vector<CountingListener*> listeners;
        for (const boost::shared_ptr<CountingListener>& listener : fixture.inOrder)
            listeners.push_back(listener.get());
        benchmark::DoNotOptimize(listeners.data()); // keeps the handleEvent calls virtual
        for (auto _ : state) {
            for (CountingListener* listener : listeners)
                listener->handleEvent(event);
        }
        check(fixture.heard() == static_cast<long>(state.iterations()) * (folderListeners + kEveryNodeListeners),
              "an event did not reach every listener");
    });
    zelbench::compare(feature, floor, "floor");
}

// The keys of the fixture's table, for the plain QHash baselines (the hub's table is a QHash).
QHash<QString, int> plainTable(bool everyNodeListeners)
{
    QHash<QString, int> table;
    for (int i = 0; i < kOtherFolders; ++i)
        table.insert(*otherMoniker(i), 1);
    table.insert(*folderMoniker(), 1);
    if (everyNodeListeners)
        table.insert(QString(), kEveryNodeListeners);
    return table;
}

void registerQueryRows(const char* name, bool askForFolder, bool everyNodeListeners, bool expected)
{
    const std::string feature = std::string("hub/hasRegisteredListener/") + name;
    const std::string floor = std::string("hub/QHash-lookups/") + name;
    const std::string peer = std::string("hub/locked-QHash-lookups/") + name;
    auto asked = [askForFolder]() { return askForFolder ? folderMoniker() : otherMoniker(kOtherFolders + 7); };

    zelbench::row(feature, 1, [=](benchmark::State& state) {
        HubFixture fixture(1, everyNodeListeners);
        const boost::shared_ptr<QString> moniker = asked();
        Zel_EventCB* hub = fixture.hub.get();
        check(hub->hasRegisteredListener(moniker) == expected, "hasRegisteredListener gave the wrong answer");
        for (auto _ : state) {
            bool answer = hub->hasRegisteredListener(moniker);
            benchmark::DoNotOptimize(answer);
        }
    });
    zelbench::row(floor, 1, [=](benchmark::State& state) {
        const QHash<QString, int> table = plainTable(everyNodeListeners);
        const boost::shared_ptr<QString> moniker = asked();
        check((table.contains(*moniker) || table.contains(QString())) == expected, "the floor gave the wrong answer");
        for (auto _ : state) {
            bool answer = table.contains(*moniker) || table.contains(QString());
            benchmark::DoNotOptimize(answer);
        }
    });
    zelbench::row(peer, 1, [=](benchmark::State& state) {
        const QHash<QString, int> table = plainTable(everyNodeListeners);
        const boost::shared_ptr<QString> moniker = asked();
        std::recursive_mutex mutex;
        for (auto _ : state) {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            bool answer = table.contains(*moniker) || table.contains(QString());
            benchmark::DoNotOptimize(answer);
        }
    });
    zelbench::compare(feature, floor, "floor");
    zelbench::compare(feature, peer, "peer");
}

// The application's side of a folder watch: counts the children added.
class CountingFolder : public Zel_IEventListenerFolder
{
public:
    CountingFolder(boost::shared_ptr<QString> folder, boost::shared_ptr<Zel_Session> session)
        : Zel_IEventListenerFolder(std::move(folder), 1, std::move(session))
    {
    }

    void childAdded(boost::shared_ptr<QString>, boost::shared_ptr<QString>) override { ++mAdded; }

    long mAdded = 0;
};

typedef std::vector<std::unique_ptr<CountingFolder>> Folders;

long addedTotal(const Folders& folders)
{
    long total = 0;
    for (const std::unique_ptr<CountingFolder>& folder : folders)
        total += folder->mAdded;
    return total;
}

boost::shared_ptr<QString> childMoniker()
{
    return boost::make_shared<QString>(QStringLiteral("zel://server/Projects/Show/Bin 0042/clip 7"));
}

// Delivers one child-added event for the folder through an event result, as
// the engine does, once per iteration; the folder's facades count the calls.
void deliverToFolder(benchmark::State& state, const boost::shared_ptr<StubSession>& session,
                     const boost::shared_ptr<QString>& folder, const Folders& watching)
{
    const boost::shared_ptr<Zel_EventRes> result = boost::make_shared<Zel_EventRes>(
        session->getEventCBSP(), boost::make_shared<Zel_EventChildAdded>(folder, childMoniker()));
    Orv_Result* res = result.get();
    benchmark::DoNotOptimize(res); // a call through Orv_Result*, as the engine makes it
    const long before = addedTotal(watching);
    for (auto _ : state)
        res->deliverNext();
    check(addedTotal(watching) - before == static_cast<long>(state.iterations()) * static_cast<long>(watching.size()),
          "a child-added event did not reach every facade");
}

template <class Signal>
void emitToSlots(benchmark::State& state, int slots)
{
    Signal signal;
    std::vector<long> counts(slots, 0);
    for (int i = 0; i < slots; ++i) {
        long* count = &counts[i];
        signal.connect(
            [count](typename Signal::template arg<0>::type, typename Signal::template arg<1>::type) { ++*count; });
    }
    const boost::shared_ptr<QString> parent = folderMoniker();
    const boost::shared_ptr<QString> child = childMoniker();
    for (auto _ : state)
        signal(parent, child);
    long total = 0;
    for (long count : counts)
        total += count;
    check(total == static_cast<long>(state.iterations()) * slots, "a signal did not reach every slot");
}

typedef boost::signals2::signal<void(boost::shared_ptr<QString>, boost::shared_ptr<QString>)> ByValueSignal;
typedef boost::signals2::signal<void(const boost::shared_ptr<QString>&, const boost::shared_ptr<QString>&)>
    ConstRefSignal;

void registerFanOutRows(int listeners)
{
    const std::string k = std::to_string(listeners);
    const std::string feature = "fanout/deliverNext/" + k;
    const std::string byValue = "fanout/signals2-by-value/" + k;
    const std::string constRef = "fanout/signals2-const-ref/" + k;

    zelbench::row(feature, listeners, [listeners](benchmark::State& state) {
        const boost::shared_ptr<StubSession> session = boost::make_shared<StubSession>();
        const boost::shared_ptr<QString> folder = folderMoniker();
        Folders watching;
        for (int i = 0; i < listeners; ++i)
            watching.emplace_back(new CountingFolder(folder, session));
        deliverToFolder(state, session, folder, watching);
    });
    zelbench::row(byValue, listeners,
                  [listeners](benchmark::State& state) { emitToSlots<ByValueSignal>(state, listeners); });
    zelbench::row(constRef, listeners,
                  [listeners](benchmark::State& state) { emitToSlots<ConstRefSignal>(state, listeners); });
    zelbench::target("event fan-out to " + k + " vs signals2 by value", feature, byValue, "peer", 1.0);
    // Slots by const reference skip the two copies childAdded's parameters
    // ask for: at most twice their time for a large fan-out.
    if (listeners == 64)
        zelbench::target("event fan-out to " + k + " vs signals2 by const reference", feature, constRef, "peer", 2.0);
    else
        zelbench::compare(feature, constRef, "peer");
}

void registerScaleRows(int otherFolders)
{
    const std::string feature = "hub-scale/deliverNext/" + std::to_string(otherFolders);
    zelbench::row(feature, 1, [otherFolders](benchmark::State& state) {
        const boost::shared_ptr<StubSession> session = boost::make_shared<StubSession>();
        Folders others;
        for (int i = 0; i < otherFolders; ++i)
            others.emplace_back(new CountingFolder(otherMoniker(i), session));
        const boost::shared_ptr<QString> folder = folderMoniker();
        Folders watching;
        watching.emplace_back(new CountingFolder(folder, session));
        deliverToFolder(state, session, folder, watching);
        check(addedTotal(others) == 0, "an event reached another folder");
    });
}

} // namespace

int main(int argc, char** argv)
{
    for (int listeners : {1, 8, 64})
        registerFanOutRows(listeners);
    const int manyFolders = zelbench::size(100000, 1000);
    registerScaleRows(10);
    registerScaleRows(manyFolders);
    zelbench::target("hub scale: " + std::to_string(manyFolders) + " monikers vs 10",
                     "hub-scale/deliverNext/" + std::to_string(manyFolders), "hub-scale/deliverNext/10", "growth", 2.0);
    for (int listeners : {1, 10, 100})
        registerDeliveryRows(listeners);
    registerQueryRows("filed", true, true, true);
    registerQueryRows("unfiled", false, true, true);
    registerQueryRows("none", false, false, false);
    return zelbench::runMain(argc, argv, "event hub");
}
