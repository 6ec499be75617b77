/*
 * Tests frame properties, property lists and locators: their text form, lookup and update by key,
 * and the two ways locators compare. A property is a key and value rendered together. A list
 * renders its properties one per line and compares as a multiset, whatever the order. A locator
 * adds an identifier: == and != compare only that identifier, while isEquivalent compares content
 * and reads a missing key as an empty value. Two helpers build lists and locators from literal
 * pairs, so each case reads as data.
 */
#include "Zel_FrameLocator.h"
#include "Zel_FrameProperty.h"
#include "Zel_FramePropertyList.h"

#include <gtest/gtest.h>

namespace {

// Sets the identifier, then appends the properties in the order given, keeping repeats.
Zel_FrameLocator locator(const char* id, std::initializer_list<std::pair<const char*, const char*>> properties)
{
    Zel_FrameLocator result;
    result.setID(QLatin1String(id));
    for (const auto& property : properties)
        result.append(Zel_FrameProperty(QLatin1String(property.first), QLatin1String(property.second)));
    return result;
}

// The same as locator but with no identifier, for testing the list comparison on its own.
Zel_FramePropertyList list(std::initializer_list<std::pair<const char*, const char*>> properties)
{
    Zel_FramePropertyList result;
    for (const auto& property : properties)
        result.append(Zel_FrameProperty(QLatin1String(property.first), QLatin1String(property.second)));
    return result;
}

} // namespace

TEST(Zel_FrameLocatorTest, PropertyAndListRenderAndCompareKeyAndValue)
{
    Zel_FrameProperty property("k", "v");
    EXPECT_EQ(QStringLiteral("Zel_FrameProperty - key(k) value(v)"), property.toZelString());
    EXPECT_EQ(QStringLiteral("Zel_FrameProperty - key() value()"), Zel_FrameProperty().toZelString());
    EXPECT_TRUE(property != Zel_FrameProperty("K", "v") && property != Zel_FrameProperty("k", "V"));

    // Through the base, a locator renders its properties only (one a line).
    EXPECT_EQ(QString(), Zel_FramePropertyList().toZelString());
    // Binding a locator to a const base reference calls the list's toZelString, so the identifier
    // does not appear in the text.
    const Zel_FramePropertyList& base = locator("L", {{"k", "v"}});
    EXPECT_EQ(QStringLiteral("Zel_FrameProperty - key(k) value(v)"), base.toZelString());
}

TEST(Zel_FrameLocatorTest, GetValueFindsTheFirstAndSetValueUpdatesOnlyIt)
{
    Zel_FramePropertyList properties = list({{"k", "1"}, {"x", "y"}, {"k", "2"}});
    // getValue returns the first match by exact, case-sensitive key and an empty string for a
    // missing key, so the three reads join to "1".
    EXPECT_EQ(QStringLiteral("1"),
              properties.getValue("k") + properties.getValue("missing") + properties.getValue("K"));
    // setValue changes only the first "k", leaving the later "2"; for a key not present it appends
    // a new property at the end.
    properties.setValue("k", "changed");
    properties.setValue("new", "n");
    EXPECT_EQ(QStringLiteral("Zel_FrameProperty - key(k) value(changed)\nZel_FrameProperty - key(x) value(y)\n"
                             "Zel_FrameProperty - key(k) value(2)\nZel_FrameProperty - key(new) value(n)"),
              properties.toZelString());
}

TEST(Zel_FrameLocatorTest, ListEqualityIgnoresOrderAndCountsRepeatsFromBothSides)
{
    // Whether l and r are equal, asked both ways and through both operators.
    const auto agree = [](const Zel_FramePropertyList& l, const Zel_FramePropertyList& r, bool equal) {
        // Checks both operand orders and both operators, so a one-sided or inconsistent comparison
        // fails.
        return (l == r) == equal && (r == l) == equal && (l != r) != equal && (r != l) != equal;
    };
    EXPECT_TRUE(agree(list({}), list({}), true));
    EXPECT_TRUE(agree(list({{"a", "1"}, {"b", "2"}}), list({{"b", "2"}, {"a", "1"}}), true));
    EXPECT_TRUE(agree(list({{"a", "1"}, {"b", "2"}}), list({{"a", "1"}, {"b", "3"}}), false));
    EXPECT_TRUE(agree(list({{"a", "1"}}), list({{"a", "1"}, {"b", "2"}}), false));
    // A repeated property must be repeated on both sides.
    EXPECT_TRUE(agree(list({{"a", "1"}, {"a", "1"}}), list({{"a", "1"}, {"b", "2"}}), false));
    // The same multiset, with a twice on each side, in different orders: equal.
    EXPECT_TRUE(agree(list({{"a", "1"}, {"b", "2"}, {"a", "1"}}), list({{"a", "1"}, {"a", "1"}, {"b", "2"}}), true));
    // The same size and keys, but a is doubled on one side and b on the other: unequal.
    EXPECT_TRUE(agree(list({{"a", "1"}, {"b", "2"}, {"a", "1"}}), list({{"a", "1"}, {"b", "2"}, {"b", "2"}}), false));

    // Past the pairwise matching size the comparison counts occurrences.
    Zel_FramePropertyList left;
    Zel_FramePropertyList right;
    // left holds keys 0 to 19 twice in order; right gets the same forty in reverse by prepending,
    // so each key appears twice on each side.
    for (int i = 0; i < 40; ++i) {
        left.append(Zel_FrameProperty(QString::number(i % 20), "v"));
        right.prepend(Zel_FrameProperty(QString::number(i % 20), "v"));
    }
    EXPECT_TRUE(agree(left, right, true));
    // right[0] is the last one prepended, i = 39, which is key 19; so key 19 now appears once.
    right[0] = Zel_FrameProperty(QString::number(1), "v"); // 1 three times, another key once
    EXPECT_TRUE(agree(left, right, false));
}

TEST(Zel_FrameLocatorTest, IdentityComparesIdentifiersAndEquivalenceComparesContent)
{
    const Zel_FrameLocator a = locator("L1", {{"color", "red"}, {"note", "x"}});
    const Zel_FrameLocator sameId = locator("L1", {{"color", "blue"}});
    const Zel_FrameLocator sameContent = locator("L2", {{"note", "x"}, {"color", "red"}});
    // The same identifier with different properties is equal; different identifiers are unequal,
    // even with the same content in another order.
    EXPECT_TRUE(a == sameId && !(a != sameId) && a != sameContent && !(a == sameContent));
    EXPECT_TRUE(a.isEquivalent(sameContent) && sameContent.isEquivalent(a));
    // sameId has a different color and no "note", which reads as empty against "x", so it is not
    // equivalent in either direction.
    EXPECT_FALSE(a.isEquivalent(sameId) || sameId.isEquivalent(a));

    // Equivalence reads a missing key as an empty value.
    const Zel_FrameLocator empty = locator("E", {{"k", ""}});
    const Zel_FrameLocator none = locator("N", {});
    // This holds both ways: the empty value for k matches the key that is absent.
    EXPECT_TRUE(empty.isEquivalent(none) && none.isEquivalent(empty));
    EXPECT_FALSE(locator("K", {{"k", "v"}}).isEquivalent(none) || none.isEquivalent(locator("K", {{"k", "v"}})));

    // A key held twice with different values is not equivalent even to itself.
    const Zel_FrameLocator conflicting = locator("C", {{"k", "1"}, {"k", "2"}});
    // Equivalence fails on the conflicting key, while == still holds because identifiers alone
    // decide it.
    EXPECT_TRUE(!conflicting.isEquivalent(conflicting) && conflicting == conflicting);

    // The list comparison stays reachable and ignores identifiers.
    const Zel_FramePropertyList& base = sameContent;
    // a and sameContent hold the same multiset, so == through the base is true; sameId's
    // properties differ.
    EXPECT_TRUE(a == base && !(sameId == base));
}

TEST(Zel_FrameLocatorTest, CopiesCarryIdentifierAndProperties)
{
    const Zel_FrameLocator original = locator("L9", {{"k", "v"}});
    Zel_FrameLocator assigned = locator("other", {{"a", "b"}, {"c", "d"}});
    // Assignment must replace the identifier and every old property; getValue("a") has to come
    // back empty for the expected "L9 k=v".
    assigned = original;
    for (const Zel_FrameLocator& made : {Zel_FrameLocator(original), assigned})
        EXPECT_EQ(QStringLiteral("L9 k=v"),
                  made.getID() + QStringLiteral(" k=") + made.getValue("k") + made.getValue("a"));
}
