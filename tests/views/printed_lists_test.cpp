// The printed lists: every text stays inside its object's box and clear of the texts beside it
// on the demo database's longest values, the type views print their period in day, month and
// year, and the grouped-units report repeats its heading with the chosen unit on every page.

#include "view_test_support.h"

#include "support/pdf_text.h"
#include "support/qt_application.h"

#include "demo/demo_data.h"
#include "platform/dataview/layout/report_layout.h"
#include "platform/dataview/layout/text_measurer.h"
#include "platform/dataview/layout/units.h"
#include "platform/dataview/render/print_job.h"
#include "support/succeeded.h"
#include "views/shipped_views.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace fv {
namespace {

std::string str(const QString &s) {
    return s.toStdString();
}

Value text(const char *s) {
    return Value::string(QString::fromUtf8(s));
}
Value date(int y, int m, int d) {
    return Value::dateTime(QDate(y, m, d));
}

// Where a text item puts ink across the page: from its first to its last character that is not
// a blank; nullopt for a text of blanks.
struct Ink {
    int left = 0;
    int right = 0;
};

std::optional<Ink> inkOf(TextMeasurer &measure, const PageItem &item) {
    const QString &t = item.text;
    qsizetype first = 0;
    while (first < t.size() && t[first] == u' ')
        ++first;
    if (first == t.size())
        return std::nullopt;
    qsizetype end = t.size();
    while (t[end - 1] == u' ')
        --end;
    return Ink{item.textX + measure.width(item.font, t.first(first)),
               item.textX + measure.width(item.font, t.first(end))};
}

// What runs out of its object's box or into a text beside it, page by page.
QStringList overruns(const PageModel &model) {
    TextMeasurer measure(model.fonts);
    QStringList faults;
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        std::vector<std::pair<const PageItem *, Ink>> placed;
        for (const PageItem &item : model.pages[p].items) {
            if (item.kind != PageItem::Kind::Text)
                continue;
            const std::optional<Ink> ink = inkOf(measure, item);
            if (!ink)
                continue;
            const QString where = QStringLiteral("page %1: \"%2\"").arg(p + 1).arg(item.text);
            if (ink->left < item.x || ink->right > item.x2)
                faults << where + QStringLiteral(" runs out of its box");
            for (const auto &[other, otherInk] : placed) {
                const bool sameLine = item.y < other->y2 && other->y < item.y2;
                if (sameLine && ink->left < otherInk.right && otherInk.left < ink->right)
                    faults << where + QStringLiteral(" runs into \"%1\"").arg(other->text);
            }
            placed.emplace_back(&item, *ink);
        }
    }
    return faults;
}

class PrintedLists : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_dir->isValid());
        const QString file = s_dir->filePath(QStringLiteral("demo.sqlite"));
        QString error;
        ASSERT_TRUE(succeeded(generateDemoDatabase(file, 1, false)));
        s_registry = std::make_unique<ViewRegistry>();
        ASSERT_TRUE(succeeded(loadShippedViews(*s_registry)));
        s_transaction = test::openSqlite(file, &error);
        ASSERT_NE(s_transaction, nullptr) << str(error);
    }

    static void TearDownTestSuite() {
        s_transaction.reset();
        s_registry.reset();
        s_dir.reset();
    }

    // Dates print as at the office: day, month and year.
    void SetUp() override {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    static std::unique_ptr<DataView> retrieve(const QString &view, const QList<Value> &values) {
        auto dw = std::make_unique<DataView>(*s_registry);
        dw->setDataObject(view);
        dw->setTransObject(s_transaction.get());
        dw->setToday(QDate(2024, 3, 9));
        EXPECT_GT(dw->retrieve(values), 0) << str(view) << ": " << str(dw->lastError());
        return dw;
    }

    // The text of the PDF a print of the view makes, page by page.
    static QStringList printedPages(const DataView &view) {
        QTemporaryDir folder;
        PrintJob job(PrintTarget::pdfFolder(folder.path()), view.dataObject(), LayoutContext());
        job.add(view);
        const int pages = job.pageCount();
        EXPECT_TRUE(succeeded(job.close()));
        QStringList texts;
        for (int p = 1; p <= pages; ++p)
            texts << test::pdfText(job.outputFile(), p);
        return texts;
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<ViewRegistry> s_registry;
    static inline std::unique_ptr<Transaction> s_transaction;

  private:
    QLocale m_locale;
};

// --- every text in its box -----------------------------------------------------------------

// The objects of a view and of its nested reports whose widest text on the view's rows is wider
// than their box, as "view.object".
QStringList widerThanTheirBox(const DataView &view, int pageCount) {
    FontTable fonts;
    TextMeasurer measure(fonts);
    QStringList wider;
    const CompiledView &cv = *view.view();
    const UnitScale scale(cv.definition.units);
    QList<const CompiledBand *> bands = {&cv.header, &cv.detail, &cv.footer, &cv.summary};
    for (const CompiledGroup &group : cv.groups)
        bands << &group.header << &group.trailer;
    for (const CompiledBand *band : bands) {
        for (const CompiledObject &object : band->objects) {
            const ViewObject &def = *object.def;
            if (def.type == ViewObject::Type::Report) {
                wider << widerThanTheirBox(*view.nestedReport(object), pageCount);
                continue;
            }
            if (def.wrap ||
                (def.type != ViewObject::Type::Column && def.type != ViewObject::Type::Compute &&
                 def.type != ViewObject::Type::Text))
                continue;
            const int box = scale.rect(def.x, def.y, def.width, def.height).width();
            const std::uint16_t font = fonts.id(def.font);
            for (long row = view.rowCount() > 0 ? 1 : 0; row <= view.rowCount(); ++row) {
                const QString shown = view.displayText(row, object, pageCount, pageCount);
                if (measure.width(font, shown.trimmed()) > box) {
                    wider << cv.name() + u'.' + def.name;
                    break;
                }
            }
        }
    }
    return wider;
}

// Views on the demo database's longest values: the type "RESPONSÁVEL POR BENS PATRIMONIAIS"
// (5), every unit and its holders, the unit with the longest name (PRPGP) in the grouped-units
// heading, the rebuilt process numbers. A free text (a name, a description) may be wider than
// its object and is cut; dates, numbers and codes must fit.
struct ListCase {
    const char *view;
    QList<Value> arguments;
    const char *freeText;  // the object that may be cut, or null
    bool cut;              // the case holds a value of freeText wider than its object
};

const QList<ListCase> &listCases() {
    static const QList<ListCase> cases = {
        {"d_con_inativos", {}, nullptr, false},
        {"d_con_historico_responsab",
         {Value::integer(demo::kHistoryType), text(demo::kHistoryUnit), text("T")},
         nullptr,
         false},
        {"d_con_responsabilidades",
         {Value::integer(demo::kAtDateType), text(demo::kAtDateUnit),
          Value::dateTime(demo::kReferenceDate), text("T")},
         nullptr,
         false},
        {"d_con_tipo_responsab",
         {Value::integer(5), date(1900, 1, 1), date(2100, 12, 31), text("T")},
         "tipo_responsabilidade_dsc_respons",
         true},
        {"d_con_tipo_responsab_1",
         {Value::integer(5), date(1900, 1, 1), text("S")},
         "tipo_responsabilidade_dsc_respons",
         true},
        {"d_con_responsab_agrupada",
         {text("000000000000"), text("999999999999"), text("00000000")},
         "vw_servd_nom_resum_servidor",
         false},
        {"d_con_responsab_agrupada",
         {text("040000000000"), text("040099999999"), text("80040000")},
         nullptr,
         false},
        {"d_con_responsabilidade_responsave", {text(demo::kHolderWithHistory)}, nullptr, false},
        {"d_con_responsabilidade_responsave", {text(demo::kCurrentHolderQavi2015)}, nullptr, false},
        {"d_con_responsavel_responsab", {}, nullptr, false},
        {"d_con_anos_irpf", {text(demo::kHolderWithHistory)}, nullptr, false},
        {"d_con_individual", {text(demo::kTwoPositions)}, nullptr, false},
    };
    return cases;
}

TEST_F(PrintedLists, EveryTextStaysInItsBoxAndClearOfItsNeighbours) {
    for (const ListCase &c : listCases()) {
        SCOPED_TRACE(c.view);
        auto dw = retrieve(QString::fromLatin1(c.view), c.arguments);
        const QStringList faults = overruns(layoutReport(*dw, LayoutContext()));
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts overrun, the first ones:\n"
                                      << str(faults.mid(0, 5).join(u'\n'));
    }
}

TEST_F(PrintedLists, OnlyFreeTextsAreCutToTheirObject) {
    for (const ListCase &c : listCases()) {
        SCOPED_TRACE(c.view);
        auto dw = retrieve(QString::fromLatin1(c.view), c.arguments);
        const int pages = static_cast<int>(layoutReport(*dw, LayoutContext()).pages.size());
        const QStringList wider = widerThanTheirBox(*dw, pages);
        const QString freeText =
            c.freeText ? QString::fromLatin1(c.view) + u'.' + QLatin1String(c.freeText) : QString();
        for (const QString &object : wider)
            EXPECT_EQ(str(object), str(freeText)) << "is cut";
        if (c.cut) {
            EXPECT_TRUE(wider.contains(freeText)) << "the case holds no value wider than its box";
        }
    }
}

// What a view prints of its own is never cut: its texts fit their objects.
TEST_F(PrintedLists, EveryConstantTextFitsItsObject) {
    FontTable fonts;
    TextMeasurer measure(fonts);
    for (const QString &name : s_registry->names()) {
        if (name.startsWith(QLatin1String("d_con_indiv")))
            continue;  // the registration forms have their own test
        const CompiledView &view = *s_registry->find(name);
        const UnitScale scale(view.definition.units);
        QList<const CompiledBand *> bands = {&view.header, &view.detail, &view.footer,
                                             &view.summary};
        for (const CompiledGroup &group : view.groups)
            bands << &group.header << &group.trailer;
        for (const CompiledBand *band : bands) {
            for (const CompiledObject &object : band->objects) {
                const ViewObject &def = *object.def;
                if (def.type != ViewObject::Type::Text || def.wrap)
                    continue;
                SCOPED_TRACE(str(name + u'.' + def.name + u' ' + def.text));
                EXPECT_LE(measure.width(fonts.id(def.font), def.text.trimmed()),
                          scale.rect(def.x, def.y, def.width, def.height).width());
            }
        }
    }
}

// --- the period of the type views ----------------------------------------------------------

TEST_F(PrintedLists, TypeViewsPrintThePeriodInDayMonthAndYear) {
    struct Case {
        const char *view;
        QList<Value> arguments;
        const char *periodLine;  // a pattern of the printed line
    };
    // The dates given as date-times, as the screen gives them, and as texts, as a command line
    // gives them.
    const char *closed = R"(nomeados à partir de\s+01/01/2018\s+e exonerados até\s+01/01/2020)";
    const char *inForce = R"(nomeados à partir de\s+01/01/2018\s+e não exonerados)";
    const Case cases[] = {
        {"d_con_tipo_responsab",
         {Value::integer(demo::kPeriodType), date(2018, 1, 1), date(2020, 1, 1), text("T")},
         closed},
        {"d_con_tipo_responsab",
         {Value::integer(demo::kPeriodType), text("2018-01-01"), text("2020-01-01 00:00:00"),
          text("T")},
         closed},
        {"d_con_tipo_responsab_1",
         {Value::integer(demo::kPeriodType), date(2018, 1, 1), text("T")},
         inForce},
        {"d_con_tipo_responsab_1",
         {Value::integer(demo::kPeriodType), text("2018-01-01"), text("T")},
         inForce},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(str(QString::fromLatin1(c.view) + u' ' + c.arguments.at(1).toText()));
        auto dw = retrieve(QString::fromLatin1(c.view), c.arguments);
        EXPECT_EQ(str(dw->displayText(0, QStringLiteral("compute_data_ini"))), "01/01/2018");
        EXPECT_EQ(str(overruns(layoutReport(*dw, LayoutContext())).join(u'\n')), "");
        if (!test::havePdfToText())
            GTEST_SKIP() << "pdftotext is not installed";
        const QStringList pages = printedPages(*dw);
        ASSERT_FALSE(pages.isEmpty());
        const QRegularExpression line(QString::fromUtf8(c.periodLine));
        EXPECT_TRUE(line.match(pages[0]).hasMatch()) << str(pages[0].left(800));
    }
}

// --- the grouped units over three pages ----------------------------------------------------

// Three units by hand: the first over pages 1 and 2, the second from the middle of page 2, the
// third from the top of page 3. A body of 13292 holds a unit line (555) and 24 rows (529).
class GroupedUnitsPages : public PrintedLists {
  protected:
    struct Unit {
        const char *code;
        const char *label;  // what the unit lookup shows
        int rows;
    };
    static constexpr Unit kUnits[] = {
        {"030100000000", "030100000000 - DEG - DEPARTAMENTO DE ENSINO DE GRADUAÇÃO", 30},
        {"030101000000", "030101000000 - DIGRAD - DIVISÃO DE GRADUAÇÃO", 18},
        {"800301000100", "800301000100 - LABGRAD - LABORATÓRIO DE GRADUAÇÃO", 5},
    };
    static constexpr int kLeft = 1500;
    static constexpr int kBodyTop = 1500 + 4153;

    void SetUp() override {
        PrintedLists::SetUp();
        m_view = std::make_unique<DataView>(*s_registry);
        m_view->setDataObject(QStringLiteral("d_con_responsab_agrupada"));
        m_view->setToday(QDate(2024, 3, 9));
        DataView &units = *m_view->getChild(QStringLiteral("cod_org"));
        DataView &chosen =
            *m_view->nestedReport(*m_view->view()->object(QStringLiteral("r_unidade")));
        const long heading = chosen.insertRow(0);
        chosen.setItem(heading, QStringLiteral("c_sig_nom_org"), text(kUnits[0].label));
        for (const Unit &unit : kUnits) {
            const long lookup = units.insertRow(0);
            units.setItem(lookup, QStringLiteral("cod_org"), text(unit.code));
            units.setItem(lookup, QStringLiteral("c_sig_nom_org"), text(unit.label));
            for (int r = 1; r <= unit.rows; ++r) {
                const long row = m_view->insertRow(0);
                m_view->setItem(row, QStringLiteral("cod_org"), text(unit.code));
                m_view->setItem(row, QStringLiteral("vw_servd_nom_resum_servidor"),
                                Value::string(holder(unit, r)));
                m_view->setItem(row, QStringLiteral("responsabilidade_tipo_perfil"), text("T"));
                m_view->setItem(row, QStringLiteral("responsabilidade_dat_nomea"),
                                date(2020, 1, 1));
            }
        }
    }

    static QString holder(const Unit &unit, int row) {
        return QStringLiteral("%1 SERVIDOR %2")
            .arg(QString::fromLatin1(unit.code).right(4))
            .arg(row, 2, 10, QLatin1Char('0'));
    }

    std::unique_ptr<DataView> m_view;
};

TEST_F(GroupedUnitsPages, HeadingWithTheChosenUnitAndThePageCounterOnEveryPage) {
    const PageModel model = layoutReport(*m_view, LayoutContext());
    ASSERT_EQ(model.pages.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        QStringList texts, chosenUnit;
        for (const PageItem &item : model.pages[p].items) {
            texts << item.text;
            if (item.x == kLeft + 9419)  // the nested report of the chosen unit
                chosenUnit << item.text;
        }
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(texts.count(QStringLiteral("Consulta das Responsabilidades Agrupadas")), 1);
        EXPECT_EQ(str(chosenUnit.join(u'|')), kUnits[0].label);
        EXPECT_EQ(texts.count(QStringLiteral("Página %1 de 3").arg(p + 1)), 1);
    }
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = printedPages(*m_view);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const QString &page = pages[p];
        const qsizetype title = page.indexOf(QStringLiteral("Consulta das Responsabilidades"));
        const qsizetype chosen = page.indexOf(QString::fromUtf8(kUnits[0].label));
        const qsizetype headings = page.indexOf(QStringLiteral("Matrícula"));
        EXPECT_TRUE(title >= 0 && title < chosen && chosen < headings) << str(page.left(600));
        EXPECT_TRUE(page.contains(QStringLiteral("Página %1 de 3").arg(p + 1)));
    }
}

TEST_F(GroupedUnitsPages, EachUnitLineStandsRightAboveItsRows) {
    const PageModel model = layoutReport(*m_view, LayoutContext());
    ASSERT_EQ(model.pages.size(), 3u);
    // The unit lines (x 79) and the holders (x 13440) in print order.
    QStringList printed;
    QList<int> unitPages, unitTops, firstRowTops;
    bool afterUnitLine = false;
    for (int p = 0; p < 3; ++p) {
        for (const PageItem &item : model.pages[p].items) {
            if (item.kind != PageItem::Kind::Text || item.y < kBodyTop)
                continue;
            if (item.x == kLeft + 79) {
                printed << item.text;
                unitPages << p + 1;
                unitTops << item.y;
                afterUnitLine = true;
            } else if (item.x == kLeft + 13440) {
                if (afterUnitLine)
                    firstRowTops << item.y;
                printed << item.text;
                afterUnitLine = false;
            }
        }
    }
    QStringList expected;
    for (const Unit &unit : kUnits) {
        expected << QString::fromUtf8(unit.label);
        for (int r = 1; r <= unit.rows; ++r)
            expected << holder(unit, r);
    }
    EXPECT_EQ(str(printed.join(u'\n')), str(expected.join(u'\n')));
    // The second unit starts in the middle of page 2, the third at the top of page 3; each
    // line is followed by its first row (unit object at 106 of 555, holder at 79).
    EXPECT_EQ(unitPages, QList<int>({1, 2, 3}));
    EXPECT_EQ(unitTops.at(2), kBodyTop + 106);
    ASSERT_EQ(firstRowTops.size(), 3);
    for (int u = 0; u < 3; ++u)
        EXPECT_EQ(firstRowTops[u] - unitTops[u], 555 - 106 + 79) << "unit " << u + 1;
}

}  // namespace
}  // namespace fv
