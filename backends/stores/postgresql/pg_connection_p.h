// Internal: connections to a PostgreSQL store.
//
// openPostgresqlStore connects with Qt SQL's PostgreSQL driver to the
// database a store URL names (what the URL leaves out comes from libpq's PG*
// environment variables and defaults), and creates or migrates the schema.
// A failed connection is a StoreError that says what was wrong: the server
// cannot be reached (StoreUnavailable), or it refused the login: a wrong
// password, an unknown role, a missing database, no access rule for the
// connection (such as a plain one to a server that takes TLS only), a TLS
// connection failing its checks (LoginRefused). The URL's TLS parameters
// (sslmode, sslrootcert, sslcert, sslkey, sslcrl) go to the driver's
// connection and to the listener's alike.
//
// A connection lost (StoreUnavailable, OutcomeUnknown) is not reopened in
// place: the server forgot its prepared statements, so the owner makes a new
// Connection.
//
// Change transactions run SERIALIZABLE (beginPostgresqlWrite), so the
// server's rules hold under concurrent sessions; the serialization failures
// this causes are Conflict errors, for the caller to retry a bounded number
// of times. Writers take the journal lock (JournalLockKey) before their first
// change_journal row and keep it until they end, so the journal's numbers
// follow commit order.
#ifndef PG_CONNECTION_P_H
#define PG_CONNECTION_P_H

#include "sql_connection_p.h"
#include "sql_schema_p.h"
#include "sql_url_p.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <algorithm>
#include <memory>
#include <vector>

namespace ZelSql {

// Advisory lock keys (pg_advisory_xact_lock): schema changes, journal writes.
const qint64 SchemaLockKey = 0x7a656c5343484dLL;  // "zelSCHM"
const qint64 JournalLockKey = 0x7a656c4a524e4cLL; // "zelJRNL"

// The PostgreSQL dialect (stateless; one for the process).
const Dialect& postgresqlDialect();

// Keyword/value pairs for libpq's PQconnectdbParams and PQconnectStartParams,
// kept as bytes so that the pointers handed out stay valid while it lives.
class LibpqParameters
{
public:
    void add(const QByteArray& key, const QByteArray& value)
    {
        mKeys.push_back(key);
        mValues.push_back(value);
    }
    bool has(const char* key) const { return std::find(mKeys.begin(), mKeys.end(), QByteArray(key)) != mKeys.end(); }
    // Null-terminated arrays of the keys and of the values, in order.
    std::vector<const char*> keys() const { return pointers(mKeys); }
    std::vector<const char*> values() const { return pointers(mValues); }

private:
    static std::vector<const char*> pointers(const std::vector<QByteArray>& texts)
    {
        std::vector<const char*> list;
        list.reserve(texts.size() + 1);
        for (const QByteArray& text : texts)
            list.push_back(text.constData());
        list.push_back(nullptr);
        return list;
    }

    std::vector<QByteArray> mKeys;
    std::vector<QByteArray> mValues;
};

// A connection to the URL's database; its schema not yet looked at.
std::unique_ptr<Connection> openPostgresqlConnection(const StoreUrl& url);

// A connection to a ready store: openPostgresqlConnection, then ensureSchema
// with the plan (this build's when none is given); what ensureSchema found
// and did goes to outcome when given.
std::unique_ptr<Connection> openPostgresqlStore(const StoreUrl& url, const SchemaPlan* plan = nullptr,
                                                SchemaOutcome* outcome = nullptr);

// Begins a change transaction: SERIALIZABLE.
// True when the connection's link to the server is gone (a connection that
// is never coming back: open a new one).
bool postgresqlConnectionLost(Connection& connection);

void beginPostgresqlWrite(Connection& connection);
// Takes the journal lock inside the current transaction (appendToJournal
// does it through the dialect).
void lockPostgresqlJournal(Connection& connection);
// NOTIFY in the current transaction: the channel hears lastSeq, the number
// of the transaction's last journal entry, when (and only if) it commits.
void publishPostgresqlChanges(Connection& connection, const QByteArray& channel, qint64 lastSeq);

// --- The server's guard (pg_security.sql): zel users are login roles of
// the server, members of the store's user role, which reads through
// row-level security and changes data only through checked functions. ---

// True when the connection's role owns the store's tables or is a superuser:
// it reads and writes the tables directly, as the store's administrator.
bool postgresqlIsStoreOwner(Connection& connection);
// The role the server authenticated (session_user).
QString postgresqlSessionUser(Connection& connection);
// The store's user role; empty while the guard is not applied.
QString postgresqlUserRole(Connection& connection);
// Applies the guard when it is not applied yet, in its own transaction: the
// user role "zel_users_<database>", the policies and the functions. The
// connection's role must own the tables and may create roles.
void guardPostgresqlStore(Connection& connection);
// Makes the zel user a member of the user role, first creating its login
// role when there is none, with the password (sent as a SCRAM verifier); with
// an empty password no role is made. A role that exists keeps its password.
// Runs in the current transaction; the owner's.
void admitPostgresqlUser(Connection& connection, const QString& name, const QString& password);
// Takes the user role from the zel user (its login role stays).
void dismissPostgresqlUser(Connection& connection, const QString& name);
// True when the server accepts the role with the password: a connection of
// its own with the URL's other parameters, made and closed at once.
bool postgresqlAcceptsLogin(const StoreUrl& url, const QString& role, const QString& password);

// The notification channel of a store's changes.
const char* const ChangeChannel = "zel_changes";

// The error for a connection that libpq could not make, from its message:
// which server (socket folder or host and port), and what went wrong.
StoreError postgresqlConnectError(const QList<QPair<QString, QString>>& parameters, const QString& libpqMessage);

// "socket /run/x" or "host:port", from the parameters or the PG* variables
// and libpq's defaults.
QString postgresqlServerName(const QList<QPair<QString, QString>>& parameters);

} // namespace ZelSql

#endif
