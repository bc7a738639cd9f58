if(MV_SANITIZE AND MV_TSAN)
  message(FATAL_ERROR "MV_SANITIZE and MV_TSAN cannot be combined")
endif()
if(MV_SANITIZE)
  # float-cast-overflow is not part of "undefined": a number from a file or a
  # sentence converted to an integer out of range must stop the tests too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  add_compile_definitions(MV_UNDER_ASAN=1)
  # Line tables are all the sanitizers' reports need; full debug info made every
  # object a third dearer to compile and link.
  set(CMAKE_C_FLAGS_DEBUG "-g1")
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
  # The test programs start some two thousand times a run: a fixed-address
  # executable skips the million relocations a position-independent one applies
  # at every start (half of a small test's time).
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()
if(MV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(MV_UNDER_TSAN=1)
endif()
if(MV_FUZZ)
  # Every object gets coverage counters; only the fuzz programs link the fuzzer's main.
  # Undefined behaviour is a finding like a crash: the fuzzer stops on it.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()
