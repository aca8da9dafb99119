# quorin_write_library_links(file): when the whole project is configured,
# writes one line per library target of this project to file, for
# scripts/check-link-cycles: name, type, LINK_INTERFACE_MULTIPLICITY, then the
# LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES lists as they stand, tab
# separated. Reading it needs no new configure.
function(quorin_write_library_links file)
  # A deferred call reads its arguments when it runs: pass the file's name as text.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _quorin_write_library_links [[${file}]])")
endfunction()

function(_quorin_write_library_links file)
  set(text "")
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "_LIBRARY$")
        continue()
      endif()
      set(line "${target}\t${type}")
      foreach(property LINK_INTERFACE_MULTIPLICITY LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(value ${target} ${property})
        if(NOT value)
          set(value "")
        endif()
        string(APPEND line "\t${value}")
      endforeach()
      string(APPEND text "${line}\n")
    endforeach()
  endwhile()
  file(WRITE ${file} "${text}")
endfunction()
