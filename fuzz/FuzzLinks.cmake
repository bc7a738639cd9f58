# The library a fuzz program needs, when it is one driver family's: its clang
# build then compiles that family and what it builds on, not the whole tree.
# A fuzz program not named here links every library.
set(mv_fuzz_links_brixa_listings drivers_brixa)
set(mv_fuzz_links_dolvin_traces drivers_dolvin)
set(mv_fuzz_links_halvex_lines drivers_halvex)
set(mv_fuzz_links_jov302_answers drivers_jov302)
set(mv_fuzz_links_jov_images drivers_jov)
set(mv_fuzz_links_kestra_frames drivers_kestra)
set(mv_fuzz_links_lo4_images drivers_ostrel4)
set(mv_fuzz_links_marlo_user_text drivers_marlo)
set(mv_fuzz_links_norvik_images drivers_norvik)
set(mv_fuzz_links_nvk_convert drivers_norvik)
set(mv_fuzz_links_nvk_flight_span drivers_norvik)
set(mv_fuzz_links_pelorin_memory drivers_pelorin)
set(mv_fuzz_links_qel_frames drivers_qel)
set(mv_fuzz_links_quorra_sentences drivers_quorra)
set(mv_fuzz_links_sulvane_frames drivers_sulvane)
set(mv_fuzz_links_tessar_frames drivers_tessar)

# mv_fuzz_links(<name> <out var>): the libraries fuzz program <name> links.
function(mv_fuzz_links name out)
  if(DEFINED mv_fuzz_links_${name})
    set(${out} ${mv_fuzz_links_${name}} PARENT_SCOPE)
  else()
    get_property(all GLOBAL PROPERTY MV_LIBRARIES)
    set(${out} ${all} PARENT_SCOPE)
  endif()
endfunction()
