/*
 * Holds one requested change to a mob property: the mob's ID and name, a shared node, the
 * property, the new value and a property list to return. A server value is stored separately
 * through setServerValue. Every getter returns a copy of its member, and toZelString renders a
 * one-line summary for logging.
 */
#include "Zel_MobPropertyChange.h"

#include <utility>

Zel_MobPropertyChange::Zel_MobPropertyChange() = default;

// The node pointer is taken by value and moved in, so the constructor adds no further reference
// count. The server value is not a parameter and stays default-constructed.
Zel_MobPropertyChange::Zel_MobPropertyChange(const Zel_MobID& mobID, boost::shared_ptr<Zel_Node> node,
                                             const QString& mobName, Zel_Property property, const QString& newVal,
                                             Zel_PropertyList returnPropertyList)
    : mMobName(mobName)
    , mMobID(mobID)
    , mNode(std::move(node))
    , mProperty(property)
    , mNewVal(newVal)
    , mReturnPropertyList(returnPropertyList)
{
}

Zel_MobPropertyChange::Zel_MobPropertyChange(const Zel_MobPropertyChange& other) = default;
Zel_MobPropertyChange& Zel_MobPropertyChange::operator=(const Zel_MobPropertyChange& other) = default;
Zel_MobPropertyChange::~Zel_MobPropertyChange() = default;

Zel_MobID Zel_MobPropertyChange::getMobID() const
{
    return mMobID;
}

boost::shared_ptr<Zel_Node> Zel_MobPropertyChange::getNodeSP() const
{
    return mNode;
}

QString Zel_MobPropertyChange::getMobName() const
{
    return mMobName;
}

Zel_Property Zel_MobPropertyChange::getProperty() const
{
    return mProperty;
}

QString Zel_MobPropertyChange::getNewVal() const
{
    return mNewVal;
}

Zel_PropertyList Zel_MobPropertyChange::getReturnPropertyList() const
{
    return mReturnPropertyList;
}

QString Zel_MobPropertyChange::getServerVal() const
{
    return mServerVal;
}

// Only this setter and copying give mServerVal a value, so getServerVal and toZelString report it
// empty until this is called.
void Zel_MobPropertyChange::setServerValue(const QString& serverValue)
{
    mServerVal = serverValue;
}

const QString Zel_MobPropertyChange::toZelString() const
{
    // The mob name, node and return list are left out of the text. The property is rendered
    // through its QString conversion.
    return QLatin1String("mobID: ") + mMobID.toZelString() + QLatin1String(", prop: ") + static_cast<QString>(mProperty)
        + QLatin1String(", new val: ") + mNewVal + QLatin1String(", server val : ") + mServerVal;
}
