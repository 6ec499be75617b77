// Loading the tree from JSON and saving it back, with Qt's JSON classes.
//
// Syntax errors, and a member name given twice in one object (which Qt's
// reader would resolve silently by keeping the last), are reported as
// "FILE:LINE:COLUMN: message" (a byte offset turned into a line and a
// character column); every other problem as "FILE: PATH: message", where PATH
// names the offending value the way one would write it in code
// (root.children[2].name).
//
// Besides the form of the file, the loader enforces the server's own rules,
// so that a file holds only what the server itself could have built: names
// without "/" and within the name limit, distinct node IDs, monikers and
// media object IDs, dependencies and masters that name nodes, known key
// types and file version, the depth limit and the settings limits
// (Zel_MemoryLimits.h). Nodes are read and written without recursion.
#include "memory_tree_p.h"
#include "password_p.h"
#include "rules_p.h"

#include "Zel_MimeTypeSpec.h"
#include "Zel_MimeTypeValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>

#include <cstring>
#include <memory>
#include <vector>

namespace ZelMemory {

namespace {

// saveTree writes this under "format". Reading accepts a file that has no format member or an
// empty one, and refuses any other value.
const char* const kFormat = "zel-memory-tree";

// Thrown only by Reader::fail with the complete message, and caught in loadTree, which turns it
// into the error text.
struct Failure
{
    QString message;
};

// Where a value sits in the file (root.children[2].name), for messages. The
// path of a node is kept as a step (its parent's step and its index among the
// children) and written out only when a message needs it, so that loading a
// large tree spends nothing on the paths of values that are fine.
struct PathStep
{
    int parent; // the parent's step; -1 for the root
    int index;  // among the parent's children
};

// Holds either a pointer to a ready path text or a pointer to the step table plus one index. Both
// are held by pointer, so the QString or the vector must outlive the Where. The implicit QString
// constructor lets callers pass a plain path, and an empty text stands for the top level.
class Where
{
public:
    // A path given as text.
    Where(const QString& text)
        : mText(&text)
    {
    }
    // The path of the node at step.
    Where(const std::vector<PathStep>& steps, int step)
        : mSteps(&steps)
        , mStep(step)
    {
    }

    // Walks the parent links from the step up to the root (parent -1), collecting indexes, then
    // writes them root first. With steps [{-1,0},{0,1},{1,2}] and step 2 the indexes are [2,1],
    // and the text is "root.children[1].children[2]".
    QString text() const
    {
        if (mText)
            return *mText;
        std::vector<int> indexes;
        for (int step = mStep; (*mSteps)[static_cast<std::size_t>(step)].parent >= 0;
             step = (*mSteps)[static_cast<std::size_t>(step)].parent)
            indexes.push_back((*mSteps)[static_cast<std::size_t>(step)].index);
        QString path = QStringLiteral("root");
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
            path += QStringLiteral(".children[") + QString::number(*it) + QLatin1Char(']');
        return path;
    }

private:
    const QString* mText = nullptr;
    const std::vector<PathStep>* mSteps = nullptr;
    int mStep = 0;
};

// Fills the tree in place while it reads, so after a Failure the tree holds whatever had been
// inserted before it.
class Reader
{
public:
    Reader(Tree& tree, const QString& source)
        : mTree(tree)
        , mSource(source)
    {
    }

    // The order matters. Users come first because settings, reservations and permissions check
    // user names against them. IDs are collected before any node is read, so that generated IDs
    // avoid IDs given later in the file. References are resolved after every node exists, because
    // dependencies, masters and linked projects may name nodes that appear later in the file.
    void read(const QJsonObject& top)
    {
        // One walk over the whole document, so text no store could keep is reported before any
        // other check, wherever in the file it stands.
        requireStorable(top, QString());
        const QString format = optString(top, QStringLiteral("format"), QString(), QString());
        if (!format.isEmpty() && format != QLatin1String(kFormat))
            fail(QStringLiteral("format"),
                 QStringLiteral("expected \"%1\", found \"%2\"").arg(QLatin1String(kFormat), format));
        // A file without "version" is read as the current version.
        const int version = optInt(top, QStringLiteral("version"), QString(), TreeFileVersion);
        if (version < OldestTreeFileVersion || version > TreeFileVersion)
            fail(QStringLiteral("version"),
                 QStringLiteral("unknown version %1 (this server reads versions %2 to %3)")
                     .arg(version)
                     .arg(OldestTreeFileVersion)
                     .arg(TreeFileVersion));
        mTree.serverName = optString(top, QStringLiteral("server"), QString(), QStringLiteral("Zel Memory Server"));
        readUsers(top);
        readKeys(top);
        readResolutions(top);
        readSettings(top);
        // Without a root object there is no tree; the tables read so far do not make the file
        // valid.
        if (!top.value(QStringLiteral("root")).isObject())
            fail(QStringLiteral("root"), QStringLiteral("missing or not an object (the tree's root node)"));
        const QJsonObject rootObject = top.value(QStringLiteral("root")).toObject();
        collectExplicitIds(rootObject);
        readNodes(rootObject);
        resolveReferences();
        readLinkedProjects(top);
    }

private:
    // [[noreturn]] lets callers use fail in any branch without returning afterwards. The message
    // reads "SOURCE: PATH: message", as in "tree.json: users[1].name: a second user named ...".
    [[noreturn]] void fail(const QString& path, const QString& message)
    {
        throw Failure{mSource + QStringLiteral(": ") + path + QStringLiteral(": ") + message};
    }

    // Refuses text no store could keep as it is (unstorableText), wherever it
    // stands in the file, as every store refuses it in a request: in a
    // member's name or in a string.
    void requireStorable(const QJsonValue& value, const QString& path)
    {
        // unstorableText answers a null string for text that is fine; any non-null answer, even an
        // empty one, is a refusal.
        if (value.isString()) {
            const QString why = unstorableText(value.toString());
            if (!why.isNull())
                fail(path, QStringLiteral("the text ") + why);
        } else if (value.isArray()) {
            const QJsonArray array = value.toArray();
            for (int i = 0; i < array.size(); ++i)
                requireStorable(array.at(i), at(path, i));
        } else if (value.isObject()) {
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                // Members at the top are named by their key alone, members deeper down by
                // path.key, and array elements by path[i].
                const QString member = path.isEmpty() ? it.key() : dot(path, it.key());
                const QString why = unstorableText(it.key());
                if (!why.isNull())
                    fail(member, QStringLiteral("the member's name ") + why);
                requireStorable(it.value(), member);
            }
        }
    }

    // An absent or null member gives the fallback; a member of any other type than string fails.
    // reqString below differs: there null is "expected a string", only an absent member is
    // "missing", and an empty string is refused.
    QString optString(const QJsonObject& object, const QString& key, const Where& parent, const QString& fallback)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return fallback;
        if (!value.isString())
            fail(fieldPath(parent, key), QStringLiteral("expected a string"));
        return value.toString();
    }

    QString reqString(const QJsonObject& object, const QString& key, const Where& parent)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            fail(fieldPath(parent, key), QStringLiteral("missing"));
        if (!value.isString())
            fail(fieldPath(parent, key), QStringLiteral("expected a string"));
        QString text = value.toString();
        if (text.isEmpty())
            fail(fieldPath(parent, key), QStringLiteral("must not be empty"));
        return text;
    }

    bool optBool(const QJsonObject& object, const QString& key, const Where& parent, bool fallback)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return fallback;
        if (!value.isBool())
            fail(fieldPath(parent, key), QStringLiteral("expected true or false"));
        return value.toBool();
    }

    // A number passes only if it equals its own conversion to int: 3 passes, and 2.5 fails because
    // its int conversion is not 2.5. Absent or null gives the fallback.
    int optInt(const QJsonObject& object, const QString& key, const Where& parent, int fallback)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return fallback;
        if (!value.isDouble() || value.toDouble() != static_cast<double>(value.toInt()))
            fail(fieldPath(parent, key), QStringLiteral("expected a whole number"));
        return value.toInt();
    }

    // An absent or empty date gives an invalid QDateTime, which nodeFieldsToJson then leaves out
    // when saving. A valid date is converted to UTC, and isoDate writes it back in UTC.
    QDateTime optDate(const QJsonObject& object, const QString& key, const Where& parent)
    {
        const QString text = optString(object, key, parent, QString());
        if (text.isEmpty())
            return QDateTime();
        QDateTime date = QDateTime::fromString(text, Qt::ISODate);
        if (!date.isValid())
            fail(fieldPath(parent, key), QStringLiteral("\"%1\" is not an ISO 8601 date and time").arg(text));
        return date.toUTC();
    }

    // An absent or null member reads as an empty array, just as optObject below reads it as an
    // empty object.
    QJsonArray optArray(const QJsonObject& object, const QString& key, const Where& parent)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return QJsonArray();
        if (!value.isArray())
            fail(fieldPath(parent, key), QStringLiteral("expected an array"));
        return value.toArray();
    }

    QJsonObject optObject(const QJsonObject& object, const QString& key, const Where& parent)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return QJsonObject();
        if (!value.isObject())
            fail(fieldPath(parent, key), QStringLiteral("expected an object"));
        return value.toObject();
    }

    // path names the element itself, as in "users[3]".
    QJsonObject element(const QJsonArray& array, int i, const QString& path)
    {
        if (!array.at(i).isObject())
            fail(path, QStringLiteral("expected an object"));
        return array.at(i).toObject();
    }

    static QString at(const QString& path, int i)
    {
        return path + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
    }
    static QString dot(const QString& path, const QString& key) { return path + QLatin1Char('.') + key; }
    // The path of a member: its key alone at the top, otherwise parent.key.
    static QString fieldPath(const Where& parent, const QString& key)
    {
        // An empty parent text means the top level, where the member is named by its key alone.
        const QString text = parent.text();
        return text.isEmpty() ? key : dot(text, key);
    }

    // Settings obey the limits of settings documents (see MaxSettingsLevels).
    SettingPairs readPairs(const QJsonObject& object, const QString& path)
    {
        // The pairs come out in the order QJsonObject iterates, which is sorted by key rather than
        // the file's order.
        SettingPairs pairs;
        qint64 size = 0;
        // The count is checked before any pair is read.
        if (object.size() > MaxSettingsCount)
            fail(path, QStringLiteral("more than %1 settings").arg(MaxSettingsCount));
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = it.key();
            if (!it.value().isString())
                fail(dot(path, key), QStringLiteral("expected a string"));
            // The key shown in the message is cut to its first 20 characters plus "..."; the full
            // key could be very long.
            if (key.size() > MaxSettingsKeyLength)
                fail(dot(path, key.left(20) + QStringLiteral("...")),
                     QStringLiteral("a settings key longer than %1 characters").arg(MaxSettingsKeyLength));
            // Levels are counted by dots: a key with L dots has L+1 levels, so with a limit of L a
            // key of L dots is refused.
            if (key.count(QLatin1Char('.')) >= MaxSettingsLevels)
                fail(dot(path, key), QStringLiteral("a settings key of more than %1 levels").arg(MaxSettingsLevels));
            const QString value = it.value().toString();
            // The size limit counts the characters of keys and values together, summed over the
            // whole object, and is checked after each pair.
            size += key.size() + value.size();
            if (size > MaxSettingsSize)
                fail(path, QStringLiteral("settings of more than %1 characters").arg(MaxSettingsSize));
            pairs.append(qMakePair(key, value));
        }
        return pairs;
    }

    void readUsers(const QJsonObject& top)
    {
        const QJsonArray users = optArray(top, QStringLiteral("users"), QString());
        for (int i = 0; i < users.size(); ++i) {
            const QString path = at(QStringLiteral("users"), i);
            const QJsonObject o = element(users, i, path);
            User user;
            user.name = reqString(o, QStringLiteral("name"), path);
            // "*" is refused as a user name because permissions use it for every user.
            if (user.name == QLatin1String("*"))
                fail(dot(path, QStringLiteral("name")),
                     QStringLiteral("\"*\" stands for every user and cannot be a user's name"));
            // Duplicates are found by looking the name up among the users read so far.
            if (mTree.user(user.name))
                fail(dot(path, QStringLiteral("name")), QStringLiteral("a second user named \"%1\"").arg(user.name));
            readPassword(o, path, user);
            // The full name defaults to the user name, and admin defaults to false.
            user.fullName = optString(o, QStringLiteral("fullName"), path, user.name);
            user.admin = optBool(o, QStringLiteral("admin"), path, false);
            mTree.users.append(user);
        }
    }

    // A user's password: the hash zel writes ("passwordHash"), or the clear
    // text of a hand-written file ("password"), kept in memory only.
    void readPassword(const QJsonObject& o, const QString& path, User& user)
    {
        const bool hasClearText = o.contains(QStringLiteral("password"));
        const bool hasHash = o.contains(QStringLiteral("passwordHash"));
        // Both members at once are refused, even if one of them is empty.
        if (hasClearText && hasHash)
            fail(path,
                 QStringLiteral("the user \"%1\" has both a password and a passwordHash (give one)").arg(user.name));
        // A hash read through reqString must be non-empty and must pass isPasswordHash.
        if (hasHash) {
            user.password = reqString(o, QStringLiteral("passwordHash"), path);
            if (!isPasswordHash(user.password))
                fail(dot(path, QStringLiteral("passwordHash")),
                     QStringLiteral("not a password hash (expected \"$argon2...\", as zel writes it)"));
            return;
        }
        // Clear text may be absent, which gives an empty password; text that passes isPasswordHash
        // is refused here, so a hash is not taken for a clear password.
        user.password = optString(o, QStringLiteral("password"), path, QString());
        if (isPasswordHash(user.password))
            fail(dot(path, QStringLiteral("password")),
                 QStringLiteral("a password hash (it belongs in passwordHash; password holds clear text)"));
    }

    void readKeys(const QJsonObject& top)
    {
        const QJsonArray keys = optArray(top, QStringLiteral("propertyKeys"), QString());
        for (int i = 0; i < keys.size(); ++i) {
            const QString path = at(QStringLiteral("propertyKeys"), i);
            const QJsonObject o = element(keys, i, path);
            KeyDesc key;
            key.key = reqString(o, QStringLiteral("key"), path);
            // A second description of a key already read is refused.
            if (mTree.key(key.key))
                fail(dot(path, QStringLiteral("key")),
                     QStringLiteral("a second description of the key \"%1\"").arg(key.key));
            // Both the display name and the internal name default to the key itself; modifiable,
            // available and textSearchable default to true.
            key.displayName = optString(o, QStringLiteral("displayName"), path, key.key);
            key.internalName = optString(o, QStringLiteral("internalName"), path, key.key);
            key.modifiable = optBool(o, QStringLiteral("modifiable"), path, true);
            key.available = optBool(o, QStringLiteral("available"), path, true);
            // The type defaults to text and must be one of the known key types.
            key.type = optInt(o, QStringLiteral("type"), path, KeyTypeText);
            if (!isKnownKeyType(key.type))
                fail(dot(path, QStringLiteral("type")),
                     QStringLiteral("unknown key type %1 (expected 1 text, 2 video resolution, 3 audio resolution, "
                                    "4 timecode, 5 date or 6 number)")
                         .arg(key.type));
            key.textSearchable = optBool(o, QStringLiteral("textSearchable"), path, true);
            key.hasCustomValues = optBool(o, QStringLiteral("customValues"), path, false);
            mTree.keys.append(key);
        }
    }

    void readResolutions(const QJsonObject& top)
    {
        const QJsonArray list = optArray(top, QStringLiteral("resolutions"), QString());
        for (int i = 0; i < list.size(); ++i) {
            const QString path = at(QStringLiteral("resolutions"), i);
            const QJsonObject o = element(list, i, path);
            Resolution r;
            r.label = reqString(o, QStringLiteral("label"), path);
            r.id = reqString(o, QStringLiteral("id"), path);
            // The type defaults to 2, and only 2 or 3 is accepted.
            r.type = optInt(o, QStringLiteral("type"), path, 2);
            if (r.type != 2 && r.type != 3)
                fail(dot(path, QStringLiteral("type")), QStringLiteral("expected 2 (video) or 3 (audio)"));
            mTree.resolutions.append(r);
        }
    }

    void readSettings(const QJsonObject& top)
    {
        const QString base = QStringLiteral("settings");
        const QJsonObject settings = optObject(top, base, QString());
        // The workgroup, each application and each user type go through readPairs and its limits;
        // the documents below are plain strings and are not checked against those limits.
        mTree.workgroupSettings
            = readPairs(optObject(settings, QStringLiteral("workgroup"), base), dot(base, QStringLiteral("workgroup")));
        const QString appsPath = dot(base, QStringLiteral("applications"));
        const QJsonObject apps = optObject(settings, QStringLiteral("applications"), base);
        for (auto it = apps.begin(); it != apps.end(); ++it) {
            if (!it.value().isObject())
                fail(dot(appsPath, it.key()), QStringLiteral("expected an object"));
            mTree.applicationSettings.insert(it.key(), readPairs(it.value().toObject(), dot(appsPath, it.key())));
        }
        const QString usersPath = dot(base, QStringLiteral("users"));
        const QJsonObject users = optObject(settings, QStringLiteral("users"), base);
        for (auto it = users.begin(); it != users.end(); ++it) {
            const QString userPath = dot(usersPath, it.key());
            // Each key under settings.users must name a user already read by readUsers.
            if (!mTree.user(it.key()))
                fail(userPath, QStringLiteral("no user is named \"%1\"").arg(it.key()));
            if (!it.value().isObject())
                fail(userPath, QStringLiteral("expected an object"));
            const QJsonObject types = it.value().toObject();
            QMap<int, SettingPairs> byType;
            for (auto t = types.begin(); t != types.end(); ++t) {
                int type = 0;
                // Finds the type's index (0 to 2) by comparing the key with each
                // userSettingsTypeName. Running past the three names leaves type at 3, which means
                // the name is unknown. saveTree turns the same index back into the name.
                while (type < 3 && t.key() != QLatin1String(userSettingsTypeName(type)))
                    ++type;
                if (type == 3)
                    fail(dot(userPath, t.key()),
                         QStringLiteral("unknown settings type (expected general, project or site)"));
                if (!t.value().isObject())
                    fail(dot(userPath, t.key()), QStringLiteral("expected an object"));
                byType.insert(type, readPairs(t.value().toObject(), dot(userPath, t.key())));
            }
            mTree.userSettings.insert(it.key(), byType);
        }
        const QString docsPath = dot(base, QStringLiteral("documents"));
        const QJsonObject docs = optObject(settings, QStringLiteral("documents"), base);
        for (auto it = docs.begin(); it != docs.end(); ++it) {
            if (!it.value().isString())
                fail(dot(docsPath, it.key()), QStringLiteral("expected a string"));
            mTree.documents.insert(it.key(), it.value().toString());
        }
    }

    QList<Marker> readMarkers(const QJsonObject& o, const QString& key, const Where& path)
    {
        QList<Marker> markers;
        const QJsonArray list = optArray(o, key, path);
        for (int i = 0; i < list.size(); ++i) {
            // The path of each marker is built from the node's path text only once per marker, as
            // in "root.children[0].locators[1]".
            const QString p = at(dot(path.text(), key), i);
            const QJsonObject m = element(list, i, p);
            Marker marker;
            marker.id = reqString(m, QStringLiteral("id"), p);
            marker.properties
                = readPairs(optObject(m, QStringLiteral("properties"), p), dot(p, QStringLiteral("properties")));
            markers.append(marker);
        }
        return markers;
    }

    // Node IDs and monikers given in the file, so that generated ones avoid
    // them wherever they appear (also later in the file).
    // Also makes room for all the nodes in the tree's tables.
    void collectExplicitIds(const QJsonObject& root)
    {
        // The arrays of children still to visit; each node is looked at in
        // place, without being copied out of its array.
        std::vector<QJsonArray> pending;
        // Counts every node object reached, so that for a file that loads without error the count
        // equals the number of nodes readNodes inserts.
        int count = 0;
        auto visit = [&](const QJsonObject& o) {
            ++count;
            const QJsonValue id = o.value(QStringLiteral("id"));
            // Only string IDs and monikers are collected; a value of any other type is reported
            // later by readNode's optString.
            if (id.isString())
                mExplicitIds.insert(id.toString());
            const QJsonValue moniker = o.value(QStringLiteral("moniker"));
            if (moniker.isString())
                mExplicitMonikers.insert(moniker.toString());
            const QJsonValue children = o.value(QStringLiteral("children"));
            // Non-object children are skipped here and reported by readNodes; the order of the
            // walk does not matter, since it only gathers sets and a count.
            if (children.isArray())
                pending.push_back(children.toArray());
        };
        visit(root);
        while (!pending.empty()) {
            const QJsonArray children = pending.back();
            pending.pop_back();
            for (const QJsonValue& child : children) {
                if (child.isObject())
                    visit(child.toObject());
            }
        }
        // Reserves room for every node found and for their path steps before readNodes inserts
        // them.
        mTree.nodes.reserve(static_cast<std::size_t>(count));
        mSteps.reserve(static_cast<std::size_t>(count));
    }

    // One copy of each text that many nodes repeat (mime types, property
    // keys): the nodes share it rather than holding a copy each.
    QString shared(const QString& text)
    {
        // Answers the stored copy of an equal text, so the nodes share one implicitly shared
        // QString buffer instead of holding a buffer each.
        auto known = mSharedTexts.constFind(text);
        if (known != mSharedTexts.constEnd())
            return *known;
        mSharedTexts.insert(text);
        return text;
    }

    // A node ID that no node has and that the file gives to no node later,
    // whose moniker no node has either, now or later in the file. The tree
    // holds only this file's nodes, whose IDs and monikers are either given
    // in the file (collectExplicitIds) or made here from serial numbers that
    // never repeat: checking the file's is enough.
    QString generatedId()
    {
        // Takes serial IDs from the tree until one is neither given as an ID in the file nor has a
        // moniker that the file gives to a node.
        for (;;) {
            QString id = mTree.nextNodeId();
            // When the file gives no monikers at all, the moniker of the ID is not even computed.
            if (!mExplicitIds.contains(id)
                && (mExplicitMonikers.isEmpty() || !mExplicitMonikers.contains(monikerOfId(id))))
                return id;
        }
    }

    // The tree below "root", depth first with children in order, without
    // recursion: each node is read and inserted before its children, and a
    // folder's children are taken in file order.
    void readNodes(const QJsonObject& rootObject)
    {
        // The root takes step 0, with parent -1, so that Where can stop its walk there.
        mSteps.push_back(PathStep{-1, 0});
        StoredNode& root = readNode(rootObject, 0, nullptr);
        // Only a container mime type may be the root.
        if (!Zel_MimeTypeSpec(Zel_MimeTypes_Containers).isType(root.mimeType))
            fail(QStringLiteral("root.mimeType"),
                 QStringLiteral("the root must be a container (project, bin, folder, catalog, workspace), not \"%1\"")
                     .arg(root.mimeType));
        mTree.rootId = root.id;

        // One child still to read: its JSON value, its path step, the stored node it goes under
        // and its depth below the root.
        struct Pending
        {
            QJsonValue value;
            int step;
            StoredNode* parent; // references into the node table stay valid
            int depth;
        };
        std::vector<Pending> pending;
        // Children are pushed last to first, so the first child is popped first and the walk goes
        // depth first in file order. For children [A,B,C] the stack receives C,B,A, A is read
        // next, and A's own children land on top and are read before B. Each child's step is the
        // last entry of mSteps.
        auto pushChildren = [&](const QJsonObject& o, int step, StoredNode& node, int depth) {
            const QJsonArray children = optArray(o, QStringLiteral("children"), Where(mSteps, step));
            if (children.isEmpty())
                return;
            // Reserves the parent's index of names for all its children.
            node.childByName.reserve(children.size());
            for (int i = children.size() - 1; i >= 0; --i) {
                mSteps.push_back(PathStep{step, i});
                pending.push_back(Pending{children.at(i), static_cast<int>(mSteps.size()) - 1, &node, depth + 1});
            }
        };
        pushChildren(rootObject, 0, root, 0);
        while (!pending.empty()) {
            const Pending next = std::move(pending.back());
            pending.pop_back();
            const Where where(mSteps, next.step);
            if (!next.value.isObject())
                fail(where.text(), QStringLiteral("expected an object"));
            const QJsonObject child = next.value.toObject();
            StoredNode* parent = next.parent;
            // The root's children are at depth 1; a node deeper than MaxDepth is refused before it
            // is read or inserted, so a node exactly MaxDepth levels down is still accepted.
            if (next.depth > MaxDepth)
                fail(where.text(),
                     QStringLiteral("lies %1 levels below the root; the server allows at most %2")
                         .arg(next.depth)
                         .arg(MaxDepth));
            StoredNode& stored = readNode(child, next.step, parent);
            // The children are pushed only after the node is stored, since they go under the
            // stored node.
            pushChildren(child, next.step, stored, next.depth);
        }
    }

    // One node without its children, inserted under parent (the root when
    // parent is null).
    StoredNode& readNode(const QJsonObject& o, int step, StoredNode* parent)
    {
        const Where path(mSteps, step);
        StoredNode node;
        // An absent ID, or an empty one, is replaced by a generated ID.
        node.id = optString(o, QStringLiteral("id"), path, QString());
        // A generated ID, and the moniker made from it, are known to be new
        // (generatedId); only given ones are looked up.
        const bool generated = node.id.isEmpty();
        if (generated)
            node.id = generatedId();
        else if (mTree.byId(node.id))
            fail(dot(path.text(), QStringLiteral("id")),
                 QStringLiteral("a second node with the ID \"%1\"").arg(node.id));
        const QJsonValue givenMoniker = o.value(QStringLiteral("moniker"));
        // The moniker defaults to the one made from the ID only when the member is absent or null;
        // an empty string given explicitly is refused below.
        const bool defaultMoniker = givenMoniker.isUndefined() || givenMoniker.isNull();
        node.moniker = defaultMoniker ? monikerOfId(node.id) : optString(o, QStringLiteral("moniker"), path, QString());
        if (node.moniker.isEmpty())
            fail(dot(path.text(), QStringLiteral("moniker")), QStringLiteral("must not be empty"));
        // The only case skipped is a generated ID with the default moniker, which generatedId has
        // already kept unique.
        if (!(generated && defaultMoniker) && mTree.byMoniker(node.moniker))
            fail(dot(path.text(), QStringLiteral("moniker")),
                 QStringLiteral("a second node with the moniker \"%1\"").arg(node.moniker));
        // A name is required and must not be empty, must not contain "/", and may have at most
        // MaxNameLength characters.
        node.name = reqString(o, QStringLiteral("name"), path);
        if (node.name.contains(QLatin1Char('/')))
            fail(dot(path.text(), QStringLiteral("name")),
                 QStringLiteral("\"%1\" contains \"/\", which separates the names of a path").arg(node.name));
        if (node.name.size() > MaxNameLength)
            fail(dot(path.text(), QStringLiteral("name")),
                 QStringLiteral("longer than the %1 characters a name may have").arg(MaxNameLength));
        // The mime type must be one Zel_MimeTypeSpec knows; only then is it shared through the
        // intern pool.
        node.mimeType = reqString(o, QStringLiteral("mimeType"), path);
        Zel_MimeTypeValue mimeValue;
        if (!Zel_MimeTypeSpec::getType(node.mimeType, mimeValue))
            fail(dot(path.text(), QStringLiteral("mimeType")),
                 QStringLiteral("unknown mime type \"%1\"").arg(node.mimeType));
        node.mimeType = shared(node.mimeType);
        // Checked on the child, but the message names the parent that is not a container.
        if (parent && !Zel_MimeTypeSpec(Zel_MimeTypes_Containers).isType(parent->mimeType))
            fail(path.text(),
                 QStringLiteral("the parent \"%1\" is a %2, which cannot hold children")
                     .arg(parent->name, parent->mimeType));
        // Media object IDs must be unique across the whole file; mMobIds holds every one seen so
        // far.
        node.mobId = optString(o, QStringLiteral("mobID"), path, QString());
        if (!node.mobId.isEmpty()) {
            if (mMobIds.contains(node.mobId))
                fail(dot(path.text(), QStringLiteral("mobID")),
                     QStringLiteral("a second node with the media object ID \"%1\"").arg(node.mobId));
            mMobIds.insert(node.mobId);
        }
        // A master is stored as the file gives it; resolveReferences checks it and turns an ID
        // into a moniker once every node has been read.
        node.masterMoniker = optString(o, QStringLiteral("master"), path, QString());
        // userPlaced defaults to true, and nodeFieldsToJson writes it only when it is false.
        node.userPlaced = optBool(o, QStringLiteral("userPlaced"), path, true);
        node.created = optDate(o, QStringLiteral("created"), path);
        node.modified = optDate(o, QStringLiteral("modified"), path);

        // The properties path is built only when a message needs it.
        auto propsPath = [&path] { return dot(path.text(), QStringLiteral("properties")); };
        const QJsonObject props = optObject(o, QStringLiteral("properties"), path);
        for (auto it = props.begin(); it != props.end(); ++it) {
            Property p;
            p.key = shared(it.key());
            // These three come from the node's own members and are refused as properties.
            if (p.key == QLatin1String("Name") || p.key == QLatin1String("Mime Type")
                || p.key == QLatin1String("MobID"))
                fail(dot(propsPath(), p.key),
                     QStringLiteral("set by \"name\", \"mimeType\" and \"mobID\", not as a property"));
            // A property is a string, or an object with "value" and "customValues".
            // nodeFieldsToJson writes it back as a plain string when customValues is empty, so
            // {"value":"x"} is saved as "x".
            if (it.value().isString()) {
                p.value = it.value().toString();
            } else if (it.value().isObject()) {
                const QJsonObject po = it.value().toObject();
                p.value = optString(po, QStringLiteral("value"), dot(propsPath(), p.key), QString());
                p.customValues = optString(po, QStringLiteral("customValues"), dot(propsPath(), p.key), QString());
            } else {
                fail(dot(propsPath(), p.key),
                     QStringLiteral("expected a string or an object with \"value\" and \"customValues\""));
            }
            node.properties.append(p);
        }

        const QJsonObject reservation = optObject(o, QStringLiteral("reservation"), path);
        // An empty reservation object counts as no reservation; a reservation with members needs a
        // user who exists.
        if (!reservation.isEmpty()) {
            const QString resPath = dot(path.text(), QStringLiteral("reservation"));
            node.reservation.user = reqString(reservation, QStringLiteral("user"), resPath);
            if (!mTree.user(node.reservation.user))
                fail(dot(resPath, QStringLiteral("user")),
                     QStringLiteral("no user is named \"%1\"").arg(node.reservation.user));
            node.reservation.since = optDate(reservation, QStringLiteral("since"), resPath);
            node.reservation.until = optDate(reservation, QStringLiteral("until"), resPath);
        }

        const QJsonObject permissions = optObject(o, QStringLiteral("permissions"), path);
        for (auto it = permissions.begin(); it != permissions.end(); ++it) {
            const QString p = dot(dot(path.text(), QStringLiteral("permissions")), it.key());
            // A permission key is "*" or the name of a user already read.
            if (it.key() != QLatin1String("*") && !mTree.user(it.key()))
                fail(p, QStringLiteral("no user is named \"%1\"").arg(it.key()));
            if (!it.value().isArray())
                fail(p, QStringLiteral("expected an array of permission names"));
            QStringList names;
            const QJsonArray array = it.value().toArray();
            for (const QJsonValue& v : array) {
                if (!v.isString())
                    fail(p, QStringLiteral("expected an array of permission names"));
                names << v.toString();
            }
            std::uint32_t bits = 0;
            QString unknown;
            // The names become one bit mask; the first unknown name found is the one reported.
            if (!permissionsFromNames(names, bits, unknown))
                fail(p, QStringLiteral("unknown permission \"%1\"").arg(unknown));
            node.permissions.insert(it.key(), bits);
        }

        // Locators and restrictions are read alike, with the settings limits on each marker's
        // properties.
        node.locators = readMarkers(o, QStringLiteral("locators"), path);
        node.restrictions = readMarkers(o, QStringLiteral("restrictions"), path);

        const QJsonArray deps = optArray(o, QStringLiteral("dependencies"), path);
        for (int i = 0; i < deps.size(); ++i) {
            const QString p = at(dot(path.text(), QStringLiteral("dependencies")), i);
            const QJsonObject d = element(deps, i, p);
            Dependency dep;
            dep.moniker = reqString(d, QStringLiteral("moniker"), p);
            // Each dependency's moniker is kept with its path for resolveReferences, since the
            // node it names may come later in the file.
            mDependencyPaths.append(qMakePair(dep.moniker, dot(p, QStringLiteral("moniker"))));
            dep.usage = optString(d, QStringLiteral("usage"), p, QString());
            dep.type = optInt(d, QStringLiteral("type"), p, 0);
            node.dependencies.append(dep);
        }

        const QJsonArray media = optArray(o, QStringLiteral("media"), path);
        for (int i = 0; i < media.size(); ++i) {
            const QString p = at(dot(path.text(), QStringLiteral("media")), i);
            const QJsonObject m = element(media, i, p);
            Media file;
            file.path = reqString(m, QStringLiteral("path"), p);
            file.resolution = optString(m, QStringLiteral("resolution"), p, QString());
            node.media.append(file);
        }

        StoredNode* stored = nullptr;
        if (parent) {
            // A name the parent's index of names already holds is a second
            // child of that name; the index is looked up once, by the
            // insertion (the tree is dropped when the load fails).
            const int named = parent->childByName.size();
            stored = &mTree.insertNode(std::move(node), *parent);
            if (parent->childByName.size() == named)
                fail(dot(path.text(), QStringLiteral("name")),
                     QStringLiteral("a second child named \"%1\" in \"%2\"").arg(stored->name, parent->name));
        } else {
            stored = &mTree.addNode(std::move(node));
        }
        // Nodes that name a master are remembered with their step, so a message can give their
        // path.
        if (!stored->masterMoniker.isEmpty())
            mMasters.emplace_back(stored, step);
        return *stored;
    }

    void resolveReferences()
    {
        // Dependencies name nodes by moniker, in file order.
        for (const auto& dependency : mDependencyPaths) {
            // Every dependency must name a node by moniker, and the first unknown one in file
            // order is reported.
            if (!mTree.byMoniker(dependency.first))
                fail(dependency.second, QStringLiteral("no node has the moniker \"%1\"").arg(dependency.first));
        }
        // Masters, in file order (only the nodes that name one are visited).
        for (const auto& master : mMasters) {
            // A master may be given by moniker or by ID; all masters are checked before any of
            // them is rewritten.
            const Node& node = *master.first;
            if (!mTree.byMoniker(node.masterMoniker) && !mTree.byId(node.masterMoniker))
                fail(dot(Where(mSteps, master.second).text(), QStringLiteral("master")),
                     QStringLiteral("no node has the moniker or ID \"%1\"").arg(node.masterMoniker));
        }
        // A master given by ID is stored as the master's moniker.
        for (const auto& master : mMasters) {
            // A master that no moniker matches was found by ID in the check above, so byId cannot
            // answer null here. For example, master "12" with no node of moniker "12" but a node
            // of ID "12" becomes that node's moniker.
            Node& node = *master.first;
            if (!mTree.byMoniker(node.masterMoniker))
                node.masterMoniker = mTree.byId(node.masterMoniker)->moniker;
        }
    }

    void readLinkedProjects(const QJsonObject& top)
    {
        const QJsonArray list = optArray(top, QStringLiteral("linkedProjects"), QString());
        for (int i = 0; i < list.size(); ++i) {
            const QString path = at(QStringLiteral("linkedProjects"), i);
            if (!list.at(i).isString())
                fail(path, QStringLiteral("expected a string"));
            const QString ref = list.at(i).toString();
            // A linked project is looked up by moniker first, then by ID, and stored as the node's
            // moniker in either case.
            const Node* node = mTree.byMoniker(ref);
            if (!node)
                node = mTree.byId(ref);
            if (!node)
                fail(path, QStringLiteral("no node has the moniker or ID \"%1\"").arg(ref));
            mTree.linkedProjects.append(node->moniker);
        }
    }

    Tree& mTree;
    QString mSource;
    std::vector<PathStep> mSteps;                      // every node's place in the file; the root's first
    std::vector<std::pair<StoredNode*, int>> mMasters; // the nodes that name a master, with their steps, in file order
    QSet<QString> mExplicitIds;
    QSet<QString> mExplicitMonikers;
    // The media object IDs of the nodes read so far.
    QSet<QString> mMobIds;
    // The pool behind shared().
    QSet<QString> mSharedTexts;
    QList<QPair<QString, QString>> mDependencyPaths; // moniker -> path of the dependency's moniker
};

// Line and column (both from 1; the column counts characters) of a byte offset.
void position(const QByteArray& data, int offset, int& line, int& column)
{
    offset = qBound(0, offset, data.size());
    line = 1;
    int lineStart = 0;
    for (int i = 0; i < offset; ++i) {
        if (data.at(i) == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = QString::fromUtf8(data.constData() + lineStart, offset - lineStart).size() + 1;
}

// Insertion replaces an equal key, so pairs with distinct keys, as readPairs produces them, come
// through whole.
QJsonObject pairsToObject(const SettingPairs& pairs)
{
    QJsonObject o;
    for (const auto& pair : pairs)
        o.insert(pair.first, pair.second);
    return o;
}

// Always written in UTC; optDate converts to UTC on reading as well.
QString isoDate(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODate);
}

// Empty properties are left out, and readMarkers reads a missing member as no properties.
QJsonArray markersToJson(const QList<Marker>& markers)
{
    QJsonArray list;
    for (const Marker& m : markers) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), m.id);
        if (!m.properties.isEmpty())
            o.insert(QStringLiteral("properties"), pairsToObject(m.properties));
        list.append(o);
    }
    return list;
}

// One node's members without its children.
QJsonObject nodeFieldsToJson(const Node& node)
{
    // Members are written only where they differ from what readNode assumes when they are missing,
    // so a node saved and read again comes back the same.
    QJsonObject o;
    o.insert(QStringLiteral("id"), node.id);
    // A moniker equal to the one made from the ID is left out, and readNode makes it again from
    // the ID.
    if (node.moniker != monikerOfId(node.id))
        o.insert(QStringLiteral("moniker"), node.moniker);
    o.insert(QStringLiteral("name"), node.name);
    o.insert(QStringLiteral("mimeType"), node.mimeType);
    if (!node.mobId.isEmpty())
        o.insert(QStringLiteral("mobID"), node.mobId);
    if (!node.masterMoniker.isEmpty())
        o.insert(QStringLiteral("master"), node.masterMoniker);
    if (!node.userPlaced)
        o.insert(QStringLiteral("userPlaced"), false);
    if (node.created.isValid())
        o.insert(QStringLiteral("created"), isoDate(node.created));
    if (node.modified.isValid())
        o.insert(QStringLiteral("modified"), isoDate(node.modified));
    if (!node.properties.isEmpty()) {
        QJsonObject props;
        for (const Property& p : node.properties) {
            // Without custom values a property is written as a plain string.
            if (p.customValues.isEmpty()) {
                props.insert(p.key, p.value);
            } else {
                QJsonObject po;
                po.insert(QStringLiteral("value"), p.value);
                po.insert(QStringLiteral("customValues"), p.customValues);
                props.insert(p.key, po);
            }
        }
        o.insert(QStringLiteral("properties"), props);
    }
    // A reservation is written only when it has a user, and since and until only when valid.
    if (!node.reservation.user.isEmpty()) {
        QJsonObject r;
        r.insert(QStringLiteral("user"), node.reservation.user);
        if (node.reservation.since.isValid())
            r.insert(QStringLiteral("since"), isoDate(node.reservation.since));
        if (node.reservation.until.isValid())
            r.insert(QStringLiteral("until"), isoDate(node.reservation.until));
        o.insert(QStringLiteral("reservation"), r);
    }
    // Each user's bit mask is written back as the list of permission names.
    if (!node.permissions.isEmpty()) {
        QJsonObject perms;
        for (auto it = node.permissions.constBegin(); it != node.permissions.constEnd(); ++it)
            perms.insert(it.key(), QJsonArray::fromStringList(permissionNames(it.value())));
        o.insert(QStringLiteral("permissions"), perms);
    }
    if (!node.locators.isEmpty())
        o.insert(QStringLiteral("locators"), markersToJson(node.locators));
    if (!node.restrictions.isEmpty())
        o.insert(QStringLiteral("restrictions"), markersToJson(node.restrictions));
    // A dependency always writes its usage and type, even when they are empty or 0.
    if (!node.dependencies.isEmpty()) {
        QJsonArray deps;
        for (const Dependency& d : node.dependencies) {
            QJsonObject dep;
            dep.insert(QStringLiteral("moniker"), d.moniker);
            dep.insert(QStringLiteral("usage"), d.usage);
            dep.insert(QStringLiteral("type"), d.type);
            deps.append(dep);
        }
        o.insert(QStringLiteral("dependencies"), deps);
    }
    if (!node.media.isEmpty()) {
        QJsonArray media;
        for (const Media& m : node.media) {
            QJsonObject file;
            file.insert(QStringLiteral("path"), m.path);
            if (!m.resolution.isEmpty())
                file.insert(QStringLiteral("resolution"), m.resolution);
            media.append(file);
        }
        o.insert(QStringLiteral("media"), media);
    }
    return o;
}

// A node and its subtree, built without recursion: a stack of open nodes,
// each with the children array it is filling; a node's object is complete
// when its last child is, and then goes into its parent's array.
template <class ChildrenOf>
QJsonObject nodeToJson(const Node& node, ChildrenOf childrenOf)
{
    // A node still being built: its members, the children array filled so far, its child records
    // and the index of the next child to build.
    struct Open
    {
        const Node* node = nullptr;
        QJsonObject object;
        QJsonArray children;
        std::vector<const Node*> childRecords;
        std::size_t next = 0;
    };
    std::vector<Open> open;
    // Builds the node's members at once and asks childrenOf for its child records.
    auto push = [&](const Node& n) {
        open.push_back(Open{&n, nodeFieldsToJson(n), QJsonArray(), {}, 0});
        childrenOf(n, open.back().childRecords);
    };
    push(node);
    for (;;) {
        // top is not used after push, since push_back may move the stack's elements.
        Open& top = open.back();
        if (top.next < top.childRecords.size()) {
            const Node* child = top.childRecords[top.next++];
            push(*child);
            continue;
        }
        // A node without child records gets no "children" member, which readNodes reads as no
        // children.
        if (!top.childRecords.empty())
            top.object.insert(QStringLiteral("children"), top.children);
        QJsonObject done = top.object;
        open.pop_back();
        // The node that was asked for is the last one to be completed.
        if (open.empty())
            return done;
        // A completed child goes into its parent's array, in the order childrenOf gave.
        open.back().children.append(done);
    }
}

// Finds a member name given twice in one object of a JSON text (Qt's reader
// keeps the last silently, and Qt 5's leaks the replaced value). Runs before
// the reader, once over the text, without recursion; names are compared after
// unescaping. Answers the byte offsets of the second and of the first
// occurrence (of their opening quotes), or false when every object's names
// are distinct, and also false as soon as the text is malformed in a way it
// notices (mismatched brackets, a name without ":"), so that the reader
// reports that error instead.
bool findDuplicateMember(const QByteArray& json, int& offset, int& firstOffset, QString& name)
{
    // The names of the open objects lie on one stack, each object's above
    // its start: nothing is allocated per object. A name of plain ASCII
    // without escapes is compared as it is written; any other is unescaped
    // (and decoded) once. An object with many names looks them up in a hash.
    struct Name
    {
        int offset = 0;     // of the opening quote
        int length = 0;     // of the text between the quotes
        bool plain = false; // ASCII without escapes: the text is the name
        QString text;       // the name, when it is not plain
    };
    struct Level
    {
        bool object;
        bool expectName;
        std::size_t firstName;                      // index into names
        std::unique_ptr<QHash<QString, int>> index; // name -> index into names, for large objects
    };
    // An object keeps a linear list of its names until it reaches 16. The 16th name builds a hash
    // of all 16, and from the 17th on, names are looked up through the hash.
    const std::size_t HashFrom = 16;
    std::vector<Level> levels;
    std::vector<Name> names;
    const char* data = json.constData();
    const int size = json.size();
    // A plain name is ASCII, so reading it as Latin-1 gives the same text.
    auto textOf
        = [data](const Name& n) { return n.plain ? QString::fromLatin1(data + n.offset + 1, n.length) : n.text; };
    auto same = [data](const Name& a, const Name& b) {
        if (a.plain && b.plain)
            return a.length == b.length && std::memcmp(data + a.offset + 1, data + b.offset + 1, a.length) == 0;
        if (a.plain)
            return b.text == QLatin1String(data + a.offset + 1, a.length);
        if (b.plain)
            return a.text == QLatin1String(data + b.offset + 1, b.length);
        return a.text == b.text;
    };
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        switch (c) {
        // An object starts out expecting a name, while an array never does; each level remembers
        // where its names begin on the shared stack.
        case '{': levels.push_back(Level{true, true, names.size(), nullptr}); break;
        case '[': levels.push_back(Level{false, false, names.size(), nullptr}); break;
        case '}':
        case ']':
            // A closing bracket that does not match its opening one answers false and leaves the
            // error to the reader.
            if (levels.empty() || levels.back().object != (c == '}'))
                return false;
            // Drops the names of the object just closed; names of objects nested in it were
            // dropped when those objects closed.
            names.resize(levels.back().firstName);
            levels.pop_back();
            break;
        // After a comma in an object, the next string is a name again.
        case ',':
            if (!levels.empty() && levels.back().object)
                levels.back().expectName = true;
            break;
        // The whole string is consumed, so brackets, commas and colons inside strings never change
        // the levels.
        case '"': {
            const int start = i;
            bool escaped = false;
            bool ascii = true;
            int j = i + 1;
            while (j < size && data[j] != '"') {
                // An escaped character is skipped with its backslash, so "\"" does not end the
                // string.
                if (data[j] == '\\') {
                    escaped = true;
                    ++j;
                } else if (static_cast<unsigned char>(data[j]) >= 0x80) {
                    ascii = false;
                }
                ++j;
            }
            // An unterminated string leaves i at the end of the text, and the scan stops.
            i = j; // the closing quote
            // Strings that are values or array elements are passed over.
            if (levels.empty() || !levels.back().object || !levels.back().expectName)
                break;
            Level& level = levels.back();
            level.expectName = false;
            // JSON whitespace may stand between a name and its colon; a name with no colon answers
            // false.
            int colon = j + 1;
            while (colon < size
                   && (data[colon] == ' ' || data[colon] == '\t' || data[colon] == '\n' || data[colon] == '\r'))
                ++colon;
            if (colon >= size || data[colon] != ':')
                return false;
            // A plain name needs no copy. A non-plain name without escapes is decoded from UTF-8.
            // One with escapes is wrapped as a one-element array and parsed, so the JSON reader
            // does the unescaping.
            Name current{start, j - start - 1, ascii && !escaped, QString()};
            if (!current.plain) {
                if (!escaped) {
                    current.text = QString::fromUtf8(data + start + 1, j - start - 1);
                } else {
                    // Let the JSON reader unescape the name: ["<name>"].
                    const QByteArray wrapped = QByteArray("[") + QByteArray(data + start, j - start + 1) + ']';
                    QJsonParseError unescapeError{};
                    const QJsonDocument unescaped = QJsonDocument::fromJson(wrapped, &unescapeError);
                    if (unescapeError.error != QJsonParseError::NoError)
                        return false;
                    current.text = unescaped.array().at(0).toString();
                }
            }
            int known = -1;
            if (level.index) {
                known = level.index->value(textOf(current), -1);
            } else {
                for (std::size_t k = level.firstName; k < names.size(); ++k) {
                    if (same(names[k], current)) {
                        known = static_cast<int>(k);
                        break;
                    }
                }
            }
            // Answers the offsets of the two opening quotes and the name as text.
            if (known >= 0) {
                offset = start;
                firstOffset = names[static_cast<std::size_t>(known)].offset;
                name = textOf(current);
                return true;
            }
            // The new name joins the stack, and the object's hash too once it has one.
            names.push_back(current);
            if (level.index) {
                level.index->insert(textOf(current), static_cast<int>(names.size() - 1));
            } else if (names.size() - level.firstName >= HashFrom) {
                level.index.reset(new QHash<QString, int>);
                for (std::size_t k = level.firstName; k < names.size(); ++k)
                    level.index->insert(textOf(names[k]), static_cast<int>(k));
            }
            break;
        }
        default: break;
        }
    }
    // The scan reached the end without finding a name twice.
    return false;
}

} // namespace

// Four stages, each ending the load with its own message: a member name given twice, a syntax
// error, a top value that is not an object, and any rule Reader enforces. Whatever Reader has
// inserted before a Failure stays in the tree it was given.
bool loadTree(Tree& tree, const QByteArray& json, const QString& sourceName, QString& error)
{
    int duplicate = 0;
    int first = 0;
    QString member;
    // Runs before Qt's reader, which would keep only the last of two equal names without saying
    // so.
    if (findDuplicateMember(json, duplicate, first, member)) {
        int line = 0;
        int column = 0;
        int firstLine = 0;
        int firstColumn = 0;
        position(json, duplicate, line, column);
        position(json, first, firstLine, firstColumn);
        // Both places are given, as in "tree.json:12:5: a second member named "name" in one object
        // (the first is at 11:5)".
        error = QStringLiteral("%1:%2:%3: a second member named \"%4\" in one object (the first is at %5:%6)")
                    .arg(sourceName)
                    .arg(line)
                    .arg(column)
                    .arg(member)
                    .arg(firstLine)
                    .arg(firstColumn);
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        int line = 0;
        int column = 0;
        // Qt reports a byte offset, turned here into a line and a column.
        position(json, parseError.offset, line, column);
        error = QStringLiteral("%1:%2:%3: %4").arg(sourceName).arg(line).arg(column).arg(parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        error = sourceName + QStringLiteral(": the tree file must hold one JSON object");
        return false;
    }
    try {
        Reader(tree, sourceName).read(document.object());
    } catch (const Failure& failure) {
        error = failure.message;
        return false;
    }
    return true;
}

// One node and its subtree in compact JSON, with children fetched through the transaction.
QByteArray nodeJson(ReadTxn& txn, const Node& node)
{
    const QJsonObject object
        = nodeToJson(node, [&txn](const Node& n, std::vector<const Node*>& out) { txn.children(n, out); });
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Writes every section that the reader reads. The format and version written are always the
// current ones, and the settings sections are written even when empty. The output is indented.
QByteArray saveTree(const Tree& tree)
{
    QJsonObject top;
    top.insert(QStringLiteral("format"), QLatin1String(kFormat));
    top.insert(QStringLiteral("version"), TreeFileVersion);
    top.insert(QStringLiteral("server"), tree.serverName);

    QJsonArray users;
    for (const User& u : tree.users) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), u.name);
        // Never the clear text: its hash, made on the first save. None for a
        // user of a PostgreSQL store: the server keeps its login role's.
        if (!u.password.isEmpty())
            o.insert(QStringLiteral("passwordHash"), storedPasswordHash(u.name, u.password));
        o.insert(QStringLiteral("fullName"), u.fullName);
        if (u.admin)
            o.insert(QStringLiteral("admin"), true);
        users.append(o);
    }
    top.insert(QStringLiteral("users"), users);

    QJsonArray keys;
    for (const KeyDesc& k : tree.keys) {
        QJsonObject o;
        o.insert(QStringLiteral("key"), k.key);
        o.insert(QStringLiteral("displayName"), k.displayName);
        o.insert(QStringLiteral("internalName"), k.internalName);
        o.insert(QStringLiteral("modifiable"), k.modifiable);
        o.insert(QStringLiteral("available"), k.available);
        o.insert(QStringLiteral("type"), k.type);
        o.insert(QStringLiteral("textSearchable"), k.textSearchable);
        o.insert(QStringLiteral("customValues"), k.hasCustomValues);
        keys.append(o);
    }
    top.insert(QStringLiteral("propertyKeys"), keys);

    QJsonArray resolutions;
    for (const auto& r : tree.resolutions) {
        QJsonObject o;
        o.insert(QStringLiteral("label"), r.label);
        o.insert(QStringLiteral("id"), r.id);
        o.insert(QStringLiteral("type"), r.type);
        resolutions.append(o);
    }
    top.insert(QStringLiteral("resolutions"), resolutions);

    QJsonObject settings;
    // Each user's settings type is written under its name, the reverse of readSettings' lookup.
    settings.insert(QStringLiteral("workgroup"), pairsToObject(tree.workgroupSettings));
    QJsonObject apps;
    for (auto it = tree.applicationSettings.constBegin(); it != tree.applicationSettings.constEnd(); ++it)
        apps.insert(it.key(), pairsToObject(it.value()));
    settings.insert(QStringLiteral("applications"), apps);
    QJsonObject userSettings;
    for (auto it = tree.userSettings.constBegin(); it != tree.userSettings.constEnd(); ++it) {
        QJsonObject types;
        for (auto t = it.value().constBegin(); t != it.value().constEnd(); ++t)
            types.insert(QLatin1String(userSettingsTypeName(t.key())), pairsToObject(t.value()));
        userSettings.insert(it.key(), types);
    }
    settings.insert(QStringLiteral("users"), userSettings);
    QJsonObject docs;
    for (auto it = tree.documents.constBegin(); it != tree.documents.constEnd(); ++it)
        docs.insert(it.key(), it.value());
    settings.insert(QStringLiteral("documents"), docs);
    top.insert(QStringLiteral("settings"), settings);

    // Written only when there are linked projects; the reader treats a missing list as empty.
    if (!tree.linkedProjects.isEmpty())
        top.insert(QStringLiteral("linkedProjects"), QJsonArray::fromStringList(tree.linkedProjects));

    // A tree whose rootId names no node is written without a "root" member.
    if (const Node* root = tree.byId(tree.rootId)) {
        auto childrenOf = [&tree](const Node& n, std::vector<const Node*>& out) {
            // Children follow the order of the parent's list of IDs; an ID that names no node is
            // skipped.
            for (const QString& id : static_cast<const StoredNode&>(n).children) {
                if (const StoredNode* child = tree.byId(id))
                    out.push_back(child);
            }
        };
        top.insert(QStringLiteral("root"), nodeToJson(*root, childrenOf));
    }
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

} // namespace ZelMemory
