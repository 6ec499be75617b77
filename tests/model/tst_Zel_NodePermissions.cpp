#include "Zel_NodePermissions.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <array>

namespace {

using Flags = std::array<bool, 30>;

// The expected rendering when exactly the flags in `set` (declaration order)
// are true: IsAdmin (index 1) first, then IsOwner (0), then the rest in
// order, each token upper case when set.
QString expectedRendering(const Flags& set, const QString& moniker)
{
    static const QStringList rest
        = QStringLiteral("stp ral hr lr ar uam cc mc mpa r c fi fo wa wua wnv wl wd dela desa "
                         "desm res ovres pm cl ml cr mr")
              .split(QLatin1Char(' '));
    QString text = QLatin1String(set[1] ? "{A " : "{ a ") + QLatin1String(set[0] ? "O " : "o ");
    for (int i = 2; i < 30; ++i)
        text += (set[i] ? rest[i - 2].toUpper() : rest[i - 2]) + QLatin1Char(' ');
    return text + QStringLiteral("} ") + moniker;
}

Zel_NodePermissions construct(boost::shared_ptr<QString> moniker, const Flags& f)
{
    return Zel_NodePermissions(moniker, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12],
                               f[13], f[14], f[15], f[16], f[17], f[18], f[19], f[20], f[21], f[22], f[23], f[24],
                               f[25], f[26], f[27], f[28], f[29]);
}

boost::shared_ptr<QString> moniker(const char* text)
{
    return boost::shared_ptr<QString>(new QString(QLatin1String(text)));
}

} // namespace

TEST(Zel_NodePermissionsTest, RendersEachFlagAsItsOwnTokenInConstructorOrder)
{
    Flags all{};
    all.fill(true);
    EXPECT_EQ(QStringLiteral("{A O STP RAL HR LR AR UAM CC MC MPA R C FI FO WA WUA WNV WL WD DELA DESA DESM "
                             "RES OVRES PM CL ML CR MR } m"),
              construct(moniker("m"), all).toZelString());
    // One flag at a time: the constructor's argument reaches its token only.
    for (std::size_t i = 0; i < 30; ++i) {
        Flags one{};
        one[i] = true;
        EXPECT_EQ(expectedRendering(one, QStringLiteral("n")), construct(moniker("n"), one).toZelString()) << i;
    }
    // The default constructor clears every flag; an empty moniker text and no
    // moniker at all both end with the blank.
    Zel_NodePermissions defaults;
    EXPECT_EQ(expectedRendering({}, QString()), defaults.toZelString());
    defaults.setMoniker(moniker(""));
    EXPECT_EQ(expectedRendering({}, QString()), defaults.toZelString());
}

TEST(Zel_NodePermissionsTest, CopiesShareTheMonikerAndCopyEveryFlag)
{
    Flags some{};
    some[3] = some[17] = some[29] = true;
    const boost::shared_ptr<QString> name = moniker("node");
    const Zel_NodePermissions original = construct(name, some);

    Zel_NodePermissions copy(original);
    Zel_NodePermissions assigned;
    assigned.setHasRead(true);
    assigned = original;
    // The text object is shared: a change through it shows in every copy.
    *name = QStringLiteral("renamed");
    EXPECT_EQ(expectedRendering(some, QStringLiteral("renamed")), copy.toZelString());
    EXPECT_EQ(copy.toZelString(), assigned.toZelString());
}
