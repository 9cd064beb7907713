# The six plug-in files. Each is one MODULE target built into <build>/dist,
# carrying the kernels, the engine (or its Maya 2008 build), the library
# entry (DllMain starting the host-window watch), a version resource in
# Japanese (1041, code page 932), its host-window names and its adapter.
#
# add_deliverable(<target>
#     OUTPUT_NAME <file name without suffix>   e.g. "Quorvex Video Out"
#     SUFFIX <suffix>                          e.g. .dll .mll .fbp .bmi
#     ENGINE engine|engine_maya2008
#     DEF <exports .def>                       exactly the file's exports
#     DESCRIPTION <file description>
#     [COMPANY <name>] [FILE_VERSION <x.yy.zzz>] [PRODUCT_VERSION <x.yy>]
#     HOST_NAMES <name>...                     kHostWindowNames, in order
#     [SOURCES <adapter sources>...]
#     [RC <further resource scripts>...]
#     [HOST_LIBRARIES <targets>...]            host SDK libraries it imports
#     [HOST_IMPORTS <.def files>...]           host DLLs it imports, by their own
#                                              names: one .def per DLL, with a
#                                              LIBRARY line and entries in
#                                              dlltool's rename form
#                                              `plain_name == DecoratedName`
#     [HOST_MODULES <targets>...]              the testbed's builds of those DLLs
#     [DEFINITIONS <compile definitions>...])
#
# An adapter plugs in by adding its sources, resource scripts, host libraries
# and the names its .def exports to its own adapters/<host>/CMakeLists.txt
# call. Nothing but the .def is exported (an empty EXPORTS list exports
# nothing). The tests of tests/watch load every file listed here; a file's
# HOST_LIBRARIES and HOST_MODULES are put beside the test so that it loads.

set(DELIVERABLE_DIR ${CMAKE_BINARY_DIR}/dist)
set(DELIVERABLE_VERSION_RC_IN ${CMAKE_CURRENT_LIST_DIR}/version.rc.in)

# "4.52.001" -> "4,52,1,0"
function(deliverable_version_words out text)
    string(REPLACE "." ";" parts "${text}")
    set(words)
    foreach(part IN LISTS parts)
        math(EXPR value "${part}")
        list(APPEND words ${value})
    endforeach()
    list(LENGTH words count)
    while(count LESS 4)
        list(APPEND words 0)
        math(EXPR count "${count} + 1")
    endwhile()
    string(REPLACE ";" "," words "${words}")
    set(${out} "${words}" PARENT_SCOPE)
endfunction()

# Import libraries made with dlltool from the .def files, linked into target.
function(deliverable_host_imports target folder)
    set(libraries)
    foreach(def IN LISTS ARGN)
        get_filename_component(def ${def} ABSOLUTE)
        get_filename_component(stem ${def} NAME_WE)
        set(library ${folder}/lib${stem}_imports.a)
        add_custom_command(OUTPUT ${library}
            COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --output-lib ${library}
            DEPENDS ${def}
            COMMENT "dlltool ${stem}.def"
            VERBATIM)
        list(APPEND libraries ${library})
    endforeach()
    if(libraries)
        add_custom_target(${target}_host_imports DEPENDS ${libraries})
        add_dependencies(${target} ${target}_host_imports)
        target_link_libraries(${target} PRIVATE ${libraries})
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${libraries})
    endif()
endfunction()

function(add_deliverable target)
    cmake_parse_arguments(D ""
        "OUTPUT_NAME;SUFFIX;ENGINE;DEF;DESCRIPTION;COMPANY;FILE_VERSION;PRODUCT_VERSION"
        "HOST_NAMES;SOURCES;RC;HOST_LIBRARIES;HOST_IMPORTS;HOST_MODULES;DEFINITIONS" ${ARGN})
    foreach(required OUTPUT_NAME SUFFIX ENGINE DEF DESCRIPTION HOST_NAMES)
        if(NOT D_${required})
            message(FATAL_ERROR "add_deliverable(${target}): ${required} missing")
        endif()
    endforeach()
    if(NOT D_COMPANY)
        set(D_COMPANY "Quorvex Co., Ltd.")
    endif()
    if(NOT D_FILE_VERSION)
        set(D_FILE_VERSION "4.52.001")
    endif()
    if(NOT D_PRODUCT_VERSION)
        set(D_PRODUCT_VERSION "4.52")
    endif()

    set(gen ${CMAKE_CURRENT_BINARY_DIR}/${target}_generated)

    # The version resource.
    set(DELIVERABLE_FILE "${D_OUTPUT_NAME}${D_SUFFIX}")
    set(DELIVERABLE_COMPANY "${D_COMPANY}")
    set(DELIVERABLE_DESCRIPTION "${D_DESCRIPTION}")
    set(DELIVERABLE_FILE_VERSION "${D_FILE_VERSION}")
    set(DELIVERABLE_PRODUCT_VERSION "${D_PRODUCT_VERSION}")
    set(DELIVERABLE_COPYRIGHT "Copyright (C) ${D_COMPANY} All rights reserved.")
    deliverable_version_words(DELIVERABLE_FILE_VERSION_WORDS "${D_FILE_VERSION}")
    deliverable_version_words(DELIVERABLE_PRODUCT_VERSION_WORDS "${D_PRODUCT_VERSION}")
    configure_file(${DELIVERABLE_VERSION_RC_IN} ${gen}/version.rc @ONLY)

    # kHostWindowNames of this file.
    set(entries)
    foreach(name IN LISTS D_HOST_NAMES)
        string(APPEND entries "    \"${name}\",\n")
    endforeach()
    file(CONFIGURE OUTPUT ${gen}/host_window_names.cpp CONTENT
"// The host-window names of ${DELIVERABLE_FILE} (generated by add_deliverable).
#include \"watch/host_window_watch.h\"

const char* const kHostWindowNames[] = {
${entries}    nullptr,
};
" @ONLY)

    add_library(${target} MODULE
        ${PROJECT_SOURCE_DIR}/engine/watch/dll_main.cpp
        ${gen}/host_window_names.cpp
        ${gen}/version.rc
        ${D_SOURCES} ${D_RC} ${D_DEF})
    target_link_libraries(${target} PRIVATE ${D_ENGINE} kernels ${D_HOST_LIBRARIES})
    deliverable_host_imports(${target} ${gen} ${D_HOST_IMPORTS})
    set(host_libraries ${D_HOST_LIBRARIES} ${D_HOST_MODULES})
    target_compile_definitions(${target} PRIVATE ${D_DEFINITIONS})
    # Without this, ld exports every global symbol when the .def lists none.
    target_link_options(${target} PRIVATE -Wl,--exclude-all-symbols)
    # The header's system and subsystem versions stay at 4.0, which Windows
    # 2000 and XP accept, whatever a later linker would write by default.
    target_link_options(${target} PRIVATE
        -Wl,--major-os-version,4 -Wl,--minor-os-version,0
        -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0)
    set_target_properties(${target} PROPERTIES
        PREFIX "" OUTPUT_NAME "${D_OUTPUT_NAME}" SUFFIX "${D_SUFFIX}"
        LIBRARY_OUTPUT_DIRECTORY ${DELIVERABLE_DIR}
        DELIVERABLE_HOST_LIBRARIES "${host_libraries}")
    set_property(GLOBAL APPEND PROPERTY DELIVERABLES ${target})
endfunction()
