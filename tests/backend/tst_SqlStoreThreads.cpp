// Several store objects on one database, as several processes would have
// them: each hears the others' changes, in commit order, exactly once, and
// races between them leave one winner. Built twice: on a SQLite file, and
// (ZEL_TEST_POSTGRESQL_STORE, label postgresql) on a PostgreSQL database.
#include "BackendRecorders.h"

#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"

#include "Zel_Store.h"
#include "store_p.h"

#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef ZEL_TEST_POSTGRESQL_STORE
#include "StoreTestSupport.h"
#endif

using namespace Sample;

namespace {

// Two store objects on one fresh database holding the sample tree.
class SharedStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifdef ZEL_TEST_POSTGRESQL_STORE
        if (StoreTest::postgresqlUrl().isEmpty())
            GTEST_SKIP() << "no PostgreSQL server: ZEL_TEST_POSTGRESQL_URL is not set (run the tests under "
                            "scripts/test.sh, which starts one)";
        database.reset(new StoreTest::ScratchDatabase);
        const QString url = database->urlText();
#else
        const QString url = QStringLiteral("sqlite:") + folder.filePath(QStringLiteral("shared.zel"));
#endif
        // Each store object opened on its own, as two processes would.
        QString error;
        first = Zel_Store::open(url, &error);
        ASSERT_TRUE(first) << error.toStdString();
        ASSERT_TRUE(first->importJson(Zel_MemoryTree::sample()->toJson(), QStringLiteral("sample"), false, &error))
            << error.toStdString();
        second = Zel_Store::open(url, &error);
        ASSERT_TRUE(second) << error.toStdString();
    }
    void TearDown() override
    {
        engine.DeliverAll();
        sessions.clear();
        first.reset();
        second.reset();
    }

    boost::shared_ptr<Zel_MemorySession> loggedIn(const boost::shared_ptr<Zel_Store>& store,
                                                  const QString& user = QStringLiteral("editor"))
    {
        boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(store, &engine, QStringLiteral("zel")));
        EXPECT_EQ(QStringList{QStringLiteral("ok ") + user}, logIn(engine, session, user));
        sessions.push_back(session);
        return session;
    }

    // Delivers events until every listener has heard count of them (or, so
    // that a fault cannot hang the run, 30 seconds have passed).
    void awaitEvents(const std::vector<const FolderRec*>& listeners, int count)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            engine.DeliverPending();
            bool all = true;
            for (const FolderRec* listener : listeners)
                all = all && listener->events().size() >= count;
            if (all || std::chrono::steady_clock::now() > giveUp)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

#ifdef ZEL_TEST_POSTGRESQL_STORE
    std::unique_ptr<StoreTest::ScratchDatabase> database;
#else
    QTemporaryDir folder;
#endif
    Orv_Engine engine{4};
    boost::shared_ptr<Zel_Store> first;
    boost::shared_ptr<Zel_Store> second;
    std::vector<boost::shared_ptr<Zel_MemorySession>> sessions;
};

} // namespace

// A store's last reference may go on the thread that hears the other store
// objects' changes: an observer (a session's) kept alive only by the delivery
// in progress, its session destroyed meanwhile. The store is then destroyed
// on that thread once the delivery is over; it cannot wait for its own thread.
TEST_F(SharedStoreTest, AStoreWhoseLastReferenceGoesDuringADeliveryIsDestroyedOnTheHearingThread)
{
    // Holds the store, as a session's observer does, and pauses in its first
    // delivery until the test has let go of it.
    class Holder : public ZelMemory::Observer
    {
    public:
        explicit Holder(const boost::shared_ptr<Zel_Store>& store)
            : mStore(store)
        {
        }
        void treeChanged(const std::vector<ZelMemory::Change>&) override
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (entered)
                return;
            entered = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(30), [this] { return released; });
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;

    private:
        boost::shared_ptr<Zel_Store> mStore;
    };

    boost::shared_ptr<Holder> holder(new Holder(first));
    first->dataSP()->addObserver(holder);
    const boost::weak_ptr<Zel_Store> store = first;
    const boost::weak_ptr<ZelMemory::Store> records = first->dataSP();
    first.reset();

    const boost::shared_ptr<Zel_MemorySession> writer = loggedIn(second);
    auto created = rec<CreateFolderRec>();
    writer->submitRequest(writer->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Heard"), created));
    engine.DeliverAll();
    ASSERT_EQ(1, created->ok) << created->log.join(QLatin1Char(',')).toStdString();

    {
        std::unique_lock<std::mutex> lock(holder->mutex);
        ASSERT_TRUE(holder->changed.wait_for(lock, std::chrono::seconds(30), [&] { return holder->entered; }))
            << "the first store never heard the change";
    }
    Holder* const delivering = holder.get();
    holder.reset(); // the delivery's reference is now the last one
    {
        std::lock_guard<std::mutex> lock(delivering->mutex);
        delivering->released = true;
        delivering->changed.notify_all();
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!records.expired() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(store.expired());
    EXPECT_TRUE(records.expired()) << "the store outlived its last reference";
    // The hearing thread ends on its own, closing its connection: give it
    // the time, so that it does not race the program's exit.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // The other store goes on hearing and answering.
    auto children = rec<NodeRec>();
    writer->submitRequest(writer->makeGetChildrenReqSP(mk(m(Footage)), children));
    engine.DeliverAll();
    EXPECT_EQ(1, children->log.count(QStringLiteral("ok Heard"))) << children->log.join(QLatin1Char(',')).toStdString();
}

// The owner that lets go of a store last closes it: a delivery in progress
// on the hearing thread is waited for, and the store is gone when the owner's
// release returns (not later, on the hearing thread, racing what the owner
// does next, such as ending the program).
TEST_F(SharedStoreTest, TheLastOwnerClosesTheStoreAfterADeliveryInProgress)
{
    // Pauses in its first delivery until released; holds no store.
    struct Pausing : ZelMemory::Observer
    {
        void treeChanged(const std::vector<ZelMemory::Change>&) override
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (entered)
                return;
            entered = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(30), [this] { return released; });
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };
    const boost::shared_ptr<Pausing> pausing(new Pausing);
    first->dataSP()->addObserver(pausing);
    const boost::weak_ptr<ZelMemory::Store> records = first->dataSP();

    const boost::shared_ptr<Zel_MemorySession> writer = loggedIn(second);
    auto created = rec<CreateFolderRec>();
    writer->submitRequest(writer->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Heard"), created));
    engine.DeliverAll();
    ASSERT_EQ(1, created->ok) << created->log.join(QLatin1Char(',')).toStdString();
    {
        std::unique_lock<std::mutex> lock(pausing->mutex);
        ASSERT_TRUE(pausing->changed.wait_for(lock, std::chrono::seconds(30), [&] { return pausing->entered; }));
    }

    std::atomic<bool> goneWhenReleased{false};
    std::thread owner([&] {
        first.reset();
        goneWhenReleased = records.expired();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        std::lock_guard<std::mutex> lock(pausing->mutex);
        pausing->released = true;
        pausing->changed.notify_all();
    }
    owner.join();
    EXPECT_TRUE(goneWhenReleased.load()) << "the store outlived its last owner's release";
}

TEST_F(SharedStoreTest, EachStoreHearsTheOthersChangesOnceInCommitOrder)
{
    const boost::shared_ptr<Zel_MemorySession> a = loggedIn(first);
    const boost::shared_ptr<Zel_MemorySession> b = loggedIn(second);
    FolderRec heardByA(m(Footage), a);
    FolderRec heardByB(m(Footage), b);

    // Changes from both stores, alternating, each committed before the next
    // is made: the order of the list is commit order.
    QStringList expected;
    for (int i = 0; i < 6; ++i) {
        const boost::shared_ptr<Zel_MemorySession>& through = i % 2 ? b : a;
        auto created = rec<CreateFolderRec>();
        through->submitRequest(
            through->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Shared %1").arg(i), created));
        engine.DeliverAll();
        ASSERT_EQ(1, created->ok) << created->log.join(QLatin1Char(',')).toStdString();
        expected << QStringLiteral("added ") + created->nodes[0]->getMoniker();

        Zel_PropertyList comment;
        comment.append(Zel_Property(QStringLiteral("Comments"), QStringLiteral("round %1").arg(i), QString()));
        auto set = rec<SetPropertiesRec>();
        through->submitRequest(through->makeSetPropertiesReqSP(mk(m(CityHall)), comment, set));
        engine.DeliverAll();
        ASSERT_EQ(1, set->ok) << set->log.join(QLatin1Char(',')).toStdString();
        expected << QStringLiteral("updated ") + m(CityHall);
    }
    // A last change from the first store: once both have heard it, everything
    // before it has been delivered, duplicates included.
    auto last = rec<CreateFolderRec>();
    a->submitRequest(a->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Last"), last));
    engine.DeliverAll();
    ASSERT_EQ(1, last->ok);
    expected << QStringLiteral("added ") + last->nodes[0]->getMoniker();

    awaitEvents({&heardByA, &heardByB}, expected.size());
    EXPECT_EQ(expected, heardByA.events());
    EXPECT_EQ(expected, heardByB.events());

    // Both stores read the same tree.
    auto fromA = rec<NodeRec>();
    auto fromB = rec<NodeRec>();
    a->submitRequest(a->makeGetChildrenReqSP(mk(m(Footage)), fromA));
    b->submitRequest(b->makeGetChildrenReqSP(mk(m(Footage)), fromB));
    engine.DeliverAll();
    EXPECT_EQ(fromA->log, fromB->log);
    EXPECT_EQ(5 + 7, fromA->ok) << fromA->log.join(QLatin1Char(',')).toStdString(); // five clips, seven folders
}

TEST_F(SharedStoreTest, TwoRenamesToOneNameFromTwoStoresLeaveOneWinner)
{
    const boost::shared_ptr<Zel_MemorySession> a = loggedIn(first);
    const boost::shared_ptr<Zel_MemorySession> b = loggedIn(second);

    // Many rounds, the two renames of each round in flight together on
    // different workers and different store objects.
    const int rounds = 10;
    for (int round = 0; round < rounds; ++round) {
        const QString name = QStringLiteral("Winner %1").arg(round);
        auto renameA = rec<RenameNodeRec>();
        auto renameB = rec<RenameNodeRec>();
        a->submitRequest(a->makeRenameNodeReqSP(mk(m(Mayor)), name, renameA));
        b->submitRequest(b->makeRenameNodeReqSP(mk(m(CityHall)), name, renameB));
        engine.DeliverAll();
        ASSERT_EQ(1, renameA->ends);
        ASSERT_EQ(1, renameB->ends);
        EXPECT_EQ(1, renameA->ok + renameB->ok) << "round " << round;
        const Record& loser = renameA->ok ? static_cast<const Record&>(*renameB) : static_cast<const Record&>(*renameA);
        ASSERT_EQ(1, loser.codes.size()) << "round " << round;
        EXPECT_EQ(int(Zel_MemoryErrorCodes::NameExists), loser.codes[0]);
        EXPECT_EQ(QStringLiteral("\"Footage\" (zel-mem://B-FOOTAGE) already holds a node named \"%1\".")
                      .arg(name)
                      .toStdString(),
                  loser.messages.value(0).toStdString())
            << "round " << round;

        // Exactly one child of that name, seen alike through both stores.
        for (const boost::shared_ptr<Zel_MemorySession>& through : {a, b}) {
            auto children = rec<NodeRec>();
            through->submitRequest(through->makeGetChildrenReqSP(mk(m(Footage)), children));
            engine.DeliverAll();
            EXPECT_EQ(1, children->log.count(QStringLiteral("ok ") + name))
                << children->log.join(QLatin1Char(',')).toStdString();
        }
    }
}
