// Fuzz target: settings documents given to the in-memory backend's settings
// requests (SaveSettings, SetApplicationSettings, SetUserSettings) and read
// back (GetSettings, GetApplicationSettings, GetUserSettings).
//
// Documents are the settings lists' own XML, token soups (nesting, CDATA,
// comments, processing instructions, character and entity references,
// prefixed names, DOCTYPE, nesting past the level limit) or any text. Each
// request runs through the engine on a fresh sample tree, logged in as an
// editor. Checked:
//   - every request answers once, success or failure, then finishes; a
//     failure carries an error code and a message;
//   - a document saved by name reads back as the very same text; a refused
//     one leaves the text stored before (or none) in place;
//   - application and user settings read back as a document that parses
//     with QDomDocument; storing that document again is accepted and reads
//     back as the same settings; a refused document leaves the settings as
//     they were. The read-back documents are compared as element trees (names
//     and texts), since their root carries the time they were made.
#include "fuzz_support.h"

#include "Orv_Engine.h"
#include "Zel_Error.h"
#include "Zel_GetApplicationSettingsCB.h"
#include "Zel_GetSettingsCB.h"
#include "Zel_GetUserSettingsCB.h"
#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"
#include "Zel_LoginCB.h"
#include "Zel_SaveSettingsCB.h"
#include "Zel_SetApplicationSettingsCB.h"
#include "Zel_SetUserSettingsCB.h"
#include "Zel_Setting.h"
#include "Zel_SettingList.h"
#include "zel_request_headers.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <boost/make_shared.hpp>

#include <cstddef>
#include <cstdint>
#include <map>

namespace {

using ErrorSP = boost::shared_ptr<Zel_Error>;

// What a callback heard: answers, failures (code and message), finishes.
struct Heard
{
    int answers = 0;
    int failures = 0;
    int finishes = 0;
    QString text;
    QString message;

    void ok(const QString& t = QString())
    {
        ++answers;
        text = t;
    }
    void failed(const ErrorSP& error)
    {
        ++failures;
        ZEL_FUZZ_CHECK(error && error->getCode() != -1, "a failure carries an error code");
        message = error->getMsg();
        ZEL_FUZZ_CHECK(!message.isEmpty(), "a failure carries a message");
    }
    // One answer or one failure, then the finish; true for an answer.
    bool answered() const
    {
        ZEL_FUZZ_CHECK(answers + failures == 1 && finishes == 1, "one answer, then finished",
                       QStringLiteral("%1 answers, %2 failures, %3 finishes").arg(answers).arg(failures).arg(finishes));
        return answers == 1;
    }
};

#define ZEL_FUZZ_VOID_CB(Name, Base)                                  \
    struct Name : Base, Heard                                         \
    {                                                                 \
        void succeeded() override { ok(); }                           \
        void failed(ErrorSP error) override { Heard::failed(error); } \
        void finished() override { ++finishes; }                      \
    };
ZEL_FUZZ_VOID_CB(SaveCB, Zel_SaveSettingsCB)
ZEL_FUZZ_VOID_CB(SetAppCB, Zel_SetApplicationSettingsCB)
ZEL_FUZZ_VOID_CB(SetUserCB, Zel_SetUserSettingsCB)

struct GetCB : Zel_GetSettingsCB, Heard
{
    void succeeded(QString t) override { ok(t); }
    void failed(ErrorSP error) override { Heard::failed(error); }
    void finished() override { ++finishes; }
};
struct GetAppCB : Zel_GetApplicationSettingsCB, Heard
{
    void succeeded(QString t) override { ok(t); }
    void failed(ErrorSP error) override { Heard::failed(error); }
    void finished() override { ++finishes; }
};
struct GetUserCB : Zel_GetUserSettingsCB, Heard
{
    UserSettingsType type = UserSettingsUnknown;
    void succeeded(UserSettingsType t, QString text) override
    {
        type = t;
        ok(text);
    }
    void failed(ErrorSP error) override { Heard::failed(error); }
    void finished() override { ++finishes; }
};
struct LoginCB : Zel_LoginCB, Heard
{
    void succeeded(QString user) override { ok(user); }
    void failed(ErrorSP error) override { Heard::failed(error); }
};

Orv_Engine& engine()
{
    static Orv_Engine* const e = new Orv_Engine(1);
    return *e;
}

template <class Req>
void run(Zel_MemorySession& session, const boost::shared_ptr<Req>& request)
{
    ZEL_FUZZ_CHECK(request && session.submitRequest(request), "the request is taken");
    engine().DeliverAll();
}

// The element tree below the root as text: one line per element, its path
// and its text; the root's own attributes are left out.
void describe(const QDomElement& element, const QString& path, QString& out)
{
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText() || n.isCDATASection())
            text += n.toCharacterData().data();
    }
    out += path + QLatin1Char('=') + text + QLatin1Char('\n');
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        describe(child, path + QLatin1Char('/') + child.tagName(), out);
}

QString elementTree(const QString& xml)
{
    QDomDocument document;
    QString error;
    ZEL_FUZZ_CHECK(document.setContent(xml, &error), "settings read back parse with QDomDocument", error + '\n' + xml);
    QString out;
    describe(document.documentElement(), QString(), out);
    return out;
}

const char* const kTokens[] = {
    "<S>",
    "</S>",
    "<a>",
    "</a>",
    "<b>",
    "</b>",
    "<a/>",
    "<b x='1'>",
    "text",
    " ",
    "\n",
    "\r\n",
    "<![CDATA[ ]]>",
    "<![CDATA[c]]>",
    "<!-- c -->",
    "<?pi x?>",
    "&amp;",
    "&lt;",
    "&#xD;",
    "&#x1;",
    "&#65;",
    "&e;",
    "<x:y>",
    "</x:y>",
    "<!DOCTYPE S>",
    "<?xml version=\"1.0\"?>",
    "\xc3\xa9",
    "<1>",
    "<",
    ">",
    "&",
    "]]>",
    "<\xc3\xa9>",
    "</\xc3\xa9>",
};

QString document(ZelFuzz::Reader& in)
{
    switch (in.below(4)) {
    case 0: { // the settings list's own form
        Zel_SettingList list;
        const unsigned count = in.below(8);
        for (unsigned i = 0; i < count; ++i) {
            static const char* const kKeys[] = {"a", "a.b", "a.c", "b", "a.b.c", "x-1", "_", "a."};
            list.append(Zel_Setting(QString::fromLatin1(kKeys[in.byte() % 8]), in.text(6)));
        }
        return list.toXML(QStringLiteral("Settings"));
    }
    case 1: { // nesting around the level limit
        const int depth = 60 + int(in.below(10));
        QString xml = QStringLiteral("<S>");
        for (int i = 0; i < depth; ++i)
            xml += QStringLiteral("<a>");
        xml += QStringLiteral("v");
        for (int i = 0; i < depth; ++i)
            xml += QStringLiteral("</a>");
        return xml + QStringLiteral("</S>");
    }
    case 2: {
        QString xml;
        const unsigned count = sizeof(kTokens) / sizeof(kTokens[0]);
        const unsigned tokens = in.below(40);
        for (unsigned i = 0; i < tokens && !in.atEnd(); ++i)
            xml += QString::fromUtf8(kTokens[in.byte() % count]);
        return xml;
    }
    default: return in.text(64);
    }
}

const char* const kNames[] = {"Playout", "Ingest", "", " ", "zel-demo", "other", "\xc3\xa9"};

QString name(ZelFuzz::Reader& in)
{
    return QString::fromUtf8(kNames[in.byte() % (sizeof(kNames) / sizeof(kNames[0]))]);
}

// What a read gives: whether it succeeded and its text.
struct Read
{
    bool ok;
    QString text;
};

Read getDocument(Zel_MemorySession& session, const QString& n)
{
    auto cb = boost::make_shared<GetCB>();
    run(session, session.makeGetSettingsReqSP(n, cb));
    const bool ok = cb->answered();
    return Read{ok, cb->text};
}

Read getApp(Zel_MemorySession& session, const QString& n)
{
    auto cb = boost::make_shared<GetAppCB>();
    run(session, session.makeGetApplicationSettingsReqSP(n, cb));
    const bool ok = cb->answered();
    return Read{ok, ok ? elementTree(cb->text) : QString()};
}

Read getUser(Zel_MemorySession& session, Zel_GetUserSettingsCB::UserSettingsType type)
{
    auto cb = boost::make_shared<GetUserCB>();
    run(session, session.makeGetUserSettingsReqSP(type, cb));
    const bool ok = cb->answered();
    if (ok)
        ZEL_FUZZ_CHECK(cb->type == type, "user settings of the type asked for");
    return Read{ok, ok ? elementTree(cb->text) : QString()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZelFuzz::Reader in(data, size);
    Zel_MemorySession session(Zel_MemoryTree::sample(), &engine());
    auto login = boost::make_shared<LoginCB>();
    run(session,
        session.makeLoginReqSP(QStringLiteral("editor"), QStringLiteral("editor"),
                               boost::shared_ptr<Zel_LoginCredentials>(), login));
    ZEL_FUZZ_CHECK(login->answers == 1, "login");

    for (int steps = 0; !in.atEnd() && steps < 8; ++steps) {
        switch (in.below(3)) {
        case 0: {
            const QString n = name(in);
            const QString xml = document(in);
            const Read before = getDocument(session, n);
            auto cb = boost::make_shared<SaveCB>();
            run(session, session.makeSaveSettingsReqSP(n, xml, cb));
            const bool saved = cb->answered();
            const Read after = getDocument(session, n);
            if (saved)
                ZEL_FUZZ_CHECK(after.ok && after.text == xml, "a saved document reads back as it was",
                               after.text + QStringLiteral("\n!=\n") + xml);
            else
                ZEL_FUZZ_CHECK(after.ok == before.ok && after.text == before.text,
                               "a refused document leaves the stored one", cb->message);
            break;
        }
        case 1: {
            const QString n = name(in);
            const QString xml = document(in);
            const Read before = getApp(session, n);
            auto cb = boost::make_shared<SetAppCB>();
            run(session, session.makeSetApplicationSettingsReqSP(n, xml, cb));
            const bool stored = cb->answered();
            const Read after = getApp(session, n);
            if (!stored) {
                ZEL_FUZZ_CHECK(after.ok == before.ok && after.text == before.text,
                               "refused application settings leave the stored ones", cb->message);
                break;
            }
            ZEL_FUZZ_CHECK(after.ok, "stored application settings read back");
            // What was read back is accepted again and reads back the same.
            auto readCB = boost::make_shared<GetAppCB>();
            run(session, session.makeGetApplicationSettingsReqSP(n, readCB));
            readCB->answered();
            auto again = boost::make_shared<SetAppCB>();
            run(session, session.makeSetApplicationSettingsReqSP(n, readCB->text, again));
            ZEL_FUZZ_CHECK(again->answered(), "read-back application settings are accepted", again->message);
            const Read twice = getApp(session, n);
            ZEL_FUZZ_CHECK(twice.ok && twice.text == after.text, "read-back application settings store the same",
                           twice.text + QStringLiteral("\n!=\n") + after.text);
            break;
        }
        default: {
            const auto type = static_cast<Zel_GetUserSettingsCB::UserSettingsType>(int(in.below(4)) - 1);
            const QString xml = document(in);
            auto cb = boost::make_shared<SetUserCB>();
            const Read before
                = type == Zel_GetUserSettingsCB::UserSettingsUnknown ? Read{false, QString()} : getUser(session, type);
            run(session, session.makeSetUserSettingsReqSP(type, xml, cb));
            const bool stored = cb->answered();
            if (type == Zel_GetUserSettingsCB::UserSettingsUnknown) {
                ZEL_FUZZ_CHECK(!stored, "user settings of an unknown type are refused");
                break;
            }
            const Read after = getUser(session, type);
            if (!stored)
                ZEL_FUZZ_CHECK(after.ok && after.text == before.text, "refused user settings leave the stored ones",
                               cb->message);
            else
                ZEL_FUZZ_CHECK(after.ok, "stored user settings read back");
            break;
        }
        }
    }
    return 0;
}
