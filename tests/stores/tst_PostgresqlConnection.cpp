// PostgreSQL errors that need no server: a URL the driver cannot take,
// libpq's refusals, and the server's SQLSTATE codes as the store's kinds.
#include "StoreTestSupport.h"

#include "pg_connection_p.h"

#include <QSqlDatabase>

using namespace ZelSql;
using StoreTest::str;

TEST(PostgresqlConnection, AValueTheDriversOptionListCannotCarryIsABadUrl)
{
    EXPECT_STORE_ERROR(
        StoreError::BadUrl,
        QStringLiteral("bad store URL \"postgresql://u@h/d?application_name=a;b\": the value of application_name may "
                       "not contain \";\""),
        openPostgresqlConnection(parseStoreUrl(QStringLiteral("postgresql://u@h/d?application_name=a;b"))));
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(PostgresqlConnection, NamesConnectionsRefusedByAccessRulesOrTlsChecks)
{
    const StoreUrl url = parseStoreUrl(QStringLiteral(
        "postgresql://editor:hidden@db.example:6543/assets?sslmode=verify-full&sslrootcert=/etc/zel/ca.crt"));
    const QString at = QStringLiteral("connection to server at \"db.example\" (192.0.2.7), port 6543 failed: ");
    const QString noEntry = at
        + QStringLiteral("FATAL:  no pg_hba.conf entry for host \"192.0.2.9\", user \"editor\", database \"assets\", ");
    const QString unencrypted = QStringLiteral(
        "PostgreSQL server db.example:6543 refused an unencrypted connection of role \"editor\" to database "
        "\"assets\": its access rules (pg_hba.conf) have none for it; connect over TLS (sslmode=verify-full with "
        "sslrootcert) (");
    const QString noRule = QStringLiteral("PostgreSQL server db.example:6543 refused the connection of role \"editor\" "
                                          "to database \"assets\": its access rules (pg_hba.conf) have none for it (");
    const QString tlsFailed = QStringLiteral(
        "PostgreSQL server db.example:6543: the TLS connection failed its checks (sslmode=verify-full, "
        "sslrootcert=/etc/zel/ca.crt) (");
    const QString unreachable = QStringLiteral("cannot reach the PostgreSQL server at db.example:6543 (");
    // libpq's text; the kind; the message, which quotes libpq's first line
    // after the prefix given; the SQLSTATE.
    struct Case
    {
        QString libpq;
        StoreError::Kind kind;
        QString prefix;
        const char* code;
    };
    const Case cases[] = {
        {noEntry + QStringLiteral("no encryption\n"), StoreError::LoginRefused, unencrypted, "28000"},
        // Older servers say "SSL off" for an unencrypted connection.
        {noEntry + QStringLiteral("SSL off"), StoreError::LoginRefused, unencrypted, "28000"},
        // Encrypted, and still no rule for it.
        {noEntry + QStringLiteral("SSL encryption"), StoreError::LoginRefused, noRule, "28000"},
        {QStringLiteral("root certificate file \"/etc/zel/ca.crt\" does not exist\nEither provide the file or change "
                        "sslmode to disable server certificate verification.\n"),
         StoreError::LoginRefused, tlsFailed, ""},
        {at + QStringLiteral("server does not support SSL, but SSL was required"), StoreError::LoginRefused, tlsFailed,
         ""},
        // A link broken under TLS is no failed check.
        {at + QStringLiteral("SSL SYSCALL error: EOF detected"), StoreError::StoreUnavailable, unreachable, ""},
    };
    for (const Case& c : cases) {
        const StoreError error = postgresqlConnectError(url.parameters, c.libpq);
        EXPECT_STREQ(StoreError::kindName(c.kind), StoreError::kindName(error.kind())) << str(c.libpq);
        EXPECT_EQ(str(c.prefix + c.libpq.section(QLatin1Char('\n'), 0, 0) + QLatin1Char(')')), str(error.message()));
        EXPECT_EQ(std::string(c.code), str(error.nativeCode())) << str(c.libpq);
        EXPECT_EQ(-1, error.message().indexOf(QStringLiteral("hidden")));
    }
}

TEST(PostgresqlConnection, MapsSqlStatesToErrorKinds)
{
    Connection unopened(postgresqlDialect(), QStringLiteral("QPSQL"));
    struct Case
    {
        const char* state;
        bool commit;
        StoreError::Kind kind;
        QString message;
    };
    const QString conflict = QStringLiteral("PostgreSQL: the transaction conflicted with a concurrent one (%1)");
    const QString lost = QStringLiteral("PostgreSQL: the connection to the server was lost (%1)");
    const QString lostCommit
        = QStringLiteral("PostgreSQL: the connection was lost during COMMIT; the change may or may not be stored (%1)");
    const QString plain = QStringLiteral("PostgreSQL: %1");
    // The message is the pattern given, %1 the server's first line.
    const Case cases[] = {
        {"40001", false, StoreError::Conflict, conflict},
        {"40P01", true, StoreError::Conflict, conflict},
        {"23505", false, StoreError::UniqueViolation, plain},
        {"23503", false, StoreError::ForeignKeyViolation, plain},
        {"23502", false, StoreError::NotNullViolation, plain},
        {"23514", false, StoreError::CheckViolation, plain},
        {"57P01", false, StoreError::StoreUnavailable, lost},
        {"08006", false, StoreError::StoreUnavailable, lost},
        {"08006", true, StoreError::OutcomeUnknown, lostCommit},
        {"53300", false, StoreError::StoreUnavailable,
         QStringLiteral("PostgreSQL: the server cannot serve the request now (%1)")},
        {"28P01", false, StoreError::LoginRefused, plain},
        {"3D000", false, StoreError::LoginRefused, plain},
        {"42P01", false, StoreError::Internal, QStringLiteral("PostgreSQL: statement failed: %1 [SELECT 1]")},
    };
    for (const Case& c : cases) {
        const QString state = QString::fromLatin1(c.state);
        const QString server = QStringLiteral("ERROR:  something (%1)").arg(state);
        const QSqlError error(QStringLiteral("QPSQL: Unable to create query"), server + QStringLiteral("\nLINE 1: ..."),
                              QSqlError::StatementError, state);
        const StoreError mapped = postgresqlDialect().mapError(error, unopened, QStringLiteral("SELECT 1"), c.commit);
        EXPECT_STREQ(StoreError::kindName(c.kind), StoreError::kindName(mapped.kind())) << c.state;
        EXPECT_EQ(str(c.message.arg(server)), str(mapped.message())) << c.state;
        EXPECT_EQ(str(state), str(mapped.nativeCode()));
    }
}
