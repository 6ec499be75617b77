// zel-demo: a guided tour of the zel client library.
//
// The demo is an application in miniature. It builds the in-memory backend's
// session over an asset tree (the bundled sample, or a tree file), runs every
// request on the worker threads of an Orv_Engine, delivers the answers on the
// main thread, and prints what its callbacks and listeners receive. Each step
// checks its answers; the exit status says whether all of them were right.
#include "Console.h"
#include "Tour.h"

#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"
#include "Zel_Store.h"
#include "Zel_IEventListenerFolder.h"
#include "Zel_LoginCB.h"
#include "Zel_LoginReq.h"
#include "Zel_Error.h"

#include "Orv.h"
#include "Orv_Engine.h"
#include "Zel_Debug.h"

#include <QString>
#include <QStringList>
#include "zel_version.h"

#include <QtGlobal>
#include <boost/make_shared.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// The help text; main prints it to stdout and returns 0 when -h or --help is given, before any
// other option takes effect. The exit codes it lists are the ones returned below: 2 from
// usageError and from a tree or store that cannot be loaded, opened or filled, 1 from a failed
// watch login, and otherwise the tour's own status.
const char* const kUsage = "Usage: zel-demo [--store URL | --tree FILE] [--user NAME] [--password TEXT] [--trace]\n"
                           "       zel-demo --watch URL [--user NAME] [--password TEXT]\n"
                           "       zel-demo --write-sample FILE\n"
                           "\n"
                           "A guided tour of zel, the client interface through which a media-editing\n"
                           "application works with a media asset-management server. The server here is\n"
                           "the backend (Zel::memory), running in this process over a store: the bundled\n"
                           "sample tree held in memory unless --store names another.\n"
                           "\n"
                           "The demo acts as an application would: it logs in, browses the asset tree,\n"
                           "reads properties, watches a bin while it creates, renames and deletes bins\n"
                           "and clips, checks media in, reserves and releases a clip, deletes assets with\n"
                           "their media, reads and writes settings, searches, shows permissions, and\n"
                           "rides out a lost connection. It prints every answer its callbacks receive and\n"
                           "checks each step's answers.\n"
                           "\n"
                           "Options:\n"
                           "  --store URL          tour the store URL names: memory: (the bundled sample,\n"
                           "                       the default), memory:FILE.json (a tree file, read into\n"
                           "                       memory), sqlite:PATH (a SQLite file shared by processes),\n"
                           "                       postgresql://USER@HOST:PORT/DATABASE (a PostgreSQL database);\n"
                           "                       a database that holds no tree yet gets the sample tree\n"
                           "  --watch URL          do not tour: watch every folder of the store URL names and\n"
                           "                       print each change event heard, until interrupted (Ctrl-C).\n"
                           "                       Run it beside a tour of a SQLite or PostgreSQL store to see\n"
                           "                       the tour's changes as they happen; a memory: store lives in\n"
                           "                       its own process, so a watcher of one hears only itself\n"
                           "                       (that is, nothing)\n"
                           "  --tree FILE          tour the asset tree in FILE (JSON, the form\n"
                           "                       Zel_MemoryTree saves) instead of the bundled sample\n"
                           "  --user NAME          log in as NAME (default: editor; the sample tree's users\n"
                           "                       are admin, editor, producer and assistant, who may only read)\n"
                           "  --password TEXT      log in with TEXT (default: the user name, as in the sample)\n"
                           "  --trace              turn the library's trace log on and print its lines\n"
                           "  --write-sample FILE  write the bundled sample tree to FILE, to edit and tour\n"
                           "  --version            print the version of zel the demo was built with\n"
                           "  -h, --help           show this help\n"
                           "\n"
                           "Exit status: 0 when every step got the answers it expected; 1 when one did not\n"
                           "(the step and what it expected are printed); 2 for a bad command line or a\n"
                           "tree file or store that cannot be opened.\n";

// Filled by parse. After a successful parse, at most one of storeUrl, treeFile and watchUrl is
// non-empty. Leaving all three empty means the tour opens "memory:".
struct Options
{
    QString storeUrl;
    QString watchUrl;
    QString treeFile;
    QString writeSample;
    // The default login name. A later --user replaces it, and when no --password is given it is
    // also copied into password.
    QString user = QStringLiteral("editor");
    QString password;
    // Tells an explicit empty password (--password "") apart from no --password at all. Only when
    // this is false does parse copy the user name into password.
    bool passwordGiven = false;
    bool trace = false;
    bool help = false;
    bool version = false;
};

// Returns 2 so that main can write return usageError(error) and exit in one step.
int usageError(const QString& message)
{
    std::fprintf(stderr, "zel-demo: %s\nTry 'zel-demo --help'.\n", message.toLocal8Bit().constData());
    return 2;
}

// Parses the command line into options; an empty error text means success.
QString parse(int argc, char** argv, Options& options)
{
    // The first bad argument ends parsing with its error, so later arguments are never read. An
    // option given twice overwrites the earlier one: the last value wins.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Takes the next argument as the option's value by advancing the loop's i, which the
        // lambda captures by reference, so the loop does not read that value again. When the
        // option is the last argument, it returns false and leaves into unchanged.
        auto value = [&](QString& into) {
            if (i + 1 >= argc)
                return false;
            into = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            options.help = true;
        } else if (arg == QLatin1String("--version")) {
            options.version = true;
        } else if (arg == QLatin1String("--trace")) {
            options.trace = true;
        } else if (arg == QLatin1String("--tree")) {
            // An empty value counts as a missing one, so --tree "" gives the same error as a
            // --tree with nothing after it.
            if (!value(options.treeFile) || options.treeFile.isEmpty())
                return QStringLiteral("--tree needs a file name");
        } else if (arg == QLatin1String("--store")) {
            if (!value(options.storeUrl) || options.storeUrl.isEmpty())
                return QStringLiteral("--store needs a store URL");
        } else if (arg == QLatin1String("--watch")) {
            if (!value(options.watchUrl) || options.watchUrl.isEmpty())
                return QStringLiteral("--watch needs a store URL");
        } else if (arg == QLatin1String("--write-sample")) {
            if (!value(options.writeSample) || options.writeSample.isEmpty())
                return QStringLiteral("--write-sample needs a file name");
        } else if (arg == QLatin1String("--user")) {
            if (!value(options.user) || options.user.isEmpty())
                return QStringLiteral("--user needs a name");
        } else if (arg == QLatin1String("--password")) {
            // Unlike the other options, --password accepts an empty text; only a missing value is
            // an error.
            if (!value(options.password))
                return QStringLiteral("--password needs a text");
            options.passwordGiven = true;
        } else {
            return QStringLiteral("unknown argument '%1'").arg(arg);
        }
    }
    // This runs after the loop, so the default follows the final --user. For example, --user
    // producer alone logs in as producer with password producer.
    if (!options.passwordGiven)
        options.password = options.user;
    // Each source option adds 1. For example, --store sqlite:a.db --tree t.json gives 2 and is
    // rejected. --write-sample is not counted, because main handles it before any source is
    // opened.
    const int sources
        = int(!options.storeUrl.isEmpty()) + int(!options.treeFile.isEmpty()) + int(!options.watchUrl.isEmpty());
    if (sources > 1)
        return QStringLiteral("--store, --tree and --watch exclude each other");
    return QString();
}

// With --trace, the trace lines reach the demo twice: through Orv::log (which
// the demo prints in the flow of the tour) and as Qt debug messages. The
// latter are dropped; Qt's warnings still go to stderr.
void qtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Qt debug and info messages are dropped. Warnings, critical and fatal messages go on to
    // Console::qtMessage.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    Console::instance().qtMessage(message);
}

// Written only by the signal handler and read on every pass of watch's loop. volatile sig_atomic_t
// is the type a handler may write and the loop is made to read afresh each time.
volatile std::sig_atomic_t gInterrupted = 0;

// The handler only sets the flag. Printing the stop line and releasing the session happen back in
// watch, outside the handler.
void interrupt(int)
{
    gInterrupted = 1;
}

// Prints every change event of every folder it hears.
class Watcher : public Zel_IEventListenerFolder
{
public:
    // The base is given a null folder moniker and the mask 7, which sets bits 1, 2 and 4. BinWatch
    // in the guide uses 1 for child added and 2 for child removed.
    explicit Watcher(boost::shared_ptr<Zel_Session> session)
        : Zel_IEventListenerFolder(boost::shared_ptr<QString>(), 7, session)
    {
    }
    // The listener is unregistered here. watch destroys it at the end of its else branch, before
    // the session is reset.
    ~Watcher() override { unregisterEventListener(); }
    void childAdded(boost::shared_ptr<QString> parent, boost::shared_ptr<QString> child) override
    {
        print("added", parent, child);
    }
    void childRemoved(boost::shared_ptr<QString> parent, boost::shared_ptr<QString> child) override
    {
        print("removed", parent, child);
    }
    void childUpdated(boost::shared_ptr<QString> parent, boost::shared_ptr<QString> child) override
    {
        print("updated", parent, child);
    }

private:
    // A null moniker prints as "?", e.g. "~~ added X in ?". The output is flushed after every
    // event, so a piped watcher shows each event as soon as it is delivered.
    static void print(const char* what, const boost::shared_ptr<QString>& parent,
                      const boost::shared_ptr<QString>& child)
    {
        std::printf("~~ %s %s in %s\n", what, child ? child->toLocal8Bit().constData() : "?",
                    parent ? parent->toLocal8Bit().constData() : "?");
        std::fflush(stdout);
    }
};

// Records the answer to the watch's login. watch checks only user: an empty user counts as no
// login, whether failed() ran or no answer came.
struct WatchLogin : Zel_LoginCB
{
    QString user;
    QString error;
    bool answered = false;
    void succeeded(QString name) override
    {
        user = name;
        answered = true;
    }
    void failed(boost::shared_ptr<Zel_Error> e) override
    {
        // A null error still yields a reason, so the message watch prints never has an empty
        // cause.
        error = e ? e->getMsg() : QStringLiteral("no reason given");
        answered = true;
    }
};

// --watch: logs in to the store and prints what it hears until interrupted.
int watch(const Options& options)
{
    // From the start: an interrupt that comes early still ends the watch in
    // order (after the first line), never half way.
    std::signal(SIGINT, interrupt);
    // SIGTERM ends the watch the same way SIGINT does: by setting the flag the loop polls.
    std::signal(SIGTERM, interrupt);
    QString why;
    // On failure, open returns null and leaves its reason in why. The watch then exits with 2,
    // just as the tour does.
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(options.watchUrl, &why);
    if (!store) {
        std::fprintf(stderr, "zel-demo: cannot open the store: %s\n", why.toLocal8Bit().constData());
        return 2;
    }
    // One worker is enough, since the only request the watch submits is the login. The engine is
    // declared outside the session's block, so it outlives the session and the final DeliverAll
    // below.
    Orv_Engine engine(1);
    int status = 0;
    {
        boost::shared_ptr<Zel_MemorySession> session
            = boost::make_shared<Zel_MemorySession>(store, &engine, QStringLiteral("zel-demo"));
        boost::shared_ptr<WatchLogin> login = boost::make_shared<WatchLogin>();
        // The login answer is handed to WatchLogin on this thread by DeliverAll. login->user is
        // read only after that call.
        session->submitRequest(
            session->makeLoginReqSP(options.user, options.password, boost::shared_ptr<Zel_LoginCredentials>(), login));
        engine.DeliverAll();
        // A failed login exits with 1, not 2: the store itself did open.
        if (login->user.isEmpty()) {
            std::fprintf(stderr, "zel-demo: cannot log in as %s: %s\n", options.user.toLocal8Bit().constData(),
                         login->error.toLocal8Bit().constData());
            status = 1;
        } else {
            std::printf("zel-demo: watching every folder of %s (%s) as %s; Ctrl-C ends\n",
                        store->url().toLocal8Bit().constData(), store->serverName().toLocal8Bit().constData(),
                        login->user.toLocal8Bit().constData());
            std::fflush(stdout);
            Watcher watcher(session);
            // Heard events reach Watcher only when DeliverPending runs here on this thread. The 20
            // ms sleep keeps the loop from spinning while the flag stays clear.
            while (!gInterrupted) {
                engine.DeliverPending();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // One more pass delivers events queued after the last check of the flag, before the
            // stop line is printed.
            engine.DeliverPending();
            std::printf("zel-demo: stopped watching\n");
        }
        // The session is released before the final DeliverAll, so whatever it queues while closing
        // is delivered while the engine still exists.
        session.reset();
        engine.DeliverAll();
    }
    return status;
}

} // namespace

// Checks run in this order: parse error, help, version, write-sample, watch, then the tour. For
// example, --version --help prints the help, and --help --bogus is a usage error (2).
int main(int argc, char** argv)
{
    Options options;
    const QString error = parse(argc, argv, options);
    if (!error.isEmpty())
        return usageError(error);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zel-demo %s\n", ZEL_VERSION_STRING);
        return 0;
    }
    // --write-sample writes the bundled sample and exits. It ignores --store and --trace and never
    // logs in.
    if (!options.writeSample.isEmpty()) {
        QString why;
        if (!Zel_MemoryTree::sample()->saveFile(options.writeSample, &why)) {
            std::fprintf(stderr, "zel-demo: %s\n", why.toLocal8Bit().constData());
            return 2;
        }
        std::printf("zel-demo: wrote the sample tree to %s\n", options.writeSample.toLocal8Bit().constData());
        return 0;
    }

    if (!options.watchUrl.isEmpty())
        return watch(options);

    boost::shared_ptr<Zel_Store> store;
    // A tree file goes straight into a store through ofTree. The empty-store check and the sample
    // import below apply only to stores opened by URL.
    if (!options.treeFile.isEmpty()) {
        QString why;
        const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::fromFile(options.treeFile, &why);
        if (!tree) {
            std::fprintf(stderr, "zel-demo: cannot load the tree: %s\n", why.toLocal8Bit().constData());
            return 2;
        }
        store = Zel_Store::ofTree(tree);
    } else {
        QString why;
        // Without --store, the URL "memory:" is opened, which the usage text describes as the
        // bundled sample held in memory.
        store = Zel_Store::open(options.storeUrl.isEmpty() ? QStringLiteral("memory:") : options.storeUrl, &why);
        if (!store) {
            std::fprintf(stderr, "zel-demo: cannot open the store: %s\n", why.toLocal8Bit().constData());
            return 2;
        }
        // A new database holds no tree yet: the tour puts the sample in it
        // (zel-store import puts any other tree there).
        Zel_Store::Counts counts;
        // A store that opens but cannot report its counts is treated like one that cannot be
        // opened: exit 2.
        if (!store->counts(counts, &why)) {
            std::fprintf(stderr, "zel-demo: cannot read the store: %s\n", why.toLocal8Bit().constData());
            return 2;
        }
        if (counts.nodes == 0) {
            // The bundled text, whose demo passwords are in clear: on
            // PostgreSQL the import makes the users' login roles with them.
            if (!store->importJson(Zel_MemoryTree::sampleJson(), QStringLiteral("the sample tree"), false, &why)) {
                std::fprintf(stderr, "zel-demo: cannot put the sample tree into the store: %s\n",
                             why.toLocal8Bit().constData());
                return 2;
            }
            std::printf("zel-demo: %s held no tree; the sample tree is imported into it\n",
                        store->url().toLocal8Bit().constData());
        }
    }

    // Stays null without --trace, and is used only to restore Qt's handler when the tour ends.
    QtMessageHandler previousHandler = nullptr;
    if (options.trace) {
        previousHandler = qInstallMessageHandler(qtMessages);
        // Orv's log lines are routed through Console::trace, so they print in the flow of the
        // tour. Their Qt debug copies are dropped by qtMessages.
        Orv::setLogHandler([](const char* line) { Console::instance().trace(line); });
        Zel_Debug::instance()->setEnabled(true);
    }

    Console& out = Console::instance();
    out.line(QStringLiteral("zel-demo: a tour of zel, the client interface to a media asset-management server"));
    // A store with an in-memory tree is described by its source and node count; any other store by
    // its kind and URL.
    if (const boost::shared_ptr<Zel_MemoryTree> tree = store->memoryTree()) {
        QString source = QStringLiteral("the bundled sample tree");
        if (!options.treeFile.isEmpty())
            source = QStringLiteral("the tree of ") + options.treeFile;
        else if (store->url() != QLatin1String("memory:"))
            source = QStringLiteral("the tree of ") + store->url().mid(7);
        out.line(QStringLiteral("Server:   %1, the in-memory backend,\n          with %2 (%3 nodes)")
                     .arg(quoted(tree->serverName()), source, QString::number(tree->nodeCount())));
    } else {
        out.line(QStringLiteral("Server:   %1, the backend over the %2 store %3")
                     .arg(quoted(store->serverName()), store->kindName(), store->url()));
    }

    // Becomes the exit status: whatever tour.run() returns.
    int status = 0;
    {
        // Requests run on the engine's two worker threads; their answers are
        // delivered on this thread whenever the tour calls DeliverAll.
        Orv_Engine engine(2);
        out.line(QStringLiteral("Engine:   requests run on %1 worker threads of an Orv_Engine; answers are delivered on"
                                "\n          this thread (Orv_Engine::DeliverAll) to the application's callbacks.")
                     .arg(engine.workerCount()));
        out.line(QStringLiteral("Legend:   -> a request sent   <- an answer received   ~~ a notification heard"
                                "\n          !! an answer the tour did not expect"));
        // Made inside the engine's block, so the session is reset and its last answers delivered
        // before the engine is destroyed.
        boost::shared_ptr<Zel_MemorySession> session
            = boost::make_shared<Zel_MemorySession>(store, &engine, QStringLiteral("zel-demo"));
        {
            // The Tour is given its own block, so it is destroyed before session.reset() and the
            // final DeliverAll below.
            Tour tour(engine, session, options.user, options.password);
            status = tour.run();
        }
        session.reset();
        engine.DeliverAll();
    }

    // Tracing is undone in the reverse order it was set up: trace off, Orv's handler cleared with
    // a default LogHandler, then Qt's earlier handler reinstalled.
    if (options.trace) {
        Zel_Debug::instance()->setEnabled(false);
        Orv::setLogHandler(Orv::LogHandler());
        qInstallMessageHandler(previousHandler);
    }
    return status;
}
