// Fuzz target: the XML form of a settings list (Zel_SettingList::toXML).
//
// The input decodes into a root name, a moment and a list of key/value
// settings (keys built from levels that are valid names, invalid names, empty
// levels, ':' and non-Latin-1 text, some deeper than the level limit, and runs
// of many keys under one parent, which make wide elements). The reference
// below follows the documented rule plainly, with a DOM tree:
//   - a key is left out when it is empty, has more than 64 levels, or has a
//     level (other than an empty last one) that is not a valid element name;
//   - a valid name is a letter or '_' followed by letters, digits, marks,
//     '_', '-' and '.', never ':', all in the Basic Multilingual Plane, and
//     read back unchanged by Qt 5's DOM: exact for ASCII, Latin-1 and some
//     plainly known ranges (see knownClass); for other characters the class
//     the writer gives the character alone is taken, after checking that
//     Qt 5's reader agrees, so that keys of many levels and characters are
//     still checked against the per-character rule;
//   - each level but the last is the first child element of that name (made
//     when missing), the last level is a new element holding the value with
//     the characters XML 1.0 cannot carry removed; a key ending in "." makes
//     its intermediate levels only;
//   - an invalid root name gives an empty text.
// The output must be exactly what the DOM writes for the reference tree,
// must parse back with QDomDocument, and every kept setting's value must be
// found at its place in the parsed tree.
#include "fuzz_support.h"

#include "Zel_Setting.h"
#include "Zel_SettingList.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#if QT_VERSION_MAJOR >= 6
#error "fuzz_settings_xml takes its name rule from Qt 5's reader: build the fuzzers with Qt 5"
#endif

namespace {

enum class Class : signed char { Unknown, Start, Inner, None };

Class readerClass(QChar c);
Class writerClass(QChar c);

// The class of one character in an element name: a start character (letters
// and '_'), a character allowed after the first (digits, marks, extenders,
// '-', '.'), or neither. Exact for ASCII, Latin-1 and the ranges below, which
// the XML 1.0 Appendix B classes give plainly; the five characters Qt 5's
// reader refuses and everything outside the Basic Multilingual Plane are
// never name characters.
Class knownClass(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_')
        return Class::Start;
    if ((u >= '0' && u <= '9') || u == '-' || u == '.')
        return Class::Inner;
    if (u < 0x100) // Latin-1: the letters, less the multiplication and division signs
        return u >= 0xC0 && u != 0xD7 && u != 0xF7 ? Class::Start : Class::None;
    if (c.isSurrogate() || u == 0x0387 || u == 0x06DD || u == 0x06DE || u == 0x212E)
        return Class::None;
    if ((u >= 0x0300 && u <= 0x0345) || (u >= 0x0360 && u <= 0x0361) || (u >= 0x0660 && u <= 0x0669))
        return Class::Inner; // combining marks, Arabic-Indic digits
    if (u >= 0x0346 && u <= 0x035F)
        return Class::None; // marks added to Unicode after Appendix B
    if (u == 0x3007 || (u >= 0x3021 && u <= 0x3029) || (u >= 0x4E00 && u <= 0x9FA5) || (u >= 0xAC00 && u <= 0xD7A3))
        return Class::Start; // ideographs, Hangul syllables
    if (u >= 0x3400 && u <= 0x4DB5)
        return Class::None; // ideographs added to Unicode after Appendix B
    return Class::Unknown;
}

// The class of a character outside those ranges, as the writer treats it in a
// one-level key of its own: a name of the character alone ("c") or after a
// letter ("ac"). Checked against Qt 5's reader, which must read back every
// name the writer keeps.
Class classify(QChar c)
{
    const Class known = knownClass(c);
    if (known != Class::Unknown)
        return known;
    static Class answers[0x10000];
    Class& answer = answers[c.unicode()];
    if (answer == Class::Unknown) {
        answer = writerClass(c);
        const Class reader = readerClass(c);
        ZEL_FUZZ_CHECK(answer != Class::Start || reader == Class::Start,
                       "a start character the writer keeps is one for the reader", QString::number(c.unicode(), 16));
        ZEL_FUZZ_CHECK(answer != Class::Inner || reader != Class::None,
                       "a name character the writer keeps is one for the reader", QString::number(c.unicode(), 16));
    }
    return answer;
}

// Whether a one-setting list with this key gives an element.
bool writerKeeps(const QString& key)
{
    Zel_SettingList list;
    list.append(Zel_Setting(key, QStringLiteral("v")));
    return !list.toXML(QStringLiteral("r"), QDateTime::fromSecsSinceEpoch(0, Qt::UTC)).endsWith(QLatin1String("/>\n"));
}

Class writerClass(QChar c)
{
    if (writerKeeps(QString(c)))
        return Class::Start;
    return writerKeeps(QStringLiteral("a") + c) ? Class::Inner : Class::None;
}

Class readerClass(QChar c)
{
    auto readsBack = [](const QString& name) {
        QDomDocument document;
        if (!document.setContent(QLatin1Char('<') + name + QStringLiteral("/>")))
            return false;
        return document.documentElement().tagName() == name;
    };
    if (readsBack(QString(c) + QLatin1Char('a')))
        return Class::Start;
    return readsBack(QStringLiteral("a") + c) ? Class::Inner : Class::None;
}

bool isValidName(const QString& name)
{
    if (name.isEmpty() || classify(name.at(0)) != Class::Start)
        return false;
    for (int i = 1; i < name.size(); ++i) {
        if (classify(name.at(i)) == Class::None)
            return false;
    }
    return true;
}

// The value without what XML 1.0 cannot carry: control characters but tab,
// line feed and carriage return; unpaired surrogates; U+FFFE and U+FFFF.
QString xmlChars(const QString& value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            out += c;
            out += value.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD)
            continue;
        out += c;
    }
    return out;
}

// Qt 5's DOM reader drops text made of white space only, as QChar::isSpace
// sees it (no-break spaces included).
bool isSpaceOnly(const QString& text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

const int kMaxLevels = 64;

// Adds one setting to the reference tree, following the documented rule.
void addReference(QDomDocument& document, QDomElement& root, const Zel_Setting& setting)
{
    const QString key = setting.key();
    if (key.isEmpty())
        return;
    const QStringList levels = key.split(QLatin1Char('.'));
    if (levels.size() > kMaxLevels)
        return;
    for (int i = 0; i < levels.size(); ++i) {
        const bool emptyLast = i == levels.size() - 1 && levels.at(i).isEmpty();
        if (!emptyLast && !isValidName(levels.at(i)))
            return;
    }
    QDomElement parent = root;
    for (int i = 0; i + 1 < levels.size(); ++i) {
        QDomElement child;
        for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (n.isElement() && n.nodeName() == levels.at(i)) {
                child = n.toElement();
                break;
            }
        }
        if (child.isNull()) {
            child = document.createElement(levels.at(i));
            parent.appendChild(child);
        }
        parent = child;
    }
    if (levels.last().isEmpty())
        return;
    QDomElement leaf = document.createElement(levels.last());
    parent.appendChild(leaf);
    leaf.appendChild(document.createTextNode(xmlChars(setting.value())));
}

QString textOf(const QDomElement& element)
{
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText() || n.isCDATASection())
            text += n.toCharacterData().data();
    }
    return text;
}

// The parsed element has the reference element's name, text and children,
// in order.
void compare(const QDomElement& expected, const QDomElement& parsed, const QString& path)
{
    ZEL_FUZZ_CHECK(parsed.tagName() == expected.tagName(), "element name",
                   path + QStringLiteral(": ") + parsed.tagName());
    const QString expectedText = textOf(expected);
    const QString parsedText = textOf(parsed);
    ZEL_FUZZ_CHECK(
        parsedText == expectedText || (parsedText.isEmpty() && isSpaceOnly(expectedText)), "value at its path",
        path + QStringLiteral(": expected \"") + expectedText + QStringLiteral("\", read \"") + parsedText + '"');
    QDomElement e = expected.firstChildElement();
    QDomElement p = parsed.firstChildElement();
    for (int i = 0; !e.isNull() || !p.isNull(); ++i) {
        ZEL_FUZZ_CHECK(!e.isNull() && !p.isNull(), "same number of child elements", path);
        compare(e, p, path + QLatin1Char('/') + e.tagName() + QLatin1Char('[') + QString::number(i) + ']');
        e = e.nextSiblingElement();
        p = p.nextSiblingElement();
    }
}

// Names with a purpose: valid ones (shared prefixes), invalid ones (digit or
// '-' first, ':', blanks, markup), non-ASCII letters and marks, empty.
const char* const kLevels[] = {
    "a",
    "b",
    "General",
    "Language",
    "Units",
    "_x",
    "x-1",
    "x.y",
    "1a",
    "-a",
    "a:b",
    ":",
    " a",
    "a b",
    "<a>",
    "&amp;",
    "\xc3\xa9t\xc3\xa9",
    "\xe4\xb8\xad\xe6\x96\x87",
    "\xc2\xb7",
    "a\xc2\xb7",
    "a\xcc\x81",
    "\xd9\xa0",
    "x\xe2\x84\xae",
    "\xe2\x84\xae",
    "",
    "\xf0\x9d\x90\x80",
    "a\xe3\x80\x85",
};

QString level(ZelFuzz::Reader& in)
{
    const unsigned pick = in.byte();
    const unsigned count = sizeof(kLevels) / sizeof(kLevels[0]);
    if (pick < 4 * count)
        return QString::fromUtf8(kLevels[pick % count]);
    return in.text(8);
}

QString key(ZelFuzz::Reader& in)
{
    const unsigned shape = in.byte();
    if (shape < 8) { // deep keys, around the level limit
        const int levels = kMaxLevels - 4 + int(in.below(9));
        QStringList parts;
        for (int i = 0; i < levels; ++i)
            parts << (shape & 1 ? QStringLiteral("a") : QString::number(i, 36).prepend('k'));
        QString text = parts.join(QLatin1Char('.'));
        if (shape & 2)
            text += QLatin1Char('.');
        return text;
    }
    if (shape < 12)
        return in.text(24); // anything
    const unsigned levels = 1 + shape % 4;
    QString text;
    for (unsigned i = 0; i < levels; ++i) {
        if (i > 0)
            text += QLatin1Char('.');
        text += level(in);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZelFuzz::Reader in(data, size);
    const QString rootName = in.byte() < 200 ? level(in) : in.text(12);
    const std::uint32_t seconds = (std::uint32_t(in.u16()) << 15) ^ in.u16(); // below 2^31
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);

    Zel_SettingList list;
    while (!in.atEnd() && list.size() < 400) {
        if (in.byte() < 16) {
            // Many keys under one parent, some names repeated: wide elements
            // whose children are found through the writer's table.
            const QString parent = level(in);
            const int count = 1 + int(in.byte());
            const int names = 1 + int(in.below(64));
            const bool deeper = in.byte() & 1;
            for (int i = 0; i < count && list.size() < 400; ++i) {
                QString k = parent + QStringLiteral(".n") + QString::number((i * 7) % names);
                if (deeper)
                    k += QStringLiteral(".x") + QString::number(i % 3);
                list.append(Zel_Setting(k, QString::number(i)));
            }
            continue;
        }
        const QString k = key(in);
        list.append(Zel_Setting(k, in.text(16)));
    }

    const QString xml = list.toXML(rootName, moment);
    if (!isValidName(rootName)) {
        ZEL_FUZZ_CHECK(xml.isEmpty(), "an invalid root name gives an empty text", rootName + QLatin1Char('\n') + xml);
        return 0;
    }
    ZEL_FUZZ_CHECK(!xml.isEmpty(), "a valid root name gives a document", rootName);

    QDomDocument parsed;
    QString parseError;
    int line = 0;
    int column = 0;
    ZEL_FUZZ_CHECK(parsed.setContent(xml, &parseError, &line, &column), "the output parses back",
                   parseError + QStringLiteral(" at ") + QString::number(line) + ':' + QString::number(column) + '\n'
                       + xml);
    const QDomElement parsedRoot = parsed.documentElement();
    ZEL_FUZZ_CHECK(parsedRoot.tagName() == rootName, "root name", parsedRoot.tagName());
    ZEL_FUZZ_CHECK(parsedRoot.attribute(QStringLiteral("version")) == QLatin1String("1.0"), "version attribute");
    ZEL_FUZZ_CHECK(parsedRoot.attribute(QStringLiteral("modifydateInt")) == QString::number(seconds), "modifydateInt",
                   parsedRoot.attribute(QStringLiteral("modifydateInt")));
    const QString modifyDate = moment.toLocalTime().toString(Qt::TextDate);
    ZEL_FUZZ_CHECK(parsedRoot.attribute(QStringLiteral("modifydate")) == modifyDate, "modifydate",
                   parsedRoot.attribute(QStringLiteral("modifydate")) + QStringLiteral(" != ") + modifyDate);

    QDomDocument reference;
    QDomElement root = reference.createElement(rootName);
    reference.appendChild(root);
    for (const Zel_Setting& setting : list)
        addReference(reference, root, setting);
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    root.setAttribute(QStringLiteral("modifydate"), modifyDate);
    root.setAttribute(QStringLiteral("modifydateInt"), QString::number(seconds));

    const QString expected = reference.toString(1);
    ZEL_FUZZ_CHECK(xml == expected, "the text is what the DOM writes for the reference tree",
                   QStringLiteral("expected:\n") + expected + QStringLiteral("got:\n") + xml);
    compare(root, parsedRoot, rootName);
    return 0;
}
