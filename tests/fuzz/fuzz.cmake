# A short libFuzzer run over the update protocol's parsing, as a test. libFuzzer
# needs clang, so the fuzzer is built with it whatever compiler builds the rest;
# it carries its own sanitizers, so the sanitizer build leaves it out.
option(STATORA_FUZZ "Fuzz the update protocol's parsing briefly as a test (needs clang)" ON)
find_program(STATORA_CLANGXX NAMES clang++ clang++-14)
if(STATORA_FUZZ AND STATORA_CLANGXX AND NOT STATORA_SANITIZE)
    set(fuzzer ${CMAKE_CURRENT_BINARY_DIR}/update_protocol_fuzz)
    set(fuzz_sources
        ${CMAKE_CURRENT_LIST_DIR}/update_protocol_fuzz.cpp
        ${PROJECT_SOURCE_DIR}/src/core/update_protocol.cpp
        ${PROJECT_SOURCE_DIR}/src/core/utf8.cpp)
    add_custom_command(OUTPUT ${fuzzer}
        COMMAND ${STATORA_CLANGXX} -std=c++17 -g -O1 -Wall -Wextra
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
            -I${PROJECT_SOURCE_DIR} -I${PROJECT_SOURCE_DIR}/src ${fuzz_sources} -o ${fuzzer}
        DEPENDS ${fuzz_sources} ${PROJECT_SOURCE_DIR}/src/core/update_protocol.h
            ${PROJECT_SOURCE_DIR}/src/core/utf8.h
        COMMENT "Building the update protocol fuzzer with clang"
        VERBATIM)
    add_custom_target(update_protocol_fuzz ALL DEPENDS ${fuzzer})
    # A fixed seed and number of runs: the same inputs every time, in a few seconds.
    add_test(NAME update_protocol_fuzz
        COMMAND ${fuzzer} -seed=1 -runs=300000 -max_len=256
            -dict=${CMAKE_CURRENT_LIST_DIR}/update_protocol.dict
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/)
endif()
