// The named event masks are the event classes' own type codes.
#include "zel/ZelEventMask.h"

#include "Zel_EventChildAdded.h"
#include "Zel_EventChildRemoved.h"
#include "Zel_EventChildUpdated.h"

#include <gtest/gtest.h>

// Builds one of each child event and checks the type code it reports against the mask constant of
// the same name; the combined mask must be exactly the bitwise union of the three.
TEST(ZelEventMask, ConstantsAreTheEventTypeCodes)
{
    // A null pointer for both constructor arguments, since only the reported type code is read.
    const boost::shared_ptr<QString> none;
    EXPECT_EQ(Zel_EventChildAdded(none, none).getEventType(), zel::ChildAddedEvent);
    EXPECT_EQ(Zel_EventChildRemoved(none, none).getEventType(), zel::ChildRemovedEvent);
    EXPECT_EQ(Zel_EventChildUpdated(none, none).getEventType(), zel::ChildUpdatedEvent);
    EXPECT_EQ(zel::AllChildEvents, zel::ChildAddedEvent | zel::ChildRemovedEvent | zel::ChildUpdatedEvent);
}
