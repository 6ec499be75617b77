/*
 * Base for listeners filed by moniker. Each holds the moniker, a weak session pointer and an
 * atomic mask of enabled event bits. enableEvent and disableEvent change the mask only for a type
 * that overlaps the derived class's getValidEventMask, and isEnabled tests an event's type code
 * against the mask. registerWithSession and unregisterFromSession give the session
 * shared_from_this, so they succeed only when a boost::shared_ptr owns the object.
 */
#include "Zel_EventListener.h"

#include "Zel_Event.h"
#include "Zel_Session.h"

#include <boost/smart_ptr/bad_weak_ptr.hpp>

Zel_EventListener::Zel_EventListener(boost::shared_ptr<QString> moniker, unsigned long enabledMask,
                                     boost::shared_ptr<Zel_Session> session)
    : mEnabledMask(enabledMask)
    , mSession(session)
    , mMoniker(std::move(moniker))
{
}

// A copy is not owned yet, so its weak self starts empty.
// NOLINTNEXTLINE(bugprone-copy-constructor-init)
Zel_EventListener::Zel_EventListener(const Zel_EventListener& other)
    : boost::enable_shared_from_this<Zel_EventListener>()
    , mEnabledMask(other.mEnabledMask.load(std::memory_order_relaxed))
    , mSession(other.mSession)
    , mMoniker(other.mMoniker)
{
}

Zel_EventListener& Zel_EventListener::operator=(const Zel_EventListener& other)
{
    if (this != &other) {
        // The mask and the other two members are assigned one by one, not as a single atomic step.
        mEnabledMask.store(other.mEnabledMask.load(std::memory_order_relaxed), std::memory_order_relaxed);
        mSession = other.mSession;
        mMoniker = other.mMoniker;
    }
    return *this;
}

Zel_EventListener::~Zel_EventListener() = default;

// Returns the mask after the change, computed from fetch_or's result rather than a second load.
// Example: with valid mask 7 and mask 1, enableEvent(4) returns 5, and enableEvent(8) changes
// nothing and returns 1.
unsigned long Zel_EventListener::enableEvent(unsigned long eventType)
{
    if (isValidEventType(eventType))
        return mEnabledMask.fetch_or(eventType, std::memory_order_relaxed) | eventType;
    return mEnabledMask.load(std::memory_order_relaxed);
}

// Example: with mask 5, disableEvent(1) clears bit 1 and returns 4. An invalid type leaves the
// mask alone and returns it unchanged.
unsigned long Zel_EventListener::disableEvent(unsigned long eventType)
{
    if (isValidEventType(eventType))
        return mEnabledMask.fetch_and(~eventType, std::memory_order_relaxed) & ~eventType;
    return mEnabledMask.load(std::memory_order_relaxed);
}

unsigned long Zel_EventListener::operator+=(unsigned long eventType)
{
    return enableEvent(eventType);
}

unsigned long Zel_EventListener::operator-=(unsigned long eventType)
{
    return disableEvent(eventType);
}

// Returns false when the session is gone. It also returns false when shared_from_this throws
// bad_weak_ptr because no shared_ptr owns this object yet.
bool Zel_EventListener::registerWithSession()
{
    const boost::shared_ptr<Zel_Session> session = mSession.lock();
    if (!session)
        return false;
    try {
        session->RegisterListener(shared_from_this());
    } catch (const boost::bad_weak_ptr&) {
        return false; // not owned by a shared pointer (yet)
    }
    return true;
}

bool Zel_EventListener::unregisterFromSession()
{
    const boost::shared_ptr<Zel_Session> session = mSession.lock();
    if (!session)
        return false;
    try {
        session->UnregisterListener(shared_from_this());
    } catch (const boost::bad_weak_ptr&) {
        return false;
    }
    return true;
}

boost::shared_ptr<QString> Zel_EventListener::getMoniker()
{
    return mMoniker;
}

bool Zel_EventListener::isEnabled(boost::shared_ptr<Zel_Event> event) const
{
    // A null event counts as not enabled.
    if (!event)
        return false;
    return isEnabledEventType(event->getEventType());
}

boost::shared_ptr<Zel_Session> Zel_EventListener::getSessionSP() const
{
    return mSession.lock();
}

const unsigned long Zel_EventListener::getEnabledEventMask() const
{
    return mEnabledMask.load(std::memory_order_relaxed);
}

bool Zel_EventListener::isEnabledEventType(unsigned long eventType) const
{
    return (eventType & getEnabledEventMask()) != 0;
}

bool Zel_EventListener::isValidEventType(unsigned long eventType) const
{
    // Any single bit in common with the valid mask is enough to pass.
    return (eventType & getValidEventMask()) != 0;
}
