// submitAndWait: the answers of a request, waited for on the calling thread,
// against the in-memory backend and against requests that never end. The
// session's header alone makes its factories' requests complete (no request
// header is included here).
#include "zel/ZelWait.h"

#include "Orv_Engine.h"
#include "Orv_ResultQ.h"
#include "Zel_Error.h"
#include "Zel_GetNodeRes.h"
#include "Zel_MemoryErrorCodes.h"
#include "Zel_MemorySession.h"
#include "Zel_Node.h"
#include "Zel_ResultCB.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using std::chrono::milliseconds;

// Submits a login as "editor" with the given password and no credentials object, then blocks on
// this thread until the request ends; the test calls it first with a wrong password, then with the
// right one.
zel::Reply<Zel_LoginCB> login(Orv_Engine& engine, Zel_MemorySession& session, const QString& password)
{
    return zel::submitAndWait<Zel_LoginCB>(engine, [&](const boost::shared_ptr<Zel_LoginCB>& cb) {
        return session.makeLoginReqSP(QStringLiteral("editor"), password, boost::shared_ptr<Zel_LoginCredentials>(),
                                      cb);
    });
}

// A request that never ends: its process pushes one answer of a result that
// is not final, and no more.
class SilentRequest : public Orv_Request
{
public:
    // Keeps its own copy of the callback so that process can address the result it pushes.
    explicit SilentRequest(boost::shared_ptr<Zel_ResultCB> callback)
        : Orv_Request("SilentRequest", callback)
        , mCallback(std::move(callback))
    {
    }
    // Returning true with only a non-final result pushed means the request is taken as processed
    // but its end is never delivered.
    bool process(boost::shared_ptr<Orv_ResultQ> resultQ) override
    {
        auto result = boost::make_shared<Zel_GetNodeRes>(mCallback, false);
        // A default error object goes alongside the node; the timed-out reply still counts this as
        // an answer, not a failure.
        result->setResult(boost::make_shared<Zel_Node>(QStringLiteral("only")), boost::make_shared<Zel_Error>());
        resultQ->Push(result);
        return true;
    }

private:
    boost::shared_ptr<Zel_ResultCB> mCallback;
};

} // namespace

TEST(ZelWait, ReturnsTheAnswersOrTheErrorsOfARequest)
{
    Orv_Engine engine;
    QString error;
    boost::shared_ptr<Zel_MemorySession> session
        = Zel_MemorySession::open(QStringLiteral("memory:"), &engine, QStringLiteral("zel-tests"), &error);
    ASSERT_TRUE(session) << error.toStdString();

    // A wrong password ends the request with one error and no answer: the status is Ended, but
    // ok() is false because an error came back.
    const zel::Reply<Zel_LoginCB> reply = login(engine, *session, QStringLiteral("wrong"));
    EXPECT_TRUE(reply.status == zel::WaitStatus::Ended && !reply.ok() && reply.answers.empty());
    ASSERT_EQ(reply.errors.size(), 1u);
    EXPECT_EQ(reply.error()->getCode(), Zel_MemoryErrorCodes::LoginFailed);
    // describe gives the state, the answer and failure counts, then the error's message and code.
    EXPECT_EQ(zel::describe(reply).toStdString(),
              "ended: 0 answers, 1 failure: Login failed: unknown user or wrong password. (code 1006)");

    // The same session is reused: the failed login leaves it able to log in again.
    const zel::Reply<Zel_LoginCB> loggedIn = login(engine, *session, QStringLiteral("editor"));
    EXPECT_TRUE(loggedIn.status == zel::WaitStatus::Ended && loggedIn.ok());
    ASSERT_EQ(loggedIn.answers.size(), 1u);
    // The one answer of a login is the user name.
    EXPECT_EQ(loggedIn.answers[0].toStdString(), "editor");
    EXPECT_EQ(zel::describe(loggedIn).toStdString(), "ended: 1 answer");
}

TEST(ZelWait, TimesOutWhenTheRequestNeverEndsKeepingTheAnswersSoFar)
{
    Orv_Engine engine(1);
    // The wait lasts 30 ms; the answer pushed before it ran out is kept in the timed-out reply.
    const zel::Reply<Zel_ResultCB> partial = zel::submitAndWait<Zel_ResultCB>(
        engine, [](const boost::shared_ptr<Zel_ResultCB>& cb) { return boost::make_shared<SilentRequest>(cb); },
        milliseconds(30));
    // timedOut() agrees with the status, and a timed-out reply is not ok() even though it holds an
    // answer.
    EXPECT_TRUE(partial.status == zel::WaitStatus::TimedOut && partial.timedOut() && !partial.ok());
    ASSERT_EQ(partial.answers.size(), 1u);
    EXPECT_EQ(partial.answers[0]->getNodeID().toStdString(), "only");
    EXPECT_EQ(zel::describe(partial).toStdString(), "timed out after 1 answer");
}

TEST(ZelWait, NoRequestIsNotSubmitted)
{
    Orv_Engine engine(1);
    int made = 0;
    // The factory returns a null request, so nothing reaches the engine; the reply is NotSubmitted
    // rather than timed out, although 30 seconds were allowed.
    const zel::Reply<Zel_ResultCB> reply = zel::submitAndWait<Zel_ResultCB>(
        engine,
        [&made](const boost::shared_ptr<Zel_ResultCB>& cb) {
            made += cb ? 1 : 0; // called once, with the waiting callback
            return boost::shared_ptr<Orv_Request>();
        },
        milliseconds(30000));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(reply.status, zel::WaitStatus::NotSubmitted);
    EXPECT_EQ(zel::describe(reply).toStdString(), "not submitted: no request was made");
}
