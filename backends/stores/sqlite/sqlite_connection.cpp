#include "sqlite_connection_p.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QThread>

#ifdef ZEL_HAVE_SQLITE3_API
#include <sqlite3.h>

#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ZelSql {

namespace {

// SQLite's primary result codes that the mapping tells apart.
enum SqliteCode {
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteReadOnly = 8,
    SqliteIoError = 10,
    SqliteCorrupt = 11,
    SqliteFull = 13,
    SqliteCantOpen = 14,
    SqliteConstraint = 19,
    SqliteNotADatabase = 26
};

int busyTimeoutOf(Connection& connection)
{
    const QString options = connection.database().connectOptions();
    const QLatin1String key("QSQLITE_BUSY_TIMEOUT=");
    const int at = options.indexOf(key);
    return at < 0 ? 0 : options.mid(at + key.size()).section(QLatin1Char(';'), 0, 0).toInt();
}

#ifdef ZEL_HAVE_SQLITE3_API
// The rows of a statement run on the driver's own database handle, read
// straight from SQLite: Qt SQL would copy every column of every row into a
// QVariant first. Made only when the driver's SQLite is the library this
// one calls (sameSqliteHandle).
class SqliteRows : public Rows
{
public:
    SqliteRows(Connection& connection, sqlite3* database, const QString& sql)
        : mConnection(connection)
        , mDatabase(database)
        , mSql(sql)
    {
        const QByteArray text = sql.toUtf8();
        const int code = sqlite3_prepare_v3(database, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                            &mStatement, nullptr);
        if (code != SQLITE_OK) {
            const StoreError error = failure(QStringLiteral("Unable to prepare statement"));
            sqlite3_finalize(mStatement);
            throw error;
        }
    }
    ~SqliteRows() override { sqlite3_finalize(mStatement); }

    void run(const QVariant* values, int count) override
    {
        sqlite3_reset(mStatement);
        for (int i = 0; i < count; ++i) {
            const QVariant& value = values[i];
            int code = SQLITE_OK;
            if (value.isNull()) {
                code = sqlite3_bind_null(mStatement, i + 1);
            } else if (value.userType() == QMetaType::QString) {
                const QString text = value.toString();
                code = sqlite3_bind_text16(mStatement, i + 1, text.utf16(), int(text.size() * sizeof(QChar)),
                                           SQLITE_TRANSIENT);
            } else {
                code = sqlite3_bind_int64(mStatement, i + 1, value.toLongLong());
            }
            if (code != SQLITE_OK)
                throw failure(QStringLiteral("Unable to bind parameters"));
        }
    }
    bool next() override
    {
        const int code = sqlite3_step(mStatement);
        if (code == SQLITE_ROW)
            return true;
        if (code == SQLITE_DONE)
            return false;
        const StoreError error = failure(QStringLiteral("Unable to fetch row"));
        sqlite3_reset(mStatement);
        throw error;
    }
    bool isNull(int column) const override { return sqlite3_column_type(mStatement, column) == SQLITE_NULL; }
    qint64 int64(int column) const override { return sqlite3_column_int64(mStatement, column); }
    // SQLite keeps text as UTF-8: decoded here once, where asking SQLite for
    // UTF-16 would convert into a buffer of its own first. An empty text (a
    // node's many unset fields) is a static literal: decoding it would still
    // allocate, and it stays non-null as the column was.
    QString text(int column) const override
    {
        const unsigned char* data = sqlite3_column_text(mStatement, column);
        if (!data)
            return QString();
        const int size = sqlite3_column_bytes(mStatement, column);
        if (size == 0)
            return QStringLiteral("");
        return QString::fromUtf8(reinterpret_cast<const char*>(data), size);
    }
    QString sharedText(int column, TextCache& cache) const override
    {
        const unsigned char* data = sqlite3_column_text(mStatement, column);
        if (!data)
            return QString();
        return cache.shared(reinterpret_cast<const char*>(data), sqlite3_column_bytes(mStatement, column));
    }
    void finish() override { sqlite3_reset(mStatement); }

private:
    SqliteRows(const SqliteRows&) = delete;
    SqliteRows& operator=(const SqliteRows&) = delete;

    // The error of the last call on the handle, mapped as Qt SQL's would be.
    StoreError failure(const QString& what) const
    {
        const QSqlError error(what, QString::fromUtf8(sqlite3_errmsg(mDatabase)), QSqlError::StatementError,
                              QString::number(sqlite3_extended_errcode(mDatabase)));
        return mConnection.dialect().mapError(error, mConnection, mSql, false);
    }

    Connection& mConnection;
    sqlite3* mDatabase;
    const QString mSql;
    sqlite3_stmt* mStatement = nullptr;
};

// The driver's database handle when the driver's SQLite is this library's:
// the same source and the same compile options (a Qt built with a SQLite of
// its own may differ, and its handles must then not reach this library's
// functions); nullptr otherwise. One thread at a time: Qt registers the
// handle's type on first use. The libraries are compared once.
sqlite3* sameSqliteHandle(Connection& connection)
{
    static std::mutex mutex;
    static int same = -1;
    std::lock_guard<std::mutex> lock(mutex);
    const QSqlDriver* driver = connection.database().driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    if (same < 0) {
        try {
            QStringList driverOptions;
            QSqlQuery options = connection.exec(QStringLiteral("PRAGMA compile_options"));
            while (options.next())
                driverOptions << options.value(0).toString();
            QStringList ownOptions;
            for (int i = 0; const char* option = sqlite3_compileoption_get(i); ++i)
                ownOptions << QString::fromUtf8(option);
            same = connection.value(QStringLiteral("SELECT sqlite_source_id()")).toString()
                    == QString::fromUtf8(sqlite3_sourceid())
                && driverOptions == ownOptions;
        } catch (const StoreError&) {
            same = 0;
        }
    }
    return same == 1 ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
}
#endif

class SqliteDialect : public Dialect
{
public:
#ifdef ZEL_HAVE_SQLITE3_API
    std::unique_ptr<Rows> prepareRows(Connection& connection, const QString& sql) const override
    {
        if (sqlite3* database = sameSqliteHandle(connection))
            return std::unique_ptr<Rows>(new SqliteRows(connection, database, sql));
        return Dialect::prepareRows(connection, sql);
    }
#endif

    QString name() const override
    {
        return QStringLiteral("SQLite");
    }

    QStringList createSchema() const override
    {
        QStringList statements;
        statements << QStringLiteral("CREATE TABLE zel_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        // nid is the rowid: the fastest key SQLite has.
        statements << QStringLiteral("CREATE TABLE nodes ("
                                     " nid INTEGER PRIMARY KEY,"
                                     " id TEXT NOT NULL UNIQUE,"
                                     " moniker TEXT NOT NULL UNIQUE,"
                                     " parent_nid INTEGER REFERENCES nodes (nid) ON DELETE CASCADE,"
                                     " position BIGINT NOT NULL,"
                                     " name TEXT NOT NULL,"
                                     " mime_type TEXT NOT NULL,"
                                     " master_moniker TEXT NOT NULL DEFAULT '',"
                                     " mob_id TEXT,"
                                     " user_placed BOOLEAN NOT NULL DEFAULT 1,"
                                     " created_ms BIGINT NOT NULL,"
                                     " modified_ms BIGINT NOT NULL,"
                                     " reserved_by TEXT,"
                                     " reserved_since_ms BIGINT,"
                                     " reserved_until_ms BIGINT,"
                                     " UNIQUE (parent_nid, name))");
        // The part tables are clustered by their keys, which start with the
        // node's number: a node's or a folder's parts are read in one walk
        // of one b-tree, where a rowid table is a walk of its key's index
        // plus a seek into the table for every row.
        statements << commonSchemaStatements(QLatin1String(" WITHOUT ROWID"));
        // AUTOINCREMENT: a number is never used twice, even after the newest
        // rows are pruned. One writer at a time makes number order commit order.
        statements << QStringLiteral("CREATE TABLE change_journal ("
                                     " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                                     " kind SMALLINT NOT NULL CHECK (kind IN (1, 2, 4)),"
                                     " parent_moniker TEXT NOT NULL,"
                                     " child_moniker TEXT NOT NULL,"
                                     " origin TEXT NOT NULL,"
                                     " committed_ms BIGINT NOT NULL)");
        return statements;
    }

    QStringList tables(Connection& connection) const override
    {
        QSqlQuery query = connection.exec(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        connection.checkRows(query, QStringLiteral("sqlite_master"));
        return names;
    }

    void beginSchemaChange(Connection& connection) const override
    {
        beginSqliteWrite(connection);
    }

    StoreError mapError(const QSqlError& error, Connection& connection, const QString& statement,
                        bool commit) const override
    {
        const QString code = error.nativeErrorCode();
        const int primary = code.toInt() & 0xff;
        const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        const QString file = connection.database().databaseName();
        switch (primary) {
        case SqliteBusy:
        case SqliteLocked:
            return StoreError(StoreError::StoreUnavailable,
                              QStringLiteral("SQLite: the store %1 is busy: another connection held it for longer than "
                                             "the busy timeout (%2 ms) (%3)")
                                  .arg(file)
                                  .arg(busyTimeoutOf(connection))
                                  .arg(text),
                              code);
        case SqliteNotADatabase:
            return StoreError(
                StoreError::Damaged,
                QStringLiteral("SQLite: %1 is not a zel store: not a SQLite database (%2)").arg(file, text), code);
        case SqliteCorrupt:
            return StoreError(StoreError::Damaged,
                              QStringLiteral("SQLite: the store %1 is damaged (%2)").arg(file, text), code);
        case SqliteCantOpen:
        case SqliteReadOnly:
        case SqliteIoError:
        case SqliteFull:
            return StoreError(commit && primary == SqliteIoError ? StoreError::OutcomeUnknown
                                                                 : StoreError::StoreUnavailable,
                              QStringLiteral("SQLite: cannot use the store file %1 (%2)").arg(file, text), code);
        case SqliteConstraint: {
            StoreError::Kind kind = StoreError::CheckViolation;
            if (text.startsWith(QLatin1String("UNIQUE")) || text.startsWith(QLatin1String("PRIMARY KEY")))
                kind = StoreError::UniqueViolation;
            else if (text.startsWith(QLatin1String("FOREIGN KEY")))
                kind = StoreError::ForeignKeyViolation;
            else if (text.startsWith(QLatin1String("NOT NULL")))
                kind = StoreError::NotNullViolation;
            return StoreError(kind, QStringLiteral("SQLite: %1").arg(text), code);
        }
        default:
            return StoreError(
                StoreError::Internal,
                QStringLiteral("SQLite: statement failed on %1: %2 [%3]").arg(file, text, statement.left(80)), code);
        }
    }
};

} // namespace

const Dialect& sqliteDialect()
{
    static const SqliteDialect dialect;
    return dialect;
}

void beginSqliteWrite(Connection& connection)
{
    connection.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

namespace {

// A store file that does not exist yet is created empty (an empty file is an
// empty database) readable and writable by its owner only: it holds the
// users' password hashes and everything else of the store. SQLite gives its
// -wal and -shm files the mode of the database file. A file that exists keeps
// its mode; a failure here (no such folder, no right) is left for SQLite's
// open to report.
void createOwnerOnlyFile(const QString& path)
{
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        return;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

std::unique_ptr<Connection> openSqliteConnection(const QString& path, const SqliteOptions& options)
{
    createOwnerOnlyFile(path);
    std::unique_ptr<Connection> connection(new Connection(sqliteDialect(), QStringLiteral("QSQLITE")));
    QSqlDatabase& database = connection->database();
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeoutMs));
    if (!database.open()) {
        const QFileInfo info(path);
        QString why = database.lastError().databaseText();
        if (!info.absoluteDir().exists())
            why = QStringLiteral("its folder %1 does not exist").arg(info.absolutePath());
        else if (info.isDir())
            why = QStringLiteral("it is a folder");
        throw StoreError(StoreError::StoreUnavailable,
                         QStringLiteral("SQLite: cannot open the store file %1: %2").arg(path, why),
                         database.lastError().nativeErrorCode());
    }
    // SQLite reads the file only now: a file that is no database fails here.
    connection->exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    connection->exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Pages kept in memory per connection, up to 16 MB (SQLite's default is
    // 2 MB): a large tree's indexes then stay cached while it is imported or
    // browsed. Only pages actually read take memory.
    connection->exec(QStringLiteral("PRAGMA cache_size = -16384"));
    return connection;
}

namespace {

// WAL mode and the schema, once.
SchemaOutcome prepareStore(Connection& connection, const QString& path, const SchemaPlan& wanted)
{
    // WAL is a lasting property of the file: set it only on an empty file or
    // on a zel store this build can use, never on someone else's database.
    const QStringList tables = sqliteDialect().tables(connection);
    const bool ours = tables.isEmpty()
        || (tables.contains(QLatin1String(MetaTable)) && storedSchemaVersion(connection) <= wanted.version);
    if (ours && path != QLatin1String(":memory:")) {
        const QString mode = connection.value(QStringLiteral("PRAGMA journal_mode = WAL")).toString();
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            throw StoreError(StoreError::StoreUnavailable,
                             QStringLiteral("SQLite: the store file %1 cannot use WAL mode (journal mode stays \"%2\")")
                                 .arg(path, mode));
        }
    }
    return ensureSchema(connection, wanted);
}

bool isBusy(const StoreError& error)
{
    const int primary = error.nativeCode().toInt() & 0xff;
    return primary == SqliteBusy || primary == SqliteLocked;
}

} // namespace

std::unique_ptr<Connection> openSqliteStore(const QString& path, const SqliteOptions& options, const SchemaPlan* plan,
                                            SchemaOutcome* outcome)
{
    std::unique_ptr<Connection> connection = openSqliteConnection(path, options);
    const SchemaPlan current = plan ? SchemaPlan() : currentSchemaPlan(*connection);
    const SchemaPlan& wanted = plan ? *plan : current;

    // Connections opening a new file together can meet in SQLite's deadlock
    // guard (one switching to WAL while another creates the schema), which
    // answers busy at once instead of waiting: try again, within the busy
    // timeout, as a waiting lock would.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            const SchemaOutcome done = prepareStore(*connection, path, wanted);
            if (outcome)
                *outcome = done;
            return connection;
        } catch (const StoreError& error) {
            if (!isBusy(error) || waited.elapsed() >= options.busyTimeoutMs)
                throw;
        }
        QThread::msleep(5);
    }
}

} // namespace ZelSql
