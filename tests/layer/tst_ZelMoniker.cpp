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
    const boost::shared_ptr<QString> b = zel::moniker(QStringLiteral("mem://n/7"));
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->toStdString(), "mem://n/7");
    EXPECT_NE(a.get(), b.get()); // each call its own string
    *a = QStringLiteral("changed");
    EXPECT_EQ(b->toStdString(), "mem://n/7");

    BackendNode node(QStringLiteral("mem://n/9"));
    const boost::shared_ptr<QString> fromNode = zel::moniker(static_cast<Zel_Node&>(node));
    ASSERT_TRUE(fromNode);
    EXPECT_EQ(fromNode->toStdString(), "mem://n/9");
    EXPECT_EQ(node.calls, 1); // through the node's own getMoniker
    node.mText = QStringLiteral("mem://n/10");
    EXPECT_EQ(fromNode->toStdString(), "mem://n/9"); // a copy, not a view

    boost::shared_ptr<Zel_Node> shared = boost::make_shared<BackendNode>(QStringLiteral("mem://n/11"));
    const boost::shared_ptr<QString> fromShared = zel::moniker(shared);
    ASSERT_TRUE(fromShared);
    EXPECT_EQ(fromShared->toStdString(), "mem://n/11");
}

TEST(ZelMoniker, EmptyNodeGivesEmptyPointerAndTextReadsBack)
{
    EXPECT_FALSE(zel::moniker(boost::shared_ptr<Zel_Node>()));
    EXPECT_TRUE(zel::monikerText(boost::shared_ptr<QString>()).isEmpty());
    EXPECT_EQ(zel::monikerText(zel::moniker(QStringLiteral("x/y"))).toStdString(), "x/y");
    // The empty text stays a (non-null) pointer to the empty text.
    const boost::shared_ptr<QString> empty = zel::moniker(QString());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}
