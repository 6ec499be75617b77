// Many requests of two sessions in flight at once on one tree, on four
// worker threads: nothing lost, every change heard once, in the order the
// tree made it. Runs under ThreadSanitizer in CI.
#include "BackendRecorders.h"
#include "memory_tree_p.h"

#include "Orv.h"
#include "Zel_Debug.h"

#include <QHash>
#include <boost/make_shared.hpp>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <shared_mutex>
#include <string>
#include <thread>

using namespace Sample;

namespace {

// A session whose name rule depends on who is logged in: the rule asks the
// session itself, as a derived session may.
class UserAwareSession : public Zel_MemorySession
{
public:
    UserAwareSession(const boost::shared_ptr<Zel_MemoryTree>& tree, Orv_Engine* engine)
        : Zel_MemorySession(tree, engine)
    {
    }
    const QString illegalAssetNameCharacters() const override
    {
        // Only an editor may use '#'.
        const QString base = Zel_MemorySession::illegalAssetNameCharacters();
        return getUserName() == QLatin1String("editor") ? base : base + QLatin1Char('#');
    }
};

// Delivers until done() holds; false when it does not within the guard time
// (a worker that is stuck never answers).
template <class Done>
bool deliverUntil(Orv_Engine& engine, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        engine.WaitForResults(std::chrono::milliseconds(50));
        engine.DeliverPending();
    }
    return true;
}

// The scheduling state of a thread of this process ('R' running, 'S' asleep
// waiting, ...), or 0 when it cannot be read.
char threadState(long tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '\0' : text[close + 2];
}

// The threaded tests of the server rules, once per kind of store.
class Zel_MemorySessionStoreThreadTest : public ::testing::TestWithParam<StoreKind>
{
protected:
    void SetUp() override { SKIP_UNAVAILABLE_STORE(GetParam()); }
};

// Hears the connection's news in order.
struct ConnectionLog : Zel_StatusNotificationCB
{
    QString events; // "D" disconnected, "C" connected
    void connected() override { events += QLatin1Char('C'); }
    void disconnected() override { events += QLatin1Char('D'); }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Store, Zel_MemorySessionStoreThreadTest, ::testing::ValuesIn(storeKinds()), StoreKindName());

TEST_P(Zel_MemorySessionStoreThreadTest, ManyRequestsOfTwoSessionsInFlightLoseNothing)
{
    Orv_Engine engine(4);
    QString error;
    const std::unique_ptr<StoreUnderTest> store = GetParam().load(Zel_MemoryTree::sampleJson(), &error);
    ASSERT_TRUE(store) << error.toStdString();
    boost::shared_ptr<Zel_MemorySession> editor = store->newSession(&engine, QStringLiteral("zel"));
    boost::shared_ptr<Zel_MemorySession> producer = store->newSession(&engine, QStringLiteral("zel"));
    ASSERT_EQ(QStringList{QStringLiteral("ok editor")}, logIn(engine, editor, QStringLiteral("editor")));
    ASSERT_EQ(QStringList{QStringLiteral("ok producer")}, logIn(engine, producer, QStringLiteral("producer")));
    // The editor's session watches the bin both sessions add to.
    FolderRec watcher(m(Footage), editor);

    const int rounds = 60;
    // One callback for all creations: answers are delivered on this thread.
    auto creations = rec<CreateFolderUniqueRec>();
    std::vector<boost::shared_ptr<NodeRec>> reads;
    std::vector<boost::shared_ptr<SetPropertiesRec>> writes;
    std::vector<boost::shared_ptr<NodeRec>> listings;
    for (int i = 0; i < rounds; ++i) {
        boost::shared_ptr<Zel_MemorySession> s = (i % 2) ? producer : editor;
        s->submitRequest(s->makeCreateFolderUniqueReqSP(mk(m(Footage)), QStringLiteral("Batch"), creations));
        reads.push_back(rec<NodeRec>());
        s->submitRequest(s->makeGetNodeReqSP(mk(m(Mayor)), reads.back()));
        writes.push_back(rec<SetPropertiesRec>());
        Zel_PropertyList comment;
        comment.append(Zel_Property(QStringLiteral("Comments"), QStringLiteral("pass %1").arg(i), QString()));
        s->submitRequest(s->makeSetPropertiesReqSP(mk(m(CityHall)), comment, writes.back()));
        listings.push_back(rec<NodeRec>());
        s->submitRequest(s->makeGetChildrenReqSP(mk(m(Footage)), listings.back()));
        if (i % 10 == 0)
            engine.DeliverPending(); // deliver while work is still running
    }
    engine.DeliverAll();
    // Every request answered exactly once, and every answer a success.
    EXPECT_EQ(rounds, creations->ends);
    EXPECT_TRUE(creations->codes.isEmpty());
    for (int i = 0; i < rounds; ++i) {
        EXPECT_EQ(okLog({"Interview Mayor"}), reads[i]->log);
        EXPECT_EQ(okLog({"City Hall Exterior"}), writes[i]->log);
        // A listing sees a consistent tree: the five clips plus some whole number of batches.
        EXPECT_GE(listings[i]->ok, 5);
        EXPECT_EQ(1, listings[i]->ends);
    }
    // Each folder was announced once, in the order the tree made them (their
    // names were handed out in that order: "Batch", "Batch 2", ...), and each
    // change of the clip once.
    QHash<QString, QString> nameOf;
    for (const NodeSP& node : creations->nodes)
        nameOf.insert(node->getMoniker(), node->getName());
    ASSERT_EQ(rounds, nameOf.size());
    QStringList expected{QStringLiteral("Batch")};
    for (int i = 2; i <= rounds; ++i)
        expected << QStringLiteral("Batch %1").arg(i);
    QStringList added;
    int updates = 0;
    for (const QString& event : watcher.events()) {
        if (event.startsWith(QStringLiteral("added ")))
            added << nameOf.value(event.mid(6), event);
        else if (event == QStringLiteral("updated ") + m(CityHall))
            ++updates;
    }
    EXPECT_EQ(expected, added);
    EXPECT_EQ(rounds, updates);
    EXPECT_EQ(0u, engine.failedRequestCount());
}

TEST(Zel_MemorySessionThreadTest, NameRuleThatAsksTheSessionDoesNotBlockTheWorker)
{
    // On the heap: a worker stuck in a name check could not be joined.
    Orv_Engine* engine = new Orv_Engine(2);
    const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::sample();
    boost::shared_ptr<Zel_MemorySession> editor(new UserAwareSession(tree, engine));
    boost::shared_ptr<Zel_MemorySession> producer(new UserAwareSession(tree, engine));
    ASSERT_EQ(QStringList{QStringLiteral("ok editor")}, logIn(*engine, editor, QStringLiteral("editor")));
    ASSERT_EQ(QStringList{QStringLiteral("ok producer")}, logIn(*engine, producer, QStringLiteral("producer")));
    // Each name through a request of each session: the rule asks the
    // request's own session, while the request runs.
    const QStringList names{QStringLiteral("Rushes #1"), QStringLiteral("a:b")};
    std::vector<boost::shared_ptr<CreateFolderRec>> answers;
    for (const boost::shared_ptr<Zel_MemorySession>& s : {editor, producer}) {
        for (const QString& name : names) {
            answers.push_back(rec<CreateFolderRec>());
            // Each session in a folder of its own: the same name twice is fine.
            const QString parent = s == editor ? m(Footage) : m(Highlights);
            s->submitRequest(s->makeCreateFolderReqSP(mk(parent), name, answers.back()));
        }
    }
    if (!deliverUntil(*engine, [&] {
            for (const auto& a : answers)
                if (a->ends != 1)
                    return false;
            return true;
        })) {
        new boost::shared_ptr<Zel_MemorySession>(editor); // left alive with its stuck worker
        new boost::shared_ptr<Zel_MemorySession>(producer);
        FAIL() << "the name check of a request never returned";
    }
    // Only the editor may use '#'.
    const QStringList invalid = failLog(Zel_MemoryErrorCodes::InvalidName);
    EXPECT_EQ((QList<QStringList>{okLog({"Rushes #1"}), invalid, invalid, invalid}),
              (QList<QStringList>{answers[0]->log, answers[1]->log, answers[2]->log, answers[3]->log}));
    editor.reset();
    producer.reset();
    delete engine;
}

TEST(Zel_MemorySessionThreadTest, RequestRunningWhenItsSessionGoesFailsNotConnected)
{
    Orv_Engine engine(1);
    const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::sample();
    boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(tree, &engine));
    ASSERT_EQ(QStringList{QStringLiteral("ok editor")}, logIn(engine, session, QStringLiteral("editor")));
    // The worker's trace line tells which thread runs the request; the test
    // holds the tree, so the request, past its connection check, waits for it.
    std::mutex mutex;
    std::condition_variable started;
    long worker = 0;
    const Orv::LogHandler previous = Orv::setLogHandler([&](const char* line) {
        if (std::string(line).find("Zel_CreateFolderReq: processing request") == std::string::npos)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        worker = static_cast<long>(syscall(SYS_gettid));
        started.notify_all();
    });
    Zel_Debug::instance()->setEnabled(true);
    std::unique_lock<std::shared_mutex> treeHold(tree->data().mutex);

    auto created = rec<CreateFolderRec>();
    ASSERT_TRUE(
        session->submitRequest(session->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Rushes"), created)));
    bool waiting = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (started.wait_for(lock, std::chrono::seconds(60), [&] { return worker != 0; })) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!(waiting = threadState(worker) == 'S') && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
    }
    session.reset(); // the session goes while its request is running
    treeHold.unlock();
    engine.DeliverAll();
    Zel_Debug::instance()->setEnabled(false);
    Orv::setLogHandler(previous);

    EXPECT_TRUE(waiting) << "the request never waited for the tree";
    EXPECT_EQ(failLog(Zel_MemoryErrorCodes::NotConnected), created->log);
    EXPECT_EQ(0u, engine.failedRequestCount());
}

TEST(Zel_MemorySessionThreadTest, RequestsInFlightWhileTheConnectionDropsAndReturnsAreEachAnsweredOnce)
{
    Orv_Engine engine(2);
    boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(Zel_MemoryTree::sample(), &engine));
    ASSERT_EQ(QStringList{QStringLiteral("ok editor")}, logIn(engine, session, QStringLiteral("editor")));
    const auto connection = boost::make_shared<ConnectionLog>();
    session->setStatusNotificationCB(connection);

    std::vector<boost::shared_ptr<NodeRec>> answers;
    // Fifty processed while the connection is surely down: refused.
    session->simulateConnectionLoss();
    for (int i = 0; i < 50; ++i) {
        answers.push_back(rec<NodeRec>());
        ASSERT_TRUE(session->submitRequest(session->makeGetNodeReqSP(mk(m(Footage)), answers.back())));
    }
    engine.WaitIdle();
    session->simulateReconnect();
    // Then one thread drops and restores the connection over and over while
    // this one submits requests and delivers their answers.
    std::atomic<bool> stop{false};
    std::atomic<int> flips{0};
    std::thread flipper([&] {
        while (!stop.load()) {
            session->simulateConnectionLoss();
            std::this_thread::yield();
            session->simulateReconnect();
            ++flips;
            std::this_thread::yield();
        }
    });
    // At least 2000 more, and on until the connection has dropped twenty times.
    for (int i = 0; i < 2000 || flips.load() < 20; ++i) {
        answers.push_back(rec<NodeRec>());
        ASSERT_TRUE(session->submitRequest(session->makeGetNodeReqSP(mk(m(Footage)), answers.back())));
        if (i % 50 == 0)
            engine.DeliverPending();
    }
    stop = true;
    flipper.join();
    session->simulateReconnect();
    engine.DeliverAll();
    // Each request: one answer (the node, or the not-connected error), then
    // the end notice; nothing lost, nothing twice.
    int refused = 0;
    for (const boost::shared_ptr<NodeRec>& answer : answers) {
        const bool wasRefused = answer->log == failLog(Zel_MemoryErrorCodes::NotConnected);
        refused += wasRefused ? 1 : 0;
        EXPECT_TRUE(wasRefused || answer->log == okLog({"Footage"})) << qPrintable(answer->log.join(QLatin1Char(',')));
    }
    EXPECT_GE(refused, 50) << "the requests processed while the connection was down";
    // The news alternate, starting with the first loss and ending connected.
    const QString news = connection->events;
    EXPECT_TRUE(news.startsWith(QLatin1Char('D')) && news.endsWith(QLatin1Char('C'))
                && !news.contains(QLatin1String("DD")) && !news.contains(QLatin1String("CC")))
        << qPrintable(news);

    session->setStatusNotificationCB(boost::shared_ptr<Zel_StatusNotificationCB>());
    EXPECT_EQ(0u, engine.failedRequestCount());
}
