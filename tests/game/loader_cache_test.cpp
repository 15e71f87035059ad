// SPDX-License-Identifier: MIT
// The loader's cache as the engine binding reads it: the files that dlopen takes
// for a name from /etc/ld.so.cache, before it looks in the system's folders. The
// caches here are written by the system's own ldconfig.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/qt/qt_platform.h"

namespace fs = std::filesystem;
using platform::qt::cachedLibraryPaths;

namespace {

constexpr char kEngine[] = "libGravcol.so.1";

// A cache of two folders that each hold the engine, "first" listed first.
class LoaderCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream conf(folder() / "ld.so.conf");
    for (const fs::path& where : {first(), second()}) {
      fs::create_directory(where);
      fs::copy_file(binaryFolder() / kEngine, where / kEngine);
      conf << where.string() << "\n";
    }
    conf.close();
    // -X: the folders' links stay as they are.
    const Outcome made = run({"/sbin/ldconfig", "-X", "-C", cache(), "-f", (folder() / "ld.so.conf").string()});
    ASSERT_EQ(made.status, 0) << made.output();
  }

  const fs::path& folder() const { return scratch_.path(); }
  fs::path first() const { return folder() / "first"; }
  fs::path second() const { return folder() / "second"; }
  std::string cache() const { return (folder() / "ld.so.cache").string(); }

 private:
  ScratchFolder scratch_;
};

TEST_F(LoaderCacheTest, GivesThePathsOfTheNameInTheFoldersOrder) {
  EXPECT_EQ(cachedLibraryPaths(cache(), kEngine),
            (std::vector<std::string>{(first() / kEngine).string(), (second() / kEngine).string()}));
  EXPECT_TRUE(cachedLibraryPaths(cache(), "libGravcol.so.2").empty());
  EXPECT_TRUE(cachedLibraryPaths((folder() / "nowhere").string(), kEngine).empty());
}

// The cache is read with every offset checked: one cut short anywhere, or of the
// format before glibc 2.32, gives none of the paths it no longer holds whole.
TEST_F(LoaderCacheTest, ACacheCutShortOrOfAnotherFormatGivesNoPathItDoesNotHold) {
  std::ifstream in(cache(), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> all = cachedLibraryPaths(cache(), kEngine);
  const std::string cut = (folder() / "cut.cache").string();
  for (const std::size_t size : {std::size_t{0}, std::size_t{19}, std::size_t{47}, std::size_t{48},
                                 std::size_t{200}, whole.size() / 2, whole.size() - 1}) {
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << whole.substr(0, size);
    for (const std::string& path : cachedLibraryPaths(cut, kEngine))
      EXPECT_NE(std::find(all.begin(), all.end(), path), all.end()) << path << " from the first " << size << " bytes";
  }
  std::ofstream(cut, std::ios::binary | std::ios::trunc) << "ld.so-1.7.0" << whole.substr(11);
  EXPECT_TRUE(cachedLibraryPaths(cut, kEngine).empty());
}

}  // namespace
