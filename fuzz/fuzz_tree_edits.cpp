// Fuzz target: the in-memory backend's tree file loader, given the bundled
// sample tree with a few edits, so that the input stays valid JSON and reaches
// the server's rules rather than the syntax check.
//
// The input decodes into up to four edits, each at a place found by walking
// the document (object members and array elements chosen by the input):
// replace a value by a text taken from the document itself (names, IDs,
// monikers, media object IDs, permission names), by such a text with "/" or
// made very long, by a number (negative, huge, fractional), a boolean, null,
// an empty object or array, or a copy of another part of the document
// (repeated IDs and monikers); remove a member or element; add a member
// (a known member name with a copied value); duplicate an array element.
// The edited document is then checked as any tree file is (fuzz_tree_check.h).
#include "fuzz_tree_check.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

// Every text and member name of the sample, in document order.
void collect(const QJsonValue& value, QStringList& texts)
{
    if (value.isString()) {
        texts << value.toString();
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            collect(element, texts);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            texts << it.key();
            collect(it.value(), texts);
        }
    }
}

struct Sample
{
    QJsonValue root;
    QStringList texts;
};

const Sample& sample()
{
    static const Sample s = [] {
        Sample made;
        made.root = QJsonDocument::fromJson(Zel_MemoryTree::sampleJson()).object();
        collect(made.root, made.texts);
        made.texts.removeDuplicates();
        return made;
    }();
    return s;
}

// A part of the document found by walking from its root.
QJsonValue somePart(ZelFuzz::Reader& in, QJsonValue value)
{
    for (int depth = 0; depth < 24 && in.byte() >= 64; ++depth) {
        if (value.isArray() && !value.toArray().isEmpty()) {
            const QJsonArray array = value.toArray();
            value = array.at(int(in.byte() % unsigned(array.size())));
        } else if (value.isObject() && !value.toObject().isEmpty()) {
            const QJsonObject object = value.toObject();
            value = object.value(object.keys().at(int(in.byte() % unsigned(object.size()))));
        } else {
            break;
        }
    }
    return value;
}

QString someText(ZelFuzz::Reader& in)
{
    const QStringList& texts = sample().texts;
    return texts.at(int(in.u16() % unsigned(texts.size())));
}

const double kNumbers[]
    = {0, 1, -1, 2, 3, 7, 1.5, -0.0, 2147483647.0, 2147483648.0, -2147483649.0, 1e300, 9007199254740993.0};

// The new value for a place; invalid (undefined) to remove it.
QJsonValue replacement(ZelFuzz::Reader& in, const QJsonValue& root)
{
    switch (in.below(10)) {
    case 0:
    case 1: return someText(in);
    case 2: return someText(in) + (in.byte() & 1 ? QStringLiteral("/x") : QString(300, QLatin1Char('n')));
    case 3: return kNumbers[in.byte() % (sizeof(kNumbers) / sizeof(kNumbers[0]))];
    case 4: return bool(in.byte() & 1);
    case 5: return QJsonValue(QJsonValue::Null);
    case 6: return in.byte() & 1 ? QJsonValue(QJsonObject()) : QJsonValue(QJsonArray());
    case 7:
    case 8: return somePart(in, root);
    default: return QJsonValue(QJsonValue::Undefined);
    }
}

// The value with one edit made at a place chosen by walking into it.
QJsonValue edit(ZelFuzz::Reader& in, const QJsonValue& value, const QJsonValue& root, int depth)
{
    const unsigned step = in.byte();
    const bool descend = step >= 48 && depth < 24;
    if (value.isArray() && !value.toArray().isEmpty() && (descend || step < 8)) {
        QJsonArray array = value.toArray();
        const int index = int(in.byte() % unsigned(array.size()));
        if (!descend) { // duplicate an element
            array.insert(index, array.at(index));
            return array;
        }
        const QJsonValue changed = edit(in, array.at(index), root, depth + 1);
        if (changed.isUndefined())
            array.removeAt(index);
        else
            array.replace(index, changed);
        return array;
    }
    if (value.isObject() && (descend || step < 8)) {
        QJsonObject object = value.toObject();
        if (!descend || object.isEmpty()) { // add a member
            object.insert(someText(in), somePart(in, root));
            return object;
        }
        const QString key = object.keys().at(int(in.byte() % unsigned(object.size())));
        const QJsonValue changed = edit(in, object.value(key), root, depth + 1);
        if (changed.isUndefined())
            object.remove(key);
        else
            object.insert(key, changed);
        return object;
    }
    return replacement(in, root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZelFuzz::Reader in(data, size);
    const QJsonValue& root = sample().root;
    QJsonValue document = root;
    const unsigned edits = 1 + in.below(4);
    for (unsigned i = 0; i < edits && !in.atEnd(); ++i) {
        const QJsonValue changed = edit(in, document, root, 0);
        if (changed.isObject())
            document = changed;
    }
    ZelFuzz::checkTreeFile(QJsonDocument(document.toObject()).toJson(QJsonDocument::Compact));
    return 0;
}
