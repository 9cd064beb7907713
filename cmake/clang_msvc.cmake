# Modules compiled as the hosts' own compiler lays them out: clang in MSVC
# mode (i686-pc-windows-msvc) and lld-link. The testbed's MSVC-built host
# libraries and the host side that calls a plug-in use this, so their
# decorated names, object layouts and calls are those of an MSVC-built host.
# These modules carry no C runtime of their own: testbed/msvc/msvc_runtime.cpp
# starts them, and they import the rest from msvcrt.dll and the system.
#
# add_msvc_module(<target> DLL|EXE
#     OUTPUT_NAME <file name with its suffix>
#     OUTPUT_DIRECTORY <folder>
#     SOURCES <sources>...
#     [DEF <.def file>]                     exports beyond __declspec(dllexport)
#     [INCLUDE_DIRECTORIES <folders>...]
#     [DEFINITIONS <NAME=value>...]
#     [LINK <add_msvc_module targets>...]   their import libraries
#     [SYSTEM_LIBRARIES <names>...])        e.g. user32 (kernel32 and msvcrt always)
#
# <target> is a custom target whose properties MSVC_MODULE_FILE and
# MSVC_IMPORT_LIBRARY give the built file and its import library (an MSVC
# short import library, which GNU ld reads too); testbed_copy_beside copies
# such a target like any module.

find_program(MSVC_MODE_CLANG NAMES clang clang-14 REQUIRED)
find_program(MSVC_MODE_LINKER NAMES lld-link lld-link-14 REQUIRED)
set(MSVC_MODE_SYSTEM_LIBRARY_DIR /usr/i686-w64-mingw32/lib)
set(MSVC_MODE_RUNTIME_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../testbed/msvc/msvc_runtime.cpp)
set(MSVC_MODE_COMPILE_OPTIONS
    --target=i686-pc-windows-msvc -O2 -fno-exceptions -fno-rtti -fno-omit-frame-pointer
    -std=c++17 -Wall -Wextra -Werror=return-type -ffreestanding)

function(add_msvc_module target kind)
    cmake_parse_arguments(M "" "OUTPUT_NAME;OUTPUT_DIRECTORY;DEF"
        "SOURCES;INCLUDE_DIRECTORIES;DEFINITIONS;LINK;SYSTEM_LIBRARIES" ${ARGN})
    if(NOT kind MATCHES "^(DLL|EXE)$" OR NOT M_OUTPUT_NAME OR NOT M_OUTPUT_DIRECTORY OR NOT M_SOURCES)
        message(FATAL_ERROR "add_msvc_module(${target}): DLL|EXE, OUTPUT_NAME, OUTPUT_DIRECTORY, SOURCES")
    endif()
    set(objdir ${CMAKE_CURRENT_BINARY_DIR}/${target}.msvc)
    set(flags ${MSVC_MODE_COMPILE_OPTIONS}
        -I${PROJECT_SOURCE_DIR}/testbed/msvc/include)
    foreach(dir IN LISTS M_INCLUDE_DIRECTORIES)
        list(APPEND flags -I${dir})
    endforeach()
    foreach(definition IN LISTS M_DEFINITIONS)
        list(APPEND flags -D${definition})
    endforeach()
    if(kind STREQUAL "DLL")
        list(APPEND flags -DMSVC_MODULE_DLL=1)
    endif()

    set(objects)
    foreach(source IN LISTS M_SOURCES MSVC_MODE_RUNTIME_SOURCE)
        get_filename_component(source ${source} ABSOLUTE)
        get_filename_component(stem ${source} NAME_WE)
        string(MD5 tag "${source}")
        string(SUBSTRING ${tag} 0 6 tag)
        set(object ${objdir}/${stem}_${tag}.obj)
        add_custom_command(OUTPUT ${object}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${objdir}
            COMMAND ${MSVC_MODE_CLANG} ${flags} -MD -MF ${object}.d -c ${source} -o ${object}
            DEPENDS ${source}
            DEPFILE ${object}.d
            COMMENT "clang (MSVC mode) ${target}: ${stem}"
            VERBATIM)
        list(APPEND objects ${object})
    endforeach()

    set(file ${M_OUTPUT_DIRECTORY}/${M_OUTPUT_NAME})
    get_filename_component(base ${M_OUTPUT_NAME} NAME_WLE)
    set(implib ${objdir}/${base}.lib)
    set(link_flags /nologo /nodefaultlib /safeseh:no /machine:x86 /subsystem:console,5.01
        /out:${file} /implib:${implib})
    if(kind STREQUAL "DLL")
        list(APPEND link_flags /dll /entry:_DllMainCRTStartup)
    else()
        list(APPEND link_flags /entry:mainCRTStartup)
    endif()
    set(link_depends)
    if(M_DEF)
        get_filename_component(M_DEF ${M_DEF} ABSOLUTE)
        list(APPEND link_flags /def:${M_DEF})
        list(APPEND link_depends ${M_DEF})
    endif()
    set(libraries)
    foreach(module IN LISTS M_LINK)
        list(APPEND libraries $<TARGET_PROPERTY:${module},MSVC_IMPORT_LIBRARY>)
        list(APPEND link_depends ${module} $<TARGET_PROPERTY:${module},MSVC_IMPORT_LIBRARY>)
    endforeach()
    foreach(name IN LISTS M_SYSTEM_LIBRARIES ITEMS kernel32 msvcrt)
        list(APPEND libraries ${MSVC_MODE_SYSTEM_LIBRARY_DIR}/lib${name}.a)
    endforeach()
    add_custom_command(OUTPUT ${file} ${implib}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${M_OUTPUT_DIRECTORY}
        COMMAND ${MSVC_MODE_LINKER} ${link_flags} ${objects} ${libraries}
        DEPENDS ${objects} ${link_depends}
        COMMENT "lld-link ${M_OUTPUT_NAME}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${file} ${implib})
    set_target_properties(${target} PROPERTIES
        MSVC_MODULE_FILE ${file} MSVC_IMPORT_LIBRARY ${implib})
endfunction()

# target_link_msvc_modules(<g++ target> <add_msvc_module targets>...): links
# the target against the modules' import libraries (plain C exports only:
# g++ and MSVC agree on nothing else) and builds them first.
function(target_link_msvc_modules target)
    foreach(module IN LISTS ARGN)
        target_link_libraries(${target} PRIVATE $<TARGET_PROPERTY:${module},MSVC_IMPORT_LIBRARY>)
        add_dependencies(${target} ${module})
    endforeach()
endfunction()
