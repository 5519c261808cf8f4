#include "platform/host/u_carga_atual_processo.h"
#include "platform/dataview/model/dataview.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <gtest/gtest.h>

#include <optional>

using namespace fv;

namespace {

struct Case {
    const char *stored;  // nullptr: NULL
    std::optional<s_idt_proc> parts;
    const char *shown;    // what the history list shows for the stored value
    const char *written;  // the process written back from its parts
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << (c.stored ? c.stored : "NULL");
}

s_idt_proc parts(const char *organisation, qint16 year, qint32 number) {
    return {QString::fromLatin1(organisation), year, number};
}

const Case kCases[] = {
    // The forms the office stores.
    {"00123/QAVI/2015", parts("QAVI", 2015, 123), "E-26/008/00123/2015", "E-26/008/00123/2015"},
    {"00456/XYZW/2016", parts("XYZW", 2016, 456), "E-26/007/00456/2016", "E-26/007/00456/2016"},
    {"00789/ABCD/2010", parts("ABCD", 2010, 789), "00789/ABCD/2010", "00789/ABCD/2010"},
    {"03456/QAVI/2012", parts("QAVI", 2012, 3456), "03456/QAVI/2012", "03456/QAVI/2012"},
    {"02345/2013", parts("", 2013, 2345), "02345/2013", "02345/2013"},
    {"00456/2016", parts("", 2016, 456), "E-26/007/00456/2016", "E-26/007/00456/2016"},
    {"00001/QAVI/2014", parts("QAVI", 2014, 1), "E-26/008/00001/2014", "E-26/008/00001/2014"},
    {"00002/ABCD/2013", parts("ABCD", 2013, 2), "00002/ABCD/2013", "00002/ABCD/2013"},
    // Blanks around the value.
    {"  00123/QAVI/2015  ", parts("QAVI", 2015, 123), "E-26/008/00123/2015", "E-26/008/00123/2015"},
    {"  00789/ABCD/2010", parts("ABCD", 2010, 789), "  00789/ABCD/2010", "00789/ABCD/2010"},
    {"02345/2013                    ", parts("", 2013, 2345), "02345/2013", "02345/2013"},
    // Without "/": no sequential number shown, so no process.
    {"77772019", std::nullopt, "E-26/007/2019", nullptr},
    {"QAVI2014", std::nullopt, "E-26/008/2014", nullptr},
    {"QAVI12342016", std::nullopt, "E-26/008/2016", nullptr},
    {"77772010", std::nullopt, "77772010", nullptr},
    // The year: four digits from 1900 to 2099.
    {"00001/ABCD/1900", parts("ABCD", 1900, 1), "00001/ABCD/1900", "00001/ABCD/1900"},
    {"00001/ABCD/1899", std::nullopt, "00001/ABCD/1899", nullptr},
    {"00001/ABCD/2099", parts("ABCD", 2099, 1), "E-26/007/00001/2099", "E-26/007/00001/2099"},
    {"00001/ABCD/2100", std::nullopt, "E-26/007/00001/2100", nullptr},
    {"00001/ABCD/12015", std::nullopt, "E-26/007/00001/2015", nullptr},
    {"00001/ABCD/015", std::nullopt, "00001/ABCD/015", nullptr},
    // The number: 1 to 2147483647, written with at least five digits.
    {"00000/QAVI/2015", std::nullopt, "E-26/008/00000/2015", nullptr},
    {"1/QAVI/2015", parts("QAVI", 2015, 1), "E-26/008/1/2015", "E-26/008/00001/2015"},
    {"2147483647/QAVI/2015", parts("QAVI", 2015, 2147483647), "E-26/008/2147483647/2015",
     "E-26/008/2147483647/2015"},
    {"2147483648/QAVI/2015", std::nullopt, "E-26/008/2147483648/2015", nullptr},
    {"99999999999999999999/QAVI/2015", std::nullopt, "E-26/008/99999999999999999999/2015", nullptr},
    // Garbage.
    {nullptr, std::nullopt, "", nullptr},
    {"", std::nullopt, "", nullptr},
    {"   ", std::nullopt, "", nullptr},
    {"00123/QAVI/2015/1", std::nullopt, "00123/QAVI/2015/1", nullptr},
    {"00123//2015", std::nullopt, "E-26/007/00123/2015", nullptr},
    {"00123/QAV/2015", std::nullopt, "E-26/007/00123/2015", nullptr},
    {"00123/QAVIX/2015", std::nullopt, "E-26/008/00123/2015", nullptr},
    {"00123/qavi/2015", std::nullopt, "E-26/007/00123/2015", nullptr},
    {"00123 /QAVI/2015", std::nullopt, "E-26/008/00123 /2015", nullptr},
    {"-0123/QAVI/2015", std::nullopt, "E-26/008/-0123/2015", nullptr},
    {"ABCDE/QAVI/2015", std::nullopt, "E-26/008/ABCDE/2015", nullptr},
    {"00123-QAVI-2015", std::nullopt, "E-26/007/2015", nullptr},
    {"\xd9\xa0\xd9\xa1\xd9\xa2/QAVI/2015", std::nullopt, "E-26/008/\xd9\xa0\xd9\xa1\xd9\xa2/2015",
     nullptr},
};

// What the history list shows as year, number and organisation of a stored value, read from the
// text it shows by the layout of its display rule: after 2013 "E-26/00x/" + number "/" + year,
// until then the stored number "/" [organisation "/"] year.
struct Shown {
    QString year, number;
    bool qavi = false;     // after 2013: "E-26/008/"
    QString organisation;  // until 2013
};

Shown readShown(const QString &shown) {
    const QString text = shown.trimmed();
    Shown s;
    s.year = text.right(4);
    if (s.year > QLatin1String("2013")) {
        s.qavi = text.startsWith(QLatin1String("E-26/008/"));
        s.number = text.mid(9).section(QLatin1Char('/'), 0, 0);
    } else {
        s.number = text.section(QLatin1Char('/'), 0, 0);
        if (text.count(QLatin1Char('/')) == 2)
            s.organisation = text.section(QLatin1Char('/'), 1, 1);
    }
    return s;
}

class ProcessNumberSplitTest : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(succeeded(loadShippedViews(s_views))); }

    // The history list's own display of num_proc on a row holding stored.
    static QString shownByTheList(const char *stored) {
        DataView list(s_views);
        list.setDataObject(QStringLiteral("d_con_historico_responsab"));
        list.insertRow(0);
        list.setItem(1, QStringLiteral("num_proc"),
                     stored ? Value::string(QString::fromUtf8(stored)) : Value());
        return list.displayText(1, QStringLiteral("num_proc"));
    }

    static inline ViewRegistry s_views;
};

TEST_P(ProcessNumberSplitTest, SplitsByOneRuleThatAgreesWithTheListsDisplay) {
    const Case &c = GetParam();
    const u_carga_atual_processo converter;
    const QString stored = c.stored ? QString::fromUtf8(c.stored) : QString();

    const std::optional<s_idt_proc> got = converter.uf_converte_numproc(stored);
    EXPECT_EQ(got, c.parts);
    const QString shown = shownByTheList(c.stored);
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    if (!got)
        return;

    // The organisation part is an empty text, never a null one, when the number has none.
    EXPECT_FALSE(got->s_cod_org_proc.isNull());
    const Shown s = readShown(shown);
    EXPECT_EQ(s.year, QString::number(got->s_ano_proc));
    EXPECT_EQ(s.number.toLongLong(), got->s_num_proc);
    if (got->s_ano_proc > u_carga_atual_processo::kLastYearShownAsStored)
        EXPECT_EQ(s.qavi, got->s_cod_org_proc == QLatin1String("QAVI"));
    else
        EXPECT_EQ(s.organisation, got->s_cod_org_proc);
    EXPECT_EQ(converter.uf_formata_numproc(*got), QString::fromUtf8(c.written));
}

INSTANTIATE_TEST_SUITE_P(StoredForms, ProcessNumberSplitTest, ::testing::ValuesIn(kCases));

}  // namespace
