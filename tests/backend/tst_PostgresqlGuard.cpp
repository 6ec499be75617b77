// The server's guard of a shared PostgreSQL store (label postgresql: the test
// cluster of scripts/with-postgresql.sh). A plain zel user connects with its
// own credentials through libpq, not through zel, and tries what the tree's
// rules forbid: every attempt is refused by the server (or shows nothing),
// and the store is left exactly as it was. The same users through zel get
// the rules' own error codes, and what they may do works.
#include "BackendRecorders.h"

#include "StoreTestSupport.h"
#include "Zel_Store.h"
#include "pg_connection_p.h"

#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <thread>

using StoreTest::str;

namespace {

struct PgConnDeleter
{
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using PgConn = std::unique_ptr<PGconn, PgConnDeleter>;

// What the server answered a statement: its rows (each row's columns joined
// by "|"), or its SQLSTATE and message. Values are bound ($1, $2, ...).
struct Answer
{
    bool ok = false;
    QString state;
    QString message;
    QStringList rows;
};

Answer exec(PGconn* connection, const QString& sql, const QStringList& values = QStringList())
{
    Answer answer;
    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
    for (const QString& value : values)
        texts.push_back(value.toUtf8());
    for (const QByteArray& text : texts)
        pointers.push_back(text.constData());
    PGresult* result = PQexecParams(connection, sql.toUtf8().constData(), static_cast<int>(pointers.size()), nullptr,
                                    pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    answer.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!answer.ok) {
        answer.state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        answer.message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    }
    for (int row = 0; status == PGRES_TUPLES_OK && row < PQntuples(result); ++row) {
        QStringList columns;
        for (int column = 0; column < PQnfields(result); ++column)
            columns << QString::fromUtf8(PQgetvalue(result, row, column));
        answer.rows << columns.join(QLatin1Char('|'));
    }
    PQclear(result);
    return answer;
}

// A libpq connection with the parameters of url, as role with password.
PgConn connectAs(const ZelSql::StoreUrl& url, const QString& role, const QString& password)
{
    std::vector<QByteArray> texts{"user", role.toUtf8(), "password", password.toUtf8()};
    for (const auto& parameter : url.parameters) {
        if (parameter.first != QLatin1String("user") && parameter.first != QLatin1String("password"))
            texts.insert(texts.end(), {parameter.first.toUtf8(), parameter.second.toUtf8()});
    }
    std::vector<const char*> k;
    std::vector<const char*> v;
    for (std::size_t i = 0; i < texts.size(); i += 2) {
        k.push_back(texts[i].constData());
        v.push_back(texts[i + 1].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PgConn connection(PQconnectdbParams(k.data(), v.data(), 0));
    EXPECT_EQ(CONNECTION_OK, PQstatus(connection.get())) << PQerrorMessage(connection.get());
    return connection;
}

// A store holding the sample tree, guarded; its users are the sample's
// (their passwords are their names).
class PostgresqlGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_POSTGRESQL();
        database.reset(new StoreTest::ScratchDatabase);
        QString error;
        owner = Zel_Store::open(database->urlText(), &error);
        ASSERT_TRUE(owner) << error.toStdString();
        ASSERT_TRUE(owner->importJson(Zel_MemoryTree::sampleJson(), QStringLiteral("sample.json"), false, &error))
            << error.toStdString();
        // A setting of the editor's, which the assistant must not read.
        std::unique_ptr<ZelSql::Connection> direct = ZelSql::openPostgresqlConnection(database->url());
        direct->exec(QStringLiteral("INSERT INTO user_settings (user_name, settings_type, position, key, value)"
                                    " VALUES ('editor', 0, 99, 'secret.key', 'editor only')"));
        before = snapshot();
    }

    // Everything the store holds, read by its owner.
    QByteArray snapshot()
    {
        QString error;
        QByteArray json = owner->exportJson(&error);
        EXPECT_FALSE(json.isEmpty()) << error.toStdString();
        std::unique_ptr<ZelSql::Connection> direct = ZelSql::openPostgresqlConnection(database->url());
        QSqlQuery query = direct->exec(
            QStringLiteral("SELECT user_name || '/' || settings_type || '/' || key || '=' || value FROM user_settings"
                           " ORDER BY user_name, settings_type, position"));
        while (query.next())
            json += '\n' + query.value(0).toString().toUtf8();
        return json;
    }

    PgConn as(const QString& user) { return connectAs(database->url(), user, user); }

    // A session on the store through the user's own connection (the URL with
    // the user and its password).
    boost::shared_ptr<Zel_MemorySession> sessionAs(Orv_Engine& engine, const QString& user)
    {
        QString text = database->urlText();
        const int scheme = text.indexOf(QLatin1String("://")) + 3;
        text = text.left(scheme) + user + QLatin1Char(':') + user + text.mid(text.indexOf(QLatin1Char('@'), scheme));
        QString error;
        boost::shared_ptr<Zel_MemorySession> session
            = Zel_MemorySession::open(text, &engine, QStringLiteral("app"), &error);
        EXPECT_TRUE(session) << error.toStdString();
        return session;
    }
    // The login's answers.
    static QStringList login(Orv_Engine& engine, const boost::shared_ptr<Zel_MemorySession>& session,
                             const QString& user, const QString& password)
    {
        auto answers = rec<LoginRec>();
        session->submitRequest(session->makeLoginReqSP(user, password, {}, answers));
        engine.DeliverAll();
        return answers->log;
    }

    // The nid of the sample node with the ID.
    QString nid(const char* id)
    {
        std::unique_ptr<ZelSql::Connection> direct = ZelSql::openPostgresqlConnection(database->url());
        return direct->value(QStringLiteral("SELECT nid FROM nodes WHERE id = ?"), {QString::fromLatin1(id)})
            .toString();
    }

    // The statement is refused by the server for lack of privilege.
    void expectRefused(PGconn* connection, const QString& sql, const QStringList& values = QStringList())
    {
        const Answer answer = exec(connection, sql, values);
        EXPECT_FALSE(answer.ok) << "the server ran: " << str(sql);
        EXPECT_EQ("42501", str(answer.state)) << str(sql) << "\n" << str(answer.message);
    }

    std::unique_ptr<StoreTest::ScratchDatabase> database;
    boost::shared_ptr<Zel_Store> owner;
    QByteArray before;
};

} // namespace

// A node without the right to read it, and another user's settings.
TEST_F(PostgresqlGuardTest, WhatAUserMayNotReadIsNotReadable)
{
    // The assistant has no right on the archive (an entry of 0 bits), the
    // editor may read it.
    PgConn assistant = as(QStringLiteral("assistant"));
    const QString election = nid("C-ELECTION");
    EXPECT_EQ(
        QStringList(),
        exec(assistant.get(), QStringLiteral("SELECT name FROM nodes WHERE id IN ('C-ELECTION', 'B-ARCHIVE')")).rows);
    for (const char* sql :
         {"SELECT count(*) FROM node_properties WHERE nid = $1", "SELECT count(*) FROM node_markers WHERE nid = $1",
          "SELECT count(*) FROM marker_properties WHERE nid = $1",
          "SELECT count(*) FROM node_dependencies WHERE nid = $1", "SELECT count(*) FROM node_media WHERE nid = $1"})
        EXPECT_EQ(QStringList{QStringLiteral("0")}, exec(assistant.get(), QLatin1String(sql), {election}).rows) << sql;
    // The journal does not name it either, nor does a moniker lookup.
    EXPECT_EQ(QStringList{QStringLiteral("f")},
              exec(assistant.get(), QStringLiteral("SELECT zel_can_read_moniker('zel-mem://C-ELECTION')")).rows);
    PgConn editor = as(QStringLiteral("editor"));
    EXPECT_EQ(QStringList{QStringLiteral("Election Night 2022")},
              exec(editor.get(), QStringLiteral("SELECT name FROM nodes WHERE id = 'C-ELECTION'")).rows);
    // What the assistant may read, it reads.
    EXPECT_EQ(QStringList{QStringLiteral("Interview Mayor")},
              exec(assistant.get(), QStringLiteral("SELECT name FROM nodes WHERE id = 'C-MAYOR'")).rows);
    const QString settings = QStringLiteral("SELECT value FROM user_settings WHERE user_name = 'editor'");
    EXPECT_EQ(QStringList(), exec(assistant.get(), settings).rows);
    EXPECT_TRUE(exec(editor.get(), settings).rows.contains(QStringLiteral("editor only")));
    EXPECT_EQ(before, snapshot());
}

// What the rules forbid, by rule, each statement on the user's own
// connection: refused for lack of privilege.
TEST_F(PostgresqlGuardTest, WhatTheRulesForbidIsRefused)
{
    // sql: constant, filled with the literal arguments below.
    const char* const update = "SELECT zel_update_node(n.nid, %1, NULL, n.name, n.mime_type, n.master_moniker,"
                               " n.mob_id, n.user_placed, n.modified_ms, %2, NULL) FROM nodes n WHERE n.nid = $1";
    const QString release = QString::fromLatin1(update).arg(QLatin1String("NULL"), QLatin1String("NULL, NULL"));
    const QString move = QString::fromLatin1(update).arg(QLatin1String("$2"), QLatin1String("NULL, NULL"));
    const QString forge = QString::fromLatin1(update).arg(QLatin1String("NULL"), QLatin1String("'producer', 0"));
    const struct
    {
        const char* rule;
        const char* user;
        QString sql;
        std::vector<const char*> ids; // sample nodes, their nids bound as $1, $2
    } rows[] = {
        {"write", "assistant", QStringLiteral("UPDATE node_properties SET value = 'x' WHERE nid = $1"), {"C-MAYOR"}},
        {"write", "assistant", QStringLiteral("UPDATE nodes SET name = 'x' WHERE nid = $1"), {"C-MAYOR"}},
        {"write",
         "assistant",
         QStringLiteral("SELECT zel_write_parts($1, '[[\"Comments\", \"x\", \"\"]]', NULL, NULL, NULL, NULL, NULL)"),
         {"C-MAYOR"}},
        {"write",
         "assistant",
         QStringLiteral("SELECT zel_update_node($1, NULL, NULL, 'x', 'masterclip', '', (SELECT mob_id FROM nodes WHERE "
                        "nid = $1), true, 0, NULL, NULL, NULL)"),
         {"C-MAYOR"}},
        // The internal writer of parts is not callable at all.
        {"write",
         "assistant",
         QStringLiteral("SELECT zel_store_parts($1, '[]', NULL, NULL, NULL, NULL, NULL)"),
         {"C-MAYOR"}},
        // The editor may delete assets, but the bulletin is reserved by the
        // producer: nor the folder above it; releasing the reservation needs
        // the right to override it.
        {"reserved", "editor", QStringLiteral("SELECT zel_remove_subtree($1)"), {"Q-BULLETIN"}},
        {"reserved", "editor", QStringLiteral("SELECT zel_remove_subtree($1)"), {"B-SEQUENCES"}},
        {"reserved", "editor", QStringLiteral("DELETE FROM nodes WHERE nid = $1"), {"Q-BULLETIN"}},
        {"reserved", "assistant", release, {"Q-BULLETIN"}},
        {"add",
         "assistant",
         QStringLiteral("SELECT zel_insert_node('N990001', 'zel-mem://N990001', $1, NULL, 'evil', 'masterclip', '', "
                        "NULL, true, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL)"),
         {"B-FOOTAGE"}},
        {"add",
         "assistant",
         QStringLiteral("SELECT zel_insert_node('N990002', 'zel-mem://N990002', $1, NULL, 'evil', 'bin', '', NULL, "
                        "true, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL)"),
         {"B-FOOTAGE"}},
        {"add",
         "assistant",
         QStringLiteral("INSERT INTO nodes (id, moniker, parent_nid, position, name, mime_type, created_ms, "
                        "modified_ms) VALUES ('N990003', 'zel-mem://N990003', $1, 99, 'evil', 'bin', 0, 0)"),
         {"B-FOOTAGE"}},
        // Moving a node is adding it (the editor may take it from Effects,
        // not put an asset into the archive).
        {"add", "editor", move, {"E-LOWERTHIRD", "B-ARCHIVE"}},
        {"permissions",
         "editor",
         QStringLiteral("INSERT INTO node_permissions (nid, principal, bits) VALUES ($1, 'assistant', 1073741823)"),
         {"ROOT"}},
        {"permissions",
         "editor",
         QStringLiteral("SELECT zel_write_parts($1, NULL, '[[\"*\", 1073741823]]', NULL, NULL, NULL, NULL)"),
         {"ROOT"}},
        // A new node may not grant more than its maker holds at its parent.
        {"permissions",
         "editor",
         QStringLiteral("SELECT zel_insert_node('N990004', 'zel-mem://N990004', $1, NULL, 'mine', 'bin', '', NULL, "
                        "true, 0, 0, NULL, '[[\"editor\", 1073741823]]', NULL, NULL, NULL, NULL)"),
         {"B-FOOTAGE"}},
        {"permissions",
         "editor",
         QStringLiteral("UPDATE node_permissions SET bits = 1073741823 WHERE principal = 'editor'"),
         {}},
        {"guard", "editor", QStringLiteral("UPDATE users SET admin = true WHERE name = 'editor'"), {}},
        {"guard", "editor", QStringLiteral("ALTER TABLE nodes DISABLE ROW LEVEL SECURITY"), {}},
        {"guard", "editor", QStringLiteral("DROP POLICY nodes_visible ON nodes"), {}},
        {"guard", "editor", QStringLiteral("CREATE TABLE public.zel_shadow (x int)"), {}},
        {"guard", "editor", QStringLiteral("SELECT zel_admit_user('mallory', NULL)"), {}},
        // Forged names: another user's settings, a reservation in another's
        // name, becoming another user, reporting changes of a hidden node.
        {"forged",
         "assistant",
         QStringLiteral("SELECT zel_set_user_settings('editor', 0::smallint, '[[\"a\", \"b\"]]')"),
         {}},
        {"forged", "assistant", forge, {"C-MAYOR"}},
        {"forged", "assistant", QStringLiteral("SET ROLE editor"), {}},
        {"forged", "assistant", QStringLiteral("SET SESSION AUTHORIZATION editor"), {}},
        {"forged",
         "assistant",
         QStringLiteral("SELECT zel_append_journal('[[2, \"zel-mem://B-ARCHIVE\", \"zel-mem://C-ELECTION\"]]', "
                        "'forged', 0, 'zel_changes')"),
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        QStringList nids;
        for (const char* id : row.ids)
            nids << nid(id);
        expectRefused(as(QLatin1String(row.user)).get(), row.sql, nids);
    }
    EXPECT_EQ(before, snapshot());
}

TEST_F(PostgresqlGuardTest, ThroughZelTheSameUsersGetTheRulesErrorsAndDoWhatTheyMay)
{
    Orv_Engine engine(2);
    const boost::shared_ptr<Zel_MemorySession> assistant = sessionAs(engine, QStringLiteral("assistant"));
    ASSERT_TRUE(assistant);
    // Its connection is the assistant's: no other user logs in on it, and
    // the password is checked by the server.
    const QStringList failed{QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::LoginFailed)};
    EXPECT_EQ(failed, login(engine, assistant, QStringLiteral("editor"), QStringLiteral("editor")));
    EXPECT_EQ(failed, login(engine, assistant, QStringLiteral("assistant"), QStringLiteral("wrong")));
    EXPECT_EQ(QStringList{QStringLiteral("ok assistant")},
              login(engine, assistant, QStringLiteral("assistant"), QStringLiteral("assistant")));

    auto rename = rec<RenameNodeRec>();
    assistant->submitRequest(assistant->makeRenameNodeReqSP(mk(Sample::m(Sample::Mayor)), QStringLiteral("x"), rename));
    auto election = rec<NodeRec>();
    assistant->submitRequest(assistant->makeGetNodeReqSP(mk(Sample::m("C-ELECTION")), election));
    engine.DeliverAll();
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::PermissionDenied}, rename->codes);
    EXPECT_EQ(1, election->codes.size());
    EXPECT_EQ(0, election->ok);

    const boost::shared_ptr<Zel_MemorySession> editor = sessionAs(engine, QStringLiteral("editor"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(QStringList{QStringLiteral("ok editor")},
              login(engine, editor, QStringLiteral("editor"), QStringLiteral("editor")));
    auto remove = rec<BoolRec>();
    editor->submitRequest(editor->makeDeleteNodeReqSP(mk(Sample::m(Sample::Bulletin)), remove));
    engine.DeliverAll();
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::ReservedByOtherUser}, remove->codes);
    EXPECT_EQ(before, snapshot());

    // What the rules allow goes through the server's functions, each kind of
    // change the editor may make: a copy of the archive with its own
    // permission entries (none granting more than the editor holds) too.
    auto folder = rec<CreateFolderRec>();
    editor->submitRequest(
        editor->makeCreateFolderReqSP(mk(Sample::m(Sample::Footage)), QStringLiteral("Rushes"), folder));
    auto reserve = rec<CreateReservationRec>();
    editor->submitRequest(editor->makeCreateReservationReqSP(mk(Sample::m(Sample::Mayor)), QDateTime(), reserve));
    engine.DeliverAll();
    Zel_PropertyList comments;
    comments.append(Zel_Property(QStringLiteral("Comments"), QStringLiteral("guarded"), QString()));
    auto set = rec<SetPropertiesRec>();
    editor->submitRequest(editor->makeSetPropertiesReqSP(mk(Sample::m(Sample::Mayor)), comments, set));
    auto created = rec<CreatePropertyRec>();
    editor->submitRequest(editor->makeCreatePropertyReqSP(
        mk(Sample::m(Sample::Mayor)), Zel_Property(QStringLiteral("Rights"), QStringLiteral("cleared"), QString()),
        created));
    auto moved = rec<MoveNodeRec>();
    editor->submitRequest(
        editor->makeMoveNodeReqSP(mk(Sample::m("E-LOWERTHIRD")), mk(Sample::m(Sample::Footage)), moved));
    auto copied = rec<CopyRec>();
    editor->submitRequest(
        editor->makeCopyNodeReqSP(mk(Sample::m(Sample::Archive)), mk(Sample::m("B-EFFECTS")), copied));
    engine.DeliverAll();
    EXPECT_EQ("ok Rushes,finished", str(folder->log.join(QLatin1Char(','))));
    for (const Record* answer :
         std::initializer_list<const Record*>{reserve.get(), set.get(), created.get(), moved.get(), copied.get()})
        EXPECT_EQ("", str(answer->messages.join(QLatin1Char('\n'))));
    auto removed = rec<BoolRec>();
    editor->submitRequest(editor->makeDeleteNodeReqSP(mk(folder->nodes.value(0)->getMoniker()), removed));
    engine.DeliverAll();
    EXPECT_EQ("ok true,finished", str(removed->log.join(QLatin1Char(','))));
    // Each change landed: a row-level policy drops a change without a word.
    std::unique_ptr<ZelSql::Connection> direct = ZelSql::openPostgresqlConnection(database->url());
    const std::pair<const char*, const char*> landed[] = {
        {"SELECT count(*) FROM nodes WHERE name = 'Rushes'", "0"},
        {"SELECT reserved_by FROM nodes WHERE id = 'C-MAYOR'", "editor"},
        {"SELECT p.value FROM node_properties p JOIN nodes n ON n.nid = p.nid WHERE n.id = 'C-MAYOR'"
         " AND p.key = 'Comments'",
         "guarded"},
        {"SELECT count(*) FROM property_keys WHERE key = 'Rights'", "1"},
        {"SELECT p.name FROM nodes n JOIN nodes p ON p.nid = n.parent_nid WHERE n.id = 'E-LOWERTHIRD'", "Footage"},
        {"SELECT count(*) FROM node_permissions p JOIN nodes n ON n.nid = p.nid WHERE n.name = 'Archive'"
         " AND n.id <> 'B-ARCHIVE'",
         "2"},
    };
    for (const auto& row : landed)
        EXPECT_EQ(row.second, str(direct->value(QLatin1String(row.first)).toString())) << row.first;
}

TEST_F(PostgresqlGuardTest, ChangesOfNodesAUserMayNotReadAreNotHeard)
{
    Orv_Engine engine(2);
    const boost::shared_ptr<Zel_MemorySession> assistant = sessionAs(engine, QStringLiteral("assistant"));
    const boost::shared_ptr<Zel_MemorySession> admin = sessionAs(engine, QStringLiteral("admin"));
    ASSERT_TRUE(assistant && admin);
    EXPECT_EQ(QStringList{QStringLiteral("ok assistant")},
              login(engine, assistant, QStringLiteral("assistant"), QStringLiteral("assistant")));
    EXPECT_EQ(QStringList{QStringLiteral("ok admin")},
              login(engine, admin, QStringLiteral("admin"), QStringLiteral("admin")));
    // Listeners of every node: an empty moniker.
    FolderRec everything(QString(), assistant);

    // First into the archive, which the assistant may not read, then into
    // the footage: once the second is heard, the first would have been.
    auto hidden = rec<CreateFolderRec>();
    admin->submitRequest(admin->makeCreateFolderReqSP(mk(Sample::m(Sample::Archive)), QStringLiteral("Vault"), hidden));
    engine.DeliverAll();
    auto seen = rec<CreateFolderRec>();
    admin->submitRequest(admin->makeCreateFolderReqSP(mk(Sample::m(Sample::Footage)), QStringLiteral("Open"), seen));
    engine.DeliverAll();
    ASSERT_EQ(1, hidden->ok);
    ASSERT_EQ(1, seen->ok);
    const QString open = seen->nodes.value(0)->getMoniker();
    for (int i = 0; i < 500 && !everything.events().contains(QStringLiteral("added ") + open); ++i) {
        engine.DeliverAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ("added " + str(open), str(everything.events().join(QLatin1Char(','))));
}

TEST_F(PostgresqlGuardTest, UsersAddedAreLoginRolesAndRemovedOnesReadNothing)
{
    const QString name = QStringLiteral("zel_guard_tester_") + database->name();
    QString error;
    ASSERT_TRUE(owner->setUser(name, QStringLiteral("pw-1"), QStringLiteral("Tess Tester"), false, &error))
        << error.toStdString();
    {
        PgConn tester = connectAs(database->url(), name, QStringLiteral("pw-1"));
        // The root's entry for "*" lets every user read the tree but the archive.
        EXPECT_EQ(QStringList{QStringLiteral("Interview Mayor")},
                  exec(tester.get(), QStringLiteral("SELECT name FROM nodes WHERE id = 'C-MAYOR'")).rows);
        EXPECT_EQ(
            QStringList{QStringLiteral("Tess Tester|f")},
            exec(tester.get(), QStringLiteral("SELECT full_name, admin FROM users WHERE name = session_user")).rows);
        expectRefused(tester.get(), QStringLiteral("ALTER ROLE editor PASSWORD 'x'"));
    }
    // A password is the server's: no text of ours holds it.
    std::unique_ptr<ZelSql::Connection> direct = ZelSql::openPostgresqlConnection(database->url());
    EXPECT_EQ(0, StoreTest::count(*direct, QStringLiteral("SELECT count(*) FROM users WHERE password LIKE '%pw-1%'")));

    ASSERT_TRUE(owner->removeUser(name, &error)) << error.toStdString();
    EXPECT_FALSE(owner->removeUser(name, &error));
    EXPECT_EQ(str(database->urlText() + QStringLiteral(": has no user \"") + name + QLatin1Char('"')), str(error));
    {
        // The login role stays (it may belong to other stores); the tree is closed to it.
        PgConn tester = connectAs(database->url(), name, QStringLiteral("pw-1"));
        expectRefused(tester.get(), QStringLiteral("SELECT name FROM nodes"));
    }
    // sql: constant, the role name is made of the test's own database name.
    StoreTest::adminExec(QStringLiteral("DROP ROLE %1").arg(name));
}
