// Fuzz target: Zel_Directory under operation sequences, against a plain model
// (a vector of components and a rooted flag).
//
// Operations: build from a path and a separator (any text: empty, several
// characters, overlapping repeats, unpaired surrogates), copy, assign (also to
// itself), append and remove components through the list, render with any
// separator, and rebuild from a rendering. After every step the directory
// holds the model's components and rooted flag; every rendering is the
// model's. The model follows the documented rule: the components are the
// non-empty parts between occurrences of the separator, found left to right;
// rooted when the path begins with the separator; an empty separator makes a
// non-empty path one component, not rooted; a rendering is the separator
// when rooted, then the components joined by the separator.
#include "fuzz_support.h"

#include "Zel_Directory.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Model
{
    std::vector<QString> components;
    bool rooted = false;
};

Model build(const QString& path, const QString& separator)
{
    Model model;
    if (separator.isEmpty()) {
        if (!path.isEmpty())
            model.components.push_back(path);
        return model;
    }
    model.rooted = path.startsWith(separator);
    int start = 0;
    for (;;) {
        const int at = path.indexOf(separator, start);
        const int end = at < 0 ? path.size() : at;
        if (end > start)
            model.components.push_back(path.mid(start, end - start));
        if (at < 0)
            break;
        start = at + separator.size();
    }
    return model;
}

QString render(const Model& model, const QString& separator)
{
    QString text = model.rooted ? separator : QString();
    for (std::size_t i = 0; i < model.components.size(); ++i) {
        if (i > 0)
            text += separator;
        text += model.components[i];
    }
    return text;
}

QString describe(const Zel_Directory& directory, const Model& model)
{
    return QStringLiteral("directory [") + directory.join(QStringLiteral("|")) + QStringLiteral("] rooted ")
        + QString::number(directory.isRooted()) + QStringLiteral("; model [")
        + render(Model{model.components, false}, QStringLiteral("|")) + QStringLiteral("] rooted ")
        + QString::number(model.rooted);
}

void compare(const Zel_Directory& directory, const Model& model, const char* step)
{
    bool same = directory.isRooted() == model.rooted && std::size_t(directory.size()) == model.components.size();
    for (int i = 0; same && i < directory.size(); ++i)
        same = directory.at(i) == model.components[std::size_t(i)];
    ZEL_FUZZ_CHECK(same, step, describe(directory, model));
}

const char* const kPieces[] = {"/", "\\", "//", "a", "b", "", ":", "::", "/a/", "aa", "\xc3\xa9", "\xe4\xb8\xad"};

QString piece(ZelFuzz::Reader& in)
{
    const unsigned count = sizeof(kPieces) / sizeof(kPieces[0]);
    const unsigned choice = in.byte();
    return choice < 8 * count ? QString::fromUtf8(kPieces[choice % count]) : in.text(6);
}

QString path(ZelFuzz::Reader& in)
{
    QString out;
    const unsigned pieces = in.below(9);
    for (unsigned i = 0; i < pieces; ++i)
        out += piece(in);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZelFuzz::Reader in(data, size);
    Zel_Directory directory;
    Model model;
    compare(directory, model, "a new directory is empty and not rooted");
    for (int steps = 0; !in.atEnd() && steps < 64; ++steps) {
        switch (in.below(7)) {
        case 0: {
            const QString p = path(in);
            const QString separator = piece(in);
            directory = Zel_Directory(p, separator);
            model = build(p, separator);
            compare(directory, model, "built from a path");
            break;
        }
        case 1: {
            const Zel_Directory copy(directory);
            compare(copy, model, "a copy");
            Zel_Directory assigned;
            assigned = copy;
            compare(assigned, model, "an assigned copy");
            directory = assigned;
            break;
        }
        case 2: {
            const QString component = piece(in);
            directory.append(component);
            model.components.push_back(component);
            break;
        }
        case 3:
            if (!directory.isEmpty()) {
                directory.removeFirst();
                model.components.erase(model.components.begin());
            }
            break;
        case 4: {
            const QString separator = piece(in);
            const QString text = directory.toZelString(separator);
            ZEL_FUZZ_CHECK(text == render(model, separator), "rendering",
                           text + QStringLiteral(" != ") + render(model, separator));
            break;
        }
        case 5: {
            Zel_Directory& self = directory;
            directory = self;
            break;
        }
        case 6: {
            const QString separator = piece(in);
            const QString text = directory.toZelString(separator);
            directory = Zel_Directory(text, separator);
            model = build(render(model, separator), separator);
            compare(directory, model, "rebuilt from its rendering");
            break;
        }
        }
        compare(directory, model, "after a step");
    }
    return 0;
}
