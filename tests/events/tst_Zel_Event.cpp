/*
 * Checks how events render as text. The child events print their type name followed by the parent
 * and child monikers, with a null moniker printed as nothing, while the base event prints only its
 * name. A subclass that overrides the moniker getter shows that rendering reads the parent through
 * that virtual getter, even when called through a base reference.
 */
#include "EventTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The base class is abstract; this event keeps its rendering.
class PlainEvent : public Zel_Event
{
public:
    explicit PlainEvent(boost::shared_ptr<QString> m)
        : Zel_Event(m)
    {
    }
    const unsigned long getEventType() const override { return 1; }
};

// An event whose moniker comes from an override: the rendering must use it.
class RedirectedEvent : public Zel_EventChildRemoved
{
public:
    RedirectedEvent()
        : Zel_EventChildRemoved(moniker("stored"), moniker("kid"))
    {
    }
    // Replaces the parent moniker that the constructor stored, while the child moniker "kid" still
    // comes from the stored value.
    const boost::shared_ptr<QString> getMonikerSP() const override { return moniker("overridden"); }
};

} // namespace

TEST(Zel_EventTest, RendersTypeNameParentAndChildWithNullMonikersAsEmptyText)
{
    const boost::shared_ptr<QString> none;
    EXPECT_EQ(Zel_EventChildAdded(moniker("/proj/bin"), moniker("/proj/bin/clip")).toZelString(),
              QStringLiteral("Zel_EventChildAdded parent: /proj/bin child: /proj/bin/clip"));
    // A null parent leaves two spaces between "parent:" and "child:", because the empty text sits
    // between the label and the separator.
    EXPECT_EQ(Zel_EventChildRemoved(none, moniker("c")).toZelString(),
              QStringLiteral("Zel_EventChildRemoved parent:  child: c"));
    EXPECT_EQ(Zel_EventChildUpdated(moniker("P Q"), none).toZelString(),
              QStringLiteral("Zel_EventChildUpdated parent: P Q child: "));
    EXPECT_EQ(Zel_EventChildAdded(none, none).toZelString(), QStringLiteral("Zel_EventChildAdded parent:  child: "));
}

TEST(Zel_EventTest, BaseRendersItsNameAndRenderingReadsMonikerThroughVirtualSlot)
{
    EXPECT_EQ(PlainEvent(moniker("anything")).toZelString(), QStringLiteral("Zel_Event"));
    EXPECT_EQ(PlainEvent(boost::shared_ptr<QString>()).toZelString(), QStringLiteral("Zel_Event"));

    RedirectedEvent redirected;
    // Through a base reference the derived rendering is used.
    Zel_Event& asBase = redirected;
    EXPECT_EQ(asBase.toZelString(), QStringLiteral("Zel_EventChildRemoved parent: overridden child: kid"));
}
