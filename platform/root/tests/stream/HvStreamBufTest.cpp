/*
 * Runs one script of writes, seeks and reads over a memory stream and a file on disk, so that both
 * must give the same bytes and the same errors. The other tests cover a device that takes no data
 * and paths for which the file services hand back null instead of a stream. Files are made in a
 * temporary folder of the test.
 */
#include <gtest/gtest.h>
#include <root/HvError.h>
#include <root/HvRxSystemServices.h>
#include <sys/stat.h>
#include <testing/Files.h>

namespace {

const HvRxSystemServices& services = *hvrxSystemServices();

HvString wide(const std::filesystem::path& path) { return HvString::fromUtf8(path.native()); }

TEST(HvStreamBuf, FilesAndMemoryOverwriteSeekAndEndAlike) {
    const test::TempDir folder;
    const HvStreamBufPtr memory = HvMemoryStream::createNew();
    for (const HvStreamBufPtr& stream : {memory, services.createFile(wide(folder / "æ.bin"))}) {
        // The seek to 3 puts X over the d, and the rest extends the stream: abcd becomes abcXYZ,
        // six bytes.
        stream->putBytes("abcd");
        stream->seek(3);
        stream->putBytes("XYZ");
        stream->flush();
    }
    for (const HvStreamBufPtr& stream : {memory, services.openFile(wide(folder / "æ.bin"))}) {
        stream->seek(1);
        EXPECT_EQ(stream->getByte(), 'b');
        const auto rest = HvMemoryStream::createNew();
        stream->copyDataTo(*rest);
        EXPECT_EQ(rest->bytes(), "cXYZ");
        EXPECT_TRUE(stream->isEof());
        EXPECT_THROW(stream->getByte(), HvError);
        EXPECT_THROW(stream->seek(7), HvError);
    }
}

TEST(HvStreamBuf, AFullDiskShowsAtTheFlush) {
    // Linux fails each write to this device for lack of space. The byte put before the flush
    // raises nothing yet, so a caller that skips the flush would miss the error.
    const HvStreamBufPtr stream = services.createFile(L"/dev/full");
    stream->putByte(1);
    EXPECT_THROW(stream->flush(), HvError);
}

TEST(SystemServices, OpensOnlyRegularFilesUnderTheirWholeName) {
    const test::TempDir folder;
    test::writeFile(folder / "file", "kept");
    // Opening a pipe to read normally waits for a writer, so a service that did not refuse it
    // could hang here.
    mkfifo((folder / "pipe").c_str(), S_IRWXU);
    EXPECT_FALSE(services.openFile(wide(folder.path())));
    EXPECT_FALSE(services.openFile(wide(folder / "pipe")));
    // Cut at the null character, this name would be that of the existing file, and creating it
    // would empty the file. The last line proves that its text survived.
    EXPECT_FALSE(services.createFile(wide(folder / "file") + L'\0' + L".txt"));
    EXPECT_FALSE(services.createFile(wide(folder / "file"), HvRxSystemServices::Existing::kRefuse));
    EXPECT_FALSE(services.createFile(wide(folder / "absent/file")));
    EXPECT_EQ(test::readFile(folder / "file"), "kept");
}

}  // namespace
