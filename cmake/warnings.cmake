# Project-wide compiler settings, applied to our own targets only.
function(vd_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

option(VD_WERROR "Treat warnings as errors" OFF)
option(VD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VD_SANITIZE)
  # Bounds-checked standard containers: an index one past a vector's end
  # traps here instead of reading the next object.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build (clang): every object is instrumented for libFuzzer's
# coverage and checked by the sanitizers; the fuzz targets link libFuzzer.
option(VD_FUZZ "Build the fuzz targets with libFuzzer (clang only)" OFF)
if(VD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
