// The PostgreSQL server stopped under a listener and started again: the
// listener reports the loss once, keeps trying with its back-off, reports
// its return once and hears notifications again. It takes the test cluster
// away, so it runs alone (RUN_SERIAL).
#include "StoreTestSupport.h"

#include "pg_connection_p.h"

#include <cstdlib>

using namespace ZelSql;

namespace {

int cluster(const char* command)
{
    const QByteArray line
        = qgetenv("ZEL_TEST_POSTGRESQL_SCRIPT") + ' ' + command + " '" + qgetenv("ZEL_TEST_POSTGRESQL_CLUSTER") + '\'';
    return std::system(line.constData());
}

} // namespace

TEST(PgListenerRestartThreads, ServerStoppedAndStartedGivesLostThenRegainedOnce)
{
    SKIP_WITHOUT_POSTGRESQL();
    if (qEnvironmentVariableIsEmpty("ZEL_TEST_POSTGRESQL_CLUSTER")
        || qEnvironmentVariableIsEmpty("ZEL_TEST_POSTGRESQL_SCRIPT"))
        GTEST_SKIP() << "the server cannot be restarted: ZEL_TEST_POSTGRESQL_CLUSTER and ZEL_TEST_POSTGRESQL_SCRIPT "
                        "are not set (run the tests under scripts/with-postgresql.sh)";
    const StoreUrl url = parseStoreUrl(StoreTest::postgresqlUrl());
    StoreTest::EventRecorder recorder;
    PgListener::Backoff backoff;
    backoff.firstRetryMs = 20;
    backoff.maxRetryMs = 200;
    PgListener listener(url.parameters, QByteArray("zel_test_restart"), recorder.listenerHandlers(), backoff);
    listener.start();

    ASSERT_EQ(0, cluster("pause"));
    const bool lost = recorder.waitFor("lost");
    // The server is started again however the test ends.
    ASSERT_EQ(0, cluster("resume"));
    ASSERT_TRUE(lost);
    ASSERT_TRUE(recorder.waitFor("regained"));

    std::unique_ptr<Connection> sender = openPostgresqlConnection(url);
    sender->exec(QStringLiteral("SELECT pg_notify('zel_test_restart', 'back')"));
    const std::string back
        = "notify:back@" + sender->value(QStringLiteral("SELECT pg_backend_pid()")).toString().toStdString();
    ASSERT_TRUE(recorder.waitFor(back));
    EXPECT_EQ((std::vector<std::string>{"lost", "regained", back}), recorder.events());
    listener.stop();
}
