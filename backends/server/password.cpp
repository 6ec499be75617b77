#include "password_p.h"

#include <QByteArray>

#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace ZelMemory {

namespace {

using Digest = std::array<unsigned char, crypto_generichash_BYTES>;

struct DigestHash
{
    std::size_t operator()(const Digest& digest) const
    {
        std::size_t value = 0;
        std::memcpy(&value, digest.data(), sizeof value);
        return value;
    }
};

// A QString's UTF-8 bytes, wiped when they go.
class Secret
{
public:
    explicit Secret(const QString& text)
        : mBytes(text.toUtf8())
    {
    }
    ~Secret()
    {
        if (!mBytes.isEmpty())
            sodium_memzero(mBytes.data(), static_cast<std::size_t>(mBytes.size()));
    }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    const char* data() const { return mBytes.constData(); }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(mBytes.constData()); }
    std::size_t size() const { return static_cast<std::size_t>(mBytes.size()); }

private:
    QByteArray mBytes;
};

void initSodium()
{
    // sodium_init() picks the implementations and seeds the generator; the
    // function-local static runs it once, whichever thread comes first.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium cannot be initialised");
}

// The digest of a pair of texts, either kind of text alone (the length of the
// first is hashed before it, so that no other pair gives the same input).
Digest pairDigest(const unsigned char* key, std::size_t keySize, const Secret& first, const Secret& second)
{
    crypto_generichash_state state;
    crypto_generichash_init(&state, key, keySize, crypto_generichash_BYTES);
    const std::uint64_t firstSize = first.size();
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&firstSize), sizeof firstSize);
    crypto_generichash_update(&state, first.bytes(), first.size());
    crypto_generichash_update(&state, second.bytes(), second.size());
    Digest digest;
    crypto_generichash_final(&state, digest.data(), digest.size());
    sodium_memzero(&state, sizeof state);
    return digest;
}

// What this process remembers: the hash made for each user and clear-text
// password, and the hashes a given password was verified against. Both are
// found by a digest keyed with a random key of this process, so the memory
// holds neither the clear texts nor anything to test guesses against.
class Memo
{
public:
    Memo()
    {
        initSodium();
        crypto_generichash_keygen(mKey.data());
    }

    Digest digest(const Secret& first, const Secret& second) const
    {
        return pairDigest(mKey.data(), mKey.size(), first, second);
    }

    bool findHash(const Digest& key, QString& hash)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto it = mHashes.find(key);
        if (it == mHashes.end())
            return false;
        hash = it->second;
        return true;
    }
    // Keeps hash for key unless another thread kept one first; answers the
    // hash kept.
    QString keepHash(const Digest& key, const QString& hash, const Digest& verified)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        limit();
        const auto kept = mHashes.emplace(key, hash);
        if (kept.second)
            mVerified.insert(verified);
        return kept.first->second;
    }
    bool wasVerified(const Digest& key)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mVerified.count(key) != 0;
    }
    void keepVerified(const Digest& key)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        limit();
        mVerified.insert(key);
    }

private:
    // A bound on the memory: a process meeting more passwords than this
    // starts over (and derives again).
    void limit()
    {
        constexpr std::size_t MaxEntries = 4096;
        if (mHashes.size() >= MaxEntries)
            mHashes.clear();
        if (mVerified.size() >= MaxEntries)
            mVerified.clear();
    }

    std::array<unsigned char, crypto_generichash_KEYBYTES> mKey{};
    std::mutex mMutex;
    std::unordered_map<Digest, QString, DigestHash> mHashes;
    std::unordered_set<Digest, DigestHash> mVerified;
};

Memo& memo()
{
    static Memo instance;
    return instance;
}

// Clear text against clear text, in time independent of where they differ
// and of their lengths: the digests of both are compared.
bool sameClearText(const QString& stored, const QString& given)
{
    const Secret a(stored);
    const Secret b(given);
    Digest da;
    Digest db;
    crypto_generichash(da.data(), da.size(), a.bytes(), a.size(), nullptr, 0);
    crypto_generichash(db.data(), db.size(), b.bytes(), b.size(), nullptr, 0);
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

} // namespace

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

QString hashPassword(const QString& password)
{
    initSodium();
    const Secret secret(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::bad_alloc();
    return QString::fromLatin1(hash);
}

QString storedPasswordHash(const QString& user, const QString& stored)
{
    if (isPasswordHash(stored))
        return stored;
    Memo& m = memo();
    const Secret name(user);
    const Secret password(stored);
    const Digest key = m.digest(name, password);
    QString hash;
    if (m.findHash(key, hash))
        return hash;
    hash = hashPassword(stored);
    const Secret hashText(hash);
    return m.keepHash(key, hash, m.digest(hashText, password));
}

bool passwordMatches(const QString& stored, const QString& given)
{
    if (stored.isEmpty()) // a user without a password logs in with none
        return false;
    if (!isPasswordHash(stored))
        return sameClearText(stored, given);
    Memo& m = memo();
    const Secret hash(stored);
    const Secret password(given);
    const Digest key = m.digest(hash, password);
    if (m.wasVerified(key))
        return true;
    if (crypto_pwhash_str_verify(hash.data(), password.data(), password.size()) != 0)
        return false;
    m.keepVerified(key);
    return true;
}

} // namespace ZelMemory
