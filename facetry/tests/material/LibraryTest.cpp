/*
 * Checks what becomes of a material library when another library takes its materials over, and
 * what a writer then makes of the names left behind. readerOf parses text into a reader whose
 * library is the source of the move, optionally after the reader has joined the target's store.
 * The receiving library makes the call, with the source as its argument. entriesOf then shows
 * which names still have a material.
 */
#include "Toolkit.h"
#include "import/HvMtlImportImpl.h"

namespace Facetry {
namespace {

using testing::Pair;

// The cast to a reference throws std::bad_cast for a library of another class, so a wrong type
// cannot pass as null.
HvMtlDbImpl& implOf(const HvMtlDbPtr& library) { return dynamic_cast<HvMtlDbImpl&>(*library); }

// Each name of a library with whether it has a material, in the order of the iterator.
std::vector<std::pair<HvString, bool>> entriesOf(const HvMtlDb& library) {
    std::vector<std::pair<HvString, bool>> entries;
    for (const HvMtlIteratorPtr i = library.newIterator(); !i->done(); i->step()) {
        entries.emplace_back(i->item(), i->element() != nullptr);
    }
    return entries;
}

HvSmartPtr<HvMtlImportImpl> readerOf(std::string_view text, const HvMtlDbPtr& sharing = nullptr) {
    toolkit();
    HvSmartPtr<HvMtlImportImpl> reader = HvMtlImportImpl::createObject();
    // The store must be chosen before the import, which creates the materials.
    if (sharing) reader->fillStoreOf(implOf(sharing));
    EXPECT_EQ(reader->importStream(HvMemoryStream::createNew(text)), eOk);
    return reader;
}

// The OBJ reader moves the materials of a reader that fills the model's store; clients may hold libraries of two.
TEST(MtlLibrary, KeepsTheNamesOfTheMaterialsThatItMovedOutWithEmptyMaterials) {
    for (const bool sharesStore : {true, false}) {
        SCOPED_TRACE(sharesStore ? "one store" : "two stores");
        // The name b is in both libraries and x only in the target, so the move has to replace one
        // and keep the other.
        const HvMtlDbPtr target = readMtl("newmtl b\nNs 1\nnewmtl x\n");
        const auto reader =
            readerOf("newmtl c\nNs 3\nnewmtl a\nNs 2\nnewmtl b\nNs 4\n", sharesStore ? target : nullptr);
        HvMtlDbImpl& source = reader->library();
        // Taken before the move, these three show that a held material, an iterator and the
        // current material outlast it.
        const HvMtlPtr held = source.findMaterial(L"a");
        const HvMtlIteratorPtr before = source.newIterator();
        const HvMtlImplPtr current = source.currentMaterial();

        EXPECT_EQ(implOf(target).moveMaterialsFrom(nullptr), 0u);
        EXPECT_EQ(source.moveMaterialsFrom(&source), 0u);
        EXPECT_THAT(entriesOf(source), ElementsAre(Pair(L"a", true), Pair(L"b", true), Pair(L"c", true)));

        EXPECT_EQ(implOf(target).moveMaterialsFrom(&source), 3u);
        EXPECT_EQ(source.materialCount(), 3u);
        EXPECT_THAT(entriesOf(source), ElementsAre(Pair(L"a", false), Pair(L"b", false), Pair(L"c", false)));
        EXPECT_FALSE(source.findMaterial(L"a"));
        EXPECT_FALSE(source.materialId(L"a"));
        EXPECT_EQ(source.currentMaterial(), current);
        EXPECT_EQ(before->element(), held);

        // Two names and three names with b in common make four: b goes from 1 to 4, and x reads 0
        // because its exponent was never set.
        EXPECT_EQ(target->materialCount(), 4u);
        const std::pair<const wchar_t*, double> moved[] = {{L"a", 2}, {L"b", 4}, {L"c", 3}, {L"x", 0}};
        for (const auto& [name, exponent] : moved) EXPECT_EQ(target->findMaterial(name)->specularExponent(), exponent);
        if (sharesStore) {
            EXPECT_EQ(target->findMaterial(L"a"), held);
        }

        // Names left empty move nothing, so the materials that moved stay.
        EXPECT_EQ(implOf(target).moveMaterialsFrom(&source), 0u);
        EXPECT_EQ(target->findMaterial(L"b")->specularExponent(), 4);

        // With true, the emptied name gets a new material, which lacks the exponent 4 of the one
        // that left.
        const HvMtlPtr refilled = source.findMaterial(L"b", true);
        ASSERT_TRUE(refilled);
        EXPECT_EQ(refilled->name(), L"b");
        EXPECT_FALSE(refilled->hasSpecularExponent());
        ASSERT_EQ(reader->importStream(HvMemoryStream::createNew("newmtl c\nNs 9\n")), eOk);
        EXPECT_EQ(source.findMaterial(L"c")->specularExponent(), 9);
        EXPECT_THAT(entriesOf(source), ElementsAre(Pair(L"a", false), Pair(L"b", true), Pair(L"c", true)));
        EXPECT_EQ(source.findMaterial(L"b"), refilled);
        EXPECT_EQ(target->findMaterial(L"c")->specularExponent(), 3);
    }
}

TEST(MtlExport, WritesNoMaterialForANameWhoseMaterialMovedOut) {
    const HvMtlDbPtr target = readMtl("");
    const auto reader = readerOf("newmtl a\nNs 2\nnewmtl b\nmap_Kd b.png\n", target);
    const auto text = [&] {
        const HvMtlExportPtr writer = toolkit().createMtlExport();
        writer->setMtlDb(reader->mtlDb());
        const auto stream = HvMemoryStream::createNew();
        EXPECT_EQ(writer->exportStream(stream, L"c"), eOk);
        return std::string(stream->bytes());
    };
    implOf(target).moveMaterialsFrom(&reader->library());
    EXPECT_EQ(text(), withCrLf("# c\n\n"));
    // The new b is written without its map_Kd line, which left with the old material.
    reader->library().findMaterial(L"b", true);
    EXPECT_EQ(text(), withCrLf("# c\n\nnewmtl b\n\n\n"));
}

}  // namespace
}  // namespace Facetry
