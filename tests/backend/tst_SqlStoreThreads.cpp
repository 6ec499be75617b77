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

#include <algorithm>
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

    boost::shared_ptr<Zel_MemorySession> loggedIn(const boost::shared_ptr<Zel_Store>& store)
    {
        boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(store, &engine, QStringLiteral("zel")));
        EXPECT_EQ(QStringList{QStringLiteral("ok editor")}, logIn(engine, session, QStringLiteral("editor")));
        sessions.push_back(session);
        return session;
    }

    // Makes a folder in Footage through session; its moniker.
    QString madeFolder(const boost::shared_ptr<Zel_MemorySession>& session, const QString& name)
    {
        auto created = rec<CreateFolderRec>();
        session->submitRequest(session->makeCreateFolderReqSP(mk(m(Footage)), name, created));
        engine.DeliverAll();
        EXPECT_EQ(1, created->ok) << created->log.join(QLatin1Char(',')).toStdString();
        return created->nodes.value(0) ? created->nodes[0]->getMoniker() : QString();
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

// Pauses in its first delivery of changes until released, holding a store
// as a session's observer does (or none).
class Pausing : public ZelMemory::Observer
{
public:
    explicit Pausing(boost::shared_ptr<Zel_Store> store = {})
        : mStore(std::move(store))
    {
    }
    void treeChanged(const std::vector<ZelMemory::Change>&) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mEntered)
            return;
        mEntered = true;
        mChanged.notify_all();
        mChanged.wait_for(lock, std::chrono::seconds(30), [this] { return mReleased; });
    }
    // Whether the first delivery began (within 30 seconds, a guard).
    bool awaitEntered()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(30), [this] { return mEntered; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReleased = true;
        mChanged.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mEntered = false;
    bool mReleased = false;
    boost::shared_ptr<Zel_Store> mStore;
};

} // namespace

// A store's last reference may go on the thread that hears the other store
// objects' changes: an observer (a session's) kept alive only by the delivery
// in progress, its session destroyed meanwhile. The store is then destroyed
// on that thread once the delivery is over; it cannot wait for its own thread.
TEST_F(SharedStoreTest, AStoreWhoseLastReferenceGoesDuringADeliveryIsDestroyedOnTheHearingThread)
{
    boost::shared_ptr<Pausing> holder(new Pausing(first));
    first->dataSP()->addObserver(holder);
    const boost::weak_ptr<Zel_Store> store = first;
    const boost::weak_ptr<ZelMemory::Store> records = first->dataSP();
    first.reset();

    const boost::shared_ptr<Zel_MemorySession> writer = loggedIn(second);
    madeFolder(writer, QStringLiteral("Heard"));
    ASSERT_TRUE(holder->awaitEntered()) << "the first store never heard the change";
    Pausing* const delivering = holder.get();
    holder.reset(); // the delivery's reference is now the last one
    delivering->release();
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
    const boost::shared_ptr<Pausing> pausing(new Pausing);
    first->dataSP()->addObserver(pausing);
    const boost::weak_ptr<ZelMemory::Store> records = first->dataSP();
    madeFolder(loggedIn(second), QStringLiteral("Heard"));
    ASSERT_TRUE(pausing->awaitEntered());

    std::atomic<bool> goneWhenReleased{false};
    std::thread owner([&] {
        first.reset();
        goneWhenReleased = records.expired();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pausing->release();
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
    // is made: the order of the list is commit order. The last is the first
    // store's: once both have heard it, everything before it has been
    // delivered, duplicates included.
    QStringList expected;
    for (int i = 0; i < 6; ++i) {
        const boost::shared_ptr<Zel_MemorySession>& through = i % 2 ? b : a;
        expected << QStringLiteral("added ") + madeFolder(through, QStringLiteral("Shared %1").arg(i));
        Zel_PropertyList comment;
        comment.append(Zel_Property(QStringLiteral("Comments"), QStringLiteral("round %1").arg(i), QString()));
        auto set = rec<SetPropertiesRec>();
        through->submitRequest(through->makeSetPropertiesReqSP(mk(m(CityHall)), comment, set));
        engine.DeliverAll();
        ASSERT_EQ(1, set->ok) << set->log.join(QLatin1Char(',')).toStdString();
        expected << QStringLiteral("updated ") + m(CityHall);
    }
    expected << QStringLiteral("added ") + madeFolder(a, QStringLiteral("Last"));

    // Until both have heard as many (a guard against hanging, not a timing).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::min(heardByA.events().size(), heardByB.events().size()) < expected.size()
           && std::chrono::steady_clock::now() < giveUp) {
        engine.DeliverPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(expected, heardByA.events());
    EXPECT_EQ(expected, heardByB.events());
}

TEST_F(SharedStoreTest, TwoRenamesToOneNameFromTwoStoresLeaveOneWinner)
{
    const boost::shared_ptr<Zel_MemorySession> a = loggedIn(first);
    const boost::shared_ptr<Zel_MemorySession> b = loggedIn(second);

    // Many rounds, the two renames of each round in flight together on
    // different workers and different store objects.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const QString name = QStringLiteral("Winner %1").arg(round);
        auto renameA = rec<RenameNodeRec>();
        auto renameB = rec<RenameNodeRec>();
        a->submitRequest(a->makeRenameNodeReqSP(mk(m(Mayor)), name, renameA));
        b->submitRequest(b->makeRenameNodeReqSP(mk(m(CityHall)), name, renameB));
        engine.DeliverAll();
        ASSERT_EQ(std::make_pair(1, 1), std::make_pair(renameA->ends, renameB->ends));
        EXPECT_EQ(1, renameA->ok + renameB->ok);
        const Record& loser = renameA->ok ? static_cast<const Record&>(*renameB) : static_cast<const Record&>(*renameA);
        EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::NameExists}, loser.codes);
        EXPECT_EQ(QStringLiteral("\"Footage\" (zel-mem://B-FOOTAGE) already holds a node named \"%1\".")
                      .arg(name)
                      .toStdString(),
                  loser.messages.value(0).toStdString());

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
