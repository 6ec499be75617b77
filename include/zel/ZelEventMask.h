/// \file
/// ZelEventMask.h: the event type codes as named masks.
///
/// A change event's getEventType() is a single bit, and listeners keep the
/// types they accept as a mask of these bits (Zel_EventListener::enableEvent,
/// Zel_IEventListenerFolder's constructor):
///
///     Zel_IEventListenerFolder(folder, zel::ChildAddedEvent | zel::ChildRemovedEvent, session)
///
/// The values are those of Zel_EventChildAdded, Zel_EventChildRemoved and
/// Zel_EventChildUpdated; AllChildEvents is the mask of all three, the valid
/// mask of a folder listener.
#ifndef ZEL_EVENTMASK_H
#define ZEL_EVENTMASK_H

namespace zel {

constexpr unsigned long ChildAddedEvent = 1;   // Zel_EventChildAdded
constexpr unsigned long ChildRemovedEvent = 2; // Zel_EventChildRemoved
constexpr unsigned long ChildUpdatedEvent = 4; // Zel_EventChildUpdated
constexpr unsigned long AllChildEvents = ChildAddedEvent | ChildRemovedEvent | ChildUpdatedEvent;
constexpr unsigned long NoEvents = 0;

} // namespace zel

#endif
