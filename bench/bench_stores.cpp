// The stores of the in-memory backend: SQLite and PostgreSQL next to the
// in-memory store, through the same session and engine.
//
//   store/GetChildren/memory/N       GetChildren of a bin of N clips through the
//   store/GetChildren/sqlite/N       engine (CPU time of every thread of the
//                                    process; target: SQLite at most 3x memory)
//   store/SetProperties/KIND/N       N single SetProperties requests from four
//                                    sessions, each on a store of its own opened
//                                    on one URL as four workstations would
//                                    (memory: four sessions on one tree); wall
//                                    time, items/s is requests per second
//   store/import/sqlite/N            importing a tree of N nodes (bins of 1,000
//                                    clips) into a new SQLite file; wall time
//                                    (target: 1,000,000 at most 12x 100,000)
//   store/browse/sqlite/N            GetChildren of a bin of 1,000 clips in a
//                                    SQLite tree of N nodes (target: 1,000,000
//                                    at most 2x 10,000)
//
// After the table, the change-to-event latency between two sessions on
// PostgreSQL, each with a store and engine of its own: the time from one
// session's SetProperties to the other's folder listener hearing the change,
// one change at a time (median and 99th percentile; target: median under
// 5 ms). The PostgreSQL rows run when ZEL_BENCH_POSTGRESQL_URL names a
// database they may fill (scripts/bench.sh gives them a scratch database of
// a private cluster); otherwise they are left out, and said to be.
#include "BenchSupport.h"
#include "BenchTree.h"
#include "CountingNodeCB.h"

#include "Orv_Engine.h"
#include "Zel_Error.h"
#include "Zel_GetChildrenReq.h"
#include "Zel_IEventListenerFolder.h"
#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"
#include "Zel_Node.h"
#include "Zel_Property.h"
#include "Zel_PropertyList.h"
#include "Zel_SetPropertiesCB.h"
#include "Zel_SetPropertiesReq.h"
#include "Zel_Store.h"
#include "zel/ZelEventMask.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using zelbench::binsTree;
using zelbench::check;
using zelbench::kFolderPath;
using zelbench::logIn;

// Clips per bin in the trees of the import, browse and change rows.
const int kBinSize = 1000;

QString postgresqlUrl()
{
    const char* url = std::getenv("ZEL_BENCH_POSTGRESQL_URL");
    return url ? QString::fromUtf8(url) : QString();
}

// The folder the files of the SQLite rows are written in, removed at exit.
QString scratchFile(const QString& name)
{
    static QTemporaryDir folder;
    check(folder.isValid(), "no temporary folder");
    return folder.filePath(name);
}

boost::shared_ptr<Zel_Store> openStore(const QString& url)
{
    QString error;
    boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error);
    if (!store)
        std::fprintf(stderr, "benchmark: %s: %s\n", qPrintable(url), qPrintable(error));
    check(store != nullptr, "the store does not open");
    return store;
}

// The store the URL names, holding the tree of json (and nothing else).
boost::shared_ptr<Zel_Store> storeHolding(const QString& url, const QByteArray& json)
{
    boost::shared_ptr<Zel_Store> store = openStore(url);
    QString error;
    const bool imported = store->importJson(json, QStringLiteral("bench.json"), true, &error);
    if (!imported)
        std::fprintf(stderr, "benchmark: import: %s\n", qPrintable(error));
    check(imported, "the import failed");
    return store;
}

// The moniker of kFolderPath in the tree of json: stores keep the monikers
// of the file they imported.
boost::shared_ptr<QString> firstBinMoniker(const QByteArray& json)
{
    return boost::make_shared<QString>(zelbench::loadTree(json)->monikerAt(QLatin1String(kFolderPath)));
}

boost::shared_ptr<Zel_MemorySession> loggedInSession(const boost::shared_ptr<Zel_Store>& store, Orv_Engine& engine)
{
    boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(store, &engine, QStringLiteral("bench")));
    logIn(*session, engine);
    return session;
}

// The monikers of a folder's children, in the answer's order.
std::vector<boost::shared_ptr<QString>> childMonikers(Zel_MemorySession& session, Orv_Engine& engine,
                                                      const boost::shared_ptr<QString>& folder)
{
    struct Collect : CountingNodeCB
    {
        void succeeded(boost::shared_ptr<Zel_Node> node) override
        {
            monikers.push_back(boost::make_shared<QString>(node->getMoniker()));
        }
        std::vector<boost::shared_ptr<QString>> monikers;
    };
    const boost::shared_ptr<Collect> collect = boost::make_shared<Collect>();
    session.submitRequest(session.makeGetChildrenReqSP(folder, collect));
    engine.DeliverAll();
    return collect->monikers;
}

class CountingSetPropertiesCB : public Zel_SetPropertiesCB
{
public:
    void succeeded(boost::shared_ptr<Zel_Node>) override { ++mSucceeded; }
    void failed(boost::shared_ptr<Zel_Error> error) override
    {
        if (mFailed++ == 0)
            std::fprintf(stderr, "benchmark: SetProperties: %s\n", qPrintable(error->getMsg()));
    }
    void finished() override { }

    std::atomic<long> mSucceeded{0};
    std::atomic<long> mFailed{0};
};

Zel_PropertyList tapeProperty(long serial)
{
    Zel_PropertyList properties;
    properties.append(Zel_Property(QStringLiteral("Tape"), QStringLiteral("T%1").arg(serial), QString()));
    return properties;
}

double longRowMinTime()
{
    return zelbench::smoke() ? 0.001 : 2.0;
}

void registerGetChildrenRows(int count)
{
    const std::string memoryRow = "store/GetChildren/memory/" + std::to_string(count);
    const std::string sqliteRow = "store/GetChildren/sqlite/" + std::to_string(count);
    for (const bool sqlite : {false, true}) {
        zelbench::row(sqlite ? sqliteRow : memoryRow, count,
                      [count, sqlite](benchmark::State& state) {
                          const QByteArray json = binsTree(1, count);
                          const boost::shared_ptr<Zel_Store> store = sqlite
                              ? storeHolding(QStringLiteral("sqlite:") + scratchFile("children.zel"), json)
                              : Zel_Store::ofTree(zelbench::loadTree(json));
                          Orv_Engine engine(2);
                          const boost::shared_ptr<Zel_MemorySession> session = loggedInSession(store, engine);
                          const boost::shared_ptr<QString> folder = firstBinMoniker(json);
                          zelbench::timeGetChildren(state, *session, engine, folder, count);
                      })
            ->MeasureProcessCPUTime()
            ->MinTime(longRowMinTime());
    }
    zelbench::target("GetChildren on SQLite", sqliteRow, memoryRow, "peer", 3.0);
}

// requests SetProperties from four sessions, each on clips of its own (so
// that they do not wait for each other's rows), on the store(s) url opens
// (memory: one tree for all four).
void registerChangeRow(const std::string& kind, const QString& url, int requests)
{
    const std::string name = "store/SetProperties/" + kind + "/" + std::to_string(requests);
    zelbench::wallRow(name, requests, [url, requests, kind](benchmark::State& state) {
        const int sessionCount = 4;
        const QByteArray json = binsTree(1, kBinSize);
        Orv_Engine engine(sessionCount);
        std::vector<boost::shared_ptr<Zel_Store>> stores;
        stores.push_back(url.isEmpty() ? Zel_Store::ofTree(zelbench::loadTree(json)) : storeHolding(url, json));
        for (int i = 1; i < sessionCount; ++i)
            stores.push_back(url.isEmpty() ? stores.front() : openStore(url));
        std::vector<boost::shared_ptr<Zel_MemorySession>> sessions;
        for (const boost::shared_ptr<Zel_Store>& store : stores)
            sessions.push_back(loggedInSession(store, engine));
        const std::vector<boost::shared_ptr<QString>> clips
            = childMonikers(*sessions.front(), engine, firstBinMoniker(json));
        check(clips.size() == std::size_t(kBinSize), "the bin's clips are missing");
        const boost::shared_ptr<CountingSetPropertiesCB> callback = boost::make_shared<CountingSetPropertiesCB>();
        long serial = 0;
        for (auto _ : state) {
            for (int i = 0; i < requests; ++i) {
                Zel_MemorySession& session = *sessions[std::size_t(i % sessionCount)];
                session.submitRequest(session.makeSetPropertiesReqSP(clips[std::size_t(i) % clips.size()],
                                                                     tapeProperty(++serial), callback));
            }
            engine.DeliverAll();
        }
        check(callback->mFailed == 0, "SetProperties failed");
        check(callback->mSucceeded == static_cast<long>(state.iterations()) * requests, "answers are missing");
    });
}

// The SQLite file holding a tree of `nodes` nodes, made once per size: by the
// import row when it ran, otherwise here.
std::map<int, QString>& importedFiles()
{
    static std::map<int, QString> files;
    return files;
}

// Bins of kBinSize clips: nodes counts the clips (the root, project and bins
// come on top).
QByteArray treeOfNodes(int nodes)
{
    return binsTree(std::max(1, nodes / kBinSize), std::min(nodes, kBinSize));
}

void registerImportRows(int small, int large)
{
    std::string rows[2];
    const int sizes[2] = {small, large};
    for (int i = 0; i < 2; ++i) {
        const int nodes = sizes[i];
        rows[i] = "store/import/sqlite/" + std::to_string(nodes);
        zelbench::wallRow(rows[i], nodes, [nodes](benchmark::State& state) {
            const QByteArray json = treeOfNodes(nodes);
            long serial = 0;
            QString path;
            for (auto _ : state) {
                state.PauseTiming();
                if (!path.isEmpty())
                    QFile::remove(path);
                path = scratchFile(QStringLiteral("import-%1-%2.zel").arg(nodes).arg(++serial));
                state.ResumeTiming();
                storeHolding(QStringLiteral("sqlite:") + path, json);
            }
            importedFiles()[nodes] = path;
        })->Iterations(1);
    }
    zelbench::target("import into SQLite", rows[1], rows[0], "growth", 12.0, false);
}

void registerBrowseRows(int small, int large)
{
    std::string rows[2];
    const int sizes[2] = {small, large};
    for (int i = 0; i < 2; ++i) {
        const int nodes = sizes[i];
        rows[i] = "store/browse/sqlite/" + std::to_string(nodes);
        zelbench::row(rows[i], std::min(nodes, kBinSize),
                      [nodes](benchmark::State& state) {
                          const QByteArray json = treeOfNodes(nodes);
                          QString& path = importedFiles()[nodes];
                          if (path.isEmpty()) {
                              path = scratchFile(QStringLiteral("browse-%1.zel").arg(nodes));
                              storeHolding(QStringLiteral("sqlite:") + path, json);
                          }
                          Orv_Engine engine(2);
                          const boost::shared_ptr<Zel_MemorySession> session
                              = loggedInSession(openStore(QStringLiteral("sqlite:") + path), engine);
                          const boost::shared_ptr<QString> folder = firstBinMoniker(treeOfNodes(kBinSize));
                          zelbench::timeGetChildren(state, *session, engine, folder, std::min(nodes, kBinSize));
                      })
            ->MeasureProcessCPUTime()
            ->MinTime(longRowMinTime());
    }
    zelbench::target("browsing a large SQLite tree", rows[1], rows[0], "growth", 2.0, false);
}

// Hears the bin's updated children and wakes the measuring thread.
class UpdateWatch : public Zel_IEventListenerFolder
{
public:
    UpdateWatch(boost::shared_ptr<QString> bin, boost::shared_ptr<Zel_Session> session)
        : Zel_IEventListenerFolder(std::move(bin), zel::ChildUpdatedEvent, std::move(session))
    {
    }
    void childUpdated(boost::shared_ptr<QString>, boost::shared_ptr<QString>) override
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mHeard;
            mLastHeard = std::chrono::steady_clock::now();
        }
        mChanged.notify_all();
    }
    // The moment the count reached `heard`, or false after five seconds.
    bool waitFor(long heard, std::chrono::steady_clock::time_point& when)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mChanged.wait_for(lock, std::chrono::seconds(5), [&] { return mHeard >= heard; }))
            return false;
        when = mLastHeard;
        return true;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    long mHeard = 0;
    std::chrono::steady_clock::time_point mLastHeard;
};

// Prints the change-to-event latency between two sessions on url, each with
// a store and an engine of its own, over `changes` changes made one at a time.
// False when a change was not heard.
bool measureLatency(const QString& url, int changes)
{
    const QByteArray json = binsTree(1, kBinSize);
    const boost::shared_ptr<QString> bin = firstBinMoniker(json);
    Orv_Engine changerEngine(1);
    Orv_Engine watcherEngine(1);
    const boost::shared_ptr<Zel_MemorySession> changer = loggedInSession(storeHolding(url, json), changerEngine);
    const boost::shared_ptr<Zel_MemorySession> watcher = loggedInSession(openStore(url), watcherEngine);
    const std::vector<boost::shared_ptr<QString>> clips = childMonikers(*changer, changerEngine, bin);
    check(clips.size() == std::size_t(kBinSize), "the bin's clips are missing");

    std::vector<double> milliseconds;
    bool heardAll = true;
    {
        UpdateWatch watch(bin, watcher);
        // The watcher's application thread: delivers its results as they come.
        std::atomic<bool> stop{false};
        std::thread delivering([&] {
            while (!stop.load()) {
                if (watcherEngine.WaitForResults(std::chrono::milliseconds(20)))
                    watcherEngine.DeliverPending();
            }
        });
        const boost::shared_ptr<CountingSetPropertiesCB> callback = boost::make_shared<CountingSetPropertiesCB>();
        for (int i = 0; i < changes && heardAll; ++i) {
            const auto start = std::chrono::steady_clock::now();
            changer->submitRequest(
                changer->makeSetPropertiesReqSP(clips[std::size_t(i) % clips.size()], tapeProperty(i), callback));
            std::chrono::steady_clock::time_point heard;
            heardAll = watch.waitFor(i + 1, heard);
            changerEngine.DeliverAll();
            milliseconds.push_back(std::chrono::duration<double, std::milli>(heard - start).count());
        }
        stop = true;
        delivering.join();
        watcherEngine.DeliverAll();
        check(callback->mFailed == 0, "SetProperties failed");
    }
    if (!heardAll) {
        std::printf("change-to-event latency: a change was not heard within 5 s\n");
        return false;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const double median = milliseconds[milliseconds.size() / 2];
    const double p99 = milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
    std::printf("\n== change-to-event latency, two sessions on PostgreSQL, %d changes\n", changes);
    std::printf("median %.2f ms, 99th percentile %.2f ms", median, p99);
    if (zelbench::smoke())
        std::printf(" (not judged at smoke sizes)\n");
    else
        std::printf("  target <= 5.00 ms: %s (change-to-event latency, median)\n", median <= 5.0 ? "PASS" : "FAIL");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const QString postgresql = postgresqlUrl();
    registerGetChildrenRows(zelbench::size(10000, 200));
    const int changes = zelbench::size(10000, 100);
    registerChangeRow("memory", QString(), changes);
    registerChangeRow("sqlite", QStringLiteral("sqlite:") + scratchFile("changes.zel"), changes);
    if (!postgresql.isEmpty())
        registerChangeRow("postgresql", postgresql, changes);
    zelbench::compare("store/SetProperties/sqlite/" + std::to_string(changes),
                      "store/SetProperties/memory/" + std::to_string(changes), "peer");
    if (!postgresql.isEmpty())
        zelbench::compare("store/SetProperties/postgresql/" + std::to_string(changes),
                          "store/SetProperties/memory/" + std::to_string(changes), "peer");
    registerImportRows(zelbench::size(100000, 2000), zelbench::size(1000000, 20000));
    registerBrowseRows(zelbench::size(10000, 2000), zelbench::size(1000000, 20000));

    const int status = zelbench::runMain(argc, argv, "stores");
    if (postgresql.isEmpty()) {
        std::printf("\nPostgreSQL rows and latency left out: ZEL_BENCH_POSTGRESQL_URL is not set\n");
        return status;
    }
    if (!measureLatency(postgresql, zelbench::size(200, 10)))
        return 1;
    return status;
}
