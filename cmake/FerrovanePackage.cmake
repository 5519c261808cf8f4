# The Debian package, from the package build (neither tests nor benchmarks): cmake --preset
# package && cmake --build --preset package && (cd build/package && cpack -G DEB) gives
# build/package/ferrovane_<version>_<arch>.deb, installed with apt-get install ./ferrovane_*.deb.
# The libraries' packages come from dpkg-shlibdeps; the Qt SQL drivers and the fonts the reports
# are measured with are loaded at run time, so they are named here: SQLite (the demo database)
# is needed, PostgreSQL and ODBC (SQL Server) recommended, the ODBC drivers suggested.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ferrovane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The maintainer named in the package and its changelog: an office building its own package sets
# its own (cmake --preset package -DFERROVANE_PACKAGE_MAINTAINER="Name <address>").
set(FERROVANE_PACKAGE_MAINTAINER "The Ferrovane developers <ferrovane@example.org>"
    CACHE STRING "The Debian package's maintainer, as Name <address>")
set(CPACK_PACKAGE_CONTACT "${FERROVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "audit office's queries of responsibility holders, lists and forms")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ferrovane is the read-only query side of a state university's audit-office
system: eight query screens that list who holds which responsibility in which
unit, print those lists as A4 landscape reports and print a registration form
per servant with the IRPF statement marked. It reads SQLite, PostgreSQL or SQL
Server (ODBC) databases; the package holds the desktop application, the
headless ferrovane-cli and the SQL scripts.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libqt6sql6-psql, libqt6sql6-odbc, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "tdsodbc, odbc-postgresql, cups")
include(CPack)
