// Fuzz target: the session's name checks (Zel_Session::isValidAssetName and
// isValidPropertyName), through the in-memory session and a session derived
// from it whose illegal-character sets come from the input.
//
// The reference is the documented rule, written plainly: a name is valid when
// it holds at least one word character, as Qt's regular expressions define
// "\w" (asked of QRegExp itself), and none of the characters of the illegal
// set, each taken literally ('\\', ']', '^' and '-' included). Names and sets
// hold any UTF-16 (unpaired surrogates included) and each other's characters.
#include "fuzz_support.h"

#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"

#include <QRegExp>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// The in-memory session with illegal-character sets chosen by the caller.
class NamesSession : public Zel_MemorySession
{
public:
    NamesSession()
        : Zel_MemorySession(Zel_MemoryTree::sample(), nullptr)
    {
    }

    const QString illegalAssetNameCharacters() const override { return mAsset; }
    const QString illegalPropertyNameCharacters() const override { return mProperty; }

    void setSets(const QString& asset, const QString& property)
    {
        mAsset = asset;
        mProperty = property;
    }

private:
    QString mAsset;
    QString mProperty;
};

bool referenceValid(const QString& name, const QString& illegal)
{
    static const QRegExp word(QStringLiteral("\\w"));
    if (word.indexIn(name) < 0)
        return false;
    for (int i = 0; i < illegal.size(); ++i) {
        for (int j = 0; j < name.size(); ++j) {
            if (name.at(j) == illegal.at(i))
                return false;
        }
    }
    return true;
}

// Characters with a meaning in regular expressions or in the backend's set,
// word characters of several scripts and marks, and blanks.
const char* const kPieces[] = {
    "\\",
    "]",
    "[",
    "^",
    "-",
    "a-z",
    "/",
    ":",
    "*",
    "?",
    "\"",
    "<",
    ">",
    "|",
    ".",
    " ",
    "_",
    "a",
    "Z",
    "0",
    "\xc3\xa9",
    "\xcc\x81",
    "\xd9\xa0",
    "\xe4\xb8\xad",
    "\xe2\x85\xa0",
    "\xc2\xb2",
    "\xf0\x9d\x90\x80",
    "\t",
    "\xe2\x80\x8b",
    "!",
    "(",
    ")",
    "$",
    "\\w",
};

QString text(ZelFuzz::Reader& in, unsigned maxPieces)
{
    const unsigned count = sizeof(kPieces) / sizeof(kPieces[0]);
    QString out;
    const unsigned pieces = in.below(maxPieces + 1);
    for (unsigned i = 0; i < pieces && !in.atEnd(); ++i) {
        const unsigned choice = in.byte();
        if (choice < 5 * count)
            out += QString::fromUtf8(kPieces[choice % count]);
        else
            out += in.text(4);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Zel_MemorySession* const plain = new Zel_MemorySession(Zel_MemoryTree::sample(), nullptr);
    static NamesSession* const chosen = new NamesSession();

    ZelFuzz::Reader in(data, size);
    const QString assetSet = text(in, 6);
    const QString propertySet = text(in, 6);
    chosen->setSets(assetSet, propertySet);
    while (!in.atEnd()) {
        const QString name = text(in, 8);
        const QString backendSet = plain->illegalAssetNameCharacters();
        ZEL_FUZZ_CHECK(plain->isValidAssetName(name) == referenceValid(name, backendSet),
                       "in-memory session: asset name", name);
        ZEL_FUZZ_CHECK(plain->isValidPropertyName(name) == referenceValid(name, QString()),
                       "in-memory session: property name", name);
        ZEL_FUZZ_CHECK(chosen->isValidAssetName(name) == referenceValid(name, assetSet), "chosen set: asset name",
                       QStringLiteral("name \"") + name + QStringLiteral("\", set \"") + assetSet + '"');
        ZEL_FUZZ_CHECK(chosen->isValidPropertyName(name) == referenceValid(name, propertySet),
                       "chosen set: property name",
                       QStringLiteral("name \"") + name + QStringLiteral("\", set \"") + propertySet + '"');
    }
    return 0;
}
