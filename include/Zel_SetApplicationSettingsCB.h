/// \class Zel_SetApplicationSettingsCB
/// Zel_SetApplicationSettingsCB: the callback of Zel_SetApplicationSettingsReq,
/// answered by Zel_SetApplicationSettingsRes. Each answer only says whether the
/// settings were stored.
///
/// The application derives from it, implements the handlers and gives it, under
/// a boost::shared_ptr, to the request; the result calls one handler per answer
/// on the engine's delivery thread and catches and discards any exception a
/// handler throws. The callback lives as long as a result holds it.
#ifndef ZEL_SETAPPLICATIONSETTINGSCB_H
#define ZEL_SETAPPLICATIONSETTINGSCB_H

#include "zel_export.h"
#include "Orv_ResultsCB.h"

#include <boost/shared_ptr.hpp>

class Zel_Error;

class ZEL_EXPORT Zel_SetApplicationSettingsCB : public Orv_ResultsCB
{
public:
    Zel_SetApplicationSettingsCB();
    Zel_SetApplicationSettingsCB(const Zel_SetApplicationSettingsCB& other);
    ~Zel_SetApplicationSettingsCB() override;

    /// One answer: the settings were stored.
    virtual void succeeded() = 0;
    /// One answer that is an error: its error record.
    virtual void failed(boost::shared_ptr<Zel_Error> error) = 0;
    /// The request has delivered its last answer.
    virtual void finished() = 0;

private:
    Zel_SetApplicationSettingsCB& operator=(const Zel_SetApplicationSettingsCB&) = delete;
};

#endif
