function(stonemere_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(STONEMERE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports its own std::string internals as out of bounds once the standard headers
    # come from a precompiled header (they are no longer treated as system headers there).
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
  endif()
  if(STONEMERE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
