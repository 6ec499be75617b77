// The named event masks are the event classes' own type codes, and a folder
// listener takes them as its mask.
#include "zel/ZelEventMask.h"

#include "Zel_EventChildAdded.h"
#include "Zel_EventChildRemoved.h"
#include "Zel_EventChildUpdated.h"
#include "Zel_IEventListenerFolder.h"
#include "Zel_Session.h"

#include <gtest/gtest.h>

namespace {

class Watch : public Zel_IEventListenerFolder
{
public:
    explicit Watch(unsigned long mask)
        : Zel_IEventListenerFolder(boost::shared_ptr<QString>(), mask, boost::shared_ptr<Zel_Session>())
    {
    }
    void childAdded(boost::shared_ptr<QString>, boost::shared_ptr<QString>) override { }
    void childRemoved(boost::shared_ptr<QString>, boost::shared_ptr<QString>) override { }
    void childUpdated(boost::shared_ptr<QString>, boost::shared_ptr<QString>) override { }
};

} // namespace

TEST(ZelEventMask, ConstantsAreTheEventTypeCodes)
{
    const boost::shared_ptr<QString> none;
    EXPECT_EQ(Zel_EventChildAdded(none, none).getEventType(), zel::ChildAddedEvent);
    EXPECT_EQ(Zel_EventChildRemoved(none, none).getEventType(), zel::ChildRemovedEvent);
    EXPECT_EQ(Zel_EventChildUpdated(none, none).getEventType(), zel::ChildUpdatedEvent);
    EXPECT_EQ(zel::AllChildEvents, zel::ChildAddedEvent | zel::ChildRemovedEvent | zel::ChildUpdatedEvent);
}

TEST(ZelEventMask, FolderListenerTakesTheMasks)
{
    Watch watch(zel::ChildAddedEvent | zel::ChildRemovedEvent);
    // The folder listener's valid mask is AllChildEvents: the three codes are
    // taken, a bit outside it is refused.
    EXPECT_EQ(watch.enableEvent(zel::ChildUpdatedEvent), zel::AllChildEvents);
    EXPECT_EQ(watch.disableEvent(zel::ChildAddedEvent), zel::ChildRemovedEvent | zel::ChildUpdatedEvent);
    EXPECT_EQ(watch.enableEvent(8), zel::ChildRemovedEvent | zel::ChildUpdatedEvent);
    EXPECT_EQ(watch.disableEvent(zel::AllChildEvents), zel::NoEvents);
}
