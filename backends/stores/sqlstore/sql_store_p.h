// Internal: the SQL store, the server rules' storage interface (store_p.h)
// over a SQLite file or a PostgreSQL database.
//
// - Each transaction is one database transaction on a connection of the
//   calling thread (Qt SQL connections belong to their thread): the store
//   keeps the connections of each thread and hands a free one to every
//   transaction begun there. Reads run in a plain transaction (a snapshot);
//   writes in BEGIN IMMEDIATE on SQLite (the file's write lock, waited for up
//   to the busy timeout) and SERIALIZABLE on PostgreSQL.
// - Records are loaded on demand into an identity map owned by the
//   transaction: a node read twice is the same record, and the references the
//   interface hands out live until the transaction ends. edit() marks a
//   record dirty; dirty records are written before a savepoint is set, before
//   a lookup that depends on their fields, and at commit. Inserts, renames,
//   moves and removals are statements of their own, so the tables answer
//   every lookup by name, parent or moniker as the transaction left them.
// - Savepoints are SQL SAVEPOINTs; rolling back to one reloads the records
//   the transaction holds (those that went with the rollback are dropped and
//   kept alive, unreachable, until the transaction ends).
// - Node IDs come from the counters table in the memory store's form ("N"
//   and at least six digits, skipping IDs in use) with its moniker scheme
//   (zel-mem://<ID>), so a tree moves between stores with its monikers
//   unchanged; records copied in whole (insertRecord) keep theirs and move
//   the counter past them.
// - Every committed change is appended to the change journal in the same
//   transaction, with this store object's origin; on PostgreSQL a NOTIFY goes
//   out in it as well. The store's observers hear its own commits directly,
//   in commit order, and the commits of other store objects (other processes)
//   from the journal, read by a watcher (SQLite) or on a notification
//   (PostgreSQL), each exactly once, in journal order.
// - Failures are StoreErrors; failureKind() tells the rules which to retry
//   (Conflict) and how to answer the others.
#ifndef SQL_STORE_P_H
#define SQL_STORE_P_H

#include "sql_url_p.h"
#include "store_openers_p.h"
#include "store_p.h"

#include <QString>

#include <boost/shared_ptr.hpp>

namespace ZelSql {

// Opens the store of a sqlite: or postgresql: URL: the SQLite file (created
// with its schema when missing) or the PostgreSQL database (its schema
// created when empty, migrated when older). Throws StoreError naming the
// URL or file and what was wrong; creates or changes nothing then. This is
// the opener Zel_Store::open uses for both kinds.
ZelMemory::OpenedStore openSqlStore(const StoreUrl& url);

} // namespace ZelSql

#endif
