# Installs the build into PREFIX and checks what an installation holds: the programs, the
# desktop entry (valid, pointing at the program and the icon), the icon in SVG and PNG sizes,
# the manual pages (gzipped) with the version, the SQL scripts and the documentation with the
# changelog.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(missing)
foreach(file
    bin/ferrovane
    bin/ferrovane-cli
    share/applications/ferrovane.desktop
    share/icons/hicolor/scalable/apps/ferrovane.svg
    share/icons/hicolor/16x16/apps/ferrovane.png
    share/icons/hicolor/48x48/apps/ferrovane.png
    share/icons/hicolor/256x256/apps/ferrovane.png
    share/man/man1/ferrovane.1.gz
    share/man/man1/ferrovane-cli.1.gz
    share/man/man1/ferrovane-web.1.gz
    share/man/man5/ferrovane.conf.5.gz
    share/ferrovane/sql/sqlite/tables.sql
    share/ferrovane/sql/postgresql/tables.sql
    share/ferrovane/sql/sqlserver/reference.sql
    share/doc/ferrovane/README.md
    share/doc/ferrovane/copyright
    share/doc/ferrovane/changelog.gz
    share/doc/ferrovane/examples/ferrovane-report.service
    share/doc/ferrovane/examples/ferrovane-report.timer
    share/doc/ferrovane/examples/web.conf
    share/doc/ferrovane/examples/ferrovane-web
    lib/systemd/system/ferrovane-web.service)
  if(NOT EXISTS ${PREFIX}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()

file(READ ${PREFIX}/share/applications/ferrovane.desktop entry)
foreach(line "Exec=ferrovane" "Icon=ferrovane" "Categories=Office;")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/ferrovane.desktop
    RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${report}")
  endif()
endif()

file(READ ${PREFIX}/share/icons/hicolor/48x48/apps/ferrovane.png header LIMIT 24 HEX)
# PNG signature, then the IHDR width and height: 48 (0x30) each.
if(NOT header STREQUAL "89504e470d0a1a0a0000000d494844520000003000000030")
  message(FATAL_ERROR "the 48x48 icon is not a 48x48 PNG: ${header}")
endif()

find_program(GZIP gzip REQUIRED)
foreach(page ferrovane.1 ferrovane-cli.1 ferrovane-web.1 ferrovane.conf.5)
  string(REGEX REPLACE ".*\\." "" section ${page})
  string(REGEX REPLACE "\\.[0-9]$" "" name ${page})
  execute_process(COMMAND ${GZIP} -dc ${PREFIX}/share/man/man${section}/${page}.gz
    OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  string(TOUPPER "${name}" heading)
  foreach(part ".TH ${heading} ${section} " " ${VERSION}\"" ".SH ARQUIVOS" ".SH VEJA TAMBÉM")
    string(FIND "${text}" "${part}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${page} lacks ${part}")
    endif()
  endforeach()
  set(page_${name} "${text}")
endforeach()

# The pages are written by hand: every option the installed ferrovane-cli and ferrovane-web tell
# of is in their pages.
foreach(program ferrovane-cli ferrovane-web)
  execute_process(COMMAND ${PREFIX}/bin/${program} --help
    OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "--[a-z][a-z-]*" options "${help}")
  list(REMOVE_DUPLICATES options)
  list(REMOVE_ITEM options --help-all)
  foreach(option ${options})
    string(REPLACE "-" "\\-" roff "${option}")
    string(FIND "${page_${program}}" "${roff}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${program}.1 lacks ${option}, which --help tells of")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND ${GZIP} -dc ${PREFIX}/share/doc/ferrovane/changelog.gz
  OUTPUT_VARIABLE changelog COMMAND_ERROR_IS_FATAL ANY)
if(NOT changelog MATCHES "^ferrovane \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog does not start with version ${VERSION}: ${changelog}")
endif()
