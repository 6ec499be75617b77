/// \class Zel_MobBinaryCB
/// Zel_MobBinaryCB: the callback of Zel_MobBinaryReq. An answer is the binary
/// form of a media object, as bytes, with the identifier of the media object.
/// The callback holds one opaque context pointer for the application's own use
/// (protected, empty until set): copies of the callback share it and it is
/// released with the callback; the library never reads or writes it.
///
/// The application derives from it, implements the handlers and gives it, under
/// a boost::shared_ptr, to the request. The request is answered by a result
/// class of the backend, which calls one handler per answer (failed for an
/// error record that reports an error, finished after the last answer of the
/// request) on the engine's delivery thread.
#ifndef ZEL_MOBBINARYCB_H
#define ZEL_MOBBINARYCB_H

#include "zel_export.h"
#include "Orv_ResultsCB.h"

#include <QByteArray>
#include <boost/shared_ptr.hpp>

class Zel_Error;
class Zel_MobID;

class ZEL_EXPORT Zel_MobBinaryCB : public Orv_ResultsCB
{
public:
    Zel_MobBinaryCB();
    Zel_MobBinaryCB(const Zel_MobBinaryCB& other);
    ~Zel_MobBinaryCB() override;

    /// One answer: the media object and the binary form.
    virtual void succeeded(boost::shared_ptr<Zel_MobID> mobID, QByteArray binary) = 0;
    /// One answer that is an error: its error record.
    virtual void failed(boost::shared_ptr<Zel_Error> error) = 0;
    /// The request has delivered its last answer.
    virtual void finished() = 0;

protected:
    /// Opaque context of the application; never touched by the library.
    boost::shared_ptr<void> mContext;

private:
    Zel_MobBinaryCB& operator=(const Zel_MobBinaryCB&) = delete;
};

#endif
