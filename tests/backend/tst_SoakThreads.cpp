// A bounded soak of the in-memory backend: several application threads, each
// with its own engine and session on one shared tree, create and delete
// folders in a shared bin as fast as they can while folder listeners come and
// go. Every answer and every event is counted against what was sent: nothing
// lost, nothing doubled, each child added before it is removed; the resident
// memory after the run stays close to what it was after a warm-up.
//
// ZEL_SOAK_SECONDS sets the length (10 by default; a minute is a good local
// run).
#include "Orv_Engine.h"
#include "Zel_CreateFolderCB.h"
#include "Zel_Error.h"
#include "Zel_IEventListenerFolder.h"
#include "Zel_LoginCB.h"
#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"
#include "Zel_Node.h"
#include "Zel_ResultBoolCB.h"
#include "zel_request_headers.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif
#else
const bool kSanitized = false;
#endif

const int kThreads = 3;

int soakSeconds()
{
    const char* text = std::getenv("ZEL_SOAK_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 10;
}

// Resident memory of this process in kilobytes (Linux), or -1. Free memory
// the allocator keeps for reuse is given back first (glibc), so that what is
// measured is what the process holds.
long residentKilobytes()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QByteArray soakTree()
{
    QByteArray json = "{\"users\":[";
    for (int t = 0; t < kThreads; ++t)
        json += (t ? "," : "") + QByteArray("{\"name\":\"u") + QByteArray::number(t) + "\",\"password\":\"pw\"}";
    json += "],\"root\":{\"id\":\"R\",\"name\":\"Root\",\"mimeType\":\"workspace\",\"permissions\":{\"*\":[\"All\"]},"
            "\"children\":[{\"id\":\"P\",\"name\":\"Project\",\"mimeType\":\"project\",\"children\":["
            "{\"id\":\"S\",\"name\":\"Shared\",\"mimeType\":\"bin\"}]}]}}";
    return json;
}

// What one listener heard, checked as it comes in and kept small: the
// children added and not yet removed, the counts, the first thing wrong (a
// child added twice, or removed before it was added). The soak's own
// bookkeeping must not grow with the run, or the memory check would see it.
struct Heard
{
    QSet<QString> open;
    long added = 0;
    long removed = 0;
    QString problem;
};

class SharedBinWatch : public Zel_IEventListenerFolder
{
public:
    SharedBinWatch(boost::shared_ptr<QString> bin, boost::shared_ptr<Zel_Session> session, bool joinedLate)
        : Zel_IEventListenerFolder(bin, 1 | 2, session)
        , mJoinedLate(joinedLate)
    {
    }
    ~SharedBinWatch() override { unregisterEventListener(); }
    void childAdded(boost::shared_ptr<QString>, boost::shared_ptr<QString> child) override
    {
        ++heard.added;
        if (heard.open.contains(*child) && heard.problem.isEmpty())
            heard.problem = QStringLiteral("%1 was added twice").arg(*child);
        heard.open.insert(*child);
    }
    void childRemoved(boost::shared_ptr<QString>, boost::shared_ptr<QString> child) override
    {
        ++heard.removed;
        // A listener that joined late may hear the removal of a child whose
        // addition came before it.
        if (!heard.open.remove(*child) && !mJoinedLate && heard.problem.isEmpty())
            heard.problem = QStringLiteral("%1 was removed before it was added").arg(*child);
    }
    Heard heard;

private:
    const bool mJoinedLate;
};

struct LoginCB : Zel_LoginCB
{
    void succeeded(QString) override { ok = true; }
    void failed(boost::shared_ptr<Zel_Error>) override { }
    bool ok = false;
};

// Counts the answers of the requests it was given: each must end exactly once.
struct Answers
{
    long sent = 0;
    long ended = 0;
    long failed = 0;
    long created = 0;
    QString last; // the moniker of the last folder made
};

struct CreateCB : Zel_CreateFolderCB
{
    explicit CreateCB(Answers& answers)
        : answers(answers)
    {
    }
    void succeeded(boost::shared_ptr<Zel_Node> folder) override
    {
        ++answers.created;
        answers.last = folder->getMoniker();
    }
    void failed(boost::shared_ptr<Zel_Error>) override { ++answers.failed; }
    void finished() override { ++answers.ended; }
    Answers& answers;
};

struct DeleteCB : Zel_ResultBoolCB
{
    explicit DeleteCB(Answers& answers)
        : answers(answers)
    {
    }
    void succeeded(bool deleted) override
    {
        if (!deleted)
            ++answers.failed;
    }
    void failed(boost::shared_ptr<Zel_Error>) override { ++answers.failed; }
    void finished() override { ++answers.ended; }
    Answers& answers;
};

// Lets the threads wait for each other.
class Barrier
{
public:
    explicit Barrier(int count)
        : mLeft(count)
    {
    }
    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (--mLeft == 0)
            mDone.notify_all();
        else
            mDone.wait(lock, [this] { return mLeft == 0; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    int mLeft;
};

struct ThreadReport
{
    Answers creates;
    Answers deletes;
    Heard stable;         // the listener registered through the whole run
    long churned = 0;     // listeners made and destroyed meanwhile
    QString churnProblem; // what a short-lived listener heard wrong
    bool loggedIn = false;
};

void runClient(int index, const boost::shared_ptr<Zel_MemoryTree>& tree, std::chrono::steady_clock::time_point end,
               Barrier& listening, Barrier& loopsDone, ThreadReport& report)
{
    Orv_Engine engine(1);
    boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(tree, &engine, QStringLiteral("soak")));
    const auto login = boost::make_shared<LoginCB>();
    session->submitRequest(session->makeLoginReqSP(QStringLiteral("u%1").arg(index), QStringLiteral("pw"),
                                                   boost::shared_ptr<Zel_LoginCredentials>(), login));
    engine.DeliverAll();
    report.loggedIn = login->ok;

    const auto bin = boost::make_shared<QString>(tree->monikerAt(QStringLiteral("/Project/Shared")));
    {
        SharedBinWatch stable(bin, session, false);
        // No thread changes anything before every stable listener listens.
        listening.arriveAndWait();
        int round = 0;
        while (login->ok && std::chrono::steady_clock::now() < end) {
            // A listener that lives for one round only: it may hear any of
            // the changes made meanwhile, but each at most once, added
            // before removed.
            SharedBinWatch churn(bin, session, true);
            ++report.churned;

            const QString name = QStringLiteral("t%1-%2").arg(index).arg(round++);
            ++report.creates.sent;
            session->submitRequest(
                session->makeCreateFolderReqSP(bin, name, boost::make_shared<CreateCB>(report.creates)));
            engine.DeliverAll();
            if (report.creates.created == report.deletes.sent + 1) {
                ++report.deletes.sent;
                session->submitRequest(session->makeDeleteNodeReqSP(boost::make_shared<QString>(report.creates.last),
                                                                    boost::make_shared<DeleteCB>(report.deletes)));
            }
            engine.DeliverPending();
            if (!churn.heard.problem.isEmpty() && report.churnProblem.isEmpty())
                report.churnProblem = churn.heard.problem;
        }
        engine.DeliverAll();
        // Every thread's changes are made: what remains queued is delivered.
        loopsDone.arriveAndWait();
        engine.DeliverAll();
        report.stable = stable.heard;
    }
    session->close();
    engine.DeliverAll();
}

TEST(SoakThreads, EveryAnswerAndEventArrivesOnceWhileListenersComeAndGoAndMemoryStaysFlat)
{
    QString error;
    const boost::shared_ptr<Zel_MemoryTree> tree
        = Zel_MemoryTree::fromJson(soakTree(), QStringLiteral("soak.json"), &error);
    ASSERT_TRUE(tree) << qPrintable(error);

    const int seconds = soakSeconds();
    // A warm-up of a fifth of the run, then the measured run.
    long warmRss = -1;
    std::vector<ThreadReport> reports(kThreads);
    for (int phase = 0; phase < 2; ++phase) {
        const auto length = std::chrono::milliseconds(phase == 0 ? seconds * 200 : seconds * 800);
        const auto end = std::chrono::steady_clock::now() + length;
        std::vector<ThreadReport> phaseReports(kThreads);
        Barrier listening(kThreads);
        Barrier loopsDone(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(runClient, t, tree, end, std::ref(listening), std::ref(loopsDone),
                                 std::ref(phaseReports[t]));
        for (std::thread& thread : threads)
            thread.join();
        if (phase == 0)
            warmRss = residentKilobytes();
        else
            reports = phaseReports;
    }
    const long endRss = residentKilobytes();

    long creates = 0;
    long deletes = 0;
    for (int t = 0; t < kThreads; ++t) {
        const ThreadReport& r = reports[t];
        ASSERT_TRUE(r.loggedIn) << "thread " << t;
        // Each request ended exactly once, none failed.
        EXPECT_EQ(r.creates.ended, r.creates.sent) << "thread " << t;
        EXPECT_EQ(r.deletes.ended, r.deletes.sent) << "thread " << t;
        EXPECT_EQ(r.creates.failed + r.deletes.failed, 0) << "thread " << t;
        EXPECT_EQ(r.creates.created, r.creates.sent) << "thread " << t;
        EXPECT_TRUE(r.churnProblem.isEmpty()) << qPrintable(r.churnProblem);
        EXPECT_GT(r.churned, 0);
        creates += r.creates.created;
        deletes += r.deletes.sent;
    }
    EXPECT_GT(creates, kThreads * 10) << "the soak made too few changes to say anything";

    // Every session heard every change of every session exactly once, each
    // child added before it was removed (every folder made was deleted).
    EXPECT_EQ(deletes, creates);
    for (int t = 0; t < kThreads; ++t) {
        const Heard& heard = reports[t].stable;
        EXPECT_EQ(heard.added, creates) << "thread " << t;
        EXPECT_EQ(heard.removed, deletes) << "thread " << t;
        EXPECT_TRUE(heard.problem.isEmpty()) << "thread " << t << ": " << qPrintable(heard.problem);
        EXPECT_TRUE(heard.open.isEmpty()) << "thread " << t << ": " << heard.open.size() << " children never removed";
    }

    std::printf("soak: %d s, %d threads, %ld folders created, %ld deleted, resident %ld kB after warm-up, %ld kB at "
                "the end\n",
                seconds, kThreads, creates, deletes, warmRss, endRss);
    // Memory: the tree is back to its size (every folder made was deleted
    // but a thread's last), so the process should be too. Sanitizers keep
    // freed memory in quarantine: not judged there.
    if (!kSanitized && warmRss > 0 && endRss > 0) {
        EXPECT_LE(endRss, warmRss + std::max(8192L, warmRss / 5)) << "resident memory grew during the soak";
    }
}

} // namespace
