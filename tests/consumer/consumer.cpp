// A program that uses an installed zel as an application would: it derives
// a callback, logs in to the in-memory backend's sample tree and reads the
// root node. Built by scripts/package-test.sh against the installed Debian
// packages, once through the CMake package and once through pkg-config.
#include <zel/ZelMemory.h> // the whole interface and the in-memory backend
#include <zel_version.h>

#include <boost/make_shared.hpp>

#include <cstdio>

namespace {

class LoginCB : public Zel_LoginCB
{
public:
    void succeeded(QString user) override { loggedInAs = user; }
    void failed(boost::shared_ptr<Zel_Error> error) override { problem = error->getMsg(); }
    QString loggedInAs;
    QString problem;
};

class RootCB : public Zel_RootNodeCB
{
public:
    void succeeded(boost::shared_ptr<Zel_Node> node) override { root = node; }
    void failed(boost::shared_ptr<Zel_Error> error) override { problem = error->getMsg(); }
    boost::shared_ptr<Zel_Node> root;
    QString problem;
};

} // namespace

int main()
{
    Orv_Engine engine;
    boost::shared_ptr<Zel_MemorySession> session(
        new Zel_MemorySession(Zel_MemoryTree::sample(), &engine, QStringLiteral("consumer")));
    const auto login = boost::make_shared<LoginCB>();
    session->submitRequest(session->makeLoginReqSP(QStringLiteral("editor"), QStringLiteral("editor"),
                                                   boost::shared_ptr<Zel_LoginCredentials>(), login));
    engine.DeliverAll();
    const auto root = boost::make_shared<RootCB>();
    session->submitRequest(session->makeRootNodeReqSP(root));
    engine.DeliverAll();
    session->close();
    engine.DeliverAll();

    if (login->loggedInAs != QLatin1String("editor") || !root->root
        || root->root->getName() != QLatin1String("Newsroom")) {
        std::printf("consumer: unexpected answers (login \"%s\" %s, root %s)\n", qPrintable(login->loggedInAs),
                    qPrintable(login->problem),
                    root->root ? qPrintable(root->root->getName()) : qPrintable(root->problem));
        return 1;
    }
    std::printf("consumer: zel %s with Qt %d: logged in as %s, root \"%s\"\n", ZEL_VERSION_STRING, ZEL_QT_MAJOR,
                qPrintable(login->loggedInAs), qPrintable(root->root->getName()));
    return 0;
}
