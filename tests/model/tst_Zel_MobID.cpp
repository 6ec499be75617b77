#include "Zel_MobDesc.h"
#include "Zel_MobID.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

TEST(Zel_MobIDTest, EmptinessAndExactEquality)
{
    EXPECT_TRUE(Zel_MobID().isEmpty() && Zel_MobID(QStringLiteral("")).isEmpty() && !Zel_MobID(" ").isEmpty());
    EXPECT_TRUE(Zel_MobID() == Zel_MobID(QStringLiteral("")));
    EXPECT_TRUE(Zel_MobID("abc") != Zel_MobID("ABC") && !(Zel_MobID("abc") == Zel_MobID("ABC")));
    // The text is returned as is, by reference to the object's own text.
    const Zel_MobID id(QStringLiteral("  urn:smpte:umid:060A  "));
    EXPECT_EQ(id.toZelString().toStdString(), "  urn:smpte:umid:060A  ");
    EXPECT_EQ(&id.toZelString(), &id.toZelString());
}

TEST(Zel_MobIDTest, OrdersByCodeUnitAndAgreesWithEquality)
{
    // Code units, not locale: U+1F600 (the surrogate pair D83D DE00) < U+FB01.
    // (fuzz_mob_ids checks the order against QString's on many texts.)
    EXPECT_TRUE(Zel_MobID(QString::fromUtf8("\xF0\x9F\x98\x80")) < Zel_MobID(QString(QChar(0xFB01))));
    EXPECT_FALSE(Zel_MobID(QStringLiteral("abc")) < Zel_MobID(QStringLiteral("abc")));

    // Usable as a key of ordered containers: null and empty are one key.
    std::map<Zel_MobID, int> map;
    for (const QString& text :
         {QStringLiteral("b"), QStringLiteral("a"), QString(), QStringLiteral(""), QStringLiteral("B")})
        map[Zel_MobID(text)] = 0;
    std::string order;
    for (const auto& entry : map)
        order += entry.first.toZelString().toStdString() + "|";
    EXPECT_EQ(order, "|B|a|b|");
}

TEST(Zel_MobDescTest, IsNullUnlessAnIdentifierOrAPathOtherThanOMAAFIsSet)
{
    EXPECT_TRUE(Zel_MobDesc().isNull());
    const Zel_MobDesc three(QStringLiteral("mob"), QStringLiteral("/aaf"), QStringLiteral("/head"));
    EXPECT_EQ((three.getMobID() + three.getAAFFilePath() + three.getHeadFrameFilePath()).toStdString(), "mob/aaf/head");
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
