# GoogleTest programs of the export library, native and Windows alike.
#
#   qtx_add_gtest(<target> [PRE_TEST] [TIMEOUT <seconds>] [NAME <test>] [ARGS <args...>]
#                 [LOCALE <locale>] [ENV <VAR=value...>])
#
# Native builds register every case as its own CTest test (a crashing case costs only
# itself; PRE_TEST lists the cases when CTest runs rather than after the build). Windows
# builds run the whole program once under Wine through cmake/wine-run.sh, in the build's
# own prefix (<build>/wineprefix), with GoogleTest's
# XML results in <build>/test-results/<test>.xml; one Wine process per program keeps
# the run short. NAME and ARGS register the same program once more (a filter, another
# locale); LOCALE is LC_ALL under Wine, whose ANSI code page follows it.
include_guard(GLOBAL)
include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
    if(NOT TARGET GTest::gtest)
        # GoogleTest from Debian's sources, built with the cross compiler.
        set(QTX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
        add_subdirectory(${QTX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
    set(QTX_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
    set(QTX_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    set(QTX_TEST_RESULTS ${CMAKE_BINARY_DIR}/test-results)
    file(MAKE_DIRECTORY ${QTX_TEST_RESULTS})
    # Wine reaches files with Chinese names under a Chinese locale only when it finds
    # that locale's data; the host's C.utf8 data serves under the Chinese name.
    set(QTX_LOCPATH ${CMAKE_BINARY_DIR}/locales)
    file(MAKE_DIRECTORY ${QTX_LOCPATH})
    if(EXISTS /usr/lib/locale/C.utf8 AND NOT EXISTS ${QTX_LOCPATH}/zh_CN.UTF-8)
        file(CREATE_LINK /usr/lib/locale/C.utf8 ${QTX_LOCPATH}/zh_CN.UTF-8 SYMBOLIC)
    endif()
    set_property(GLOBAL PROPERTY QTX_WINE_TESTS "")
else()
    if(NOT TARGET GTest::gtest)
        find_package(GTest REQUIRED)
    endif()
endif()

function(qtx_add_gtest target)
    cmake_parse_arguments(T "PRE_TEST" "TIMEOUT;NAME;LOCALE" "ARGS;ENV" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(NOT T_NAME)
        set(T_NAME ${target})
    endif()
    if(NOT CMAKE_CROSSCOMPILING)
        if(T_NAME STREQUAL target AND T_PRE_TEST)
            gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
        elseif(T_NAME STREQUAL target)
            gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT})
        endif()
        return()
    endif()
    set(locpath "")
    if(NOT T_LOCALE)
        set(T_LOCALE C.UTF-8)
    elseif(T_LOCALE STREQUAL "zh_CN.UTF-8")
        set(locpath "LOCPATH=${QTX_LOCPATH};")
    endif()
    set_property(GLOBAL APPEND PROPERTY QTX_WINE_TESTS ${T_NAME})
    add_test(NAME ${T_NAME}
             COMMAND ${QTX_WINE_RUN} $<TARGET_FILE:${target}> ${T_ARGS}
                     --gtest_output=xml:Z:${QTX_TEST_RESULTS}/${T_NAME}.xml)
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "WINEPREFIX=${QTX_WINEPREFIX};LANG=${T_LOCALE};LC_ALL=${T_LOCALE};${locpath}${T_ENV}"
        TIMEOUT 1800)
endfunction()

# The list of Wine test runs, for the test script that sums their XML results.
function(qtx_write_wine_test_list)
    if(CMAKE_CROSSCOMPILING)
        get_property(tests GLOBAL PROPERTY QTX_WINE_TESTS)
        list(JOIN tests "\n" text)
        file(WRITE ${CMAKE_BINARY_DIR}/wine-tests.txt "${text}\n")
    endif()
endfunction()
