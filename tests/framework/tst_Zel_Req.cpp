#include "TraceCapture.h"

#include "Orv_ResultQ.h"
#include "Orv_ResultsCB.h"
#include "Zel_Req.h"
#include "Zel_Res.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct NullCB : Orv_ResultsCB
{
    NullCB()
        : Orv_ResultsCB(Orv_RequestID(Orv_RequestID::Callback))
    {
    }
};

struct EmptyRes : Zel_Res
{
    EmptyRes()
        : Zel_Res(boost::make_shared<NullCB>(), true)
    {
    }
    bool haveResults() override { return false; }
    bool isCurrentResultError() override { return true; }
    void doFailed() override { }
    void doSucceeded() override { }
    void doFinished() override { }
};

// A request whose work is a function given by the test.
struct ScriptedReq : Zel_Req
{
    explicit ScriptedReq(QString name, std::function<bool(boost::shared_ptr<Orv_Result>&)> work)
        : Zel_Req(std::move(name), boost::make_shared<NullCB>())
        , mWork(std::move(work))
    {
    }
    bool doProcess(boost::shared_ptr<Orv_Result>& result) override
    {
        ++mRuns;
        return mWork(result);
    }
    boost::shared_ptr<Orv_ResultQ> queue() const { return getORVResultQ(); }

    std::function<bool(boost::shared_ptr<Orv_Result>&)> mWork;
    int mRuns = 0;
};

std::string idText(const Zel_Req& request)
{
    return " ID:" + std::to_string(request.getRequestID().getValue()) + ")";
}

// The trace lines, without the seconds part a slow machine may add to a
// closing line (its format is the trace log's own, tested there).
std::vector<std::string> linesWithoutSeconds(const TraceCapture& capture)
{
    std::vector<std::string> lines = capture.orvLines();
    for (std::string& line : lines) {
        const std::size_t seconds = line.rfind(" (");
        if (seconds != std::string::npos && line.size() > 9 && line.compare(line.size() - 9, 9, " seconds)") == 0)
            line.erase(seconds);
    }
    return lines;
}

} // namespace

TEST(Zel_ReqTest, TracesStartAndEndAroundWorkAndPushesTheResultAndAnEmptyQueueSkipsTheWork)
{
    TraceCapture capture;
    const boost::shared_ptr<Orv_Result> produced = boost::make_shared<EmptyRes>();
    ScriptedReq request(QStringLiteral("Zel_GetNodeReq"), [&](boost::shared_ptr<Orv_Result>& result) {
        result = produced;
        return true;
    });
    const boost::shared_ptr<Orv_ResultQ> queue = boost::make_shared<Orv_ResultQ>();
    EXPECT_TRUE(request.process(queue));
    EXPECT_EQ(request.queue(), queue);
    ASSERT_EQ(queue->Size(), 1u);
    EXPECT_EQ(queue->TryPop(), produced);

    // Without a queue the work is skipped but traced; an empty name leaves the source out.
    ScriptedReq skipped(QStringLiteral("R"), [](boost::shared_ptr<Orv_Result>&) { return true; });
    EXPECT_FALSE(skipped.process(boost::shared_ptr<Orv_ResultQ>()));
    ScriptedReq unnamed(QString(), [](boost::shared_ptr<Orv_Result>&) { return true; });
    EXPECT_FALSE(unnamed.process(boost::shared_ptr<Orv_ResultQ>()));
    EXPECT_EQ(request.mRuns + skipped.mRuns + unnamed.mRuns, 1);
    EXPECT_EQ(linesWithoutSeconds(capture),
              (std::vector<std::string>{
                  "ZEL: Zel_GetNodeReq: processing request" + idText(request),
                  "ZEL: Zel_GetNodeReq: processed request" + idText(request),
                  "ZEL: R: processing request" + idText(skipped), "ZEL: R: processed request" + idText(skipped),
                  "ZEL: processing request" + idText(unnamed), "ZEL: processed request" + idText(unnamed)}));
    EXPECT_EQ(capture.qtLines().size(), 6);
    // Request numbers are distinct and increasing.
    EXPECT_GT(request.getRequestID().getValue(), 0);
    EXPECT_GT(skipped.getRequestID().getValue(), request.getRequestID().getValue());
}

TEST(Zel_ReqTest, NameIsStoredAsLatin1AndComesBackWholeFromGetName)
{
    // getName() reads the engine's name as Latin-1, so the name must be stored as
    // Latin-1 too: a UTF-8 copy would come back with two characters for the e-acute.
    const QString name = QStringLiteral("Z") + QChar(0xE9) + QStringLiteral("l");
    ScriptedReq request(name, nullptr);
    EXPECT_EQ(request.getName(), name);
    EXPECT_EQ(request.name(), std::string("Z\xE9l"));

    // Units above 0xFF become '?', one per UTF-16 unit (a surrogate pair gives
    // two), exactly as QString::toLatin1() writes them.
    const QString wide = QStringLiteral("Req ") + QChar(0x416) + QChar(0xFF) + QChar(0x100) + QChar(0xD83C)
        + QChar(0xDFAC) + QChar(0x7F);
    EXPECT_EQ(ScriptedReq(wide, nullptr).name(), std::string("Req ?\xFF???\x7F"));

    // The engine's name is a std::string with its own length; a NUL inside it
    // is a character of the name, not its end.
    const QString withNul = QStringLiteral("Zel_Get") + QChar(0) + QStringLiteral("NodeReq") + QChar(0);
    ScriptedReq nul(withNul, nullptr);
    EXPECT_EQ(nul.name(), std::string("Zel_Get\0NodeReq\0", 16));
    EXPECT_EQ(nul.getName(), withNul);
}

TEST(Zel_ReqTest, WorkPassesItsAnswerPushesOnlyAResultAndAnExceptionPushesNothing)
{
    TraceCapture capture;
    const boost::shared_ptr<Orv_ResultQ> queue = boost::make_shared<Orv_ResultQ>();
    ScriptedReq no(QStringLiteral("N"), [](boost::shared_ptr<Orv_Result>&) { return false; });
    EXPECT_FALSE(no.process(queue));
    EXPECT_EQ(queue->Size(), 0u);

    // A result with answer false is still pushed; processing again runs the
    // work again, on the new queue.
    ScriptedReq falseWithResult(QStringLiteral("F"), [](boost::shared_ptr<Orv_Result>& result) {
        result = boost::make_shared<EmptyRes>();
        return false;
    });
    EXPECT_FALSE(falseWithResult.process(queue));
    const boost::shared_ptr<Orv_ResultQ> second = boost::make_shared<Orv_ResultQ>();
    falseWithResult.process(second);
    EXPECT_EQ(falseWithResult.mRuns, 2);
    EXPECT_EQ(queue->Size(), 1u);
    EXPECT_EQ(second->Size(), 1u);
    EXPECT_EQ(falseWithResult.queue(), second);

    ScriptedReq thrower(QStringLiteral("Thrower"), [](boost::shared_ptr<Orv_Result>& result) -> bool {
        result = boost::make_shared<EmptyRes>();
        throw std::runtime_error("work failed");
    });
    EXPECT_THROW(thrower.process(second), std::runtime_error);
    EXPECT_EQ(second->Size(), 1u);
    // Two lines per finished run; the thrower's closing line is never reached.
    ASSERT_EQ(capture.orvLines().size(), 7u);
    EXPECT_EQ(capture.orvLines().back(), "ZEL: Thrower: processing request" + idText(thrower));
}
