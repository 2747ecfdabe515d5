# Run by the build (cmake -DFOLDER=... -DSTAMP=... -P includes_check.cmake)
# before a layer's sources compile: refuses an include that names ".." in its
# path or that is an absolute path. An include names a layer's folder and a
# file in it; a path through ".." or from the root would reach a folder beside
# or above the layer past its include folders, where the libraries' links
# cannot stop it.
file(GLOB files ${FOLDER}/*.cpp ${FOLDER}/*.h)
set(faults "")
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    if(included MATCHES "\\.\\.")
      string(APPEND faults "\n  ${file}: #include of ${included} goes through \"..\"")
    elseif(IS_ABSOLUTE "${included}")
      string(APPEND faults "\n  ${file}: #include of ${included} is an absolute path")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes name a layer's folder and a file in it, never \"..\" or an absolute path:${faults}")
endif()
file(TOUCH ${STAMP})
