# The batched build (MV_UNITY, `make test UNITY=1`) compiles each target's files
# together: one compiler run parses the shared headers (the standard library,
# the test framework, the project's own) once for the whole target instead of
# once a file. Every file is still compiled with the same flags, the sanitizers
# included; only the grouping differs, so a developer's build (one object a
# file) stays the check that each file includes what it uses.
#
# Files whose private names clash with another file of their target are listed,
# one path from the project's root a line, in cmake/unity-skip.txt: they are
# compiled on their own. A clash shows as a "redefinition of", "conflicting
# declaration" or "is ambiguous" error in a file ".../Unity/unity_0_cxx.cxx";
# the fix is the reported file's path in that list (or a more distinct name).
# The list was made with the whole target as one batch, so the files not in it
# compile together whatever the batch size.
option(MV_UNITY "Compile each target's files together" OFF)
set(MV_UNITY_BATCH 0 CACHE STRING "Files a batch in the batched build (0: the whole target)")

if(MV_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${MV_UNITY_BATCH})
endif()

# Called once at the end of the root CMakeLists.txt: marks the listed files of
# every target in the tree.
function(mv_unity_skip_listed)
  if(NOT MV_UNITY)
    return()
  endif()
  set(list_file ${CMAKE_SOURCE_DIR}/cmake/unity-skip.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} lines REGEX "^[^#]")
  set(skip "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line)
      list(APPEND skip ${CMAKE_SOURCE_DIR}/${line})
    endif()
  endforeach()
  _mv_unity_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(srcs ${target} SOURCES)
    foreach(src IN LISTS srcs)
      if(NOT IS_ABSOLUTE "${src}")
        set(src ${dir}/${src})
      endif()
      # A driver's entry points (drivers/<name>/library/) stay archive members
      # of their own: a program that links several drivers' static libraries
      # pulls none of them, where a whole-library object would bring them all.
      if(src IN_LIST skip OR src MATCHES "/drivers/[^/]+/library/")
        set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

function(_mv_unity_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _mv_unity_targets(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
