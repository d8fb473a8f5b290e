/*
 * Checks the lookup that explains why an EPSG number has no dictionary entry, from a tab-separated
 * list of kind, number, name and reason. Each case writes its own list into the scratch system
 * directory and asks for a number among some kinds. An answer is a full sentence; no answer is an
 * empty optional, and then the error that the caller had set must still stand.
 */
#include <gtest/gtest.h>
#include <terravex/dictionary/EpsgNumbers.h>
#include <terravex/support/Error.h>

#include "ScratchDictionaries.h"

namespace {

class LeftOut : public ScratchDictionaries {
protected:
    const std::filesystem::path list = systemDirectory / "left-out.tsv";
};

TEST_F(LeftOut, NamesTheObjectAndTheReasonForANumberOfTheKindsAsked) {
    // The second entry ends in a carriage return and a line feed, and the expected sentence shows
    // that the carriage return is not taken into the reason.
    test::writeFile(list,
                    "# kind, EPSG number, name, reason\n"
                    "transformation\t1764\tNTF (Paris) to NTF (2)\ta rotation of its own\n"
                    "projected\t8857\tWGS 84 / Equal Earth Greenwich\tmethod 1078 (Equal Earth) is not one of the "
                    "engine's\r\n"
                    "geographic\t4818\tS-JTSK (Ferro)\tunit 9122 is not one of the engine's\n");
    const struct {
        std::uint32_t epsg;
        std::initializer_list<std::string_view> kinds;
        std::optional<std::string> expected;
    } cases[] = {
        {8857,
         {"geographic", "projected"},
         "EPSG:8857 (WGS 84 / Equal Earth Greenwich) is left out of the dictionaries: method 1078 (Equal Earth) is "
         "not one of the engine's"},
        {4818,
         {"geographic", "projected"},
         "EPSG:4818 (S-JTSK (Ferro)) is left out of the dictionaries: unit 9122 is not one of the engine's"},
        {1764,
         {"transformation"},
         "EPSG:1764 (NTF (Paris) to NTF (2)) is left out of the dictionaries: a rotation of its own"},
        {1764, {"geographic", "projected"}, std::nullopt},  // of another kind
        {885, {"geographic", "projected"}, std::nullopt},   // a part of a number is none
        {88570, {"geographic", "projected"}, std::nullopt},
        {0, {"geographic", "projected"}, std::nullopt},
    };
    for (const auto& [epsg, kinds, expected] : cases)
        EXPECT_EQ(CS_leftOutOfDictionaries(epsg, kinds), expected) << epsg;
}

TEST_F(LeftOut, ADamagedOrMissingListFindsNothingAndKeepsTheCallersError) {
    // In turn: no name, no reason, an empty name, an empty reason, a field too many, spaces for
    // tabs, a signed number, and bytes that are no text. None of them may yield a sentence.
    for (const char* text :
         {"projected\t8857\n", "projected\t8857\tWGS 84 / Equal Earth Greenwich\n", "projected\t8857\t\tno name\n",
          "projected\t8857\tname\t\n", "projected\t8857\tname\treason\textra\n", "projected 8857 name reason\n",
          "projected\t+8857\tname\treason\n", "\xff\xfe\t8857"}) {
        test::writeFile(list, text);
        // The error is set first because the lookup runs while a caller is already reporting a
        // failure: neither its code nor its message may be overwritten.
        fail(Error::CsNotFound, "EPSG:8857");
        const std::string message = CS_lastErrorMessage;
        EXPECT_EQ(CS_leftOutOfDictionaries(8857, {"projected"}), std::nullopt) << text;
        EXPECT_EQ(CS_lastErrorCode, Error::CsNotFound);
        EXPECT_EQ(CS_lastErrorMessage, message);
    }
    std::filesystem::remove(list);
    EXPECT_EQ(CS_leftOutOfDictionaries(8857, {"projected"}), std::nullopt);
}

}  // namespace
