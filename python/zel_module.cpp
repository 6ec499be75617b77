// The Python module zel: the library's value types as Python types, and
// sessions of the in-memory backend (any store URL) whose requests are
// methods that wait for their answers.
//
// Threads: every request is submitted and waited for with the GIL released
// (zel::submitAndWait delivers on the calling thread); the engine's workers
// never touch Python. Python callables (folder watches, connection news) run
// on the thread that delivers, which takes the GIL back only for the call.
// Boost pointers and Qt strings never reach Python: nodes are held by the
// library's shared pointer inside the Python object, texts are str.
#include <pybind11/chrono.h>
#include <pybind11/eval.h>
#include <pybind11/functional.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <zel/ZelMemory.h>

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

// Makes boost::shared_ptr a holder type that pybind11 knows. Node, NodePermissions, QuerySpec and
// Dependency are bound with it below. The Python object then shares ownership of the library's
// object, and a node passed back into C++ (through monikerOf, say) comes out as the same shared
// pointer, not as a copy.
PYBIND11_DECLARE_HOLDER_TYPE(T, boost::shared_ptr<T>)

// --- Texts and times --------------------------------------------------------

namespace pybind11 {
namespace detail {

// Converts between Python str and QString in both directions. Every bound function that takes or
// returns a QString goes through this caster, so no wrapper type for Qt strings is ever seen in
// Python.
template <>
struct type_caster<QString>
{
    // Declares the caster's value member and the name "str" that pybind11 writes into generated
    // signatures and docstrings.
    PYBIND11_TYPE_CASTER(QString, const_name("str"));

    // The convert flag is ignored, so only real str objects are taken; bytes, numbers and None are
    // refused. Returning false lets pybind11 try another overload, or raise TypeError when none
    // fits.
    bool load(handle source, bool)
    {
        // PyUnicode_Check also accepts subclasses of str, which load like plain str.
        if (!PyUnicode_Check(source.ptr()))
            return false;
        Py_ssize_t size = 0;
        // The UTF-8 buffer is cached inside the str object and stays valid while source lives. The
        // size excludes the terminating NUL, so embedded NULs survive into the QString. A str
        // holding a lone surrogate cannot be encoded, and the call then returns null.
        const char* text = PyUnicode_AsUTF8AndSize(source.ptr(), &size);
        if (!text) {
            // The failed encoding left a UnicodeEncodeError pending. Clearing it turns the failure
            // into an ordinary mismatch, which pybind11 reports as a TypeError for that argument
            // instead of finding an exception already set.
            PyErr_Clear();
            return false;
        }
        // The bytes come from Python's own encoder, so they are well-formed UTF-8 and fromUtf8
        // decodes them without replacement characters.
        value = QString::fromUtf8(text, static_cast<int>(size));
        return true;
    }

    // The policy and parent are ignored: every QString becomes a new str. The returned handle owns
    // a new reference, or is null with a Python error set when decoding fails.
    static handle cast(const QString& text, return_value_policy, handle)
    {
        // Encodes to UTF-8 first because Python's C API builds a str from bytes. Surrogate code
        // points, should the bytes hold any, then pass through rather than raising
        // UnicodeDecodeError, because of the error handler below.
        const QByteArray utf8 = text.toUtf8();
        return PyUnicode_DecodeUTF8(utf8.constData(), utf8.size(), "surrogatepass");
    }
};

} // namespace detail
} // namespace pybind11

namespace {

// Monikers travel through the library as shared pointers to their text. monikerOf makes them, and
// the watch and dependency code passes them on.
typedef boost::shared_ptr<QString> MonikerSP;

// An aware datetime is taken as it says; a naive one as local time (as
// QDateTime's own default).
QDateTime toQDateTime(const py::object& value)
{
    // None maps to a default-constructed, invalid QDateTime, which fromQDateTime turns back into
    // None.
    if (value.is_none())
        return QDateTime();
    // Any object with a timestamp() method returning a number is taken. An object without one
    // raises AttributeError to the caller. Example: a timestamp of 1.2345 s becomes 1234.5 ms,
    // which llround rounds half away from zero to 1235 ms.
    const double seconds = value.attr("timestamp")().cast<double>();
    // Only the instant survives: the QDateTime is built in UTC whatever zone the Python value
    // carried.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
}

py::object fromQDateTime(const QDateTime& value)
{
    // An invalid QDateTime (no time given) comes out as None, mirroring toQDateTime.
    if (!value.isValid())
        return py::none();
    // The GIL must be held here. A repeated import finds the module already loaded in sys.modules.
    py::module_ datetime = py::module_::import("datetime");
    py::object utc = datetime.attr("timezone").attr("utc");
    // The result is an aware datetime in UTC. Milliseconds are divided into float seconds, so 1500
    // ms becomes 1.5 s; no finer precision than a millisecond exists to carry over.
    return datetime.attr("datetime")
        .attr("fromtimestamp")(static_cast<double>(value.toMSecsSinceEpoch()) / 1000.0, utc);
}

// --- Errors -----------------------------------------------------------------

py::object& moduleRef()
{
    // Stays empty until the module initialiser stores the module in it. The C++ code reaches the
    // Python-level helpers, such as _make_error, through this object, so raiseError and errorValue
    // only work once the module is initialised.
    static py::object module;
    return module;
}

// Builds the exception through the module's Python _make_error, which picks the Error subclass
// listed for the code and falls back to Error itself. It is then raised into the calling Python
// code. The GIL must be held. The function never returns, so callers may use it as the last
// statement of a branch that has no value to give.
[[noreturn]] void raiseError(int code, const QString& message)
{
    py::object error = moduleRef().attr("_make_error")(code, message);
    // The exception's own class becomes the error type and the instance the value. Python
    // therefore raises this very object, with its code and message attributes, rather than
    // building a new one from arguments.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
    // error_already_set captures the pending error. At the pybind11 boundary it is restored, and
    // the caller sees the zel.Error subclass.
    throw py::error_already_set();
}

// Reports an exception raised by a Python callable that the library called:
// through logging, never further.
void reportCallbackError(const char* what, py::error_already_set& error)
{
    // The logging call itself may raise, for example from a failing handler. Catching that keeps
    // any exception from escaping back into the library's delivery loop.
    try {
        // Reports go to the logger named "zel", so an application can route or silence them with
        // ordinary logging configuration.
        py::object logger = py::module_::import("logging").attr("getLogger")("zel");
        // The %s placeholder receives what, for example "on_added". The exc_info tuple carries the
        // callable's exception so the logger can print its traceback.
        logger.attr("error")("exception in a zel %s callback", what,
                             py::arg("exc_info") = py::make_tuple(error.type(), error.value(), error.trace()));
    } catch (py::error_already_set& inner) {
        // A failure while reporting is handed to sys.unraisablehook, which clears it. Nothing
        // propagates out of this function.
        inner.discard_as_unraisable("zel callback error report");
    }
}

// Python callables that the engine's objects keep: released with the GIL
// held, whichever thread drops the last reference.
struct Callables
{
    // One slot per event, in the order the binding passed them: for a watch 0 is added, 1 removed
    // and 2 updated; for connection news 0 is connected and 1 disconnected. None in a slot means
    // no callable for that event.
    std::vector<py::object> functions;
    // Dropping a py::object changes a Python reference count, which needs the GIL. The last shared
    // reference may be released on an engine thread or the delivering thread, neither of which
    // holds it, so the destructor takes it itself.
    ~Callables()
    {
        // Once the interpreter has been finalised no GIL can be taken, so the clearing below is
        // skipped.
        if (!Py_IsInitialized())
            return;
        try {
            // Acquiring works whether or not this thread already holds the GIL.
            py::gil_scoped_acquire gil;
            // Clearing while the GIL is held drops every reference here. The vector's own
            // destructor afterwards finds it empty.
            functions.clear();
        } catch (...) {
            // A destructor reports nothing; the references are gone either way.
        }
    }
};

// The GIL must be held by the caller; Watch::call and StatusCB take it first. index selects the
// slot, and arguments is unpacked into positional arguments.
void callPython(const Callables& callables, std::size_t index, const char* what, const py::tuple& arguments)
{
    const py::object& function = callables.functions[index];
    // A None slot means the user gave no callable for this event, so the event is ignored.
    if (function.is_none())
        return;
    try {
        // Watches pass two str arguments (parent and child moniker); connection news passes none.
        function(*arguments);
    } catch (py::error_already_set& error) {
        // An exception from the callable is only logged. It never reaches the library, and
        // delivery of the other results goes on.
        reportCallbackError(what, error);
    }
}

// --- Sessions ---------------------------------------------------------------

// A session's engine, whose results one thread at a time delivers: Python
// threads sharing a session take turns (the engine's delivery is not made for
// two threads at once). The lock is recursive, so that a callable called
// during delivery may make requests of the same session. Taken only with the
// GIL released: the delivering thread takes the GIL to call Python.
class Delivery
{
public:
    // Requests are submitted to the engine directly, since Submit may be called from any thread;
    // only delivery goes through the lock below.
    Orv_Engine& engine() { return mEngine; }

    std::size_t deliverPending()
    {
        // The lock is recursive. A Python callable run during delivery may make a request of the
        // same session; that request's wait calls deliverPending again on the same thread, which
        // must not deadlock.
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        return mEngine.DeliverPending();
    }
    std::size_t deliverAll()
    {
        // Besides delivering, DeliverAll waits until no request is queued or running. close()
        // relies on this to drain the session.
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        return mEngine.DeliverAll();
    }
    // Not under the lock. A thread that only waits for something to be queued does not keep
    // another thread from delivering in the meantime.
    bool waitForResults(std::chrono::milliseconds timeout) { return mEngine.WaitForResults(timeout); }

private:
    // Two worker threads run the requests' work. By the module's threading rules they never touch
    // Python.
    Orv_Engine mEngine{2};
    std::recursive_mutex mMutex;
};

// A submitted request: its answers are collected as the thread that polls or
// waits delivers them (any thread of the session may deliver them).
class Pending
{
public:
    // Holds the session's Delivery by shared pointer, so a Pending kept by Python can still poll
    // and wait after Session::close has dropped the session's own reference.
    explicit Pending(std::shared_ptr<Delivery> delivery)
        : mDelivery(std::move(delivery))
    {
    }
    // Python holds the derived classes through shared_ptr<Pending>, so destruction goes through
    // this virtual destructor.
    virtual ~Pending() = default;

    // Delivers what has arrived (without waiting); true once the request ended.
    bool poll()
    {
        // Nothing is delivered once the request has ended. Otherwise the GIL is released before
        // the delivery lock is taken, so that a thread blocked on that lock does not hold the GIL
        // the current deliverer's callables need.
        if (!ended()) {
            py::gil_scoped_release release;
            mDelivery->deliverPending();
        }
        // Read again after delivering: true whether this call or another thread of the session
        // delivered the final result.
        return ended();
    }

    // Waits for the end of the request, then answers as result() does.
    py::object wait(std::chrono::milliseconds timeout)
    {
        {
            // The GIL stays released for the whole loop; it is taken back only to convert or
            // raise.
            py::gil_scoped_release release;
            // The deadline is measured on the steady clock, so changes to the wall clock neither
            // shorten nor stretch the wait.
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            for (;;) {
                // Delivers before testing, so results that are already queued still count. A
                // timeout of 0 gives exactly one delivery pass, then the answer or the timeout
                // error.
                mDelivery->deliverPending();
                const auto now = std::chrono::steady_clock::now();
                // ended is read only after the pass, so a final result delivered in this pass ends
                // the loop at once.
                if (ended() || now >= deadline)
                    break;
                // Short waits: another thread may deliver this request's end.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
                // Waits at most 10 ms, rounding the time left up. With 25 ms left it waits 10 ms.
                // With 3.2 ms left it waits 4 ms, so the last wait reaches the deadline instead of
                // stopping short or becoming a zero wait that spins.
                mDelivery->waitForResults(std::min(left, std::chrono::milliseconds(10)));
            }
        }
        // The GIL is held again here: result() builds Python objects or raises.
        return result();
    }

    // The converted answers, or the first failure raised as zel.Error.
    py::object result()
    {
        // The request may still be running after the timeout. Its later answers are delivered into
        // the same state, so poll() or result() called afterwards can still see them.
        if (!ended())
            raiseError(0, QStringLiteral("no answer within the timeout"));
        // Only the first recorded failure is raised. Answers collected alongside it are not
        // converted.
        if (const boost::shared_ptr<Zel_Error> error = firstError())
            raiseError(error->getCode(), error->getMsg());
        // Runs only after ended is true, so the converter sees every answer the request delivered.
        return convert();
    }

protected:
    // The three hooks read the derived class's shared state. ended must turn true only after the
    // answers and errors are in place, which the states ensure by setting their atomic flag last.
    virtual bool ended() const = 0;
    virtual boost::shared_ptr<Zel_Error> firstError() const = 0;
    virtual py::object convert() = 0;

private:
    std::shared_ptr<Delivery> mDelivery;
};

// Pending for requests whose callback comes from zel::Callback<CB>::collecting: successes,
// failures and the end are written into a State that the callback and this object share.
template <class CB>
class PendingOf : public Pending
{
public:
    // The value of one success delivery, as the converters passed in show: a node pointer for node
    // requests, a text for settings, an empty tuple for requests that answer nothing.
    typedef typename zel::Callback<CB>::Answer Answer;
    // Called with the GIL held on the waiting thread, after the end. It gets the answers by
    // non-const reference.
    typedef std::function<py::object(std::vector<Answer>&)> Convert;

    // Written only by the callback on the delivering thread, and read by the waiting thread once
    // ended is true. The sequentially consistent store and load of ended order the earlier writes
    // before those reads.
    struct State
    {
        std::vector<Answer> answers;
        std::vector<boost::shared_ptr<Zel_Error>> errors;
        std::atomic<bool> ended{false}; // set last, by the delivering thread
    };

    // The state is shared with the lambdas inside the callback, so it lives as long as either the
    // callback or this object does.
    PendingOf(std::shared_ptr<Delivery> delivery, std::shared_ptr<State> state, Convert convert)
        : Pending(std::move(delivery))
        , mState(std::move(state))
        , mConvert(std::move(convert))
    {
    }

protected:
    // This atomic load pairs with the store in the callback's end handler.
    bool ended() const override { return mState->ended; }
    boost::shared_ptr<Zel_Error> firstError() const override
    {
        // Later failures are kept but never reported.
        return mState->errors.empty() ? boost::shared_ptr<Zel_Error>() : mState->errors.front();
    }
    // The converter may read, or move out of, the collected answers.
    py::object convert() override { return mConvert(mState->answers); }

private:
    std::shared_ptr<State> mState;
    Convert mConvert;
};

// The Python zel.Session. It owns one Delivery (an engine with two workers) and one in-memory
// session opened on that engine. Each operation is made through start() or submitted() and
// answered through a Pending.
class Session
{
public:
    // The constructor blocks when a user is given: the login runs and is waited for up to
    // WaitTimeout, and its failure raises from the constructor.
    Session(const QString& url, const py::object& user, const py::object& password, const QString& application)
        : mDelivery(std::make_shared<Delivery>())
    {
        QString error;
        // The session is opened with this Delivery's engine, so all of its requests and events are
        // delivered by the methods of this object.
        mSession = Zel_MemorySession::open(url, &mDelivery->engine(), application, &error);
        // Raising here means pybind11 never creates the Python object; the Delivery made above is
        // destroyed with the half-built Session.
        if (!mSession)
            raiseError(0, error);
        if (!user.is_none()) {
            const QString name = user.cast<QString>();
            // Without a password the user's name is used: user "editor" logs in with the password
            // "editor".
            const QString secret = password.is_none() ? name : password.cast<QString>();
            // Waits for the answer, so a failed login raises from the constructor.
            login(name, secret);
        }
    }

    // Runs when Python collects the object, with the GIL held, which close() releases for the
    // shutdown.
    ~Session()
    {
        try {
            close();
        } catch (...) {
            // Closing makes no request that could fail; nothing to report here.
        }
    }

    // A second call finds mSession empty and returns. After close, every method that goes through
    // live() raises "the session is closed".
    void close()
    {
        if (!mSession)
            return;
        // Taken from the object while the GIL is held, so that no other
        // thread is using them through live().
        boost::shared_ptr<Zel_MemorySession> session;
        // The local copies keep the session and the engine alive through the shutdown below, even
        // though the members are already empty.
        session.swap(mSession);
        std::shared_ptr<Delivery> delivery;
        delivery.swap(mDelivery);
        // Closing and draining may run Python callables on this thread, which take the GIL
        // themselves, and may wait for the engine's workers; holding the GIL would stall both.
        py::gil_scoped_release release;
        // An empty callback replaces the connection callables before the session is closed.
        session->setStatusNotificationCB(boost::shared_ptr<Zel_StatusNotificationCB>());
        session->close();
        // Waits for every request still queued or running, including any that close() made, and
        // delivers their results. The Delivery lives on after this only if a Pending still holds
        // it.
        delivery->deliverAll();
    }

    // Submits one request made by make(session, callback); convert turns its
    // success answers into the Python answer.
    template <class CB, class Make>
    std::shared_ptr<Pending> start(Make&& make, typename PendingOf<CB>::Convert convert)
    {
        // The State is shared between the three handlers given to the callback and the returned
        // Pending.
        typedef typename PendingOf<CB>::State State;
        typedef typename PendingOf<CB>::Answer Answer;
        // Called first, so a closed session raises before anything is built.
        Zel_MemorySession& session = live();
        auto state = std::make_shared<State>();
        // The three handlers collect successes, failures and the end. Each captures the state by
        // shared pointer.
        boost::shared_ptr<CB> callback = zel::Callback<CB>::collecting(
            [state](auto&&... args) { state->answers.push_back(Answer(std::forward<decltype(args)>(args)...)); },
            [state](auto&&... args) {
                // A failure's Zel_Error is its last argument; lastArgument picks it out whatever
                // else the failure carries.
                state->errors.push_back(zel::detail::lastArgument(std::forward<decltype(args)>(args)...));
            },
            [state] { state->ended = true; });
        // make runs at once, inside this call, which is why the ZEL_MAKE lambdas may capture the
        // caller's locals by reference.
        boost::shared_ptr<Orv_Request> request = make(session, callback);
        // Without a request nothing is submitted, and the call raises instead of returning a
        // Pending that would never end.
        if (!request)
            raiseError(0, QStringLiteral("the session cannot make this request"));
        // The request runs on a worker. Its answers reach the state only when some thread of this
        // session delivers them.
        mDelivery->engine().Submit(request);
        // The Pending shares the Delivery and the state, but not the callback.
        return std::make_shared<PendingOf<CB>>(mDelivery, state, std::move(convert));
    }

    // Every entry point checks the session through this. The reference stays valid as long as
    // mSession holds the session, that is until close().
    Zel_MemorySession& live()
    {
        if (!mSession)
            raiseError(0, QStringLiteral("the session is closed"));
        return *mSession;
    }

    // Blocks up to WaitTimeout with the GIL released. The converter answers None, so a successful
    // login returns None and a failure raises.
    void login(const QString& user, const QString& password)
    {
        start<Zel_LoginCB>(
            [&](Zel_MemorySession& s, boost::shared_ptr<Zel_LoginCB> cb) {
                // An empty credentials pointer: the login uses the user and password alone.
                return s.makeLoginReqSP(user, password, boost::shared_ptr<Zel_LoginCredentials>(), cb);
            },
            [](std::vector<QString>&) { return py::object(py::none()); })
            ->wait(WaitTimeout);
    }

    // Delivers the results queued now, without waiting, on the calling thread. Watch and
    // connection callables run here. Returns the count the engine's DeliverPending gives.
    std::size_t deliver()
    {
        // Called only so that a closed session raises.
        live();
        // The local copy keeps the Delivery alive if another thread closes the session while the
        // GIL is released.
        const std::shared_ptr<Delivery> delivery = mDelivery;
        py::gil_scoped_release release;
        return delivery->deliverPending();
    }

    // Waits for one queued result, then delivers everything queued and returns the count. The GIL
    // is released for both steps.
    std::size_t waitEvents(double timeout)
    {
        live();
        const std::shared_ptr<Delivery> delivery = mDelivery;
        py::gil_scoped_release release;
        // Seconds become milliseconds: 0.25 gives 250 ms. Zero or a negative timeout gives 0 ms,
        // which only delivers what is already queued.
        const auto wait = std::chrono::milliseconds(timeout > 0 ? std::llround(timeout * 1000.0) : 0);
        // Whether anything arrived is not checked: delivery runs either way, and an empty queue
        // gives 0.
        delivery->waitForResults(wait);
        return delivery->deliverPending();
    }

    // The comma operator raises on a closed session before copying the pointer. Registering a
    // watch needs the session as a shared pointer.
    boost::shared_ptr<Zel_MemorySession> sessionSP() { return live(), mSession; }
    // Empty after close. Callers check live() before using it.
    const std::shared_ptr<Delivery>& deliverySP() const { return mDelivery; }

    // Sixty seconds, used by every blocking method. The asyncio forms poll instead and have no
    // timeout.
    static constexpr std::chrono::milliseconds WaitTimeout{60000};

private:
    // Members are destroyed in reverse order, so the session goes before the engine it was opened
    // on when close() has not already cleared them.
    std::shared_ptr<Delivery> mDelivery;
    boost::shared_ptr<Zel_MemorySession> mSession;
};

// Each call makes a new shared moniker text. Both forms give the same moniker for the same node.
MonikerSP monikerOf(const py::object& nodeOrMoniker)
{
    // Tested first: any str, or str subclass, is taken as the moniker itself without checking it.
    if (py::isinstance<py::str>(nodeOrMoniker))
        return boost::make_shared<QString>(nodeOrMoniker.cast<QString>());
    // The message names the type that was given, for example "<class 'int'>".
    if (!py::isinstance<Zel_Node>(nodeOrMoniker))
        throw py::type_error("zel: a node is a zel.Node or its moniker (str), not "
                             + py::repr(py::type::of(nodeOrMoniker)).cast<std::string>());
    // The node is read through its shared holder; only its moniker text is copied.
    return boost::make_shared<QString>(nodeOrMoniker.cast<boost::shared_ptr<Zel_Node>>()->getMoniker());
}

// A folder watch: Python callables for child added, removed and updated,
// given the parent's and the child's monikers.
class Watch : public Zel_IEventListenerFolder
{
public:
    // The base gets an empty session; the session is supplied later, when the binding registers
    // the watch. The mask selects the events.
    Watch(MonikerSP folder, unsigned long mask, std::shared_ptr<Callables> callables)
        : Zel_IEventListenerFolder(std::move(folder), mask, boost::shared_ptr<Zel_Session>())
        , mCallables(std::move(callables))
    {
    }
    // Unregisters again on destruction. WatchHandle::close has already done so with the GIL
    // released before it destroys the watch.
    ~Watch() override { unregisterEventListener(); }

    // The slot indexes match the order of callables({added, removed, updated}) in the watch
    // binding; the name labels the log message if the callable raises.
    void childAdded(MonikerSP parent, MonikerSP child) override { call(0, "on_added", parent, child); }
    void childRemoved(MonikerSP parent, MonikerSP child) override { call(1, "on_removed", parent, child); }
    void childUpdated(MonikerSP parent, MonikerSP child) override { call(2, "on_updated", parent, child); }

private:
    // Runs on the delivering thread, which delivers with the GIL released, so the GIL is taken
    // only for the call.
    void call(std::size_t index, const char* what, const MonikerSP& parent, const MonikerSP& child)
    {
        py::gil_scoped_acquire gil;
        // A missing moniker reaches Python as an empty str.
        callPython(*mCallables, index, what, py::make_tuple(parent ? *parent : QString(), child ? *child : QString()));
    }
    std::shared_ptr<Callables> mCallables;
};

// The handle Python holds: closing it (or collecting it) ends the watch.
class WatchHandle
{
public:
    // The handle alone owns the watch. Python owns the handle through pybind11's default
    // unique_ptr holder.
    explicit WatchHandle(std::unique_ptr<Watch> watch)
        : mWatch(std::move(watch))
    {
    }
    // Collecting the handle therefore ends the watch. An exception from closing is swallowed.
    ~WatchHandle()
    {
        try {
            close();
        } catch (...) {
            // Unregistering throws nothing; nothing to report here.
        }
    }
    void close()
    {
        // Once closed, the handle does nothing, so repeated close() and __exit__ calls are
        // harmless.
        if (!mWatch)
            return;
        // Unregistering waits for a delivery in progress on another thread,
        // which may be waiting for the GIL.
        {
            // A delivery on another thread may be inside Watch::call waiting for the GIL while
            // unregistering waits for that delivery; releasing the GIL here lets both finish.
            py::gil_scoped_release release;
            mWatch->unregisterEventListener();
        }
        // Destroys the watch with the GIL held again. Its Callables go with it, and their
        // destructor takes the GIL anyway.
        mWatch.reset();
    }
    // False after close().
    bool active() const { return static_cast<bool>(mWatch); }

private:
    std::unique_ptr<Watch> mWatch;
};

// Connection news for on_connection: slot 0 is called on connect, slot 1 on disconnect.
class StatusCB : public Zel_StatusNotificationCB
{
public:
    explicit StatusCB(std::shared_ptr<Callables> callables)
        : mCallables(std::move(callables))
    {
    }
    // Called on whichever thread reports the change, without the GIL, so each handler takes it for
    // the call.
    void connected() override
    {
        py::gil_scoped_acquire gil;
        callPython(*mCallables, 0, "connected", py::make_tuple());
    }
    void disconnected() override
    {
        py::gil_scoped_acquire gil;
        callPython(*mCallables, 1, "disconnected", py::make_tuple());
    }

private:
    std::shared_ptr<Callables> mCallables;
};

// Checks every argument before storing any, so a non-callable raises TypeError before a watch or
// status callback is made. None is kept as an empty slot, so positions match the event indexes.
std::shared_ptr<Callables> callables(std::initializer_list<py::object> functions)
{
    auto result = std::make_shared<Callables>();
    for (const py::object& function : functions) {
        // Only None and callables pass; a string, say, is refused here rather than failing at the
        // first event.
        if (!function.is_none() && !PyCallable_Check(function.ptr()))
            throw py::type_error("zel: a callback must be callable or None");
        // None is stored as well, keeping each callable at its position.
        result->functions.push_back(function);
    }
    return result;
}

// --- Value conversions --------------------------------------------------------

Zel_PropertyList propertyListFrom(const py::handle& value)
{
    // A PropertyList is copied as it is. A dict maps keys to values. Any other iterable must yield
    // Property objects or (key, value) pairs. Custom values are always empty for the dict and pair
    // forms.
    if (py::isinstance<Zel_PropertyList>(value))
        return value.cast<Zel_PropertyList>();
    Zel_PropertyList list;
    if (py::isinstance<py::dict>(value)) {
        // Keys must be str; values may be anything and pass through str(), so {"Rating": 5} gives
        // the value "5".
        for (auto item : value.cast<py::dict>())
            list.append(Zel_Property(item.first.cast<QString>(), py::str(item.second).cast<QString>(), QString()));
        return list;
    }
    // Not iterable: pybind11 raises TypeError when the loop starts.
    for (auto item : value) {
        if (py::isinstance<Zel_Property>(item)) {
            list.append(item.cast<Zel_Property>());
        } else {
            auto pair = item.cast<py::tuple>();
            // Pairs must have exactly two items: ("k",) or ("k", "v", "c") raise ValueError.
            if (pair.size() != 2)
                throw py::value_error("zel: a property is a Property or a (key, value) pair");
            // Unlike dict values, both pair items must already be str.
            list.append(Zel_Property(pair[0].cast<QString>(), pair[1].cast<QString>(), QString()));
        }
    }
    return list;
}

Zel_SettingList settingListFrom(const py::handle& value)
{
    // The same three forms as propertyListFrom, with Setting in place of Property and no custom
    // values.
    if (py::isinstance<Zel_SettingList>(value))
        return value.cast<Zel_SettingList>();
    Zel_SettingList list;
    if (py::isinstance<py::dict>(value)) {
        // Dict values are converted through str(), as for properties.
        for (auto item : value.cast<py::dict>())
            list.append(Zel_Setting(item.first.cast<QString>(), py::str(item.second).cast<QString>()));
        return list;
    }
    for (auto item : value) {
        if (py::isinstance<Zel_Setting>(item)) {
            list.append(item.cast<Zel_Setting>());
        } else {
            auto pair = item.cast<py::tuple>();
            if (pair.size() != 2)
                throw py::value_error("zel: a setting is a Setting or a (key, value) pair");
            list.append(Zel_Setting(pair[0].cast<QString>(), pair[1].cast<QString>()));
        }
    }
    return list;
}

// Gives the Qt list types Python's sequence protocol. Indexing and iteration return copies, so
// changing a returned item does not change the list; append is the only way to change it from
// Python.
template <class List>
void bindListProtocol(py::class_<List>& cls)
{
    typedef typename List::value_type Item;
    // __eq__ compares as QList, item by item and in order, with the item's own equality. __str__
    // uses the list type's QString conversion.
    cls.def("__len__", [](const List& list) { return list.size(); })
        .def("__getitem__",
             [](const List& list, long index) {
                 // Negative indexes count from the end: with 3 items, -1 becomes 2, and -4 becomes
                 // -1, which raises IndexError.
                 const long size = list.size();
                 if (index < 0)
                     index += size;
                 if (index < 0 || index >= size)
                     throw py::index_error();
                 // The lambda returns the item by value, so Python receives its own copy.
                 return list.at(static_cast<int>(index));
             })
        .def("__iter__",
             [](const List& list) {
                 // Builds a Python list of copies before iterating, so items appended during a
                 // loop are not visited.
                 py::list items;
                 for (const Item& item : list)
                     items.append(py::cast(item));
                 return py::iter(items);
             })
        .def("append", [](List& list, const Item& item) { list.append(item); })
        .def("__eq__", [](const List& a, const List& b) { return static_cast<const QList<Item>&>(a) == b; })
        .def("__ne__", [](const List& a, const List& b) { return static_cast<const QList<Item>&>(a) != b; })
        .def("__str__", [](const List& list) { return static_cast<QString>(list); });
}

// Python names of the permission flags, matched by position with permissionFlags: entry i names
// flag i. Both hold 30 entries, and a new permission must be added to both at the same position.
const char* const PermissionNames[] = {"is_owner",
                                       "is_admin",
                                       "send_to_playback",
                                       "read_all_logs",
                                       "use_high_resolution",
                                       "use_low_resolution",
                                       "archive_restore",
                                       "user_attribute_management",
                                       "create_columns",
                                       "modify_columns",
                                       "modify_properties_in_access",
                                       "read",
                                       "copy",
                                       "add_files",
                                       "add_folders",
                                       "write_attributes",
                                       "write_user_attributes",
                                       "write_new_versions",
                                       "write_locators",
                                       "write_drms",
                                       "delete_assets",
                                       "destroy_assets",
                                       "destroy_media",
                                       "reserve",
                                       "override_reservation",
                                       "permissions_management",
                                       "create_locators",
                                       "modify_locators",
                                       "create_restrictions",
                                       "modify_restrictions"};

// Builds all 30 flags on each call, even when one attribute reads a single flag.
std::vector<bool> permissionFlags(const Zel_NodePermissions& p)
{
    return {p.getIsOwner(),
            p.getIsAdmin(),
            p.getHasSendToPlayback(),
            p.getHasReadAllLogs(),
            p.getHasUseHighResolution(),
            p.getHasUseLowResolution(),
            p.getHasArchiveRestore(),
            p.getHasUserAttributeManagement(),
            p.getHasCanCreateColumns(),
            p.getHasCanModifyColumns(),
            p.getHasCanModifyPropertiesInAccess(),
            p.getHasRead(),
            p.getHasCopy(),
            p.getHasAddFiles(),
            p.getHasAddFolders(),
            p.getHasWriteAttributes(),
            p.getHasWriteUserAttributes(),
            p.getHasWriteNewVersions(),
            p.getHasCanWriteLocators(),
            p.getHasCanWriteDRMs(),
            p.getHasDeleteAssets(),
            p.getHasDestroyAssets(),
            p.getHasDestroyMedia(),
            p.getHasReserve(),
            p.getHasOverrideReservation(),
            p.getHasPermissionsManagement(),
            p.getHasCanCreateLocators(),
            p.getHasCanModifyLocators(),
            p.getHasCanCreateRestrictions(),
            p.getHasCanModifyRestrictions()};
}

// Walks the flags and names them by the same index, so the two lists must stay the same length.
py::dict permissionDict(const Zel_NodePermissions& permissions)
{
    py::dict result;
    const std::vector<bool> flags = permissionFlags(permissions);
    for (std::size_t i = 0; i < flags.size(); ++i)
        result[PermissionNames[i]] = static_cast<bool>(flags[i]);
    return result;
}

// The constructor-like repr: reprText("MobID", "'x'") gives zel.MobID('x').
QString reprText(const char* type, const QString& body)
{
    return QStringLiteral("zel.%1(%2)").arg(QLatin1String(type), body);
}

// The repr of a type with a text form of its own: that text, tagged.
QString wrapped(const char* type, const QString& text)
{
    // The repr for types that have their own text form, for example <zel.Setting key=value> if the
    // setting's text reads that way.
    return QStringLiteral("<zel.%1 %2>").arg(QLatin1String(type), text);
}

template <class T>
QString reprOf(const char* type, const T& value)
{
    // Uses the value's QString conversion as the text.
    return wrapped(type, static_cast<QString>(value));
}

// A list's repr: its items' text forms, on one line.
template <class List>
QString listRepr(const char* type, const List& list)
{
    // Items are written with their QString conversion and joined, so two items a and b give
    // <zel.PropertyList [a, b]>.
    QStringList items;
    for (const auto& item : list)
        items << static_cast<QString>(item);
    return wrapped(type, QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']'));
}

QString quoted(const QString& value)
{
    // Python's own repr of the text, so quoting and escapes follow Python: it's becomes "it's".
    return py::repr(py::cast(value)).cast<QString>();
}

// Binds the value types that requests take and answer. None of them reaches the session or the
// engine.
void bindValues(py::module_& m)
{
    // __le__, __gt__ and __ge__ come from operator< alone, so a <= b is not (b < a). The hash is
    // the hash of the text form.
    py::class_<Zel_MobID>(m, "MobID")
        .def(py::init<>())
        .def(py::init<const QString&>(), py::arg("id"))
        .def("__str__", [](const Zel_MobID& id) { return id.toZelString(); })
        .def("__repr__", [](const Zel_MobID& id) { return reprText("MobID", quoted(id.toZelString())); })
        .def("__bool__", [](const Zel_MobID& id) { return !id.isEmpty(); })
        .def("__eq__", [](const Zel_MobID& a, const Zel_MobID& b) { return a == b; })
        .def("__ne__", [](const Zel_MobID& a, const Zel_MobID& b) { return a != b; })
        .def("__lt__", [](const Zel_MobID& a, const Zel_MobID& b) { return a < b; })
        .def("__le__", [](const Zel_MobID& a, const Zel_MobID& b) { return !(b < a); })
        .def("__gt__", [](const Zel_MobID& a, const Zel_MobID& b) { return b < a; })
        .def("__ge__", [](const Zel_MobID& a, const Zel_MobID& b) { return !(a < b); })
        .def("__hash__", [](const Zel_MobID& id) { return py::hash(py::cast(id.toZelString())); });

    // The key and custom values are fixed at construction; only the value can be set afterwards.
    py::class_<Zel_Property>(m, "Property")
        .def(py::init<>())
        .def(py::init<const QString&, const QString&, const QString&>(), py::arg("key"), py::arg("value"),
             py::arg("custom_values") = QString())
        .def_property_readonly("key", &Zel_Property::key)
        .def_property("value", &Zel_Property::value, &Zel_Property::setValue)
        .def_property_readonly("custom_values", &Zel_Property::customValues)
        .def_property_readonly("display_name", [](const Zel_Property& p) { return p.displayName(); })
        .def("__bool__", [](const Zel_Property& p) { return !p.isEmpty(); })
        .def("__eq__", [](const Zel_Property& a, const Zel_Property& b) { return a == b; })
        .def("__ne__", [](const Zel_Property& a, const Zel_Property& b) { return a != b; })
        .def("__str__", [](const Zel_Property& p) { return static_cast<QString>(p); })
        .def("__repr__", [](const Zel_Property& p) { return reprOf("Property", p); });

    // Kept as a variable so that bindListProtocol can add the sequence methods afterwards.
    py::class_<Zel_PropertyList> properties(m, "PropertyList");
    // find returns a copy of the first property with the key, or None. set adds a property with
    // the key or updates it, with empty custom values. remove erases by key.
    properties.def(py::init<>())
        .def(py::init([](const py::iterable& items) { return propertyListFrom(items); }), py::arg("items"))
        .def("find",
             [](const Zel_PropertyList& list, const QString& key) -> py::object {
                 // A linear search; the first match wins when a key occurs twice.
                 for (const Zel_Property& p : list)
                     if (p.key() == key)
                         return py::cast(p);
                 return py::none();
             })
        .def("set",
             [](Zel_PropertyList& list, const QString& key, const QString& value) {
                 // Through addOrUpdate, so setting a key that is already present does not append a
                 // second property with that key.
                 list.addOrUpdate(Zel_Property(key, value, QString()));
             })
        .def("remove", &Zel_PropertyList::eraseByKey)
        .def("to_dict",
             [](const Zel_PropertyList& list) {
                 py::dict result;
                 // When a key occurs twice, the later value overwrites the earlier one in the
                 // dict.
                 for (const Zel_Property& p : list)
                     result[py::cast(p.key())] = p.value();
                 return result;
             })
        .def("__repr__", [](const Zel_PropertyList& list) { return listRepr("PropertyList", list); });
    bindListProtocol(properties);
    // Functions that take a PropertyList also accept a dict or a list: pybind11 builds the list
    // through the iterable constructor above.
    py::implicitly_convertible<py::dict, Zel_PropertyList>();
    py::implicitly_convertible<py::list, Zel_PropertyList>();

    // The key type crosses into Python as an int and is cast to the library's enumeration on the
    // way in.
    py::class_<Zel_PropertyKeyInfo>(m, "PropertyKeyInfo")
        .def(py::init<>())
        .def(py::init([](const QString& key, const QString& displayName, bool modifiable, bool available,
                         const QString& internalName, int type, bool textSearchable, bool hasCustomValues) {
                 // Arguments are passed in the library constructor's order.
                 return Zel_PropertyKeyInfo(key, displayName, modifiable, available, internalName,
                                            static_cast<Zel_PropertyKeyType>(type), textSearchable, hasCustomValues);
             }),
             py::arg("key"), py::arg("display_name"), py::arg("modifiable") = true, py::arg("available") = true,
             py::arg("internal_name") = QString(), py::arg("type") = 0, py::arg("text_searchable") = false,
             py::arg("has_custom_values") = false)
        .def_property_readonly("key", &Zel_PropertyKeyInfo::key)
        .def_property_readonly("display_name", &Zel_PropertyKeyInfo::displayName)
        .def_property_readonly("internal_name", &Zel_PropertyKeyInfo::internalName)
        .def_property_readonly("modifiable", &Zel_PropertyKeyInfo::isModifiable)
        .def_property_readonly("available", &Zel_PropertyKeyInfo::isAvailable)
        .def_property_readonly("text_searchable", &Zel_PropertyKeyInfo::isTextSearchable)
        .def_property_readonly("has_custom_values", &Zel_PropertyKeyInfo::hasCustomValues)
        .def_property_readonly("type", [](const Zel_PropertyKeyInfo& k) { return static_cast<int>(k.type()); })
        .def("__bool__", &Zel_PropertyKeyInfo::isValid)
        .def("__eq__", [](const Zel_PropertyKeyInfo& a, const Zel_PropertyKeyInfo& b) { return a == b; })
        .def("__ne__", [](const Zel_PropertyKeyInfo& a, const Zel_PropertyKeyInfo& b) { return a != b; })
        .def("__str__", &Zel_PropertyKeyInfo::toZelString)
        .def("__repr__", [](const Zel_PropertyKeyInfo& k) { return wrapped("PropertyKeyInfo", k.toZelString()); });

    // Key and value are read-only; a changed setting is a new Setting.
    py::class_<Zel_Setting>(m, "Setting")
        .def(py::init<>())
        .def(py::init<const QString&, const QString&>(), py::arg("key"), py::arg("value"))
        .def_property_readonly("key", &Zel_Setting::key)
        .def_property_readonly("value", &Zel_Setting::value)
        .def("__eq__", [](const Zel_Setting& a, const Zel_Setting& b) { return a == b; })
        .def("__ne__", [](const Zel_Setting& a, const Zel_Setting& b) { return a != b; })
        .def("__str__", [](const Zel_Setting& s) { return static_cast<QString>(s); })
        .def("__repr__", [](const Zel_Setting& s) { return reprOf("Setting", s); });

    // Bound like PropertyList, with to_xml in addition; there are no set or remove methods.
    py::class_<Zel_SettingList> settings(m, "SettingList");
    settings.def(py::init<>())
        .def(py::init([](const py::iterable& items) { return settingListFrom(items); }), py::arg("items"))
        .def("find",
             [](const Zel_SettingList& list, const QString& key) -> py::object {
                 for (const Zel_Setting& s : list)
                     if (s.key() == key)
                         return py::cast(s);
                 return py::none();
             })
        .def(
            "to_xml",
            [](const Zel_SettingList& list, const QString& rootName, const py::object& modified) {
                // modified None is passed as an invalid QDateTime.
                QString xml = list.toXML(rootName, toQDateTime(modified));
                // An empty result is taken to mean the root name was not a valid XML element name,
                // and ValueError names it.
                if (xml.isEmpty())
                    throw py::value_error("zel: not a valid XML element name: " + rootName.toStdString());
                return xml;
            },
            py::arg("root_name"), py::arg("modified") = py::none())
        .def("to_dict",
             [](const Zel_SettingList& list) {
                 py::dict result;
                 for (const Zel_Setting& s : list)
                     result[py::cast(s.key())] = s.value();
                 return result;
             })
        .def("__repr__", [](const Zel_SettingList& list) { return listRepr("SettingList", list); });
    bindListProtocol(settings);
    py::implicitly_convertible<py::dict, Zel_SettingList>();
    py::implicitly_convertible<py::list, Zel_SettingList>();

    // No constructor is bound: permissions come only from the permissions() request.
    py::class_<Zel_NodePermissions, boost::shared_ptr<Zel_NodePermissions>> permissions(m, "NodePermissions");
    permissions
        .def_property_readonly(
            "moniker", [](const Zel_NodePermissions& p) { return p.getMoniker() ? *p.getMoniker() : QString(); })
        .def("to_dict", &permissionDict)
        .def("__eq__",
             [](const Zel_NodePermissions& a, const Zel_NodePermissions& b) {
                 // Two permission sets are equal when their text forms are.
                 return a.toZelString() == b.toZelString();
             })
        .def("__str__", &Zel_NodePermissions::toZelString)
        .def("__repr__", [](const Zel_NodePermissions& p) { return wrapped("NodePermissions", p.toZelString()); });
    // Adds one read-only attribute per flag. The lambda captures i by value, so p.read reads flag
    // 11 and p.is_owner flag 0.
    for (std::size_t i = 0; i < sizeof PermissionNames / sizeof PermissionNames[0]; ++i)
        permissions.def_property_readonly(
            PermissionNames[i], [i](const Zel_NodePermissions& p) { return static_cast<bool>(permissionFlags(p)[i]); });

    // A locator built from Python gets its id and one value per dict entry.
    py::class_<Zel_FrameLocator>(m, "FrameLocator")
        .def(py::init<>())
        .def(py::init([](const QString& id, const py::dict& values) {
                 Zel_FrameLocator locator;
                 locator.setID(id);
                 // Values pass through str(), so a value of 25 becomes "25".
                 for (auto item : values)
                     locator.setValue(item.first.cast<QString>(), py::str(item.second).cast<QString>());
                 return locator;
             }),
             py::arg("id"), py::arg("values") = py::dict())
        .def_property("id", &Zel_FrameLocator::getID, &Zel_FrameLocator::setID)
        .def("__getitem__", [](const Zel_FrameLocator& l, const QString& key) { return l.getValue(key); })
        .def("__setitem__", &Zel_FrameLocator::setValue)
        .def("to_dict",
             [](const Zel_FrameLocator& l) {
                 // Iterating a locator yields its key-value items, which become the dict.
                 py::dict result;
                 for (const Zel_FrameProperty& p : l)
                     result[py::cast(p.key())] = p.value();
                 return result;
             })
        .def("is_equivalent", &Zel_FrameLocator::isEquivalent)
        .def("__eq__", [](const Zel_FrameLocator& a, const Zel_FrameLocator& b) { return a == b; })
        .def("__ne__", [](const Zel_FrameLocator& a, const Zel_FrameLocator& b) { return a != b; })
        .def("__str__", [](const Zel_FrameLocator& l) { return l.toZelString(); })
        .def("__repr__", [](const Zel_FrameLocator& l) { return wrapped("FrameLocator", l.toZelString()); });

    // Built from keyword arguments. Types, categories and properties are added one at a time, in
    // the order given.
    py::class_<Zel_QuerySpec, boost::shared_ptr<Zel_QuerySpec>>(m, "QuerySpec")
        .def(py::init([](const QString& textParam, const std::vector<QString>& types,
                         const std::vector<QString>& categories, const py::object& properties, long seconds) {
                 auto spec = boost::make_shared<Zel_QuerySpec>(textParam);
                 for (const QString& type : types)
                     spec->addTypeParam(type);
                 for (const QString& category : categories)
                     spec->addCategoryParam(category);
                 // properties takes the same forms as propertyListFrom: a PropertyList, a dict or
                 // pairs.
                 if (!properties.is_none())
                     for (const Zel_Property& p : propertyListFrom(properties))
                         spec->addPropertyParam(p);
                 // Zero means no time parameter. Any other value, negative ones included, is set.
                 if (seconds)
                     spec->setTimeParam(seconds);
                 return spec;
             }),
             py::arg("text") = QString(), py::arg("types") = std::vector<QString>(),
             py::arg("categories") = std::vector<QString>(), py::arg("properties") = py::none(), py::arg("seconds") = 0)
        .def_property("text", &Zel_QuerySpec::getTextParam, &Zel_QuerySpec::setTextParam)
        .def_property("seconds", &Zel_QuerySpec::getTimeParamAsSeconds, &Zel_QuerySpec::setTimeParam)
        .def_property_readonly("types",
                               [](const Zel_QuerySpec& q) {
                                   // Copied into a std::vector so that pybind11's STL casters
                                   // return a Python list of str.
                                   return std::vector<QString>(q.getSelectedTypes().begin(),
                                                               q.getSelectedTypes().end());
                               })
        .def_property_readonly("categories",
                               [](const Zel_QuerySpec& q) {
                                   return std::vector<QString>(q.getCategories().begin(), q.getCategories().end());
                               })
        .def_property_readonly("properties", &Zel_QuerySpec::getProperties)
        .def("__str__", &Zel_QuerySpec::getString)
        .def("__repr__", [](Zel_QuerySpec& q) { return wrapped("QuerySpec", q.getString()); });

    // Nodes come only from requests; no constructor is bound. Comparisons use the library's node
    // operators, and the hash comes from the moniker, so two nodes with one moniker hash alike.
    py::class_<Zel_Node, boost::shared_ptr<Zel_Node>>(m, "Node")
        .def_property_readonly("name", &Zel_Node::getName)
        .def_property_readonly("moniker", &Zel_Node::getMoniker)
        .def_property_readonly("node_id", &Zel_Node::getNodeID)
        .def_property_readonly("parent_id", &Zel_Node::getParentNodeID)
        .def_property_readonly("mime_type", &Zel_Node::getMimeType)
        .def_property_readonly("mob_id", &Zel_Node::getMobID)
        .def_property_readonly("path", [](Zel_Node& n) { return n.getPath().toZelString(QStringLiteral("/")); })
        .def_property_readonly("properties", &Zel_Node::getProperties)
        .def_property_readonly("children_count", &Zel_Node::getChildrenCount)
        .def_property_readonly("is_folder", &Zel_Node::isFolder)
        .def_property_readonly("is_media", &Zel_Node::isMedia)
        .def_property_readonly("is_reserved", &Zel_Node::isReserved)
        .def_property_readonly("is_valid", &Zel_Node::isValid)
        .def("property", [](Zel_Node& n, const QString& key) { return n.getPropertyValue(key); })
        .def("datetime",
             [](Zel_Node& n, const QString& key) { return fromQDateTime(n.getPropertyValueAsDateTime(key)); })
        .def("__eq__", [](const Zel_Node& a, const Zel_Node& b) { return a == b; })
        .def("__ne__", [](const Zel_Node& a, const Zel_Node& b) { return a != b; })
        .def("__lt__", [](const Zel_Node& a, const Zel_Node& b) { return a < b; })
        .def("__le__", [](const Zel_Node& a, const Zel_Node& b) { return a <= b; })
        .def("__gt__", [](const Zel_Node& a, const Zel_Node& b) { return a > b; })
        .def("__ge__", [](const Zel_Node& a, const Zel_Node& b) { return a >= b; })
        .def("__hash__", [](Zel_Node& n) { return py::hash(py::cast(n.getMoniker())); })
        .def("__str__", &Zel_Node::getName)
        .def("__repr__", [](Zel_Node& n) {
            // Both texts are shown with Python quoting, giving a form like <zel.Node 'Clips'
            // 'x1'>.
            return QStringLiteral("<zel.Node %1 %2>").arg(quoted(n.getName()), quoted(n.getMoniker()));
        });
}

// A media object descriptor's fields, in the order its repr names them.
QStringList mobDescFields(const Zel_MobDesc& d)
{
    // The five fields in a fixed order, index-aligned with the field names in the MobDesc repr;
    // equality compares these five texts.
    return {d.getMobID(), d.getAAFFilePath(), d.getOMAAFFilePath(), d.getOMF2FilePath(), d.getHeadFrameFilePath()};
}

// The value types of the media, dependency and resolution answers.
void bindCatalogueValues(py::module_& m)
{
    // The constructor takes three of the five fields; om_aaf and omf2 can only be set afterwards,
    // through their properties.
    py::class_<Zel_MobDesc>(m, "MobDesc")
        .def(py::init<const QString&, const QString&, const QString&>(), py::arg("mob_id") = QString(),
             py::arg("aaf") = QString(), py::arg("head_frame") = QString())
        .def_property("mob_id", &Zel_MobDesc::getMobID, &Zel_MobDesc::setMobID)
        .def_property("aaf", &Zel_MobDesc::getAAFFilePath, &Zel_MobDesc::setAAFFilePath)
        .def_property("om_aaf", &Zel_MobDesc::getOMAAFFilePath, &Zel_MobDesc::setOMAAFFilePath)
        .def_property("omf2", &Zel_MobDesc::getOMF2FilePath, &Zel_MobDesc::setOMF2FilePath)
        .def_property("head_frame", &Zel_MobDesc::getHeadFrameFilePath, &Zel_MobDesc::setHeadFrameFilePath)
        .def("__bool__", [](const Zel_MobDesc& d) { return !d.isNull(); })
        .def("__eq__", [](const Zel_MobDesc& a, const Zel_MobDesc& b) { return mobDescFields(a) == mobDescFields(b); })
        .def("__ne__", [](const Zel_MobDesc& a, const Zel_MobDesc& b) { return mobDescFields(a) != mobDescFields(b); })
        .def("__repr__", [](const Zel_MobDesc& d) {
            // The library has no text form of a descriptor: its set fields.
            static const char* const names[] = {"mob_id", "aaf", "om_aaf", "omf2", "head_frame"};
            const QStringList fields = mobDescFields(d);
            QStringList set;
            // Only non-empty fields are shown: a descriptor with only mob_id set reads
            // zel.MobDesc(mob_id='…').
            for (int i = 0; i < fields.size(); ++i)
                if (!fields.at(i).isEmpty())
                    set << QString::fromLatin1(names[i]) + QLatin1Char('=') + quoted(fields.at(i));
            return reprText("MobDesc", set.join(QStringLiteral(", ")));
        });

    // The node is a Node or its moniker; the type is an int cast to the library's enumeration.
    py::class_<Zel_Dependency, boost::shared_ptr<Zel_Dependency>>(m, "Dependency")
        .def(py::init([](const py::object& node, const QString& usage, int type) {
                 // monikerOf raises TypeError here for any other kind of node argument.
                 return boost::make_shared<Zel_Dependency>(monikerOf(node), usage,
                                                           static_cast<Zel_Dependency::Zel_DependencyType>(type));
             }),
             py::arg("node"), py::arg("usage") = QString(), py::arg("type") = 0)
        .def_property_readonly("moniker",
                               [](Zel_Dependency& d) { return d.getMoniker() ? *d.getMoniker() : QString(); })
        .def_property_readonly("usage", &Zel_Dependency::getUsage)
        .def_property_readonly("type", [](const Zel_Dependency& d) { return static_cast<int>(d.getType()); })
        .def("__eq__",
             [](const Zel_Dependency& a, const Zel_Dependency& b) { return a.toZelString() == b.toZelString(); })
        .def("__ne__",
             [](const Zel_Dependency& a, const Zel_Dependency& b) { return a.toZelString() != b.toZelString(); })
        .def("__str__", &Zel_Dependency::toZelString)
        .def("__repr__", [](const Zel_Dependency& d) { return wrapped("Dependency", d.toZelString()); });
}

typedef boost::shared_ptr<Zel_Node> NodeSP;
typedef std::shared_ptr<Pending> PendingSP;

// Check-in answers per media object: the object's node, or its failure as a
// zel.Error value (the other objects go in all the same). A failure without
// a media object is the request's own, and is raised.
struct CheckinState
{
    // Each media object gets one entry: node for a success, error for a failure tied to that
    // object.
    struct Answer
    {
        boost::shared_ptr<Zel_Node> node;
        boost::shared_ptr<Zel_Error> error;
    };
    std::vector<Answer> answers;
    // Only the first failure that names no media object is kept.
    boost::shared_ptr<Zel_Error> error;
    std::atomic<bool> ended{false}; // set last, by the delivering thread
};

// The callback fills the state only: it holds no engine, so the engine's
// last reference is never dropped by its own delivery.
class CheckinCollector : public Zel_CheckinCB
{
public:
    // Holds only the state, as the comment above the class explains.
    explicit CheckinCollector(std::shared_ptr<CheckinState> state)
        : mState(std::move(state))
    {
    }
    // The descriptor and the third argument are not kept; only the node is recorded.
    void succeeded(boost::shared_ptr<Zel_MobDesc>, boost::shared_ptr<Zel_Node> node,
                   boost::shared_ptr<QString>) override
    {
        mState->answers.push_back(CheckinState::Answer{std::move(node), boost::shared_ptr<Zel_Error>()});
    }
    // A failure carrying a descriptor belongs to that media object and becomes an entry. One
    // without a descriptor is the request's own and is raised.
    void failed(boost::shared_ptr<Zel_MobDesc> mobDesc, boost::shared_ptr<Zel_Error> error) override
    {
        // Later failures of the request are dropped, and a missing error object is replaced by a
        // code-0 "check-in failed".
        if (mobDesc)
            mState->answers.push_back(CheckinState::Answer{boost::shared_ptr<Zel_Node>(), std::move(error)});
        else if (!mState->error)
            mState->error
                = error ? std::move(error) : boost::make_shared<Zel_Error>(0, QStringLiteral("check-in failed"));
    }
    // Set after every answer has been recorded, so the waiting thread sees them all.
    void finished() override { mState->ended = true; }

private:
    std::shared_ptr<CheckinState> mState;
};

class CheckinPending : public Pending
{
public:
    CheckinPending(std::shared_ptr<Delivery> delivery, std::shared_ptr<CheckinState> state)
        : Pending(std::move(delivery))
        , mState(std::move(state))
    {
    }

protected:
    bool ended() const override { return mState->ended; }
    boost::shared_ptr<Zel_Error> firstError() const override { return mState->error; }
    // One list entry per answer, in delivery order: the node, or an Error value made through
    // _make_error that is returned, not raised.
    py::object convert() override
    {
        py::list result;
        for (const CheckinState::Answer& answer : mState->answers) {
            // An answer without a node is a per-object failure; one without an error object
            // becomes Error(0, "").
            if (answer.node)
                result.append(py::cast(answer.node));
            else
                result.append(moduleRef().attr("_make_error")(answer.error ? answer.error->getCode() : 0,
                                                              answer.error ? answer.error->getMsg() : QString()));
        }
        // Moving hands the list's reference to the returned object instead of adding one.
        return std::move(result);
    }

private:
    std::shared_ptr<CheckinState> mState;
};

// A media object to check in: the path of its media file, or a dict with
// mob_id, aaf (the media file) and head_frame.
Zel_MobDesc mobDescFrom(const py::handle& item)
{
    // A MobDesc is copied. A str is taken as the media file path. A dict may hold only mob_id, aaf
    // and head_frame.
    if (py::isinstance<Zel_MobDesc>(item))
        return item.cast<Zel_MobDesc>();
    // Only the aaf field is filled; mob_id and head_frame stay empty.
    if (py::isinstance<py::str>(item))
        return Zel_MobDesc(QString(), item.cast<QString>(), QString());
    if (!py::isinstance<py::dict>(item))
        throw py::type_error("zel: a media object is a file path (str), a zel.MobDesc or a dict of mob_id, aaf, "
                             "head_frame");
    const py::dict fields = item.cast<py::dict>();
    for (auto field : fields) {
        const std::string key = field.first.cast<std::string>();
        // A misspelt field is refused rather than ignored: {"aff": "x.mxf"} raises ValueError.
        if (key != "mob_id" && key != "aaf" && key != "head_frame")
            throw py::value_error("zel: a media object has no field " + key);
    }
    // Absent fields stay empty; present ones must be str.
    auto text = [&](const char* key) { return fields.contains(key) ? fields[key].cast<QString>() : QString(); };
    return Zel_MobDesc(text("mob_id"), text("aaf"), text("head_frame"));
}

// Only the first answer is used; no answer, or an empty node, raises Error with code 0.
py::object oneNode(std::vector<NodeSP>& answers)
{
    if (answers.empty() || !answers.front())
        raiseError(0, QStringLiteral("the request answered no node"));
    return py::cast(answers.front());
}

// Every node in delivery order; an empty pointer becomes None.
py::object nodeList(std::vector<NodeSP>& answers)
{
    py::list result;
    for (const NodeSP& node : answers)
        result.append(py::cast(node));
    return std::move(result);
}

// For requests that answer nothing: returns None once the request ended without failure.
template <class Answers>
py::object nothing(Answers&)
{
    return py::none();
}

// The first answer converted by pybind11, or the given default when there is none.
template <class Answers>
py::object firstOr(Answers& answers, py::object otherwise)
{
    return answers.empty() ? otherwise : py::cast(answers.front());
}

// Each operation is defined once, as what submits it; the session gets the
// method that waits for it (name) and the one that submits it (_start_name),
// from which the module's Python part makes the asyncio form (name_async).
template <class... Args, class... Extra>
void operation(py::class_<Session>& cls, const char* name, PendingSP (*start)(Session&, Args...), const Extra&... extra)
{
    // The blocking form starts the request and waits up to WaitTimeout. extra carries the argument
    // names and docstring, so both methods take the same arguments.
    cls.def(
        name, [start](Session& s, Args... args) { return start(s, args...)->wait(Session::WaitTimeout); }, extra...);
    // The Python part collects every _start_ method and makes an _async form from it, so each
    // operation gets three methods.
    cls.def((std::string("_start_") + name).c_str(), start, extra...);
}

// Node arguments are nodes or moniker texts.
#define ZEL_MAKE(CB, call) [&](Zel_MemorySession& z, boost::shared_ptr<CB> cb) { return z.call; }

// --- The rest of the request catalogue ------------------------------------------

py::object errorValue(const boost::shared_ptr<Zel_Error>& error)
{
    // An Error value for a list entry: built, never raised. A missing error object gives code 0
    // and an empty message.
    return moduleRef().attr("_make_error")(error ? error->getCode() : 0, error ? error->getMsg() : QString());
}

py::bytes bytesOf(const QByteArray& data)
{
    // Copies the bytes into a new Python bytes object.
    return py::bytes(data.constData(), static_cast<std::size_t>(data.size()));
}

// A request whose answers the module collects itself: State holds what the
// callback delivered, ended, and error (the request's own failure, raised).
template <class State>
class StatePending : public Pending
{
public:
    // The converter gets the whole state, not just a list of answers.
    typedef std::function<py::object(State&)> Convert;

    StatePending(std::shared_ptr<Delivery> delivery, std::shared_ptr<State> state, Convert convert)
        : Pending(std::move(delivery))
        , mState(std::move(state))
        , mConvert(std::move(convert))
    {
    }

protected:
    bool ended() const override { return mState->ended; }
    boost::shared_ptr<Zel_Error> firstError() const override { return mState->error; }
    py::object convert() override { return mConvert(*mState); }

private:
    std::shared_ptr<State> mState;
    Convert mConvert;
};

// The tail of Session::start, for callers that build their own state and callback. They call
// live() before making the request.
template <class State>
PendingSP submitted(Session& s, const boost::shared_ptr<Orv_Request>& request, std::shared_ptr<State> state,
                    typename StatePending<State>::Convert convert)
{
    // Without a request nothing is submitted, as in Session::start.
    if (!request)
        raiseError(0, QStringLiteral("the session cannot make this request"));
    // The Pending shares the same Delivery that the request is submitted to.
    s.deliverySP()->engine().Submit(request);
    return std::make_shared<StatePending<State>>(s.deliverySP(), std::move(state), std::move(convert));
}

// One answer per item given, in order: a success, or a failure that the
// list holds as an Error value while the other items go on. A failure that
// leaves the answers unpaired with the items is the request's own (nothing
// given, not logged in), and is raised.
template <class Answer>
struct EachState
{
    // One entry per answer, in delivery order: answer is filled for a success, error for a
    // failure.
    struct Item
    {
        Answer answer;
        boost::shared_ptr<Zel_Error> error;
    };
    std::vector<Item> items;
    // Set only when the answers do not pair up with the items given.
    boost::shared_ptr<Zel_Error> error;
    std::atomic<bool> ended{false}; // set last, by the delivering thread
};

// count is the number of items given; the end handler compares the number of answers with it.
template <class CB, class Make>
PendingSP startEach(Session& s, std::size_t count, Make&& make,
                    std::function<py::object(typename zel::Callback<CB>::Answer&)> convertOne)
{
    typedef typename zel::Callback<CB>::Answer Answer;
    typedef EachState<Answer> State;
    typedef typename State::Item Item;
    Zel_MemorySession& session = s.live();
    auto state = std::make_shared<State>();
    // Built with collecting, like Session::start, but each success or failure becomes one item.
    const boost::shared_ptr<CB> callback = zel::Callback<CB>::collecting(
        [state](auto&&... args) {
            state->items.push_back(Item{Answer(std::forward<decltype(args)>(args)...), {}});
        },
        [state](auto&&... args) {
            // A failure records a default answer, which the converter then never reads.
            state->items.push_back(Item{Answer(), zel::detail::lastArgument(std::forward<decltype(args)>(args)...)});
        },
        [state, count] {
            // A count mismatch makes the whole request fail: given 3 items, 2 answers give "the
            // request answered 2 of 3 items" unless an item error is available. With equal counts,
            // errors stay per item.
            if (state->items.size() != count) {
                // The first item error is preferred, so a request-wide failure reported as a
                // single item keeps its own code and message.
                for (const Item& item : state->items)
                    if (item.error && !state->error)
                        state->error = item.error;
                if (!state->error)
                    state->error = boost::make_shared<Zel_Error>(
                        0, QStringLiteral("the request answered %1 of %2 items").arg(state->items.size()).arg(count));
            }
            // Set last, after the error has been decided.
            state->ended = true;
        });
    // Items keep their order: an Error value for a failed item, the converted answer otherwise.
    return submitted<State>(s, make(session, callback), state, [convertOne](State& done) {
        py::list result;
        for (Item& item : done.items)
            result.append(item.error ? errorValue(item.error) : convertOne(item.answer));
        return py::object(std::move(result));
    });
}

// Every item must be str, or pybind11 raises a cast error.
QStringList textsFrom(const py::iterable& items)
{
    QStringList texts;
    for (auto item : items)
        texts << item.cast<QString>();
    return texts;
}

// A str is taken as the ID text; a MobID is copied; anything else raises TypeError.
Zel_MobID mobIdFrom(const py::handle& value)
{
    if (py::isinstance<py::str>(value))
        return Zel_MobID(value.cast<QString>());
    if (!py::isinstance<Zel_MobID>(value))
        throw py::type_error("zel: a media object ID is a zel.MobID or its text");
    return value.cast<Zel_MobID>();
}

// Frame locators (or restrictions): FrameLocator values, or the identifiers
// of the ones to remove.
QList<Zel_FrameLocator> locatorsFrom(const py::iterable& items)
{
    // A str becomes a locator with only its id set, which is enough to name one for removal.
    QList<Zel_FrameLocator> locators;
    for (auto item : items) {
        // Tested before the FrameLocator type, so text never reaches the cast below.
        if (py::isinstance<py::str>(item)) {
            Zel_FrameLocator locator;
            locator.setID(item.cast<QString>());
            locators.append(locator);
        } else if (py::isinstance<Zel_FrameLocator>(item)) {
            locators.append(item.cast<Zel_FrameLocator>());
        } else {
            throw py::type_error("zel: a frame locator is a zel.FrameLocator or its id (str)");
        }
    }
    return locators;
}

// The locator requests answer once with the full list; only the first answer is read, and no
// answer gives an empty list.
py::object locatorList(std::vector<QList<Zel_FrameLocator>>& answers)
{
    py::list result;
    if (!answers.empty())
        for (const Zel_FrameLocator& locator : answers.front())
            result.append(py::cast(locator));
    return std::move(result);
}

// No answer gives an empty str.
py::object firstText(std::vector<QString>& answers)
{
    return answers.empty() ? py::cast(QString()) : py::cast(answers.front());
}

// Children with their has-children flags (or the node pairs a backend may
// answer instead); a failure naming a node fails the request.
struct FlaggedChildrenState
{
    // Each tuple is (node, has_children, second node). A non-null second node marks the pair form,
    // and the flag is then false.
    std::vector<std::tuple<NodeSP, bool, NodeSP>> answers;
    boost::shared_ptr<Zel_Error> error;
    std::atomic<bool> ended{false}; // set last, by the delivering thread
};

// The outcomes of a deletion, as the backend reports them.
struct DeleteState
{
    // -1 marks a total the backend did not report; the end handler treats both totals missing as
    // failure of the whole deletion.
    long assets = -1;
    long records = -1;
    std::vector<boost::shared_ptr<Zel_Error>> failed;
    std::vector<std::pair<boost::shared_ptr<Zel_MobID>, boost::shared_ptr<Zel_Error>>> metadataFailed;
    std::vector<boost::shared_ptr<Zel_MobID>> remoteDeleted;
    std::vector<std::pair<QStringList, boost::shared_ptr<Zel_Error>>> remoteFailed;
    std::vector<boost::shared_ptr<Zel_MobID>> localDeleted;
    std::vector<std::pair<QStringList, boost::shared_ptr<Zel_Error>>> localFailed;
    std::vector<std::pair<boost::shared_ptr<Zel_MobID>, boost::shared_ptr<Zel_Error>>> localMissing;
    boost::shared_ptr<Zel_Error> error;
    std::atomic<bool> ended{false}; // set last, by the delivering thread
};

// Missing texts become empty strings, so positions in the tuple stay fixed.
QStringList textsOf(std::initializer_list<boost::shared_ptr<QString>> texts)
{
    QStringList result;
    for (const boost::shared_ptr<QString>& text : texts)
        result << (text ? *text : QString());
    return result;
}

// A missing ID becomes None.
py::object mobIdOrNone(const boost::shared_ptr<Zel_MobID>& id)
{
    return id ? py::cast(*id) : py::object(py::none());
}

// Each pair becomes a (converted first, Error value) tuple.
template <class Pairs, class First>
py::list pairList(const Pairs& pairs, First first)
{
    py::list result;
    for (const auto& pair : pairs)
        result.append(py::make_tuple(first(pair.first), errorValue(pair.second)));
    return result;
}

// Missing IDs become None inside the list.
py::list mobIdList(const std::vector<boost::shared_ptr<Zel_MobID>>& ids)
{
    py::list result;
    for (const auto& id : ids)
        result.append(mobIdOrNone(id));
    return result;
}

// Each operation is written as a capture-less lambda with a leading +, which turns it into a plain
// function pointer that operation() can take apart into its argument types.
void bindCatalogue(py::class_<Session>& cls)
{
    // Answers nothing: the blocking form returns None once the startup has ended.
    operation(
        cls, "startup",
        +[](Session& s) {
            return s.start<Zel_StartupCB>(ZEL_MAKE(Zel_StartupCB, makeStartupReqSP(cb)),
                                          &nothing<std::vector<std::tuple<>>>);
        },
        "Prepares the session for work after login (Startup).");
    // The path is handed over as text with "/" as the separator argument, the same separator used
    // for reading paths back.
    operation(
        cls, "moniker_at",
        +[](Session& s, const QString& path) {
            return s.start<Zel_MonikerCB>(
                ZEL_MAKE(Zel_MonikerCB, makeMonikerReqSP(Zel_Directory(path, QStringLiteral("/")), cb)),
                [](std::vector<MonikerSP>& answers) {
                    // No answer, or an empty moniker, raises rather than returning an empty str.
                    if (answers.empty() || !answers.front())
                        raiseError(0, QStringLiteral("the request answered no moniker"));
                    return py::cast(*answers.front());
                });
        },
        py::arg("path"), "The moniker of the node at the path (Moniker).");
    operation(
        cls, "path_of",
        +[](Session& s, const py::object& node) {
            // Converted before start(), so a bad node argument raises TypeError without anything
            // being submitted.
            const MonikerSP moniker = monikerOf(node);
            return s.start<Zel_DirCB>(ZEL_MAKE(Zel_DirCB, makeDirReqSP(moniker, cb)),
                                      [](std::vector<boost::shared_ptr<Zel_Directory>>& answers) {
                                          if (answers.empty() || !answers.front())
                                              raiseError(0, QStringLiteral("the request answered no path"));
                                          return py::cast(answers.front()->toZelString(QStringLiteral("/")));
                                      });
        },
        py::arg("node"), "The path of the node, as the server reads it (Dir).");
    // Answers every child in delivery order.
    operation(
        cls, "children_at",
        +[](Session& s, const QString& path) {
            return s.start<Zel_ChildrenAtCB>(
                ZEL_MAKE(Zel_ChildrenAtCB, makeChildrenAtReqSP(Zel_Directory(path, QStringLiteral("/")), cb)),
                &nodeList);
        },
        py::arg("path"), "The children of the folder at the path (ChildrenAt).");
    // Answers (parent, children); parent is None when the callback reports no parent node.
    operation(
        cls, "children_with_parent",
        +[](Session& s, const py::object& folder) {
            const MonikerSP moniker = monikerOf(folder);
            // The request tells its callback the parent node: kept to read it.
            auto held = std::make_shared<boost::shared_ptr<Zel_ChildrenAtMonikerCB>>();
            // make runs inside start() before submission and stores the callback in held; the
            // converter reads the parent from it after the end, and held keeps the callback alive
            // for that.
            return s.start<Zel_ChildrenAtMonikerCB>(
                [&](Zel_MemorySession& z, boost::shared_ptr<Zel_ChildrenAtMonikerCB> cb) {
                    *held = cb;
                    return z.makeChildrenAtMonikerReqSP(moniker, cb);
                },
                [held](std::vector<NodeSP>& answers) {
                    // An empty holder or an empty parent node gives None.
                    const NodeSP parent = *held ? (*held)->getParentNode() : NodeSP();
                    return py::object(
                        py::make_tuple(parent ? py::cast(parent) : py::object(py::none()), nodeList(answers)));
                });
        },
        py::arg("folder"), "The folder's node and its children, as (parent, children) (ChildrenAtMoniker).");
    // Uses its own four-handler callback instead of collecting, because a child comes with a flag
    // or with a second node.
    operation(
        cls, "children_with_flags",
        +[](Session& s, const py::object& folder) -> PendingSP {
            const MonikerSP moniker = monikerOf(folder);
            Zel_MemorySession& session = s.live();
            auto state = std::make_shared<FlaggedChildrenState>();
            // The handlers are, in order: a child with its flag, a node pair, a failure naming a
            // node, and the end.
            auto callback = boost::make_shared<zel::Callback<Zel_ChildrenCB>>(
                [state](NodeSP node, bool flag) { state->answers.emplace_back(std::move(node), flag, NodeSP()); },
                [state](NodeSP first, NodeSP second) {
                    // The pair form stores false as the flag and keeps the second node.
                    state->answers.emplace_back(std::move(first), false, std::move(second));
                },
                [state](NodeSP, boost::shared_ptr<Zel_Error> error) {
                    // Only the first failure is kept; a missing error object becomes a code-0
                    // "listing failed".
                    if (!state->error)
                        state->error = error ? std::move(error)
                                             : boost::make_shared<Zel_Error>(0, QStringLiteral("listing failed"));
                },
                [state] { state->ended = true; });
            return submitted<FlaggedChildrenState>(
                s, session.makeChildrenReqSP(moniker, callback), state, [](FlaggedChildrenState& done) {
                    py::list result;
                    for (const auto& answer : done.answers) {
                        // A stored second node selects the (first, second) form; otherwise (child,
                        // has_children).
                        if (std::get<2>(answer))
                            result.append(py::make_tuple(std::get<0>(answer), std::get<2>(answer)));
                        else
                            result.append(py::make_tuple(std::get<0>(answer), std::get<1>(answer)));
                    }
                    return py::object(std::move(result));
                });
        },
        py::arg("folder"),
        "The folder's children as (child, has_children) pairs (Children); a backend answering node pairs gives "
        "(first, second) instead.");
    // Answers every project node in delivery order.
    operation(
        cls, "linked_projects",
        +[](Session& s, const py::object& node) {
            const MonikerSP moniker = monikerOf(node);
            return s.start<Zel_ResultCB>(ZEL_MAKE(Zel_ResultCB, makeGetLinkedProjectsReqSP(moniker, cb)), &nodeList);
        },
        py::arg("node"), "The projects linked to the node's (GetLinkedProjects).");
    // Answers exactly one node, or raises.
    operation(
        cls, "synced_project_root",
        +[](Session& s, const py::object& node) {
            const MonikerSP moniker = monikerOf(node);
            return s.start<Zel_ResultCB>(ZEL_MAKE(Zel_ResultCB, makeGetSyncedProjRootReqSP(moniker, cb)), &oneNode);
        },
        py::arg("node"), "The root node of the synced project that holds the node (GetSyncedProjRoot).");
    operation(
        cls, "associations",
        +[](Session& s, const py::object& node) {
            const MonikerSP moniker = monikerOf(node);
            // Paths are written back with "/" as their separator.
            return s.start<Zel_AssociationsCB>(ZEL_MAKE(Zel_AssociationsCB, makeAssociationsReqSP(moniker, cb)),
                                               [](std::vector<boost::shared_ptr<Zel_Directory>>& answers) {
                                                   py::list result;
                                                   // Empty directory answers are skipped rather than
                                                   // shown as None.
                                                   for (const auto& directory : answers)
                                                       if (directory)
                                                           result.append(
                                                               py::cast(directory->toZelString(QStringLiteral("/"))));
                                                   return py::object(std::move(result));
                                               });
        },
        py::arg("node"), "The locations (directory paths) associated with the node (Associations).");
    // Answers (user, until) pairs; until is an aware UTC datetime, or None when the time is
    // invalid.
    operation(
        cls, "reservations",
        +[](Session& s, const py::object& node) {
            const MonikerSP moniker = monikerOf(node);
            return s.start<Zel_GetReservationsCB>(
                ZEL_MAKE(Zel_GetReservationsCB, makeGetReservationsReqSP(moniker, cb)),
                [](std::vector<std::tuple<QString, QDateTime>>& answers) {
                    py::list result;
                    // Every answer becomes one pair.
                    for (const auto& answer : answers)
                        result.append(py::make_tuple(std::get<0>(answer), fromQDateTime(std::get<1>(answer))));
                    return py::object(std::move(result));
                });
        },
        py::arg("node"), "The node's reservations as (user, until) pairs; empty when it is free (GetReservations).");
    // custom_values defaults to empty, as in the Property constructor.
    operation(
        cls, "create_property",
        +[](Session& s, const py::object& node, const QString& key, const QString& value, const QString& customValues) {
            const MonikerSP moniker = monikerOf(node);
            const Zel_Property property(key, value, customValues);
            return s.start<Zel_CreatePropertyCB>(
                ZEL_MAKE(Zel_CreatePropertyCB, makeCreatePropertyReqSP(moniker, property, cb)),
                [](std::vector<Zel_PropertyKeyInfo>& answers) {
                    // No answer gives a default-constructed PropertyKeyInfo.
                    return firstOr(answers, py::cast(Zel_PropertyKeyInfo()));
                });
        },
        py::arg("node"), py::arg("key"), py::arg("value"), py::arg("custom_values") = QString(),
        "Adds a new property to the node; answers its key's description (CreateProperty).");
    // Every item is checked before submission; the list shares the Dependency objects with Python.
    operation(
        cls, "add_dependencies",
        +[](Session& s, const py::object& node, const py::iterable& dependencies) {
            const MonikerSP moniker = monikerOf(node);
            Zel_DependencySPList list;
            for (auto item : dependencies) {
                // Any other item raises TypeError and nothing is submitted.
                if (!py::isinstance<Zel_Dependency>(item))
                    throw py::type_error("zel: a dependency is a zel.Dependency");
                list.append(item.cast<boost::shared_ptr<Zel_Dependency>>());
            }
            return s.start<Zel_DependencyCB>(ZEL_MAKE(Zel_DependencyCB, makeAddDependencyReqSP(moniker, list, cb)),
                                             [](std::vector<std::tuple<NodeSP, Zel_DependencySPList>>& answers) {
                                                 py::list result;
                                                 // Only the dependency list of the first answer is
                                                 // returned; its node is not.
                                                 if (!answers.empty())
                                                     for (const boost::shared_ptr<Zel_Dependency>& d :
                                                          std::get<1>(answers.front()))
                                                         result.append(py::cast(d));
                                                 return py::object(std::move(result));
                                             });
        },
        py::arg("node"), py::arg("dependencies"),
        "Adds the dependencies to the node; answers all of its dependencies (AddDependency).");

    // Frame locators and restrictions: the full list after each request.
    operation(
        cls, "frame_locators",
        +[](Session& s, const py::object& node) {
            const MonikerSP moniker = monikerOf(node);
            // Answers the asset's full locator list.
            return s.start<Zel_FrameLocatorListCB>(
                ZEL_MAKE(Zel_FrameLocatorListCB, makeGetFrameLocatorListReqSP(moniker, cb)), &locatorList);
        },
        py::arg("node"), "The frame locators of the media asset (GetFrameLocatorList).");
    // Locators to add may be values or bare ids; an id-only locator is added with no values.
    operation(
        cls, "add_frame_locators",
        +[](Session& s, const py::object& node, const py::iterable& locators) {
            const MonikerSP moniker = monikerOf(node);
            // Converted before the request is made, so a bad item raises without anything being
            // submitted.
            const QList<Zel_FrameLocator> list = locatorsFrom(locators);
            return s.start<Zel_FrameLocatorListCB>(
                ZEL_MAKE(Zel_FrameLocatorListCB, makeAddFrameLocatorListReqSP(moniker, list, cb)), &locatorList);
        },
        py::arg("node"), py::arg("locators"),
        "Adds frame locators (an empty id gets a new one); answers the asset's locators (AddFrameLocatorList).");
    // Removal accepts bare ids as well as full locator values.
    operation(
        cls, "delete_frame_locators",
        +[](Session& s, const py::object& node, const py::iterable& locators) {
            const MonikerSP moniker = monikerOf(node);
            const QList<Zel_FrameLocator> list = locatorsFrom(locators);
            return s.start<Zel_FrameLocatorListCB>(
                ZEL_MAKE(Zel_FrameLocatorListCB, makeDeleteFrameLocatorListReqSP(moniker, list, cb)), &locatorList);
        },
        py::arg("node"), py::arg("locators"),
        "Removes frame locators (FrameLocator values or ids); answers the asset's locators "
        "(DeleteFrameLocatorList).");
    // Frame restrictions use the same FrameLocator values and the same list conversion as the
    // locators.
    operation(
        cls, "frame_restrictions",
        +[](Session& s, const py::object& node) {
            const MonikerSP moniker = monikerOf(node);
            return s.start<Zel_FrameRestrictionListCB>(
                ZEL_MAKE(Zel_FrameRestrictionListCB, makeGetFrameRestrictionListReqSP(moniker, cb)), &locatorList);
        },
        py::arg("node"), "The frame restrictions of the media asset (GetFrameRestrictionList).");
    operation(
        cls, "add_frame_restrictions",
        +[](Session& s, const py::object& node, const py::iterable& restrictions) {
            const MonikerSP moniker = monikerOf(node);
            const QList<Zel_FrameLocator> list = locatorsFrom(restrictions);
            return s.start<Zel_FrameRestrictionListCB>(
                ZEL_MAKE(Zel_FrameRestrictionListCB, makeAddFrameRestrictionListReqSP(moniker, list, cb)),
                &locatorList);
        },
        py::arg("node"), py::arg("restrictions"),
        "Adds frame restrictions; answers the asset's restrictions (AddFrameRestrictionList).");
    operation(
        cls, "delete_frame_restrictions",
        +[](Session& s, const py::object& node, const py::iterable& restrictions) {
            const MonikerSP moniker = monikerOf(node);
            const QList<Zel_FrameLocator> list = locatorsFrom(restrictions);
            return s.start<Zel_FrameRestrictionListCB>(
                ZEL_MAKE(Zel_FrameRestrictionListCB, makeDeleteFrameRestrictionListReqSP(moniker, list, cb)),
                &locatorList);
        },
        py::arg("node"), py::arg("restrictions"),
        "Removes frame restrictions (values or ids); answers the asset's restrictions (DeleteFrameRestrictionList).");

    // Settings.
    operation(
        cls, "workgroup_settings",
        +[](Session& s) {
            // Answers the settings text, or an empty str when there is no answer.
            return s.start<Zel_SettingsCB>(ZEL_MAKE(Zel_SettingsCB, makeGetWorkgroupSettingsReqSP(cb)), &firstText);
        },
        "The workgroup's settings text (GetWorkgroupSettings).");
    // Answers the stored document, or an empty str when there is no answer.
    operation(
        cls, "settings",
        +[](Session& s, const QString& name) {
            return s.start<Zel_GetSettingsCB>(ZEL_MAKE(Zel_GetSettingsCB, makeGetSettingsReqSP(name, cb)), &firstText);
        },
        py::arg("name"), "The settings document stored under the name (GetSettings).");
    // Answers nothing: returns None once stored.
    operation(
        cls, "save_settings",
        +[](Session& s, const QString& name, const QString& xml) {
            return s.start<Zel_SaveSettingsCB>(ZEL_MAKE(Zel_SaveSettingsCB, makeSaveSettingsReqSP(name, xml, cb)),
                                               &nothing<std::vector<std::tuple<>>>);
        },
        py::arg("name"), py::arg("xml"), "Stores the settings document (XML) under the name (SaveSettings).");

    // Media.
    operation(
        cls, "media_resolutions",
        +[](Session& s) {
            // Only the first answer's list is returned.
            return s.start<Zel_MediaResolutionsCB>(ZEL_MAKE(Zel_MediaResolutionsCB, makeMediaResolutionsReqSP(cb)),
                                                   [](std::vector<Zel_PropertyKeyInfoList>& answers) {
                                                       py::list result;
                                                       if (!answers.empty())
                                                           for (const Zel_PropertyKeyInfo& info : answers.front())
                                                               result.append(py::cast(info));
                                                       return py::object(std::move(result));
                                                   });
        },
        "The media resolutions the server knows, by id: key is the id, display_name the label "
        "(MediaResolutions).");
    // Answers (mob_id, label) pairs; a missing ID is None and a missing label an empty str.
    operation(
        cls, "node_resolutions",
        +[](Session& s, const py::object& node) {
            const MonikerSP moniker = monikerOf(node);
            return s.start<Zel_NodeResolutionsCB>(
                ZEL_MAKE(Zel_NodeResolutionsCB, makeNodeResolutionsReqSP(moniker, cb)),
                [](std::vector<std::tuple<boost::shared_ptr<Zel_MobID>, MonikerSP>>& answers) {
                    py::list result;
                    // Every answer becomes one pair, in delivery order.
                    for (const auto& answer : answers)
                        result.append(py::make_tuple(mobIdOrNone(std::get<0>(answer)),
                                                     std::get<1>(answer) ? *std::get<1>(answer) : QString()));
                    return py::object(std::move(result));
                });
        },
        py::arg("node"), "The node's media as (mob_id, resolution label) pairs (NodeResolutions).");
    // The media object may be a MobID or its text.
    operation(
        cls, "mob_node",
        +[](Session& s, const py::object& mob) {
            // Converted before submission; a bad argument raises TypeError.
            const auto id = boost::make_shared<Zel_MobID>(mobIdFrom(mob));
            return s.start<Zel_MobNodeCB>(ZEL_MAKE(Zel_MobNodeCB, makeMobNodeReqSP(id, cb)), &oneNode);
        },
        py::arg("mob"), "The node of the media object (MobNode).");
    // Answers the bytes of the first answer, or empty bytes when there is none.
    operation(
        cls, "mob_binary",
        +[](Session& s, const py::object& mob) {
            const auto id = boost::make_shared<Zel_MobID>(mobIdFrom(mob));
            return s.start<Zel_MobBinaryCB>(
                ZEL_MAKE(Zel_MobBinaryCB, makeMobBinaryReqSP(id, cb)),
                [](std::vector<std::tuple<boost::shared_ptr<Zel_MobID>, QByteArray>>& answers) {
                    // The ID in the answer is dropped; only the bytes are returned.
                    return py::object(answers.empty() ? py::bytes() : bytesOf(std::get<1>(answers.front())));
                });
        },
        py::arg("mob"), "The binary form of the media object (MobBinary).");
    operation(
        cls, "mob_head_frame",
        +[](Session& s, const py::object& mob) {
            const auto id = boost::make_shared<Zel_MobID>(mobIdFrom(mob));
            return s.start<Zel_MobHeadframeCB>(
                ZEL_MAKE(Zel_MobHeadframeCB, makeMobHeadframeReqSP(id, cb)),
                [](std::vector<std::tuple<boost::shared_ptr<Zel_MobID>, QByteArray>>& answers) {
                    return py::object(answers.empty() ? py::bytes() : bytesOf(std::get<1>(answers.front())));
                });
        },
        py::arg("mob"), "The head frame image of the media object (MobHeadframe).");
    // One answer is expected per ID given; a different count fails the whole request.
    operation(
        cls, "mob_binaries",
        +[](Session& s, const py::iterable& mobs) {
            Zel_MobIDList list;
            for (auto item : mobs)
                list.add(mobIdFrom(item));
            // list.size() is the count startEach compares the answers with.
            return startEach<Zel_MobBinaryDnDCB>(
                s, list.size(), ZEL_MAKE(Zel_MobBinaryDnDCB, makeMobBinaryDnDReqSP(list, cb)),
                [](std::tuple<boost::shared_ptr<Zel_MobID>, QByteArray>& answer) {
                    // Each success becomes (mob_id or None, bytes).
                    return py::object(py::make_tuple(mobIdOrNone(std::get<0>(answer)), bytesOf(std::get<1>(answer))));
                });
        },
        py::arg("mobs"),
        "The binary forms of the media objects for a drag-and-drop, one entry per object: (mob_id, bytes), or "
        "a zel.Error value for an object the server could not read (MobBinaryDnD).");
    // One answer is expected per path, in the order given.
    operation(
        cls, "analyze",
        +[](Session& s, const py::iterable& paths) {
            const QStringList files = textsFrom(paths);
            return startEach<Zel_AnalyzeCB>(
                s, static_cast<std::size_t>(files.size()), ZEL_MAKE(Zel_AnalyzeCB, makeAnalyzeReqSP(files, cb)),
                [](boost::shared_ptr<Zel_MobDesc>& desc) { return desc ? py::cast(*desc) : py::object(py::none()); });
        },
        py::arg("paths"),
        "Analyses local media files before check-in, one entry per file: a MobDesc ready for checkin(), or a "
        "zel.Error value for a file the server cannot take (Analyze).");
    // Items take the same forms as in checkin(); each success answers nothing and is shown as
    // None.
    operation(
        cls, "checkin_update",
        +[](Session& s, const py::iterable& media) {
            Zel_MobDescList mobs;
            for (auto item : media)
                mobs.add(mobDescFrom(item));
            // mobs.size() is the count startEach compares the answers with.
            return startEach<Zel_CheckinUpdateCB>(s, mobs.size(),
                                                  ZEL_MAKE(Zel_CheckinUpdateCB, makeCheckinUpdateReqSP(mobs, cb)),
                                                  [](std::tuple<>&) { return py::object(py::none()); });
        },
        py::arg("media"),
        "Updates media objects checked in before (as checkin() takes them, mob_id set), one entry per object: "
        "None once updated, or a zel.Error value (CheckinUpdate).");
    // Collects with CheckinCollector, but answers only the first entry: its node, or its failure
    // raised.
    operation(
        cls, "checkin_bin",
        +[](Session& s, const py::object& folder, const QString& binFile) -> PendingSP {
            const MonikerSP moniker = monikerOf(folder);
            Zel_MemorySession& session = s.live();
            auto state = std::make_shared<CheckinState>();
            // A failure without a descriptor lands in the state's error and is raised by result()
            // before this converter runs.
            return submitted<CheckinState>(
                s, session.makeCheckinLocalBinReqSP(binFile, moniker, boost::make_shared<CheckinCollector>(state)),
                state, [](CheckinState& done) {
                    // No entry at all raises Error with code 0.
                    if (done.answers.empty())
                        raiseError(0, QStringLiteral("the check-in answered no node"));
                    const CheckinState::Answer& answer = done.answers.front();
                    // The first entry's own failure is raised, with a code-0 "check-in failed"
                    // when it carries no error object.
                    if (!answer.node)
                        raiseError(answer.error ? answer.error->getCode() : 0,
                                   answer.error ? answer.error->getMsg() : QStringLiteral("check-in failed"));
                    return py::cast(answer.node);
                });
        },
        py::arg("folder"), py::arg("bin_file"),
        "Checks in the media of a local bin file under the folder; answers the new bin (CheckinLocalBin).");
    // The nodes are converted to moniker texts first; the two media flags can only be given by
    // keyword and default to false.
    operation(
        cls, "delete_assets",
        +[](Session& s, const py::iterable& nodes, bool remoteMedia, bool localMedia) -> PendingSP {
            QStringList monikers;
            // Each handle is borrowed as an object for monikerOf, which raises TypeError for
            // anything but a Node or str.
            for (auto node : nodes)
                monikers << *monikerOf(py::reinterpret_borrow<py::object>(node));
            Zel_MemorySession& session = s.live();
            auto state = std::make_shared<DeleteState>();
            typedef boost::shared_ptr<Zel_MobID> MobSP;
            typedef boost::shared_ptr<Zel_Error> ErrorSP;
            typedef boost::shared_ptr<QString> TextSP;
            // The handlers are, in order: total assets, total records, a metadata failure, a
            // remote deletion, a remote failure (five texts), a local deletion, a local failure
            // (four texts), a missing local file, a per-asset failure, and the end.
            auto callback = boost::make_shared<zel::Callback<Zel_DeleteCB>>(
                [state](long count) { state->assets = count; }, [state](long count) { state->records = count; },
                [state](MobSP id, ErrorSP error) {
                    state->metadataFailed.emplace_back(std::move(id), std::move(error));
                },
                [state](MobSP id) { state->remoteDeleted.push_back(std::move(id)); },
                [state](TextSP a, TextSP b, TextSP c, TextSP d, TextSP e, ErrorSP error) {
                    state->remoteFailed.emplace_back(textsOf({a, b, c, d, e}), std::move(error));
                },
                [state](MobSP id) { state->localDeleted.push_back(std::move(id)); },
                [state](TextSP a, TextSP b, TextSP c, TextSP d, ErrorSP error) {
                    state->localFailed.emplace_back(textsOf({a, b, c, d}), std::move(error));
                },
                [state](MobSP id, ErrorSP error) { state->localMissing.emplace_back(std::move(id), std::move(error)); },
                [state](ErrorSP error) { state->failed.push_back(std::move(error)); },
                [state] {
                    // Without its totals the deletion failed as a whole.
                    if (state->assets < 0 && state->records < 0)
                        state->error = !state->failed.empty() && state->failed.front()
                            ? state->failed.front()
                            : boost::make_shared<Zel_Error>(0, QStringLiteral("the deletion answered no totals"));
                    // Set last, after the failure of the whole deletion has been decided.
                    state->ended = true;
                });
            // A request-wide failure set by the end handler is raised by result(); otherwise the
            // converter builds the outcome dict.
            return submitted<DeleteState>(s, session.makeDeleteReqSP(monikers, remoteMedia, localMedia, callback),
                                          state, [](DeleteState& done) {
                                              // A failure's texts become a tuple of str, keeping
                                              // their order.
                                              auto texts = [](const QStringList& list) {
                                                  py::list items;
                                                  for (const QString& text : list)
                                                      items.append(py::cast(text));
                                                  return py::tuple(items);
                                              };
                                              py::list failed;
                                              for (const ErrorSP& error : done.failed)
                                                  failed.append(errorValue(error));
                                              py::dict result;
                                              // An unreported total (-1) shows as 0: when only
                                              // assets was reported, records reads 0.
                                              result["assets"] = std::max(done.assets, 0L);
                                              result["records"] = std::max(done.records, 0L);
                                              result["failed"] = failed;
                                              // Pairs of (mob_id or None, Error value).
                                              result["metadata_failed"] = pairList(done.metadataFailed, &mobIdOrNone);
                                              result["remote_media_deleted"] = mobIdList(done.remoteDeleted);
                                              result["remote_media_failed"] = pairList(done.remoteFailed, texts);
                                              result["local_media_deleted"] = mobIdList(done.localDeleted);
                                              result["local_media_failed"] = pairList(done.localFailed, texts);
                                              result["local_media_missing"] = pairList(done.localMissing, &mobIdOrNone);
                                              return py::object(std::move(result));
                                          });
        },
        py::arg("nodes"), py::kw_only(), py::arg("remote_media") = false, py::arg("local_media") = false,
        "Deletes the assets and, when asked, their media on the server and on this machine (Delete); answers a "
        "dict of the outcomes: assets and records (totals deleted), failed (Error per asset left as it was), "
        "metadata_failed, remote_media_failed, local_media_failed, local_media_missing (pairs of what it "
        "concerns and an Error), remote_media_deleted and local_media_deleted (MobIDs).");
}

void bindSession(py::module_& m)
{
    // Only poll and result are bound. The asyncio forms poll and then call result(); the blocking
    // forms wait in C++.
    py::class_<Pending, std::shared_ptr<Pending>>(m, "_Pending")
        .def("poll", &Pending::poll)
        .def("result", &Pending::result);

    // A context manager: leaving the with block closes the watch.
    py::class_<WatchHandle>(m, "Watch")
        .def("close", &WatchHandle::close)
        .def_property_readonly("active", &WatchHandle::active)
        .def("__enter__", [](py::object self) { return self; })
        .def("__exit__", [](WatchHandle& w, const py::args&) { w.close(); });

    // Bound with pybind11's default unique holder, so a Session is owned by its Python object
    // alone.
    py::class_<Session> cls(m, "Session");
    // Arguments of the constructor, which logs in when user is not None and then blocks until the
    // answer.
    cls.def(py::init<const QString&, const py::object&, const py::object&, const QString&>(), py::arg("url"),
            py::arg("user") = py::none(), py::arg("password") = py::none(),
            py::arg("application") = QStringLiteral("zel"))
        .def("close", &Session::close)
        .def("__enter__", [](py::object self) { return self; })
        .def("__exit__", [](Session& s, const py::args&) { s.close(); })
        .def("login", &Session::login, py::arg("user"), py::arg("password"))
        .def_property_readonly("user", [](Session& s) { return s.live().getUserName(); })
        .def_property_readonly("connected", [](Session& s) { return s.live().getConnectionStatus(); })
        .def_property_readonly("server_time", [](Session& s) { return fromQDateTime(s.live().getServerTime()); })
        .def("home", [](Session& s) { return *s.live().getHomeMonikerSP(); })
        .def("deliver", &Session::deliver)
        .def("wait_events", &Session::waitEvents, py::arg("timeout") = 0.0)
        .def(
            "watch",
            [](Session& s, const py::object& folder, const py::object& added, const py::object& removed,
               const py::object& updated) {
                // Only events with a callable enter the mask, so the library is not asked for the
                // others.
                unsigned long mask = 0;
                if (!added.is_none())
                    mask |= zel::ChildAddedEvent;
                if (!removed.is_none())
                    mask |= zel::ChildRemovedEvent;
                if (!updated.is_none())
                    mask |= zel::ChildUpdatedEvent;
                // The folder and the callables are checked before the watch is made, so a bad
                // argument registers nothing.
                auto watch = std::make_unique<Watch>(monikerOf(folder), mask, callables({added, removed, updated}));
                // sessionSP() raises on a closed session, and the watch is then destroyed without
                // having been registered.
                watch->registerEventListener(s.sessionSP());
                // Python owns the handle; collecting it, or calling close(), ends the watch.
                return std::make_unique<WatchHandle>(std::move(watch));
            },
            py::arg("folder"), py::kw_only(), py::arg("on_added") = py::none(), py::arg("on_removed") = py::none(),
            py::arg("on_updated") = py::none())
        .def(
            "on_connection",
            [](Session& s, const py::object& connected, const py::object& disconnected) {
                boost::shared_ptr<Zel_StatusNotificationCB> cb;
                // Both None leaves cb empty, which removes any callables set before.
                if (!connected.is_none() || !disconnected.is_none())
                    cb = boost::make_shared<StatusCB>(callables({connected, disconnected}));
                // Replaces the previous status callback; only one is kept per session.
                s.live().setStatusNotificationCB(cb);
            },
            py::kw_only(), py::arg("connected") = py::none(), py::arg("disconnected") = py::none())
        .def("simulate_connection_loss", [](Session& s) { s.live().simulateConnectionLoss(); })
        .def("simulate_reconnect", [](Session& s) { s.live().simulateReconnect(); });

    // Answers exactly one node, or raises.
    operation(
        cls, "root",
        +[](Session& s) { return s.start<Zel_RootNodeCB>(ZEL_MAKE(Zel_RootNodeCB, makeRootNodeReqSP(cb)), &oneNode); });
    // node may be a Node or its moniker; refresh picks one of two requests, and both answer one
    // node.
    operation(
        cls, "get_node",
        +[](Session& s, const py::object& node, bool refresh) {
            const MonikerSP moniker = monikerOf(node);
            // Both branches return the same PendingSP type, so the lambda has one return type.
            if (refresh)
                return s.start<Zel_RefreshNodeCB>(ZEL_MAKE(Zel_RefreshNodeCB, makeRefreshNodeReqSP(moniker, cb)),
                                                  &oneNode);
            return s.start<Zel_ResultCB>(ZEL_MAKE(Zel_ResultCB, makeGetNodeReqSP(moniker, cb)), &oneNode);
        },
        py::arg("node"), py::arg("refresh") = false,
        "The node (GetNode); refresh=True reads it again from the server, bypassing caches (RefreshNode).");
    // The path is read with "/" as its separator, as in moniker_at.
    operation(
        cls, "node_at",
        +[](Session& s, const QString& path) {
            return s.start<Zel_NodeCB>(
                ZEL_MAKE(Zel_NodeCB, makeNodeReqSP(Zel_Directory(path, QStringLiteral("/")), cb)), &oneNode);
        },
        py::arg("path"));
    // Answers every child, in the order delivered.
    operation(
        cls, "children",
        +[](Session& s, const py::object& folder) {
            const MonikerSP moniker = monikerOf(folder);
            return s.start<Zel_ResultCB>(ZEL_MAKE(Zel_ResultCB, makeGetChildrenReqSP(moniker, cb)), &nodeList);
        },
        py::arg("folder"), "The folder's children, in node order (GetChildren).");
    // unique picks one of two requests; both answer the new folder.
    operation(
        cls, "create_folder",
        +[](Session& s, const py::object& parent, const QString& name, bool unique) {
            const MonikerSP moniker = monikerOf(parent);
            // Both branches give a PendingSP, though their callback types differ.
            if (unique)
                return s.start<Zel_CreateFolderUniqueCB>(
                    ZEL_MAKE(Zel_CreateFolderUniqueCB, makeCreateFolderUniqueReqSP(moniker, name, cb)), &oneNode);
            return s.start<Zel_CreateFolderCB>(ZEL_MAKE(Zel_CreateFolderCB, makeCreateFolderReqSP(moniker, name, cb)),
                                               &oneNode);
        },
        py::arg("parent"), py::arg("name"), py::arg("unique") = false,
        "A new folder of the parent (CreateFolder: fails if the name is taken); unique=True makes the name "
        "unique instead (CreateFolderUnique).");
    // properties is required and takes the forms propertyListFrom accepts.
    operation(
        cls, "create_node",
        +[](Session& s, const py::object& parent, const QString& name, const py::object& properties) {
            const MonikerSP moniker = monikerOf(parent);
            // Converted before the request is made, so a bad property raises before submission.
            const Zel_PropertyList list = propertyListFrom(properties);
            return s.start<Zel_ResultCB>(ZEL_MAKE(Zel_ResultCB, makeCreateNodeUniqueReqSP(moniker, name, list, cb)),
                                         &oneNode);
        },
        py::arg("parent"), py::arg("name"), py::arg("properties"),
        "A new node of the parent with the properties (its Mime Type among them), its name made unique "
        "(CreateNodeUnique).");
    // unique picks one of two requests; both answer the renamed node.
    operation(
        cls, "rename",
        +[](Session& s, const py::object& node, const QString& name, bool unique) {
            const MonikerSP moniker = monikerOf(node);
            if (unique)
                return s.start<Zel_RenameUniqueCB>(
                    ZEL_MAKE(Zel_RenameUniqueCB, makeRenameUniqueReqSP(moniker, name, cb)), &oneNode);
            return s.start<Zel_RenameNodeCB>(ZEL_MAKE(Zel_RenameNodeCB, makeRenameNodeReqSP(moniker, name, cb)),
                                             &oneNode);
        },
        py::arg("node"), py::arg("name"), py::arg("unique") = false,
        "The renamed node (RenameNode: fails if the name is taken); unique=True makes the name unique instead "
        "(RenameUnique).");
    // Answers the node as it is after the move.
    operation(
        cls, "move",
        +[](Session& s, const py::object& node, const py::object& destination) {
            const MonikerSP moniker = monikerOf(node);
            const MonikerSP target = monikerOf(destination);
            // Both arguments are converted before submission, so a bad destination raises without
            // moving anything.
            return s.start<Zel_MoveNodeCB>(ZEL_MAKE(Zel_MoveNodeCB, makeMoveNodeReqSP(moniker, target, cb)), &oneNode);
        },
        py::arg("node"), py::arg("destination"));
    // Answers the second node of the first answer; no answer raises.
    operation(
        cls, "copy",
        +[](Session& s, const py::object& node, const py::object& destination) {
            const MonikerSP moniker = monikerOf(node);
            const MonikerSP target = monikerOf(destination);
            return s.start<Zel_CopyNodeCB>(ZEL_MAKE(Zel_CopyNodeCB, makeCopyNodeReqSP(moniker, target, cb)),
                                           [](std::vector<std::tuple<NodeSP, NodeSP>>& answers) {
                                               if (answers.empty())
                                                   raiseError(0, QStringLiteral("the copy answered no node"));
                                               // Only the second node of the pair reaches Python.
                                               return py::cast(std::get<1>(answers.front()));
                                           });
        },
        py::arg("node"), py::arg("destination"));
    // Answers the request's boolean, or False when there is no answer.
    operation(
        cls, "delete",
        +[](Session& s, const py::object& node) {
            const MonikerSP moniker = monikerOf(node);
            // An empty answer list and a false answer both give False.
            return s.start<Zel_ResultBoolCB>(
                ZEL_MAKE(Zel_ResultBoolCB, makeDeleteNodeReqSP(moniker, cb)),
                [](std::vector<bool>& answers) { return py::cast(!answers.empty() && answers.front()); });
        },
        py::arg("node"));
    // keys None asks for every property; otherwise every key must be str.
    operation(
        cls, "get_properties",
        +[](Session& s, const py::object& node, const py::object& keys) {
            const MonikerSP moniker = monikerOf(node);
            auto first
                = [](std::vector<Zel_PropertyList>& answers) { return firstOr(answers, py::cast(Zel_PropertyList())); };
            // Both requests share the converter: the first answered list, or an empty
            // PropertyList.
            if (keys.is_none())
                return s.start<Zel_PropertyListCB>(ZEL_MAKE(Zel_PropertyListCB, makePropertyListReqSP(moniker, cb)),
                                                   first);
            QStringList list;
            // A non-str key raises before anything is submitted.
            for (auto key : keys)
                list << key.cast<QString>();
            return s.start<Zel_PropertyListCB>(ZEL_MAKE(Zel_PropertyListCB, makeGetPropertiesReqSP(moniker, list, cb)),
                                               first);
        },
        py::arg("node"), py::arg("keys") = py::none(),
        "The node's properties: all of them (PropertyList), or the named ones (GetProperties).");
    operation(
        cls, "set_properties",
        +[](Session& s, const py::object& node, const py::object& properties) {
            const MonikerSP moniker = monikerOf(node);
            const Zel_PropertyList list = propertyListFrom(properties);
            return s.start<Zel_SetPropertiesCB>(
                ZEL_MAKE(Zel_SetPropertiesCB, makeSetPropertiesReqSP(moniker, list, cb)), &oneNode);
        },
        py::arg("node"), py::arg("properties"));
    // until takes the forms toQDateTime accepts; None passes an invalid QDateTime.
    operation(
        cls, "reserve",
        +[](Session& s, const py::object& node, const py::object& until) {
            const MonikerSP moniker = monikerOf(node);
            // Converted with the GIL held, since it calls the value's timestamp() method in
            // Python.
            const QDateTime expiry = toQDateTime(until);
            return s.start<Zel_CreateReservationCB>(
                ZEL_MAKE(Zel_CreateReservationCB, makeCreateReservationReqSP(moniker, expiry, cb)),
                &nothing<std::vector<std::tuple<>>>);
        },
        py::arg("node"), py::arg("until"));
    operation(
        cls, "release",
        +[](Session& s, const py::object& node) {
            const MonikerSP moniker = monikerOf(node);
            return s.start<Zel_RemoveReservationCB>(
                ZEL_MAKE(Zel_RemoveReservationCB, makeRemoveReservationReqSP(moniker, cb)),
                &nothing<std::vector<std::tuple<>>>);
        },
        py::arg("node"));
    // type is an int cast to the library's user-settings enumeration; it defaults to 0.
    operation(
        cls, "user_settings",
        +[](Session& s, int type) {
            // The answer's type is dropped later; only its text is returned.
            const auto kind = static_cast<Zel_GetUserSettingsCB::UserSettingsType>(type);
            return s.start<Zel_GetUserSettingsCB>(
                ZEL_MAKE(Zel_GetUserSettingsCB, makeGetUserSettingsReqSP(kind, cb)),
                [](std::vector<std::tuple<Zel_GetUserSettingsCB::UserSettingsType, QString>>& answers) {
                    return answers.empty() ? py::cast(QString()) : py::cast(std::get<1>(answers.front()));
                });
        },
        py::arg("type") = 0);
    operation(
        cls, "set_user_settings",
        +[](Session& s, const QString& xml, int type) {
            const auto kind = static_cast<Zel_GetUserSettingsCB::UserSettingsType>(type);
            return s.start<Zel_SetUserSettingsCB>(
                ZEL_MAKE(Zel_SetUserSettingsCB, makeSetUserSettingsReqSP(kind, xml, cb)),
                &nothing<std::vector<std::tuple<>>>);
        },
        py::arg("xml"), py::arg("type") = 0);
    // application None uses the session's own application name.
    operation(
        cls, "application_settings",
        +[](Session& s, const py::object& application) {
            // live() raises on a closed session even before the request is made.
            const QString name = application.is_none() ? s.live().getApplicationName() : application.cast<QString>();
            return s.start<Zel_GetApplicationSettingsCB>(
                ZEL_MAKE(Zel_GetApplicationSettingsCB, makeGetApplicationSettingsReqSP(name, cb)),
                [](std::vector<QString>& answers) { return firstOr(answers, py::cast(QString())); });
        },
        py::arg("application") = py::none());
    operation(
        cls, "set_application_settings",
        +[](Session& s, const QString& xml, const py::object& application) {
            const QString name = application.is_none() ? s.live().getApplicationName() : application.cast<QString>();
            return s.start<Zel_SetApplicationSettingsCB>(
                ZEL_MAKE(Zel_SetApplicationSettingsCB, makeSetApplicationSettingsReqSP(name, xml, cb)),
                &nothing<std::vector<std::tuple<>>>);
        },
        py::arg("xml"), py::arg("application") = py::none());
    // A str becomes a QuerySpec with only its text; any other value must be a QuerySpec, or the
    // cast raises.
    operation(
        cls, "query",
        +[](Session& s, const py::object& spec) {
            // A given QuerySpec is shared with the request, not copied.
            const boost::shared_ptr<Zel_QuerySpec> query = py::isinstance<py::str>(spec)
                ? boost::make_shared<Zel_QuerySpec>(spec.cast<QString>())
                : spec.cast<boost::shared_ptr<Zel_QuerySpec>>();
            return s.start<Zel_QueryCB>(ZEL_MAKE(Zel_QueryCB, makeQueryReqSP(query, cb)), &nodeList);
        },
        py::arg("spec"));
    // The same converter serves both requests: exactly one permission set, or a raised Error.
    operation(
        cls, "permissions",
        +[](Session& s, const py::object& node, const py::object& user) {
            const MonikerSP moniker = monikerOf(node);
            auto first = [](std::vector<boost::shared_ptr<Zel_NodePermissions>>& answers) {
                if (answers.empty() || !answers.front())
                    raiseError(0, QStringLiteral("the request answered no permissions"));
                return py::cast(answers.front());
            };
            // user None asks for the logged-in user's permissions.
            if (user.is_none())
                return s.start<Zel_NodePermissionsCB>(
                    ZEL_MAKE(Zel_NodePermissionsCB, makeNodePermissionsReqSP(moniker, cb)), first);
            const QString name = user.cast<QString>();
            return s.start<Zel_NodePermissionsCB>(
                ZEL_MAKE(Zel_NodePermissionsCB, makeGetUserPriviledgesReqSP(name, moniker, cb)), first);
        },
        py::arg("node"), py::arg("user") = py::none(),
        "The logged-in user's permissions on the node (NodePermissions), or the named user's "
        "(GetUserPriviledges).");
    // Built by hand to return a CheckinPending, whose result is a list with one node or Error
    // value per media object.
    operation(
        cls, "checkin",
        +[](Session& s, const py::object& folder, const py::iterable& media) -> PendingSP {
            const MonikerSP moniker = monikerOf(folder);
            Zel_MobDescList mobs;
            for (auto item : media)
                mobs.add(mobDescFrom(item));
            Zel_MemorySession& session = s.live();
            auto state = std::make_shared<CheckinState>();
            // The folder and media are converted before the session is checked, so bad arguments
            // raise first.
            const boost::shared_ptr<Orv_Request> request
                = session.makeCheckinReqSP(mobs, moniker, boost::make_shared<CheckinCollector>(state));
            if (!request)
                raiseError(0, QStringLiteral("the session cannot make this request"));
            s.deliverySP()->engine().Submit(request);
            // The CheckinPending shares the Delivery the request was submitted to.
            return std::make_shared<CheckinPending>(s.deliverySP(), state);
        },
        py::arg("folder"), py::arg("media"));
    // The rest of the catalogue is added to the same class, after the core operations.
    bindCatalogue(cls);
}

#undef ZEL_MAKE

// Puts a tree (the sample, or the JSON tree file) into the store of the URL.
void initStore(const QString& url, const py::object& treeFile, bool replace)
{
    // error collects the message of whichever step fails: reading the file, opening the store or
    // importing.
    QString error;
    QByteArray json;
    QString source = QStringLiteral("the sample tree");
    bool ok = false;
    // str() of the argument, so a path object works as well as a str; the text also names the
    // source in messages.
    if (!treeFile.is_none())
        source = py::str(treeFile).cast<QString>();
    {
        // Only Qt and library work happens inside this block; every Python object is used before
        // it or after it.
        py::gil_scoped_release release;
        if (treeFile.is_none()) {
            // The bundled file itself: its users' clear-text demo passwords
            // become the users' passwords (login roles on PostgreSQL).
            json = Zel_MemoryTree::sampleJson();
        } else {
            QFile file(source);
            // A failed open leaves json empty and records the reason.
            if (file.open(QIODevice::ReadOnly))
                json = file.readAll();
            else
                error = QStringLiteral("cannot read %1: %2").arg(source, file.errorString());
        }
        // An empty json skips the store. An empty file therefore also ends in a raised Error, with
        // an empty message.
        if (!json.isEmpty()) {
            // A store that cannot be opened leaves store empty, so ok stays false with the message
            // the open wrote.
            const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error);
            ok = store && store->importJson(json, source, replace, &error);
        }
    }
    // Raised with the GIL held again, after the block has ended.
    if (!ok)
        raiseError(0, error);
}

// The parts written in Python: the error classes and the asyncio forms.
const char* const PythonPart = R"PY(
class Error(Exception):
    """A failure the server answered: its code and message."""
    def __init__(self, code, message):
        super().__init__(code, message)
        self.code = code
        self.message = message
    def __str__(self):
        return f"{self.message} (code {self.code})"
    def __repr__(self):
        return f"zel.{type(self).__name__}({self.code!r}, {self.message!r})"
    def __eq__(self, other):
        return isinstance(other, Error) and (self.code, self.message) == (other.code, other.message)
    def __hash__(self):
        return hash((self.code, self.message))

class NotFoundError(Error, LookupError): pass
class InvalidNameError(Error, ValueError): pass
class PermissionDeniedError(Error, PermissionError): pass
class ReservedError(Error): pass
class NotLoggedInError(Error): pass
class LoginFailedError(Error): pass
class NotConnectedError(Error, ConnectionError): pass
class NameExistsError(Error, FileExistsError): pass
class NotAFolderError(Error, NotADirectoryError): pass
class InvalidTargetError(Error, ValueError): pass

_ERRORS = {1001: NotFoundError, 1002: InvalidNameError, 1003: PermissionDeniedError,
           1004: ReservedError, 1005: NotLoggedInError, 1006: LoginFailedError,
           1007: NotConnectedError, 1008: NameExistsError, 1009: NotAFolderError,
           1010: InvalidTargetError, 1016: NotFoundError}

def _make_error(code, message):
    return _ERRORS.get(code, Error)(code, message)

def open(url="memory:", user="editor", password=None, application="zel"):
    """A session on the store the URL names, logged in as user (password:
    the user's name when not given; user None: not logged in)."""
    return Session(url, user, password, application)

def _async_form(name):
    import asyncio
    start = getattr(Session, "_start_" + name)
    async def run(self, *args, **kwargs):
        # Submitted now; the answers are delivered on the loop's thread as it
        # polls, so other tasks run while the request does.
        pending = start(self, *args, **kwargs)
        delay = 0.0001
        while not pending.poll():
            await asyncio.sleep(delay)
            delay = min(delay * 2, 0.01)
        return pending.result()
    run.__name__ = run.__qualname__ = name + "_async"
    run.__doc__ = f"The asyncio form of {name}: await session.{name}_async(...)."
    return run

for _name in [n[len("_start_"):] for n in dir(Session) if n.startswith("_start_")]:
    setattr(Session, _name + "_async", _async_form(_name))
del _name
)PY";

} // namespace

// Order matters here: moduleRef is set before anything can raise, and the value types are bound
// before the session, whose signatures use them. The Python part runs last, because it needs
// Session and its _start_ methods.
PYBIND11_MODULE(zel, m)
{
    m.doc() = "Python bindings of the zel client library and its in-memory backend";
    // Borrowing adds a reference, which the atexit hook below drops.
    moduleRef() = py::reinterpret_borrow<py::object>(m);
    // The version text comes from a build macro.
    m.attr("__version__") = ZEL_VERSION_STRING;
    bindValues(m);
    bindCatalogueValues(m);
    bindSession(m);
    m.def("init_store", &initStore, py::arg("url"), py::arg("tree_file") = py::none(), py::arg("replace") = false,
          "Puts the sample tree (or the JSON tree file) into the store of the URL; a store that holds a tree "
          "already is refused unless replace is true.");
    // Runs in the module's namespace, defining Error and its subclasses, _make_error, zel.open and
    // an _async form for each _start_ method of Session.
    py::exec(PythonPart, m.attr("__dict__"));
    // Release the module reference when the interpreter ends.
    py::module_::import("atexit").attr("register")(py::cpp_function([] { moduleRef() = py::object(); }));
}
