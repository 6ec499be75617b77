// PostgreSQL errors that need no server: a server that cannot be reached,
// connections refused by the server's access rules or failing the TLS
// checks, and the mapping of the server's SQLSTATE codes to the store's
// error kinds.
#include "StoreTestSupport.h"

#include "pg_connection_p.h"

#include <QSqlDatabase>

using namespace ZelSql;
using StoreTest::str;

TEST(PostgresqlConnection, UnreachableServerIsNamedWithLibpqsReason)
{
    EXPECT_STORE_ERROR(
        StoreError::StoreUnavailable,
        QStringLiteral(
            "cannot reach the PostgreSQL server at socket /nonexistent-zel-socket (port 5499) (connection to server on "
            "socket \"/nonexistent-zel-socket/.s.PGSQL.5499\" failed: No such file or directory)"),
        openPostgresqlStore(
            parseStoreUrl(QStringLiteral("postgresql://zel_owner@/zel?host=/nonexistent-zel-socket&port=5499"))));
    EXPECT_STORE_ERROR(StoreError::StoreUnavailable,
                       QStringLiteral("cannot reach the PostgreSQL server at 127.0.0.1:1 (connection to server at "
                                      "\"127.0.0.1\", port 1 failed: Connection refused)"),
                       openPostgresqlStore(parseStoreUrl(
                           QStringLiteral("postgresql://zel_owner:secret@127.0.0.1:1/zel?connect_timeout=5"))));
    // A value the driver's option list cannot carry is refused as a bad URL.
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
    struct Case
    {
        QString libpq;
        StoreError::Kind kind;
        QString message;
        const char* code;
    };
    const Case cases[] = {
        {at
             + QStringLiteral("FATAL:  no pg_hba.conf entry for host \"192.0.2.9\", user \"editor\", database "
                              "\"assets\", no encryption\n"),
         StoreError::LoginRefused,
         QStringLiteral("PostgreSQL server db.example:6543 refused an unencrypted connection of role \"editor\" to "
                        "database \"assets\": its access rules (pg_hba.conf) have none for it; connect over TLS "
                        "(sslmode=verify-full with sslrootcert) (")
             + at
             + QStringLiteral("FATAL:  no pg_hba.conf entry for host \"192.0.2.9\", user \"editor\", database "
                              "\"assets\", no encryption)"),
         "28000"},
        // Older servers say "SSL off" for an unencrypted connection.
        {at
             + QStringLiteral("FATAL:  no pg_hba.conf entry for host \"192.0.2.9\", user \"editor\", database "
                              "\"assets\", SSL off"),
         StoreError::LoginRefused,
         QStringLiteral("PostgreSQL server db.example:6543 refused an unencrypted connection of role \"editor\" to "
                        "database \"assets\": its access rules (pg_hba.conf) have none for it; connect over TLS "
                        "(sslmode=verify-full with sslrootcert) (")
             + at
             + QStringLiteral("FATAL:  no pg_hba.conf entry for host \"192.0.2.9\", user \"editor\", database "
                              "\"assets\", SSL off)"),
         "28000"},
        // Encrypted, and still no rule for it.
        {at
             + QStringLiteral("FATAL:  no pg_hba.conf entry for host \"192.0.2.9\", user \"editor\", database "
                              "\"assets\", SSL encryption"),
         StoreError::LoginRefused,
         QStringLiteral("PostgreSQL server db.example:6543 refused the connection of role \"editor\" to database "
                        "\"assets\": its access rules (pg_hba.conf) have none for it (")
             + at
             + QStringLiteral("FATAL:  no pg_hba.conf entry for host \"192.0.2.9\", user \"editor\", database "
                              "\"assets\", SSL encryption)"),
         "28000"},
        {at + QStringLiteral("SSL error: certificate verify failed"), StoreError::LoginRefused,
         QStringLiteral("PostgreSQL server db.example:6543: the TLS connection failed its checks (sslmode=verify-full, "
                        "sslrootcert=/etc/zel/ca.crt) (")
             + at + QStringLiteral("SSL error: certificate verify failed)"),
         ""},
        {at + QStringLiteral("server certificate for \"other.example\" does not match host name \"db.example\""),
         StoreError::LoginRefused,
         QStringLiteral("PostgreSQL server db.example:6543: the TLS connection failed its checks (sslmode=verify-full, "
                        "sslrootcert=/etc/zel/ca.crt) (")
             + at + QStringLiteral("server certificate for \"other.example\" does not match host name \"db.example\")"),
         ""},
        {QStringLiteral("root certificate file \"/etc/zel/ca.crt\" does not exist\nEither provide the file or change "
                        "sslmode to disable server certificate verification.\n"),
         StoreError::LoginRefused,
         QStringLiteral("PostgreSQL server db.example:6543: the TLS connection failed its checks (sslmode=verify-full, "
                        "sslrootcert=/etc/zel/ca.crt) (root certificate file \"/etc/zel/ca.crt\" does not exist)"),
         ""},
        {at + QStringLiteral("server does not support SSL, but SSL was required"), StoreError::LoginRefused,
         QStringLiteral("PostgreSQL server db.example:6543: the TLS connection failed its checks (sslmode=verify-full, "
                        "sslrootcert=/etc/zel/ca.crt) (")
             + at + QStringLiteral("server does not support SSL, but SSL was required)"),
         ""},
        // A link broken under TLS is no failed check.
        {at + QStringLiteral("SSL SYSCALL error: EOF detected"), StoreError::StoreUnavailable,
         QStringLiteral("cannot reach the PostgreSQL server at db.example:6543 (") + at
             + QStringLiteral("SSL SYSCALL error: EOF detected)"),
         ""},
    };
    for (const Case& c : cases) {
        const StoreError error = postgresqlConnectError(url.parameters, c.libpq);
        EXPECT_STREQ(StoreError::kindName(c.kind), StoreError::kindName(error.kind())) << str(c.libpq);
        EXPECT_EQ(str(c.message), str(error.message()));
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
    const QString text = QStringLiteral("ERROR:  something (%1)");
    const Case cases[] = {
        {"40001", false, StoreError::Conflict,
         QStringLiteral("PostgreSQL: the transaction conflicted with a concurrent one (ERROR:  something (40001))")},
        {"40P01", true, StoreError::Conflict,
         QStringLiteral("PostgreSQL: the transaction conflicted with a concurrent one (ERROR:  something (40P01))")},
        {"23505", false, StoreError::UniqueViolation, QStringLiteral("PostgreSQL: ERROR:  something (23505)")},
        {"23503", false, StoreError::ForeignKeyViolation, QStringLiteral("PostgreSQL: ERROR:  something (23503)")},
        {"23502", false, StoreError::NotNullViolation, QStringLiteral("PostgreSQL: ERROR:  something (23502)")},
        {"23514", false, StoreError::CheckViolation, QStringLiteral("PostgreSQL: ERROR:  something (23514)")},
        {"57P01", false, StoreError::StoreUnavailable,
         QStringLiteral("PostgreSQL: the connection to the server was lost (ERROR:  something (57P01))")},
        {"08006", false, StoreError::StoreUnavailable,
         QStringLiteral("PostgreSQL: the connection to the server was lost (ERROR:  something (08006))")},
        {"08006", true, StoreError::OutcomeUnknown,
         QStringLiteral("PostgreSQL: the connection was lost during COMMIT; the change may or may not be stored "
                        "(ERROR:  something (08006))")},
        {"57P01", true, StoreError::OutcomeUnknown,
         QStringLiteral("PostgreSQL: the connection was lost during COMMIT; the change may or may not be stored "
                        "(ERROR:  something (57P01))")},
        {"53300", false, StoreError::StoreUnavailable,
         QStringLiteral("PostgreSQL: the server cannot serve the request now (ERROR:  something (53300))")},
        {"28P01", false, StoreError::LoginRefused, QStringLiteral("PostgreSQL: ERROR:  something (28P01)")},
        {"3D000", false, StoreError::LoginRefused, QStringLiteral("PostgreSQL: ERROR:  something (3D000)")},
        {"42P01", false, StoreError::Internal,
         QStringLiteral("PostgreSQL: statement failed: ERROR:  something (42P01) [SELECT 1]")},
    };
    for (const Case& c : cases) {
        const QString state = QString::fromLatin1(c.state);
        const QSqlError error(QStringLiteral("QPSQL: Unable to create query"),
                              text.arg(state) + QStringLiteral("\nLINE 1: ..."), QSqlError::StatementError, state);
        const StoreError mapped = postgresqlDialect().mapError(error, unopened, QStringLiteral("SELECT 1"), c.commit);
        EXPECT_STREQ(StoreError::kindName(c.kind), StoreError::kindName(mapped.kind())) << c.state;
        EXPECT_EQ(str(c.message), str(mapped.message())) << c.state;
        EXPECT_EQ(str(state), str(mapped.nativeCode()));
    }
}
