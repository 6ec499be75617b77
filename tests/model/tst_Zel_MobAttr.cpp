/*
 * Tests mob attribute records, the list that collects them, and mob property changes. An attribute
 * pairs a mob identifier and a node with a key and its old, new and server values; its text form
 * and its copies are checked. The list creates records through add, hands them out as shared
 * pointers by index, and shares those records with its copies. A property change carries a
 * property, a new value, a server value and a returned property list, and copies must keep all of
 * these.
 */
#include "Zel_MobAttr.h"
#include "Zel_MobAttrList.h"
#include "Zel_MobPropertyChange.h"
#include "Zel_Node.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

boost::shared_ptr<Zel_Node> node(const char* id)
{
    // A plain base node with the given ID; the tests only compare its address.
    return boost::shared_ptr<Zel_Node>(new Zel_Node(QLatin1String(id)));
}

} // namespace

TEST(Zel_MobAttrTest, RendersKeyAndValuesWithTheBlanksBeforeTwoColons)
{
    const boost::shared_ptr<Zel_Node> clip = node("n1");
    // The type is cast from a plain 7, so copies can be checked to carry it.
    Zel_MobAttr attr(Zel_MobID("M1"), clip, "clip name", "k", "a", "b", static_cast<Zel_MobAttr::AttrType>(7));
    // The server value starts empty; the text form has a blank before the colon after "old val"
    // and "server val" but not after "new val".
    EXPECT_EQ(QStringLiteral("mobID: M1, key: k, old val : a, new val: b, server val : "), attr.toZelString());
    attr.setServerValue("c");
    EXPECT_EQ(QStringLiteral("mobID: M1, key: k, old val : a, new val: b, server val : c"), attr.toZelString());

    // Copies share the node and take every field, the server value too.
    const Zel_MobAttr copy(attr);
    // Every field starts empty, so any field the assignment missed would show in the comparisons
    // below.
    Zel_MobAttr assigned(Zel_MobID(), boost::shared_ptr<Zel_Node>(), "", "", "", "", Zel_MobAttr::AttrTypeDefault);
    assigned = attr;
    for (const Zel_MobAttr* made : std::vector<const Zel_MobAttr*>{&copy, &assigned}) {
        EXPECT_EQ(attr.toZelString() + attr.getMobName(), made->toZelString() + made->getMobName());
        EXPECT_EQ(7, made->getType());
        // Copies hold the same node pointer, not a new node.
        EXPECT_EQ(clip.get(), made->getNodeSP().get());
    }
}

TEST(Zel_MobAttrTest, ListAddsTypeZeroEntriesIndexesSafelyAndCopiesShareThem)
{
    Zel_MobAttrList three;
    Zel_MobAttrList two;
    const boost::shared_ptr<Zel_Node> clip = node("n1");
    three.add(Zel_MobID("M1"), clip, "one", "a", "", "");
    // With the same record added twice, the list holds three entries.
    three.add(Zel_MobID("M1"), clip, "one", "a", "", ""); // duplicates allowed
    // A null node is accepted and comes back null.
    three.add(Zel_MobID("M2"), nullptr, "two", "c", "", "");
    two.add(Zel_MobID("X"), nullptr, "", "x", "", "");
    two.add(Zel_MobID("Y"), nullptr, "", "y", "", "");
    // add gives every record the default type.
    for (unsigned int i = 0; i < three.size(); ++i)
        EXPECT_EQ(Zel_MobAttr::AttrTypeDefault, three.getMobAttr(i)->getType());
    EXPECT_TRUE(three.getMobAttr(0)->getNodeSP() == clip && !three.getMobAttr(2)->getNodeSP());
    // Indices at size, at 2^32 and at the maximum all return null; a 32-bit cut of 2^32 would have
    // read entry 0.
    EXPECT_FALSE(three.getMobAttr(three.size()) || three.getMobAttr(0xFFFFFFFFull + 1) // not truncated to index 0
                 || three.getMobAttr(~0ull));

    const Zel_MobAttrList copy(three);
    // The copy holds the same record object, not a duplicate.
    EXPECT_EQ(three.getMobAttr(2).get(), copy.getMobAttr(2).get());
    three = two;
    // After two assignments the list still has two entries, because assignment replaces the
    // contents.
    three = two; // repeated assignment does not grow the list
    const Zel_MobAttrList& self = two;
    // Self-assignment through a reference must keep two's own records.
    two = self;
    const auto keys = [](const Zel_MobAttrList& list) {
        QString text;
        for (unsigned int i = 0; i < list.size(); ++i)
            text += list.getMobAttr(i)->getAttrKey() + list.getMobAttr(i)->getMobName();
        return text;
    };
    // Key plus mob name for each entry: copy kept the original three, while three and two both
    // hold x and y.
    EXPECT_EQ(QStringLiteral("aoneaonectwo|xy|xy"), keys(copy) + '|' + keys(three) + '|' + keys(two));
    // After assignment both lists point to the same record objects.
    EXPECT_EQ(two.getMobAttr(1).get(), three.getMobAttr(1).get());
}

TEST(Zel_MobPropertyChangeTest, RendersThePropertyTextFormAndTheServerValueAndCopiesEveryField)
{
    // A default change renders empty fields, and the property in its text form with empty parts.
    EXPECT_EQ(QStringLiteral("mobID: , prop: Zel_Property(:::), new val: , server val : "),
              Zel_MobPropertyChange().toZelString());
    Zel_PropertyList returned;
    // One "Name" property only, so findByKey below finds "clip".
    returned.addIfKeyNotInList(Zel_Property("Name", "clip", QString()));
    const boost::shared_ptr<Zel_Node> clip = node("n1");
    // The property carries the custom value "cv", which the text form leaves out but getProperty
    // keeps.
    Zel_MobPropertyChange change(Zel_MobID("M1"), clip, "clip name", Zel_Property("Tape", "T1", "cv"), "T2", returned);
    change.setServerValue("T3");
    EXPECT_EQ(QStringLiteral("mobID: M1, prop: Zel_Property(Tape:T1::), new val: T2, server val : T3"),
              change.toZelString());

    Zel_MobPropertyChange assigned;
    // Assigned from a default change and also copy-constructed; both must match the original's
    // text, node, name, property and returned list.
    assigned = change;
    const Zel_MobPropertyChange copy(change);
    for (const Zel_MobPropertyChange* made : std::vector<const Zel_MobPropertyChange*>{&assigned, &copy}) {
        EXPECT_EQ(change.toZelString(), made->toZelString());
        EXPECT_EQ(clip.get(), made->getNodeSP().get());
        EXPECT_EQ(QStringLiteral("clip name|cv|clip"),
                  made->getMobName() + '|' + made->getProperty().customValues() + '|'
                      + made->getReturnPropertyList().findByKey("Name").value());
    }
}
