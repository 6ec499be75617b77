/*
 * Tests that Zel_QuerySpec's add operations append in call order and keep duplicates. fields
 * flattens a query into one string: text, time in seconds, types, categories, and properties as
 * key=value/custom, then three switches as 0/1.
 */
#include "Zel_QuerySpec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every field of a query as text, switches as 0/1.
std::string fields(const Zel_QuerySpec& spec)
{
    QStringList properties;
    for (const Zel_Property& p : spec.getProperties())
        properties << p.key() + QLatin1Char('=') + p.value() + QLatin1Char('/') + p.customValues();
    const QString lists = spec.getSelectedTypes().join(QLatin1Char(',')) + QLatin1Char('|')
        + spec.getCategories().join(QLatin1Char(',')) + QLatin1Char('|') + properties.join(QLatin1Char(','));
    return (spec.getTextParam() + QLatin1Char('|') + QString::number(spec.getTimeParamAsSeconds()) + QLatin1Char('|')
            + lists + QLatin1Char('|'))
               .toStdString()
        + char('0' + spec.getReturnReferencedAssets()) + char('0' + spec.getSearchTextInLocatorsAndAnnotations())
        + char('0' + spec.getSearchTextInRestrictions());
}

} // namespace

TEST(Zel_QuerySpecTest, AddOperationsKeepDuplicatesInInsertionOrder)
{
    Zel_QuerySpec spec(QStringLiteral("interview"));
    // A new spec holds only its text: time 0, empty lists and all switches off.
    EXPECT_EQ(fields(spec), "interview|0||||000");
    spec.addPropertyParam(Zel_Property("Tape", "T1", QString()));
    spec.addPropertyParam(Zel_Property("Tape", "T2", QString()));
    spec.addPropertyParam(Zel_Property("Tape", "T1", QString()));
    spec.addTypeParam("clip");
    // setSelectedTypes replaces the earlier "clip" entirely, and addTypeParam then appends a
    // second "bin".
    spec.setSelectedTypes(QStringList{"bin", "sequence"});
    spec.addTypeParam("bin");
    for (const char* category : {"news", "news", "sport"})
        spec.addCategoryParam(category);
    EXPECT_EQ(fields(spec), "interview|0|bin,sequence,bin|news,news,sport|Tape=T1/,Tape=T2/,Tape=T1/|000");
}
