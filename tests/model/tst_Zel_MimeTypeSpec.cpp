/*
 * Tests the mime type table: each name maps to one bit value and a sort rank, and values map back
 * to names. A spec is a bit set that matches a name or value when any of its bits is set. kTable
 * lists every expected row. The first test walks the table in both directions, the second feeds
 * names and values outside it, and the third checks the default set and the add and remove
 * operations.
 */
#include "Zel_MimeTypeSpec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected table row: the bit value, the name, and the rank getSortOrder must return for that
// name.
struct Row
{
    quint32 value;
    const char* name;
    long rank;
};

// clang-format off
const std::vector<Row> kTable = {
    {0x2, "sequence", 1}, {0x8000, "masterclipewc", 2}, {0x1, "masterclip", 3}, {0x1, "clip", 3},
    {0x80000, "stereomasterclip", 4}, {0x10000, "audioclipewc", 5}, {0x80, "audioclip", 6}, {0x4, "subclip", 7},
    {0x100000, "stereosubclip", 8}, {0x20, "effect", 9}, {0x40, "renderedeffect", 10}, {0x10, "motioneffect", 11},
    {0x8, "group", 12}, {0x100, "filemob", 13}, {0x200, "project", 20}, {0x400, "bin", 21},
    {0x800, "folder", 22}, {0x1000, "catalog", 23}, {0x2000, "workspace", 24}, {0x4000, "playbackdevices", 25},
    {0x20000, "Asset", 26}, {0x40000, "physical", 27},
};
// clang-format on

Zel_MimeTypeValue v(quint32 bits)
{
    // Casts raw bits to the enum, so combined or unknown values can be passed.
    return static_cast<Zel_MimeTypeValue>(bits);
}

} // namespace

TEST(Zel_MimeTypeSpecTest, TableRoundTripsNamesBitsAndRanks)
{
    quint32 allBits = 0;
    for (const Row& row : kTable) {
        const QString name = QString::fromLatin1(row.name);
        // The value starts outside the table, so a getType that returned true without writing
        // would fail the comparison.
        Zel_MimeTypeValue value = v(0xDEAD);
        ASSERT_TRUE(Zel_MimeTypeSpec::getType(name, value)) << row.name;
        EXPECT_EQ(static_cast<quint32>(value), row.value) << row.name;
        EXPECT_EQ(Zel_MimeTypeSpec::getSortOrder(name), row.rank) << row.name;
        // getString gives the first row with the value: "masterclip" for "clip".
        EXPECT_EQ(Zel_MimeTypeSpec::getString(value).toStdString(),
                  row.value == 0x1 ? std::string("masterclip") : std::string(row.name));
        EXPECT_TRUE(Zel_MimeTypeSpec(row.value).isType(name)) << row.name;
        // Within the 21 table bits, the complement has every bit but this one, so the spec must
        // not match the name.
        EXPECT_FALSE(Zel_MimeTypeSpec(0x1FFFFF & ~row.value).isType(name)) << row.name;
        allBits |= row.value;
    }
    EXPECT_EQ(allBits, 0x1FFFFFu); // the 21 bits 0x1 .. 0x100000, nothing higher
}

TEST(Zel_MimeTypeSpecTest, UnknownNamesAndValuesFindNothing)
{
    // Lookups go by length, then unit by unit: case, a name one longer than
    // the longest, a unit whose low byte is 'b' (U+0162), an embedded NUL.
    for (const QString& name :
         {QStringLiteral("Sequence"), QStringLiteral("asset"), QString(), QStringLiteral("sequence "),
          QStringLiteral("stereomasterclips"), QString(QChar(0x162)) + QStringLiteral("in"),
          QStringLiteral("bin") + QChar(0) + QStringLiteral("x"), QStringLiteral("bi")}) {
        // Bin is preset so that a write by a failed lookup would be caught.
        Zel_MimeTypeValue value = Zel_MimeType_Bin;
        EXPECT_FALSE(Zel_MimeTypeSpec::getType(name, value)) << name.toStdString();
        EXPECT_EQ(value, Zel_MimeType_Bin) << "left unchanged";
        // Unknown names rank after every table rank, the highest of which is 27.
        EXPECT_EQ(Zel_MimeTypeSpec::getSortOrder(name), 28) << name.toStdString();
        // Even a spec with all bits set matches no unknown name.
        EXPECT_FALSE(Zel_MimeTypeSpec(0xFFFFFFFFu).isType(name)) << name.toStdString();
    }
    // 0x3 has two bits at once, 0 has none, and 0x200000 and 0x80000000 lie above the table; none
    // of them has a name.
    for (quint32 bits : {0x3u, 0u, 0x200000u, 0x80000000u})
        EXPECT_TRUE(Zel_MimeTypeSpec::getString(v(bits)).isNull()) << bits;
}

TEST(Zel_MimeTypeSpecTest, DefaultSetIsMediaAndContainersAndMasksMatchAnyBit)
{
    const Zel_MimeTypeSpec spec;
    // 0x19FFFF is the 21 table bits minus 0x20000 (Asset) and 0x40000 (physical), which the loop
    // below confirms the spec does not match.
    EXPECT_EQ(spec.get(), 0x19FFFFul);
    EXPECT_EQ(0u, Zel_MimeTypes_Containers & Zel_MimeTypes_Media);
    EXPECT_TRUE(Zel_MimeTypeSpec(Zel_MimeTypes_Containers | Zel_MimeTypes_Media) == spec);
    // bin is a container, not media, so a media-only spec rejects it.
    EXPECT_FALSE(Zel_MimeTypeSpec(Zel_MimeTypes_Media).isType(QStringLiteral("bin")));
    for (const char* name : {"Asset", "physical", "Sequence", ""})
        EXPECT_FALSE(spec.isType(QString::fromLatin1(name))) << name;
    // A null name matches nothing, and an empty spec matches no value, even one with all bits set.
    EXPECT_FALSE(spec.isType(QString()) || Zel_MimeTypeSpec(0).isType(v(0xFFFFFFFFu)));

    // A combined value matches when any one of its bits is in the set.
    Zel_MimeTypeSpec folders(Zel_MimeType_Bin);
    // addType returns the new set: bin's 0x400 plus folder's 0x800 gives 0xC00.
    EXPECT_EQ(folders.addType(Zel_MimeType_Folder), 0xC00ul);
    EXPECT_TRUE(folders.isType(v(Zel_MimeType_Bin | Zel_MimeType_Folder)));
    EXPECT_FALSE(folders.isType(v(Zel_MimeType_Project | Zel_MimeType_Catalog)));
    // Removing every bit clears the set, and removeType returns the resulting 0.
    EXPECT_EQ(folders.removeType(v(0xFFFFFFFFu)), 0ul);
}
