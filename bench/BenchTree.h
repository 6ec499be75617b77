// Trees and logged-in sessions for the benchmarks of the in-memory backend
// and its stores: a project whose bins hold many clips, as JSON tree files.
#ifndef ZEL_BENCH_BENCHTREE_H
#define ZEL_BENCH_BENCHTREE_H

#include "CountingNodeCB.h"

#include "Orv_Engine.h"
#include "Zel_GetChildrenReq.h"
#include "Zel_Error.h"
#include "Zel_LoginCB.h"
#include "Zel_LoginReq.h"
#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"

#include <QByteArray>
#include <QString>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdio>
#include <cstdlib>

namespace zelbench {

// Ends the program when a benchmark's own check fails: a row that did not do
// its work must not be timed.
inline void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "benchmark: %s\n", what);
        std::exit(2);
    }
}

// The path of the first bin, which every tree below has.
const char* const kFolderPath = "/Project/Footage";

// A tree whose project holds `bins` bins (/Project/Footage, then
// /Project/Footage 2, ...), each holding `children` clips, sequences and
// subclips with one property each, named in an order unlike the file's (so
// that an answer's node order has work to do). The user "editor" (password
// "pw") may read and change everything below the root.
inline QByteArray binsTree(int bins, int children)
{
    static const char* const mimeTypes[] = {"masterclip", "sequence", "subclip"};
    QByteArray json = "{\"users\":[{\"name\":\"editor\",\"password\":\"pw\"}],\n"
                      "\"root\":{\"id\":\"R\",\"name\":\"Root\",\"mimeType\":\"workspace\","
                      "\"permissions\":{\"*\":[\"All\"]},\"children\":[\n"
                      "{\"id\":\"P\",\"name\":\"Project\",\"mimeType\":\"project\",\"children\":[\n";
    json.reserve(bins * (children * 100 + 100) + 400);
    for (int bin = 0; bin < bins; ++bin) {
        const QByteArray suffix = bin == 0 ? QByteArray() : " " + QByteArray::number(bin + 1);
        json += bin == 0 ? "" : ",\n";
        json += "{\"id\":\"F" + QByteArray::number(bin) + "\",\"name\":\"Footage" + suffix
            + "\",\"mimeType\":\"bin\",\"children\":[\n";
        for (int i = 0; i < children; ++i) {
            // 7919 is prime and divides no size used here: a permutation of 0..children-1.
            const QByteArray number = QByteArray::number(static_cast<qint64>(i) * 7919 % children);
            if (i > 0)
                json += ",\n";
            json += "{\"name\":\"Shot " + number + "\",\"mimeType\":\"" + mimeTypes[i % 3]
                + "\",\"properties\":{\"Tape\":\"T" + number + "\"}}";
        }
        json += "]}";
    }
    json += "]}]}}\n";
    return json;
}

// One bin of `children` clips.
inline QByteArray folderTree(int children)
{
    return binsTree(1, children);
}

inline boost::shared_ptr<Zel_MemoryTree> loadTree(const QByteArray& json)
{
    QString error;
    boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::fromJson(json, QStringLiteral("bench.json"), &error);
    if (!tree)
        std::fprintf(stderr, "benchmark: %s\n", qPrintable(error));
    check(tree != nullptr, "the tree does not load");
    return tree;
}

// Logs session in as "editor" through engine.
inline void logIn(Zel_MemorySession& session, Orv_Engine& engine)
{
    struct LoginCB : Zel_LoginCB
    {
        void succeeded(QString) override { loggedIn = true; }
        void failed(boost::shared_ptr<Zel_Error> error) override
        {
            std::fprintf(stderr, "benchmark: login: %s\n", qPrintable(error->getMsg()));
        }
        bool loggedIn = false;
    };
    const boost::shared_ptr<LoginCB> login = boost::make_shared<LoginCB>();
    session.submitRequest(session.makeLoginReqSP(QStringLiteral("editor"), QStringLiteral("pw"),
                                                 boost::shared_ptr<Zel_LoginCredentials>(), login));
    engine.DeliverAll();
    check(login->loggedIn, "the login failed");
}

// A logged-in session of "editor" on the tree, its requests run by engine.
inline boost::shared_ptr<Zel_MemorySession> loggedInSession(const boost::shared_ptr<Zel_MemoryTree>& tree,
                                                            Orv_Engine& engine)
{
    boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(tree, &engine, QStringLiteral("bench")));
    logIn(*session, engine);
    return session;
}

// The body of a GetChildren row: each iteration submits GetChildren of
// folder through engine and delivers the answer; at the end, every iteration
// must have brought `children` children and no failure.
inline void timeGetChildren(benchmark::State& state, Zel_MemorySession& session, Orv_Engine& engine,
                            const boost::shared_ptr<QString>& folder, long children)
{
    const boost::shared_ptr<CountingNodeCB> callback = boost::make_shared<CountingNodeCB>();
    for (auto _ : state) {
        session.submitRequest(session.makeGetChildrenReqSP(folder, callback));
        engine.DeliverAll();
    }
    check(callback->mFailed == 0, "GetChildren failed");
    check(callback->mSucceeded == static_cast<long>(state.iterations()) * children, "children are missing");
}

} // namespace zelbench

#endif
