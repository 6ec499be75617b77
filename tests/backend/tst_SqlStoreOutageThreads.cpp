// The PostgreSQL server stopped during a burst of requests and started
// again: every request is answered exactly once (done, or NotConnected), no
// change is lost or made twice, and another store object hears every change
// that was stored exactly once. It takes the test cluster away, so it runs
// alone (RUN_SERIAL).
#include "BackendRecorders.h"

#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"

#include "StoreTestSupport.h"
#include "Zel_Store.h"

#include <QSet>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace Sample;

namespace {

int cluster(const char* command)
{
    const QByteArray line
        = qgetenv("ZEL_TEST_POSTGRESQL_SCRIPT") + ' ' + command + " '" + qgetenv("ZEL_TEST_POSTGRESQL_CLUSTER") + '\'';
    return std::system(line.constData());
}

// Starts the server again however the test ends.
struct ResumeAtEnd
{
    bool paused = false;
    ~ResumeAtEnd()
    {
        if (paused)
            cluster("resume");
    }
};

// Keeps delivering until done() holds or (so that a fault cannot hang the
// run) a minute has passed.
template <typename Done>
void deliverUntil(Orv_Engine& engine, Done done)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        engine.DeliverPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    engine.DeliverPending();
}

} // namespace

TEST(SqlStoreOutageThreads, ServerStoppedDuringABurstLosesAndDoublesNothing)
{
    SKIP_WITHOUT_POSTGRESQL();
    if (qEnvironmentVariableIsEmpty("ZEL_TEST_POSTGRESQL_CLUSTER")
        || qEnvironmentVariableIsEmpty("ZEL_TEST_POSTGRESQL_SCRIPT"))
        GTEST_SKIP()
            << "the server cannot be restarted: ZEL_TEST_POSTGRESQL_CLUSTER and ZEL_TEST_POSTGRESQL_SCRIPT are not set "
               "(run the tests under scripts/with-postgresql.sh)";
    StoreTest::ScratchDatabase database;
    Orv_Engine engine(2);
    QString error;
    const boost::shared_ptr<Zel_Store> writer = Zel_Store::open(database.urlText(), &error);
    ASSERT_TRUE(writer) << error.toStdString();
    ASSERT_TRUE(writer->importJson(Zel_MemoryTree::sample()->toJson(), QStringLiteral("sample"), false, &error))
        << error.toStdString();
    const boost::shared_ptr<Zel_Store> watcher = Zel_Store::open(database.urlText(), &error);
    ASSERT_TRUE(watcher) << error.toStdString();

    auto loggedIn = [&engine](const boost::shared_ptr<Zel_Store>& store) {
        boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(store, &engine, QStringLiteral("zel")));
        auto login = rec<LoginRec>();
        session->submitRequest(session->makeLoginReqSP(QStringLiteral("editor"), QStringLiteral("editor"), {}, login));
        engine.DeliverAll();
        EXPECT_EQ(1, login->ok);
        return session;
    };
    const boost::shared_ptr<Zel_MemorySession> a = loggedIn(writer);
    const boost::shared_ptr<Zel_MemorySession> b = loggedIn(watcher);
    {
        FolderRec heard(m(Footage), b);

        // The burst: the server goes away half-way and comes back at its end.
        const int count = 40;
        std::vector<boost::shared_ptr<CreateFolderRec>> answers;
        ResumeAtEnd resume;
        for (int i = 0; i < count; ++i) {
            if (i == count / 2) {
                ASSERT_EQ(0, cluster("pause"));
                resume.paused = true;
            }
            answers.push_back(rec<CreateFolderRec>());
            a->submitRequest(
                a->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Burst %1").arg(i), answers.back()));
            engine.DeliverPending();
        }
        engine.DeliverAll();
        ASSERT_EQ(0, cluster("resume"));
        resume.paused = false;

        // Every request answered exactly once: a folder, or NotConnected.
        QSet<QString> made;
        QSet<QString> unsure; // the commit's outcome was not known
        int failures = 0;
        for (int i = 0; i < count; ++i) {
            const CreateFolderRec& answer = *answers[i];
            EXPECT_EQ(1, answer.ends) << "request " << i;
            EXPECT_EQ(1, answer.answers())
                << "request " << i << ": " << answer.log.join(QLatin1Char(',')).toStdString();
            if (answer.ok == 1) {
                made.insert(QStringLiteral("Burst %1").arg(i));
            } else if (answer.codes.size() == 1) {
                ++failures;
                EXPECT_EQ(int(Zel_MemoryErrorCodes::NotConnected), answer.codes[0])
                    << answer.messages.value(0).toStdString();
                if (answer.messages.value(0).contains(QLatin1String("may or may not be stored")))
                    unsure.insert(QStringLiteral("Burst %1").arg(i));
            }
        }
        // The second half ran while the server was away (resumed only after
        // every answer was in).
        EXPECT_GE(failures, count / 2);

        // Once back, the store answers again, with every folder that was made
        // once and no other (but those whose commit outcome was unknown).
        QStringList children;
        deliverUntil(engine, [&] {
            auto listing = rec<NodeRec>();
            a->submitRequest(a->makeGetChildrenReqSP(mk(m(Footage)), listing));
            engine.DeliverAll();
            if (!listing->codes.isEmpty())
                return false;
            children.clear();
            for (const NodeSP& node : listing->nodes)
                children << node->getName();
            return true;
        });
        QStringList burst = children.filter(QStringLiteral("Burst "));
        const QSet<QString> stored(burst.begin(), burst.end());
        EXPECT_EQ(burst.size(), stored.size()) << "a folder made twice";
        EXPECT_TRUE(made.subtract(stored).isEmpty()) << "answered as made but not stored";
        for (const QString& name : stored) {
            const int i = name.mid(6).toInt();
            EXPECT_TRUE(answers[i]->ok == 1 || unsure.contains(name)) << name.toStdString() << " stored though refused";
        }

        // The other store object hears every stored folder once: the last
        // change shows that everything before it has come.
        auto marker = rec<CreateFolderRec>();
        deliverUntil(engine, [&] {
            if (marker->ok)
                return true;
            marker = rec<CreateFolderRec>();
            a->submitRequest(a->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Marker"), marker));
            engine.DeliverAll();
            return marker->ok == 1;
        });
        ASSERT_EQ(1, marker->ok);
        const QString markerEvent = QStringLiteral("added ") + marker->nodes[0]->getMoniker();
        deliverUntil(engine, [&] { return heard.events().contains(markerEvent); });
        const QStringList events = heard.events();
        ASSERT_TRUE(events.contains(markerEvent)) << events.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored.size() + 1, events.size()) << events.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(events.size(), QSet<QString>(events.begin(), events.end()).size()) << "an event heard twice";
        EXPECT_EQ(markerEvent, events.last());
    }
}
