/*
 * Tests how Zel_Property answers questions about a key: a manager passed to the call answers
 * first, else the process-wide registered manager, else fixed fallbacks. TaggedManager answers
 * with its tag and logs every question, so the tests check both the answers and the order and
 * number of questions asked. The fixture clears the registration around each test because it
 * outlives any single test. Further tests cover equality, emptiness, the text form of a property
 * list and the exact spelling of the key constants.
 */
#include "Zel_Property.h"
#include "Zel_PropertyKeys.h"
#include "Zel_PropertyList.h"
#include "Zel_PropertyManager.h"
#include "Zel_SequenceKeys.h"

#include <QStringList>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Converting to std::string lets every expectation compare against a plain string literal.
std::string str(const QString& text)
{
    return text.toStdString();
}

// A manager whose answers carry its tag, and that records what it was asked:
// "question(argument)"; texts answer "<tag><infix><argument>".
class TaggedManager : public Zel_PropertyManager
{
public:
    // Every yes/no question returns answer, except getHasCustomValues, which returns its inverse,
    // and getIsType, which also returns true for types added with answerTrueForType.
    explicit TaggedManager(const QString& tag, bool answer = false)
        : mTag(tag)
        , mAnswer(answer)
    {
    }

    QString getDisplayName(const QString& key) override { return ask("getDisplayName", key, "-display-"); }
    bool getIsModifiable(const QString& key) override { return yes("getIsModifiable", key); }
    bool getIsAvailable(const QString& key) override { return yes("getIsAvailable", key); }
    QString getInternalName(const QString& key) override { return ask("getInternalName", key, "-internal-"); }
    bool getIsType(Zel_PropertyKeyType type, const QString& key) override
    {
        // The question is logged before the type set is checked, so a type that answers true still
        // appears in calls(), with the type printed as its number, e.g. "getIsType(2,Res)".
        return yes("getIsType", QString::number(type) + QLatin1Char(',') + key) || mTrueTypes.count(type);
    }
    bool getIsTextSearchable(const QString& key) override { return yes("getIsTextSearchable", key); }
    // Inverted: a manager built with answer false reports true here, which gives the leading 1 in
    // the "100" flags from staticAnswers.
    bool getHasCustomValues(const QString& key) override { return !yes("getHasCustomValues", key); }
    // The comma operator logs "getKeys()", discards ask's text and returns an empty list.
    QStringList getKeys() override { return ask("getKeys", QString()), QStringList(); }
    QString getKeyByDisplayName(const QString& name) override { return ask("getKeyByDisplayName", name, "-key-"); }

    void answerTrueForType(int type) { mTrueTypes.insert(type); }
    // The questions asked so far, joined by "|".
    std::string calls() const { return mCalls.join(QLatin1Char('|')).toStdString(); }
    int callCount() const { return mCalls.size(); }

private:
    // Every question passes through here: it appends "question(argument)" to the log and builds
    // the text answer, e.g. tag "reg", infix "-display-" and key "Tape" give "reg-display-Tape".
    QString ask(const char* question, const QString& argument, const char* infix = "")
    {
        mCalls.append(QLatin1String(question) + QLatin1Char('(') + argument + QLatin1Char(')'));
        return mTag + QLatin1String(infix) + argument;
    }
    bool yes(const char* question, const QString& argument)
    {
        ask(question, argument);
        return mAnswer;
    }

    QString mTag;
    bool mAnswer;
    std::set<int> mTrueTypes;
    QStringList mCalls;
};

// The registration is process-wide: every test starts and ends without one.
class Zel_PropertyTest : public ::testing::Test
{
protected:
    // Clearing in both SetUp and TearDown means no test sees a manager left over from another,
    // whatever order the tests run in.
    void SetUp() override { Zel_Property::setPropertyManagerSP(boost::shared_ptr<Zel_PropertyManager>()); }
    void TearDown() override { Zel_Property::setPropertyManagerSP(boost::shared_ptr<Zel_PropertyManager>()); }
};

// Custom values default to empty.
Zel_Property prop(const char* key, const char* value, const char* custom = "")
{
    return Zel_Property(QString::fromLatin1(key), QString::fromLatin1(value), QString::fromLatin1(custom));
}

boost::shared_ptr<TaggedManager> manager(const char* tag, bool answer = false)
{
    return boost::make_shared<TaggedManager>(QString::fromLatin1(tag), answer);
}

// The static questions' answers about "Name" (names, then flags as 0/1).
std::string staticAnswers()
{
    const QString name = QStringLiteral("Name");
    std::string text = str(Zel_Property::getDisplayName(name)) + '|';
    text += str(Zel_Property::getKeyByDisplayName(name)) + '|';
    text += char('0' + Zel_Property::getHasCustomValues(name));
    text += char('0' + Zel_Property::getIsModifiable(name));
    return text + char('0' + Zel_Property::getIsType(Zel_PropertyKeyType_None, name));
}

// A property's answers through the manager, or the registered one (names,
// then flags as 0/1).
std::string answers(const Zel_Property& p,
                    boost::shared_ptr<Zel_PropertyManager> m = boost::shared_ptr<Zel_PropertyManager>())
{
    // One question per statement: the managers record the order they are asked in.
    std::string text = str(p.displayName(m)) + '|';
    text += str(p.internalName(m)) + '|';
    text += char('0' + p.isAvailable(m));
    text += char('0' + p.isModifiable(m));
    text += char('0' + p.isTextSearchable(m));
    return text + char('0' + p.isType(Zel_PropertyKeyType_None, m));
}

} // namespace

TEST_F(Zel_PropertyTest, ResolvesArgumentThenRegisteredThenFallback)
{
    // The registered manager answers false and the argument manager answers true, so the four
    // flags show which one answered: "1111" for the argument, "0000" for the registered one.
    const boost::shared_ptr<TaggedManager> registered = manager("reg", false), argument = manager("arg", true);
    Zel_Property::setPropertyManagerSP(registered);
    ASSERT_EQ(Zel_Property::getPropertyManagerSP(), registered);
    const Zel_Property p = prop("Tape", "t1");
    // The argument wins, for that call only; without one the registered manager answers.
    EXPECT_EQ(answers(p, argument), "arg-display-Tape|arg-internal-Tape|1111");
    // The argument manager served the whole call, so the registered one has logged nothing.
    EXPECT_EQ(registered->calls(), "");
    EXPECT_EQ(answers(p), "reg-display-Tape|reg-internal-Tape|0000");
    EXPECT_EQ(registered->calls(),
              "getDisplayName(Tape)|getInternalName(Tape)|getIsAvailable(Tape)|getIsModifiable(Tape)|"
              "getIsTextSearchable(Tape)|getIsType(0,Tape)");

    // The static questions always ask the registered manager.
    EXPECT_EQ(staticAnswers(), "reg-display-Name|reg-key-Name|100");
    // Six questions from answers(p) plus five from staticAnswers give 11.
    EXPECT_EQ(registered->callCount(), 11);

    // An empty pointer unregisters: fallbacks again, the manager not asked.
    Zel_Property::setPropertyManagerSP(boost::shared_ptr<Zel_PropertyManager>());
    // With no manager, both names fall back to empty and all four flags to true, and the count
    // staying at 11 shows the old manager is no longer asked.
    EXPECT_TRUE(!Zel_Property::getPropertyManagerSP() && answers(p) == "||1111" && registered->callCount() == 11);
}

TEST_F(Zel_PropertyTest, DestroyedManagerReadsAsNoneAndIsNeverOwned)
{
    boost::shared_ptr<TaggedManager> gone = manager("gone", false);
    const boost::weak_ptr<TaggedManager> watch = gone;
    Zel_Property::setPropertyManagerSP(gone);
    EXPECT_FALSE(Zel_Property::getIsModifiable(QStringLiteral("Name")));
    EXPECT_EQ(gone.use_count(), 1); // the registration holds no strong reference

    // Gone: every question gets its fallback answer.
    gone.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(Zel_Property::getPropertyManagerSP());
    // After the manager dies, the static fallbacks are empty names, false for custom values, and
    // true for modifiable and type, hence "||011".
    EXPECT_EQ(staticAnswers(), "||011");
    const Zel_Property p = prop("Name", "x");
    EXPECT_EQ(answers(p), "||1111");
    // Without a manager, isResolution and isType both answer true, even for the arbitrary cast
    // value 77.
    EXPECT_TRUE(p.isResolution() && p.isType(static_cast<Zel_PropertyKeyType>(77)));
    // The text form is "Zel_Property(key:value:displayName:internalName)"; with no manager both
    // names are empty, hence the two trailing colons.
    EXPECT_EQ(str(p), "Zel_Property(Name:x::)");

    // Registering another manager replaces the first at once.
    const boost::shared_ptr<TaggedManager> first = manager("one"), second = manager("two");
    Zel_Property::setPropertyManagerSP(first);
    Zel_Property::setPropertyManagerSP(second);
    // Appending first's log checks it was never asked: an empty log leaves exactly
    // "two-display-k".
    EXPECT_EQ(str(Zel_Property::getDisplayName(QStringLiteral("k"))) + first->calls(), "two-display-k");
}

TEST_F(Zel_PropertyTest, IsResolutionAsksTypeTwoThenThree)
{
    const Zel_Property p = prop("Res", "1080");
    // {type answering true, answer, questions asked}
    const std::vector<std::tuple<int, bool, std::string>> rows = {{3, true, "getIsType(2,Res)|getIsType(3,Res)"},
                                                                  {2, true, "getIsType(2,Res)"},
                                                                  {-1, false, "getIsType(2,Res)|getIsType(3,Res)"}};
    for (const auto& row : rows) {
        // A fresh manager for each row gives each row an empty call log.
        const boost::shared_ptr<TaggedManager> m = manager("m", false);
        m->answerTrueForType(std::get<0>(row));
        EXPECT_EQ(p.isResolution(m), std::get<1>(row));
        EXPECT_EQ(m->calls(), std::get<2>(row));
    }
}

TEST_F(Zel_PropertyTest, EqualityIgnoresCustomValuesAndEmptinessIgnoresThem)
{
    // Custom values take no part in == or !=: "c1" and "c2" compare equal, and so do "c1" and no
    // custom value.
    EXPECT_TRUE(prop("Name", "a", "c1") == prop("Name", "a", "c2") && !(prop("Name", "a", "c1") != prop("Name", "a")));
    // Key and value compare case-sensitively.
    EXPECT_TRUE(prop("Name", "a") != prop("name", "a") && prop("Name", "a") != prop("Name", "A"));
    // A property is empty when both key and value are empty, whatever its custom values; either
    // one being non-empty makes it non-empty.
    EXPECT_TRUE(Zel_Property().isEmpty() && prop("", "", "custom only").isEmpty());
    EXPECT_FALSE(prop("", "v").isEmpty() || prop("k", "").isEmpty());
}

TEST_F(Zel_PropertyTest, TraceFormTakesNamesFromTheRegisteredManager)
{
    // The list's text form puts one property per line, joined by newlines, with names asked from
    // the registered manager; the custom value "ignored" does not appear.
    Zel_PropertyList list;
    list += prop("Name", "x", "ignored");
    list += prop("Tape", "y");
    const boost::shared_ptr<TaggedManager> m = manager("m"); // the registration holds it weakly
    Zel_Property::setPropertyManagerSP(m);
    EXPECT_EQ(str(list),
              "Zel_Property(Name:x:m-display-Name:m-internal-Name)\n"
              "Zel_Property(Tape:y:m-display-Tape:m-internal-Tape)");
    // Each property asks for its display name and then its internal name, in list order, giving
    // four questions in all.
    EXPECT_EQ(m->calls(), "getDisplayName(Name)|getInternalName(Name)|getDisplayName(Tape)|getInternalName(Tape)");
}

TEST(Zel_PropertyKeysTest, SpellTheServersKeysExactly)
{
    const QStringList keys = QStringList()
        << Zel_PropKey_Name << Zel_PropKey_MobID << Zel_PropKey_Duration << Zel_PropKey_Tape << Zel_PropKey_TapeID
        << Zel_PropKey_ModifiedDate << Zel_PropKey_Tracks << Zel_PropKey_Comments << Zel_PropKey_MimeType
        << Zel_PropKey_OmmMobComplete << Zel_PropKey_EwcExpectedDur << Zel_PropKey_EwcKnownMediaDur
        << Zel_PropKey_QmOffsetToSource << Zel_PropKey_QmSourceMobID << Zel_PropKey_QmTrackInfo
        << Zel_PropKey_MetadataType << Zel_PropKey_Frame << Zel_PropKey_MarkIN << Zel_PropKey_MarkOUT
        << Zel_PropKey_KopWorkgroupStatus << Zel_PropKey_Position << Zel_PropKey_Start << Zel_PropKey_CreationDate
        << Zel_PropKey_SCRT << Zel_PropKey_SMOT << Zel_PropKey_SCIT << Zel_PropKey_SIMT << Zel_PropKey_CategoryValues
        << Zel_PropKey_Category << Zel_PropKey_LocatorAnnotationValues << Zel_PropKey_StoryID
        << Zel_PropKey_ReviewSequence << Zel_PropKey_Path << Zel_PropKey_KopServerAuthOwner
        << Zel_PropKey_KopServerWGContainsDRMClip << Zel_PropKey_CustomList << Zel_PropKey_CreatedBy
        << Zel_PropKey_AppliedDefaults << Zel_PropKey_DurationTC << Zel_PropKey_VersionNumber << Zel_PropKey_LockedBy
        << Zel_PropKey_LockedOn << Zel_PropKey_Color << Zel_PropKey_SyncedProjectGUID << Zel_PropKey_SyncedProjectType
        << Zel_MasterAndSonarisSequence << Zel_SonarisSequence;
    // The keys are compared as a single "|"-joined string in the order listed, so the spaces, case
    // and underscores of each constant must match exactly, e.g. "Mime Type" and "_DurationTC_".
    EXPECT_EQ(str(keys.join(QLatin1Char('|'))),
              "Name|MobID|Duration|Tape|TapeID|ModifiedDate|Tracks|Comments|Mime Type|_OMM_MOB_COMPLETE|"
              "_EWC_EXPECTED_DUR|_EWC_KNOWN_MEDIA_DUR|_QM_OFFSET_TO_SOURCE|_QM_SOURCE_MOBID|"
              "_QM_TRACK_INFO|MetadataType|Frame|MarkIN|MarkOUT|KOP_Workgroup_Status|Position|Start|"
              "CreationDate|SCRT|SMOT|SCIT|SIMT|Category_Values|Category|LocatorAnnotationValues|"
              "Story_ID|ReviewSequence|Path|KopServer_AuthOwner|KopServer_WG_ContainsDRMClip|CustomList|"
              "Created By|AppliedDefaults|_DurationTC_|VersionNumber|Locked By|Locked On|Color|"
              "SyncedProject_GUID|SyncedProject_Type|Master and Sonaris Sequence|Sonaris_Sequence");
}
