/*
 * Holds a property as a key, a value and a custom-values text, and answers questions about its key
 * by forwarding them to a Zel_PropertyManager: display and internal names, availability,
 * modifiability, text search and type. Each instance query takes an optional manager; when it is
 * empty, the one registered through setPropertyManagerSP is used instead. The static get* queries
 * always use the registered manager. With no manager to ask, name queries give an empty string,
 * getHasCustomValues gives false, and the other yes/no queries give true. The registration is
 * shared across threads and is read and written only under a spin lock.
 */
#include "Zel_Property.h"

#include "Zel_PropertyManager.h"

#include <boost/smart_ptr/detail/spinlock_pool.hpp>

// Weak, so registering a manager never extends its life. Once the manager is destroyed, lock()
// yields empty and the queries fall back to their defaults.
boost::weak_ptr<Zel_PropertyManager> Zel_Property::mPropertyManagerWP;

namespace {

// The manager to ask: the argument when given, else the registered one (held
// strongly only while the caller's question runs); empty means "fall back".
inline boost::shared_ptr<Zel_PropertyManager> resolve(boost::shared_ptr<Zel_PropertyManager>& manager)
{
    // The argument is moved from, so it is empty afterwards. Callers pass their own by-value copy,
    // which nothing reads again.
    if (manager)
        return std::move(manager);
    return Zel_Property::getPropertyManagerSP();
}

} // namespace

Zel_Property::Zel_Property() = default;

Zel_Property::Zel_Property(const QString& key, const QString& value, const QString& customValues)
    : mKey(key)
    , mValue(value)
    , mCustomValues(customValues)
{
}

Zel_Property::Zel_Property(const Zel_Property& other) = default;
Zel_Property& Zel_Property::operator=(const Zel_Property& other) = default;
Zel_Property::~Zel_Property() = default;

QString Zel_Property::key() const
{
    return mKey;
}

QString Zel_Property::value() const
{
    return mValue;
}

QString Zel_Property::customValues() const
{
    return mCustomValues;
}

void Zel_Property::setValue(const QString& value)
{
    mValue = value;
}

bool Zel_Property::isEmpty() const
{
    // customValues is ignored here. A property with only custom values set still counts as empty.
    return mKey.isEmpty() && mValue.isEmpty();
}

bool Zel_Property::operator==(const Zel_Property& other) const
{
    // Only key and value are compared. Two properties that differ just in customValues compare
    // equal.
    return mKey == other.mKey && mValue == other.mValue;
}

bool Zel_Property::operator!=(const Zel_Property& other) const
{
    return !(*this == other);
}

Zel_Property::operator QString() const
{
    // Ask in a fixed order: display name, then internal name.
    const QString display = displayName(boost::shared_ptr<Zel_PropertyManager>());
    // Both names are empty when no manager is registered. For example, key "a" and value "b" give
    // "Zel_Property(a:b::)".
    const QString internal = internalName(boost::shared_ptr<Zel_PropertyManager>());
    return QStringLiteral("Zel_Property(") + mKey + QLatin1Char(':') + mValue + QLatin1Char(':') + display
        + QLatin1Char(':') + internal + QLatin1Char(')');
}

QString Zel_Property::displayName(boost::shared_ptr<Zel_PropertyManager> manager) const
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = resolve(manager))
        return m->getDisplayName(mKey);
    return QString();
}

QString Zel_Property::internalName(boost::shared_ptr<Zel_PropertyManager> manager) const
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = resolve(manager))
        return m->getInternalName(mKey);
    return QString();
}

bool Zel_Property::isAvailable(boost::shared_ptr<Zel_PropertyManager> manager) const
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = resolve(manager))
        return m->getIsAvailable(mKey);
    // Every yes/no query below except getHasCustomValues answers true when there is no manager, so
    // a missing manager never hides or locks a key.
    return true;
}

bool Zel_Property::isModifiable(boost::shared_ptr<Zel_PropertyManager> manager) const
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = resolve(manager))
        return m->getIsModifiable(mKey);
    return true;
}

bool Zel_Property::isTextSearchable(boost::shared_ptr<Zel_PropertyManager> manager) const
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = resolve(manager))
        return m->getIsTextSearchable(mKey);
    return true;
}

bool Zel_Property::isType(Zel_PropertyKeyType type, boost::shared_ptr<Zel_PropertyManager> manager) const
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = resolve(manager))
        return m->getIsType(type, mKey);
    return true;
}

bool Zel_Property::isResolution(boost::shared_ptr<Zel_PropertyManager> manager) const
{
    // isType takes the manager by value, so each call gets its own copy to resolve. With no
    // manager, the first call already returns true.
    return isType(Zel_PropertyKeyType_Resolution, manager) || isType(Zel_PropertyKeyType_AlternateResolution, manager);
}

// Unlike the instance queries, these static forms take a bare key and cannot be given a manager.
QString Zel_Property::getDisplayName(const QString& key)
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = getPropertyManagerSP())
        return m->getDisplayName(key);
    return QString();
}

QString Zel_Property::getKeyByDisplayName(const QString& displayName)
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = getPropertyManagerSP())
        return m->getKeyByDisplayName(displayName);
    return QString();
}

bool Zel_Property::getHasCustomValues(const QString& key)
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = getPropertyManagerSP())
        return m->getHasCustomValues(key);
    return false;
}

bool Zel_Property::getIsModifiable(const QString& key)
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = getPropertyManagerSP())
        return m->getIsModifiable(key);
    return true;
}

bool Zel_Property::getIsType(Zel_PropertyKeyType type, const QString& key)
{
    if (const boost::shared_ptr<Zel_PropertyManager> m = getPropertyManagerSP())
        return m->getIsType(type, key);
    return true;
}

// Sessions register and clear their managers on their own threads while
// other threads ask questions, so the registration is read and written under
// the spin lock that boost's atomic shared-pointer operations use for the
// same address: a few instructions, no user code and no allocation inside.
void Zel_Property::setPropertyManagerSP(boost::shared_ptr<Zel_PropertyManager> manager)
{
    // The weak pointer is built before the lock is taken, so only the swap runs under the lock.
    boost::weak_ptr<Zel_PropertyManager> registration(manager);
    {
        boost::detail::spinlock_pool<2>::scoped_lock lock(&mPropertyManagerWP);
        mPropertyManagerWP.swap(registration);
    }
    // The previous registration is released here, outside the lock.
}

boost::shared_ptr<Zel_PropertyManager> Zel_Property::getPropertyManagerSP()
{
    boost::detail::spinlock_pool<2>::scoped_lock lock(&mPropertyManagerWP);
    // Returns a strong pointer, or an empty one when nothing is registered or the manager is gone.
    // The caller keeps the manager alive only while it holds the result.
    return mPropertyManagerWP.lock();
}
