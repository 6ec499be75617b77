// Fuzz target: Zel_PropertyList under operation sequences, against a plain
// model (a vector of key, value and custom values).
//
// Operations: addIfKeyNotInList and += (append unless the key is present),
// addOrUpdate (replace the value in place, custom values and position kept,
// or append), eraseByKey (the first element with the key; tells whether there
// was one), findByKey (a copy of the first element with the key, all-null
// when there is none), the unchecked QList append, copy and assignment (also
// to itself). Keys compare exactly (case, composed and decomposed forms,
// empty and null keys differ only where QString says so). After every step
// the list holds the model's elements in order, and its text form is the
// elements' forms ("Zel_Property(key:value::)" with no property manager
// registered) joined by "\n".
#include "fuzz_support.h"

#include "Zel_Property.h"
#include "Zel_PropertyList.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Element
{
    QString key;
    QString value;
    QString customValues;
};

using Model = std::vector<Element>;

QString describe(const Zel_PropertyList& list, const Model& model)
{
    QString text = QStringLiteral("list:\n");
    for (const Zel_Property& p : list)
        text += p.key() + QLatin1Char('=') + p.value() + QLatin1Char('|') + p.customValues() + QLatin1Char('\n');
    text += QStringLiteral("model:\n");
    for (const Element& e : model)
        text += e.key + QLatin1Char('=') + e.value + QLatin1Char('|') + e.customValues + QLatin1Char('\n');
    return text;
}

void compare(const Zel_PropertyList& list, const Model& model, const char* step)
{
    bool same = std::size_t(list.size()) == model.size();
    for (int i = 0; same && i < list.size(); ++i) {
        const Element& e = model[std::size_t(i)];
        same
            = list.at(i).key() == e.key && list.at(i).value() == e.value && list.at(i).customValues() == e.customValues;
    }
    ZEL_FUZZ_CHECK(same, step, describe(list, model));
    QString text;
    for (std::size_t i = 0; i < model.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += QStringLiteral("Zel_Property(") + model[i].key + QLatin1Char(':') + model[i].value
            + QStringLiteral("::)");
    }
    ZEL_FUZZ_CHECK(static_cast<QString>(list) == text, "text form",
                   static_cast<QString>(list) + QStringLiteral("\n!=\n") + text);
}

int firstWithKey(const Model& model, const QString& key)
{
    for (std::size_t i = 0; i < model.size(); ++i) {
        if (model[i].key == key)
            return int(i);
    }
    return -1;
}

const char* const kKeys[] = {"Name", "name", "NAME", "Comments", "", "Color", "\xc3\xa9", "e\xcc\x81", "a:b", " "};

QString key(ZelFuzz::Reader& in)
{
    const unsigned count = sizeof(kKeys) / sizeof(kKeys[0]);
    const unsigned choice = in.byte();
    if (choice == 255)
        return QString(); // a null key
    return choice < 20 * count ? QString::fromUtf8(kKeys[choice % count]) : in.text(5);
}

Element element(ZelFuzz::Reader& in)
{
    Element e;
    e.key = key(in);
    e.value = in.text(4);
    e.customValues = in.text(4);
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZelFuzz::Reader in(data, size);
    Zel_PropertyList list;
    Model model;
    for (int steps = 0; !in.atEnd() && steps < 64; ++steps) {
        switch (in.below(8)) {
        case 0:
        case 1: {
            const Element e = element(in);
            const Zel_Property p(e.key, e.value, e.customValues);
            if (in.byte() & 1)
                list.addIfKeyNotInList(p);
            else
                list += p;
            if (firstWithKey(model, e.key) < 0)
                model.push_back(e);
            break;
        }
        case 2: {
            const Element e = element(in);
            list.addOrUpdate(Zel_Property(e.key, e.value, e.customValues));
            const int at = firstWithKey(model, e.key);
            if (at < 0)
                model.push_back(e);
            else
                model[std::size_t(at)].value = e.value;
            break;
        }
        case 3: {
            const QString k = key(in);
            const int at = firstWithKey(model, k);
            ZEL_FUZZ_CHECK(list.eraseByKey(k) == (at >= 0), "eraseByKey tells whether the key was there", k);
            if (at >= 0)
                model.erase(model.begin() + at);
            break;
        }
        case 4: {
            const QString k = key(in);
            const int at = firstWithKey(model, k);
            const Zel_Property found = list.findByKey(k);
            if (at < 0) {
                ZEL_FUZZ_CHECK(found.key().isNull() && found.value().isNull() && found.customValues().isNull(),
                               "findByKey of a missing key gives an all-null property", k);
            } else {
                const Element& e = model[std::size_t(at)];
                ZEL_FUZZ_CHECK(found.key() == e.key && found.value() == e.value
                                   && found.customValues() == e.customValues,
                               "findByKey gives the first element with the key", k);
            }
            break;
        }
        case 5: {
            const Element e = element(in);
            list.append(Zel_Property(e.key, e.value, e.customValues));
            model.push_back(e);
            break;
        }
        case 6: {
            const Zel_PropertyList copy(list);
            compare(copy, model, "a copy");
            Zel_PropertyList assigned;
            assigned = copy;
            list = assigned;
            break;
        }
        case 7: {
            Zel_PropertyList& self = list;
            list = self;
            break;
        }
        }
        compare(list, model, "after a step");
    }
    return 0;
}
