// SPDX-License-Identifier: MIT
// The library as a program that loads it at run time sees it: found by name
// through the ordinary search, its functions by their exported names, and a
// dynamic symbol table with the seven names and nothing else.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gravcol.h"

namespace {

const std::set<std::string> kExports{"setStone",  "isSetStone", "initBord", "getBordState",
                                     "isEndGame", "Think",      "setRndPer"};

template <typename F>
F bind(void* lib, const char* name) {
  void* sym = dlsym(lib, name);
  EXPECT_NE(sym, nullptr) << name << ": " << dlerror();
  return reinterpret_cast<F>(sym);
}

TEST(Loader, FindsTheLibraryByNameAndPlaysAShortGame) {
  void* lib = dlopen("libGravcol.so.1", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto set = bind<gravcol_setStone_fn>(lib, "setStone");
  auto can = bind<gravcol_isSetStone_fn>(lib, "isSetStone");
  auto init = bind<gravcol_initBord_fn>(lib, "initBord");
  auto get = bind<gravcol_getBordState_fn>(lib, "getBordState");
  auto end = bind<gravcol_isEndGame_fn>(lib, "isEndGame");
  auto think = bind<gravcol_Think_fn>(lib, "Think");
  auto per = bind<gravcol_setRndPer_fn>(lib, "setRndPer");
  ASSERT_FALSE(HasFailure());

  // freshly loaded: an empty board and no random moves
  for (std::int32_t x = 0; x < 8; ++x)
    for (std::int32_t y = 0; y < 8; ++y) {
      EXPECT_EQ(get(&x, &y), 0);
      EXPECT_EQ(can(&x, &y), y == 7 ? 1 : 0);
    }
  const std::int32_t first = 100, second = 200;
  EXPECT_EQ(think(&second), 59);

  const std::int32_t fortyPercent = 40;
  per(&fortyPercent);
  init();
  // 100 builds along the bottom row, 200 stacks in column 7; one refused stone
  std::int32_t x = 0, y = 7, seven = 7, row = 7;
  for (; x < 4; ++x) {
    ASSERT_EQ(set(&first, &x, &y), 1);
    if (x == 3) break;
    EXPECT_EQ(end(&first, &x, &y), 0);
    ASSERT_EQ(set(&second, &seven, &row), 1);
    --row;
  }
  const std::int32_t high = 3;
  EXPECT_EQ(set(&second, &x, &high), 0);  // floating: refused
  EXPECT_EQ(end(&first, &x, &y), 1);
  EXPECT_EQ(get(&x, &y), 100);
  const std::int32_t move = think(&second);
  EXPECT_GE(move, 0);
  EXPECT_LT(move, 64);
  // the library stays loaded: the program never unloads it
}

// The dynamic symbols defined by the built file, and its soname, read from
// the ELF file itself.
struct DynamicInfo {
  std::set<std::string> defined;
  std::string soname;
};

DynamicInfo readDynamic(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DynamicInfo info;
  if (f.size() < sizeof(Elf64_Ehdr) || std::memcmp(f.data(), ELFMAG, SELFMAG) != 0) return info;
  auto at = [&](std::size_t off) { return f.data() + off; };
  const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(at(0));
  const auto* sh = reinterpret_cast<const Elf64_Shdr*>(at(eh->e_shoff));
  for (int i = 0; i < eh->e_shnum; ++i) {
    if (sh[i].sh_type == SHT_DYNSYM) {
      const char* strtab = at(sh[sh[i].sh_link].sh_offset);
      const auto* sym = reinterpret_cast<const Elf64_Sym*>(at(sh[i].sh_offset));
      for (std::size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k)
        if (sym[k].st_shndx != SHN_UNDEF && sym[k].st_name != 0) info.defined.insert(strtab + sym[k].st_name);
    } else if (sh[i].sh_type == SHT_DYNAMIC) {
      const char* strtab = at(sh[sh[i].sh_link].sh_offset);
      const auto* dyn = reinterpret_cast<const Elf64_Dyn*>(at(sh[i].sh_offset));
      for (std::size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Dyn); ++k)
        if (dyn[k].d_tag == DT_SONAME) info.soname = strtab + dyn[k].d_un.d_val;
    }
  }
  return info;
}

TEST(Loader, ExportsExactlyTheSevenNamesUnderItsSoname) {
  const DynamicInfo info = readDynamic(GRAVCOL_LIBRARY_FILE);
  EXPECT_EQ(info.defined, kExports);
  EXPECT_EQ(info.soname, "libGravcol.so.1");
}

}  // namespace
