// The in-memory backend's umbrella header alone is enough to log in, change
// the tree and hear about it; and every request factory's answer can
// be submitted as it is. A header the umbrellas fail to bring in breaks this
// file's build.
#include <zel/ZelMemory.h>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {
template <class R, class... Args>
R answerOf(R (Zel_Session::*)(Args...));
} // namespace

// Every factory's request converts to the engine's request: its class is
// complete here. (The catalogue is meant to be included several times.)
#define ZEL_REQUEST(Stem, Base, Name, Params, ArgNames)                                    \
    static_assert(std::is_convertible<decltype(answerOf(&Zel_Session::make##Stem##ReqSP)), \
                                      boost::shared_ptr<Orv_Request>>::value,              \
                  "Zel_" #Stem "Req is not complete");
#include "zel_requests.def"
#undef ZEL_REQUEST

namespace {

class FolderWatch : public Zel_IEventListenerFolder
{
public:
    FolderWatch(boost::shared_ptr<QString> folder, unsigned long mask, boost::shared_ptr<Zel_Session> session)
        : Zel_IEventListenerFolder(folder, mask, session)
    {
    }
    ~FolderWatch() override { unregisterEventListener(); }
    void childAdded(boost::shared_ptr<QString> parent, boost::shared_ptr<QString>) override
    {
        heard.push_back("added under " + zel::monikerText(parent).toStdString());
    }
    std::vector<std::string> heard;
};

} // namespace

TEST(ZelMemory, OneIncludeServesLoginChangeAndEvents)
{
    Orv_Engine engine;
    boost::shared_ptr<Zel_MemorySession> session = Zel_MemorySession::open(QStringLiteral("memory:"), &engine);
    ASSERT_TRUE(session);
    ASSERT_TRUE(zel::submitAndWait<Zel_LoginCB>(engine, [&](const boost::shared_ptr<Zel_LoginCB>& cb) {
                    return session->makeLoginReqSP(QStringLiteral("editor"), QStringLiteral("editor"), nullptr, cb);
                }).ok());
    const boost::shared_ptr<QString> root = session->getRootMonikerSP();
    FolderWatch watch(root, zel::ChildAddedEvent, session);

    const zel::Reply<Zel_CreateFolderCB> created
        = zel::submitAndWait<Zel_CreateFolderCB>(engine, [&](const boost::shared_ptr<Zel_CreateFolderCB>& cb) {
              return session->makeCreateFolderReqSP(root, QStringLiteral("Umbrella"), cb);
          });
    ASSERT_TRUE(created.ok()) << zel::describe(created).toStdString();
    engine.DeliverAll();
    EXPECT_EQ(watch.heard, (std::vector<std::string>{"added under " + root->toStdString()}));
}
