/*
 * Fills a table of function pointers from the libpq already in the process, once, and hands out a
 * pointer to it. A caller gets either the complete table or nullptr, so one null check covers all
 * the functions.
 */
#include "platform/db/libpq_functions.h"

#include <dlfcn.h>

#include <optional>
#include <type_traits>

namespace fv {
namespace {

std::optional<LibpqFunctions> resolve() {
    // Kept open for the process's life, so the functions outlive the driver's plugin.
    void *library = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD finds a library that is already loaded and never loads one, so null means that
    // libpq is absent.
    if (!library)
        return std::nullopt;
    LibpqFunctions pq;
    bool complete = true;
    const auto take = [&](auto &function, const char *name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        // One missing symbol rejects the whole table.
        complete = complete && function;
    };
    take(pq.PQcancel, "PQcancel");
    take(pq.PQclear, "PQclear");
    take(pq.PQerrorMessage, "PQerrorMessage");
    take(pq.PQfname, "PQfname");
    take(pq.PQfreeCancel, "PQfreeCancel");
    take(pq.PQftype, "PQftype");
    take(pq.PQgetCancel, "PQgetCancel");
    take(pq.PQgetResult, "PQgetResult");
    take(pq.PQgetisnull, "PQgetisnull");
    take(pq.PQgetlength, "PQgetlength");
    take(pq.PQgetvalue, "PQgetvalue");
    take(pq.PQnfields, "PQnfields");
    take(pq.PQresultErrorMessage, "PQresultErrorMessage");
    take(pq.PQresultStatus, "PQresultStatus");
    take(pq.PQsendQueryParams, "PQsendQueryParams");
    take(pq.PQsetSingleRowMode, "PQsetSingleRowMode");
    if (!complete)
        return std::nullopt;
    return pq;
}

}  // namespace

// The first result is kept for good, an empty one too, so the first call has to come after libpq
// is loaded.
const LibpqFunctions *loadedLibpq() {
    // Resolved at the first PostgreSQL connection's first retrieval, which has loaded libpq.
    static const std::optional<LibpqFunctions> functions = resolve();
    return functions ? &*functions : nullptr;
}

}  // namespace fv
