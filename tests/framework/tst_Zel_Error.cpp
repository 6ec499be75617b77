/*
 * Checks that only code -1 means "no error", whatever the message, after setCode(-1), and through
 * a subclass that overrides getCode(). It also covers self-assignment and the privilege check.
 */
#include "Zel_Error.h"

#include <QString>

#include <gtest/gtest.h>

TEST(Zel_ErrorTest, MinusOneAloneMeansNoErrorEvenThroughAnOverriddenCode)
{
    EXPECT_FALSE(Zel_Error().isError());
    EXPECT_EQ(Zel_Error().getCode(), -1);
    for (int code : {0, 42, -2})
        EXPECT_TRUE(Zel_Error(code, QStringLiteral("x")).isError()) << code;
    EXPECT_FALSE(Zel_Error(-1, QStringLiteral("message but no error")).isError());
    EXPECT_FALSE(Zel_Error(13, QStringLiteral("denied")).isPrivilegeError());

    Zel_Error error(5, QStringLiteral("five"));
    error.setCode(-1);
    EXPECT_FALSE(error.isError());
    // Assigning through a reference to itself must leave the message intact.
    Zel_Error& self = error;
    error = self;
    EXPECT_EQ(error.getMsg(), QStringLiteral("five"));

    struct AlwaysOk : Zel_Error
    {
        AlwaysOk()
            : Zel_Error(7, QStringLiteral("stored"))
        {
        }
        // The stored code 7 is ignored: isError() goes through the overridden getCode(), so the
        // result is "no error".
        const int getCode() const override { return -1; }
        bool isPrivilegeError() const override { return true; }
    };
    const AlwaysOk alwaysOk;
    const Zel_Error& asBase = alwaysOk;
    EXPECT_FALSE(asBase.isError());
    EXPECT_TRUE(asBase.isPrivilegeError());
}
