/*
 * Checks the trace line that Zel_Debug writes: "ZEL:", then the source with a colon, the text, and
 * the milliseconds as seconds. An empty source, an empty text or zero milliseconds drops its part.
 * Every line reaches both capture channels, and the Qt one carries a date-time stamp that is
 * stripped before comparing. Nothing is written while tracing is off.
 */
#include "TraceCapture.h"

#include "Zel_Debug.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The debug output carries "[<date and time, Qt::TextDate>]" before the line.
QString stripStamp(const QString& qtLine)
{
    // The group captures everything inside the leading brackets.
    static const QRegularExpression stamp(QStringLiteral("^\\[([^\\]]*)\\]"));
    const QRegularExpressionMatch match = stamp.match(qtLine);
    // Text in the brackets that does not parse as a Qt::TextDate date-time yields "<no stamp>", so
    // the comparison fails instead of hiding the problem.
    if (!match.hasMatch() || !QDateTime::fromString(match.captured(1), Qt::TextDate).isValid())
        return QStringLiteral("<no stamp>");
    return qtLine.mid(match.capturedLength());
}

} // namespace

TEST(Zel_DebugTest, FormatsSourceTextAndSecondsExactlyAndWritesNothingWhileOff)
{
    struct Row
    {
        const char *source, *text;
        // Shown as seconds in six significant digits: 15 gives 0.015, 1500 gives 1.5, 123456789
        // gives 123457, and a negative value keeps its sign.
        int milliseconds;
        std::string line;
    };
    const std::vector<Row> rows = {
        {"Zel_GetNodeReq", "processed request ID:12)", 15,
         "ZEL: Zel_GetNodeReq: processed request ID:12) (0.015 seconds)"},
        {nullptr, "only text", 0, "ZEL: only text"},
        {"OnlySource", nullptr, 0, "ZEL: OnlySource:"},
        {nullptr, nullptr, 0, "ZEL:"},
        {nullptr, nullptr, 1500, "ZEL: (1.5 seconds)"},
        {nullptr, nullptr, -1500, "ZEL: (-1.5 seconds)"},
        {"S", "t", 1, "ZEL: S: t (0.001 seconds)"},
        {"S", "t", 123456789, "ZEL: S: t (123457 seconds)"},
        // Percent signs and Latin-1 verbatim: no format string is involved.
        {"%1", "bin %s %d %% %n 100%\xE9", 0, "ZEL: %1: bin %s %d %% %n 100%\xE9"},
    };
    {
        TraceCapture off(false);
        Zel_Debug::instance()->debug(QStringLiteral("Src"), QStringLiteral("text"), 15);
        EXPECT_TRUE(off.orvLines().empty() && off.qtLines().isEmpty()) << "nothing while tracing is off";
    }
    TraceCapture capture;
    std::vector<std::string> expected;
    for (const Row& row : rows) {
        // fromLatin1 of nullptr gives a null QString, which is how a row leaves out its source or
        // text.
        Zel_Debug::instance()->debug(QString::fromLatin1(row.source), QString::fromLatin1(row.text), row.milliseconds);
        expected.push_back(row.line);
    }
    EXPECT_EQ(capture.orvLines(), expected);
    const QStringList qtLines = capture.qtLines();
    // ASSERT stops the test here, so the loop below never indexes past either list.
    ASSERT_EQ(qtLines.size(), static_cast<int>(expected.size()));
    for (int i = 0; i < qtLines.size(); ++i)
        EXPECT_EQ(stripStamp(qtLines[i]).toLatin1().toStdString(), expected[i]) << "line " << i;
}
