// Categories: named lists of coordinate systems and vertical systems.
//
// The engine keeps them in one live list, read from "Category.CSD" of both directories on first use. While a user
// directory is set, those of the system directory are protected: a user may only add names behind theirs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct CategoryItems {
    std::vector<std::string> names;
    std::size_t base = 0;  // how many of them came from the distribution

    // Both give 0, or -1 with an error posted.
    int add(std::string_view name);
    int remove(std::string_view name);
};

struct cs_Category_ {
    static constexpr std::size_t kNameSize = 128;

    std::string name;
    bool isProtected = false;
    CategoryItems systems, verticalSystems;
};

// Chooses between a category's two lists.
using CategoryList = CategoryItems cs_Category_::*;

// The dictionary operations, with the results of Dictionary's. A put or a delete changes the live list and writes at
// once what the list has come to differ from the file by since it was read, edits made to the list alone included, over
// the file's present content under the writers' lock: the changes of other processes in between are kept, a name or
// a category that only they added or removed too. The list is then read again. When the write fails the live list
// keeps the change.
std::unique_ptr<cs_Category_> CS_ctDictGet(std::string_view name);
int CS_ctDictGetAll(std::vector<cs_Category_>& categories);
int CS_ctDictPut(const cs_Category_& category);
int CS_ctDictDelete(const cs_Category_& category);

// Takes one block from the front of `bytes`: 1, 0 at the end, or -1 with an error posted.
int CS_ctRead(std::string_view& bytes, cs_Category_& category);
void CS_ctWrite(std::string& bytes, const cs_Category_& category);

// Writes a category file of its own; 0 or -1.
int createCategoryFile(const std::string& path, const std::vector<cs_Category_>& categories = {});

void CS_ctLiveListRelease();
int CS_ctFileNameSet(std::string_view name);

// These ask or change the live list and write no file. A failure gives -1 or null.
int CS_ctLiveExists(std::string_view name);
const char* CS_ctLiveNameAt(std::size_t index);
int CS_ctLiveCreate(std::string_view name);
int CS_ctLiveRename(std::string_view name, std::string_view newName);
int CS_ctLiveRenameAt(std::size_t index, std::string_view newName);
int CS_ctLiveItemCount(std::string_view category, CategoryList list);
const char* CS_ctLiveItemAt(std::string_view category, CategoryList list, std::size_t index);
int CS_ctItemChangeable(std::string_view category, CategoryList list, std::size_t index);
int CS_ctLiveItemAdd(std::string_view category, CategoryList list, std::string_view name);
int CS_ctLiveItemReplace(std::string_view category, CategoryList list, std::size_t index, std::string_view name);
int CS_ctLiveItemRemoveAt(std::string_view category, CategoryList list, std::size_t index);
int CS_ctLiveItemsClear(std::string_view category, CategoryList list);

// Compiles a text of "[category]" headers, "name = ..." systems and "name == ..." vertical systems into a category
// file. Names that a given dictionary lacks are dropped, and so are its obsolete ones outside "Obsolete..." categories.
// Each problem goes to `report`, which returns true to stop. Returns the number of errors.
int CategoryCompiler(const std::string& sourcePath, const std::string& outputPath, const std::string& systemsPath,
                     const std::string& verticalSystemsPath, const std::function<bool(const std::string&)>& report);
