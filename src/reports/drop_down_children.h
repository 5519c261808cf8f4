#pragma once

#include "platform/host/u_dwi.h"

#include <QList>
#include <QString>

#include <vector>

namespace fv {

class Transaction;

// A child data view variable of a screen and the column of the form whose drop-down it binds.
struct ChildColumn {
    QString variable;  // idwc_cod_cargo, ...
    QString column;    // vw_servd_cod_cargo, ...
};

// The drop-down children that a screen fills itself before retrieving a registration form, so
// that the form's own retrieval keeps them (a child that holds rows is not fetched again):
//
// - prepare: GetChild on the form's control, SetTransObject(sqlca), InsertRow(0); a column
//   without a drop-down leaves its variable unbound, and it takes no further part;
// - fill: each prepared child retrieved with the registration number, then an empty row before
//   the first one (the only row when the lookup came back empty, or failed: the host is told
//   of a failure by the retrieval itself).
//
// The variables keep what the last prepare bound them to.
class DropDownChildren {
  public:
    explicit DropDownChildren(const QList<ChildColumn> &columns);

    void prepare(u_dwi &form, Transaction &sqlca);
    // False when a child's retrieval failed.
    bool fill(const QString &as_num_matr_servidor);

    // A child variable by name; nullptr when there is none of that name.
    const DataWindowChild *child(const QString &variable) const;

  private:
    QList<ChildColumn> m_columns;
    std::vector<DataWindowChild> m_children;  // in the order of m_columns
    std::vector<DataWindowChild *> m_prepared;
};

}  // namespace fv
