// Constants that are byte strings or numbers: usable without the toolkit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The cipher alphabet: 26 lower-case letters, 26 upper-case letters, ten digits
// and the space, each once. Its order is part of the stored cipher text.
inline constexpr std::string_view AVAILABLE_CHARS =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

// Act tables whose rows (and the rows of their companion tables) are stored plain.
inline const std::vector<std::string> dbSpecialCharactersTable = {
    "lt81gq0stm", "kouaukwkpr", "hnrohltkzn", "svysklsvsc", "drarncynag", "ndgpdyyski"};

// The database version this release expects.
inline constexpr int APP_DB_VERSION_ON_SERVER = 6;

// File name of the law database.
inline constexpr std::string_view DB_FILE_NAME = "misc.dat";

// The five font-size names, in zoom order (tiny .. largest).
inline constexpr std::string_view FONT_SIZE_NAMES[] = {"TINY", "SMALL", "MEDIUM", "LARGE",
                                                       "LARGEST"};
inline constexpr int DEFAULT_FONT_ZOOM = 2;  // "MEDIUM"

// Dialog ids and result codes.
inline constexpr int ID_SEARCH_DB = 1;
inline constexpr int ID_VIEW_SEARCH_ACT = 999;
inline constexpr int ID_SLIDER = 9999;
