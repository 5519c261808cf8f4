/*
 * Holds one child per listed column and passes through two steps that depend on each other:
 * prepare binds the children to the form and notes which ones were bound, and fill then loads just
 * those.
 */
#include "reports/drop_down_children.h"

namespace fv {

DropDownChildren::DropDownChildren(const QList<ChildColumn> &columns) : m_columns(columns) {
    // The vector grows only here, so the pointers that prepare takes into it are not moved by a
    // later insertion.
    for (const ChildColumn &column : m_columns)
        m_children.emplace_back(column.variable);
}

void DropDownChildren::prepare(u_dwi &form, Transaction &sqlca) {
    m_prepared.clear();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        DataWindowChild &child = m_children.at(static_cast<std::size_t>(i));
        if (form.GetChild(m_columns.at(i).column, child) != 1)
            continue;
        child.SetTransObject(sqlca);
        child.InsertRow(0);
        m_prepared.push_back(&child);
    }
}

bool DropDownChildren::fill(const QString &as_num_matr_servidor) {
    bool read = true;
    for (DataWindowChild *child : m_prepared) {
        // Retrieve stands before read in the condition, so an earlier failure does not keep the
        // later children from being retrieved.
        read = child->Retrieve(as_num_matr_servidor) >= 0 && read;
        child->InsertRow(child->RowCount() > 0 ? 1 : 0);
    }
    return read;
}

const DataWindowChild *DropDownChildren::child(const QString &variable) const {
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).variable == variable)
            return &m_children.at(static_cast<std::size_t>(i));
    }
    return nullptr;
}

}  // namespace fv
