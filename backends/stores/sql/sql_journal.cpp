/*
 * Writes and reads the change_journal table through one Connection: appendToJournal inserts one
 * row per entry in the open write transaction and takes each row's seq back through RETURNING,
 * journalAfter reads a page of rows after a known seq, and lastJournalSeq gives the highest seq so
 * far. The insert and the select go through execPrepared, so each is prepared once per connection,
 * and its kept query is finished after reading so that it holds no rows when the transaction
 * commits.
 */
#include "sql_journal_p.h"

#include "sql_connection_p.h"

namespace ZelSql {

qint64 appendToJournal(Connection& connection, const std::vector<JournalEntry>& entries, const QString& origin,
                       qint64 nowMs)
{
    if (entries.empty())
        return 0;
    connection.dialect().beforeJournalWrite(connection);
    const QString insert
        = QStringLiteral("INSERT INTO change_journal (kind, parent_moniker, child_moniker, origin, committed_ms)"
                         " VALUES (?, ?, ?, ?, ?) RETURNING seq");
    qint64 last = 0;
    for (const JournalEntry& entry : entries) {
        QSqlQuery& query
            = connection.execPrepared(insert, {entry.kind, entry.parentMoniker, entry.childMoniker, origin, nowMs});
        // No row means either an error met while stepping, which checkRows throws, or a statement
        // that returned nothing, which is reported as Internal.
        if (!query.next()) {
            connection.checkRows(query, insert);
            throw StoreError(StoreError::Internal,
                             QStringLiteral("%1: the change journal gave no number").arg(connection.dialect().name()));
        }
        last = query.value(0).toLongLong();
        query.finish();
    }
    return last;
}

namespace {

QString ownCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

} // namespace

std::vector<JournalEntry> journalAfter(Connection& connection, qint64 seq, int limit)
{
    const QString select
        = QStringLiteral("SELECT seq, kind, parent_moniker, child_moniker, origin, committed_ms FROM change_journal"
                         " WHERE seq > ? ORDER BY seq LIMIT ?");
    QSqlQuery& query = connection.execPrepared(select, {seq, limit});
    std::vector<JournalEntry> entries;
    while (query.next()) {
        JournalEntry entry;
        entry.seq = query.value(0).toLongLong();
        entry.kind = query.value(1).toInt();
        // Copies of their own, not sharing the text of the row Qt keeps: the
        // entries go to other threads, and Qt frees its row inside its own
        // library, out of ThreadSanitizer's sight (see execPrepared).
        entry.parentMoniker = ownCopy(query.value(2).toString());
        entry.childMoniker = ownCopy(query.value(3).toString());
        entry.origin = ownCopy(query.value(4).toString());
        entry.committedMs = query.value(5).toLongLong();
        entries.push_back(entry);
    }
    // next() also answers false on an error, so a page cut short by a failure is thrown here
    // rather than returned as if complete.
    connection.checkRows(query, select);
    query.finish();
    return entries;
}

qint64 lastJournalSeq(Connection& connection)
{
    return connection.value(QStringLiteral("SELECT COALESCE(MAX(seq), 0) FROM change_journal")).toLongLong();
}

} // namespace ZelSql
