// Internal: one connection to a SQL store, and what differs between SQL
// dialects.
//
// A Connection owns one Qt SQL connection, added under a name no other
// connection in the process has and removed when the Connection is destroyed.
// Qt SQL connections belong to the thread that made them: a Connection is
// made, used and destroyed on one thread (each thread of a store opens its
// own). Qt SQL's driver loader is a QObject of the first thread that asks for
// a driver and lives as long as the process: when that is a thread not made
// by Qt, Qt keeps that thread's data to the end (a few hundred bytes), so the
// first Connection is best made on the main thread. Every statement binds its values; none is ever assembled from data.
// Failures are thrown as StoreError, mapped by the connection's Dialect.
#ifndef SQL_CONNECTION_P_H
#define SQL_CONNECTION_P_H

#include "sql_error_p.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <unordered_map>

namespace ZelSql {

class Connection;

// Texts that come back again and again in the rows of one transaction
// (property keys, MIME types): each is decoded once and shared after that,
// where every row would otherwise allocate its own copy.
class TextCache
{
public:
    // The text of the UTF-8 bytes, shared with earlier calls of the same bytes.
    QString shared(const char* utf8, int size);

private:
    struct Entry
    {
        QByteArray utf8;
        QString text;
    };
    static const int Slots = 64; // a slot per hash; a collision replaces the older text
    Entry mSlots[Slots];
};

// The rows of a statement of the hot path (Connection::select), read column
// by column. The dialect may read them straight from its database library,
// without Qt SQL's copy of every row into QVariants; otherwise they are the
// rows of an execPrepared query.
class Rows
{
public:
    virtual ~Rows();
    // Binds the count values (text, integer or null) to the statement's
    // parameters in order and runs it; throws StoreError.
    virtual void run(const QVariant* values, int count) = 0;
    // The next row; false after the last. Throws StoreError when stepping fails.
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 int64(int column) const = 0;
    // A null QString for NULL.
    virtual QString text(int column) const = 0;
    // text(column), shared through cache where the rows can tell the text's
    // bytes before decoding them (by default not shared).
    virtual QString sharedText(int column, TextCache& cache) const;
    // Lets go of the rows left (SQLite cannot commit while a statement has
    // rows left to give).
    virtual void finish() = 0;
};

class Dialect
{
public:
    virtual ~Dialect();
    // "SQLite" or "PostgreSQL", for messages.
    virtual QString name() const = 0;
    // The statements that create the newest schema, in order (without the
    // rows of zel_meta, which ensureSchema writes).
    virtual QStringList createSchema() const = 0;
    // The tables of the store's database, its own catalogue left out.
    virtual QStringList tables(Connection& connection) const = 0;
    // Begins a transaction for a schema change that holds every other
    // schema change off until it ends (also in other processes).
    virtual void beginSchemaChange(Connection& connection) const = 0;
    // Called in a write transaction before its first change_journal row:
    // whatever makes the journal's numbers follow commit order.
    virtual void beforeJournalWrite(Connection& connection) const;
    // The StoreError for a failed statement; commit is true when the
    // statement was the COMMIT of a transaction.
    virtual StoreError mapError(const QSqlError& error, Connection& connection, const QString& statement,
                                bool commit) const = 0;
    // The Rows of sql on connection (Connection::select keeps them): by
    // default an execPrepared query's.
    virtual std::unique_ptr<Rows> prepareRows(Connection& connection, const QString& sql) const;
};

class Connection
{
public:
    // Adds a Qt SQL connection of the driver ("QSQLITE", "QPSQL") under a
    // new name; not opened yet. Throws Internal when Qt has no such driver.
    Connection(const Dialect& dialect, const QString& driver);
    // Closes the connection and removes it from Qt's list.
    ~Connection();

    const Dialect& dialect() const { return mDialect; }
    QSqlDatabase& database() { return mDatabase; }
    const QString& connectionName() const { return mName; }
    // Set by the dialect when a statement failed because the link to the
    // server is gone (the driver may not have noticed it yet): the
    // connection is not used again.
    void setLinkLost() { mLinkLost = true; }
    bool linkLost() const { return mLinkLost; }

    // Runs one statement with its values bound in order and returns the
    // query, positioned before its first row. A statement without values is
    // run unprepared (DDL and transaction control cannot be prepared). With
    // values it is prepared for this one run (on PostgreSQL a round trip of
    // its own): statements run often go through execPrepared.
    QSqlQuery exec(const QString& sql, const QVariantList& values = QVariantList());
    // The same for a statement of the hot path: prepared once and kept for
    // the connection's life, bound and run again on each call. The answer is
    // the kept query itself: read its rows, then finish() it (SQLite cannot
    // commit while a statement has rows left to give).
    QSqlQuery& execPrepared(const QString& sql, const QVariantList& values);
    // Throws the error that ended a query's rows early: QSqlQuery::next()
    // answers false both at the end and on an error met while stepping.
    void checkRows(const QSqlQuery& query, const QString& sql);
    // The rows of a statement of the hot path with the count values bound
    // in order, run: read them, then finish() them. Prepared once and kept
    // for the connection's life, as execPrepared's.
    Rows& select(const QString& sql, const QVariant* values, int count);
    Rows& select(const QString& sql, const QVariant& value) { return select(sql, &value, 1); }
    Rows& select(const QString& sql) { return select(sql, nullptr, 0); }
    // The first column of the first row, or a null QVariant when there is none.
    QVariant value(const QString& sql, const QVariantList& values = QVariantList());
    // COMMIT: a connection lost here is OutcomeUnknown.
    void commit();
    // ROLLBACK, ignoring failures (a lost connection has no transaction left);
    // then frees the statement that failed, if any.
    void rollback() noexcept;

private:
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const Dialect& mDialect;
    QString mName;
    QSqlDatabase mDatabase;
    bool mLinkLost = false;
    // The last statement that failed, kept until the transaction has ended:
    // the driver frees a prepared statement when its query is destroyed,
    // which an aborted PostgreSQL transaction refuses.
    QSqlQuery mFailed;
    struct TextHash
    {
        std::size_t operator()(const QString& text) const { return qHash(text); }
    };
    // The prepared statements of execPrepared and select, by their text.
    std::unordered_map<QString, QSqlQuery, TextHash> mPrepared;
    std::unordered_map<QString, std::unique_ptr<Rows>, TextHash> mSelects;
};

} // namespace ZelSql

#endif
