// The example of docs/writing-an-application.md: an application's first
// steps with zel against the in-memory backend's sample tree. It logs in,
// lists the top of the tree, watches a bin while it creates a folder there,
// and hears its connection drop and come back. Every answer arrives on this
// thread, in DeliverAll().
#include "Orv_Engine.h"
#include "Zel_ChildrenCB.h"
#include "Zel_CreateFolderCB.h"
#include "Zel_Error.h"
#include "Zel_IEventListenerFolder.h"
#include "Zel_LoginCB.h"
#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"
#include "Zel_Node.h"
#include "Zel_RootNodeCB.h"
#include "Zel_StatusNotificationCB.h"
#include "zel_request_headers.h"

#include <QTextStream>
#include <boost/make_shared.hpp>

#include <cstdio>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// A callback per request: the library calls its handlers when the engine
// delivers the answers (here, inside DeliverAll on the main thread).
class LoginCB : public Zel_LoginCB
{
public:
    void succeeded(QString user) override { out() << "logged in as " << user << "\n"; }
    void failed(boost::shared_ptr<Zel_Error> error) override { out() << "login failed: " << error->getMsg() << "\n"; }
};

class RootCB : public Zel_RootNodeCB
{
public:
    void succeeded(boost::shared_ptr<Zel_Node> node) override { root = node; }
    void failed(boost::shared_ptr<Zel_Error> error) override { out() << "no root: " << error->getMsg() << "\n"; }
    boost::shared_ptr<Zel_Node> root;
};

// Children arrive one call each, with a flag saying whether they have
// children themselves; finished() follows the last one.
class ListCB : public Zel_ChildrenCB
{
public:
    void succeeded(boost::shared_ptr<Zel_Node> node, bool hasChildren) override
    {
        out() << "  " << node->getName() << " (" << node->getMimeType() << ")" << (hasChildren ? " +" : "") << "\n";
        nodes.push_back(node);
    }
    void succeeded(boost::shared_ptr<Zel_Node>, boost::shared_ptr<Zel_Node>) override { }
    void failed(boost::shared_ptr<Zel_Node>, boost::shared_ptr<Zel_Error> error) override
    {
        out() << "  failed: " << error->getMsg() << "\n";
    }
    void finished() override { out() << "  (end of list)\n"; }
    std::vector<boost::shared_ptr<Zel_Node>> nodes;
};

class CreateFolderCB : public Zel_CreateFolderCB
{
public:
    void succeeded(boost::shared_ptr<Zel_Node> folder) override { out() << "created " << folder->getName() << "\n"; }
    void failed(boost::shared_ptr<Zel_Error> error) override { out() << "not created: " << error->getMsg() << "\n"; }
    void finished() override { }
};

// A folder listener: registered with the session when built, unregistered
// when destroyed. Child added (1) and child removed (2) only.
class BinWatch : public Zel_IEventListenerFolder
{
public:
    BinWatch(boost::shared_ptr<QString> bin, boost::shared_ptr<Zel_Session> session)
        : Zel_IEventListenerFolder(bin, 1 | 2, session)
    {
    }
    void childAdded(boost::shared_ptr<QString>, boost::shared_ptr<QString>) override
    {
        out() << "heard: child added\n";
    }
    void childRemoved(boost::shared_ptr<QString>, boost::shared_ptr<QString>) override
    {
        out() << "heard: child removed\n";
    }
};

class ConnectionCB : public Zel_StatusNotificationCB
{
public:
    void connected() override { out() << "connection: back\n"; }
    void disconnected() override { out() << "connection: lost\n"; }
};

boost::shared_ptr<QString> monikerOf(const boost::shared_ptr<Zel_Node>& node)
{
    return boost::make_shared<QString>(node->getMoniker());
}

} // namespace

int main()
{
    // The engine outlives every session that submits to it: declare it first.
    Orv_Engine engine;
    boost::shared_ptr<Zel_MemorySession> session(
        new Zel_MemorySession(Zel_MemoryTree::sample(), &engine, QStringLiteral("guide")));

    session->submitRequest(session->makeLoginReqSP(QStringLiteral("editor"), QStringLiteral("editor"),
                                                   boost::shared_ptr<Zel_LoginCredentials>(),
                                                   boost::make_shared<LoginCB>()));
    engine.DeliverAll();

    const auto root = boost::make_shared<RootCB>();
    session->submitRequest(session->makeRootNodeReqSP(root));
    engine.DeliverAll();
    if (!root->root)
        return 1;

    out() << root->root->getName() << ":\n";
    const auto top = boost::make_shared<ListCB>();
    session->submitRequest(session->makeChildrenReqSP(monikerOf(root->root), top));
    engine.DeliverAll();
    if (top->nodes.empty())
        return 1;

    out() << top->nodes.front()->getName() << ":\n";
    const auto project = boost::make_shared<ListCB>();
    session->submitRequest(session->makeChildrenReqSP(monikerOf(top->nodes.front()), project));
    engine.DeliverAll();
    if (project->nodes.empty())
        return 1;

    // Watch the footage bin, then add a folder to it: the answer and the
    // event both arrive in DeliverAll.
    boost::shared_ptr<Zel_Node> bin;
    for (const boost::shared_ptr<Zel_Node>& node : project->nodes) {
        if (node->getName() == QLatin1String("Footage"))
            bin = node;
    }
    if (!bin)
        return 1;
    {
        BinWatch watch(monikerOf(bin), session);
        session->submitRequest(session->makeCreateFolderReqSP(monikerOf(bin), QStringLiteral("Rough cuts"),
                                                              boost::make_shared<CreateFolderCB>()));
        engine.DeliverAll();
    }

    // The connection's news reach the status callback the same way.
    session->setStatusNotificationCB(boost::make_shared<ConnectionCB>());
    session->simulateConnectionLoss();
    engine.DeliverAll();
    session->simulateReconnect();
    engine.DeliverAll();

    session->setStatusNotificationCB(boost::shared_ptr<Zel_StatusNotificationCB>());
    session->close();
    engine.DeliverAll();
    out().flush();
    return 0;
}
