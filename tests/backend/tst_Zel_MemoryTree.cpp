// The tree file: the bundled sample, saving and loading back, and malformed
// files rejected with the file's name and the position of the fault.
#include "BackendRecorders.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

namespace {

QString loadError(const QByteArray& json, const QString& name = QStringLiteral("tree.json"))
{
    QString error;
    boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::fromJson(json, name, &error);
    EXPECT_FALSE(tree) << "loaded although malformed: " << json.constData();
    return error;
}

const QByteArray minimal = R"({"users":[{"name":"u","password":"p"}],
"root":{"id":"R","name":"Root","mimeType":"workspace","children":[
  {"id":"P","name":"Project","mimeType":"project"}]}})";

} // namespace

TEST(Zel_MemoryTreeTest, SyntaxErrorNamesFileLineAndColumn)
{
    // The missing comma is noticed at the start of line 3 (column 3, after two
    // blanks; the parser may report the character after it).
    const QByteArray json = "{\n  \"users\": []\n  \"root\": {}\n}\n";
    const QString error = loadError(json, QStringLiteral("broken.json"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("broken.json:3:3: "))
                || error.startsWith(QStringLiteral("broken.json:3:4: ")))
        << error.toStdString();
    // Columns count characters, not bytes.
    const QByteArray unicode = "{\"server\": \"\xc3\xa9\xc3\xa9\" x}";
    const QString unicodeError = loadError(unicode);
    EXPECT_TRUE(unicodeError.startsWith(QStringLiteral("tree.json:1:17: "))
                || unicodeError.startsWith(QStringLiteral("tree.json:1:18: ")))
        << unicodeError.toStdString();
}

TEST(Zel_MemoryTreeTest, InvalidContentNamesFileAndValuePath)
{
    // minimal with one text replaced: the exact message, or none when it loads.
    const QByteArray project = "\"mimeType\":\"project\"}";
    const QByteArray users = "{\"users\"";
    const QByteArray named = "\"name\":\"Project\"";
    const QByteArray longest(Zel_MemoryLimits::MaxNameLength, 'x');
    const QByteArray clips
        = "\"mimeType\":\"project\",\"children\":[{\"id\":\"A\",\"name\":\"A\",\"mimeType\":"
          "\"masterclip\",\"mobID\":\"M-1\"},{\"id\":\"B\",\"name\":\"B\",\"mimeType\":\"masterclip\","
          "\"mobID\":\"M-%1\"}]}";
    // A dependency may name a node that comes later in the file.
    const QByteArray dependency = "\"mimeType\":\"project\",\"children\":[{\"id\":\"A\",\"name\":\"A\",\"mimeType\":"
                                  "\"sequence\",\"dependencies\":[{\"moniker\":\"zel-mem://%1\"}]},{\"id\":\"B\","
                                  "\"name\":\"B\",\"mimeType\":\"masterclip\"}]}";
    const QString keyTypes = QStringLiteral("(expected 1 text, 2 video resolution, 3 audio resolution, 4 timecode, 5 "
                                            "date or 6 number)");
    QByteArray key = "a";
    for (int i = 1; i < Zel_MemoryLimits::MaxSettingsLevels; ++i)
        key += ".a";
    const QByteArray settings = "{\"settings\":{\"workgroup\":{\"" + key + "%1\":\"v\"}},\"users\"";
    const QString at = QStringLiteral("tree.json: root.children[0].");
    const struct
    {
        QByteArray from;
        QByteArray to;
        QString error;
    } edits[] = {
        {named + ',', "", at + QStringLiteral("name: missing")},
        {"\"mimeType\":\"project\"", "\"mimeType\":\"Project\"",
         at + QStringLiteral("mimeType: unknown mime type \"Project\"")},
        {"\"id\":\"P\"", "\"id\":\"R\"", at + QStringLiteral("id: a second node with the ID \"R\"")},
        {project, "\"mimeType\":\"project\",\"permissions\":{\"u\":[\"Read\",\"Fly\"]}}",
         at + QStringLiteral("permissions.u: unknown permission \"Fly\"")},
        {project, "\"mimeType\":\"project\",\"reservation\":{\"user\":\"nobody\"}}",
         at + QStringLiteral("reservation.user: no user is named \"nobody\"")},
        {project,
         "\"mimeType\":\"project\",\"children\":[{\"name\":\"C\",\"mimeType\":\"clip\",\"children\":[{\"name\":\"D\","
         "\"mimeType\":\"clip\"}]}]}",
         at + QStringLiteral("children[0].children[0]: the parent \"C\" is a clip, which cannot hold children")},
        {project,
         "\"mimeType\":\"project\",\"children\":[{\"name\":\"C\",\"mimeType\":\"bin\"},{\"name\":\"C\","
         "\"mimeType\":\"bin\"}]}",
         at + QStringLiteral("children[1].name: a second child named \"C\" in \"Project\"")},
        {project, "\"mimeType\":\"project\",\"properties\":{\"Name\":\"Y\"}}",
         at + QStringLiteral("properties.Name: set by \"name\", \"mimeType\" and \"mobID\", not as a property")},
        {project, "\"mimeType\":\"project\",\"reservation\":{\"user\":\"u\",\"since\":\"soon\"}}",
         at + QStringLiteral("reservation.since: \"soon\" is not an ISO 8601 date and time")},
        {project, "\"mimeType\":\"project\",\"children\":[{\"name\":\"X\",\"mimeType\":\"subclip\",\"master\":\"Z\"}]}",
         at + QStringLiteral("children[0].master: no node has the moniker or ID \"Z\"")},
        {named, "\"name\":\"Pro/ject\"",
         at + QStringLiteral("name: \"Pro/ject\" contains \"/\", which separates the names of a path")},
        {named, "\"name\":\"" + longest + '"', QString()},
        {named, "\"name\":\"" + longest + "y\"",
         at + QStringLiteral("name: longer than the 128 characters a name may have")},
        {project, QByteArray(clips).replace("%1", "2"), QString()},
        {project, QByteArray(clips).replace("%1", "1"),
         at + QStringLiteral("children[1].mobID: a second node with the media object ID \"M-1\"")},
        {project, QByteArray(dependency).replace("%1", "B"), QString()},
        {project, QByteArray(dependency).replace("%1", "Z"),
         at + QStringLiteral("children[0].dependencies[0].moniker: no node has the moniker \"zel-mem://Z\"")},
        {users, "{\"version\":3,\"users\"",
         QStringLiteral("tree.json: version: unknown version 3 (this server reads versions 1 to 2)")},
        {users, "{\"version\":\"1\",\"users\"", QStringLiteral("tree.json: version: expected a whole number")},
        {users, "{\"propertyKeys\":[{\"key\":\"Tape\",\"type\":6},{\"key\":\"Odd\",\"type\":9}],\"users\"",
         QStringLiteral("tree.json: propertyKeys[1].type: unknown key type 9 ") + keyTypes},
        {users, QByteArray(settings).replace("%1", ""), QString()},
        {users, QByteArray(settings).replace("%1", ".a"),
         QStringLiteral("tree.json: settings.workgroup.%1.a: a settings key of more than 64 levels")
             .arg(QLatin1String(key))},
    };
    for (const auto& edit : edits) {
        QByteArray json = minimal;
        json.replace(edit.from, edit.to);
        ASSERT_NE(minimal, json) << edit.from.constData();
        if (edit.error.isEmpty()) {
            QString error;
            EXPECT_TRUE(Zel_MemoryTree::fromJson(json, QStringLiteral("tree.json"), &error)) << error.toStdString();
        } else {
            EXPECT_EQ(edit.error.toStdString(), loadError(json).toStdString());
        }
    }

    EXPECT_EQ(QStringLiteral("tree.json: root: missing or not an object (the tree's root node)"), loadError("{}"));
    EXPECT_EQ(QStringLiteral("tree.json: users[0].admin: expected true or false"),
              loadError("{\"users\":[{\"name\":\"u\",\"admin\":\"yes\"}],\"root\":{}}"));
    // Without an error pointer the failure is still an empty result, not a crash.
    EXPECT_FALSE(Zel_MemoryTree::fromJson("{", QStringLiteral("x.json")));
    // Version 2 gives password hashes; saving writes it.
    QByteArray json = minimal;
    json.replace(users, "{\"version\":2,\"users\"");
    const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::fromJson(json, QStringLiteral("tree.json"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(2, QJsonDocument::fromJson(tree->toJson()).object().value(QStringLiteral("version")).toInt());
}

TEST(Zel_MemoryTreeTest, SavedFilesHoldPasswordHashesOnlyAndLoginsStillWork)
{
    QString error;
    const boost::shared_ptr<Zel_MemoryTree> tree
        = Zel_MemoryTree::fromJson(sampleWithMarkedPasswords(), QStringLiteral("marked.json"), &error);
    ASSERT_TRUE(tree) << error.toStdString();
    // Read from a hand-written file, the clear text logs in.
    EXPECT_EQ(QStringList{QStringLiteral("ok editor")},
              loginOutcome(tree, QStringLiteral("editor"), markedPassword(QStringLiteral("editor"))));
    EXPECT_EQ(loginRefused(), loginOutcome(tree, QStringLiteral("editor"), QStringLiteral("editor")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tree.json"));
    ASSERT_TRUE(tree->saveFile(path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_EQ("", markedPasswordsIn(saved));
    const QJsonArray users = QJsonDocument::fromJson(saved).object().value(QStringLiteral("users")).toArray();
    ASSERT_EQ(sampleUsers().size(), users.size());
    QStringList hashes;
    for (int i = 0; i < users.size(); ++i) {
        // argon2id at libsodium's interactive limits: 64 MiB, two passes.
        const QString hash = users.at(i).toObject().value(QStringLiteral("passwordHash")).toString();
        EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$"))) << hash.toStdString();
        hashes << hash;
    }
    EXPECT_EQ(0, hashes.removeDuplicates());
    // The hashes are made once: saving again writes the same bytes.
    EXPECT_EQ(saved, tree->toJson());
    EXPECT_FALSE(tree->saveFile(dir.filePath(QStringLiteral("missing/tree.json")), &error));
    EXPECT_TRUE(
        error.startsWith(dir.filePath(QStringLiteral("missing/tree.json")) + QStringLiteral(": cannot be written")))
        << error.toStdString();
    // Loaded back, the hashes let the right passwords in, and nothing else.
    const boost::shared_ptr<Zel_MemoryTree> reloaded = Zel_MemoryTree::fromFile(path, &error);
    ASSERT_TRUE(reloaded) << error.toStdString();
    EXPECT_EQ(saved, reloaded->toJson());
    for (const QString& user : sampleUsers())
        EXPECT_EQ(QStringList{QStringLiteral("ok ") + user}, loginOutcome(reloaded, user, markedPassword(user)));
    EXPECT_EQ(loginRefused(),
              loginOutcome(reloaded, QStringLiteral("editor"), markedPassword(QStringLiteral("producer"))));
}

TEST(Zel_MemoryTreeTest, PasswordFieldsAreCheckedWithExactTexts)
{
    const QByteArray root = ",\"root\":{\"id\":\"R\",\"name\":\"Root\",\"mimeType\":\"workspace\"}}";
    const auto user = [&root](const QByteArray& fields) {
        return "{\"users\":[{\"name\":\"u\"},{\"name\":\"ann\"," + fields + "}]" + root;
    };
    const QByteArray hash
        = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g";
    EXPECT_EQ(QStringLiteral("tree.json: users[1]: the user \"ann\" has both a password and a passwordHash (give one)"),
              loadError(user("\"password\":\"p\",\"passwordHash\":\"" + hash + "\"")));
    EXPECT_EQ(QStringLiteral("tree.json: users[1].passwordHash: not a password hash (expected \"$argon2...\", as zel "
                             "writes it)"),
              loadError(user("\"passwordHash\":\"secret\"")));
    EXPECT_EQ(QStringLiteral("tree.json: users[1].password: a password hash (it belongs in passwordHash; password "
                             "holds clear text)"),
              loadError(user("\"password\":\"" + hash + "\"")));
}

namespace {

// A chain of bins, the deepest at the given depth below the root.
QByteArray deepTree(int depth)
{
    QByteArray json = "{\"root\":{\"id\":\"R\",\"name\":\"Root\",\"mimeType\":\"workspace\"";
    for (int i = 1; i <= depth; ++i)
        json += ",\"children\":[{\"name\":\"L" + QByteArray::number(i) + "\",\"mimeType\":\"bin\"";
    for (int i = 1; i <= depth; ++i)
        json += "}]";
    json += "}}";
    return json;
}

} // namespace

TEST(Zel_MemoryTreeTest, MemberGivenTwiceInOneObjectIsRefusedWithBothPositions)
{
    // A second "children" would silently replace the first subtree.
    const QByteArray json = "{\"users\":[{\"name\":\"u\"}],\n"
                            "\"root\":{\"id\":\"R\",\"name\":\"Root\",\"mimeType\":\"workspace\",\n"
                            " \"children\":[{\"id\":\"P\",\"name\":\"Project\",\"mimeType\":\"project\"}],\n"
                            " \"children\":[]}}";
    EXPECT_EQ(QStringLiteral("tree.json:4:2: a second member named \"children\" in one object (the first is at 3:2)"),
              loadError(json));
    // Names are compared as the reader sees them, escapes resolved; columns
    // count characters.
    const QByteArray escaped
        = "{\"root\":{\"id\":\"R\",\"name\":\"\xc3\xa9t\xc3\xa9\",\"n\\u0061me\":\"Root\",\"mimeType\":\"workspace\"}}";
    EXPECT_EQ(QStringLiteral("tree.json:1:32: a second member named \"name\" in one object (the first is at 1:19)"),
              loadError(escaped));
    // Objects with many names are searched as thoroughly as small ones.
    QByteArray many = "{\"root\":{\"id\":\"R\",\"name\":\"Root\",\"mimeType\":\"workspace\",\"settings\":{";
    for (int i = 0; i < 40; ++i)
        many += "\"k" + QByteArray::number(i) + "\":\"v\",";
    EXPECT_EQ(QStringLiteral("tree.json:1:458: a second member named \"k17\" in one object (the first is at 1:228)"),
              loadError(many + "\"k\\u00317\":\"w\"}}}"));
    // The same name in different objects, and names as values, are fine.
    EXPECT_TRUE(
        Zel_MemoryTree::fromJson("{\"root\":{\"id\":\"id\",\"name\":\"name\",\"mimeType\":\"workspace\",\"children\":["
                                 "{\"id\":\"A\",\"name\":\"children\",\"mimeType\":\"bin\"},{\"id\":\"B\",\"name\":"
                                 "\"B\",\"mimeType\":\"bin\"}]}}",
                                 QStringLiteral("tree.json")));
}

TEST(Zel_MemoryTreeTest, EveryMonikerNamesOneNodeWhetherGivenOrMadeFromTheId)
{
    // Bins X (moniker made from its ID), Y (a moniker of its own) and Z (its
    // own moniker, the same as the one made from its ID), each with a clip.
    const QByteArray json
        = "{\"users\":[{\"name\":\"u\"}],\"root\":{\"id\":\"R\",\"name\":\"Root\",\"mimeType\":\"workspace\","
          "\"children\":["
          "{\"id\":\"X\",\"name\":\"X\",\"mimeType\":\"bin\",\"children\":[{\"name\":\"in X\",\"mimeType\":\"clip\"}]},"
          "{\"id\":\"Y\",\"moniker\":\"zel-mem://elsewhere\",\"name\":\"Y\",\"mimeType\":\"bin\","
          "\"children\":[{\"name\":\"in Y\",\"mimeType\":\"clip\"}]},"
          "{\"id\":\"Z\",\"moniker\":\"zel-mem://Z\",\"name\":\"Z\",\"mimeType\":\"bin\","
          "\"children\":[{\"name\":\"in Z\",\"mimeType\":\"clip\"}]}]}}";
    QString error;
    const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::fromJson(json, QStringLiteral("tree.json"), &error);
    ASSERT_TRUE(tree) << error.toStdString();
    auto childOf = [&tree](const char* moniker) {
        const QList<boost::shared_ptr<Zel_Node>> children
            = Zel_MemoryTree::childSnapshots(tree, QLatin1String(moniker), QStringLiteral("u"));
        return children.size() == 1 ? children.at(0)->getName() : QStringLiteral("%1 children").arg(children.size());
    };
    EXPECT_EQ(QStringLiteral("in X"), childOf("zel-mem://X"));
    EXPECT_EQ(QStringLiteral("in Y"), childOf("zel-mem://elsewhere"));
    EXPECT_EQ(QStringLiteral("0 children"), childOf("zel-mem://Y")) << "Y's moniker is another one";
    EXPECT_EQ(QStringLiteral("in Z"), childOf("zel-mem://Z"));
    // A moniker given to one node and made from an ID that comes later is refused.
    const QByteArray givenFirst = "{\"root\":{\"id\":\"R\",\"name\":\"Root\",\"mimeType\":\"workspace\",\"children\":["
                                  "{\"id\":\"B\",\"moniker\":\"zel-mem://Y\",\"name\":\"B\",\"mimeType\":\"bin\"},"
                                  "{\"id\":\"Y\",\"name\":\"A\",\"mimeType\":\"bin\"}]}}";
    EXPECT_EQ(QStringLiteral("tree.json: root.children[1].moniker: a second node with the moniker \"zel-mem://Y\""),
              loadError(givenFirst));
}

TEST(Zel_MemoryTreeTest, GeneratedIdsAvoidIdsGivenLaterInTheFile)
{
    const boost::shared_ptr<Zel_MemoryTree> tree
        = Zel_MemoryTree::fromJson("{\"root\":{\"name\":\"Root\",\"mimeType\":\"workspace\",\"children\":["
                                   "{\"name\":\"First\",\"mimeType\":\"project\"},{\"id\":\"N000001\",\"name\":"
                                   "\"Second\",\"mimeType\":\"project\"},"
                                   "{\"moniker\":\"zel-mem://N000003\",\"name\":\"Third\",\"mimeType\":\"project\"}]}}",
                                   QStringLiteral("tree.json"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(4,
              (QSet<QString>{tree->rootMoniker(), tree->monikerAt(QStringLiteral("/First")),
                             tree->monikerAt(QStringLiteral("/Second")), tree->monikerAt(QStringLiteral("/Third"))})
                  .size());
}

TEST(Zel_MemoryTreeTest, NodesDeeperThanTheDepthLimitAreRefused)
{
    using Zel_MemoryLimits::MaxDepth;
    QString error;
    boost::shared_ptr<Zel_MemoryTree> deepest
        = Zel_MemoryTree::fromJson(deepTree(MaxDepth), QStringLiteral("tree.json"), &error);
    ASSERT_TRUE(deepest) << error.toStdString();
    EXPECT_EQ(MaxDepth + 1, deepest->nodeCount());

    QString path = QStringLiteral("root");
    for (int i = 0; i <= MaxDepth; ++i)
        path += QStringLiteral(".children[0]");
    EXPECT_EQ(QStringLiteral("tree.json: %1: lies 129 levels below the root; the server allows at most 128").arg(path),
              loadError(deepTree(MaxDepth + 1)));
}
