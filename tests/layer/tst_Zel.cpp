// The umbrella header alone is enough for a program that uses every family of
// the interface: a request of its own (a backend's view), its result and an
// adapted callback, value types, events, the engine and the trace log. A
// header the umbrella fails to bring in breaks this file's build.
#include <zel/Zel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A backend's request: answers two nodes, the second with an error.
class TwoNodesReq : public Zel_GetNodeReq
{
public:
    explicit TwoNodesReq(boost::shared_ptr<Zel_ResultCB> callback)
        : Zel_GetNodeReq(callback)
        , mCallback(std::move(callback))
    {
    }
    bool doProcess(boost::shared_ptr<Orv_Result>& result) override
    {
        auto res = boost::make_shared<Zel_GetNodeRes>(mCallback, true);
        res->setResult(boost::make_shared<Zel_Node>(QStringLiteral("first")), boost::make_shared<Zel_Error>());
        res->setResult(boost::shared_ptr<Zel_Node>(),
                       boost::make_shared<Zel_Error>(17, QStringLiteral("second failed")));
        result = res;
        return true;
    }

private:
    boost::shared_ptr<Zel_ResultCB> mCallback;
};

} // namespace

TEST(Zel, OneIncludeServesEveryFamily)
{
    Orv_Engine engine(1);
    const zel::Reply<Zel_ResultCB> reply = zel::submitAndWait<Zel_ResultCB>(
        engine, [](const boost::shared_ptr<Zel_ResultCB>& cb) { return boost::make_shared<TwoNodesReq>(cb); });
    ASSERT_EQ(reply.answers.size(), 1u);
    EXPECT_EQ(reply.answers[0]->getNodeID().toStdString(), "first");
    EXPECT_EQ(zel::describe(reply).toStdString(), "ended: 1 answer, 1 failure: second failed (code 17)");

    // The events family: an event and its mask.
    EXPECT_EQ(Zel_EventChildAdded(zel::moniker(QStringLiteral("p")), nullptr).getEventType(), zel::ChildAddedEvent);
}
