# fv_add_test(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest executable whose tests CTest discovers one by one. Tests run under Qt's
# offscreen platform; FERROVANE_SOURCE_DIR points at the repository for fixtures.
function(fv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    FERROVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    FERROVANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
