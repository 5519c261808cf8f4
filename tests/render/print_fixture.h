#pragma once

#include "platform/dataview/render/print_job.h"

#include "layout/view_fixture.h"

#include <gtest/gtest.h>

#include <QLatin1Char>
#include <QTemporaryDir>

#include <memory>

namespace fv::test {

// The grouped fixture with 40 rows: group A (rows 1-20) and B (21-40), each with the one
// sub-group X; and the form fixture with two rows, one page each. PDFs go to a folder of the
// test's own.
class PrintFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_registry = fixtureRegistry({QStringLiteral("grouped.json"), QStringLiteral("form.json")});
        m_list = std::make_unique<DataView>(*m_registry);
        m_list->setDataObject(QStringLiteral("t_grouped"));
        for (int r = 1; r <= 40; ++r) {
            const long row = m_list->insertRow(0);
            m_list->setItem(row, QStringLiteral("grp"), Value::string(r <= 20 ? "A" : "B"));
            m_list->setItem(row, QStringLiteral("sub"), Value::string("X"));
            m_list->setItem(
                row, QStringLiteral("nome"),
                Value::string(QStringLiteral("Servidor %1").arg(r, 2, 10, QLatin1Char('0'))));
            m_list->setItem(row, QStringLiteral("num"), Value::integer(r));
        }
        m_form = std::make_unique<DataView>(*m_registry);
        m_form->setDataObject(QStringLiteral("t_form"));
        for (const char *name : {"Ana Souza", "Bruno Lima"}) {
            const long row = m_form->insertRow(0);
            m_form->setItem(row, QStringLiteral("nome"), Value::string(QString::fromUtf8(name)));
        }
    }

    PrintTarget pdfTarget() const { return PrintTarget::pdfFolder(m_folder.path()); }

    QTemporaryDir m_folder;
    std::unique_ptr<ViewRegistry> m_registry;
    std::unique_ptr<DataView> m_list, m_form;
};

}  // namespace fv::test
