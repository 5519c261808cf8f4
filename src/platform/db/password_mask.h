#pragma once

#include <QString>

namespace fv {

// The text with the value of every password keyword masked as "********": PWD= and password=
// (any case, blanks around '=' allowed), the value plain (up to ';' or a blank), braced as in
// ODBC connection strings or quoted as in libpq's. The rest of the text is left as it is, so a
// message keeps its words whatever the password.
QString maskPasswordValues(const QString &text);

}  // namespace fv
