#include "sql_connection_p.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace ZelSql {

Dialect::~Dialect() = default;

void Dialect::beforeJournalWrite(Connection&) const { }

namespace {
// Each copy of this code in a process (the library, and a program that links
// the store code itself) has its own counter: the counter's address is part
// of the name, so that two copies never name two connections alike.
std::atomic<unsigned long long> connectionCounter{0};
} // namespace

Connection::Connection(const Dialect& dialect, const QString& driver)
    : mDialect(dialect)
    , mName(QStringLiteral("zel-store-%1-%2-%3")
                .arg(driver)
                .arg(reinterpret_cast<quintptr>(&connectionCounter), 0, 16)
                .arg(++connectionCounter))
{
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        throw StoreError(StoreError::Internal,
                         QStringLiteral("%1: the Qt SQL driver %2 is not installed").arg(dialect.name(), driver));
    }
    mDatabase = QSqlDatabase::addDatabase(driver, mName);
}

Connection::~Connection()
{
    // Statements first: a database with statements left open cannot close.
    mSelects.clear();
    mPrepared.clear();
    mFailed = QSqlQuery();
    mDatabase.close();
    // removeDatabase wants no QSqlDatabase of the name left anywhere.
    mDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(mName);
}

QSqlQuery Connection::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(mDatabase);
    query.setForwardOnly(true);
    bool ok;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant& value : values)
                query.addBindValue(value);
            ok = query.exec();
        }
    }
    if (!ok) {
        StoreError error = mDialect.mapError(query.lastError(), *this, sql, false);
        mFailed = std::move(query); // NOLINT(performance-move-const-arg): a move in Qt 6, a copy in Qt 5
        throw error;
    }
    return query;
}

QSqlQuery& Connection::execPrepared(const QString& sql, const QVariantList& values)
{
    auto found = mPrepared.find(sql);
    if (found == mPrepared.end()) {
        QSqlQuery query(mDatabase);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw mDialect.mapError(query.lastError(), *this, sql, false);
        found = mPrepared.emplace(sql, query).first;
    }
    QSqlQuery& query = found->second;
    // A prepared statement keeps its bound values until it runs again, and Qt
    // then frees them inside its own library. Text is bound as a copy of its
    // own, so that what Qt frees there was never shared with another thread
    // (a moniker a session's listener still holds, say): Qt's reference
    // counts are out of ThreadSanitizer's sight, and it would report such a
    // free as a race with that thread.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        if (value.userType() == QMetaType::QString) {
            const QString text = value.toString();
            query.bindValue(i, QString(text.constData(), text.size()));
        } else {
            query.bindValue(i, value);
        }
    }
    if (!query.exec())
        throw mDialect.mapError(query.lastError(), *this, sql, false);
    return query;
}

Rows::~Rows() = default;

QString Rows::sharedText(int column, TextCache&) const
{
    return text(column);
}

QString TextCache::shared(const char* utf8, int size)
{
    // FNV-1a over the bytes picks the slot.
    quint32 hash = 2166136261u;
    for (int i = 0; i < size; ++i)
        hash = (hash ^ quint8(utf8[i])) * 16777619u;
    Entry& entry = mSlots[hash % Slots];
    if (entry.utf8.size() == size && !entry.text.isNull() && memcmp(entry.utf8.constData(), utf8, size_t(size)) == 0)
        return entry.text;
    entry.utf8 = QByteArray(utf8, size);
    entry.text = QString::fromUtf8(utf8, size);
    return entry.text;
}

namespace {

// The rows of an execPrepared query.
class QueryRows : public Rows
{
public:
    QueryRows(Connection& connection, const QString& sql)
        : mConnection(connection)
        , mSql(sql)
    {
    }
    void run(const QVariant* values, int count) override
    {
        QVariantList list;
        list.reserve(count);
        for (int i = 0; i < count; ++i)
            list.append(values[i]);
        mQuery = &mConnection.execPrepared(mSql, list);
    }
    bool next() override
    {
        if (mQuery->next())
            return true;
        mConnection.checkRows(*mQuery, mSql);
        return false;
    }
    bool isNull(int column) const override { return mQuery->isNull(column); }
    qint64 int64(int column) const override { return mQuery->value(column).toLongLong(); }
    QString text(int column) const override { return mQuery->value(column).toString(); }
    void finish() override
    {
        if (mQuery)
            mQuery->finish();
    }

private:
    Connection& mConnection;
    const QString mSql;
    QSqlQuery* mQuery = nullptr;
};

} // namespace

std::unique_ptr<Rows> Dialect::prepareRows(Connection& connection, const QString& sql) const
{
    return std::unique_ptr<Rows>(new QueryRows(connection, sql));
}

Rows& Connection::select(const QString& sql, const QVariant* values, int count)
{
    auto found = mSelects.find(sql);
    if (found == mSelects.end())
        found = mSelects.emplace(sql, mDialect.prepareRows(*this, sql)).first;
    Rows& rows = *found->second;
    rows.run(values, count);
    return rows;
}

void Connection::checkRows(const QSqlQuery& query, const QString& sql)
{
    if (query.lastError().isValid())
        throw mDialect.mapError(query.lastError(), *this, sql, false);
}

QVariant Connection::value(const QString& sql, const QVariantList& values)
{
    if (values.isEmpty()) {
        QSqlQuery query = exec(sql, values);
        if (query.next())
            return query.value(0);
        checkRows(query, sql);
        return QVariant();
    }
    // A statement with values is asked again and again (a node's next
    // position, a count): it is prepared once per connection.
    QSqlQuery& query = execPrepared(sql, values);
    QVariant result;
    if (query.next())
        result = query.value(0);
    else
        checkRows(query, sql);
    query.finish();
    return result;
}

void Connection::commit()
{
    QSqlQuery query(mDatabase);
    if (!query.exec(QStringLiteral("COMMIT")))
        throw mDialect.mapError(query.lastError(), *this, QStringLiteral("COMMIT"), true);
}

void Connection::rollback() noexcept
{
    try {
        QSqlQuery query(mDatabase);
        query.exec(QStringLiteral("ROLLBACK"));
        mFailed = QSqlQuery();
    } catch (...) {
    }
}

} // namespace ZelSql
