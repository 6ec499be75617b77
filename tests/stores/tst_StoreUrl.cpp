// Store URLs (bad ones named, never showing a password), and the PostgreSQL
// errors that need no server: libpq's refusals, SQLSTATE codes as kinds.
#include "StoreTestSupport.h"

#include "pg_connection_p.h"
#include "sql_url_p.h"

#include <QSqlDatabase>

using namespace ZelSql;
using StoreTest::str;

namespace {
const QString Expected
    = QStringLiteral("expected memory:, memory:FILE.json, sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE");
}

TEST(StoreUrl, ReadsMemoryAndSqliteForms)
{
    struct Case
    {
        const char* text;
        StoreUrl::Type type;
        const char* path;
    };
    const Case cases[] = {
        {"memory:", StoreUrl::Memory, ""},
        {"memory:/tmp/tree.json", StoreUrl::Memory, "/tmp/tree.json"},
        {"sqlite:t.zel", StoreUrl::Sqlite, "t.zel"},
        {"sqlite:///var/lib/zel/t.zel", StoreUrl::Sqlite, "/var/lib/zel/t.zel"},
        {"SQLite:/tmp/Mixed Case.zel", StoreUrl::Sqlite, "/tmp/Mixed Case.zel"},
    };
    for (const Case& c : cases) {
        const StoreUrl url = parseStoreUrl(QString::fromUtf8(c.text));
        EXPECT_EQ(c.type, url.type) << c.text;
        EXPECT_EQ(std::string(c.path), str(url.path)) << c.text;
        EXPECT_EQ(std::string(c.text), str(url.display)) << c.text;
        EXPECT_TRUE(url.parameters.isEmpty()) << c.text;
    }
}

TEST(StoreUrl, ReadsPostgresqlUrlsAsLibpqDoes)
{
    const StoreUrl url = parseStoreUrl(
        QStringLiteral("postgresql://editor:s%40cret@db.example:6543/assets?sslmode=disable&connect_timeout=3"));
    EXPECT_EQ(StoreUrl::Postgresql, url.type);
    EXPECT_EQ("postgresql://editor:***@db.example:6543/assets?sslmode=disable&connect_timeout=3", str(url.display));
    QStringList parameters;
    for (const auto& parameter : url.parameters)
        parameters << parameter.first + QLatin1Char('=') + parameter.second;
    parameters.sort();
    // The password percent-decoded.
    EXPECT_EQ("connect_timeout=3 dbname=assets host=db.example password=s@cret port=6543 sslmode=disable user=editor",
              str(parameters.join(QLatin1Char(' '))));

    // A socket folder as a parameter, the short scheme, and a URL that
    // leaves everything to the PG* variables.
    const StoreUrl socket = parseStoreUrl(QStringLiteral("postgres://zel_owner@/zel?host=/tmp/zel-pg.1"));
    EXPECT_EQ(StoreUrl::Postgresql, socket.type);
    EXPECT_EQ("/tmp/zel-pg.1", str(socket.parameter(QStringLiteral("host"))));
    const StoreUrl bare = parseStoreUrl(QStringLiteral("postgresql://"));
    EXPECT_EQ(StoreUrl::Postgresql, bare.type);
    EXPECT_TRUE(bare.parameters.isEmpty());
}

TEST(StoreUrl, ReadsTheTlsParametersAndRefusesAnUnknownSslmode)
{
    const StoreUrl url = parseStoreUrl(
        QStringLiteral("postgresql://editor:pw@db.example/assets?sslmode=verify-full&sslrootcert=/etc/zel/ca%20root.crt"
                       "&sslcert=/home/e/.zel/client.crt&sslkey=/home/e/.zel/client.key&sslcrl=/etc/zel/revoked.crl"));
    EXPECT_EQ("verify-full", str(url.parameter(QStringLiteral("sslmode"))));
    EXPECT_EQ("/etc/zel/ca root.crt", str(url.parameter(QStringLiteral("sslrootcert"))));
    EXPECT_EQ("/home/e/.zel/client.crt", str(url.parameter(QStringLiteral("sslcert"))));
    EXPECT_EQ("/home/e/.zel/client.key", str(url.parameter(QStringLiteral("sslkey"))));
    EXPECT_EQ("/etc/zel/revoked.crl", str(url.parameter(QStringLiteral("sslcrl"))));
    for (const char* mode : {"disable", "allow", "prefer", "require", "verify-ca"})
        EXPECT_NO_THROW(parseStoreUrl(QStringLiteral("postgresql://u@h/d?sslmode=") + QLatin1String(mode))) << mode;

    // libpq reads the mode only when it connects: a misspelt one is named
    // here, before any connection is tried, with the modes there are.
    const struct
    {
        const char *url, *shown, *mode;
    } misspelt[] = {
        {"postgresql://u:secret@h/d?sslmode=verify_full", "postgresql://u:***@h/d?sslmode=verify_full", "verify_full"},
        {"postgresql://u@h/d?sslmode=&sslrootcert=/ca.crt", "postgresql://u@h/d?sslmode=&sslrootcert=/ca.crt", ""},
    };
    for (const auto& c : misspelt) {
        EXPECT_STORE_ERROR(StoreError::BadUrl,
                           QStringLiteral("bad store URL \"%1\": unknown sslmode \"%2\"; expected disable, allow, "
                                          "prefer, require, verify-ca or verify-full")
                               .arg(QLatin1String(c.shown), QLatin1String(c.mode)),
                           parseStoreUrl(QString::fromLatin1(c.url)));
    }
}

TEST(StoreUrl, RefusesBadUrlsNamingTheFault)
{
    struct Case
    {
        const char* text;
        QString message;
    };
    const Case cases[] = {
        {"", QStringLiteral("empty store URL: ") + Expected},
        {":memory:", QStringLiteral("bad store URL \":memory:\": no store type before a colon; ") + Expected},
        {"sqlite://server/t.zel",
         QStringLiteral("bad store URL \"sqlite://server/t.zel\": a SQLite store is a local file: write sqlite:PATH or "
                        "sqlite:///ABSOLUTE/PATH")},
        {"postgresql:assets",
         QStringLiteral("bad store URL \"postgresql:assets\": a PostgreSQL URL starts with postgresql://")},
        {"postgresql://editor:secret@db/assets?colour=blue",
         QStringLiteral("bad store URL \"postgresql://editor:***@db/assets?colour=blue\": invalid URI query parameter: "
                        "\"colour\"")},
        {"postgresql://db/assets?password=secret&sslmode",
         QStringLiteral("bad store URL \"postgresql://db/assets?password=***&sslmode\": missing key/value separator "
                        "\"=\" in URI query parameter: \"sslmode\"")},
        {"postgresql://[::1/assets",
         QStringLiteral("bad store URL \"postgresql://[::1/assets\": end of string reached when looking for matching "
                        "\"]\" in IPv6 host address in URI: \"postgresql://[::1/assets\"")},
    };
    for (const Case& c : cases)
        EXPECT_STORE_ERROR(StoreError::BadUrl, c.message, parseStoreUrl(QString::fromUtf8(c.text)));
}

TEST(StoreUrl, MasksEveryPasswordItShows)
{
    // A colon after the authority is no password; a second password too is masked.
    const char* const cases[][2] = {
        {"postgresql://u:pw@h:1/d", "postgresql://u:***@h:1/d"},
        {"postgresql://u@h/d?options=a:b@c", "postgresql://u@h/d?options=a:b@c"},
        {"x?password=a&password=b", "x?password=***&password=***"},
        {"sqlite:/tmp/my:file@x.zel", "sqlite:/tmp/my:file@x.zel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], str(maskedUrl(QString::fromLatin1(c[0])))) << c[0];
    // libpq's own complaint quotes the URL; the password stays hidden there too.
    const StoreError error
        = StoreTest::storeErrorOf([] { parseStoreUrl(QStringLiteral("postgresql://u:topsecret@[::1/d")); });
    EXPECT_EQ(-1, error.message().indexOf(QStringLiteral("topsecret"))) << error.what();
}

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
        "postgresql://editor:hidden@db.example:6543/assets?sslmode=verify-full&sslrootcert=/etc/zel/ca.crt"
        "&sslcrl=/etc/zel/revoked.crl&sslcert=/e/client.crt&sslkey=/e/client.key"));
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
        "sslrootcert=/etc/zel/ca.crt, sslcrl=/etc/zel/revoked.crl, sslcert=/e/client.crt, sslkey=/e/client.key) (");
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
        {at + QStringLiteral("certificate present, but not private key file \"/e/client.key\""),
         StoreError::LoginRefused, tlsFailed, ""},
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
