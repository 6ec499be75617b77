/*
 * Holds a key and value pair of texts. After construction only setValue and assignment change it,
 * and equality compares both texts.
 */
#include "Zel_FrameProperty.h"

#include <utility>

Zel_FrameProperty::Zel_FrameProperty(QString key, QString value)
    : mKey(std::move(key))
    , mValue(std::move(value))
{
}

Zel_FrameProperty::Zel_FrameProperty(const Zel_FrameProperty& other) = default;
Zel_FrameProperty& Zel_FrameProperty::operator=(const Zel_FrameProperty& other) = default;
Zel_FrameProperty::~Zel_FrameProperty() = default;

QString Zel_FrameProperty::key() const
{
    return mKey;
}

QString Zel_FrameProperty::value() const
{
    return mValue;
}

void Zel_FrameProperty::setValue(const QString& value)
{
    mValue = value;
}

// Equal only when both the key and the value match exactly; QString comparison is case-sensitive,
// so "Rate" and "rate" differ.
bool Zel_FrameProperty::operator==(const Zel_FrameProperty& other) const
{
    return mKey == other.mKey && mValue == other.mValue;
}

bool Zel_FrameProperty::operator!=(const Zel_FrameProperty& other) const
{
    return !(*this == other);
}

// Key rate and value 25 give Zel_FrameProperty - key(rate) value(25).
QString Zel_FrameProperty::toZelString() const
{
    return QLatin1String("Zel_FrameProperty - key(") + mKey + QLatin1String(") value(") + mValue + QLatin1Char(')');
}
