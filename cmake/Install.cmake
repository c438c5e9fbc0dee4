# The installed reader is one folder: the program reads its font and the About
# page from its working directory, its settings (statora.conf) and the section
# images (asset/images) from beside the executable, and it is started in that folder.
# Files written by other steps (the font, the About page, the sample images) are
# installed when they are there.

if(DEFINED ENV{XDG_CACHE_HOME} AND IS_ABSOLUTE "$ENV{XDG_CACHE_HOME}")
    set(_statora_cache "$ENV{XDG_CACHE_HOME}")
else()
    set(_statora_cache "$ENV{HOME}/.cache")
endif()
set(STATORA_FONT_FILE "${_statora_cache}/statora/Literata-Regular.ttf"
    CACHE FILEPATH "The Literata font file, as scripts/fetch-font puts it")

if(TARGET statora)
    install(TARGETS statora RUNTIME DESTINATION .)
endif()
install(FILES
    ${PROJECT_SOURCE_DIR}/data/statora.conf
    ${PROJECT_SOURCE_DIR}/data/statora.svg
    DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/data/aboutus.html DESTINATION . OPTIONAL)
install(FILES ${STATORA_FONT_FILE} DESTINATION . RENAME Literata-Regular.ttf OPTIONAL)
install(DIRECTORY ${CMAKE_BINARY_DIR}/sample/asset/images DESTINATION asset OPTIONAL)
