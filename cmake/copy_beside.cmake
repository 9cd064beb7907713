# testbed_copy_beside(<target> DESTINATION <folder> MODULES <targets>... [AS <file names>...])
# Puts copies of built modules (libraries, plug-ins, programs) into <folder>
# before <target> is built, and copies again whenever one of them is rebuilt,
# so a test or host program never runs against a stale copy. A library beside
# an executable is found by its plain name. Each copy keeps its module's file
# name; AS gives the one module named copies under these names instead
# (needed for a module defined after the call, whose name cannot be read yet).
function(testbed_copy_beside target)
    cmake_parse_arguments(A "" "DESTINATION" "MODULES;AS" ${ARGN})
    if(A_AS)
        list(LENGTH A_MODULES count)
        if(NOT count EQUAL 1)
            message(FATAL_ERROR "testbed_copy_beside: AS names copies of one module")
        endif()
    endif()
    set(outputs)
    foreach(module IN LISTS A_MODULES)
        set(names ${A_AS})
        if(NOT names)
            testbed_module_file_name(${module} names)
        endif()
        foreach(name IN LISTS names)
            set(copy "${A_DESTINATION}/${name}")
            add_custom_command(OUTPUT ${copy}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${A_DESTINATION}
                COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${module}> ${copy}
                DEPENDS ${module}
                VERBATIM)
            list(APPEND outputs ${copy})
        endforeach()
    endforeach()
    string(MD5 tag "${A_DESTINATION};${A_MODULES};${A_AS}")
    string(SUBSTRING ${tag} 0 12 tag)
    add_custom_target(${target}_beside_${tag} DEPENDS ${outputs})
    add_dependencies(${target} ${target}_beside_${tag})
endfunction()

# testbed_module_file_name(<target> <variable>): the file name the target
# builds, from its PREFIX, OUTPUT_NAME and SUFFIX or the defaults for its kind.
function(testbed_module_file_name module variable)
    get_target_property(type ${module} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(prefix "")
        set(suffix ${CMAKE_EXECUTABLE_SUFFIX})
    elseif(type STREQUAL "MODULE_LIBRARY")
        set(prefix ${CMAKE_SHARED_MODULE_PREFIX})
        set(suffix ${CMAKE_SHARED_MODULE_SUFFIX})
    else()
        set(prefix ${CMAKE_SHARED_LIBRARY_PREFIX})
        set(suffix ${CMAKE_SHARED_LIBRARY_SUFFIX})
    endif()
    get_target_property(value ${module} PREFIX)
    if(NOT value STREQUAL "value-NOTFOUND")
        set(prefix "${value}")
    endif()
    get_target_property(value ${module} SUFFIX)
    if(NOT value STREQUAL "value-NOTFOUND")
        set(suffix "${value}")
    endif()
    get_target_property(name ${module} OUTPUT_NAME)
    if(NOT name)
        set(name ${module})
    endif()
    set(${variable} "${prefix}${name}${suffix}" PARENT_SCOPE)
endfunction()
