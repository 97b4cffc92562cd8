# zt_add_qtest(<name> SOURCES <files...> [LIBS <targets...>])
#
# Builds one Qt Test executable and registers it with CTest under the name of the
# folder it lives in and its own name (for example "model/tst_rangelist").
# Tests run without a display and never touch the real home folder.
function(zt_add_qtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test zttestsupport ${ARG_LIBS})
    file(RELATIVE_PATH area ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME ${area}/${name} COMMAND ${name})
    set(test_home ${CMAKE_CURRENT_BINARY_DIR}/home-${name})
    set_tests_properties(${area}/${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QT_MEDIA_BACKEND=ffmpeg;HOME=${test_home};XDG_CONFIG_HOME=${test_home}/.config;XDG_DATA_HOME=${test_home}/.local/share;XDG_CACHE_HOME=${test_home}/.cache;XDG_RUNTIME_DIR=${test_home}/run"
        TIMEOUT 300)
endfunction()

# zt_add_locale_run(<name>)
#
# Registers a test made by zt_add_qtest a second time, as "<area>/<name>_de", under a
# decimal-comma locale (tests/support/testlocale.h), so that numbers read from or written
# to files are shown not to depend on the process locale.
function(zt_add_locale_run name)
    file(RELATIVE_PATH area ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    get_test_property(${area}/${name} ENVIRONMENT environment)
    add_test(NAME ${area}/${name}_de COMMAND ${name})
    set_tests_properties(${area}/${name}_de PROPERTIES
        ENVIRONMENT "${environment};ZT_TEST_LOCALE=de_DE;LC_ALL=de_DE.UTF-8" TIMEOUT 300)
endfunction()
