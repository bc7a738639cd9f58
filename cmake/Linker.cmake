# The fastest linker at hand: with the sanitizers' debug info, linking the test
# programs is a large share of a cold build, and ld.bfd is the slowest of the three.
include(CheckLinkerFlag)
foreach(linker lld gold)
  check_linker_flag(CXX "-fuse-ld=${linker}" MV_HAS_LINKER_${linker})
  if(MV_HAS_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()
# A program records only the shared libraries it calls: a tool that never
# touches the system bus does not load its library at every start.
add_link_options(LINKER:--as-needed)
