# Embeds a text file in the program as a C++ constant, at build time.
#
# As a function: statora_embed_text(<target> <input> <header> <name>) makes the
# header (under the build tree, on the target's include path) hold
#   constexpr char <name>[] = "<the input's text>";
# and remakes it whenever the input changes.
#
# As a script (cmake -DINPUT=.. -DOUTPUT=.. -DNAME=.. -P EmbedText.cmake) it
# writes one such header.

if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${INPUT}" text)
    get_filename_component(source "${INPUT}" NAME)
    set(delimiter "statora_embedded")
    string(FIND "${text}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${INPUT} holds the raw string's delimiter")
    endif()
    file(WRITE "${OUTPUT}"
        "// Made at build time from ${source}; edit that file, not this one.\n"
        "#pragma once\n\n"
        "constexpr char ${NAME}[] = R\"${delimiter}(${text})${delimiter}\";\n")
    return()
endif()

set(STATORA_EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(statora_embed_text target input header name)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${header})
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name}
            -P ${STATORA_EMBED_TEXT_SCRIPT}
        DEPENDS ${input} ${STATORA_EMBED_TEXT_SCRIPT}
        COMMENT "Embedding ${header}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/embedded)
endfunction()
