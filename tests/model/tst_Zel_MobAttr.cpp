#include "Zel_MobAttr.h"
#include "Zel_MobAttrList.h"
#include "Zel_MobPropertyChange.h"
#include "Zel_Node.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace {

boost::shared_ptr<Zel_Node> node(const char* id)
{
    return boost::shared_ptr<Zel_Node>(new Zel_Node(QLatin1String(id)));
}

} // namespace

TEST(Zel_MobAttrTest, RendersKeyAndValuesWithTheBlanksBeforeTwoColons)
{
    const boost::shared_ptr<Zel_Node> clip = node("n1");
    Zel_MobAttr attr(Zel_MobID("M1"), clip, "clip name", "k", "a", "b", static_cast<Zel_MobAttr::AttrType>(7));
    EXPECT_EQ(QStringLiteral("mobID: M1, key: k, old val : a, new val: b, server val : "), attr.toZelString());
    EXPECT_TRUE(attr.getServerVal().isEmpty());

    attr.setServerValue("c");
    EXPECT_EQ(QStringLiteral("mobID: M1, key: k, old val : a, new val: b, server val : c"), attr.toZelString());

    // Copies share the node and take every field, the server value too.
    const Zel_MobAttr copy(attr);
    Zel_MobAttr assigned(Zel_MobID(), boost::shared_ptr<Zel_Node>(), "", "", "", "", Zel_MobAttr::AttrTypeDefault);
    assigned = attr;
    for (const Zel_MobAttr* made : std::vector<const Zel_MobAttr*>{&copy, &assigned}) {
        EXPECT_EQ(attr.toZelString() + attr.getMobName(), made->toZelString() + made->getMobName());
        EXPECT_EQ(7, made->getType());
        EXPECT_EQ(clip.get(), made->getNodeSP().get());
    }
    attr.setServerValue("changed");
    EXPECT_EQ(QStringLiteral("c"), copy.getServerVal());

    // A backend-defined type value outside the named ones is kept exactly.
    const Zel_MobAttr negative(Zel_MobID(), boost::shared_ptr<Zel_Node>(), "", "", "", "",
                               static_cast<Zel_MobAttr::AttrType>(-2147483647 - 1));
    EXPECT_EQ(-2147483647 - 1, static_cast<qint32>(negative.getType()));
    EXPECT_FALSE(negative.getNodeSP());
    EXPECT_EQ(QStringLiteral("mobID: , key: , old val : , new val: , server val : "), negative.toZelString());
    static_assert(sizeof(Zel_MobAttr::AttrType) == 4, "AttrType is a 32-bit integer");
    static_assert(Zel_MobAttr::AttrTypeDefault == 0, "type 0 exists");
}

TEST(Zel_MobAttrTest, ListAddsTypeZeroEntriesAndIndexesSafely)
{
    Zel_MobAttrList list;

    const boost::shared_ptr<Zel_Node> clip = node("n1");
    list.add(Zel_MobID("M1"), clip, "one", "k1", "a", "b");
    list.add(Zel_MobID("M1"), boost::shared_ptr<Zel_Node>(), "one", "k1", "a", "b"); // duplicates allowed
    list.add(Zel_MobID("M2"), clip, "two", "k2", "c", "d");
    ASSERT_EQ(3u, list.size());
    for (unsigned int i = 0; i < list.size(); ++i)
        EXPECT_EQ(Zel_MobAttr::AttrTypeDefault, list.getMobAttr(i)->getType());
    EXPECT_EQ(QStringLiteral("k2two"), list.getMobAttr(2)->getAttrKey() + list.getMobAttr(2)->getMobName());
    EXPECT_EQ(clip, list.getMobAttr(0)->getNodeSP());
    EXPECT_FALSE(list.getMobAttr(1)->getNodeSP());

    EXPECT_FALSE(list.getMobAttr(list.size()));
    EXPECT_FALSE(list.getMobAttr(0xFFFFFFFFull + 1)); // not truncated to index 0
    EXPECT_FALSE(list.getMobAttr(~0ull));
}

TEST(Zel_MobAttrTest, ListCopySharesAndAssignmentReplacesEntries)
{
    Zel_MobAttrList three;
    Zel_MobAttrList two;
    for (const char* key : {"a", "b", "c"})
        three.add(Zel_MobID(QString::fromLatin1(key).toUpper()), boost::shared_ptr<Zel_Node>(), "", key, "", "");
    for (const char* key : {"x", "y"})
        two.add(Zel_MobID(QString::fromLatin1(key).toUpper()), boost::shared_ptr<Zel_Node>(), "", key, "", "");

    const Zel_MobAttrList copy(three);
    ASSERT_EQ(3u, copy.size());
    EXPECT_EQ(three.getMobAttr(1).get(), copy.getMobAttr(1).get());

    three = two;
    ASSERT_EQ(2u, three.size());
    EXPECT_EQ(two.getMobAttr(0).get(), three.getMobAttr(0).get());
    EXPECT_EQ(two.getMobAttr(1).get(), three.getMobAttr(1).get());
    EXPECT_EQ(3u, copy.size()); // the earlier copy keeps the old entries

    three = two; // repeated assignment does not grow the list
    EXPECT_EQ(2u, three.size());

    const Zel_MobAttrList& self = two;
    two = self;
    ASSERT_EQ(2u, two.size());
    EXPECT_EQ(QStringLiteral("xy"), two.getMobAttr(0)->getAttrKey() + two.getMobAttr(1)->getAttrKey());
}

TEST(Zel_MobPropertyChangeTest, RendersThePropertyTextFormAndTheServerValue)
{
    const Zel_MobPropertyChange empty;
    EXPECT_EQ(QStringLiteral("mobID: , prop: Zel_Property(:::), new val: , server val : "), empty.toZelString());
    EXPECT_FALSE(empty.getNodeSP());
    EXPECT_TRUE(empty.getReturnPropertyList().isEmpty());

    Zel_PropertyList returned;
    returned.addIfKeyNotInList(Zel_Property("Name", "clip", QString()));
    const boost::shared_ptr<Zel_Node> clip = node("n1");
    Zel_MobPropertyChange change(Zel_MobID("M1"), clip, "clip name", Zel_Property("Tape", "T1", "cv"), "T2", returned);
    EXPECT_EQ(QStringLiteral("mobID: M1, prop: Zel_Property(Tape:T1::), new val: T2, server val : "),
              change.toZelString());
    change.setServerValue("T3");
    EXPECT_EQ(QStringLiteral("mobID: M1, prop: Zel_Property(Tape:T1::), new val: T2, server val : T3"),
              change.toZelString());

    // Copies take every field and share the node.
    Zel_MobPropertyChange assigned;
    assigned = change;
    const Zel_MobPropertyChange copy(change);
    for (const Zel_MobPropertyChange* made : std::vector<const Zel_MobPropertyChange*>{&assigned, &copy}) {
        EXPECT_EQ(change.toZelString(), made->toZelString());
        EXPECT_EQ(clip.get(), made->getNodeSP().get());
        EXPECT_EQ(QStringLiteral("clip name|cv"), made->getMobName() + '|' + made->getProperty().customValues());
        EXPECT_EQ(QStringLiteral("clip"), made->getReturnPropertyList().findByKey("Name").value());
    }
}
