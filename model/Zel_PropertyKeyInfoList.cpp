/*
 * Keeps key infos in three maps, indexed by key, by internal name and by display name, so a lookup
 * by any of them is one map search. addIfKeyNotInList fills all three maps together, and clear
 * empties them together; entries are never removed one at a time. size, iteration and toZelString
 * go by the key map, so they follow key order. A lookup that finds nothing gives a default,
 * invalid info.
 */
#include "Zel_PropertyKeyInfoList.h"

#include "Zel_Debug.h"

namespace {

Zel_PropertyKeyInfo lookUp(const QMap<QString, Zel_PropertyKeyInfo>& map, const QString& name)
{
    // find() on a const map never inserts.
    const QMap<QString, Zel_PropertyKeyInfo>::const_iterator it = map.constFind(name);
    // A miss gives a default info, which is invalid, rather than an error.
    return it == map.constEnd() ? Zel_PropertyKeyInfo() : it.value();
}

} // namespace

Zel_PropertyKeyInfoList::Zel_PropertyKeyInfoList() = default;
Zel_PropertyKeyInfoList::Zel_PropertyKeyInfoList(const Zel_PropertyKeyInfoList& other) = default;
Zel_PropertyKeyInfoList& Zel_PropertyKeyInfoList::operator=(const Zel_PropertyKeyInfoList& other) = default;
Zel_PropertyKeyInfoList::~Zel_PropertyKeyInfoList() = default;

void Zel_PropertyKeyInfoList::addIfKeyNotInList(const Zel_PropertyKeyInfo& info)
{
    const QMap<QString, Zel_PropertyKeyInfo>::const_iterator it = mByKey.constFind(info.key());
    // An existing entry blocks the new one only if it is valid. An invalid entry under the same
    // key is overwritten by the inserts below.
    if (it != mByKey.constEnd() && it.value().isValid()) {
        const Zel_PropertyKeyInfo& current = it.value();
        // Only the two names are compared. A repeat that differs just in flags or type is dropped
        // silently; one with different names is also dropped, but traced when debugging is on.
        if (current.internalName() == info.internalName() && current.displayName() == info.displayName())
            return;
        const boost::shared_ptr<Zel_Debug> debug = Zel_Debug::instance();
        if (debug->getEnabled()) {
            debug->debug(
                QString(),
                QStringLiteral("Zel_PropertyKeyInfoList::addIfKeyNotInList() Duplicate\n\tcurrent: %1\n\tnew:     %2")
                    .arg(current.toZelString(), info.toZelString()),
                0);
        }
        return;
    }
    // QMap::insert replaces an existing value. So a later info that shares an internal or display
    // name with an earlier, different key takes its place in that map, while both stay in mByKey.
    mByKey.insert(info.key(), info);
    mByInternalName.insert(info.internalName(), info);
    mByDisplayName.insert(info.displayName(), info);
}

void Zel_PropertyKeyInfoList::push_back(Zel_PropertyKeyInfo info)
{
    addIfKeyNotInList(info);
}

Zel_PropertyKeyInfo Zel_PropertyKeyInfoList::findByKey(const QString& key) const
{
    return lookUp(mByKey, key);
}

Zel_PropertyKeyInfo Zel_PropertyKeyInfoList::findByInternalName(const QString& internalName) const
{
    return lookUp(mByInternalName, internalName);
}

Zel_PropertyKeyInfo Zel_PropertyKeyInfoList::findByDisplayName(const QString& displayName) const
{
    return lookUp(mByDisplayName, displayName);
}

void Zel_PropertyKeyInfoList::clear()
{
    mByKey.clear();
    mByInternalName.clear();
    mByDisplayName.clear();
}

int Zel_PropertyKeyInfoList::size() const
{
    // Counts keys only; the name maps can hold fewer entries when names are shared.
    return mByKey.size();
}

bool Zel_PropertyKeyInfoList::isEmpty() const
{
    return mByKey.isEmpty();
}

QMap<QString, Zel_PropertyKeyInfo>::const_iterator Zel_PropertyKeyInfoList::begin() const
{
    return mByKey.constBegin();
}

QMap<QString, Zel_PropertyKeyInfo>::const_iterator Zel_PropertyKeyInfoList::end() const
{
    return mByKey.constEnd();
}

QString Zel_PropertyKeyInfoList::toZelString() const
{
    QString text;
    for (QMap<QString, Zel_PropertyKeyInfo>::const_iterator it = mByKey.constBegin(); it != mByKey.constEnd(); ++it) {
        // A line break goes between entries but not after the last, so an empty list gives an
        // empty string.
        if (it != mByKey.constBegin())
            text += QLatin1Char('\n');
        text += it.value().toZelString();
    }
    return text;
}
