#include "Zel_MobDesc.h"
#include "Zel_MobDescList.h"
#include "Zel_MobID.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

TEST(Zel_MobIDTest, EmptinessAndExactEquality)
{
    EXPECT_TRUE(Zel_MobID().isEmpty() && Zel_MobID(QStringLiteral("")).isEmpty());
    EXPECT_TRUE(Zel_MobID() == Zel_MobID(QStringLiteral("")));
    EXPECT_FALSE(Zel_MobID(QStringLiteral(" ")).isEmpty());
    EXPECT_TRUE(Zel_MobID(QStringLiteral("abc")) != Zel_MobID(QStringLiteral("ABC")));
    EXPECT_FALSE(Zel_MobID(QStringLiteral("abc")) == Zel_MobID(QStringLiteral("ABC")));

    // The text is returned as is, by reference to the object's own text.
    const Zel_MobID id(QStringLiteral("  urn:smpte:umid:060A  "));
    EXPECT_EQ(id.toZelString().toStdString(), "  urn:smpte:umid:060A  ");
    EXPECT_EQ(&id.toZelString(), &id.toZelString());

    Zel_MobID assigned;
    assigned = id;
    assigned = assigned;
    EXPECT_TRUE(assigned == id);
}

TEST(Zel_MobIDTest, OrdersByCodeUnitAndAgreesWithEquality)
{
    // Code units, not locale or numbers: "10" < "9", 'Z' (0x5A) < 'a' (0x61) < U+00E9, and U+1F600
    // (the surrogate pair D83D DE00) < U+FB01.
    const std::vector<std::pair<QString, QString>> ascending
        = {{"A", "a"},
           {"ab", "abc"},
           {QString(), "0"},
           {"10", "9"},
           {"Z", "a"},
           {"a", QString(QChar(0xE9))},
           {QString::fromUtf8("\xF0\x9F\x98\x80"), QString(QChar(0xFB01))}};
    for (const auto& pair : ascending) {
        EXPECT_TRUE(Zel_MobID(pair.first) < Zel_MobID(pair.second)) << pair.first.toStdString();
        EXPECT_FALSE(Zel_MobID(pair.second) < Zel_MobID(pair.first)) << pair.first.toStdString();
    }
    EXPECT_FALSE(Zel_MobID(QStringLiteral("abc")) < Zel_MobID(QStringLiteral("abc")));

    // Usable as a key of ordered containers: null and empty are one key.
    std::map<Zel_MobID, int> map;
    map[Zel_MobID(QStringLiteral("b"))] = 1;
    map[Zel_MobID(QStringLiteral("a"))] = 2;
    map[Zel_MobID(QString())] = 3;
    map[Zel_MobID(QStringLiteral(""))] = 4;
    map[Zel_MobID(QStringLiteral("B"))] = 5;
    ASSERT_EQ(map.size(), 4u);
    std::vector<std::string> order;
    for (const auto& entry : map)
        order.push_back(entry.first.toZelString().toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"", "B", "a", "b"}));
    EXPECT_EQ(map[Zel_MobID()], 4);
}

TEST(Zel_MobDescTest, IsNullUnlessAnIdentifierOrAPathOtherThanOMAAFIsSet)
{
    EXPECT_TRUE(Zel_MobDesc().isNull());
    const Zel_MobDesc three(QStringLiteral("mob"), QStringLiteral("/aaf"), QStringLiteral("/head"));
    EXPECT_EQ((three.getMobID() + three.getAAFFilePath() + three.getHeadFrameFilePath()).toStdString(), "mob/aaf/head");
    EXPECT_TRUE((three.getOMAAFFilePath() + three.getOMF2FilePath()).isEmpty());
    EXPECT_FALSE(three.getGenerateFexSpaaf());
    EXPECT_FALSE(three.isNull());

    const std::vector<std::pair<void (Zel_MobDesc::*)(const QString&), bool>> setters
        = {{&Zel_MobDesc::setOMAAFFilePath, true},
           {&Zel_MobDesc::setHeadFrameFilePath, false},
           {&Zel_MobDesc::setOMF2FilePath, false},
           {&Zel_MobDesc::setAAFFilePath, false},
           {&Zel_MobDesc::setMobID, false}};
    for (std::size_t i = 0; i < setters.size(); ++i) {
        Zel_MobDesc d;
        (d.*setters[i].first)(QStringLiteral("/x"));
        EXPECT_EQ(d.isNull(), setters[i].second) << "setter " << i;
    }
    Zel_MobDesc onlyFlag;
    onlyFlag.setGenerateFexSpaaf(true);
    EXPECT_TRUE(onlyFlag.isNull());
}

TEST(Zel_MobDescListTest, AddCopiesOrSharesAndAssignmentReplaces)
{
    Zel_MobDescList list;
    Zel_MobDesc value(QStringLiteral("m1"), QString(), QString());
    list.add(value);
    value.setMobID(QStringLiteral("changed after add"));
    EXPECT_EQ(list.getMobDesc(0)->getMobID().toStdString(), "m1");

    const boost::shared_ptr<Zel_MobDesc> shared
        = boost::make_shared<Zel_MobDesc>(QStringLiteral("m2"), QString(), QString());
    list.add(shared);
    list.add(shared);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.getMobDesc(1), shared);
    EXPECT_EQ(list.getMobDesc(2), shared);
    EXPECT_FALSE(list.getMobDesc(3));

    EXPECT_EQ(Zel_MobDescList(list).getMobDesc(0), list.getMobDesc(0));
    Zel_MobDescList target;
    target.add(Zel_MobDesc(QStringLiteral("old"), QString(), QString()));
    target = list;
    ASSERT_EQ(target.size(), 3u);
    EXPECT_EQ(target.getMobDesc(0)->getMobID().toStdString(), "m1");
    target.getMobDesc(0)->setAAFFilePath(QStringLiteral("/seen"));
    EXPECT_EQ(list.getMobDesc(0)->getAAFFilePath().toStdString(), "/seen");

    Zel_MobDescList& self = list;
    list = self;
    EXPECT_EQ(list.size(), 3u);
}
