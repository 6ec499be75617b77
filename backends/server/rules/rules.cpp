// The server rules derived from the records, and the records' helpers.
#include "rules_p.h"

#include <QUuid>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>

namespace ZelMemory {

namespace {

// Entry i names the bit 1u << i, and both permissionsFromNames and permissionNames rely on that.
// Reordering entries therefore changes which name maps to which bit, and the array length must
// equal PermissionCount.
const char* const kPermissionNames[PermissionCount] = {"Owner",
                                                       "Admin",
                                                       "SendToPlayback",
                                                       "ReadAllLogs",
                                                       "UseHighResolution",
                                                       "UseLowResolution",
                                                       "ArchiveRestore",
                                                       "UserAttributeManagement",
                                                       "CanCreateColumns",
                                                       "CanModifyColumns",
                                                       "CanModifyPropertiesInAccess",
                                                       "Read",
                                                       "Copy",
                                                       "AddFiles",
                                                       "AddFolders",
                                                       "WriteAttributes",
                                                       "WriteUserAttributes",
                                                       "WriteNewVersions",
                                                       "CanWriteLocators",
                                                       "CanWriteDRMs",
                                                       "DeleteAssets",
                                                       "DestroyAssets",
                                                       "DestroyMedia",
                                                       "Reserve",
                                                       "OverrideReservation",
                                                       "PermissionsManagement",
                                                       "CanCreateLocators",
                                                       "CanModifyLocators",
                                                       "CanCreateRestrictions",
                                                       "CanModifyRestrictions"};

} // namespace

const char* permissionName(int index)
{
    // Out-of-range indexes, negative ones included, give an empty string rather than null, so the
    // result can always be turned into a QString.
    return index >= 0 && index < PermissionCount ? kPermissionNames[index] : "";
}

// Names are matched exactly and case-sensitively by a linear search, and "All" adds every bit of
// AllPermissions. Duplicates are harmless because bits are ORed, and an empty list yields 0. At
// the first unrecognised name, unknown receives it and false is returned. Example: {"Read",
// "Copy"} gives (1u << 11) | (1u << 12).
bool permissionsFromNames(const QStringList& names, std::uint32_t& bits, QString& unknown)
{
    // Building into a local leaves the caller's bits untouched when a name is rejected.
    std::uint32_t result = 0;
    for (const QString& name : names) {
        if (name == QLatin1String("All")) {
            result |= AllPermissions;
            continue;
        }
        int i = 0;
        while (i < PermissionCount && name != QLatin1String(kPermissionNames[i]))
            ++i;
        if (i == PermissionCount) {
            unknown = name;
            return false;
        }
        result |= 1u << i;
    }
    bits = result;
    return true;
}

QStringList permissionNames(std::uint32_t bits)
{
    // A value holding every bit of AllPermissions comes back as the single name "All", which
    // permissionsFromNames turns back into the same bits. Otherwise only bits below
    // PermissionCount are named, in bit order.
    if ((bits & AllPermissions) == AllPermissions)
        return QStringList(QStringLiteral("All"));
    QStringList names;
    for (int i = 0; i < PermissionCount; ++i) {
        if (bits & (1u << i))
            names << QLatin1String(kPermissionNames[i]);
    }
    return names;
}

// A field-for-field conversion. The type is cast straight to Zel_PropertyKeyType, so KeyDesc::type
// must hold that enum's numeric values.
Zel_PropertyKeyInfo keyInfo(const KeyDesc& k)
{
    return Zel_PropertyKeyInfo(k.key, k.displayName, k.modifiable, k.available, k.internalName,
                               static_cast<Zel_PropertyKeyType>(k.type), k.textSearchable, k.hasCustomValues);
}

// Any number other than 0, 1 or 2 gives an empty string.
const char* userSettingsTypeName(int type)
{
    switch (type) {
    case 0: return "general";
    case 1: return "project";
    case 2: return "site";
    default: return "";
    }
}

// Name and Mime Type always come first, MobID only when set, then the stored properties in stored
// order with their customValues. Lock entries are added last through addIfKeyNotInList. A stored
// property already keyed "Locked By" or "Locked On" therefore keeps its value over the
// reservation's.
Zel_PropertyList shownProperties(const QString& name, const QString& mimeType, const QString& mobId,
                                 const QVector<Property>& stored, const QString& reservedBy,
                                 const QDateTime& reservedSince)
{
    Zel_PropertyList list;
    const bool locked = !reservedBy.isEmpty();
    // This is exactly the largest number of entries appended below.
    list.reserve(2 + (mobId.isEmpty() ? 0 : 1) + stored.size() + (locked ? 2 : 0));
    list.append(Zel_Property(QStringLiteral("Name"), name, QString()));
    list.append(Zel_Property(QStringLiteral("Mime Type"), mimeType, QString()));
    if (!mobId.isEmpty())
        list.append(Zel_Property(QStringLiteral("MobID"), mobId, QString()));
    for (const Property& p : stored)
        list.append(Zel_Property(p.key, p.value, p.customValues));
    if (locked) {
        list.addIfKeyNotInList(Zel_Property(QStringLiteral("Locked By"), reservedBy, QString()));
        // An invalid time drops "Locked On" but still shows "Locked By".
        if (reservedSince.isValid())
            list.addIfKeyNotInList(
                Zel_Property(QStringLiteral("Locked On"), reservedSince.toString(Qt::ISODate), QString()));
    }
    return list;
}

Zel_PropertyList nodeProperties(ReadTxn& txn, const Node& node)
{
    // An absent or expired reservation passes an empty user and an invalid time, so
    // shownProperties adds no lock entries.
    const bool locked = isReserved(txn, node.reservation);
    return shownProperties(node.name, node.mimeType, node.mobId, node.properties,
                           locked ? node.reservation.user : QString(), locked ? node.reservation.since : QDateTime());
}

const Node* parentOf(ReadTxn& txn, const Node& node)
{
    // The root carries an empty parentId and yields null without a lookup.
    return node.parentId.isEmpty() ? nullptr : txn.nodeById(node.parentId);
}

// Collects names from the node upward and stops before the node with an empty parentId, so the
// root's name is never part of a path. The names are then reversed into root-to-node order. room
// reserves extra slots for names the caller appends. Example: for root > A > B, called on B, the
// result is {"A", "B"}; called on the root, it is empty.
QStringList pathOf(ReadTxn& txn, const Node& node, int room)
{
    // Up to 16 levels fit inline, and deeper chains spill to the heap. The pointers refer to names
    // of nodes owned by txn.
    QVarLengthArray<const QString*, 16> upwards;
    for (const Node* n = &node; n && !n->parentId.isEmpty(); n = parentOf(txn, *n))
        upwards.append(&n->name);
    QStringList names;
    names.reserve(upwards.size() + room);
    for (int i = upwards.size(); i-- > 0;)
        names.append(*upwards[i]);
    return names;
}

// Descends from the root, one name per level. An empty list returns the root itself. A missing
// level leaves node null, which the next iteration or the final return passes on as nullptr.
const Node* nodeAtPath(ReadTxn& txn, const QStringList& names)
{
    const Node* node = txn.root();
    for (const QString& name : names) {
        // A name no store could hold names no node.
        if (!node || !unstorableText(name).isNull())
            return nullptr;
        node = txn.childNamed(*node, name);
    }
    return node;
}

// Compares by id, walking from node up to the root. It is true when ancestor is node itself.
bool isSelfOrAncestor(ReadTxn& txn, const Node& ancestor, const Node& node)
{
    for (const Node* n = &node; n; n = parentOf(txn, *n)) {
        if (n->id == ancestor.id)
            return true;
    }
    return false;
}

// Unknown users get nothing and admins get everything. Otherwise the nearest node on the way up
// that has an entry for the user or for "*" decides, checking the user's own entry before "*" at
// each level. Example: if the child holds {"*": Read} and the parent holds {"alice": All}, alice
// gets only Read. No entry anywhere gives 0.
std::uint32_t permissionsOf(ReadTxn& txn, const QString& userName, const Node& node)
{
    const User* u = txn.user(userName);
    if (!u)
        return 0;
    if (u->admin)
        return AllPermissions;
    const QString everyone = QStringLiteral("*");
    for (const Node* n = &node; n; n = parentOf(txn, *n)) {
        auto own = n->permissions.constFind(userName);
        if (own != n->permissions.constEnd())
            return own.value();
        auto all = n->permissions.constFind(everyone);
        if (all != n->permissions.constEnd())
            return all.value();
    }
    return 0;
}

// This is one downward step of the same rule as permissionsOf, for callers that already know the
// parent's result. A node with no entry for the account or "*" inherits parentPermissions.
std::uint32_t permissionsBelow(const User* account, const Node& node, std::uint32_t parentPermissions)
{
    if (!account)
        return 0;
    if (account->admin)
        return AllPermissions;
    // A shortcut only; both lookups below would also fall through to parentPermissions.
    if (node.permissions.isEmpty())
        return parentPermissions;
    auto own = node.permissions.constFind(account->name);
    if (own != node.permissions.constEnd())
        return own.value();
    auto all = node.permissions.constFind(QStringLiteral("*"));
    if (all != node.permissions.constEnd())
        return all.value();
    return parentPermissions;
}

bool isSyncedProject(const Node& node)
{
    // The mime type must be exactly "project", and a SyncedProject_GUID property that is present
    // but empty does not count.
    return node.mimeType == QLatin1String("project")
        && !propertyValue(node, QStringLiteral("SyncedProject_GUID")).isEmpty();
}

// Returns the first node reserved by someone other than userName. The node itself is checked
// first, then, if below is set, its descendants in depth-first preorder with children in
// txn.children order. Expired reservations are ignored through isReserved, and null means none was
// found.
const Node* reservedByOther(ReadTxn& txn, const Node& node, const QString& userName, bool below)
{
    if (isReserved(txn, node.reservation) && node.reservation.user != userName)
        return &node;
    if (!below)
        return nullptr;
    // Depth first, children in order, without recursion.
    std::vector<const Node*> pending;
    std::vector<const Node*> children;
    auto pushChildren = [&](const Node& n) {
        children.clear();
        txn.children(n, children);
        // Children are pushed in reverse so the first child is popped and visited first.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    };
    pushChildren(node);
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        if (isReserved(txn, n->reservation) && n->reservation.user != userName)
            return n;
        pushChildren(*n);
    }
    return nullptr;
}

int depthOf(ReadTxn& txn, const Node& node)
{
    int depth = 0;
    // Counts parent links, so the root has depth 0 and its children depth 1.
    for (const Node* n = parentOf(txn, node); n; n = parentOf(txn, *n))
        ++depth;
    return depth;
}

// Finds the longest downward path in edges with an explicit stack of (node, depth) pairs, so deep
// trees cannot overflow the call stack. A leaf gives 0, and every node of the subtree is visited
// once.
int heightOf(ReadTxn& txn, const Node& node)
{
    int height = 0;
    std::vector<std::pair<const Node*, int>> pending{{&node, 0}};
    std::vector<const Node*> children;
    while (!pending.empty()) {
        const std::pair<const Node*, int> entry = pending.back();
        pending.pop_back();
        height = std::max(height, entry.second);
        children.clear();
        txn.children(*entry.first, children);
        for (const Node* child : children)
            pending.emplace_back(child, entry.second + 1);
    }
    return height;
}

// A taken name gets the suffix " 2", then " 3", and so on, until childNamed finds no clash. The
// base is cut so the candidate never exceeds MaxNameLength. Example: a name already MaxNameLength
// long loses its last two characters to make room for " 2". The loop has no bound and ends only
// when a free name is found.
QString uniqueChildName(ReadTxn& txn, const Node& parent, const QString& name)
{
    if (!txn.childNamed(parent, name))
        return name;
    for (int n = 2;; ++n) {
        const QString suffix = QLatin1Char(' ') + QString::number(n);
        QString candidate = name.left(qMax(0, MaxNameLength - static_cast<int>(suffix.size()))) + suffix;
        if (!txn.childNamed(parent, candidate))
            return candidate;
    }
}

// The three built-in keys read Node fields, not properties. Other keys return the first stored
// property with that key, or a null QString if none matches. A missing key and an empty stored
// value both test isEmpty.
QString propertyValue(const Node& node, const QString& keyName)
{
    if (keyName == QLatin1String("Name"))
        return node.name;
    if (keyName == QLatin1String("Mime Type"))
        return node.mimeType;
    if (keyName == QLatin1String("MobID"))
        return node.mobId;
    for (const Property& p : node.properties) {
        if (p.key == keyName)
            return p.value;
    }
    return QString();
}

// Returns the node first, then its descendants in depth-first preorder with children in
// txn.children order. The pointers are owned by txn.
std::vector<const Node*> subtreeOf(ReadTxn& txn, const Node& node)
{
    std::vector<const Node*> out;
    std::vector<const Node*> pending{&node};
    std::vector<const Node*> children;
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        out.push_back(n);
        children.clear();
        txn.children(*n, children);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return out;
}

QString unstorableText(const QString& text)
{
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    for (const QChar* c = begin; c != end; ++c) {
        const ushort unit = c->unicode();
        if (unit == 0)
            return QStringLiteral("contains the character U+0000 (NUL), which text may not hold.");
        // Units outside the range U+D800 to U+DFFF are ordinary characters.
        if (unit < 0xd800 || unit > 0xdfff)
            continue;
        if (QChar::isHighSurrogate(unit) && c + 1 != end && (c + 1)->isLowSurrogate()) {
            // A valid pair is stepped over as one character.
            ++c;
            continue;
        }
        return QStringLiteral("contains a lone UTF-16 surrogate (U+%1), which is not a character.")
            .arg(QString::number(unit, 16).toUpper());
    }
    return QString();
}

// Each call gives a distinct id: the fixed label, then a random UUID's 32 hex digits with braces
// and dashes removed.
QString newMobId()
{
    // Shaped like the AAF MobIDs of the sample tree: a fixed label, then a
    // unique part.
    return QStringLiteral("060a2b340101010101010f00.13000000.")
        + QUuid::createUuid().toString().remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('-'));
}

} // namespace ZelMemory
