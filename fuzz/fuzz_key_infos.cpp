// Fuzz target: Zel_PropertyKeyInfoList (property key descriptions indexed by
// key, internal name and display name) under operation sequences, against a
// plain model of three ordered maps.
//
// The model follows the documented rule: adding a description whose key has
// a valid stored description does nothing when both names agree and writes
// one "Duplicate" trace line (exact text) when they do not; otherwise the
// description is stored under its key, internal name and display name,
// replacing what was there. Valid means key, display name and internal name
// all non-empty. Lookups give a copy, or an invalid description when the name
// is absent, and never add; iteration and the text form follow ascending key
// order (QString's order). Copies and assignment (also to itself) copy all
// three maps. Names repeat across descriptions, differ by case only, or are
// empty, so descriptions displace one another in the by-name maps.
#include "fuzz_support.h"

#include "Orv.h"
#include "Zel_Debug.h"
#include "Zel_PropertyKeyInfo.h"
#include "Zel_PropertyKeyInfoList.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <map>

namespace {

struct Info
{
    QString key;
    QString display;
    QString internal;
    bool modifiable = false;
    bool available = false;
    int type = 0;
    bool searchable = false;
    bool custom = false;

    bool isValid() const { return !key.isEmpty() && !display.isEmpty() && !internal.isEmpty(); }
    Zel_PropertyKeyInfo make() const
    {
        return Zel_PropertyKeyInfo(key, display, modifiable, available, internal, Zel_PropertyKeyType(type), searchable,
                                   custom);
    }
    QString text() const
    {
        auto flag = [](bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); };
        return QStringLiteral("Zel_PropertyKeyInfo(") + key + ':' + display + ':' + internal + ':' + flag(modifiable)
            + ':' + flag(available) + ':' + QString::number(type) + ':' + flag(searchable) + ':' + flag(custom) + ')';
    }
};

struct Model
{
    std::map<QString, Info> byKey;
    std::map<QString, Info> byInternal;
    std::map<QString, Info> byDisplay;
};

bool same(const Zel_PropertyKeyInfo& got, const Info& expected)
{
    return got.key() == expected.key && got.displayName() == expected.display && got.internalName() == expected.internal
        && got.isModifiable() == expected.modifiable && got.isAvailable() == expected.available
        && int(got.type()) == expected.type && got.isTextSearchable() == expected.searchable
        && got.hasCustomValues() == expected.custom;
}

void checkLookup(const Zel_PropertyKeyInfo& got, const std::map<QString, Info>& map, const QString& name,
                 const char* what)
{
    const auto it = map.find(name);
    if (it == map.end())
        ZEL_FUZZ_CHECK(!got.isValid() && got.key().isEmpty() && got.displayName().isEmpty(), what,
                       QStringLiteral("absent \"") + name + QStringLiteral("\" gave ") + got.toZelString());
    else
        ZEL_FUZZ_CHECK(same(got, it->second), what,
                       QStringLiteral("\"") + name + QStringLiteral("\": ") + got.toZelString() + QStringLiteral(" != ")
                           + it->second.text());
}

void compare(const Zel_PropertyKeyInfoList& list, const Model& model, const char* step)
{
    ZEL_FUZZ_CHECK(list.size() == int(model.byKey.size()), step, QStringLiteral("size"));
    ZEL_FUZZ_CHECK(list.isEmpty() == model.byKey.empty(), step, QStringLiteral("isEmpty"));
    QStringList lines;
    auto it = list.begin();
    for (const auto& entry : model.byKey) {
        ZEL_FUZZ_CHECK(it != list.end() && it.key() == entry.first && same(it.value(), entry.second), step,
                       QStringLiteral("iteration at ") + entry.first);
        lines << entry.second.text();
        ++it;
    }
    ZEL_FUZZ_CHECK(it == list.end(), step, QStringLiteral("iteration has more entries"));
    ZEL_FUZZ_CHECK(list.toZelString() == lines.join(QLatin1Char('\n')), step,
                   list.toZelString() + QStringLiteral("\n!=\n") + lines.join(QLatin1Char('\n')));
}

QStringList* gLines = nullptr;

const char* const kNames[]
    = {"Tape", "tape", "Tape Name", "Tape No.", "", "Name", "name", "\xc3\xa9", "e\xcc\x81", ":"};

QString name(ZelFuzz::Reader& in)
{
    const unsigned count = sizeof(kNames) / sizeof(kNames[0]);
    const unsigned choice = in.byte();
    return choice < 22 * count ? QString::fromUtf8(kNames[choice % count]) : in.text(5);
}

Info info(ZelFuzz::Reader& in)
{
    Info i;
    i.key = name(in);
    i.display = name(in);
    i.internal = name(in);
    const unsigned flags = in.byte();
    i.modifiable = flags & 1;
    i.available = flags & 2;
    i.searchable = flags & 4;
    i.custom = flags & 8;
    i.type = int(flags >> 4) - 2;
    return i;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool ready = false;
    static QStringList lines;
    if (!ready) {
        // The trace lines are captured from the engine's log; Qt's debug
        // output of them is dropped.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        Orv::setLogHandler([](const char* line) { lines << QString::fromLatin1(line); });
        Zel_Debug::instance()->setEnabled(true);
        gLines = &lines;
        ready = true;
    }

    ZelFuzz::Reader in(data, size);
    Zel_PropertyKeyInfoList list;
    Model model;
    for (int steps = 0; !in.atEnd() && steps < 64; ++steps) {
        switch (in.below(7)) {
        case 0:
        case 1: {
            const Info i = info(in);
            QStringList expectedLines;
            const auto stored = model.byKey.find(i.key);
            if (stored != model.byKey.end() && stored->second.isValid()) {
                if (stored->second.internal != i.internal || stored->second.display != i.display) {
                    const QString text
                        = QStringLiteral("ZEL: Zel_PropertyKeyInfoList::addIfKeyNotInList() Duplicate\n\tcurrent: ")
                        + stored->second.text() + QStringLiteral("\n\tnew:     ") + i.text();
                    expectedLines << QString::fromLatin1(text.toLatin1());
                }
            } else {
                model.byKey[i.key] = i;
                model.byInternal[i.internal] = i;
                model.byDisplay[i.display] = i;
            }
            gLines->clear();
            if (in.byte() & 1)
                list.addIfKeyNotInList(i.make());
            else
                list.push_back(i.make());
            ZEL_FUZZ_CHECK(*gLines == expectedLines, "trace lines of an addition",
                           QStringLiteral("got:\n") + gLines->join(QLatin1Char('\n')) + QStringLiteral("\nexpected:\n")
                               + expectedLines.join(QLatin1Char('\n')));
            break;
        }
        case 2: {
            const QString n = name(in);
            checkLookup(list.findByKey(n), model.byKey, n, "findByKey");
            checkLookup(list.findByInternalName(n), model.byInternal, n, "findByInternalName");
            checkLookup(list.findByDisplayName(n), model.byDisplay, n, "findByDisplayName");
            break;
        }
        case 3:
            list.clear();
            model = Model();
            break;
        case 4: {
            const Zel_PropertyKeyInfoList copy(list);
            compare(copy, model, "a copy");
            Zel_PropertyKeyInfoList assigned;
            assigned = copy;
            list = assigned;
            break;
        }
        case 5: {
            Zel_PropertyKeyInfoList& self = list;
            list = self;
            break;
        }
        case 6:
            // Every name the model holds is found in its map.
            for (const auto& entry : model.byInternal)
                checkLookup(list.findByInternalName(entry.first), model.byInternal, entry.first, "findByInternalName");
            for (const auto& entry : model.byDisplay)
                checkLookup(list.findByDisplayName(entry.first), model.byDisplay, entry.first, "findByDisplayName");
            break;
        }
        compare(list, model, "after a step");
    }
    return 0;
}
