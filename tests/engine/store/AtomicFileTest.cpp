// Files written whole or not at all: a new file, a replaced one, and a write that cannot
// happen, which says why and leaves the old file and no temporary file behind.
#include "engine/store/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/TempDirectory.h"

namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(AtomicFile, WritesAndReplacesWholeAndLeavesNothingElse) {
    test::TempDirectory dir;
    const auto path = dir.path() / "run.replay";
    EXPECT_FALSE(engine::writeFileAtomically(path, std::string("first\0run", 9)));
    EXPECT_EQ(contents(path), std::string("first\0run", 9));
    EXPECT_FALSE(engine::writeFileAtomically(path, "second"));
    EXPECT_EQ(contents(path), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, AFailedWriteNamesTheFileAndKeepsTheOldOne) {
    test::TempDirectory dir;
    const auto missing = dir.path() / "gone" / "run.replay";
    const auto problem = engine::writeFileAtomically(missing, "bytes");
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("cannot create '" + missing.string()), std::string::npos) << *problem;

    // A directory in the file's place cannot be renamed over.
    const auto blocked = dir.path() / "blocked";
    std::filesystem::create_directory(blocked);
    std::ofstream(blocked / "inside") << "kept";
    const auto refused = engine::writeFileAtomically(blocked, "bytes");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("cannot replace '" + blocked.string()), std::string::npos) << *refused;
    EXPECT_EQ(contents(blocked / "inside"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "the temporary file is removed";
}

}  // namespace
