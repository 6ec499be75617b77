#include "EventTestSupport.h"
#include "StubSession.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A backend session with its own illegal characters.
struct StrictSession : StubSession
{
    const QString illegalAssetNameCharacters() const override { return asset; }
    const QString illegalPropertyNameCharacters() const override { return property; }
    QString asset, property;
};

} // namespace

TEST(Zel_SessionTest, DefaultSetsAcceptEveryNameWithAWordCharacter)
{
    StubSession session;
    EXPECT_TRUE((session.illegalAssetNameCharacters() + session.illegalPropertyNameCharacters()).isEmpty());
    // Non-word characters alone: punctuation, a no-break space, DEL, the
    // multiplication sign (a symbol beside the Latin-1 letters).
    for (const QString& name : {QString(), QStringLiteral(""), QStringLiteral("   "), QStringLiteral(" .,;-/\\ !"),
                                QString(QChar(0xA0)) + QChar(0x7F) + QChar(0xD7)})
        EXPECT_FALSE(session.isValidAssetName(name)) << name.toStdString();
    EXPECT_FALSE(session.isValidPropertyName(QStringLiteral("#?")));
    // Every number category and a lone combining mark count as word characters:
    // superscript two (other number), roman numeral twelve (letter number).
    for (const QString& name :
         {QStringLiteral("a b/c"), QStringLiteral("_"), QStringLiteral("  7 "), QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
          QString(QChar(0x0301)) + QLatin1Char('!'), QString(QChar(0xB2)), QString(QChar(0x216B))})
        EXPECT_TRUE(session.isValidAssetName(name)) << name.toStdString();
    EXPECT_TRUE(session.isValidPropertyName(QStringLiteral("[]^-\\x")));
}

TEST(Zel_SessionTest, IllegalCharactersAreTakenLiterallyAndOverriddenSetsApplyToTheirKind)
{
    // A range is not a range, a leading caret does not negate, brackets and
    // backslashes are enforced, case matters, word characters may be illegal.
    struct Row
    {
        const char *name, *illegal;
        bool valid;
    };
    const std::vector<Row> rows = {
        {"a\\b", "\\", false}, {"ab", "\\", true}, {"bcd", "a-z", true}, {"bad", "a-z", false}, {"b-c", "a-z", false},
        {"bz", "a-z", false},  {"x]", "]", false}, {"x[", "]", true},    {"x^y", "^", false},   {"xy", "^", true},
        {"abc", "^a", false},  {"bc", "^a", true}, {"a[b", "[", false},  {"ABC", "abc", true},  {"a_b", "_", false},
    };
    StubSession stub;
    for (const Row& row : rows)
        EXPECT_EQ(stub.isValidName(QString::fromLatin1(row.name), QString::fromLatin1(row.illegal)), row.valid)
            << row.name << " with " << row.illegal;

    StrictSession strict;
    strict.asset = QStringLiteral("/\\:");
    strict.property = QStringLiteral(".-]");
    Zel_Session& session = strict;
    for (const char* name : {"a/b", "a\\b", "c:"})
        EXPECT_FALSE(session.isValidAssetName(QString::fromLatin1(name))) << name;
    for (const char* name : {"a.b", "a-b", "a]", "..."})
        EXPECT_FALSE(session.isValidPropertyName(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(session.isValidAssetName(QStringLiteral("a.b-c]")));
    EXPECT_TRUE(session.isValidPropertyName(QStringLiteral("a/b:c\\")));
}

TEST(Zel_SessionTest, CopiesShareTheHubWhichIsEmptiedWhenTheLastOneGoes)
{
    EventLog log;
    boost::shared_ptr<StubSession> session(new StubSession);
    const boost::shared_ptr<Zel_EventCB> hub = session->getEventCBSP();
    boost::shared_ptr<RecordingListener> a(new RecordingListener(&log, QStringLiteral("a"), moniker("A")));
    boost::shared_ptr<RecordingListener> b(new RecordingListener(&log, QStringLiteral("b"), moniker("A")));
    session->RegisterListener(a);
    session->RegisterListener(b);

    // Assignment: the target leaves its old hub (emptied, as it was the only
    // holder) and shares the other's.
    boost::shared_ptr<StubSession> other(new StubSession);
    boost::shared_ptr<RecordingListener> c(new RecordingListener(&log, QStringLiteral("c"), moniker("A")));
    other->RegisterListener(c);
    EXPECT_EQ(c.use_count(), 2);
    *other = *session;
    EXPECT_EQ(c.use_count(), 1);
    EXPECT_EQ(other->getEventCBSP().get(), hub.get());
    StubSession& alias = *other;
    *other = alias; // self-assignment keeps it
    EXPECT_EQ(other->getEventCBSP().get(), hub.get());

    // The original goes; the assigned copy still shares the hub.
    session.reset();
    EXPECT_EQ(a.use_count(), 2);
    other->UnregisterListener(a);
    EXPECT_EQ(a.use_count(), 1);
    deliver(hub, addedEvent("A", "c"));
    EXPECT_EQ(log.lines(), QStringList({"b:Zel_EventChildAdded parent: A child: c"}));

    // The last one goes: the hub (still alive here) is emptied.
    other.reset();
    EXPECT_EQ(b.use_count(), 1);
    EXPECT_FALSE(hub->hasRegisteredListener(moniker("A")));
    EXPECT_FALSE(deliver(hub, addedEvent("A", "c")));
    EXPECT_EQ(log.lines().size(), 1);
}
