# Compiler warnings for the project's own C++ code, the same in every build of both
# deliverables and their tools. Include it after third-party code (GoogleTest built
# from source) is added, so that only our targets get these options.
# OV_WARNINGS_AS_ERRORS (set by scripts/build, which scripts/test runs) makes every
# warning fail the build.
include_guard(DIRECTORY)
option(OV_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" OFF)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wall> $<$<COMPILE_LANGUAGE:CXX>:-Wextra>)
if(OV_WARNINGS_AS_ERRORS)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
