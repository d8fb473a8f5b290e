// The entries of the grid-format table, and what they are made of.
#pragma once

#include <optional>
#include <string_view>

#include "grid/GridFile.h"
#include "gridfile/InputFile.h"

int CS_gridNtv2Init(cs_GridFileObject_& file);
int CS_gridNadconInit(cs_GridFileObject_& file);
int CS_gridFrgeoInit(cs_GridFileObject_& file);
int CS_gridJpparInit(cs_GridFileObject_& file);
int CS_gridAts77Init(cs_GridFileObject_& file);
int CS_gridOstn02Init(cs_GridFileObject_& file);
int CS_gridOstn15Init(cs_GridFileObject_& file);
int CS_gridGeoconInit(cs_GridFileObject_& file);

void CS_gridNtv2Check(const std::string& path, ErrorList& errors);
void CS_gridNadconCheck(const std::string& path, ErrorList& errors);
void CS_gridFrgeoCheck(const std::string& path, ErrorList& errors);
void CS_gridJpparCheck(const std::string& path, ErrorList& errors);
void CS_gridAts77Check(const std::string& path, ErrorList& errors);
void CS_gridOstn02Check(const std::string& path, ErrorList& errors);
void CS_gridOstn15Check(const std::string& path, ErrorList& errors);
void CS_gridGeoconCheck(const std::string& path, ErrorList& errors);

// Gives the file what `create` returns: 0, or -1 when that is null or `create` gives up.
template <class Create>
int initGridFile(cs_GridFileObject_& file, Create create) {
    file.shift = readOrPost(file.path, create);
    return file.shift ? 0 : -1;
}

enum class LetterCase { Ignored, Significant };

// Adds an error unless the file can be read, has `size` bytes at least, and begins with the signature.
void checkSignature(ErrorList& errors, const std::string& path, std::size_t size, std::string_view signature,
                    LetterCase letterCase = LetterCase::Ignored);
