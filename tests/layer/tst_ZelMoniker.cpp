// zel::moniker: the moniker pointers the interface takes, from texts and nodes.
#include "zel/ZelMoniker.h"

#include <gtest/gtest.h>

namespace {

// A backend's node answers its moniker itself.
class BackendNode : public Zel_Node
{
public:
    explicit BackendNode(const QString& moniker)
        : mText(moniker)
    {
    }
    QString getMoniker() override
    {
        ++calls;
        return mText;
    }
    QString mText;
    int calls = 0;
};

} // namespace

TEST(ZelMoniker, MakesANewStringFromTextOrNode)
{
    const boost::shared_ptr<QString> a = zel::moniker(QStringLiteral("mem://n/7"));
    ASSERT_TRUE(a);
    EXPECT_NE(a.get(), zel::moniker(QStringLiteral("mem://n/7")).get()); // each call its own string
    EXPECT_EQ(zel::monikerText(a).toStdString(), "mem://n/7");

    boost::shared_ptr<BackendNode> node = boost::make_shared<BackendNode>(QStringLiteral("mem://n/9"));
    const boost::shared_ptr<QString> fromNode = zel::moniker(static_cast<Zel_Node&>(*node));
    const boost::shared_ptr<QString> fromShared = zel::moniker(boost::shared_ptr<Zel_Node>(node));
    ASSERT_TRUE(fromNode && fromShared);
    EXPECT_EQ(node->calls, 2); // through the node's own getMoniker
    node->mText = QStringLiteral("mem://n/10");
    EXPECT_EQ(*fromNode + *fromShared, QStringLiteral("mem://n/9mem://n/9")); // copies, not views

    // No node: no pointer, which reads as empty text; the empty text stays a
    // (non-null) pointer.
    EXPECT_FALSE(zel::moniker(boost::shared_ptr<Zel_Node>()));
    EXPECT_TRUE(zel::monikerText(boost::shared_ptr<QString>()).isEmpty());
    EXPECT_TRUE(zel::moniker(QString()) && zel::moniker(QString())->isEmpty());
}
