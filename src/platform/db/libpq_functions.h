#pragma once

#include <libpq-fe.h>

namespace fv {

// The libpq functions that reading PostgreSQL rows calls, taken at run time from the libpq that
// Qt's PostgreSQL driver has loaded. A program that never connects to PostgreSQL thus does not
// load libpq and the libraries it needs (TLS, Kerberos, LDAP) at start, and the process holds
// one libpq, the driver's.
struct LibpqFunctions {
    decltype(&::PQcancel) PQcancel = nullptr;
    decltype(&::PQclear) PQclear = nullptr;
    decltype(&::PQerrorMessage) PQerrorMessage = nullptr;
    decltype(&::PQfname) PQfname = nullptr;
    decltype(&::PQfreeCancel) PQfreeCancel = nullptr;
    decltype(&::PQftype) PQftype = nullptr;
    decltype(&::PQgetCancel) PQgetCancel = nullptr;
    decltype(&::PQgetResult) PQgetResult = nullptr;
    decltype(&::PQgetisnull) PQgetisnull = nullptr;
    decltype(&::PQgetlength) PQgetlength = nullptr;
    decltype(&::PQgetvalue) PQgetvalue = nullptr;
    decltype(&::PQnfields) PQnfields = nullptr;
    decltype(&::PQresultErrorMessage) PQresultErrorMessage = nullptr;
    decltype(&::PQresultStatus) PQresultStatus = nullptr;
    decltype(&::PQsendQueryParams) PQsendQueryParams = nullptr;
    decltype(&::PQsetSingleRowMode) PQsetSingleRowMode = nullptr;
};

// The functions of the libpq loaded in this process; nullptr while none is loaded (no
// PostgreSQL connection was opened yet) or when it lacks one of them.
const LibpqFunctions *loadedLibpq();

}  // namespace fv
