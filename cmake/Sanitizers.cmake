# Applied to everything built, dependencies of ours included, so reports cover the whole program.
if(STONEMERE_SANITIZE STREQUAL "address")
  # Line tables are all a report needs, and full debug info doubles the build on two cores.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  add_link_options(-fsanitize=address,undefined)
elseif(STONEMERE_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=thread)
elseif(NOT STONEMERE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "STONEMERE_SANITIZE must be empty, 'address' or 'thread', not '${STONEMERE_SANITIZE}'")
endif()

# Fuzz builds instrument everything for coverage; the targets themselves link libFuzzer.
if(STONEMERE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "STONEMERE_FUZZ needs clang (scripts/fuzz sets it up)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
