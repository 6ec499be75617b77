// Test support for the in-memory backend: callbacks that record what they
// receive, a folder listener that records its events, and a fixture with an
// engine, the sample tree and a logged-in session.
#ifndef ZEL_TESTS_BACKENDRECORDERS_H
#define ZEL_TESTS_BACKENDRECORDERS_H

// Every class of the library and of the in-memory backend (submitting a
// request needs its complete type).
#include "zel/ZelMemory.h"

#include "StoreUnderTest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

typedef boost::shared_ptr<QString> MonikerSP;
typedef boost::shared_ptr<Zel_Node> NodeSP;
typedef boost::shared_ptr<Zel_Error> ErrorSP;

// Wraps text in a newly allocated shared QString, the form in which the request factories and the
// folder listener take monikers; for example, mk(Sample::m(Sample::News)).
inline MonikerSP mk(const QString& text)
{
    return MonikerSP(new QString(text));
}

// What a callback received, in order: "ok <payload>", "fail <code>", "finished".
struct Record
{
    // Every answer in arrival order: successes as "ok <payload>", failures as "fail <code>", ends
    // as "finished". Tests compare it whole against okLog or failLog.
    QStringList log;
    // Codes of the failures in order, with -1 for a null error; index i lines up with messages[i]
    // for the failures that came through failedWith.
    QList<int> codes;
    QStringList messages;
    QList<NodeSP> nodes;
    // ok counts successes and ends counts finish calls, so a request that ended once has ends ==
    // 1.
    int ok = 0;
    int ends = 0;
    // Once any failure reports a privilege error, this stays true for the rest of the recorder's
    // life; it is never reset.
    bool privilege = false;

    // The payload follows "ok " even when it is empty, so a payload-less success logs exactly "ok
    // ".
    void succeeded(const QString& text)
    {
        ++ok;
        log << QStringLiteral("ok ") + text;
    }
    // The node is kept in nodes even when it is null; the log then shows "<null>" instead of a
    // name.
    void succeededNode(const NodeSP& node)
    {
        nodes << node;
        succeeded(node ? node->getName() : QStringLiteral("<null>"));
    }
    // A null error is logged as code -1 with an empty message, which keeps it apart from any real
    // code.
    void failedWith(const ErrorSP& error)
    {
        codes << (error ? error->getCode() : -1);
        messages << (error ? error->getMsg() : QString());
        privilege = privilege || (error && error->isPrivilegeError());
        log << QStringLiteral("fail %1").arg(error ? error->getCode() : -1);
    }
    void finish()
    {
        ++ends;
        log << QStringLiteral("finished");
    }
    // Successes plus entries in codes; finish calls are not counted. For example, two successes
    // and one failure give 3.
    int answers() const { return ok + codes.size(); }
};

// The log of a request that answered these payloads and then ended.
inline QStringList okLog(std::initializer_list<QString> payloads)
{
    // For example, okLog({"a", "b"}) gives {"ok a", "ok b", "finished"}, and an empty list gives
    // just {"finished"}.
    QStringList log;
    for (const QString& payload : payloads)
        log << QStringLiteral("ok ") + payload;
    return log << QStringLiteral("finished");
}

// The log of a request that failed with the code and then ended.
inline QStringList failLog(int code)
{
    // This matches what Record logs for one failure followed by one finish; failLog(5) is {"fail
    // 5", "finished"}.
    return QStringList{QStringLiteral("fail %1").arg(code), QStringLiteral("finished")};
}

// Shared body for recorders whose callback has failed(ErrorSP) and finished(); it routes both into
// Record, so these recorders log an end.
#define ZEL_TEST_FAILED_FINISHED        \
    void failed(ErrorSP error) override \
    {                                   \
        failedWith(error);              \
    }                                   \
    void finished() override            \
    {                                   \
        finish();                       \
    }

struct BoolRec : Zel_ResultBoolCB, Record
{
    // A boolean success is logged as "ok true" or "ok false".
    void succeeded(bool value) override { Record::succeeded(value ? QStringLiteral("true") : QStringLiteral("false")); }
    ZEL_TEST_FAILED_FINISHED
};
// Declares a recorder named by the first argument for the callback class given as the second, for
// callbacks whose success hands back one node; the node lands in nodes and its name in the log.
#define ZEL_TEST_NODE_REC(Name, Base)                                 \
    struct Name : Base, Record                                        \
    {                                                                 \
        void succeeded(NodeSP node) override { succeededNode(node); } \
        ZEL_TEST_FAILED_FINISHED                                      \
    };
ZEL_TEST_NODE_REC(ChildrenAtRec, Zel_ChildrenAtCB)
ZEL_TEST_NODE_REC(CreateFolderRec, Zel_CreateFolderCB)
ZEL_TEST_NODE_REC(CreateFolderUniqueRec, Zel_CreateFolderUniqueCB)
ZEL_TEST_NODE_REC(MobNodeRec, Zel_MobNodeCB)
ZEL_TEST_NODE_REC(MoveNodeRec, Zel_MoveNodeCB)
ZEL_TEST_NODE_REC(NodeRec, Zel_ResultCB)
ZEL_TEST_NODE_REC(NodeCBRec, Zel_NodeCB)
ZEL_TEST_NODE_REC(QueryRec, Zel_QueryCB)
ZEL_TEST_NODE_REC(RefreshNodeRec, Zel_RefreshNodeCB)
ZEL_TEST_NODE_REC(RenameNodeRec, Zel_RenameNodeCB)
ZEL_TEST_NODE_REC(RenameUniqueRec, Zel_RenameUniqueCB)
ZEL_TEST_NODE_REC(SetPropertiesRec, Zel_SetPropertiesCB)

ZEL_TEST_NODE_REC(ChildrenAtMonikerRec, Zel_ChildrenAtMonikerCB)
struct RootNodeRec : Zel_RootNodeCB, Record
{
    // RootNodeRec, LoginRec and StartupRec override no finished(), so their ends stays 0 and their
    // log never holds "finished".
    void succeeded(NodeSP node) override { succeededNode(node); }
    void failed(ErrorSP error) override { failedWith(error); }
};
struct LoginRec : Zel_LoginCB, Record
{
    // Logged as "ok USER", which is exactly what logIn returns and newSession expects.
    void succeeded(QString user) override { Record::succeeded(user); }
    void failed(ErrorSP error) override { failedWith(error); }
};
// For callbacks whose success carries no value; each success is logged as "ok " with an empty
// payload.
#define ZEL_TEST_VOID_REC(Name, Base)                               \
    struct Name : Base, Record                                      \
    {                                                               \
        void succeeded() override { Record::succeeded(QString()); } \
        ZEL_TEST_FAILED_FINISHED                                    \
    };
ZEL_TEST_VOID_REC(CreateReservationRec, Zel_CreateReservationCB)
ZEL_TEST_VOID_REC(RemoveReservationRec, Zel_RemoveReservationCB)
ZEL_TEST_VOID_REC(SaveSettingsRec, Zel_SaveSettingsCB)
ZEL_TEST_VOID_REC(SetApplicationSettingsRec, Zel_SetApplicationSettingsCB)
ZEL_TEST_VOID_REC(SetUserSettingsRec, Zel_SetUserSettingsCB)
ZEL_TEST_VOID_REC(CheckinUpdateRec, Zel_CheckinUpdateCB)
struct StartupRec : Zel_StartupCB, Record
{
    void succeeded() override { Record::succeeded(QString()); }
    void failed(ErrorSP error) override { failedWith(error); }
};
// For callbacks whose success carries one string; the string is logged unchanged as the payload.
#define ZEL_TEST_TEXT_REC(Name, Base)                                      \
    struct Name : Base, Record                                             \
    {                                                                      \
        void succeeded(QString text) override { Record::succeeded(text); } \
        ZEL_TEST_FAILED_FINISHED                                           \
    };
ZEL_TEST_TEXT_REC(AppSettingsRec, Zel_GetApplicationSettingsCB)
ZEL_TEST_TEXT_REC(GetSettingsRec, Zel_GetSettingsCB)
ZEL_TEST_TEXT_REC(SettingsRec, Zel_SettingsCB)
struct UserSettingsRec : Zel_GetUserSettingsCB, Record
{
    void succeeded(UserSettingsType type, QString text) override
    {
        // The type is logged as its integer value, then a space and the text; for example, type 2
        // with text "x" gives "ok 2 x".
        Record::succeeded(QString::number(static_cast<int>(type)) + QLatin1Char(' ') + text);
    }
    ZEL_TEST_FAILED_FINISHED
};
struct ReservationsRec : Zel_GetReservationsCB, Record
{
    void succeeded(QString user, QDateTime until) override
    {
        // An invalid until is logged as "-", so "ok editor -" means no end time was given; a valid
        // one is written in ISO 8601 form.
        Record::succeeded(user + QLatin1Char(' ')
                          + (until.isValid() ? until.toString(Qt::ISODate) : QStringLiteral("-")));
    }
    ZEL_TEST_FAILED_FINISHED
};
#define ZEL_TEST_DIR_REC(Name, Base)                                                                   \
    struct Name : Base, Record                                                                         \
    {                                                                                                  \
        void succeeded(boost::shared_ptr<Zel_Directory> dir) override                                  \
        {                                                                                              \
            Record::succeeded(dir ? dir->toZelString(QStringLiteral("/")) : QStringLiteral("<null>")); \
        }                                                                                              \
        ZEL_TEST_FAILED_FINISHED                                                                       \
    };
ZEL_TEST_DIR_REC(DirRec, Zel_DirCB)
ZEL_TEST_DIR_REC(AssociationsRec, Zel_AssociationsCB)
struct MonikerRec : Zel_MonikerCB, Record
{
    // A null moniker is logged as "<null>"; otherwise its text becomes the payload.
    void succeeded(MonikerSP moniker) override { Record::succeeded(moniker ? *moniker : QStringLiteral("<null>")); }
    ZEL_TEST_FAILED_FINISHED
};
struct ChildrenRec : Zel_ChildrenCB, Record
{
    void succeeded(NodeSP node, bool flag) override
    {
        nodes << node;
        // Logs the node's name followed by " +" when the flag is set and " -" when it is not, and
        // keeps the node in nodes.
        Record::succeeded(node->getName() + (flag ? QStringLiteral(" +") : QStringLiteral(" -")));
    }
    void succeeded(NodeSP first, NodeSP second) override
    {
        // The two-node form logs "first/second" and keeps neither node in nodes.
        Record::succeeded(first->getName() + QLatin1Char('/') + second->getName());
    }
    // The failed node is ignored; only the error is recorded.
    void failed(NodeSP, ErrorSP error) override { failedWith(error); }
    void finished() override { finish(); }
};
struct CopyRec : Zel_CopyNodeCB, Record
{
    // A flat list of pairs: each progress call appends copied and then total, so two calls leave
    // four entries.
    QList<unsigned long> progressCalls;
    void succeeded(NodeSP source, NodeSP copy) override
    {
        // Only the copy is kept in nodes, and the log shows "source -> copy".
        nodes << copy;
        Record::succeeded(source->getName() + QStringLiteral(" -> ") + copy->getName());
    }
    void progress(unsigned long copied, unsigned long total) override { progressCalls << copied << total; }
    ZEL_TEST_FAILED_FINISHED
};
struct PropertiesRec : Zel_PropertyListCB, Record
{
    Zel_PropertyList last;
    void succeeded(Zel_PropertyList properties) override
    {
        // The last property list received is kept for inspection, and the payload is only its
        // size.
        last = properties;
        Record::succeeded(QString::number(properties.size()));
    }
    ZEL_TEST_FAILED_FINISHED
};
struct ConditionalRec : Zel_ConditionalSetPropertiesCB, Record
{
    Zel_PropertyList current;
    void succeeded(NodeSP node) override { succeededNode(node); }
    // A failed condition only adds "conditionFailed" to the log and keeps the current values; it
    // touches neither ok nor codes, so answers() does not count it.
    void conditionFailed(NodeSP, Zel_PropertyList values) override
    {
        current = values;
        log << QStringLiteral("conditionFailed");
    }
    ZEL_TEST_FAILED_FINISHED
};
struct CreatePropertyRec : Zel_CreatePropertyCB, Record
{
    // The key info is rendered by its own toZelString as the payload.
    void succeeded(Zel_PropertyKeyInfo info) override { Record::succeeded(info.toZelString()); }
    ZEL_TEST_FAILED_FINISHED
};
struct ResolutionsRec : Zel_MediaResolutionsCB, Record
{
    void succeeded(Zel_PropertyKeyInfoList list) override { Record::succeeded(list.toZelString()); }
    ZEL_TEST_FAILED_FINISHED
};
struct NodeResolutionsRec : Zel_NodeResolutionsCB, Record
{
    void succeeded(boost::shared_ptr<Zel_MobID> mob, MonikerSP text) override
    {
        // Logged as the mob ID's text, a space, then the moniker text.
        Record::succeeded(mob->toZelString() + QLatin1Char(' ') + *text);
    }
    ZEL_TEST_FAILED_FINISHED
};
struct PermissionsRec : Zel_NodePermissionsCB, Record
{
    void succeeded(boost::shared_ptr<Zel_NodePermissions> p) override { Record::succeeded(p->toZelString()); }
    ZEL_TEST_FAILED_FINISHED
};
// Recorder for callbacks that return a list of frame locators; the list is kept in last and the
// payload is the IDs joined by commas, so an empty list logs "ok ".
#define ZEL_TEST_MARKER_REC(Name, Base)                       \
    struct Name : Base, Record                                \
    {                                                         \
        QList<Zel_FrameLocator> last;                         \
        void succeeded(QList<Zel_FrameLocator> list) override \
        {                                                     \
            last = list;                                      \
            QStringList ids;                                  \
            for (const Zel_FrameLocator& l : list)            \
                ids << l.getID();                             \
            Record::succeeded(ids.join(QLatin1Char(',')));    \
        }                                                     \
        ZEL_TEST_FAILED_FINISHED                              \
    };
ZEL_TEST_MARKER_REC(LocatorsRec, Zel_FrameLocatorListCB)
ZEL_TEST_MARKER_REC(RestrictionsRec, Zel_FrameRestrictionListCB)

struct AnalyzeRec : Zel_AnalyzeCB, Record
{
    QList<boost::shared_ptr<Zel_MobDesc>> descs;
    void succeeded(boost::shared_ptr<Zel_MobDesc> desc) override
    {
        // Every description is kept in descs, and its mob ID is the payload.
        descs << desc;
        Record::succeeded(desc->getMobID());
    }
    ZEL_TEST_FAILED_FINISHED
};
struct CheckinRec : Zel_CheckinCB, Record
{
    void succeeded(boost::shared_ptr<Zel_MobDesc>, NodeSP node, MonikerSP text) override
    {
        // The node is kept in nodes, the text becomes the payload, and the description is ignored.
        nodes << node;
        Record::succeeded(*text);
    }
    // The description passed with a failure is dropped; only the error is recorded.
    void failed(boost::shared_ptr<Zel_MobDesc>, ErrorSP error) override { failedWith(error); }
    void finished() override { finish(); }
};
// Recorder for callbacks that return a mob and its bytes; the bytes of the latest success replace
// last, and the mob ID's text is the payload.
#define ZEL_TEST_BINARY_REC(Name, Base)                                            \
    struct Name : Base, Record                                                     \
    {                                                                              \
        QByteArray last;                                                           \
        void succeeded(boost::shared_ptr<Zel_MobID> mob, QByteArray data) override \
        {                                                                          \
            last = data;                                                           \
            Record::succeeded(mob->toZelString());                                 \
        }                                                                          \
        ZEL_TEST_FAILED_FINISHED                                                   \
    };
ZEL_TEST_BINARY_REC(MobBinaryRec, Zel_MobBinaryCB)
ZEL_TEST_BINARY_REC(MobBinaryDnDRec, Zel_MobBinaryDnDCB)
ZEL_TEST_BINARY_REC(HeadframeRec, Zel_MobHeadframeCB)
struct DependencyRec : Zel_DependencyCB, Record
{
    // Size of the dependency list from the most recent success only.
    int dependencies = 0;
    void succeeded(NodeSP node, Zel_DependencySPList list) override
    {
        dependencies = list.size();
        succeededNode(node);
    }
    ZEL_TEST_FAILED_FINISHED
};
struct DeleteRec : Zel_DeleteCB, Record
{
    // DeleteRec's partial and total results append their own lines to the log and bypass
    // Record::succeeded, so ok stays 0 for a delete.
    void remoteAssetDeleteSuccessTotalResult(long count) override { log << QStringLiteral("assets %1").arg(count); }
    void remoteMetadataDeleteSuccessTotalResult(long count) override { log << QStringLiteral("records %1").arg(count); }
    void remoteMetadataDeleteErrorPartialResult(boost::shared_ptr<Zel_MobID> mob, ErrorSP) override
    {
        log << QStringLiteral("metadata error ") + mob->toZelString();
    }
    void remoteMediaDeleteSuccessPartialResult(boost::shared_ptr<Zel_MobID> mob) override
    {
        log << QStringLiteral("remote media ") + mob->toZelString();
    }
    void remoteMediaDeleteErrorPartialResult(MonikerSP mob, MonikerSP, MonikerSP, MonikerSP, MonikerSP,
                                             ErrorSP error) override
    {
        // The code is added to codes without a "fail" line, so answers() counts it while the log
        // reads "remote media error <moniker>".
        codes << error->getCode();
        log << QStringLiteral("remote media error ") + *mob;
    }
    void localDeleteMediaSuccessPartialResult(boost::shared_ptr<Zel_MobID> mob) override
    {
        log << QStringLiteral("local media ") + mob->toZelString();
    }
    void localDeleteMediaErrorPartialResult(MonikerSP, MonikerSP, MonikerSP, MonikerSP, ErrorSP error) override
    {
        // A local media error adds only a code; nothing is written to the log.
        codes << error->getCode();
    }
    void localDeleteMobNotFoundErrorPartialResult(boost::shared_ptr<Zel_MobID> mob, ErrorSP) override
    {
        log << QStringLiteral("local not found ") + mob->toZelString();
    }
    // Only a whole-request error goes through failedWith and so appears as "fail <code>".
    void errorResult(ErrorSP error) override { failedWith(error); }
    void finished() override { finish(); }
};
// Not a Record: it keeps only a log of connection changes, with no counts or codes.
struct StatusRec : Zel_StatusNotificationCB
{
    QStringList log;
    void connected() override { log << QStringLiteral("connected"); }
    void disconnected() override { log << QStringLiteral("disconnected"); }
};

// A folder listener that records "added <child>", "removed <child>", "updated <child>".
class FolderRec : public Zel_IEventListenerFolder
{
public:
    // The moniker text is wrapped with mk, and the session is passed on to the base listener.
    FolderRec(const QString& moniker, boost::shared_ptr<Zel_Session> session)
        : Zel_IEventListenerFolder(mk(moniker), 7, session)
    {
    }
    // Unregisters when destroyed, so the listener is no longer registered once the object is gone.
    ~FolderRec() override { unregisterEventListener(); }
    // Only the child moniker is recorded; the folder argument is ignored by all three handlers.
    void childAdded(MonikerSP, MonikerSP child) override { add(QStringLiteral("added ") + *child); }
    void childRemoved(MonikerSP, MonikerSP child) override { add(QStringLiteral("removed ") + *child); }
    void childUpdated(MonikerSP, MonikerSP child) override { add(QStringLiteral("updated ") + *child); }
    QStringList events() const
    {
        // Returns a copy taken under the mutex, so the caller's list does not change as add
        // appends more events.
        std::lock_guard<std::mutex> lock(mMutex);
        return mEvents;
    }

private:
    void add(const QString& text)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents << text;
    }
    // Declared mutable so that the const events() can lock it.
    mutable std::mutex mMutex;
    QStringList mEvents;
};

// Callbacks are handed to requests as boost::shared_ptr, so every recorder is made through this
// helper; ZEL_ASK uses it.
template <class T>
boost::shared_ptr<T> rec()
{
    return boost::shared_ptr<T>(new T);
}

// Monikers of the sample tree.
namespace Sample {
inline QString m(const char* id)
{
    return QStringLiteral("zel-mem://") + QLatin1String(id);
}
// Entry IDs of the sample tree; pass them through m to get their monikers.
const char* const Root = "ROOT";
const char* const News = "P-NEWS";
const char* const Footage = "B-FOOTAGE";
const char* const Sequences = "B-SEQUENCES";
const char* const Archive = "B-ARCHIVE";
const char* const Mayor = "C-MAYOR";
const char* const CityHall = "C-CITYHALL";
const char* const Bulletin = "Q-BULLETIN";
const char* const Highlights = "B-HIGHLIGHTS";
const char* const MayorMob = "060a2b340101010101010f00.13000000.0001";
} // namespace Sample

// How a login as user with password goes in a new session on source (a tree
// or an opened store): {"ok USER"}, or {"fail CODE", "MESSAGE"}.
template <class Source>
QStringList loginOutcome(const boost::shared_ptr<Source>& source, const QString& user, const QString& password)
{
    // Uses its own engine and session, so the outcome does not depend on any fixture state, and
    // every answer is delivered before the log is read.
    Orv_Engine engine(1);
    const boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(source, &engine));
    auto login = rec<LoginRec>();
    // No credentials object is given; only the user and password are sent.
    session->submitRequest(session->makeLoginReqSP(user, password, boost::shared_ptr<Zel_LoginCredentials>(), login));
    engine.DeliverAll();
    // Success gives {"ok USER"} because messages is empty; a failure gives "fail CODE" followed by
    // the message. No "finished" appears, since LoginRec has none.
    return login->log + login->messages;
}

// Logs the session in as user, whose password is the user's name, and
// delivers every answer; the login's log ({"ok USER"} when it worked).
inline QStringList logIn(Orv_Engine& engine, const boost::shared_ptr<Zel_MemorySession>& session, const QString& user)
{
    auto login = rec<LoginRec>();
    // The password is the user name itself. If the submit is refused, EXPECT_TRUE records the
    // failure and the returned log is empty.
    EXPECT_TRUE(session->submitRequest(session->makeLoginReqSP(user, user, {}, login)));
    engine.DeliverAll();
    return login->log;
}

// The one answer to a refused login (an unknown user or a wrong password).
inline QStringList loginRefused()
{
    // The message text must match the backend's wording exactly, because tests compare it with
    // what loginOutcome returns.
    return QStringList{QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::LoginFailed),
                       QStringLiteral("Login failed: unknown user or wrong password.")};
}

// The sample's users (its demo passwords are the user names) and, for tests
// that search written files, a password for each that no other text of the
// sample contains.
inline QStringList sampleUsers()
{
    // This order also fixes the order of passwords in markedPasswordsIn's result.
    return QStringList{QStringLiteral("admin"), QStringLiteral("editor"), QStringLiteral("producer"),
                       QStringLiteral("assistant")};
}
inline QString markedPassword(const QString& user)
{
    // For example, markedPassword("editor") is "Zq7-editor-pass".
    return QStringLiteral("Zq7-") + user + QStringLiteral("-pass");
}

// The sample tree's JSON text with every user's password replaced by
// markedPassword(user).
inline QByteArray sampleWithMarkedPasswords()
{
    QByteArray json = Zel_MemoryTree::sampleJson();
    for (const QString& user : sampleUsers()) {
        // The pattern is the exact bytes, including the space after the colon. Expecting exactly
        // one match fails the test if the sample's formatting changes or an entry repeats, and it
        // ensures that replace rewrites exactly one entry per user.
        const QByteArray demo = "\"password\": \"" + user.toUtf8() + '"';
        EXPECT_EQ(1, json.count(demo)) << demo.constData();
        json.replace(demo, "\"password\": \"" + markedPassword(user).toUtf8() + '"');
    }
    return json;
}

// The marked passwords found in bytes, in UTF-8 or UTF-16 (either byte order),
// separated by spaces; empty when there is none.
inline std::string markedPasswordsIn(const QByteArray& bytes)
{
    QStringList found;
    for (const QString& user : sampleUsers()) {
        const QString password = markedPassword(user);
        QByteArray utf16le;
        QByteArray utf16be;
        for (const QChar c : password) {
            // Builds both UTF-16 byte orders by hand by splitting each character into its low and
            // high byte; 'Z' (0x5A) gives 5A 00 little-endian and 00 5A big-endian.
            utf16le.append(static_cast<char>(c.unicode() & 0xff)).append(static_cast<char>(c.unicode() >> 8));
            utf16be.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xff));
        }
        // A password is listed once even if it occurs in several encodings.
        if (bytes.contains(password.toUtf8()) || bytes.contains(utf16le) || bytes.contains(utf16be))
            found << password;
    }
    // For example, "Zq7-admin-pass Zq7-editor-pass"; it is returned as std::string so gtest can
    // print it in a failure message.
    return found.join(QLatin1Char(' ')).toStdString();
}

// An engine, a store of the kind under test holding the sample tree, and one
// session on it, logged in as the given user.
class BackendFixture : public ::testing::TestWithParam<StoreKind>
{
protected:
    void SetUp() override
    {
        // Skips the test when the parameter's store kind cannot be used here.
        SKIP_UNAVAILABLE_STORE(GetParam());
        // Each test gets a fresh store holding the sample tree. ASSERT_TRUE ends SetUp on a failed
        // load, so newSession never runs on a null store.
        store = load(Zel_MemoryTree::sampleJson());
        ASSERT_TRUE(store);
        // The default session is logged in as "editor".
        session = newSession();
    }
    void TearDown() override
    {
        // Pending answers are delivered while the session still exists, before it is released.
        engine.DeliverAll();
        session.reset();
    }

    // A fresh store of the kind under test holding the tree of the JSON text.
    std::unique_ptr<StoreUnderTest> load(const QByteArray& json)
    {
        QString error;
        // On failure, the store's error text is printed with the failed expectation.
        std::unique_ptr<StoreUnderTest> loaded = GetParam().load(json, &error);
        EXPECT_TRUE(loaded) << error.toStdString();
        return loaded;
    }

    // An empty user gives a session that is not logged in; any other user must log in
    // successfully, or the test records a failure.
    boost::shared_ptr<Zel_MemorySession> newSession(const QString& user = QStringLiteral("editor"))
    {
        boost::shared_ptr<Zel_MemorySession> s = store->newSession(&engine, QStringLiteral("zel-demo"));
        if (!user.isEmpty()) {
            EXPECT_EQ(QStringList{QStringLiteral("ok ") + user}, logIn(engine, s, user));
        }
        return s;
    }

    // Submits the request through the session and delivers every answer.
    template <class Req>
    void run(const boost::shared_ptr<Req>& request, const boost::shared_ptr<Zel_MemorySession>& through = {})
    {
        ASSERT_TRUE(request);
        // An empty through means the fixture's session is used. ASSERT_TRUE returns from run
        // early, so nothing is delivered after a null request or a refused submit.
        ASSERT_TRUE((through ? through : session)->submitRequest(request));
        engine.DeliverAll();
    }

    // Declared before store and session, so it is destroyed after both, since members are
    // destroyed in reverse order.
    Orv_Engine engine{2};
    std::unique_ptr<StoreUnderTest> store;
    boost::shared_ptr<Zel_MemorySession> session;
};

// In a BackendFixture test: declares the recorder var of type Rec and runs the
// request that session->call makes for it (call names var as its callback);
// ZEL_REFUSED also expects its one failure, with the code, and then its end.
// NOLINTBEGIN(bugprone-macro-parentheses): var is the name being declared
#define ZEL_ASK(Rec, var, call) \
    auto var = rec<Rec>();      \
    run(session->call)
// The braces give var its own scope, so one test can use ZEL_REFUSED several times with the same
// name. The expected log is exactly one failure with the code, then the end.
#define ZEL_REFUSED(code, Rec, var, call)                         \
    {                                                             \
        ZEL_ASK(Rec, var, call);                                  \
        EXPECT_EQ(failLog(Zel_MemoryErrorCodes::code), var->log); \
    }
// NOLINTEND(bugprone-macro-parentheses)

#endif
