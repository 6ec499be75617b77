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

boost::shared_ptr<Zel_MemorySession> openSample(Orv_Engine& engine)
{
    QString error;
    boost::shared_ptr<Zel_MemorySession> session
        = Zel_MemorySession::open(QStringLiteral("memory:"), &engine, QStringLiteral("zel-tests"), &error);
    EXPECT_TRUE(session) << error.toStdString();
    return session;
}

zel::Reply<Zel_LoginCB> login(Orv_Engine& engine, Zel_MemorySession& session, const QString& password)
{
    return zel::submitAndWait<Zel_LoginCB>(engine, [&](const boost::shared_ptr<Zel_LoginCB>& cb) {
        return session.makeLoginReqSP(QStringLiteral("editor"), password, boost::shared_ptr<Zel_LoginCredentials>(),
                                      cb);
    });
}

// A request that never answers: its process pushes nothing, or one answer of
// a result that is not final, and no more.
class SilentRequest : public Orv_Request
{
public:
    SilentRequest(boost::shared_ptr<Zel_ResultCB> callback, bool answerOnce)
        : Orv_Request("SilentRequest", callback)
        , mCallback(std::move(callback))
        , mAnswerOnce(answerOnce)
    {
    }
    bool process(boost::shared_ptr<Orv_ResultQ> resultQ) override
    {
        if (mAnswerOnce) {
            auto result = boost::make_shared<Zel_GetNodeRes>(mCallback, false);
            result->setResult(boost::make_shared<Zel_Node>(QStringLiteral("only")), boost::make_shared<Zel_Error>());
            resultQ->Push(result);
        }
        return true;
    }

private:
    boost::shared_ptr<Zel_ResultCB> mCallback;
    bool mAnswerOnce;
};

} // namespace

TEST(ZelWait, ReturnsTheAnswersOrTheErrorsOfARequest)
{
    Orv_Engine engine;
    boost::shared_ptr<Zel_MemorySession> session = openSample(engine);
    ASSERT_TRUE(session);

    const zel::Reply<Zel_LoginCB> reply = login(engine, *session, QStringLiteral("wrong"));
    EXPECT_EQ(reply.status, zel::WaitStatus::Ended);
    EXPECT_FALSE(reply.ok());
    EXPECT_TRUE(reply.answers.empty());
    ASSERT_EQ(reply.errors.size(), 1u);
    EXPECT_EQ(reply.error()->getCode(), Zel_MemoryErrorCodes::LoginFailed);
    EXPECT_EQ(zel::describe(reply).toStdString(),
              "ended: 0 answers, 1 failure: Login failed: unknown user or wrong password. (code 1006)");

    const zel::Reply<Zel_LoginCB> loggedIn = login(engine, *session, QStringLiteral("editor"));
    EXPECT_EQ(loggedIn.status, zel::WaitStatus::Ended);
    EXPECT_TRUE(loggedIn.ok());
    ASSERT_EQ(loggedIn.answers.size(), 1u);
    EXPECT_EQ(loggedIn.answers[0].toStdString(), "editor");
    EXPECT_EQ(zel::describe(loggedIn).toStdString(), "ended: 1 answer");
}

TEST(ZelWait, TimesOutWhenTheRequestNeverEnds)
{
    Orv_Engine engine(1);

    const zel::Reply<Zel_ResultCB> silent = zel::submitAndWait<Zel_ResultCB>(
        engine, [](const boost::shared_ptr<Zel_ResultCB>& cb) { return boost::make_shared<SilentRequest>(cb, false); },
        milliseconds(30));
    EXPECT_EQ(silent.status, zel::WaitStatus::TimedOut);
    EXPECT_TRUE(silent.timedOut() && !silent.ok() && silent.answers.empty() && silent.errors.empty());
    EXPECT_EQ(zel::describe(silent).toStdString(), "timed out after 0 answers");

    // One answer and no end notice: the answer is kept, the wait still times out.
    const zel::Reply<Zel_ResultCB> partial = zel::submitAndWait<Zel_ResultCB>(
        engine, [](const boost::shared_ptr<Zel_ResultCB>& cb) { return boost::make_shared<SilentRequest>(cb, true); },
        milliseconds(30));
    EXPECT_EQ(partial.status, zel::WaitStatus::TimedOut);
    ASSERT_EQ(partial.answers.size(), 1u);
    EXPECT_EQ(partial.answers[0]->getNodeID().toStdString(), "only");
    EXPECT_EQ(zel::describe(partial).toStdString(), "timed out after 1 answer");
}

TEST(ZelWait, NoRequestIsNotSubmitted)
{
    Orv_Engine engine(1);
    int made = 0;
    const zel::Reply<Zel_ResultCB> reply = zel::submitAndWait<Zel_ResultCB>(
        engine,
        [&made](const boost::shared_ptr<Zel_ResultCB>& cb) {
            ++made;
            EXPECT_TRUE(cb);
            return boost::shared_ptr<Orv_Request>();
        },
        milliseconds(30000));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(reply.status, zel::WaitStatus::NotSubmitted);
    EXPECT_EQ(zel::describe(reply).toStdString(), "not submitted: no request was made");
}
