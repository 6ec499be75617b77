// Helpers shared by the fuzz targets: a reader that turns the fuzzer's bytes
// into the values a target needs, and a check that stops the run with a
// message when an expectation fails (libFuzzer then saves the input).
#ifndef ZEL_FUZZ_SUPPORT_H
#define ZEL_FUZZ_SUPPORT_H

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace ZelFuzz {

// Reports a failed expectation and aborts, so that the fuzzer records the input.
[[noreturn]] inline void fail(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n%s\n", what, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

// ZEL_FUZZ_CHECK(condition, what[, detail]): fails unless condition holds;
// the detail text is built only when it does not.
#define ZEL_FUZZ_CHECK(condition, ...)    \
    do {                                  \
        if (!(condition))                 \
            ::ZelFuzz::fail(__VA_ARGS__); \
    } while (0)

// Reads values from the input in order; past its end every read gives zero
// (or an empty text), so any input decodes to something.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size)
        : mData(data)
        , mSize(size)
    {
    }

    bool atEnd() const { return mPos >= mSize; }
    std::size_t remaining() const { return mSize - mPos; }

    std::uint8_t byte() { return mPos < mSize ? mData[mPos++] : 0; }
    std::uint16_t u16()
    {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    // A number in [0, bound).
    unsigned below(unsigned bound) { return bound ? byte() % bound : 0; }

    // Up to maxLength bytes: a length byte, then the bytes.
    QByteArray bytes(unsigned maxLength)
    {
        unsigned length = byte() % (maxLength + 1);
        if (length > remaining())
            length = static_cast<unsigned>(remaining());
        QByteArray out(reinterpret_cast<const char*>(mData + mPos), static_cast<int>(length));
        mPos += length;
        return out;
    }

    // A text of up to maxLength characters. A mode byte picks how the bytes
    // become characters: UTF-8 (malformed sequences included), Latin-1, or
    // raw UTF-16 code units (lone and swapped surrogates included).
    QString text(unsigned maxLength)
    {
        const unsigned mode = byte() % 3;
        if (mode == 0)
            return QString::fromUtf8(bytes(maxLength));
        if (mode == 1)
            return QString::fromLatin1(bytes(maxLength));
        unsigned length = byte() % (maxLength + 1);
        QString out;
        for (unsigned i = 0; i < length && !atEnd(); ++i)
            out += QChar(u16());
        return out;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

} // namespace ZelFuzz

#endif
