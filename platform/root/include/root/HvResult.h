/*
 * Keeps the platform's result codes in one table, from which the enumeration is generated by
 * passing a macro that picks what it needs from each row. HvError carries one of these codes, and
 * hvResultText gives the words for it. A new result needs only a new row. Each row but the last
 * ends in a backslash, and lines are joined before comments are removed, so a // comment inside
 * the table would swallow the rows after it.
 */
#pragma once

#include <alloc/HvAlloc.h>

#include <cstdint>

// Every result: its name, its number and its meaning in words.
#define HV_RESULTS(ROW)                                                          \
    ROW(eOk, 0, "success")                                                       \
    ROW(eNotImplemented, 3, "the operation is not implemented")                  \
    ROW(eNotApplicable, 4, "the operation does not apply, or could not be done") \
    ROW(eInvalidInput, 5, "an argument is not valid")                            \
    ROW(eOutOfMemory, 9, "out of memory")                                        \
    ROW(eNothingToApply, 20, "there is nothing to apply")                        \
    ROW(eNoTexture, 21, "the property has no texture")                           \
    ROW(eGeometryNotMade, 24, "the curve or surface could not be made")          \
    ROW(eKeyNotFound, 26, "there is no entry of that name")                      \
    ROW(eInvalidIndex, 28, "an index is out of range")                           \
    ROW(ePropertyNotFound, 38, "there is no property of that name")              \
    ROW(eWriteFailed, 40, "writing failed")                                      \
    ROW(eBadFileHeader, 42, "the file's header is not valid")                    \
    ROW(eWrongClass, 44, "the object is not of that class")                      \
    ROW(eReadFailed, 48, "reading failed")                                       \
    ROW(eCloseFailed, 49, "closing the file failed")                             \
    ROW(eNoFileName, 51, "no file name was given")                               \
    ROW(eFileNotAccessible, 53, "the file is missing or cannot be written")      \
    ROW(eFileNotFound, 57, "a file was not found")                               \
    ROW(eWrongValueKind, 63, "the value is of another kind")                     \
    ROW(eProtected, 99, "the entry is protected")                                \
    ROW(eNothingToWrite, 122, "there is nothing to write")                       \
    ROW(eEndOfData, 130, "the data ends too early")                              \
    ROW(eWrongDatabase, 138, "the object belongs to another database")           \
    ROW(eOutsideDomain, 145, "the point lies outside the useful domain")         \
    ROW(eValueNotReadable, 189, "the value cannot be read")                      \
    ROW(eNotInitialized, 255, "the object or its class is not initialized")      \
    ROW(eDuplicateName, 274, "the name is already there")                        \
    ROW(eWrongSchema, 295, "the asset is of another schema")                     \
    ROW(eAlreadyOpen, 297, "it is already open")                                 \
    ROW(eNotOpen, 298, "it is not open")                                         \
    ROW(eOutOfRange, 310, "a number is out of range")                            \
    ROW(eGeneralFailure, 314, "an unexpected failure")                           \
    ROW(eFileTooShort, 338, "the file is too short")                             \
    ROW(eNullObject, 420, "a needed object is absent")                           \
    ROW(eNoContent, 433, "the file holds nothing to read")                       \
    ROW(eModuleNotLoaded, 438, "a needed module could not be loaded")            \
    ROW(eNoBoundary, 461, "the surface has no loops, or a loop no segments")     \
    ROW(eNotConnected, 464, "the property refers to no asset")                   \
    ROW(eBadVertexData, 467, "a vertex statement is not valid")                  \
    ROW(eSchemaNotFound, 500, "a schema is missing")                             \
    ROW(eEdgeWithoutCurve, 3021, "the edge has no curve")

// What the operations of the platform and of the modules return.
enum HvResult : std::int32_t {
// Takes the name and number of a row and drops the text: the row of eInvalidIndex becomes
// "eInvalidIndex = 28,". As each number is written out, rows can be moved or inserted without
// changing the value of another. The compiler rejects a repeated name but accepts a repeated
// number, so look through the table before choosing one.
#define HV_ENUMERATOR(name, number, text) name = number,
    // The enumerators are unscoped: they are used without a prefix, as in HvError(eWriteFailed),
    // and must not clash with other global names. They also convert to integers, and as eOk is 0,
    // a result used as a condition is true for a failure. The fixed underlying type lets a
    // variable hold any 32-bit number, even one that has no row.
    HV_RESULTS(HV_ENUMERATOR)
#undef HV_ENUMERATOR
};

// The meaning of a result, for a message to the user.
HV_EXPORT const char* hvResultText(HvResult result);
