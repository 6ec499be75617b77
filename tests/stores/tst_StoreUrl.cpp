// Store URLs: the four forms, libpq's parameters, and bad URLs refused with
// a message that quotes the URL (never its password) and names the fault.
#include "StoreTestSupport.h"

#include "sql_url_p.h"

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
    EXPECT_EQ("", str(socket.parameter(QStringLiteral("port"))));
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
