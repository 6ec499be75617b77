/*
 * Holds one dependency record: a shared moniker, a usage text and a type code, all set at
 * construction and read back through getters. toZelString renders the three in one line for
 * tracing.
 */
#include "Zel_Dependency.h"

// A default record has an empty moniker pointer, an empty usage and a type made from the code 0.
Zel_Dependency::Zel_Dependency()
    : mType(static_cast<Zel_DependencyType>(0))
{
}

Zel_Dependency::Zel_Dependency(boost::shared_ptr<QString> moniker, QString usage,
                               Zel_Dependency::Zel_DependencyType type)
    : mMoniker(std::move(moniker))
    , mUsage(std::move(usage))
    , mType(type)
{
}

Zel_Dependency::Zel_Dependency(const Zel_Dependency& other) = default;
Zel_Dependency& Zel_Dependency::operator=(const Zel_Dependency& other) = default;
Zel_Dependency::~Zel_Dependency() = default;

// Returns the stored pointer itself, so the moniker text is shared with the caller and with every
// copy of this record.
boost::shared_ptr<QString> Zel_Dependency::getMoniker()
{
    return mMoniker;
}

const QString& Zel_Dependency::getUsage() const
{
    return mUsage;
}

const Zel_Dependency::Zel_DependencyType& Zel_Dependency::getType() const
{
    return mType;
}

// An empty moniker prints as <no moniker> and the type as its number: moniker /a, usage clip and
// type 2 give Zel_Dependency(/a clip 2).
const QString Zel_Dependency::toZelString() const
{
    return QStringLiteral("Zel_Dependency(") + (mMoniker ? *mMoniker : QStringLiteral("<no moniker>"))
        + QLatin1Char(' ') + mUsage + QLatin1Char(' ') + QString::number(static_cast<qint32>(mType)) + QLatin1Char(')');
}
