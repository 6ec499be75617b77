// The example of docs/writing-a-backend.md: the smallest complete backend.
//
// Its server is a root folder held in memory. It answers three operations
// (GetNode, Children and CreateNodeUnique) and answers every other factory
// with an empty request, as a backend does for what it does not support. It
// shows the four things every backend does: concrete nodes, concrete
// requests that fill the library's results, a concrete session, and change
// and connection reports through the listeners the library provides. main()
// then uses it the way an application would.
#include "Orv_Engine.h"
#include "Orv_ResultQ.h"
#include "Zel_ChildrenCB.h"
#include "Zel_ChildrenRes.h"
#include "Zel_ConnectionListener.h"
#include "Zel_CreateNodeUniqueRes.h"
#include "Zel_Error.h"
#include "Zel_GetNodeRes.h"
#include "Zel_IEventListenerFolder.h"
#include "Zel_Node.h"
#include "Zel_NodeListener.h"
#include "Zel_ResolutionIDList.h"
#include "Zel_ResultCB.h"
#include "Zel_Session.h"
#include "Zel_StatusNotificationCB.h"
#include "zel_request_headers.h"

#include <QDateTime>
#include <QTextStream>
#include <boost/make_shared.hpp>

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// --- The server's data ----------------------------------------------------

struct Record
{
    QString moniker;
    QString name;
    QString mimeType;
    QString parent; // the parent's moniker; empty for the root
};

// The tree the requests work on, from the engine's worker threads: every
// access takes its mutex.
class Tree
{
public:
    Tree() { mRecords["guide://root"] = Record{"guide://root", "Root", "workspace", QString()}; }

    bool find(const QString& moniker, Record& record)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mRecords.find(moniker);
        if (it == mRecords.end())
            return false;
        record = it->second;
        return true;
    }
    std::vector<Record> children(const QString& parent)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<Record> list;
        for (const auto& entry : mRecords) {
            if (entry.second.parent == parent)
                list.push_back(entry.second);
        }
        return list;
    }
    Record add(const QString& parent, const QString& name, const QString& mimeType)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        Record record{QStringLiteral("guide://%1").arg(++mSerial), name, mimeType, parent};
        mRecords[record.moniker] = record;
        return record;
    }

private:
    std::mutex mMutex;
    std::map<QString, Record> mRecords;
    int mSerial = 0;
};

// --- Nodes: the library's Zel_Node with the server's data ------------------

// A snapshot of a record: the library's base keeps the identity (moniker,
// node ID, parent), the backend answers the server's data.
class GuideNode : public Zel_Node
{
public:
    explicit GuideNode(const Record& record)
        : Zel_Node(record.moniker)
        , mRecord(record)
    {
        setMoniker(record.moniker);
        setParentNodeID(record.parent);
        setValid(true);
    }
    QString getName() override { return mRecord.name; }
    QString getMimeType() override { return mRecord.mimeType; }

private:
    const Record mRecord;
};

boost::shared_ptr<Zel_Error> noSuchNode(const QString& moniker)
{
    return boost::make_shared<Zel_Error>(1, QStringLiteral("No node is named %1.").arg(moniker));
}

// --- Requests: each does its work in doProcess and fills a result ---------

class GuideGetNodeReq : public Zel_GetNodeReq
{
public:
    GuideGetNodeReq(boost::shared_ptr<Zel_ResultCB> callback, boost::shared_ptr<Tree> tree, QString moniker)
        : Zel_GetNodeReq(callback)
        , mCallback(std::move(callback))
        , mTree(std::move(tree))
        , mMoniker(std::move(moniker))
    {
    }

    // Runs on an engine worker. The result, filled in answer order, is
    // pushed onto the result queue by the library when this returns.
    bool doProcess(boost::shared_ptr<Orv_Result>& result) override
    {
        const auto answers = boost::make_shared<Zel_GetNodeRes>(mCallback, true);
        Record record;
        if (mTree->find(mMoniker, record))
            answers->setResult(boost::make_shared<GuideNode>(record), boost::shared_ptr<Zel_Error>());
        else
            answers->setResult(boost::shared_ptr<Zel_Node>(), noSuchNode(mMoniker));
        result = answers;
        return true;
    }

private:
    boost::shared_ptr<Zel_ResultCB> mCallback;
    boost::shared_ptr<Tree> mTree;
    QString mMoniker;
};

class GuideChildrenReq : public Zel_ChildrenReq
{
public:
    GuideChildrenReq(boost::shared_ptr<Zel_ChildrenCB> callback, boost::shared_ptr<Tree> tree, QString parent)
        : Zel_ChildrenReq(callback)
        , mCallback(std::move(callback))
        , mTree(std::move(tree))
        , mParent(std::move(parent))
    {
    }

    bool doProcess(boost::shared_ptr<Orv_Result>& result) override
    {
        const auto answers = boost::make_shared<Zel_ChildrenRes>(mCallback, true);
        Record parent;
        if (!mTree->find(mParent, parent)) {
            answers->setResult(boost::shared_ptr<Zel_Node>(), false, false, noSuchNode(mParent));
        } else {
            for (const Record& child : mTree->children(mParent)) {
                const bool hasChildren = !mTree->children(child.moniker).empty();
                answers->setResult(boost::make_shared<GuideNode>(child), false, hasChildren,
                                   boost::shared_ptr<Zel_Error>());
            }
        }
        result = answers;
        return true;
    }

private:
    boost::shared_ptr<Zel_ChildrenCB> mCallback;
    boost::shared_ptr<Tree> mTree;
    QString mParent;
};

// A change: made in the tree, answered, and reported to the node listener,
// which turns it into an event for the folder listeners that want it.
class GuideCreateNodeReq : public Zel_CreateNodeUniqueReq
{
public:
    GuideCreateNodeReq(boost::shared_ptr<Zel_ResultCB> callback, boost::shared_ptr<Tree> tree,
                       Zel_NodeListener listener, QString parent, QString name, QString mimeType)
        : Zel_CreateNodeUniqueReq(callback)
        , mCallback(std::move(callback))
        , mTree(std::move(tree))
        , mListener(listener)
        , mParent(std::move(parent))
        , mName(std::move(name))
        , mMimeType(std::move(mimeType))
    {
    }

    bool doProcess(boost::shared_ptr<Orv_Result>& result) override
    {
        const auto answers = boost::make_shared<Zel_CreateNodeUniqueRes>(mCallback, true);
        Record parent;
        if (!mTree->find(mParent, parent)) {
            answers->setResult(boost::shared_ptr<Zel_Node>(), noSuchNode(mParent));
        } else {
            const Record record = mTree->add(mParent, mName, mMimeType);
            answers->setResult(boost::make_shared<GuideNode>(record), boost::shared_ptr<Zel_Error>());
            mListener.NodeAdded(boost::make_shared<QString>(mParent), boost::make_shared<QString>(record.moniker));
        }
        result = answers;
        return true;
    }

private:
    boost::shared_ptr<Zel_ResultCB> mCallback;
    boost::shared_ptr<Tree> mTree;
    Zel_NodeListener mListener;
    QString mParent;
    QString mName;
    QString mMimeType;
};

// --- The session ------------------------------------------------------------

// Makes the request of one factory from the session and the factory's
// arguments (a tuple of references, in the order of the catalogue).
// Operations this backend does not do answer an empty request, and
// supportsRequest() says false for them.
template <class Req>
struct Factory
{
    template <class Session, class Callback, class Args>
    static boost::shared_ptr<Req> make(Session&, const Callback&, const Args&)
    {
        return boost::shared_ptr<Req>();
    }
};

QString textOf(const boost::shared_ptr<QString>& moniker)
{
    return moniker ? *moniker : QString();
}

template <>
struct Factory<Zel_GetNodeReq>
{
    template <class Session, class Args>
    static boost::shared_ptr<Zel_GetNodeReq> make(Session& session, const boost::shared_ptr<Zel_ResultCB>& callback,
                                                  const Args& args)
    {
        return boost::make_shared<GuideGetNodeReq>(callback, session.tree(), textOf(std::get<0>(args)));
    }
};

template <>
struct Factory<Zel_ChildrenReq>
{
    template <class Session, class Args>
    static boost::shared_ptr<Zel_ChildrenReq> make(Session& session, const boost::shared_ptr<Zel_ChildrenCB>& callback,
                                                   const Args& args)
    {
        return boost::make_shared<GuideChildrenReq>(callback, session.tree(), textOf(std::get<0>(args)));
    }
};

template <>
struct Factory<Zel_CreateNodeUniqueReq>
{
    // Arguments: parent, name, properties (the mime type among them).
    template <class Session, class Args>
    static boost::shared_ptr<Zel_CreateNodeUniqueReq>
    make(Session& session, const boost::shared_ptr<Zel_ResultCB>& callback, const Args& args)
    {
        QString mimeType = std::get<2>(args).findByKey(QStringLiteral("Mime Type")).value();
        if (mimeType.isEmpty())
            mimeType = QStringLiteral("folder");
        return boost::make_shared<GuideCreateNodeReq>(callback, session.tree(), session.nodeListener(),
                                                      textOf(std::get<0>(args)), std::get<1>(args), mimeType);
    }
};

class GuideSession : public Zel_Session
{
public:
    explicit GuideSession(Orv_Engine& engine)
        : Zel_Session(Zel_ResolutionIDList())
        , mEngine(engine.getHandle())
        , mResultQ(engine.getResultQ())
        , mTree(boost::make_shared<Tree>())
    {
    }

    QString getServerName() const override { return QStringLiteral("guide"); }
    QString getServerVersion() const override { return QStringLiteral("1"); }
    QString getWorkgroupName() const override { return QStringLiteral("guide"); }
    QString getUserName() const override { return QStringLiteral("guest"); }
    QString getApplicationName() const override { return QStringLiteral("guide"); }
    QString getSessionID() const override { return QStringLiteral("1"); }
    bool isLoggedIn() const override { return true; }
    QDateTime getLoginTime() const override { return mStarted; }
    void logout() override { }
    MonikerSP getRootMonikerSP() const override { return boost::make_shared<QString>(QStringLiteral("guide://root")); }
    MonikerSP getHomeMonikerSP() const override { return getRootMonikerSP(); }
    QString getPathSeparator() const override { return QStringLiteral("/"); }
    bool isValidMoniker(const QString& moniker) const override { return moniker.startsWith(QLatin1String("guide://")); }
    boost::shared_ptr<Orv_ResultQ> getResultQSP() const override { return mResultQ; }
    bool submitRequest(boost::shared_ptr<Orv_Request> request) override { return request && mEngine->Submit(request); }
    void cancelAllRequests() override { }
    bool supportsRequest(const QString& name) const override
    {
        return name == QLatin1String("Zel_GetNodeReq") || name == QLatin1String("Zel_ChildrenReq")
            || name == QLatin1String("Zel_CreateNodeUniqueReq");
    }
    QDateTime getServerTime() const override { return QDateTime::currentDateTimeUtc(); }
    bool isReadOnly() const override { return false; }
    int getMaxNameLength() const override { return 255; }

    // The connection's news go through a connection listener, which queues
    // them for the application's status callback.
    void setStatusNotificationCB(boost::shared_ptr<Zel_StatusNotificationCB> callback) override { mStatus = callback; }
    boost::shared_ptr<Zel_StatusNotificationCB> getStatusNotificationCBSP() const override { return mStatus; }
    void reportConnection(bool up)
    {
        setConnectedStatus(up);
        Zel_ConnectionListener listener(mStatus, mResultQ);
        if (up)
            listener.ConnectionReconnected();
        else
            listener.ConnectionWillReconnect();
    }

    void close() override { }

    // One factory per operation of the catalogue.
#define ZEL_REQUEST(Stem, Base, Name, Params, ArgNames)                                         \
    boost::shared_ptr<Zel_##Stem##Req> make##Stem##ReqSP Params override                        \
    {                                                                                           \
        return Factory<Zel_##Stem##Req>::make(*this, callback, std::forward_as_tuple ArgNames); \
    }
#include "zel_requests.def"
#undef ZEL_REQUEST

    boost::shared_ptr<Tree> tree() const
    {
        return mTree;
    }
    // Change reports reach the folder listeners registered with this session.
    Zel_NodeListener nodeListener()
    {
        return Zel_NodeListener(getEventCBSP(), mResultQ);
    }

private:
    boost::shared_ptr<Orv_EngineHandle> mEngine;
    boost::shared_ptr<Orv_ResultQ> mResultQ;
    boost::shared_ptr<Tree> mTree;
    boost::shared_ptr<Zel_StatusNotificationCB> mStatus;
    QDateTime mStarted = QDateTime::currentDateTimeUtc();
};

// --- An application of this backend -----------------------------------------

class PrintNodes : public Zel_ResultCB
{
public:
    void succeeded(boost::shared_ptr<Zel_Node> node) override { out() << "node: " << node->getName() << "\n"; }
    void failed(boost::shared_ptr<Zel_Error> error) override { out() << "failed: " << error->getMsg() << "\n"; }
    void finished() override { }
};

class PrintChildren : public Zel_ChildrenCB
{
public:
    void succeeded(boost::shared_ptr<Zel_Node> node, bool) override
    {
        out() << "child: " << node->getName() << " (" << node->getMimeType() << ")\n";
    }
    void succeeded(boost::shared_ptr<Zel_Node>, boost::shared_ptr<Zel_Node>) override { }
    void failed(boost::shared_ptr<Zel_Node>, boost::shared_ptr<Zel_Error> error) override
    {
        out() << "failed: " << error->getMsg() << "\n";
    }
    void finished() override { out() << "end of children\n"; }
};

class RootWatch : public Zel_IEventListenerFolder
{
public:
    RootWatch(boost::shared_ptr<QString> folder, boost::shared_ptr<Zel_Session> session)
        : Zel_IEventListenerFolder(folder, 1, session)
    {
    }
    void childAdded(boost::shared_ptr<QString> parent, boost::shared_ptr<QString> child) override
    {
        out() << "heard: " << *child << " added to " << *parent << "\n";
    }
};

class PrintConnection : public Zel_StatusNotificationCB
{
public:
    void connected() override { out() << "connection: back\n"; }
    void disconnected() override { out() << "connection: lost\n"; }
};

} // namespace

int main()
{
    Orv_Engine engine;
    const auto session = boost::make_shared<GuideSession>(engine);
    const Zel_Session::MonikerSP root = session->getRootMonikerSP();

    // One request at a time: two in flight may run on two workers, and their
    // answers arrive in the order the work ends.
    session->submitRequest(session->makeGetNodeReqSP(root, boost::make_shared<PrintNodes>()));
    engine.DeliverAll();
    session->submitRequest(session->makeGetNodeReqSP(boost::make_shared<QString>(QStringLiteral("guide://nowhere")),
                                                     boost::make_shared<PrintNodes>()));
    engine.DeliverAll();

    {
        RootWatch watch(root, session);
        Zel_PropertyList properties;
        properties.append(Zel_Property(QStringLiteral("Mime Type"), QStringLiteral("bin"), QString()));
        session->submitRequest(session->makeCreateNodeUniqueReqSP(root, QStringLiteral("Dailies"), properties,
                                                                  boost::make_shared<PrintNodes>()));
        engine.DeliverAll();
    }

    session->submitRequest(session->makeChildrenReqSP(root, boost::make_shared<PrintChildren>()));
    engine.DeliverAll();

    out() << "supports Zel_DeleteReq: " << (session->supportsRequest(QStringLiteral("Zel_DeleteReq")) ? "yes" : "no")
          << "; its factory answers "
          << (session->makeDeleteReqSP(QStringList(), false, false, boost::shared_ptr<Zel_DeleteCB>()) ? "a request"
                                                                                                       : "nothing")
          << "\n";

    session->setStatusNotificationCB(boost::make_shared<PrintConnection>());
    session->reportConnection(false);
    session->reportConnection(true);
    engine.DeliverAll();
    out().flush();
    return 0;
}
