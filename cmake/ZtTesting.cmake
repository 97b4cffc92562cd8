# zt_folder_target(<folder> <variable>)
#
# Sets the variable to the library target of a lib/ folder (lib/CMakeLists.txt
# keeps the table), or to nothing when the folder has none.
function(zt_folder_target folder variable)
    get_property(table GLOBAL PROPERTY ZT_FOLDER_TARGETS)
    list(FIND table ${folder} index)
    set(target "")
    if(index GREATER_EQUAL 0)
        math(EXPR index "${index} + 1")
        list(GET table ${index} target)
    endif()
    set(${variable} ${target} PARENT_SCOPE)
endfunction()

# zt_add_qtest(<name> SOURCES <files...> [LIBS <targets...>] [LOCALE_RUN])
#
# Builds one Qt Test executable and registers it with CTest under the name of the
# folder it lives in and its own name (for example "base/tst_rangelist"). The test
# links the library layer of its folder (ZT_TEST_LAYER_LIB, set by the folder) and
# the LIBS given. LOCALE_RUN registers a second run "<name>_de" under a
# decimal-comma locale (see tests/support/testlocale.h), for code that reads or
# writes numbers. Tests run without a display and never touch the real home folder.
function(zt_add_qtest name)
    cmake_parse_arguments(ARG "LOCALE_RUN" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test zttestsupport ${ZT_TEST_LAYER_LIB} ${ARG_LIBS})
    file(RELATIVE_PATH area ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    set(test_home ${CMAKE_CURRENT_BINARY_DIR}/home-${name})
    set(environment
        "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QT_MEDIA_BACKEND=ffmpeg;HOME=${test_home};XDG_CONFIG_HOME=${test_home}/.config;XDG_DATA_HOME=${test_home}/.local/share;XDG_CACHE_HOME=${test_home}/.cache;XDG_RUNTIME_DIR=${test_home}/run")
    add_test(NAME ${area}/${name} COMMAND ${name})
    set_tests_properties(${area}/${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
    if(ARG_LOCALE_RUN)
        add_test(NAME ${area}/${name}_de COMMAND ${name})
        set_tests_properties(${area}/${name}_de PROPERTIES
            ENVIRONMENT "${environment};ZT_TEST_LOCALE=de_DE;LC_ALL=de_DE.UTF-8" TIMEOUT 300)
    endif()
endfunction()
